#pragma once

#include <array>
#include <utility>
#include <vector>

#include <QRect>
#include <QSize>
#include <QWidget>

#include "form/after_event.h"
#include "form/main_form.h"
#include "ui/error_reporting.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace korvalin::ui {
class NetworkPicture;
class RadioGroup;
}  // namespace korvalin::ui

// The program's one window: the picture of both networks, the delta fields Rd1-Rd3 (Edit1-Edit3),
// the star fields Rs1-Rs3 (Edit4-Edit6), the direction selector, the buttons "Schließen",
// "Berechnen" and "Löschen", and the optional bridge total with R4, R5 and Rges (Edit7-Edit9).
//
// What the window does is decided by the toolkit-free rules in form/main_form.h: the window keeps
// their state, forwards every user action to them as an event, and draws the state that comes
// back. Every handler is entered through RunGuarded, so nothing thrown unwinds through Qt's event
// dispatch; a failed calculation is shown by the reporter and the window carries on.
class TForm1 final : public QWidget, private korvalin::form::WindowView {
    Q_OBJECT

public:
    explicit TForm1(korvalin::ui::ErrorReporter& reporter, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The controls, each with its objectName set to the member's name.
    korvalin::ui::NetworkPicture* Image1 = nullptr;
    QLabel* Dreieck = nullptr;
    QLabel* Label2 = nullptr;
    korvalin::ui::RadioGroup* RadioGroup1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QGroupBox* Rges_GroupBox1 = nullptr;
    QCheckBox* Rges_CheckBox1 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // "Berechnen" or Enter: one calculation on the fields.
    void BitBtn2Click();
    // The user selected the other direction.
    void RadioGroup1Click();
    // The window became active (only the first time places the focus).
    void FormActivate();
    // "Löschen" or Escape: empties the six conversion fields.
    void BitBtn3Click();
    // "Rges berechnen" was checked or unchecked.
    void Rges_CheckBox1Click();

    // Takes the state after an event; the form says what follows (form/after_event.h).
    void Apply(const korvalin::form::WindowState& next);
    void Keep(const korvalin::form::WindowState& state) override;
    void Draw() override;
    void CloseWindow() override;
    // Brings every control in line with the state.
    void Render();
    // Gives the default-button look to the button that Enter clicks.
    void ShowDefaultButton();
    void CreateControls();
    // Moves the window to its designed place, or into the screen where it does not fit there.
    void PlaceOnScreen();
    // A window smaller than its content (a small screen at a large scale) shows scroll bars; the
    // controls move by the bars' values, and the focus scrolls the control it comes to into view.
    void UpdateScrolling();
    void ScrollContent();
    void ShowFocused(QWidget* focused);
    void ConnectHandlers();
    template <typename Sender, typename Signal, typename Handler>
    void ConnectGuarded(Sender* sender, Signal signal, Handler handler);
    // The widget that stands for a control of the rules, and back (Control::None for others).
    [[nodiscard]] QWidget* Widget(korvalin::form::Control control) const;
    [[nodiscard]] korvalin::form::Control ControlOf(const QWidget* widget) const;

    korvalin::ui::ErrorReporter& reporter_;
    korvalin::form::WindowState state_;
    std::array<QLineEdit*, korvalin::kFieldCount> edits_{};
    // The one way the window tells its own drawing from the user's input: while an OwnDrawing
    // scope is open, the signals that setting a text, hiding a field or moving the focus send are
    // echoes of the state being drawn, and no event is made of them.
    class OwnDrawing {
    public:
        explicit OwnDrawing(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
        ~OwnDrawing() { flag_ = before_; }
        OwnDrawing(const OwnDrawing&) = delete;
        OwnDrawing& operator=(const OwnDrawing&) = delete;

    private:
        bool& flag_;
        bool before_;
    };
    bool drawing_ = false;
    QScrollBar* verticalBar_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    QSize viewport_;  // the part of the window that shows the content
    std::vector<std::pair<QWidget*, QRect>> windowControls_;  // the window's own children, as designed
};

// The application's main window, set when the program creates it.
inline TForm1* Form1 = nullptr;
