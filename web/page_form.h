#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "form/error_reporting.h"
#include "form/store.h"
#include "form/update.h"

// The page's side of the form: the one form::Store of the page, its events read from short texts
// (form::ParseEvent, form/event_text.h) and each step written as JSON for the page's script, which
// carries it out as it stands, in its order. The script decides nothing: it turns the browser's
// input into these texts and draws what the steps say.
namespace korvalin::web {

// The name the page's program goes by where the desktop program has its file name; the error
// box's title is derived from it as the desktop program's is (form::ApplicationTitle).
inline constexpr std::string_view kProgramName = "Korvalin";

class PageForm final : private form::WindowView, private form::ErrorReporter {
public:
    explicit PageForm(char decimalSeparator);
    PageForm(const PageForm&) = delete;
    PageForm& operator=(const PageForm&) = delete;

    // Every control with its place, texts, fonts and colours, the direction items, the tab
    // order, the picture's shapes and the frames' colours, and the names events use ("codes":
    // form/event_text.h's keys, focus reasons and directions); the same text every call.
    static const std::string& Layout();

    // Runs one event (form::ParseEvent; a text that is none changes nothing) through the store and
    // returns its step as JSON: {"effects": [...]}, what the store had the page do, in its order:
    //   {"reopen": true}      "Neu starten"
    //   {"draw": {...}}       only what changed (form::DrawChanges), see AppendDraw
    //   {"announce": TEXT}    the results for a screen reader
    //   {"report": {...}}     open the error box: title, hasQuote, before, quoted, after
    //   {"close": true}       "Schließen"
    // and for a key, "toolkitActs": whether the browser may act on it too (form::DecideKey, in the
    // state before it); the event is the one DecideKey gives, if any.
    // Valid until the next call. Never throws (the store reports a failure like a failed run).
    const std::string& Dispatch(std::string_view eventText);

    // The whole state as one step's drawing, for the first drawing of the window.
    const std::string& DrawAll();

    // What Ctrl+C in the open error box copies (form::CopiedFromErrorBox): start and end are
    // character offsets of its shown text; empty without a box.
    [[nodiscard]] std::string CopiedFromErrorBox(std::size_t start, std::size_t end) const;

private:
    void Draw(const form::WindowState& state, const form::DrawChanges& changes) override;
    void Announce(const std::string& text) override;
    void CloseWindow() override;
    void ReopenWindow() override;
    void Report(const std::string& message) override;

    void BeginEffect();

    form::Store store_;
    std::string step_;
};

}  // namespace korvalin::web
