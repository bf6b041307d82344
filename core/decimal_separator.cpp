#include "core/decimal_separator.h"

#include <iterator>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <clocale>
#include <langinfo.h>
#include <locale.h>
#endif

namespace korvalin {

bool IsUsableDecimalSeparator(char separator)
{
    const auto byte = static_cast<unsigned char>(separator);
    if (byte <= ' ' || byte >= 0x7f) {
        return false;
    }
    return !(separator >= '0' && separator <= '9') && separator != '+' && separator != '-' &&
           separator != 'e' && separator != 'E';
}

#ifdef _WIN32

char ReadLocaleDecimalSeparator()
{
    // The user's regional settings ("Region" in the control panel), not the C runtime's locale.
    wchar_t decimal[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal,
                                       static_cast<int>(std::size(decimal)));
    // length counts the terminating zero: 2 for a one-character separator.
    if (length != 2 || decimal[0] >= 0x80 || !IsUsableDecimalSeparator(static_cast<char>(decimal[0]))) {
        return '.';
    }
    return static_cast<char>(decimal[0]);
}

#else

char ReadLocaleDecimalSeparator()
{
    // newlocale with "" resolves the category from the environment exactly as setlocale would,
    // without touching the process locale that printf and the toolkit rely on.
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return '.';
    }
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    char separator = '.';
    if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0' && IsUsableDecimalSeparator(radix[0])) {
        separator = radix[0];
    }
    freelocale(locale);
    return separator;
}

#endif

}  // namespace korvalin
