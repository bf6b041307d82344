// What korvalin.exe's window shows, read from outside the way an accessibility tool reads it
// (WM_GETTEXT, the styles, BM_GETCHECK, the focus of the window's thread): one JSON line on
// stdout for every line on stdin, in the form of form_script's lines, so that the conformance test
// compares the two directly. Runs beside the program under wine; touches nothing.
//   {"window": false}   while there is no main window
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "form/layout.h"

namespace {

using korvalin::form::ControlKind;
using korvalin::form::kControls;

// The ids the window gives its controls (win32/main_window.cpp): kControls' index from 100, the
// direction items from 200.
constexpr int kFirstControlId = 100;
constexpr int kFirstDirectionItemId = 200;

// UTF-16 as a JSON string, everything beyond ASCII escaped, so no console code page is involved.
// The isolate marks around the error box's quote are presentation and left out.
std::string Quoted(const std::wstring& text)
{
    std::string quoted = "\"";
    for (const wchar_t character : text) {
        if (character == L'\u2068' || character == L'\u2069') {
            continue;
        }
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
    int direction = -1;
    bool total = false;
    std::string focus = "\"\"";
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
            fields += (fields.empty() ? "" : ", ") + std::string("\"") + std::string(layout.name) +
                      "\": {\"text\": " + Quoted(TextOf(control)) + ", \"readOnly\": " + Bool(readOnly) +
                      ", \"visible\": " + Bool(IsWindowVisible(control) != FALSE) + "}";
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
    return "{\"window\": true, \"fields\": {" + fields + "}, \"direction\": " + std::to_string(direction) +
           ", \"total\": " + Bool(total) + ", \"focus\": " + focus + ", \"box\": " + boxText + "}";
}

}  // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << Describe() << std::endl;
    }
    return 0;
}
