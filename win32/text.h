#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The form and the core speak UTF-8; Windows' wide API speaks UTF-16. Texts cross here, at the
// edge of every call into the system.
namespace korvalin::win32 {

// Ill-formed input (a lone surrogate typed or pasted into a field, invalid UTF-8) becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// Positions in a text: the form counts characters (code points), an edit control UTF-16 units, in
// which a character beyond the Basic Multilingual Plane takes two. Positions past the end stand
// for the end.
//   CharactersIn(L"a\U0001F600b", 3) -> 2        UnitsOf(L"a\U0001F600b", 2) -> 3
std::size_t CharactersIn(std::wstring_view text, std::size_t units);
std::size_t UnitsOf(std::wstring_view text, std::size_t characters);

}  // namespace korvalin::win32
