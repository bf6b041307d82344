#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/main_form.h"
#include "form/store.h"

// The conformance scripts that every view's test runs: user actions as text lines, what they mean
// to the form (as the desktop's controls turn them into events), and what the window must show
// after each, as one JSON line. The Qt test links this; the Windows and page tests run it through
// form_script. One generator of scripts, one reference, one list of properties for three views.
//
// Actions, one a line (TEXT is the rest of the line, with \n, \t, \\ and \xHH escapes):
//   click CONTROL      the mouse on a field (in its middle), a button or the check box
//   direction 0|1      the mouse on a direction item
//   tab | backtab      Tab or Shift+Tab
//   key KEY [MOD...]   Enter, Escape, Up, Down, Left or Right, with shift, ctrl, alt or meta held
//   space              the space bar on the focused button, check box or direction item
//   type TEXT          the focused field's whole text replaced by TEXT (select all, then type or
//                      paste); only where the field takes text
//   confirm            the error box closed with its OK button
//   copy               Ctrl+C in the error box, nothing selected
//
// The state line (properties every view's test compares, and only these):
//   {"fields": {"Edit1": {"text", "readOnly", "visible", "background", "textColour", "cursor"}, ...},
//             "cursor": where a shown field without the focus has its cursor, in characters, which
//             decides the part of a long text it shows; null (not compared) for the focused field
//             (see "caret"), a hidden one and one whose cursor the mouse placed
//    "direction": 0|1, "total": bool, "focus": "Edit1"|...|"none", "default": "BitBtn2",
//    "caret": null | {"cursor": N|"click", "anchor": N|"click"},   the focused field's, in characters;
//             "click": where the mouse put it, no selection
//    "box": null | the box's shown text (form::ShownText, the quote between its isolate marks),
//    "copied": null | what the last "copy" put on the clipboard, "closed": bool}
// Colours are "#rrggbb", or "window", "windowText", "buttonFace" for the desktop's own.
namespace korvalin::conformance {

class Reference final : private form::WindowView, private form::ErrorReporter {
public:
    explicit Reference(char separator);
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // Runs one action; false (and nothing changed) for a line that is no action here: an unknown
    // verb, a hidden control, typing into a field that takes none, anything but confirm and copy
    // while the box is open, anything after the window closed.
    bool Run(std::string_view line);

    [[nodiscard]] std::string StateJson() const;
    [[nodiscard]] const form::WindowState& State() const { return store_.State(); }
    [[nodiscard]] bool BoxOpen() const { return box_.has_value(); }
    [[nodiscard]] bool Closed() const { return closed_; }

private:
    void Draw(const form::WindowState& state, const form::DrawChanges& changes) override;
    // What a view says to a screen reader is no part of the state line: each view's accessibility
    // test listens for it where a screen reader would.
    void Announce(const std::string& /*text*/) override {}
    void CloseWindow() override { closed_ = true; }
    void Report(const std::string& message) override { box_ = message; }

    form::Store store_;
    std::optional<std::string> box_;
    std::optional<std::string> copied_;
    bool closed_ = false;
    bool caretByClick_ = false;  // the focused field's cursor stands where the mouse put it
    // Per field, focused or not: its cursor stands where the mouse put it, from a click into it until
    // the form writes its text or caret again (the state line gives such a field no cursor).
    std::array<bool, kFieldCount> placedByClick_{};
};

// A script of `count` actions that a user could do one after the other, the same for the same
// seed on every machine: typing good, bad, long and comma texts, clicks, Tab, Enter and Escape with
// and without modifiers, the arrows in the direction selector, the space bar, the total option,
// closing the error box and copying from it. "click BitBtn1" (which closes) comes rarely, and ends
// the script. Seed 0 is no random script but a directed one, at most `count` actions of it: what
// random scripts meet only by luck (a failing text long enough to be shortened in the box, copied
// by Ctrl+C; a right-to-left override; results; the total option; Escape).
std::vector<std::string> GenerateScript(std::uint32_t seed, int count);

// TEXT of a "type" line as typed, and back.
std::string UnescapedText(std::string_view text);
std::string EscapedText(std::string_view text);

// The layout name of a control ("Edit4", "BitBtn2"), or "none".
std::string NameOf(form::Control control);

}  // namespace korvalin::conformance
