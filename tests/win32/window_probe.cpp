// What korvalin.exe's window shows, read from outside the way an accessibility tool reads it
// (WM_GETTEXT, the styles, BM_GETCHECK, EM_GETSEL, the focus and the caret of the window's
// thread) and the colours as they stand on the screen: one JSON line on stdout for every line on
// stdin, in the form of form_script's lines, so that the conformance test compares the two
// directly. Runs beside the program under wine; touches nothing, but for "run" (below), which
// starts what the line asks for.
//   {"window": true, "fields": {"Edit1": {"text", "readOnly", "visible", "background",
//    "textColour", "selection": [start, end] in characters}, ...}, "direction": 0, "total": false,
//    "focus": "Edit1", "default": "BitBtn2",
//    "caret": {"cursor": 0, "anchor": 2} | null, "texts": {"Label1": "Rd1=", "item0": ..., ...},
//    "box": null | {"title": "...", "text": "...", "button": "OK"},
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
// A line "box" asks for the error box's text as its field lays it out, line by line:
//   {"box": true, "dpi": 192, "frame": [...], "client": [0, 0, w, h], "margins": [l, r],
//    "lines": [{"text": "'WWW", "left": 4, "right": 900, "top": 0, "bottom": 38}, ...],
//    "scrolls": false}   or {"box": false} while no box is shown
// A line "dialogs" asks for the dialogs on the screen (a setup's pages, message boxes), whoever
// shows them:
//   {"dialogs": [{"title": "Korvalin Installation", "controls": [{"class": "Button", "id": 4,
//    "text": "&Retry", "visible": true, "enabled": true, "checked": false, "focus": true}, ...]}]}
// A line "listen" starts listening, as a screen reader does, for the live region changes of any
// window (EVENT_OBJECT_LIVEREGIONCHANGED, out of context, on a thread of the probe's own that
// only waits for them) and answers {"listening": true} once the hook is set; a line "heard" then
// answers what arrived since, in order, each read when it arrived:
//   {"heard": [{"text": "Rs1 20.0000000000, ...", "class": "Static", "id": 300, "visible": true,
//    "size": [0, 0], "tabStop": false, "focus": "Edit1"}]}
// "text" is the changed control's WM_GETTEXT, which a screen reader says; "focus" the main
// window's focused control at that moment.
// A line "run COMMAND LINE" starts that command line as it stands (as the system starts an
// uninstall entry's command) and waits for its end: {"exit": 0}, or {"exit": null, "error": 2}
// when it does not start.
// Each line as EM_LINEINDEX and EM_LINELENGTH give it, without a line break; "left" and "top" where
// the field puts its first character, "right" the right edge of its last visible one (where the
// field puts it, plus its width in the box's font), "bottom" the line's lower edge, in the field's
// client coordinates.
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

// The error box's text without the line breaks it puts between its lines (its message has none
// of its own).
// The error box's text as the form's ShownText has it: the box breaks its lines itself and isolates
// the quote on each line it takes; without those line breaks and marks, and with one pair of marks
// around the quote (from the first to the last apostrophe), it reads as the form says it shows.
std::wstring BoxText(HWND edit)
{
    std::wstring text = TextOf(edit);
    std::erase_if(text, [](wchar_t character) {
        return character == L'\r' || character == L'\n' || character == L'\u2068' || character == L'\u2069';
    });
    const std::size_t open = text.find(L'\'');
    const std::size_t close = text.rfind(L'\'');
    if (open != std::wstring::npos && close != open) {
        text.insert(close, 1, L'\u2069');
        text.insert(open + 1, 1, L'\u2068');
    }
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
    std::string texts;
    for (std::size_t index = 0; index < kControls.size(); ++index) {
        const auto& layout = kControls[index];
        HWND control = GetDlgItem(window, kFirstControlId + static_cast<int>(index));
        if (control == nullptr) {
            continue;
        }
        if (!layout.text.empty() && layout.kind != ControlKind::Edit) {
            texts += (texts.empty() ? "\"" : ", \"") + std::string(layout.name) + "\": " + Quoted(TextOf(control));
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
                      ", \"textColour\": " + ColourOrNull(looks.text) + ", \"selection\": [" +
                      std::to_string(korvalin::win32::CharactersIn(text, start)) + ", " +
                      std::to_string(korvalin::win32::CharactersIn(text, end)) + "]}";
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
        texts += ", \"item" + std::to_string(item) + "\": " + Quoted(TextOf(control));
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
        HWND button = FindWindowExW(box, nullptr, L"BUTTON", nullptr);
        boxText = "{\"title\": " + Quoted(TextOf(box)) + ", \"text\": " +
                  (edit != nullptr ? Quoted(BoxText(edit)) : "null") +
                  ", \"button\": " + (button != nullptr ? Quoted(TextOf(button)) : "null") + "}";
    }
    if (box != nullptr) {
        caret = "null";  // the window's focus and caret are in the box
    }
    return "{\"window\": true, \"fields\": {" + fields + "}, \"direction\": " + std::to_string(direction) +
           ", \"total\": " + Bool(total) + ", \"focus\": " + focus + ", \"default\": \"" +
           (defaultButton.empty() ? "none" : defaultButton) + "\", \"caret\": " + caret + ", \"texts\": {" + texts +
           "}, \"box\": " + boxText +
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

// The message font of the box's scale, as the box chooses it.
HFONT MessageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

bool IsPresentation(wchar_t character)
{
    return character == L'\u2068' || character == L'\u2069';
}

std::string BoxLines()
{
    HWND box = ErrorBox();
    HWND edit = box != nullptr ? FindWindowExW(box, nullptr, L"EDIT", nullptr) : nullptr;
    if (edit == nullptr) {
        return "{\"box\": false}";
    }
    const UINT dpi = GetDpiForWindow(box);
    RECT frame{};
    GetWindowRect(box, &frame);
    RECT client{};
    GetClientRect(edit, &client);
    const auto margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
    const std::wstring text = TextOf(edit);
    HDC dc = GetDC(nullptr);
    HFONT font = MessageFont(dpi);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    std::string lines;
    const auto count = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    for (int line = 0; line < count; ++line) {
        const auto start = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
        const auto length = static_cast<int>(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
        if (start < 0 || length < 0 || static_cast<std::size_t>(start + length) > text.size()) {
            break;
        }
        const std::wstring shown = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
        const auto at = [edit](int index) {
            const auto position = static_cast<DWORD>(SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0));
            return POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
        };
        const POINT first = at(start);
        int right = first.x;
        for (int last = length - 1; last >= 0; --last) {
            if (!IsPresentation(shown[static_cast<std::size_t>(last)])) {
                SIZE size{};
                GetTextExtentPoint32W(dc, &shown[static_cast<std::size_t>(last)], 1, &size);
                right = at(start + last).x + size.cx;
                break;
            }
        }
        std::wstring visible = shown;  // the line's text, without the marks around the quote
        std::erase_if(visible, IsPresentation);
        lines += (lines.empty() ? "" : ", ") + std::string("{\"text\": ") + Quoted(visible) +
                 ", \"left\": " + std::to_string(first.x) + ", \"right\": " + std::to_string(right) +
                 ", \"top\": " + std::to_string(first.y) +
                 ", \"bottom\": " + std::to_string(first.y + metrics.tmHeight) + "}";
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    const bool scrolls = (GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL) != 0;
    return "{\"box\": true, \"dpi\": " + std::to_string(dpi) + ", \"frame\": " + Json(frame) +
           ", \"client\": " + Json(client) + ", \"margins\": [" + std::to_string(LOWORD(margins)) + ", " +
           std::to_string(HIWORD(margins)) + "], \"lines\": [" + lines + "], \"scrolls\": " + Bool(scrolls) + "}";
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

std::string Dialogs()
{
    std::vector<HWND> dialogs;
    EnumWindows(
        [](HWND window, LPARAM found) {
            if (IsWindowVisible(window) != FALSE && ClassOf(window) == L"#32770") {
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    std::string answer;
    for (HWND dialog : dialogs) {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof(thread);
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
        std::vector<HWND> children;
        EnumChildWindows(
            dialog,
            [](HWND window, LPARAM found) {
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&children));
        std::string controls;
        for (HWND control : children) {
            const std::wstring kind = ClassOf(control);
            const bool button = kind == L"Button";
            controls += (controls.empty() ? "" : ", ") + std::string("{\"class\": ") + Quoted(kind) +
                        ", \"id\": " + std::to_string(GetDlgCtrlID(control)) + ", \"text\": " +
                        Quoted(TextOf(control)) + ", \"visible\": " + Bool(IsWindowVisible(control) != FALSE) +
                        ", \"enabled\": " + Bool(IsWindowEnabled(control) != FALSE) + ", \"checked\": " +
                        Bool(button && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) +
                        ", \"focus\": " + Bool(control == thread.hwndFocus) + "}";
        }
        answer += (answer.empty() ? "" : ", ") + std::string("{\"title\": ") + Quoted(TextOf(dialog)) +
                  ", \"controls\": [" + controls + "]}";
    }
    return "{\"dialogs\": [" + answer + "]}";
}

std::string Run(const std::string& commandLine)
{
    std::wstring wide(static_cast<std::size_t>(
                          MultiByteToWideChar(CP_UTF8, 0, commandLine.data(), static_cast<int>(commandLine.size()),
                                              nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, commandLine.data(), static_cast<int>(commandLine.size()), wide.data(),
                        static_cast<int>(wide.size()));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) ==
        FALSE) {
        return "{\"exit\": null, \"error\": " + std::to_string(GetLastError()) + "}";
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return "{\"exit\": " + std::to_string(code) + "}";
}

// The main window's control that has the focus, by its layout name; "none" for any other window.
std::string FocusName(HWND window)
{
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    for (std::size_t index = 0; index < kControls.size(); ++index) {
        if (thread.hwndFocus != nullptr &&
            thread.hwndFocus == GetDlgItem(window, kFirstControlId + static_cast<int>(index))) {
            return std::string(kControls[index].name);
        }
    }
    return "none";
}

// What the listening thread heard, one JSON object each, guarded by `heardLock`.
CRITICAL_SECTION heardLock;
std::vector<std::string> heard;

void CALLBACK LiveRegionChanged(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND control, LONG /*object*/,
                                LONG /*child*/, DWORD /*thread*/, DWORD /*time*/)
{
    if (control == nullptr) {
        return;
    }
    RECT rect{};
    GetWindowRect(control, &rect);
    const HWND window = GetAncestor(control, GA_ROOT);
    const bool tabStop = (GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0;
    std::string entry = "{\"text\": " + Quoted(TextOf(control)) + ", \"class\": " + Quoted(ClassOf(control)) +
                        ", \"id\": " + std::to_string(GetDlgCtrlID(control)) +
                        ", \"visible\": " + Bool(IsWindowVisible(control) != FALSE) + ", \"size\": [" +
                        std::to_string(rect.right - rect.left) + ", " + std::to_string(rect.bottom - rect.top) +
                        "], \"tabStop\": " + Bool(tabStop) + ", \"focus\": \"" + FocusName(window) + "\"}";
    EnterCriticalSection(&heardLock);
    heard.push_back(std::move(entry));
    LeaveCriticalSection(&heardLock);
}

// The listening thread: sets the hook, says so through `ready` (an event), and waits for what the
// hook is called with; an out-of-context hook is called in the thread that set it, from its
// message loop.
DWORD WINAPI Listen(void* ready)
{
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, LiveRegionChanged,
                        0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    SetEvent(static_cast<HANDLE>(ready));
    if (hook == nullptr) {
        return 1;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}

std::string StartListening()
{
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, Listen, ready, 0, nullptr);
    if (thread == nullptr) {
        return "{\"listening\": false}";
    }
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    DWORD code = STILL_ACTIVE;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    return std::string("{\"listening\": ") + Bool(code == STILL_ACTIVE) + "}";
}

std::string Heard()
{
    EnterCriticalSection(&heardLock);
    std::string entries;
    for (const std::string& entry : heard) {
        entries += (entries.empty() ? "" : ", ") + entry;
    }
    LeaveCriticalSection(&heardLock);
    return "{\"heard\": [" + entries + "]}";
}

}  // namespace

int main()
{
    // Rectangles in the screen's own pixels, whatever the scale.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    InitializeCriticalSection(&heardLock);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with("run ")) {
            std::cout << Run(line.substr(4)) << std::endl;
            continue;
        }
        if (line == "listen") {
            std::cout << StartListening() << std::endl;
            continue;
        }
        std::cout << (line == "geometry" ? Geometry()
                      : line == "heard"  ? Heard()
                      : line == "box"    ? BoxLines()
                      : line == "dialogs" ? Dialogs()
                                          : Describe())
                  << std::endl;
    }
    return 0;
}
