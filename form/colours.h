#pragma once

#include <cstdint>

// Colours as the window's layout names them: a fixed RGB value, or one of the desktop's own
// colours, which each view resolves from its toolkit (a dark theme changes those, not the fixed
// ones).
namespace korvalin::form {

enum class SystemColour : std::uint8_t {
    None,        // the fixed rgb value applies
    Window,      // the background of an edit field
    WindowText,  // the text of an edit field or label
    ButtonFace,  // the window's own background
};

struct Colour {
    SystemColour system = SystemColour::None;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return {SystemColour::None, red, green, blue};
}
constexpr Colour System(SystemColour which)
{
    return {which, 0, 0, 0};
}

inline constexpr Colour kBlack = Rgb(0, 0, 0);
inline constexpr Colour kWhite = Rgb(255, 255, 255);
inline constexpr Colour kRed = Rgb(255, 0, 0);
inline constexpr Colour kLime = Rgb(0, 255, 0);
inline constexpr Colour kSilver = Rgb(192, 192, 192);
inline constexpr Colour kGrey = Rgb(128, 128, 128);
// The total's own green, a little yellower than the lime of the conversion results.
inline constexpr Colour kTotalGreen = Rgb(128, 255, 0);

}  // namespace korvalin::form
