#pragma once

// The user's regional decimal separator, used only for reading numbers.
namespace korvalin {

// Reads the decimal separator of the user's locale: on Windows from the user's regional settings,
// elsewhere as POSIX chooses the locale (LC_ALL, then LC_NUMERIC, then LANG). Returns '.' when the
// locale is unset, not installed, or gives a separator that the number syntax cannot use (more
// than one byte, a digit, a sign, "e", a space).
// Never changes the C runtime's own locale: results stay written with "." whatever this returns.
// Reads the environment on every call; callers cache the result and call again when the system
// announces a change of regional settings.
char ReadLocaleDecimalSeparator();

// True for a separator the number syntax can use: a printable ASCII character that is not a
// digit, "+", "-", "e", "E" or a space.
bool IsUsableDecimalSeparator(char separator);

}  // namespace korvalin
