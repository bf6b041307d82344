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
//   type TEXT          the focused field's whole text replaced by TEXT (select all, then type);
//                      only where the field takes text
//   paste TEXT         the same by the clipboard: TEXT (never empty) put on it, the field's text
//                      selected, then pasted by the view's own paths (Ctrl+V, Shift+Insert, the
//                      context menu, the browser's paste)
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
//    "texts": {"Label1": "Rd1=", "item0": ..., "BitBtn1": "S&chließen", ...}, every text the window
//             shows besides the fields': labels, the direction items, the group box, the check box
//             and the buttons ("&" before a button's access key),
//    "box": null | {"title": the program's title, "text": the box's shown text (form::ShownText,
//             the quote between its isolate marks), "button": its button's text},
//    "clipboard": null | what the last "copy" or "paste" put on the clipboard, "closed": bool}
// Colours are "#rrggbb", or "window", "windowText", "buttonFace" for the desktop's own.
namespace korvalin::conformance {

class Reference final : private form::WindowView, private form::ErrorReporter {
public:
    // A window started with `separator` as the user's decimal separator, by a program whose
    // executable (or, on the page, whose name) is `program`, which titles the error box.
    explicit Reference(char separator, std::string_view program = kProgram);
    static constexpr std::string_view kProgram = "korvalin";
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // Runs one action; false (and nothing changed) for a line that is no action here: an unknown
    // verb, a hidden control, typing into a field that takes none, anything but confirm and copy
    // while the box is open, anything after the window closed.
    bool Run(std::string_view line);

    [[nodiscard]] std::string StateJson() const;
    [[nodiscard]] const form::WindowState& State() const { return store_.State(); }
    [[nodiscard]] bool BoxOpen() const { return store_.State().errorMessage.has_value(); }
    [[nodiscard]] bool Closed() const { return closed_; }

private:
    void Draw(const form::WindowState& state, const form::DrawChanges& changes) override;
    // What a view says to a screen reader is no part of the state line: each view's accessibility
    // test listens for it where a screen reader would.
    void Announce(const std::string& /*text*/) override {}
    void CloseWindow() override { closed_ = true; }
    // The box is the form's: its message is the state's errorMessage.
    void Report(const std::string& /*message*/) override {}

    form::Store store_;
    std::string title_;
    std::optional<std::string> clipboard_;
    bool closed_ = false;
    bool caretByClick_ = false;  // the focused field's cursor stands where the mouse put it
    // Per field, focused or not: its cursor stands where the mouse put it, from a click into it until
    // the form writes its text or caret again (the state line gives such a field no cursor).
    std::array<bool, kFieldCount> placedByClick_{};
};

// The decimal separator a seed's script is made for, which the view's test starts the window with
// through the view's own way of learning the user's (a German locale, language or regional
// settings for ","): "." for seed 0, "," for seed 1 and every third seed from 2 on.
char SeparatorOf(std::uint32_t seed);

// A script of `count` actions that a user could do one after the other, the same for the same
// seed on every machine, for a window reading numbers with SeparatorOf(seed): typing and pasting
// good, bad, long and comma texts, clicks, Tab, Enter and Escape with and without modifiers, the
// arrows in the direction selector, the space bar, the total option, closing the error box and
// copying from it. "click BitBtn1" (which closes) comes rarely, and ends the script.
// Seeds 0 and 1 are no random scripts but directed ones, at most `count` actions of each: what
// random scripts meet only by luck. Seed 0: a failing text long enough to be shortened in the box,
// copied by Ctrl+C; a right-to-left override; a paste; results; Escape on filled fields; the total
// option; the other direction. Seed 1, with ",": "2,5" read, "1.5" refused, results written with
// a point.
std::vector<std::string> GenerateScript(std::uint32_t seed, int count);

// TEXT of a "type" line as typed, and back.
std::string UnescapedText(std::string_view text);
std::string EscapedText(std::string_view text);

}  // namespace korvalin::conformance
