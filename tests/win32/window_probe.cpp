// What korvalin.exe's window shows, read from outside the way an accessibility tool reads it
// (WM_GETTEXT, the styles, BM_GETCHECK, EM_GETSEL, the focus and the caret of the window's
// thread) and the colours as they stand on the screen: one JSON line on stdout for every line on
// stdin, in the form of form_script's lines, so that the conformance test compares the two
// directly. Runs beside the program under wine; touches nothing.
//   {"window": true, "fields": {"Edit1": {"text", "readOnly", "visible", "background",
//    "textColour"}, ...}, "direction": 0, "total": false, "focus": "Edit1", "default": "BitBtn2",
//    "caret": {"cursor": 0, "anchor": 2} | null, "box": null | "...",
//    "system": {"window": "#ffffff", "windowText": "#000000", "buttonFace": "#c0c0c0"}}
//   {"window": false}   while there is no main window
// Colours are read from the screen: a field's background from the rows below its line of text,
// its text colour from the pixels that differ most from the background (the cores of the glyphs),
// null where the field shows no text in its own colour (empty, or wholly selected while focused).
// A hidden field, or any field while the error box is open (it may lie over them), has null for
// both. The caret's cursor is the end of the selection at which the caret stands, in characters.
// A line "geometry" asks instead where the window and its controls stand on the screen and whether
// each text fits its control:
//   {"window": true, "dpi": 120, "work": [l, t, r, b], "frame": [...], "client": [...],
//    "focus": "Edit1", "controls": [{"name": "Label1", "rect": [...], "visible": true,
//    "needed": 37, "room": 40}, ...]}   (the direction group also with "inner", inside its frame)
// Rectangles in screen pixels; "needed" is the width the control's text takes with the control's
// own parts (the radio or check glyph, the button's icon), measured in the window's font at the
// window's scale, "room" the width the control has for it (-1 both where a control has no text).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "form/glyphs.h"
#include "form/layout.h"
#include "win32/control_ids.h"
#include "win32/gdi_drawing.h"
#include "win32/text.h"

namespace {

using korvalin::form::ControlKind;
using korvalin::form::kControls;

using korvalin::win32::kFirstControlId;
using korvalin::win32::kFirstDirectionItemId;

// UTF-16 as a JSON string, everything beyond ASCII escaped, so no console code page is involved.
std::string Quoted(const std::wstring& text)
{
    std::string quoted = "\"";
    for (const wchar_t character : text) {
        if (character == L'"' || character == L'\\') {
            quoted += '\\';
            quoted += static_cast<char>(character);
        } else if (character < 0x20 || character > 0x7E) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(character));
            quoted += escaped;
        } else {
            quoted += static_cast<char>(character);
        }
    }
    return quoted + "\"";
}

std::wstring TextOf(HWND window)
{
    const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    const auto copied = static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data())));
    text.resize(copied);
    return text;
}

const char* Bool(bool value)
{
    return value ? "true" : "false";
}

std::string ColourText(COLORREF colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

std::string ColourOrNull(const std::optional<COLORREF>& colour)
{
    return colour ? "\"" + ColourText(*colour) + "\"" : "null";
}

// The pixels of a window's client area as they stand on the screen, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colours;
    [[nodiscard]] COLORREF At(int x, int y) const
    {
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

Pixels ScreenPixels(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    Pixels pixels;
    pixels.width = client.right - client.left;
    pixels.height = client.bottom - client.top;
    if (pixels.width <= 0 || pixels.height <= 0) {
        return {};
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, client.left, client.top, SRCCOPY);
    GdiFlush();
    const auto* raw = static_cast<const std::uint32_t*>(bits);
    pixels.colours.reserve(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    for (std::size_t index = 0; index < static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
         ++index) {
        const std::uint32_t value = raw[index];  // 0x00RRGGBB
        pixels.colours.push_back(RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF));
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

int Distance(COLORREF one, COLORREF other)
{
    return std::abs(GetRValue(one) - GetRValue(other)) + std::abs(GetGValue(one) - GetGValue(other)) +
           std::abs(GetBValue(one) - GetBValue(other));
}

struct Looks {
    std::optional<COLORREF> background;
    std::optional<COLORREF> text;
};

// A single-line field draws its line of text at the top of its client area: the bottom rows show
// the background alone. The text's colour is the one farthest from the background (smoothed
// edges lie between the two), away from the caret, which inverts what is under it.
Looks LooksOf(HWND edit, bool textInOwnColour, const RECT* caret)
{
    const Pixels pixels = ScreenPixels(edit);
    if (pixels.height < 4) {
        return {};
    }
    std::map<COLORREF, int> bottom;
    for (int x = 0; x < pixels.width; ++x) {
        ++bottom[pixels.At(x, pixels.height - 2)];
    }
    Looks looks;
    looks.background = std::max_element(bottom.begin(), bottom.end(), [](const auto& one, const auto& other) {
                           return one.second < other.second;
                       })->first;
    if (!textInOwnColour) {
        return looks;
    }
    RECT client{};
    GetClientRect(edit, &client);
    int farthest = 0;
    for (int y = 0; y < pixels.height - 2; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (caret != nullptr && x >= caret->left - 2 && x <= caret->right + 1) {
                continue;
            }
            const COLORREF colour = pixels.At(x, y);
            if (const int distance = Distance(colour, *looks.background); distance > farthest) {
                farthest = distance;
                looks.text = colour;
            }
        }
    }
    return looks;
}

// The edit's selection in UTF-16 units, start before end.
std::pair<DWORD, DWORD> SelectionOf(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// The character boundary nearest to a point of the edit's client area (EM_POSFROMCHAR has no
// answer for the end of the text).
DWORD IndexAt(HWND edit, POINT point)
{
    return LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
}

HWND ErrorBox()
{
    HWND box = FindWindowW(L"KorvalinErrorBox", nullptr);
    return box != nullptr && IsWindowVisible(box) != FALSE ? box : nullptr;
}

std::string Describe()
{
    HWND window = FindWindowW(L"TForm1", nullptr);
    if (window == nullptr || IsWindowVisible(window) == FALSE) {
        return "{\"window\": false}";
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    HWND box = ErrorBox();

    std::string fields;
    std::string caret = "null";
    std::string defaultButton;
    int direction = -1;
    bool total = false;
    std::string focus = "\"none\"";
    for (std::size_t index = 0; index < kControls.size(); ++index) {
        const auto& layout = kControls[index];
        HWND control = GetDlgItem(window, kFirstControlId + static_cast<int>(index));
        if (control == nullptr) {
            continue;
        }
        if (control == thread.hwndFocus) {
            focus = "\"" + std::string(layout.name) + "\"";
        }
        if (layout.kind == ControlKind::Edit) {
            const bool readOnly = (GetWindowLongPtrW(control, GWL_STYLE) & ES_READONLY) != 0;
            const bool visible = IsWindowVisible(control) != FALSE;
            const std::wstring text = TextOf(control);
            const auto [start, end] = SelectionOf(control);
            const bool focused = control == thread.hwndFocus;
            const bool caretHere = focused && thread.hwndCaret == control;
            Looks looks;
            if (visible && box == nullptr) {
                const bool wholeSelected = focused && start < end;
                looks = LooksOf(control, !text.empty() && !wholeSelected, caretHere ? &thread.rcCaret : nullptr);
            }
            if (focused) {
                // EM_GETSEL gives the selection's two ends in order; the caret stands at the cursor.
                DWORD cursor = end;
                DWORD anchor = start;
                if (start != end && caretHere) {
                    const DWORD at = IndexAt(control, {thread.rcCaret.left,
                                                       (thread.rcCaret.top + thread.rcCaret.bottom) / 2});
                    const auto apart = [at](DWORD boundary) { return at > boundary ? at - boundary : boundary - at; };
                    if (apart(start) < apart(end)) {
                        std::swap(cursor, anchor);
                    }
                }
                caret = "{\"cursor\": " + std::to_string(korvalin::win32::CharactersIn(text, cursor)) +
                        ", \"anchor\": " + std::to_string(korvalin::win32::CharactersIn(text, anchor)) + "}";
            }
            fields += (fields.empty() ? "" : ", ") + std::string("\"") + std::string(layout.name) +
                      "\": {\"text\": " + Quoted(text) + ", \"readOnly\": " + Bool(readOnly) +
                      ", \"visible\": " + Bool(visible) + ", \"background\": " + ColourOrNull(looks.background) +
                      ", \"textColour\": " + ColourOrNull(looks.text) + "}";
        } else if (layout.kind == ControlKind::Button) {
            if ((GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                defaultButton += (defaultButton.empty() ? "" : ",") + std::string(layout.name);
            }
        } else if (layout.kind == ControlKind::CheckBox) {
            total = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
    }
    for (int item = 0; item < static_cast<int>(korvalin::form::kDirectionItems.size()); ++item) {
        HWND control = GetDlgItem(window, kFirstDirectionItemId + item);
        if (control == nullptr) {
            continue;
        }
        if (SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            direction = direction == -1 ? item : -2;  // -2: both checked
        }
        if (control == thread.hwndFocus) {
            focus = "\"RadioGroup1\"";
        }
    }
    std::string boxText = "null";
    if (box != nullptr) {
        focus = "\"box\"";
        HWND edit = FindWindowExW(box, nullptr, L"EDIT", nullptr);
        boxText = edit != nullptr ? Quoted(TextOf(edit)) : "\"\"";
    }
    if (box != nullptr) {
        caret = "null";  // the window's focus and caret are in the box
    }
    return "{\"window\": true, \"fields\": {" + fields + "}, \"direction\": " + std::to_string(direction) +
           ", \"total\": " + Bool(total) + ", \"focus\": " + focus + ", \"default\": \"" +
           (defaultButton.empty() ? "none" : defaultButton) + "\", \"caret\": " + caret + ", \"box\": " + boxText +
           ", \"system\": {\"window\": \"" + ColourText(GetSysColor(COLOR_WINDOW)) + "\", \"windowText\": \"" +
           ColourText(GetSysColor(COLOR_WINDOWTEXT)) + "\", \"buttonFace\": \"" +
           ColourText(GetSysColor(COLOR_BTNFACE)) + "\"}}";
}

std::string Json(const RECT& rect)
{
    return "[" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + "]";
}

// The window's font as the layout designs it: the first of its families the system has, the
// designed pixel size at the window's scale. The window's own font handle belongs to its process.
HFONT DesignedFont(korvalin::form::FontSize size, bool bold, UINT dpi)
{
    const int pixels = size == korvalin::form::FontSize::Large ? korvalin::form::kLargeFontPixels
                                                               : korvalin::form::kSmallFontPixels;
    return korvalin::win32::CreateWindowFont(MulDiv(pixels, static_cast<int>(dpi), 96), bold);
}

struct Fit {
    int needed = -1;
    int room = -1;
};

// The width a control's text takes, with what stands beside it, against the width it has.
Fit TextFit(HWND control, const std::wstring& text, korvalin::form::ControlKind kind,
            korvalin::form::FontSize size, bool bold, UINT dpi)
{
    using korvalin::form::ControlKind;
    if (text.empty()) {
        return {};
    }
    HDC dc = GetDC(nullptr);
    HFONT font = DesignedFont(size, bold, dpi);
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT measured{0, 0, 0, 0};
    const UINT prefix = kind == ControlKind::Button || kind == ControlKind::CheckBox ? 0 : DT_NOPREFIX;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | DT_SINGLELINE | prefix);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    INT zero = 0;
    GetCharWidth32W(dc, L'0', L'0', &zero);
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);

    RECT client{};
    GetClientRect(control, &client);
    Fit fit{measured.right - measured.left, client.right - client.left};
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
    switch (kind) {
    case ControlKind::RadioGroup:  // an item
    case ControlKind::CheckBox:
        // The glyph, the gap the system leaves between glyph and text (half a digit), and the
        // focus rectangle one pixel beyond the text.
        fit.needed += GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + zero / 2 + 1;
        break;
    case ControlKind::Button:
        // The icon and a gap beside the text, both within the button's edges and focus frame.
        fit.needed += scaled(static_cast<int>(korvalin::form::kGlyphGrid)) + metrics.tmAveCharWidth +
                      2 * (GetSystemMetricsForDpi(SM_CXEDGE, dpi) + 1);
        break;
    case ControlKind::GroupBox:
        fit.needed += scaled(korvalin::form::kGroupCaptionInset) + scaled(korvalin::form::kGroupCaptionPadding);
        break;
    default:
        break;
    }
    return fit;
}

std::string Geometry()
{
    HWND window = FindWindowW(L"TForm1", nullptr);
    if (window == nullptr || IsWindowVisible(window) == FALSE) {
        return "{\"window\": false}";
    }
    const UINT dpi = GetDpiForWindow(window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);

    std::string focus = "\"\"";
    std::string controls;
    const auto add = [&](const std::string& name, HWND control, const Fit& fit, const std::string& extra = "") {
        RECT rect{};
        GetWindowRect(control, &rect);
        if (control == thread.hwndFocus) {
            focus = "\"" + name + "\"";
        }
        controls += (controls.empty() ? "" : ", ") + std::string("{\"name\": \"") + name + "\", \"rect\": " +
                    Json(rect) + ", \"visible\": " + Bool(IsWindowVisible(control) != FALSE) +
                    ", \"needed\": " + std::to_string(fit.needed) + ", \"room\": " + std::to_string(fit.room) +
                    extra + "}";
    };
    // Inside a frame: within its etched lines, whose top one runs through the middle of the caption
    // line (the small font's height), caption or not.
    const auto insideFrame = [dpi](HWND group) {
        RECT inner{};
        GetWindowRect(group, &inner);
        HDC dc = GetDC(nullptr);
        HFONT font = DesignedFont(korvalin::form::FontSize::Small, false, dpi);
        const HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        DeleteObject(font);
        ReleaseDC(nullptr, dc);
        const int edgeX = GetSystemMetricsForDpi(SM_CXEDGE, dpi);
        const int edgeY = GetSystemMetricsForDpi(SM_CYEDGE, dpi);
        inner.top += metrics.tmHeight / 2 + edgeY;
        inner.left += edgeX;
        inner.right -= edgeX;
        inner.bottom -= edgeY;
        return ", \"inner\": " + Json(inner);
    };
    for (std::size_t index = 0; index < kControls.size(); ++index) {
        const auto& layout = kControls[index];
        HWND control = GetDlgItem(window, kFirstControlId + static_cast<int>(index));
        if (control == nullptr) {
            continue;
        }
        Fit fit;
        if (layout.kind != ControlKind::Edit && layout.kind != ControlKind::RadioGroup) {
            fit = TextFit(control, TextOf(control), layout.kind, layout.font, layout.bold, dpi);
        }
        add(std::string(layout.name), control, fit, layout.kind == ControlKind::RadioGroup ? insideFrame(control) : "");
    }
    for (int item = 0; item < static_cast<int>(korvalin::form::kDirectionItems.size()); ++item) {
        HWND control = GetDlgItem(window, kFirstDirectionItemId + item);
        if (control == nullptr) {
            continue;
        }
        const Fit fit = TextFit(control, TextOf(control), ControlKind::RadioGroup, korvalin::form::FontSize::Small,
                                false, dpi);
        add("RadioGroup1." + std::to_string(item), control, fit);
    }
    return "{\"window\": true, \"dpi\": " + std::to_string(dpi) + ", \"work\": " + Json(monitor.rcWork) +
           ", \"frame\": " + Json(frame) + ", \"client\": " + Json(client) + ", \"focus\": " + focus +
           ", \"controls\": [" + controls + "]}";
}

}  // namespace

int main()
{
    // Rectangles in the screen's own pixels, whatever the scale.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::cout << (line == "geometry" ? Geometry() : Describe()) << std::endl;
    }
    return 0;
}
