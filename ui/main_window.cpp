#include "ui/main_window.h"

#include <array>
#include <limits>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "core/decimal_separator.h"
#include "core/network_calc.h"
#include "ui/accessible_roles.h"
#include "ui/button_glyphs.h"
#include "ui/network_picture.h"
#include "ui/radio_group.h"

using korvalin::Field;
using korvalin::ui::NetworkPicture;
using korvalin::ui::RadioGroup;

namespace {

const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);
const QColor kTotalGreen(128, 255, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);

constexpr int kSmallFont = 11;
constexpr int kLargeFont = 16;

// The window was laid out for "MS Sans Serif"; the closest sans font present stands in.
// Liberation Sans and Arial have the narrow metrics the fixed control sizes need. The choice is
// made once: asking the font system for each missing family on every font costs milliseconds.
const QString& WindowFontFamily()
{
    static const QString family = [] {
        for (const char* candidate : {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial"}) {
            const QString name = QString::fromLatin1(candidate);
            if (QFontDatabase::hasFamily(name)) {
                return name;
            }
        }
        return QString();  // the system's sans font
    }();
    return family;
}

QFont WindowFont(int pixelSize, bool bold = false)
{
    QFont font;
    if (!WindowFontFamily().isEmpty()) {
        font.setFamily(WindowFontFamily());
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

template <typename Widget> Widget* Place(Widget* widget, const char* name, QRect geometry, const QFont& font)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    widget->setFont(font);
    return widget;
}

void SetColors(QWidget* widget, QPalette::ColorRole backgroundRole, const QColor& background,
               QPalette::ColorRole textRole, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(backgroundRole, background);
    palette.setColor(textRole, text);
    widget->setPalette(palette);
}

void SetFieldColors(QLineEdit* field, const QColor& background, const QColor& text)
{
    SetColors(field, QPalette::Base, background, QPalette::Text, text);
}

// The look of a field the user types into, and of one the next calculation writes.
void SetInputColors(QLineEdit* field)
{
    SetFieldColors(field, QApplication::palette().color(QPalette::Base), kBlack);
}

void SetResultColors(QLineEdit* field)
{
    SetFieldColors(field, kBlack, kLime);
}

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text, const QFont& font)
{
    auto* label = Place(new QLabel(text, parent), name, geometry, font);
    label->setAutoFillBackground(true);  // opaque, as the labels over the picture show
    return label;
}

// A group box drawn the classic way whatever the widget style: an etched frame whose top line
// runs through the middle of the caption. Styles such as Fusion put the caption above the frame,
// which at larger screen scales moves the frame down onto the fields placed inside it.
class CaptionedGroupBox final : public QGroupBox {
public:
    CaptionedGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int lineY = metrics.height() / 2;
        const QRect frame = rect().adjusted(0, lineY, -2, -2);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(frame);
        painter.setPen(kWhite);
        painter.drawRect(frame.translated(1, 1));
        const QRect caption(8, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter, title());
    }
};

// An edit field that selects its whole text when the focus comes by keyboard or from the
// program, so that typing replaces the value; a mouse click places the cursor where it points.
// The selection keeps the cursor at the start, so a long value stays readable from its first digit.
class EditField final : public QLineEdit {
public:
    EditField(const QString& text, QWidget* parent) : QLineEdit(text, parent)
    {
        // Field texts have no length limit; Qt's default would cut a paste at 32,767 characters.
        setMaxLength(std::numeric_limits<int>::max());
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason: {
            const int length = static_cast<int>(text().size());
            setSelection(length, -length);
            break;
        }
        default:
            // Mouse, or the window coming back: the cursor and selection stay as they were.
            break;
        }
    }
};

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect geometry, const QString& text, Field field)
{
    auto* edit = Place(new EditField(text, parent), name, geometry, WindowFont(kLargeFont));
    edit->setAccessibleName(QString::fromLatin1(korvalin::FieldName(field).data(),
                                                static_cast<qsizetype>(korvalin::FieldName(field).size())));
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& text,
                        korvalin::ui::ButtonGlyph glyph)
{
    auto* button = Place(new QPushButton(text, parent), name, geometry, WindowFont(kSmallFont));
    button->setIcon(korvalin::ui::GlyphIcon(glyph));
    // A button with the focus takes Enter itself, as the window's other buttons leave it alone.
    button->setAutoDefault(true);
    return button;
}

// The window's edit fields as the calculation sees them: reading and writing go straight to the
// live fields, so results written before a failure stay visible.
class EditFieldSet final : public korvalin::FieldSet {
public:
    explicit EditFieldSet(const std::array<QLineEdit*, korvalin::kFieldCount>& edits) : edits_(edits) {}

    [[nodiscard]] std::string Text(Field field) const override
    {
        return edits_.at(static_cast<std::size_t>(field))->text().toStdString();
    }

    void SetText(Field field, std::string_view text) override
    {
        QLineEdit* edit = edits_.at(static_cast<std::size_t>(field));
        edit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        // setText leaves the cursor at the end, which scrolls a long result so that its leading
        // digits are hidden: 20000 would read as 0000. Show it from the first character.
        edit->home(false);
    }

private:
    std::array<QLineEdit*, korvalin::kFieldCount> edits_;
};

}  // namespace

TForm1::TForm1(korvalin::ui::ErrorReporter& reporter, QWidget* parent)
    : QWidget(parent), reporter_(reporter), decimalSeparator_(korvalin::ReadLocaleDecimalSeparator())
{
    setObjectName(QStringLiteral("Form1"));
    korvalin::ui::InstallAccessibleRoles();
    setWindowTitle(QStringLiteral("KorvalinUmwandlung"));
    setWindowIcon(korvalin::ui::ApplicationIcon());
    setFont(WindowFont(kSmallFont));
    SetColors(this, QPalette::Window, palette().color(QPalette::Button), QPalette::WindowText,
              palette().color(QPalette::WindowText));
    // Client area of the 539 x 622 window less its frame; the controls keep their places when
    // the window is resized.
    move(337, 117);
    resize(531, 595);
    CreateControls();
    ConnectHandlers();
}

TForm1::~TForm1()
{
    // Deleting the controls moves the focus; the default-button look must not be updated on
    // buttons that are already gone.
    disconnect(qApp, nullptr, this, nullptr);
}

void TForm1::CreateControls()
{
    const QFont small = WindowFont(kSmallFont);
    const QFont large = WindowFont(kLargeFont);
    const QFont smallBoldRed = WindowFont(kSmallFont, true);

    Image1 = Place(new NetworkPicture(this), "Image1", QRect(8, 0, 513, 305), small);
    Image1->setAccessibleName(QStringLiteral("Schaltbild Dreieck und Stern"));
    Image1->setAccessibleDescription(
        QStringLiteral("Links das Dreieck aus Rd1, Rd2 und Rd3, mit R4 und R5 zur Brücke ergänzt; rechts der "
                       "gleichwertige Stern aus Rs1, Rs2 und Rs3 mit denselben R4 und R5."));
    Dreieck = MakeLabel(this, "Dreieck", QRect(120, 88, 45, 13), QStringLiteral("Dreieck"), smallBoldRed);
    Label2 = MakeLabel(this, "Label2", QRect(376, 120, 31, 13), QStringLiteral("Stern"), smallBoldRed);
    SetColors(Dreieck, QPalette::Window, palette().color(QPalette::Button), QPalette::WindowText, kRed);
    SetColors(Label2, QPalette::Window, palette().color(QPalette::Button), QPalette::WindowText, kRed);
    Label1 = MakeLabel(this, "Label1", QRect(8, 372, 39, 20), QStringLiteral("Rd1="), large);
    Label3 = MakeLabel(this, "Label3", QRect(8, 398, 39, 20), QStringLiteral("Rd2="), large);
    Label4 = MakeLabel(this, "Label4", QRect(8, 424, 39, 20), QStringLiteral("Rd3="), large);
    Label5 = MakeLabel(this, "Label5", QRect(312, 376, 38, 20), QStringLiteral("Rs1="), large);
    Label6 = MakeLabel(this, "Label6", QRect(312, 408, 38, 20), QStringLiteral("Rs2="), large);
    Label7 = MakeLabel(this, "Label7", QRect(312, 432, 38, 20), QStringLiteral("Rs3="), large);

    RadioGroup1 = Place(new RadioGroup({QStringLiteral("Dreieck >>---->  Stern"),
                                        QStringLiteral("Stern     >>---->  Dreieck")},
                                       0, this),
                        "RadioGroup1", QRect(208, 304, 145, 57), small);
    // Read aloud, the arrows of the item texts are only punctuation.
    RadioGroup1->setAccessibleName(QStringLiteral("Richtung"));
    RadioGroup1->item(0)->setAccessibleName(QStringLiteral("Dreieck nach Stern"));
    RadioGroup1->item(1)->setAccessibleName(QStringLiteral("Stern nach Dreieck"));

    Edit1 = MakeEdit(this, "Edit1", QRect(56, 360, 145, 28), QStringLiteral("40"), Field::Rd1);
    Edit2 = MakeEdit(this, "Edit2", QRect(56, 393, 145, 28), QStringLiteral("60"), Field::Rd2);
    Edit3 = MakeEdit(this, "Edit3", QRect(56, 427, 145, 28), QStringLiteral("20"), Field::Rd3);
    Edit4 = MakeEdit(this, "Edit4", QRect(360, 368, 137, 28), QString(), Field::Rs1);
    Edit5 = MakeEdit(this, "Edit5", QRect(360, 400, 137, 28), QString(), Field::Rs2);
    Edit6 = MakeEdit(this, "Edit6", QRect(360, 432, 137, 28), QString(), Field::Rs3);
    for (QLineEdit* result : {Edit4, Edit5, Edit6}) {
        result->setReadOnly(true);
        SetResultColors(result);
    }

    BitBtn1 = MakeButton(this, "BitBtn1", QRect(416, 560, 97, 25), QStringLiteral("S&chließen"),
                         korvalin::ui::ButtonGlyph::Close);
    BitBtn2 = MakeButton(this, "BitBtn2", QRect(216, 560, 97, 25), QStringLiteral("Berechnen"),
                         korvalin::ui::ButtonGlyph::Ok);
    BitBtn2->setDefault(true);
    BitBtn3 = MakeButton(this, "BitBtn3", QRect(24, 560, 97, 25), QStringLiteral("Löschen"),
                         korvalin::ui::ButtonGlyph::Cancel);

    Rges_GroupBox1 = Place(new CaptionedGroupBox(QStringLiteral("Rges="), this), "Rges_GroupBox1",
                           QRect(0, 464, 505, 81), small);
    Rges_GroupBox1->setAutoFillBackground(true);
    SetColors(Rges_GroupBox1, QPalette::Window, kSilver, QPalette::Button, kSilver);
    Label8 = MakeLabel(Rges_GroupBox1, "Label8", QRect(120, 21, 30, 20), QStringLiteral("R4="), large);
    Label9 = MakeLabel(Rges_GroupBox1, "Label9", QRect(120, 53, 30, 20), QStringLiteral("R5="), large);
    Label10 = MakeLabel(Rges_GroupBox1, "Label10", QRect(296, 37, 47, 20), QStringLiteral("Rges="), large);
    Rges_CheckBox1 = Place(new QCheckBox(QStringLiteral("Rges berechnen"), Rges_GroupBox1), "Rges_CheckBox1",
                           QRect(8, 32, 105, 17), small);
    Rges_CheckBox1->setAutoFillBackground(true);
    Edit7 = MakeEdit(Rges_GroupBox1, "Edit7", QRect(160, 16, 121, 28), QString(), Field::R4);
    Edit8 = MakeEdit(Rges_GroupBox1, "Edit8", QRect(160, 48, 121, 28), QString(), Field::R5);
    Edit9 = MakeEdit(Rges_GroupBox1, "Edit9", QRect(352, 32, 145, 28), QString(), Field::Rges);
    SetFieldColors(Edit7, kWhite, palette().color(QPalette::Text));
    SetFieldColors(Edit8, kWhite, palette().color(QPalette::Text));
    SetFieldColors(Edit9, kBlack, kTotalGreen);
    Edit9->setReadOnly(true);
    for (QLineEdit* total : {Edit7, Edit8, Edit9}) {
        total->hide();
    }

    // Tab order: the direction, the six conversion fields, the buttons, then the total group.
    QWidget* previous = RadioGroup1->item(1);
    setTabOrder(RadioGroup1->item(0), previous);
    for (QWidget* next :
         std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, BitBtn1, BitBtn2, BitBtn3,
                                         Rges_CheckBox1, Edit7, Edit8, Edit9}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

template <typename Sender, typename Signal>
void TForm1::ConnectGuarded(Sender* sender, Signal signal, void (TForm1::*handler)())
{
    connect(sender, signal, this, [this, handler] {
        korvalin::ui::RunGuarded(reporter_, [this, handler] { (this->*handler)(); });
    });
}

void TForm1::ConnectHandlers()
{
    ConnectGuarded(BitBtn2, &QPushButton::clicked, &TForm1::BitBtn2Click);
    ConnectGuarded(BitBtn3, &QPushButton::clicked, &TForm1::BitBtn3Click);
    ConnectGuarded(RadioGroup1, &RadioGroup::itemSelected, &TForm1::RadioGroup1Click);
    ConnectGuarded(Rges_CheckBox1, &QCheckBox::toggled, &TForm1::Rges_CheckBox1Click);
    // The close button has no handler of its own: closing the main window ends the program.
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(qApp, &QApplication::focusChanged, this, &TForm1::ShowDefaultButton);
}

void TForm1::ShowDefaultButton()
{
    // Enter clicks a focused button, and "Berechnen" otherwise; the default look says which.
    // Qt's own bookkeeping of this look only works inside dialogs, so the window keeps it.
    QWidget* focused = focusWidget();
    const bool buttonFocused = focused == BitBtn1 || focused == BitBtn2 || focused == BitBtn3;
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3}) {
        button->setDefault(buttonFocused ? focused == button : button == BitBtn2);
    }
}

bool TForm1::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // Only the first activation places the focus: coming back from another program or from
        // the error box leaves it where the user had it.
        if (!activatedOnce_) {
            activatedOnce_ = true;
            korvalin::ui::RunGuarded(reporter_, [this] { FormActivate(); });
        }
        break;
    case QEvent::LocaleChange:
        decimalSeparator_ = korvalin::ReadLocaleDecimalSeparator();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Keys reach the window when the focused control leaves them alone; a focused button takes
    // Enter itself. Enter on the numeric keypad counts as Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        BitBtn2->click();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        BitBtn3->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::FormActivate()
{
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::BitBtn2Click()
{
    EditFieldSet fields({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9});
    korvalin::CalculationRun(fields, static_cast<korvalin::Direction>(RadioGroup1->itemIndex()),
                             Rges_CheckBox1->isChecked(), decimalSeparator_);
}

void TForm1::ClearConversionFields()
{
    for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) {
        field->clear();
    }
}

void TForm1::BitBtn3Click()
{
    ClearConversionFields();
}

void TForm1::RadioGroup1Click()
{
    // The order is behaviour: whoever follows the focus (a screen reader, ShowDefaultButton) sees
    // the results already locked and the new input field not yet unlocked.
    ClearConversionFields();
    const bool toStar = RadioGroup1->itemIndex() == static_cast<int>(korvalin::Direction::DeltaToStar);
    const std::array<QLineEdit*, 3> delta = {Edit1, Edit2, Edit3};
    const std::array<QLineEdit*, 3> star = {Edit4, Edit5, Edit6};
    const auto& inputs = toStar ? delta : star;
    const auto& results = toStar ? star : delta;
    for (QLineEdit* field : results) {
        field->setReadOnly(true);
    }
    inputs.front()->setFocus(Qt::OtherFocusReason);
    for (QLineEdit* field : inputs) {
        field->setReadOnly(false);
    }
    for (QLineEdit* field : results) {
        SetResultColors(field);
    }
    for (QLineEdit* field : inputs) {
        SetInputColors(field);
    }
}

void TForm1::Rges_CheckBox1Click()
{
    // Only on showing are all three emptied (Edit9 keeps its total while hidden): the fields
    // always appear empty.
    if (Rges_CheckBox1->isChecked()) {
        for (QLineEdit* field : {Edit7, Edit8, Edit9}) {
            field->clear();
        }
        for (QLineEdit* field : {Edit7, Edit8, Edit9}) {
            field->show();
        }
    } else {
        Edit7->clear();
        Edit8->clear();
        for (QLineEdit* field : {Edit7, Edit8, Edit9}) {
            field->hide();
        }
    }
}
