#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "form/main_form.h"

// The page's side of the form: one window state, the events the page forwards, and the state and
// the layout as JSON text for the page's script to draw. The script decides nothing: it shows
// what these texts say and hands every input back as an event.
namespace korvalin::web {

// The title of the error box, as the desktop program's title is derived from its file name.
inline constexpr std::string_view kApplicationTitle = "Korvalin";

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

    // The state after the last event: field texts and styles, direction, total option, focus,
    // the button Enter clicks, the error to show (with its text split around the quoted field
    // text) and whether "Schließen" was pressed. Valid until the next call.
    const std::string& StateJson();

    // Runs one event on the state. Never throws: a failure becomes the error to show.
    void Handle(const std::function<form::WindowState(const form::WindowState&)>& event) noexcept;

    [[nodiscard]] const form::WindowState& State() const { return state_; }

    // The control of a layout name ("Edit4", "BitBtn2"); Control::None for any other text.
    static form::Control ControlNamed(std::string_view name);

private:
    form::WindowState state_;
    std::string stateJson_;
};

}  // namespace korvalin::web
