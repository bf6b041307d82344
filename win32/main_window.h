#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include <windows.h>

#include "form/layout.h"
#include "form/main_form.h"
#include "form/store.h"
#include "win32/base_window.h"
#include "win32/error_reporting.h"

struct IAccPropServices;

// The window `Form1` drawn with the system's own controls. It holds the form's store, turns every
// notification of its controls, every focus change and the keys the form takes into one
// form::Event for it, and draws what the store says changed: the form decides, this class only
// draws and forwards.
namespace korvalin::win32 {

class TForm1 final : public BaseWindow<TForm1>, private form::WindowView, private form::ErrorReporter {
public:
    // showCommand: SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE, or anything else for the normal size.
    TForm1(HINSTANCE instance, ErrorReporter& reporter, int showCommand);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    [[nodiscard]] HWND Handle() const { return Window(); }

    // Called by the message loop for every message before it is dispatched: hands Enter, Escape,
    // the arrow keys and Tab to the form (which says whether the system may act on them too),
    // tells the form where a mouse click put the cursor, and lets the dialog manager take the
    // accelerators. True when the message has been handled.
    bool PreTranslate(MSG& message);

private:
    friend BaseWindow<TForm1>;
    ErrorReporter& Reporter() { return reporter_; }
    // Shows a failed calculation's message with the reporter the window was given, whose box is
    // modal: closed by the user when Report returns, which the form hears.
    void Report(const std::string& message) override;
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(HWND control, WORD notification);
    void OnActivate(bool active);
    // A key of the form's (Enter, Escape, an arrow, Tab), as form::DecideKey decides it: the event
    // for it, and whether the message is done with (true), goes to the focused control without the
    // dialog manager (false), or on its ordinary way (nullopt, also for any other key).
    std::optional<bool> OnKey(const MSG& message);
    void OnMouseDown(const MSG& message);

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

    // form::WindowView
    void Draw(const form::WindowState& state, const form::DrawChanges& changes) override;
    // Writes the text into the live region and raises EVENT_OBJECT_LIVEREGIONCHANGED for it, which
    // the system's UI Automation proxy passes on as a live region change that screen readers speak
    // without the focus moving.
    void Announce(const std::string& text) override;
    void CloseWindow() override;
    void DrawField(const form::WindowState& state, Field field, const form::DrawChanges& changes);
    void DrawFocus(const form::WindowState& state);
    void DrawDefaultButton(const form::WindowState& state);
    void PlaceCaret(HWND edit, const form::FieldState& field);
    void RestoreFocus();
    // Where an edit field's cursor stands after the user's input, in characters.
    [[nodiscard]] std::size_t CursorOf(HWND edit) const;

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

    ErrorReporter& reporter_;
    // The window's state, kept by the store alone: the view reads it to draw and paint.
    form::Store store_;
    UINT dpi_ = 96;
    std::array<HWND, form::kControls.size()> controls_{};
    std::array<HWND, form::kDirectionItems.size()> directionItems_{};
    HWND liveRegion_ = nullptr;  // a static control of no size, marked as a polite live region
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

    // The one echo guard. Our own drawing echoes back: setting a field's text sends EN_CHANGE,
    // giving the focus EN_SETFOCUS. Those notifications are not the user's input and must not go
    // to the form as events (an EN_CHANGE of a text being drawn would come with a cursor the
    // drawing has not placed yet). Draw runs inside an OwnDrawing scope; OnCommand drops what
    // arrives meanwhile.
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
    // (form::FocusReason): the dialog manager moves the focus for Tab and accelerators while
    // PreTranslate hands it a key message ...
    bool focusByKey_ = false;
    // ... and the control that had the focus when the window was last deactivated gets it back
    // when the window is activated again (FocusReason::WindowActivation).
    HWND focusToRestore_ = nullptr;
    bool restoringFocus_ = false;
};

}  // namespace korvalin::win32
