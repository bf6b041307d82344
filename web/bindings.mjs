// The module's functions as the page and the tests call them: the one place that knows the names
// the module exports (web/exports.cpp) and how its texts cross into its memory. Every integer code
// a function takes (keys, focus reasons, directions) is read by name from the layout's "codes",
// which the module writes from its own tables: nothing here is a number copied from C++.
//   const api = Bindings(await KorvalinModule());
//   api.start(',');  api.activate();  api.key('Enter', {});  api.state().fields[3].text -> "20.0000000000"

// module: an instance of the Emscripten module (KorvalinModule()), in the browser or in node.
// layout: the module's layout, or as much of it as the bindings read ({ codes }), as the build wrote
// it into the page; read from the module without it (a first call that costs the page's start some
// milliseconds, as it runs much of the module for the first time).
export function Bindings(module, layout = JSON.parse(module.UTF8ToString(module._korvalin_layout()))) {
  const withText = (text, call) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(text, pointer, size);
    try {
      return call(pointer, size - 1);
    } finally {
      module._free(pointer);
    }
  };
  const codeOf = (table, name) => {
    const code = layout.codes[table][name];
    if (code === undefined) {
      throw new RangeError(`no ${table} code named ${name}`);
    }
    return code;
  };
  const flag = (on) => (on ? 1 : 0);
  return {
    // Every control, the direction items, the tab order, the picture, the glyphs and the codes.
    layout,
    // The state kept after the last event, with "step": what to do after it (draw, error, close).
    state: () => JSON.parse(module.UTF8ToString(module._korvalin_state())),
    // decimalText: the decimal part of a number as the browser's language writes it.
    start: (decimalText) => withText(decimalText, (p) => module._korvalin_start(p)),
    changeSeparator: (decimalText) => withText(decimalText, (p) => module._korvalin_change_separator(p)),
    activate: () => module._korvalin_activate(),
    click: (name) => withText(name, (p) => module._korvalin_click(p)),
    // key: 'Enter' or 'Escape'; modifiers {shift, control, alt}. Whether the window took the key:
    // a key it leaves is the browser's.
    key: (key, modifiers) =>
      module._korvalin_key(codeOf('keys', key), flag(modifiers.shift), flag(modifiers.control),
                           flag(modifiers.alt)) !== 0,
    // direction: a name of the layout's codes.directions, as each direction item carries it.
    selectDirection: (direction) => module._korvalin_select_direction(codeOf('directions', direction)),
    setTotal: (checked) => module._korvalin_set_total(flag(checked)),
    // field: the field index a control of the layout carries.
    editText: (field, text) => withText(text, (p, length) => module._korvalin_edit_text(field, p, length)),
    moveFocus: (name) => withText(name, (p) => module._korvalin_move_focus(p)),
    // reason: a name of the layout's codes.focusReasons ('Keyboard', 'Program', 'Mouse', ...).
    selectsTextOnEntry: (reason) => module._korvalin_selects_text_on_entry(codeOf('focusReasons', reason)) !== 0,
  };
}
