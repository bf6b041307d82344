#pragma once

#include <array>
#include <map>

#include <windows.h>

#include "form/after_event.h"
#include "form/layout.h"
#include "form/main_form.h"
#include "win32/base_window.h"
#include "win32/error_reporting.h"

struct IAccPropServices;

// The window `Form1` drawn with the system's own controls. It keeps the form's state, forwards
// every notification of its controls to the form as an event and shows the state the event gives:
// the form decides, this class only draws and forwards.
namespace korvalin::win32 {

class TForm1 final : public BaseWindow<TForm1>, private form::WindowView {
public:
    // showCommand: SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE, or anything else for the normal size.
    TForm1(HINSTANCE instance, ErrorReporter& reporter, int showCommand);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    [[nodiscard]] HWND Handle() const { return window_; }

    // Called by the message loop for every message before it is dispatched: takes Enter and
    // Escape for the form, and lets the dialog manager move the focus with Tab, the arrow keys
    // and accelerators. True when the message has been handled.
    bool PreTranslate(MSG& message);

private:
    friend BaseWindow<TForm1>;
    ErrorReporter& Reporter() { return reporter_; }
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(HWND control, WORD notification);
    void OnActivate(bool active);

    void CreateControls();
    void AnnotateForScreenReaders();
    void ApplyScale();
    void PlaceControls();
    void PlaceWindow(int showCommand);

    // Scrolling where the window is smaller than its content (a small screen at a large scale):
    // form::ScrollBarsFor decides the bars and the viewport, form::ScrollToShow how far the focus
    // scrolls; the controls move by the offset.
    [[nodiscard]] form::Size ContentSize() const;
    [[nodiscard]] int SmallFontHeight() const;
    [[nodiscard]] int ScrollBarWidth() const;
    void UpdateScrolling();
    void ScrollTo(form::Point offset);
    void OnScroll(int bar, WORD request);
    void OnWheel(int bar, int delta);
    void ShowFocused(HWND control);

    // Shows the state an event gave, through the one step after every event (form::ShowEvent).
    void Show(const form::WindowState& next);
    // form::WindowView
    void Keep(const form::WindowState& state) override;
    void Draw() override;
    void CloseWindow() override;
    void DrawFocus();
    void RestoreFocus();

    [[nodiscard]] int Scaled(int pixels) const;
    [[nodiscard]] form::Rect WindowBounds(const form::ControlLayout& layout) const;
    [[nodiscard]] HWND ControlWindow(form::Control control) const;
    [[nodiscard]] form::Control ControlOfWindow(HWND window) const;
    [[nodiscard]] HWND FieldWindow(Field field) const;
    HBRUSH Brush(COLORREF colour);
    void PaintBackground(HDC dc);
    void DrawItem(const DRAWITEMSTRUCT& item);
    [[nodiscard]] HICON GlyphIcon(form::Control button) const;
    LRESULT ControlColours(HDC dc, HWND control);
    void SelectWholeText(HWND edit);

    ErrorReporter& reporter_;
    HWND window_ = nullptr;
    UINT dpi_ = 96;
    form::WindowState state_;
    std::array<form::FieldState, kFieldCount> shownFields_{};  // as last drawn
    std::array<HWND, form::kControls.size()> controls_{};
    std::array<HWND, form::kDirectionItems.size()> directionItems_{};
    HFONT smallFont_ = nullptr;
    HFONT largeFont_ = nullptr;
    HFONT boldFont_ = nullptr;
    std::array<HICON, 4> glyphs_{};  // by form::Glyph; none for Glyph::None
    std::map<COLORREF, HBRUSH> brushes_;
    IAccPropServices* accessibility_ = nullptr;
    form::Point scroll_;     // the visible part's top left within the content, in pixels
    form::Size viewport_;    // the visible part's size
    bool updatingScrolling_ = false;  // showing a bar resizes the client area and comes back
    int wheelRest_ = 0;      // wheel turns short of a notch, by WHEEL_DELTA

    // Our own drawing echoes back: setting a field's text sends EN_CHANGE, checking a radio item
    // BN_CLICKED, giving the focus EN_SETFOCUS. Those notifications are not the user's input and
    // must not go to the form as events. Every call that changes a control on the program's
    // behalf runs inside an OwnDrawing scope; OnCommand drops what arrives meanwhile.
    class OwnDrawing {
    public:
        explicit OwnDrawing(TForm1& form) : form_(form), outer_(form.ownDrawing_) { form_.ownDrawing_ = true; }
        OwnDrawing(const OwnDrawing&) = delete;
        OwnDrawing& operator=(const OwnDrawing&) = delete;
        ~OwnDrawing() { form_.ownDrawing_ = outer_; }

    private:
        TForm1& form_;
        bool outer_;
    };
    bool ownDrawing_ = false;

    // Not echo guards but the reason of a focus change the user made, which the form needs
    // (form::FocusReason): the dialog manager moves the focus for Tab, the arrow keys and
    // accelerators while PreTranslate hands it a key message ...
    bool focusByKey_ = false;
    // ... and the control that had the focus when the window was last deactivated gets it back
    // when the window is activated again (FocusReason::WindowActivation).
    HWND focusToRestore_ = nullptr;
    bool restoringFocus_ = false;
};

}  // namespace korvalin::win32
