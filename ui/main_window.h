#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <QRect>
#include <QSize>
#include <QWidget>

#include "form/main_form.h"
#include "form/store.h"
#include "ui/error_reporting.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace korvalin::ui {
class Announcer;
class NetworkPicture;
class RadioGroup;
}  // namespace korvalin::ui

// The program's one window: the picture of both networks, the delta fields Rd1-Rd3 (Edit1-Edit3),
// the star fields Rs1-Rs3 (Edit4-Edit6), the direction selector, the buttons "Schließen",
// "Berechnen" and "Löschen", and the optional bridge total with R4, R5 and Rges (Edit7-Edit9).
//
// What the window does is decided by form/ (form/update.h): the window holds a form::Store, turns
// every user action into one form::Event and draws what the store hands back. What its own drawing
// echoes (a direction item or the check box set, the focus moved) reaches the store as an event
// to the state it already holds, which changes nothing; a text the drawing set is told from the
// user's by being the state's already (ConnectHandlers). The store enters every event through
// RunGuarded, so nothing thrown unwinds through Qt's event dispatch; a failed calculation is shown
// by the reporter and the window carries on.
class TForm1 final : public QWidget, private korvalin::form::WindowView, private korvalin::form::ErrorReporter {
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The store's view: draws what a step changed, says the results to a screen reader, closes the
    // window for "Schließen".
    void Draw(const korvalin::form::WindowState& state, const korvalin::form::DrawChanges& changes) override;
    void Announce(const std::string& text) override;
    void CloseWindow() override;
    // Shows a failed calculation's message with the reporter the window was given, whose box is
    // modal: closed by the user when Report returns, which the form hears.
    void Report(const std::string& message) override;
    // Gives the default-button look to the button that Enter clicks.
    void ShowDefaultButton(const korvalin::form::WindowState& state);
    void CreateControls();
    // Moves the window to its designed place, or into the screen where it does not fit there.
    void PlaceOnScreen();
    // A window smaller than its content (a small screen at a large scale) shows scroll bars; the
    // controls move by the bars' values, and the focus scrolls the control it comes to into view.
    void UpdateScrolling();
    void ScrollContent();
    void ShowFocused(QWidget* focused);
    void ConnectHandlers();
    // Enter, Escape, the arrows and Tab on a control, as the form decides them (form::DecideKey);
    // true when the toolkit must not act on the key.
    bool ForwardKey(const QKeyEvent& event);
    // The widget that stands for a control of the form, and back (Control::None for others).
    [[nodiscard]] QWidget* Widget(const korvalin::form::WindowState& state, korvalin::form::Control control) const;
    [[nodiscard]] korvalin::form::Control ControlOf(const QObject* widget) const;

    std::array<QLineEdit*, korvalin::kFieldCount> edits_{};
    QScrollBar* verticalBar_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    korvalin::ui::Announcer* announcer_ = nullptr;
    QSize viewport_;  // the part of the window that shows the content
    std::vector<std::pair<QWidget*, QRect>> windowControls_;  // the window's own children, as designed
    korvalin::ui::ErrorReporter& reporter_;
    // The window's state and what follows each event (form/store.h): the one copy there is.
    korvalin::form::Store store_;
};

// The application's main window, set when the program creates it.
inline TForm1* Form1 = nullptr;
