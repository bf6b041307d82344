#include "win32/main_window.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <commctrl.h>
#include <initguid.h>
#include <oleacc.h>

#include "form/glyphs.h"
#include "win32/control_ids.h"
#include "win32/gdi_drawing.h"
#include "win32/text.h"

namespace korvalin::win32 {
namespace {

using form::Control;
using form::ControlKind;
using form::ControlLayout;
using form::kControls;

constexpr const wchar_t* kWindowClass = L"TForm1";
// What one line of scrolling moves, at 96 dpi: about one row of fields.
constexpr int kScrollLine = 20;

std::size_t IndexOf(const ControlLayout& layout)
{
    return static_cast<std::size_t>(&layout - kControls.data());
}

std::wstring WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return text;
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, ErrorReporter& reporter, int showCommand)
    : reporter_(reporter), state_(form::StartState(form::UserDecimalSeparator()))
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0,
                                                      LR_DEFAULTSIZE | LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;  // WM_ERASEBKGND paints the button face and the group
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    const std::wstring caption = Wide(form::kWindowCaption);
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, caption.c_str(),
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, form::kWindowFrame.left, form::kWindowFrame.top,
                              form::kWindowFrame.width, form::kWindowFrame.height, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        throw std::runtime_error("CreateWindowExW failed");
    }
    dpi_ = GetDpiForWindow(window_);
    CreateControls();
    AnnotateForScreenReaders();
    ApplyScale();
    Draw();
    PlaceWindow(showCommand);
}

TForm1::~TForm1()
{
    if (window_ != nullptr && IsWindow(window_) != FALSE) {
        DestroyWindow(window_);
    }
    if (accessibility_ != nullptr) {
        accessibility_->Release();
    }
    for (HFONT font : {smallFont_, largeFont_, boldFont_}) {
        DeleteObject(font);
    }
    for (HICON glyph : glyphs_) {
        DestroyIcon(glyph);
    }
    for (const auto& [colour, brush] : brushes_) {
        DeleteObject(brush);
    }
}

int TForm1::Scaled(int pixels) const
{
    return MulDiv(pixels, static_cast<int>(dpi_), 96);
}

form::Rect TForm1::WindowBounds(const ControlLayout& layout) const
{
    // Every control is a child of the window itself, also those the layout places in the group
    // box: then the window receives all their notifications, and Tab walks them in creation order.
    form::Rect bounds = layout.bounds;
    if (layout.parent != form::kWindow) {
        const form::Rect& parent = form::ControlNamed(layout.parent).bounds;
        bounds.left += parent.left;
        bounds.top += parent.top;
    }
    return bounds;
}

void TForm1::CreateControls()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto create = [&](const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle, int id) {
        HWND control = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0,
                                       0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (control == nullptr) {
            throw std::runtime_error("CreateWindowExW failed for a control");
        }
        return control;
    };
    for (const ControlLayout& layout : kControls) {
        const int id = kFirstControlId + static_cast<int>(IndexOf(layout));
        const std::wstring text = Wide(layout.text);
        HWND control = nullptr;
        switch (layout.kind) {
        case ControlKind::Picture:
            control = create(L"STATIC", L"", WS_VISIBLE | SS_OWNERDRAW, 0, id);
            break;
        case ControlKind::Label:
            control = create(L"STATIC", text, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, id);
            break;
        case ControlKind::RadioGroup:
            control = create(L"STATIC", L"", WS_VISIBLE | SS_OWNERDRAW, 0, id);
            for (std::size_t item = 0; item < directionItems_.size(); ++item) {
                // The first item opens the group the arrow keys move in; Edit1 closes it.
                directionItems_[item] = create(L"BUTTON", Wide(form::kDirectionItems[item]),
                                               WS_VISIBLE | BS_AUTORADIOBUTTON | BS_NOTIFY | (item == 0 ? WS_GROUP : 0),
                                               0, kFirstDirectionItemId + static_cast<int>(item));
            }
            break;
        case ControlKind::Edit:
            control = create(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | (layout.name == "Edit1" ? WS_GROUP : 0),
                             WS_EX_CLIENTEDGE, id);
            break;
        case ControlKind::Button:
            control = create(L"BUTTON", text, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0, id);
            break;
        case ControlKind::GroupBox:
            control = create(L"STATIC", text, WS_VISIBLE | SS_OWNERDRAW, 0, id);
            break;
        case ControlKind::CheckBox:
            control = create(L"BUTTON", text, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOTIFY, 0, id);
            break;
        }
        controls_[IndexOf(layout)] = control;
    }
    // Later controls lie over earlier ones, while Tab follows the creation order: the picture and
    // the two frames, which never take the focus, go to the bottom instead.
    for (const std::string_view name : {"RadioGroup1", "Rges_GroupBox1", "Image1"}) {
        SetWindowPos(controls_[IndexOf(form::ControlNamed(name))], HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Field texts have no length limit.
    for (const ControlLayout& layout : kControls) {
        if (layout.kind == ControlKind::Edit) {
            SendMessageW(controls_[IndexOf(layout)], EM_SETLIMITTEXT, 0, 0);
        }
    }
}

void TForm1::AnnotateForScreenReaders()
{
    // Edit fields are named by their labels and the picture by its description, which the
    // system's own accessible objects cannot know; buttons and check box say their own text
    // (without "&"). Where the annotation service is missing, the controls keep the system's names.
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&accessibility_)))) {
        accessibility_ = nullptr;
        return;
    }
    const auto name = [this](HWND control, MSAAPROPID property, std::string_view text) {
        const std::wstring wide = Wide(text);
        accessibility_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                                       wide.c_str());
    };
    for (const ControlLayout& layout : kControls) {
        if (!layout.accessibleName.empty()) {
            name(controls_[IndexOf(layout)], PROPID_ACC_NAME, layout.accessibleName);
        }
    }
    HWND picture = controls_[IndexOf(form::ControlNamed("Image1"))];
    name(picture, PROPID_ACC_DESCRIPTION, form::kPictureDescription);
    VARIANT role;
    VariantInit(&role);
    role.vt = VT_I4;
    role.lVal = ROLE_SYSTEM_GRAPHIC;
    accessibility_->SetHwndProp(picture, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, role);
    for (std::size_t item = 0; item < directionItems_.size(); ++item) {
        name(directionItems_[item], PROPID_ACC_NAME, form::kDirectionItemNames[item]);
    }
}

void TForm1::ApplyScale()
{
    for (HFONT font : {smallFont_, largeFont_, boldFont_}) {
        DeleteObject(font);
    }
    smallFont_ = CreateWindowFont(Scaled(form::kSmallFontPixels), false);
    largeFont_ = CreateWindowFont(Scaled(form::kLargeFontPixels), false);
    boldFont_ = CreateWindowFont(Scaled(form::kSmallFontPixels), true);
    for (HICON glyph : glyphs_) {
        DestroyIcon(glyph);
    }
    const int glyphSize = Scaled(static_cast<int>(form::kGlyphGrid));
    for (const form::Glyph glyph : {form::Glyph::Close, form::Glyph::Ok, form::Glyph::Cancel}) {
        glyphs_.at(static_cast<std::size_t>(glyph)) = CreateGlyphIcon(glyph, glyphSize);
    }

    for (const ControlLayout& layout : kControls) {
        HWND control = controls_[IndexOf(layout)];
        HFONT font = layout.font == form::FontSize::Large ? largeFont_ : smallFont_;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(layout.bold ? boldFont_ : font), FALSE);
        if (layout.kind == ControlKind::Button) {
            SendMessageW(control, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(GlyphIcon(layout.focusControl)));
        }
    }
    for (HWND item : directionItems_) {
        SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(smallFont_), FALSE);
    }
    PlaceControls();
    UpdateScrolling();
}

void TForm1::PlaceControls()
{
    // Every control at its scaled place, moved by the scroll offset.
    if (controls_.front() == nullptr) {
        return;  // before CreateControls
    }
    HDWP positions = BeginDeferWindowPos(static_cast<int>(controls_.size() + directionItems_.size()));
    const auto place = [&](HWND control, const RECT& bounds) {
        if (positions != nullptr) {
            positions = DeferWindowPos(positions, control, nullptr, bounds.left - scroll_.x, bounds.top - scroll_.y,
                                       bounds.right - bounds.left, bounds.bottom - bounds.top,
                                       SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    const auto scaled = [this](const form::Rect& bounds) {
        return RECT{Scaled(bounds.left), Scaled(bounds.top), Scaled(bounds.right()), Scaled(bounds.bottom())};
    };
    for (const ControlLayout& layout : kControls) {
        const form::Rect bounds = WindowBounds(layout);
        place(controls_[IndexOf(layout)], scaled(bounds));
        if (layout.kind == ControlKind::RadioGroup) {
            // The items stay inside the frame's etched lines (DrawItem), which are two pixels wide
            // at every scale while the items' places scale: scaled on their own, the items would
            // lie on the right line, and on the top one, which runs through the middle of the
            // caption line, and cover them.
            const RECT group = scaled(bounds);
            const int innerRight = static_cast<int>(group.right) - GetSystemMetricsForDpi(SM_CXEDGE, dpi_);
            const int innerTop =
                static_cast<int>(group.top) + SmallFontHeight() / 2 + GetSystemMetricsForDpi(SM_CYEDGE, dpi_);
            for (std::size_t item = 0; item < directionItems_.size(); ++item) {
                form::Rect itemBounds = form::DirectionItemBounds(item);
                itemBounds.left += bounds.left;
                itemBounds.top += bounds.top;
                RECT placed = scaled(itemBounds);
                placed.right = std::min(placed.right, static_cast<LONG>(innerRight));
                placed.top = std::max(placed.top, static_cast<LONG>(innerTop));
                place(directionItems_[item], placed);
            }
        }
    }
    if (positions != nullptr) {
        EndDeferWindowPos(positions);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

int TForm1::SmallFontHeight() const
{
    HDC dc = GetDC(window_);
    const HGDIOBJ previous = SelectObject(dc, smallFont_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    return metrics.tmHeight;
}

form::Size TForm1::ContentSize() const
{
    return {Scaled(form::kClientSize.width), Scaled(form::kClientSize.height)};
}

int TForm1::ScrollBarWidth() const
{
    return GetSystemMetricsForDpi(SM_CXVSCROLL, dpi_);
}

void TForm1::UpdateScrolling()
{
    if (updatingScrolling_ || controls_.front() == nullptr) {
        return;
    }
    updatingScrolling_ = true;
    // The room inside the frame, bars included: the bars are the outcome, not the input.
    RECT client;
    GetClientRect(window_, &client);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
    const int barWidth = ScrollBarWidth();
    const form::Size room{client.right + ((style & WS_VSCROLL) != 0 ? GetSystemMetricsForDpi(SM_CXVSCROLL, dpi_) : 0),
                          client.bottom +
                              ((style & WS_HSCROLL) != 0 ? GetSystemMetricsForDpi(SM_CYHSCROLL, dpi_) : 0)};
    const form::Size content = ContentSize();
    const form::ScrollBars bars = form::ScrollBarsFor(room, content, barWidth);
    viewport_ = bars.viewport;
    const auto setBar = [this](int bar, bool shown, int length, int page, int position) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = length - 1;
        info.nPage = static_cast<UINT>(shown ? page : length);
        info.nPos = shown ? position : 0;
        SetScrollInfo(window_, bar, &info, TRUE);
        ShowScrollBar(window_, bar, shown ? TRUE : FALSE);
    };
    const form::Point offset{
        bars.horizontal ? std::clamp(scroll_.x, 0, content.width - viewport_.width) : 0,
        bars.vertical ? std::clamp(scroll_.y, 0, content.height - viewport_.height) : 0};
    setBar(SB_VERT, bars.vertical, content.height, viewport_.height, offset.y);
    setBar(SB_HORZ, bars.horizontal, content.width, viewport_.width, offset.x);
    updatingScrolling_ = false;
    ScrollTo(offset);
}

void TForm1::ScrollTo(form::Point offset)
{
    const form::Size content = ContentSize();
    offset.x = std::clamp(offset.x, 0, std::max(0, content.width - viewport_.width));
    offset.y = std::clamp(offset.y, 0, std::max(0, content.height - viewport_.height));
    if (offset == scroll_) {
        return;
    }
    scroll_ = offset;
    SetScrollPos(window_, SB_HORZ, scroll_.x, TRUE);
    SetScrollPos(window_, SB_VERT, scroll_.y, TRUE);
    PlaceControls();
}

void TForm1::OnScroll(int bar, WORD request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, bar, &info);
    const int line = Scaled(kScrollLine);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    ScrollTo(bar == SB_VERT ? form::Point{scroll_.x, position} : form::Point{position, scroll_.y});
}

void TForm1::OnWheel(int bar, int delta)
{
    // delta > 0 towards the content's start. The wheel scrolls the vertical bar, or the horizontal
    // one where that is the only one.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
    if (bar == SB_VERT && (style & WS_VSCROLL) == 0) {
        bar = SB_HORZ;
    }
    if ((style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) == 0) {
        return;
    }
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    const int distance = notches * static_cast<int>(std::clamp<UINT>(lines, 1, 10)) * Scaled(kScrollLine);
    ScrollTo(bar == SB_VERT ? form::Point{scroll_.x, scroll_.y - distance} : form::Point{scroll_.x - distance, scroll_.y});
}

void TForm1::ShowFocused(HWND control)
{
    if (control == nullptr || IsChild(window_, control) == FALSE) {
        return;
    }
    RECT shown;
    GetWindowRect(control, &shown);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&shown), 2);
    const form::Size content = ContentSize();
    ScrollTo({form::ScrollToShow(scroll_.x, viewport_.width, content.width, shown.left + scroll_.x,
                                 shown.right - shown.left),
              form::ScrollToShow(scroll_.y, viewport_.height, content.height, shown.top + scroll_.y,
                                 shown.bottom - shown.top)});
}

void TForm1::PlaceWindow(int showCommand)
{
    // At the designed place where the window fits on the monitor there, otherwise moved into
    // that monitor's work area; sizes as designed, in the monitor's scale.
    const POINT designed{form::kWindowFrame.left, form::kWindowFrame.top};
    HMONITOR monitor = MonitorFromPoint(designed, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    if (const UINT dpi = GetDpiForWindow(window_); dpi != dpi_) {
        dpi_ = dpi;
        ApplyScale();
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL), FALSE, exStyle, dpi_);
    const form::Size extras{frame.right - frame.left, frame.bottom - frame.top};
    // On a work area smaller than the window at its scale the window takes the area and scrolls
    // its content (UpdateScrolling) rather than reach past the area's edge. Where it is too low it
    // is as much wider as its vertical bar takes, so that no horizontal bar is needed, and the
    // other way round.
    const RECT& work = info.rcWork;
    const form::Size room{work.right - work.left - extras.width, work.bottom - work.top - extras.height};
    form::Size wanted = ContentSize();
    if (wanted.height > room.height) {
        wanted.width += ScrollBarWidth();
    }
    if (wanted.width > room.width) {
        wanted.height += GetSystemMetricsForDpi(SM_CYHSCROLL, dpi_);
    }
    const int frameWidth = std::min(wanted.width, room.width) + extras.width;
    const int frameHeight = std::min(wanted.height, room.height) + extras.height;

    const double scale = dpi_ / 96.0;
    const auto logical = [scale](LONG pixels) { return static_cast<int>(std::floor(pixels / scale)); };
    const form::Rect available{logical(work.left), logical(work.top), logical(work.right - work.left),
                               logical(work.bottom - work.top)};
    const form::Point position = form::WindowPosition(
        {static_cast<int>(std::ceil(frameWidth / scale)), static_cast<int>(std::ceil(frameHeight / scale))},
        available);
    const int left = work.left + static_cast<int>(std::lround((position.x - available.left) * scale));
    const int top = work.top + static_cast<int>(std::lround((position.y - available.top) * scale));
    SetWindowPos(window_, nullptr, left, top, frameWidth, frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

HWND TForm1::ControlWindow(Control control) const
{
    if (control == Control::None) {
        return nullptr;
    }
    if (control == Control::RadioGroup1) {
        return directionItems_.at(static_cast<std::size_t>(state_.direction));
    }
    for (const ControlLayout& layout : kControls) {
        if (layout.focusControl == control) {
            return controls_[IndexOf(layout)];
        }
    }
    return nullptr;
}

Control TForm1::ControlOfWindow(HWND window) const
{
    if (window == nullptr) {
        return Control::None;
    }
    if (std::find(directionItems_.begin(), directionItems_.end(), window) != directionItems_.end()) {
        return Control::RadioGroup1;
    }
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (controls_[index] == window) {
            return kControls[index].focusControl;
        }
    }
    return Control::None;
}

HWND TForm1::FieldWindow(Field field) const
{
    return ControlWindow(form::EditOf(field));
}

HBRUSH TForm1::Brush(COLORREF colour)
{
    auto [found, inserted] = brushes_.try_emplace(colour, nullptr);
    if (inserted) {
        found->second = CreateSolidBrush(colour);
    }
    return found->second;
}

void TForm1::SelectWholeText(HWND edit)
{
    // Whole text selected with the cursor at its start, so a long value stays readable from its
    // first character and typing replaces it.
    const int length = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(length), 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void TForm1::Show(const form::WindowState& next)
{
    form::ShowEvent(state_, next, *this, reporter_);
}

void TForm1::Keep(const form::WindowState& state)
{
    state_ = state;
}

void TForm1::CloseWindow()
{
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

void TForm1::Draw()
{
    const OwnDrawing drawing(*this);
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        const auto field = static_cast<Field>(index);
        const form::FieldState& wanted = state_.field(field);
        HWND edit = FieldWindow(field);
        const std::wstring text = Wide(wanted.text);
        if (WindowText(edit) != text) {
            // A new text shows from its first character: a result of 20000 reads 20000, not 0000.
            SetWindowTextW(edit, text.c_str());
            SendMessageW(edit, EM_SETSEL, 0, 0);
            SendMessageW(edit, EM_SCROLLCARET, 0, 0);
        }
        const bool readOnly = (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) != 0;
        if (readOnly != wanted.readOnly) {
            SendMessageW(edit, EM_SETREADONLY, wanted.readOnly ? TRUE : FALSE, 0);
        }
        const bool visible = IsWindowVisible(edit) != FALSE;
        if (visible != wanted.visible) {
            ShowWindow(edit, wanted.visible ? SW_SHOWNA : SW_HIDE);
        }
        // The colours are asked for when the field paints (WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC).
        form::FieldState& shown = shownFields_.at(index);
        if (shown.background != wanted.background || shown.textColour != wanted.textColour) {
            InvalidateRect(edit, nullptr, TRUE);
        }
        shown = wanted;
    }
    for (std::size_t item = 0; item < directionItems_.size(); ++item) {
        const bool selected = item == static_cast<std::size_t>(state_.direction);
        SendMessageW(directionItems_[item], BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
        // Tab enters the group at its selected item only.
        LONG_PTR style = GetWindowLongPtrW(directionItems_[item], GWL_STYLE);
        style = selected ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrW(directionItems_[item], GWL_STYLE, style);
    }
    SendMessageW(ControlWindow(Control::Rges_CheckBox1), BM_SETCHECK, state_.withTotal ? BST_CHECKED : BST_UNCHECKED,
                 0);
    DrawFocus();
    const Control defaultButton = form::DefaultButton(state_);
    for (const Control button : {Control::BitBtn1, Control::BitBtn2, Control::BitBtn3}) {
        const WPARAM style = button == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        HWND control = ControlWindow(button);
        if ((static_cast<WPARAM>(GetWindowLongPtrW(control, GWL_STYLE)) & BS_TYPEMASK) != style) {
            SendMessageW(control, BM_SETSTYLE, style, TRUE);
        }
    }
}

void TForm1::DrawFocus()
{
    if (state_.focus == Control::None) {
        return;
    }
    HWND wanted = ControlWindow(state_.focus);
    if (wanted == nullptr || GetFocus() == wanted) {
        return;
    }
    if (GetActiveWindow() != window_) {
        // Given when the window is active again.
        focusToRestore_ = wanted;
        return;
    }
    SetFocus(wanted);
    if (form::FieldOf(state_.focus) && form::SelectsTextOnEntry(form::FocusReason::Program)) {
        SelectWholeText(wanted);
    }
}

bool TForm1::PreTranslate(MSG& message)
{
    if (message.hwnd != window_ && IsChild(window_, message.hwnd) == FALSE) {
        return false;
    }
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
        (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
        const form::Modifiers modifiers{(GetKeyState(VK_SHIFT) & 0x8000) != 0, (GetKeyState(VK_CONTROL) & 0x8000) != 0,
                                        (GetKeyState(VK_MENU) & 0x8000) != 0};
        const form::Key key = message.wParam == VK_RETURN ? form::Key::Enter : form::Key::Escape;
        if (form::WindowTakesKey(key, modifiers)) {
            RunGuarded(reporter_, [&] { Show(form::PressKey(state_, key, modifiers)); });
            return true;
        }
        // Not for the dialog manager either: it would click the focused or default button on
        // Ctrl+Enter, deciding what the form leaves undone. The key goes its ordinary way, to the
        // focused control and the system.
        return false;
    }
    focusByKey_ = message.message == WM_KEYDOWN || message.message == WM_SYSCHAR;
    const bool handled = IsDialogMessageW(window_, &message) != FALSE;
    focusByKey_ = false;
    return handled;
}

void TForm1::RestoreFocus()
{
    if (focusToRestore_ != nullptr && IsWindow(focusToRestore_) != FALSE) {
        restoringFocus_ = true;
        SetFocus(focusToRestore_);
        restoringFocus_ = false;
    }
}

LRESULT TForm1::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window_ == nullptr) {
        // Messages before CreateWindowExW has returned (WM_NCCREATE, WM_CREATE, the first
        // WM_SIZE) and after WM_DESTROY: the controls do not exist.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0) {
            OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        }
        break;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SETFOCUS:
        // The window itself never keeps the focus: it goes back to the control that had it.
        RestoreFocus();
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return ControlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ERASEBKGND:
        PaintBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PRINTCLIENT:
        PaintBackground(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_SIZE:
        UpdateScrolling();
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_MOUSEHWHEEL:
        OnWheel(SB_HORZ, -GET_WHEEL_DELTA_WPARAM(wParam));
        return TRUE;
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wParam);
        ApplyScale();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETTINGCHANGE:
        // "intl": the user changed the regional settings; numbers are read the new way from now on.
        if (lParam != 0 && lstrcmpiW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0) {
            Show(form::ChangeDecimalSeparator(state_, form::UserDecimalSeparator()));
        }
        break;
    case WM_SYSCOLORCHANGE:
        InvalidateRect(window_, nullptr, TRUE);
        break;
    case WM_CLOSE:
        Show(form::Close(state_));
        return 0;
    case WM_DESTROY:
        if (accessibility_ != nullptr) {
            for (HWND control : controls_) {
                const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
                accessibility_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties,
                                               3);
            }
        }
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TForm1::OnCommand(HWND control, WORD notification)
{
    if (notification == EN_SETFOCUS || notification == BN_SETFOCUS) {
        // Wherever the focus comes from, the user sees where it is.
        ShowFocused(control);
    }
    if (ownDrawing_) {
        return;
    }
    const Control which = ControlOfWindow(control);
    switch (notification) {
    case EN_CHANGE:
        if (const auto field = form::FieldOf(which)) {
            Show(form::EditText(state_, *field, Utf8(WindowText(control))));
        }
        break;
    case EN_SETFOCUS:
    case BN_SETFOCUS: {
        // How the focus came: a key the dialog manager handled, the window coming back to the
        // front, or else the mouse.
        form::FocusReason reason = form::FocusReason::Mouse;
        if (focusByKey_) {
            reason = form::FocusReason::Keyboard;
        } else if (restoringFocus_) {
            reason = form::FocusReason::WindowActivation;
        }
        if (notification == EN_SETFOCUS && form::SelectsTextOnEntry(reason)) {
            SelectWholeText(control);
        }
        if (which != Control::None && which != state_.focus) {
            Show(form::MoveFocus(state_, which));
        }
        break;
    }
    case BN_CLICKED:
        if (which == Control::RadioGroup1) {
            const auto item = static_cast<std::size_t>(
                std::find(directionItems_.begin(), directionItems_.end(), control) - directionItems_.begin());
            Show(form::SelectDirection(state_, static_cast<Direction>(item)));
        } else if (which == Control::Rges_CheckBox1) {
            Show(form::SetTotalOption(state_, SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED));
        } else if (which == Control::BitBtn1 || which == Control::BitBtn2 || which == Control::BitBtn3) {
            Show(form::ClickButton(state_, which));
        }
        break;
    default:
        break;
    }
}

void TForm1::OnActivate(bool active)
{
    if (!active) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus) != FALSE) {
            focusToRestore_ = focus;
        }
        return;
    }
    if (!state_.activated) {
        Show(form::Activate(state_));
        return;
    }
    RestoreFocus();
}

HICON TForm1::GlyphIcon(Control button) const
{
    return glyphs_.at(static_cast<std::size_t>(form::GlyphOf(button)));
}

void TForm1::DrawItem(const DRAWITEMSTRUCT& item)
{
    const auto found = std::find(controls_.begin(), controls_.end(), item.hwndItem);
    if (found == controls_.end()) {
        return;
    }
    const ControlLayout& layout = kControls[static_cast<std::size_t>(found - controls_.begin())];
    HDC dc = item.hDC;
    RECT bounds = item.rcItem;
    FillRect(dc, &bounds, Brush(ToColorRef(layout.background)));
    switch (layout.kind) {
    case ControlKind::Picture:
        DrawNetworkPicture(dc, dpi_ / 96.0, WindowFontFace().c_str());
        break;
    case ControlKind::RadioGroup:
    case ControlKind::GroupBox: {
        // An etched frame whose top line runs through the middle of the caption.
        const HGDIOBJ previousFont = SelectObject(dc, smallFont_);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        RECT frame = bounds;
        frame.top += metrics.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (!layout.text.empty()) {
            const std::wstring text = Wide(layout.text);
            RECT caption{bounds.left + Scaled(form::kGroupCaptionInset), bounds.top, bounds.right,
                         bounds.top + metrics.tmHeight};
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            caption.right += Scaled(form::kGroupCaptionPadding);
            FillRect(dc, &caption, Brush(ToColorRef(layout.background)));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, ToColorRef(layout.textColour));
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption,
                      DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        SelectObject(dc, previousFont);
        break;
    }
    default:
        break;
    }
}

void TForm1::PaintBackground(HDC dc)
{
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const ControlLayout& group = form::ControlNamed("Rges_GroupBox1");
    const form::Rect bounds = WindowBounds(group);
    const RECT area{Scaled(bounds.left) - scroll_.x, Scaled(bounds.top) - scroll_.y, Scaled(bounds.right()) - scroll_.x,
                    Scaled(bounds.bottom()) - scroll_.y};
    FillRect(dc, &area, Brush(ToColorRef(group.background)));
}

LRESULT TForm1::ControlColours(HDC dc, HWND control)
{
    const Control which = ControlOfWindow(control);
    if (const auto field = form::FieldOf(which)) {
        const form::FieldState& wanted = state_.field(*field);
        const COLORREF background = ToColorRef(wanted.background);
        SetTextColor(dc, ToColorRef(wanted.textColour));
        SetBkColor(dc, background);
        return reinterpret_cast<LRESULT>(Brush(background));
    }
    form::Colour text = System(form::SystemColour::WindowText);
    form::Colour background = System(form::SystemColour::ButtonFace);
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (controls_[index] == control) {
            text = kControls[index].textColour;
            background = kControls[index].background;
        }
    }
    SetTextColor(dc, ToColorRef(text));
    SetBkColor(dc, ToColorRef(background));
    return reinterpret_cast<LRESULT>(Brush(ToColorRef(background)));
}

}  // namespace korvalin::win32
