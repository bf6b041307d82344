// The module's functions as the page and the tests call them: the one place that knows the names
// the module exports (web/exports.cpp), the text of its events (form/event_text.h, ParseEvent and
// EventText, which spell them as Events does here: tests/web/events_test.mjs) and how texts cross
// into its memory. Every name an event carries (keys, focus reasons, directions) is
// checked against the layout's "codes", which the module writes from its own tables.
//   const api = Bindings(await KorvalinModule());
//   api.start(',');
//   api.dispatch(Events.activate());
//   api.dispatch(Events.key('Enter', {}))
//     -> {effects: [{draw: {fields: [{field: 3, text: '20.0000000000', caret: ...}, ...]}},
//                   {announce: 'Rs1 20.0000000000, ...'}], toolkitActs: false}
//
// Each dispatch is one call into the module: the event's text is written into the module's input
// buffer from here, and the step is read from its memory.

// The events, as the texts the module reads. cursor: in characters (code points), see CodePoints.
export const Events = {
  activate: () => 'activate',
  restart: () => 'restart',
  // Tab and Shift+Tab: the form picks the next control of its tab order.
  tab: (forward) => (forward ? 'key Tab' : 'key Tab shift'),
  // The user closed the error box.
  closeErrorBox: () => 'close-box',
  click: (button) => `click ${button}`,
  // direction: a name of the layout's codes.directions, as each direction item carries it.
  selectDirection: (direction) => `direction ${direction}`,
  setTotal: (checked) => `total ${checked ? 1 : 0}`,
  // field: the field index a control of the layout carries.
  editText: (field, text, cursor) => `edit ${field} ${cursor} ${text}`,
  // reason: 'Keyboard', 'Mouse', 'WindowActivation' or 'Program'.
  moveFocus: (control, reason, cursor = 0) => `focus ${control} ${reason} ${cursor}`,
  // key: 'Enter', 'Escape', 'Up', 'Down', 'Left', 'Right', 'Tab'; modifiers {shift, control, alt, meta}.
  key: (key, modifiers) => ['key', key, ...[['shift', 'shift'], ['control', 'ctrl'], ['alt', 'alt'], ['meta', 'meta']]
    .filter(([held]) => modifiers[held]).map(([, word]) => word)].join(' '),
  // decimalText: the decimal part of a number as the browser's language writes it.
  changeSeparator: (decimalText) => `separator ${decimalText}`,
};

// The number of characters (code points) in the first `units` UTF-16 units of text, the unit the
// form counts a cursor in; and back.
export const CodePoints = (text, units) => {
  let count = 0;
  for (let at = 0; at < units && at < text.length; at++) {
    const unit = text.charCodeAt(at);
    if (unit < 0xdc00 || unit > 0xdfff || at === 0 || text.charCodeAt(at - 1) < 0xd800 || text.charCodeAt(at - 1) > 0xdbff) {
      count++;
    }
  }
  return count;
};
export const Utf16Units = (text, codePoints) => {
  let at = 0;
  for (let count = 0; count < codePoints && at < text.length; count++) {
    const unit = text.charCodeAt(at);
    at += unit >= 0xd800 && unit <= 0xdbff && at + 1 < text.length ? 2 : 1;
  }
  return at;
};

// module: an instance of the Emscripten module (KorvalinModule()), in the browser or in node.
// layout: the module's layout, or as much of it as the bindings read ({ codes }), as the build
// wrote it into the page; read from the module without it (a first call that costs the page's start
// some milliseconds, as it runs much of the module for the first time).
export function Bindings(module, layout = JSON.parse(module.UTF8ToString(module._korvalin_layout()))) {
  const encoder = new TextEncoder();
  let input = module._korvalin_input(0);
  let room = module._korvalin_input_size();
  // Writes text into the module's input buffer; its length in bytes. A text longer than the
  // buffer grows it first, the one case of a second call.
  const Write = (text) => {
    let written = encoder.encodeInto(text, module.HEAPU8.subarray(input, input + room));
    if (written.read < text.length) {
      const length = module.lengthBytesUTF8(text);
      input = module._korvalin_input(length);
      room = Math.max(room, length);
      written = encoder.encodeInto(text, module.HEAPU8.subarray(input, input + room));
    }
    return written.written;
  };
  const known = (table, name) => {
    if (!layout.codes[table].includes(name)) {
      throw new RangeError(`no ${table} named ${name}`);
    }
  };
  const Step = (pointer) => JSON.parse(module.UTF8ToString(pointer));
  return {
    // Every control, the direction items, the tab order, the picture, the glyphs and the codes (the names events use).
    layout,
    // Starts afresh, in the state the window is first shown in; decimalText as for changeSeparator.
    start: (decimalText) => module._korvalin_start(Write(decimalText)),
    // One event (a text of Events): its step, {effects: [what to do, in its order]}, for a key
    // also toolkitActs: whether the browser may act on it too.
    dispatch: (event) => {
      const [verb, first, second] = event.split(' ', 3);
      if (verb === 'key') {
        known('keys', first);
      } else if (verb === 'direction') {
        known('directions', first);
      } else if (verb === 'focus') {
        known('focusReasons', second);
      }
      return Step(module._korvalin_dispatch(Write(event)));
    },
    // The whole state, drawn as one step: {effects: [{draw: {...everything}}]}.
    drawAll: () => Step(module._korvalin_draw_all()),
    // What Ctrl+C in the open error box copies for a selection of its shown text from start to end
    // (characters; equal for none).
    copiedFromErrorBox: (start, end) => JSON.parse(module.UTF8ToString(module._korvalin_copied_from_error_box(start, end))),
    // The reason the form gives a focus change, by what the browser tells of it: one of
    // codes.focusReasons.
    focusReason: ({ windowComingBack = false, mouseButton = false, key = false }) =>
      layout.codes.focusReasons[module._korvalin_focus_reason(windowComingBack ? 1 : 0, mouseButton ? 1 : 0, key ? 1 : 0)],
    // How wide the error box's text may grow, from the average character width of its font and
    // the width there is (CSS pixels).
    errorBoxTextWidth: (averageCharacterWidth, availableWidth) =>
      module._korvalin_error_box_text_width(Math.round(averageCharacterWidth), Math.floor(availableWidth)),
  };
}

// The state as a list of drawn steps leaves it, for a test or a script that wants it whole:
// starting from drawAll's drawing, each later drawing laid over it.
export function Drawn(steps, into = { fields: [] }) {
  for (const step of steps) {
    for (const effect of step.effects) {
      if (!effect.draw) {
        continue;
      }
      const { fields = [], focus, ...rest } = effect.draw;
      for (const field of fields) {
        into.fields[field.field] = { ...into.fields[field.field], ...field };
      }
      Object.assign(into, rest);
      if (focus) {
        into.focus = focus.control;
      }
    }
  }
  return into;
}
