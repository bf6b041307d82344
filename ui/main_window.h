#pragma once

#include <QWidget>

#include "ui/error_reporting.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvalin::ui {
class NetworkPicture;
class RadioGroup;
}  // namespace korvalin::ui

// The program's one window: the picture of both networks, the delta fields Rd1-Rd3 (Edit1-Edit3),
// the star fields Rs1-Rs3 (Edit4-Edit6), the direction selector, the buttons "Schließen",
// "Berechnen" and "Löschen", and the optional bridge total with R4, R5 and Rges (Edit7-Edit9).
//
// The fields of the current direction's results are read-only, black with lime text; the fields
// the user types into are editable, window-coloured with black text. Every handler is entered
// through RunGuarded, so a failed calculation is shown by the reporter and the window carries on.
class TForm1 final : public QWidget {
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

private:
    // "Berechnen" or Enter: one calculation on the live fields.
    void BitBtn2Click();
    // The user selected the other direction.
    void RadioGroup1Click();
    // The window became active for the first time.
    void FormActivate();
    // "Löschen" or Escape: empties the six conversion fields.
    void BitBtn3Click();
    // "Rges berechnen" was checked or unchecked.
    void Rges_CheckBox1Click();

    // Gives the default-button look to the button that Enter clicks.
    void ShowDefaultButton();
    // Empties Edit1 ... Edit6 in order; the total fields are left alone.
    void ClearConversionFields();
    void CreateControls();
    void ConnectHandlers();
    template <typename Sender, typename Signal>
    void ConnectGuarded(Sender* sender, Signal signal, void (TForm1::*handler)());

    korvalin::ui::ErrorReporter& reporter_;
    // The user's decimal separator for reading, cached and re-read when the locale changes.
    char decimalSeparator_;
    bool activatedOnce_ = false;
};

// The application's main window, set when the program creates it.
inline TForm1* Form1 = nullptr;
