#pragma once

#include <type_traits>

// std::bit_cast where the standard library lacks it (the libc++ of emscripten 3.1.6 does);
// GCC and Clang have the builtin it is made of.
namespace korvalin {

template <typename To, typename From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

}  // namespace korvalin
