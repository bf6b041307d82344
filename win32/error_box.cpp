#include "win32/error_box.h"

#include <algorithm>

#include "form/error_reporting.h"
#include "win32/base_window.h"
#include "win32/text.h"

namespace korvalin::win32 {
namespace {

void CopyToClipboard(HWND owner, const std::wstring& text)
{
    if (OpenClipboard(owner) == FALSE) {
        return;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes); memory != nullptr) {
        if (void* target = GlobalLock(memory); target != nullptr) {
            CopyMemory(target, text.c_str(), bytes);
            GlobalUnlock(memory);
            if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
                GlobalFree(memory);
            }
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// The error icon, the message in a read-only field that wraps at spaces (and inside a word longer
// than a line) and scrolls when it is taller than half the work area, and OK. It shows the message
// with a long quote shortened (form::ErrorBoxFor) and copies the whole message.
class ErrorBox : public BaseWindow<ErrorBox> {
public:
    ErrorBox(HWND owner, ErrorReporter& reporter, const std::wstring& title, const form::ErrorBoxContent& content)
        : owner_(owner), reporter_(reporter), content_(content)
    {
        const std::wstring text = Wide(form::ShownText(content));
        Register();
        HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        GetMonitorInfoW(monitor, &info);
        const RECT work = info.rcWork;
        const UINT dpi = owner != nullptr ? GetDpiForWindow(owner) : 96;
        const auto scaled = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };

        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
        font_ = CreateFontIndirectW(&metrics.lfMessageFont);

        const int margin = scaled(12);
        const int icon = GetSystemMetricsForDpi(SM_CXICON, dpi);
        const int buttonWidth = scaled(88);
        const int buttonHeight = scaled(26);
        const int scrollBar = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
        TEXTMETRICW fontMetrics{};
        {
            HDC dc = GetDC(owner);
            const HGDIOBJ previous = SelectObject(dc, font_);
            GetTextMetricsW(dc, &fontMetrics);
            SelectObject(dc, previous);
            ReleaseDC(owner, dc);
        }
        const int widest =
            form::ErrorBoxTextWidth(fontMetrics.tmAveCharWidth, static_cast<int>(work.right - work.left));
        const int tallest = static_cast<int>(work.bottom - work.top) / 2;
        // The text's own size where it fits, else the widest line and half the work area, scrolling.
        // The shown quote is short (kShownQuoteCharacters), so the text is always quick to measure.
        int textWidth = widest;
        int textHeight = tallest;
        bool scrolls = true;
        {
            HDC dc = GetDC(owner);
            const HGDIOBJ previous = SelectObject(dc, font_);
            RECT measured{0, 0, widest - scrollBar, 0};
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                      DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
            SelectObject(dc, previous);
            ReleaseDC(owner, dc);
            // A few pixels to spare: the field's own margins.
            const int measuredWidth = static_cast<int>(measured.right) + scaled(8);
            const int measuredHeight = static_cast<int>(measured.bottom) + scaled(4);
            if (measuredHeight <= tallest) {
                textWidth = std::max(measuredWidth, scaled(160));
                textHeight = std::max(measuredHeight, icon);
                scrolls = false;
            }
        }
        const int textLeft = margin + icon + margin;
        const int width = textLeft + textWidth + margin;
        const int height = margin + textHeight + margin + buttonHeight + margin;

        RECT frame{0, 0, width, height};
        constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        constexpr DWORD exStyle = WS_EX_DLGMODALFRAME;
        AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi);
        const int frameWidth = frame.right - frame.left;
        const int frameHeight = frame.bottom - frame.top;
        RECT ownerRect = work;
        if (owner != nullptr) {
            GetWindowRect(owner, &ownerRect);
        }
        const int left = std::clamp<int>((ownerRect.left + ownerRect.right - frameWidth) / 2, work.left,
                                         std::max<int>(work.left, work.right - frameWidth));
        const int top = std::clamp<int>((ownerRect.top + ownerRect.bottom - frameHeight) / 2, work.top,
                                        std::max<int>(work.top, work.bottom - frameHeight));

        window_ = CreateWindowExW(exStyle, kClassName, title.c_str(), style, left, top, frameWidth, frameHeight,
                                  owner, nullptr, GetModuleHandleW(nullptr), this);
        HWND iconControl = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin, margin,
                                           icon, icon, window_, nullptr, nullptr, nullptr);
        SendMessageW(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
        edit_ = CreateWindowExW(0, L"EDIT", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                                    (scrolls ? WS_VSCROLL : 0),
                                textLeft, margin, textWidth, textHeight, window_, nullptr, nullptr, nullptr);
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
        SetWindowTextW(edit_, text.c_str());
        ok_ = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              (width - buttonWidth) / 2, height - margin - buttonHeight, buttonWidth, buttonHeight,
                              window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr, nullptr);
        SendMessageW(ok_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }

    ErrorBox(const ErrorBox&) = delete;
    ErrorBox& operator=(const ErrorBox&) = delete;

    ~ErrorBox()
    {
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
        DeleteObject(font_);
    }

    // Shows the box and returns when it is closed; the owner takes no input meanwhile.
    void Run()
    {
        if (window_ == nullptr) {
            return;
        }
        const bool ownerEnabled = owner_ != nullptr && IsWindowEnabled(owner_) != FALSE;
        if (ownerEnabled) {
            EnableWindow(owner_, FALSE);
        }
        ShowWindow(window_, SW_SHOW);
        SetFocus(ok_);
        MSG message;
        while (!done_) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            if (got == 0) {
                PostQuitMessage(static_cast<int>(message.wParam));  // for the program's own loop
                break;
            }
            if (got < 0) {
                break;
            }
            if (message.message == WM_KEYDOWN && message.wParam == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
                (message.hwnd == window_ || IsChild(window_, message.hwnd) != FALSE)) {
                Copy();
                continue;
            }
            if (IsDialogMessageW(window_, &message) == FALSE) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        if (ownerEnabled) {
            EnableWindow(owner_, TRUE);
            SetActiveWindow(owner_);
        }
    }

private:
    static constexpr const wchar_t* kClassName = L"KorvalinErrorBox";

    static void Register()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        RegisterClassExW(&windowClass);  // fails harmlessly when already registered
    }

    // What form::CopiedFromErrorBox says: a selection as it stands in the box (without the box's
    // isolate marks), otherwise the whole message, also where the box shows its quote shortened.
    void Copy()
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const int length = GetWindowTextLengthW(edit_);
        std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
        shown.resize(static_cast<std::size_t>(std::max(0, GetWindowTextW(edit_, shown.data(), length + 1))));
        CopyToClipboard(window_, Wide(form::CopiedFromErrorBox(content_, CharactersIn(shown, start),
                                                               CharactersIn(shown, end))));
    }

    friend BaseWindow<ErrorBox>;
    ErrorReporter& Reporter() { return reporter_; }
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                done_ = true;
                return 0;
            }
            break;
        case WM_CLOSE:
            done_ = true;
            return 0;
        case WM_CTLCOLORSTATIC:
            // The read-only text on the box's own background, as a message box shows it.
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND owner_;
    ErrorReporter& reporter_;
    form::ErrorBoxContent content_;  // what Ctrl+C copies from
    HFONT font_ = nullptr;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
    HWND ok_ = nullptr;
    bool done_ = false;
};

}  // namespace

void ErrorBoxReporter::Report(const std::string& message)
{
    ErrorBox box(owner_, *this, title_, form::ErrorBoxFor(message));
    box.Run();
}

}  // namespace korvalin::win32
