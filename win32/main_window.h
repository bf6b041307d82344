#pragma once

#include <array>
#include <map>

#include <windows.h>

#include "form/layout.h"
#include "form/main_form.h"
#include "win32/error_reporting.h"

struct IAccPropServices;

// The window `Form1` drawn with the system's own controls. It keeps the form's state, forwards
// every notification of its controls to the form as an event and shows the state the event gives:
// the form decides, this class only draws and forwards.
namespace korvalin::win32 {

class TForm1 {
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
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(HWND control, WORD notification);
    void OnActivate(bool active);

    void CreateControls();
    void AnnotateForScreenReaders();
    void ApplyScale();
    void PlaceWindow(int showCommand);

    // Takes the state an event gave and shows it.
    void Apply(const form::WindowState& next);
    void Render();
    void RenderFocus();

    [[nodiscard]] int Scaled(int pixels) const;
    [[nodiscard]] form::Rect WindowBounds(const form::ControlLayout& layout) const;
    [[nodiscard]] HWND ControlWindow(form::Control control) const;
    [[nodiscard]] form::Control ControlOfWindow(HWND window) const;
    [[nodiscard]] HWND FieldWindow(Field field) const;
    HBRUSH Brush(COLORREF colour);
    void PaintBackground(HDC dc);
    void DrawItem(const DRAWITEMSTRUCT& item);
    [[nodiscard]] HICON GlyphOf(form::Control button) const;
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
    std::array<HICON, 3> glyphs_{};
    std::map<COLORREF, HBRUSH> brushes_;
    IAccPropServices* accessibility_ = nullptr;

    bool rendering_ = false;        // notifications caused by Render are not the user's doing
    bool keyboardNavigation_ = false;  // the dialog manager is moving the focus for a key
    bool restoringFocus_ = false;   // the window is being activated again
    HWND focusBeforeDeactivation_ = nullptr;
};

}  // namespace korvalin::win32
