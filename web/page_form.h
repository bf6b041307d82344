#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "form/error_reporting.h"
#include "form/main_form.h"

// The page's side of the form: one window state, the events the page forwards, and the state and
// the layout as JSON text for the page's script to draw. The script decides nothing: it shows
// what these texts say and hands every input back as an event.
namespace korvalin::web {

// The name the page's program goes by where the desktop program has its file name; the error
// box's title is derived from it as the desktop program's is (form::ApplicationTitle).
inline constexpr std::string_view kProgramName = "Korvalin";

// The integer codes the script passes for keys, focus reasons and directions: a value's index in
// its table. The layout lists them by name ("codes"), so the script never writes a number.
template <class Value, std::size_t Count>
using CodeTable = std::array<std::pair<std::string_view, Value>, Count>;
inline constexpr CodeTable<form::Key, 2> kKeyCodes = {{{"Enter", form::Key::Enter}, {"Escape", form::Key::Escape}}};
inline constexpr CodeTable<form::FocusReason, 4> kFocusReasonCodes = {{{"Keyboard", form::FocusReason::Keyboard},
                                                                       {"Program", form::FocusReason::Program},
                                                                       {"Mouse", form::FocusReason::Mouse},
                                                                       {"WindowActivation", form::FocusReason::WindowActivation}}};
inline constexpr CodeTable<Direction, 2> kDirectionCodes = {
    {{"DeltaToStar", Direction::DeltaToStar}, {"StarToDelta", Direction::StarToDelta}}};

// The value of a code; nullopt for a code the table does not have.
//   FromCode(kKeyCodes, 1) -> form::Key::Escape     FromCode(kKeyCodes, 2) -> nullopt
template <class Value, std::size_t Count>
std::optional<Value> FromCode(const CodeTable<Value, Count>& table, int code)
{
    if (code < 0 || static_cast<std::size_t>(code) >= Count) {
        return std::nullopt;
    }
    return table[static_cast<std::size_t>(code)].second;
}

class PageForm {
public:
    explicit PageForm(char decimalSeparator);

    // The separator numbers are read with, from the decimal part of a number as the browser's
    // language writes it (Intl.NumberFormat): "," in German, "." in English, and "." for anything
    // the number syntax cannot use (several characters, a digit, a space).
    //   SeparatorOf(",") -> ','     SeparatorOf("٫") -> '.'
    static char SeparatorOf(std::string_view decimalText);

    // Every control with its place, texts, fonts and colours, the direction items, the tab
    // order and the picture's shapes; the same text every call.
    static const std::string& Layout();

    // The state kept after the last event (field texts and styles, direction, total option,
    // focus, the button Enter clicks) and what the page does after that event, in this order:
    // draw the state when "draw", say "announcement" (null after any event but a calculation
    // without failure) in the live region, open the error box with "error" (the text shown, split
    // around the quoted field text, and the exact text Ctrl+C copies), close when "close". Valid
    // until the next call.
    const std::string& StateJson();

    // Runs one event on the state through form::RunGuarded and form::ShowEvent. Never throws: a
    // failure of the event itself is reported like a failed calculation, the state unchanged.
    void Handle(const std::function<form::WindowState(const form::WindowState&)>& event) noexcept;

    [[nodiscard]] const form::WindowState& State() const { return state_; }

    // The control of a layout name ("Edit4", "BitBtn2"); Control::None for any other text.
    static form::Control ControlNamed(std::string_view name);

    // What the page carries out after the last event (form::ViewStep as the page sees it).
    struct Effects {
        bool draw = false;
        std::optional<std::string> announcement;
        std::optional<form::ErrorBoxContent> error;
        bool close = false;
    };
    [[nodiscard]] const Effects& LastEffects() const { return effects_; }

private:
    class Step;
    form::WindowState state_;
    Effects effects_;
    std::string stateJson_;
};

}  // namespace korvalin::web
