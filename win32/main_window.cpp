#include "win32/main_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <commctrl.h>
#include <initguid.h>
#include <oleacc.h>

#include "form/glyphs.h"
#include "win32/control_ids.h"
#include "win32/gdi_drawing.h"
#include "win32/text.h"

// UI Automation's LiveSetting property, given to a window through the annotation service like the
// names; MinGW-w64's headers declare neither it nor the LiveSetting values.
DEFINE_GUID(LiveSetting_Property_GUID, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb);

namespace korvalin::win32 {
namespace {

constexpr LONG kPoliteLiveSetting = 1;  // LiveSetting's Polite

using form::Control;
using form::ControlKind;
using form::ControlLayout;
using form::kControls;

constexpr const wchar_t* kWindowClass = L"TForm1";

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
    : reporter_(reporter), store_(form::StartState(form::UserDecimalSeparator()), *this, *this)
{
    WNDCLASSEXW windowClass{};
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0,
                                                      LR_DEFAULTSIZE | LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;  // WM_ERASEBKGND paints the button face and the group

    const std::wstring caption = Wide(form::kWindowCaption);
    Create(windowClass, kWindowClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
           RECT{form::kWindowFrame.left, form::kWindowFrame.top, form::kWindowFrame.right(),
                form::kWindowFrame.bottom()},
           nullptr);
    dpi_ = GetDpiForWindow(Window());
    CreateControls();
    AnnotateForScreenReaders();
    ApplyScale();
    store_.DrawAll();
    PlaceWindow(showCommand);
}

TForm1::~TForm1()
{
    if (Window() != nullptr) {
        DestroyWindow(Window());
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
                                       0, Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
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
                // The first item opens the group that Tab enters at its tab stop; Edit1 closes it.
                directionItems_[item] = create(L"BUTTON", Wide(form::kDirectionItems[item]),
                                               WS_VISIBLE | BS_RADIOBUTTON | BS_NOTIFY | (item == 0 ? WS_GROUP : 0),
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
            control = create(L"BUTTON", text, WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX | BS_NOTIFY, 0, id);
            break;
        }
        controls_[IndexOf(layout)] = control;
    }
    // Later controls lie over earlier ones, while Tab follows the creation order: the picture and
    // the two frames, which never take the focus, go to the bottom instead.
    // Neither the radio items nor the check box check themselves: a click is an event for the form,
    // whose state sets the marks (Draw).
    for (const std::string_view name : {"RadioGroup1", "Rges_GroupBox1", "Image1"}) {
        SetWindowPos(controls_[IndexOf(form::ControlNamed(name))], HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The live region: last, so it closes no group of the dialog manager's; a group of its own, so
    // no arrow key reaches it; no tab stop, no size and no text of its own, so nothing shows.
    liveRegion_ = create(L"STATIC", L"", WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX, 0, kAnnouncementId);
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
    // Polite: said after what the screen reader is saying (the key pressed), not instead of it.
    VARIANT live;
    VariantInit(&live);
    live.vt = VT_I4;
    live.lVal = kPoliteLiveSetting;
    accessibility_->SetHwndProp(liveRegion_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, LiveSetting_Property_GUID,
                                live);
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
    InvalidateRect(Window(), nullptr, TRUE);
}

int TForm1::SmallFontHeight() const
{
    HDC dc = GetDC(Window());
    const HGDIOBJ previous = SelectObject(dc, smallFont_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(Window(), dc);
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
    GetClientRect(Window(), &client);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_STYLE));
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
        SetScrollInfo(Window(), bar, &info, TRUE);
        ShowScrollBar(Window(), bar, shown ? TRUE : FALSE);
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
    SetScrollPos(Window(), SB_HORZ, scroll_.x, TRUE);
    SetScrollPos(Window(), SB_VERT, scroll_.y, TRUE);
    PlaceControls();
}

void TForm1::OnScroll(int bar, WORD request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(Window(), bar, &info);
    const int line = Scaled(form::kScrollLinePixels);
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
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_STYLE));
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
    const int distance = notches * static_cast<int>(std::clamp<UINT>(lines, 1, 10)) * Scaled(form::kScrollLinePixels);
    ScrollTo(bar == SB_VERT ? form::Point{scroll_.x, scroll_.y - distance} : form::Point{scroll_.x - distance, scroll_.y});
}

void TForm1::ShowFocused(HWND control)
{
    if (control == nullptr || IsChild(Window(), control) == FALSE) {
        return;
    }
    RECT shown;
    GetWindowRect(control, &shown);
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&shown), 2);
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
    if (const UINT dpi = GetDpiForWindow(Window()); dpi != dpi_) {
        dpi_ = dpi;
        ApplyScale();
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_EXSTYLE));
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
    SetWindowPos(Window(), nullptr, left, top, frameWidth, frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(Window(), showCommand);
    UpdateWindow(Window());
}

HWND TForm1::ControlWindow(Control control) const
{
    if (control == Control::None) {
        return nullptr;
    }
    if (control == Control::RadioGroup1) {
        return directionItems_.at(static_cast<std::size_t>(store_.State().direction));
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

std::size_t TForm1::CursorOf(HWND edit) const
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return CharactersIn(WindowText(edit), end);
}

void TForm1::Announce(const std::string& text)
{
    const std::wstring wide = Wide(text);
    SetWindowTextW(liveRegion_, wide.c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, liveRegion_, OBJID_CLIENT, CHILDID_SELF);
}

void TForm1::CloseWindow()
{
    if (Window() != nullptr) {
        DestroyWindow(Window());
    }
}

void TForm1::Draw(const form::WindowState& state, const form::DrawChanges& changes)
{
    const OwnDrawing drawing(*this);
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        DrawField(state, static_cast<Field>(index), changes);
    }
    if (changes.direction) {
        for (std::size_t item = 0; item < directionItems_.size(); ++item) {
            const bool selected = item == static_cast<std::size_t>(state.direction);
            SendMessageW(directionItems_[item], BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
            // Tab enters the group at the item that holds its tab stop only.
            const bool tabStop = item == static_cast<std::size_t>(form::TabStopItem(state));
            LONG_PTR style = GetWindowLongPtrW(directionItems_[item], GWL_STYLE);
            style = tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
            SetWindowLongPtrW(directionItems_[item], GWL_STYLE, style);
        }
    }
    if (changes.withTotal) {
        SendMessageW(ControlWindow(Control::Rges_CheckBox1), BM_SETCHECK, state.withTotal ? BST_CHECKED : BST_UNCHECKED,
                     0);
    }
    if (changes.focus) {
        DrawFocus(state);
    }
    if (changes.defaultButton) {
        DrawDefaultButton(state);
    }
}

void TForm1::DrawField(const form::WindowState& state, Field field, const form::DrawChanges& changes)
{
    const auto index = static_cast<std::size_t>(field);
    const form::FieldState& wanted = state.field(field);
    HWND edit = FieldWindow(field);
    if (changes.text.at(index)) {
        // A text the user typed stands in the field already: setting it again would cost the
        // field its undo step.
        const std::wstring text = Wide(wanted.text);
        if (WindowText(edit) != text) {
            SetWindowTextW(edit, text.c_str());
        }
    }
    if (changes.look.at(index)) {
        SendMessageW(edit, EM_SETREADONLY, wanted.readOnly ? TRUE : FALSE, 0);
        ShowWindow(edit, wanted.visible ? SW_SHOWNA : SW_HIDE);
        // The colours are asked for when the field paints (WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC).
        InvalidateRect(edit, nullptr, TRUE);
    }
    if (changes.text.at(index) || changes.caret.at(index)) {
        PlaceCaret(edit, wanted);
    }
}

void TForm1::PlaceCaret(HWND edit, const form::FieldState& field)
{
    // The cursor at caret.cursor, the selection reaching to caret.anchor; scrolled to the cursor,
    // so that a text the program wrote shows from its first character (a result of 20000 reads
    // 20000, not 0000).
    const std::wstring text = Wide(field.text);
    SendMessageW(edit, EM_SETSEL, UnitsOf(text, field.caret.anchor), static_cast<LPARAM>(UnitsOf(text, field.caret.cursor)));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void TForm1::DrawFocus(const form::WindowState& state)
{
    HWND wanted = ControlWindow(state.focus);
    if (wanted == nullptr) {
        return;
    }
    if (GetActiveWindow() != Window()) {
        // Given when the window is active again.
        focusToRestore_ = wanted;
        return;
    }
    if (GetFocus() != wanted) {
        SetFocus(wanted);
    }
    if (const auto field = form::FieldOf(state.focus)) {
        PlaceCaret(wanted, state.field(*field));
    }
}

void TForm1::DrawDefaultButton(const form::WindowState& state)
{
    const Control defaultButton = form::DefaultButton(state);
    for (const Control button : {Control::BitBtn1, Control::BitBtn2, Control::BitBtn3}) {
        const WPARAM style = button == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        HWND control = ControlWindow(button);
        if ((static_cast<WPARAM>(GetWindowLongPtrW(control, GWL_STYLE)) & BS_TYPEMASK) != style) {
            SendMessageW(control, BM_SETSTYLE, style, TRUE);
        }
    }
}

namespace {

std::optional<form::Key> FormKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_RETURN:
        return form::Key::Enter;
    case VK_ESCAPE:
        return form::Key::Escape;
    case VK_UP:
        return form::Key::Up;
    case VK_DOWN:
        return form::Key::Down;
    case VK_LEFT:
        return form::Key::Left;
    case VK_RIGHT:
        return form::Key::Right;
    case VK_TAB:
        return form::Key::Tab;
    default:
        return std::nullopt;
    }
}

bool Held(int virtualKey)
{
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

std::optional<bool> TForm1::OnKey(const MSG& message)
{
    const auto key = FormKey(message.wParam);
    if (!key) {
        return std::nullopt;
    }
    const form::Modifiers modifiers{Held(VK_SHIFT), Held(VK_CONTROL), Held(VK_MENU),
                                    Held(VK_LWIN) || Held(VK_RWIN)};
    const form::KeyDecision decision = form::DecideKey(store_.State(), *key, modifiers);
    if (decision.event) {
        store_.Dispatch(*decision.event);
    }
    if (!decision.toolkitActs) {
        return true;
    }
    if (*key == form::Key::Enter || *key == form::Key::Escape) {
        // The system may act on it, but not the dialog manager: it would click the focused or
        // default button on Ctrl+Enter, deciding what the form leaves undone. The key goes its
        // ordinary way, to the focused control and the system.
        return false;
    }
    return std::nullopt;
}

void TForm1::Report(const std::string& message)
{
    reporter_.Report(message);
    store_.Dispatch(form::CloseErrorBox{});
}

void TForm1::OnMouseDown(const MSG& message)
{
    // The field places its cursor where the click points while it handles the message; the form
    // learns where it stands afterwards. A click with Shift extends a selection, which the form
    // has no words for: the field keeps it.
    DispatchMessageW(&message);
    const Control control = ControlOfWindow(message.hwnd);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(message.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (Window() != nullptr && GetFocus() == message.hwnd && start == end) {
        store_.Dispatch(form::MoveFocus{control, form::FocusReason::Mouse, CursorOf(message.hwnd)});
    }
}

bool TForm1::PreTranslate(MSG& message)
{
    if (Window() == nullptr || (message.hwnd != Window() && IsChild(Window(), message.hwnd) == FALSE)) {
        return false;
    }
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        if (const auto done = OnKey(message)) {
            return *done;
        }
    }
    if (message.message == WM_LBUTTONDBLCLK && ControlOfWindow(message.hwnd) != Control::None &&
        (!form::FieldOf(ControlOfWindow(message.hwnd)) || GetFocus() != message.hwnd)) {
        // The second of two quick clicks on a button, the check box or a direction item is one
        // click more to the user, and on a field that the focus has left meanwhile (by Tab, say)
        // a first click into it. A button that notifies its focus changes (BS_NOTIFY) would report
        // it as a double click instead, neither taking the focus nor clicking; a field would
        // select a word without taking the focus.
        message.message = WM_LBUTTONDOWN;
    }
    if (message.message == WM_LBUTTONDOWN && form::FieldOf(ControlOfWindow(message.hwnd))) {
        OnMouseDown(message);
        return true;
    }
    focusByKey_ = message.message == WM_KEYDOWN || message.message == WM_SYSCHAR;
    const bool handled = IsDialogMessageW(Window(), &message) != FALSE;
    if (focusByKey_ && Window() != nullptr) {
        // Moving the focus with an access key or an arrow among the buttons, the dialog manager
        // gives the default-button frame to the button it comes to, or to none; the form says
        // which button has it.
        DrawDefaultButton(store_.State());
    }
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
    if (controls_.front() == nullptr) {
        // Messages while CreateWindowExW runs (WM_NCCREATE, WM_CREATE, the first WM_SIZE) and
        // after WM_DESTROY: the controls do not exist.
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
        SetWindowPos(Window(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETTINGCHANGE:
        // "intl": the user changed the regional settings; numbers are read the new way from now on.
        if (lParam != 0 && lstrcmpiW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0) {
            store_.Dispatch(form::ChangeDecimalSeparator{form::UserDecimalSeparator()});
        }
        break;
    case WM_SYSCOLORCHANGE:
        InvalidateRect(Window(), nullptr, TRUE);
        break;
    case WM_CLOSE:
        // The close box and Close in the system menu do what "Schließen" does.
        store_.Dispatch(form::ClickButton{Control::BitBtn1});
        return 0;
    case WM_DESTROY:
        if (accessibility_ != nullptr) {
            for (HWND control : controls_) {
                const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
                accessibility_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties,
                                               3);
            }
        }
        // The controls go with the window.
        controls_.fill(nullptr);
        directionItems_.fill(nullptr);
        focusToRestore_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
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
            const std::wstring wide = WindowText(control);
            std::string text = Utf8(wide);
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            // Wine reports Ctrl+A (select all) as a change, with the text as it was: no edit, and
            // the selection stays the field's. After an edit the cursor stands at the selection's end.
            if (start != end && text == store_.State().field(*field).text) {
                break;
            }
            store_.Dispatch(form::EditText{*field, std::move(text), CharactersIn(wide, end)});
        }
        break;
    case EN_SETFOCUS:
    case BN_SETFOCUS: {
        // How the focus came: a key the dialog manager handled (an access key), the window
        // coming back to the front, a mouse button pressed on the control; the form gives it
        // its reason.
        const form::FocusReason reason = form::ReasonForFocus(
            {.windowComingBack = restoringFocus_,
             .mouseButton = Held(VK_LBUTTON) || Held(VK_RBUTTON) || Held(VK_MBUTTON),
             .key = focusByKey_});
        if (which != Control::None) {
            const bool field = notification == EN_SETFOCUS && form::FieldOf(which).has_value();
            store_.Dispatch(form::MoveFocus{which, reason, field ? CursorOf(control) : 0});
        }
        break;
    }
    case BN_CLICKED:
        if (which == Control::RadioGroup1) {
            const auto item = static_cast<std::size_t>(
                std::find(directionItems_.begin(), directionItems_.end(), control) - directionItems_.begin());
            store_.Dispatch(form::SelectDirection{static_cast<Direction>(item)});
        } else if (which == Control::Rges_CheckBox1) {
            // The box does not check itself: a click asks for the other state than the one shown.
            store_.Dispatch(form::SetTotalOption{SendMessageW(control, BM_GETCHECK, 0, 0) != BST_CHECKED});
        } else if (which == Control::BitBtn1 || which == Control::BitBtn2 || which == Control::BitBtn3) {
            store_.Dispatch(form::ClickButton{which});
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
        if (focus != nullptr && IsChild(Window(), focus) != FALSE) {
            focusToRestore_ = focus;
        }
        return;
    }
    // Back to the front: the focus where it was (the first activation places it in the form).
    RestoreFocus();
    store_.Dispatch(form::Activate{});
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
        // An etched frame whose top line runs through the middle of the caption: a shadow line,
        // and a highlight line one pixel right of and below it.
        const HGDIOBJ previousFont = SelectObject(dc, smallFont_);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const RECT highlight{bounds.left + 1, bounds.top + metrics.tmHeight / 2 + 1, bounds.right, bounds.bottom};
        const RECT shadow{bounds.left, bounds.top + metrics.tmHeight / 2, bounds.right - 1, bounds.bottom - 1};
        FrameRect(dc, &highlight, Brush(ToColorRef(form::kGroupFrameHighlight)));
        FrameRect(dc, &shadow, Brush(ToColorRef(form::kGroupFrameShadow)));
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
    GetClientRect(Window(), &client);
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
        const form::FieldState& wanted = store_.State().field(*field);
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
