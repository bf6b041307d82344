#include "win32/error_box.h"

#include <algorithm>
#include <vector>

#include <usp10.h>

#include "form/error_reporting.h"
#include "form/main_form.h"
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

// What the box shows, broken into lines by the box itself: the read-only field's own wrapping
// cannot be relied on to match any measurement made beforehand (wine's EDIT lets a line that
// starts with the rest of a word too long for a line run past its right edge, and breaks after
// "…" where DrawText does not), so each line ends in a line break the box puts there and is
// no wider than the field's text area, measured as the field measures a line (Uniscribe's
// ScriptString on that line's exact text). The break opportunities are the ones the field would
// use (ScriptBreak's soft breaks, after the spaces); a word longer than a line is broken at the
// last character stop that fits.
// The quoted field text stands isolated on each line it takes (first strong isolate before it,
// pop directional isolate after it), so that direction marks typed into a field act on that text
// alone: a line is a paragraph of its own to the bidirectional algorithm.
struct ShownLines {
    std::wstring text;               // the lines with the marks, joined by "\r\n"
    std::vector<bool> presentation;  // per character of text: a mark or a break of the box's own
    int count = 0;
    int width = 0;  // of the widest line
};

class LineBreaker {
public:
    LineBreaker(HDC dc, const form::MessageParts& parts) : dc_(dc)
    {
        const std::wstring before = Wide(parts.before);
        const std::wstring quoted = parts.hasQuote ? Wide(parts.quoted) : std::wstring();
        const std::wstring after = parts.hasQuote ? Wide(parts.after) : std::wstring();
        plain_ = before + quoted + after;
        quoted_.assign(plain_.size(), false);
        std::fill_n(quoted_.begin() + static_cast<std::ptrdiff_t>(before.size()), quoted.size(), true);
        attributes_.resize(plain_.size());
        if (!plain_.empty()) {
            SCRIPT_ANALYSIS analysis{};
            analysis.eScript = SCRIPT_UNDEFINED;
            if (FAILED(ScriptBreak(plain_.c_str(), static_cast<int>(plain_.size()), &analysis, attributes_.data()))) {
                // Break only where nothing else fits, never inside a surrogate pair.
                for (std::size_t index = 0; index < plain_.size(); ++index) {
                    attributes_[index] = SCRIPT_LOGATTR{};
                    attributes_[index].fCharStop = !IS_LOW_SURROGATE(plain_[index]);
                }
            }
        }
        // Tab stops as the field sets them: every eight average characters of the font.
        static constexpr wchar_t kAlphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        SIZE alphabet{};
        GetTextExtentPoint32W(dc_, kAlphabet, 52, &alphabet);
        tabScale_ = (alphabet.cx / 26 + 1) / 2;
    }

    // Lines no wider than lineWidth pixels (a character wider than that alone on its line).
    ShownLines Break(int lineWidth) const
    {
        ShownLines shown;
        std::size_t start = 0;
        do {
            const std::size_t end = LineEnd(start, lineWidth);
            if (shown.count > 0) {
                shown.text += L"\r\n";
                shown.presentation.insert(shown.presentation.end(), 2, true);
            }
            Append(start, end, shown.text, &shown.presentation);
            shown.width = std::max(shown.width, Width(start, end));
            ++shown.count;
            start = end;
        } while (start < plain_.size());
        return shown;
    }

private:
    // Where the line from start ends: at the last soft break that fits, else at the last
    // character stop that fits, else after the first character.
    std::size_t LineEnd(std::size_t start, int lineWidth) const
    {
        if (Width(start, plain_.size()) <= lineWidth) {
            return plain_.size();
        }
        std::vector<std::size_t> words;
        std::vector<std::size_t> characters;
        for (std::size_t index = start + 1; index < plain_.size(); ++index) {
            if (attributes_[index].fSoftBreak) {
                words.push_back(index);
            }
            if (attributes_[index].fCharStop) {
                characters.push_back(index);
            }
        }
        if (const std::size_t end = LastThatFits(start, words, lineWidth); end != 0) {
            return end;
        }
        if (const std::size_t end = LastThatFits(start, characters, lineWidth); end != 0) {
            return end;
        }
        return characters.empty() ? plain_.size() : characters.front();
    }

    // The last of the ascending ends whose line from start fits, found by halving (a line only
    // grows with its end); 0 where none fits.
    std::size_t LastThatFits(std::size_t start, const std::vector<std::size_t>& ends, int lineWidth) const
    {
        std::size_t low = 0;
        std::size_t high = ends.size();  // ends[high] and after do not fit
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (Width(start, ends[middle]) <= lineWidth) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low == 0 ? 0 : ends[low - 1];
    }

    // Characters start to end with the isolate marks around the quoted part.
    void Append(std::size_t start, std::size_t end, std::wstring& line, std::vector<bool>* presentation) const
    {
        for (std::size_t index = start; index < end; ++index) {
            const bool opens = quoted_[index] && (index == start || !quoted_[index - 1]);
            const bool closes = quoted_[index] && (index + 1 == end || !quoted_[index + 1]);
            if (opens) {
                line += L'\u2068';
            }
            line += plain_[index];
            if (closes) {
                line += L'\u2069';
            }
            if (presentation != nullptr) {
                if (opens) {
                    presentation->push_back(true);
                }
                presentation->push_back(false);
                if (closes) {
                    presentation->push_back(true);
                }
            }
        }
    }

    // The width of the line start to end, as the field measures it.
    int Width(std::size_t start, std::size_t end) const
    {
        std::wstring line;
        Append(start, end, line, nullptr);
        if (line.empty()) {
            return 0;
        }
        SCRIPT_TABDEF tabs{};
        tabs.iScale = tabScale_;
        SCRIPT_STRING_ANALYSIS analysis = nullptr;
        const int length = static_cast<int>(line.size());
        if (FAILED(ScriptStringAnalyse(dc_, line.c_str(), length, length * 3 / 2 + 16, -1,
                                       SSA_LINK | SSA_FALLBACK | SSA_GLYPHS | SSA_TAB, -1, nullptr, nullptr, nullptr,
                                       &tabs, nullptr, &analysis))) {
            SIZE size{};
            GetTextExtentPoint32W(dc_, line.c_str(), length, &size);
            return size.cx;
        }
        const SIZE* size = ScriptString_pSize(analysis);
        const int width = size != nullptr ? size->cx : 0;
        ScriptStringFree(&analysis);
        return width;
    }

    HDC dc_;
    std::wstring plain_;
    std::vector<bool> quoted_;
    std::vector<SCRIPT_LOGATTR> attributes_;
    int tabScale_ = 0;
};

// The error icon, the message in a read-only field, broken into lines at spaces (and inside a word
// longer than a line), that scrolls when it is taller than half the work area, and OK. It shows
// the message with a long quote shortened (form::ErrorBoxFor) and copies the whole message.
class ErrorBox : public BaseWindow<ErrorBox> {
public:
    ErrorBox(HWND owner, ErrorReporter& reporter, const std::wstring& title, const form::ErrorBoxContent& content)
        : owner_(owner), reporter_(reporter), content_(content)
    {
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
        // The field's margins, set rather than left to the font, so that its text area is known
        // before it exists.
        const int fieldMargin = scaled(3);
        // The text's own size where it fits, else the widest line and half the work area, scrolling.
        // The shown quote is short (kShownQuoteCharacters), so the text is always quick to measure.
        ShownLines shown;
        int lineHeight = 0;
        {
            HDC dc = GetDC(owner);
            const HGDIOBJ previous = SelectObject(dc, font_);
            TEXTMETRICW textMetrics{};
            GetTextMetricsW(dc, &textMetrics);
            lineHeight = textMetrics.tmHeight;  // the field's line height
            shown = LineBreaker(dc, content.shown).Break(widest - scrollBar - 2 * fieldMargin);
            SelectObject(dc, previous);
            ReleaseDC(owner, dc);
        }
        text_ = shown.text;
        presentation_ = shown.presentation;
        const int linesHeight = shown.count * lineHeight;
        const bool scrolls = linesHeight > tallest;
        const int textWidth = scrolls ? widest : std::max(shown.width + 2 * fieldMargin, scaled(160));
        const int textHeight = scrolls ? tallest : linesHeight;
        // Beside the icon's middle where the text is lower than the icon, as a message box sets it.
        const int textTop = margin + std::max(0, (icon - textHeight) / 2);
        const int textLeft = margin + icon + margin;
        const int width = textLeft + textWidth + margin;
        const int height = margin + std::max(textHeight, icon) + margin + buttonHeight + margin;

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
                                textLeft, textTop, textWidth, textHeight, window_, nullptr, nullptr, nullptr);
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(fieldMargin, fieldMargin));
        SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
        SetWindowTextW(edit_, text_.c_str());
        ok_ = CreateWindowExW(0, L"BUTTON", Wide(form::kErrorBoxButton).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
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

    // What form::CopiedFromErrorBox says: a selection as it stands in the box, otherwise the whole
    // message, also where the box shows its quote shortened. The box's own line breaks and the marks
    // it puts around the quote on each line are left out first, which gives the selection's place
    // in the message as shown (form::ShownText, with its marks around the quote once).
    void Copy()
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const std::wstring plain = Wide(content_.shown.before + content_.shown.quoted + content_.shown.after);
        const std::size_t beforeEnd = form::CharacterCount(content_.shown.before);
        const std::size_t quoteEnd = beforeEnd + form::CharacterCount(content_.shown.quoted);
        const auto shownAt = [&](DWORD position) {
            std::size_t units = 0;
            for (std::size_t index = 0; index < std::min<std::size_t>(position, text_.size()); ++index) {
                if (!presentation_[index]) {
                    ++units;
                }
            }
            const std::size_t character = CharactersIn(plain, units);
            if (!content_.shown.hasQuote) {
                return character;
            }
            return character + (character >= beforeEnd ? 1U : 0U) + (character >= quoteEnd ? 1U : 0U);
        };
        const std::size_t from = start < end ? shownAt(start) : 0;
        const std::size_t to = start < end ? shownAt(end) : 0;
        CopyToClipboard(window_, Wide(form::CopiedFromErrorBox(content_, from, to)));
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
    form::ErrorBoxContent content_;  // what the box shows, and what Ctrl+C copies
    std::wstring text_;     // what the field shows
    std::vector<bool> presentation_;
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
