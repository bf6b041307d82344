#include "ui/main_window.h"

#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "form/layout.h"
#include "ui/accessible_roles.h"
#include "ui/button_glyphs.h"
#include "ui/network_picture.h"
#include "ui/radio_group.h"

using korvalin::Field;
using korvalin::form::Control;
using korvalin::form::ControlKind;
using korvalin::form::ControlLayout;
using korvalin::ui::NetworkPicture;
using korvalin::ui::RadioGroup;

namespace form = korvalin::form;

namespace {

const QColor kWhite(255, 255, 255);

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window was laid out for "MS Sans Serif"; the closest sans font present stands in.
// Liberation Sans and Arial have the narrow metrics the fixed control sizes need. The choice is
// made once: asking the font system for each missing family on every font costs milliseconds.
const QString& WindowFontFamily()
{
    static const QString family = [] {
        for (const std::string_view candidate : form::kFontFamilies) {
            const QString name = FromUtf8(candidate);
            if (QFontDatabase::hasFamily(name)) {
                return name;
            }
        }
        return QString();  // the system's sans font
    }();
    return family;
}

QFont WindowFont(form::FontSize size, bool bold = false)
{
    QFont font;
    if (!WindowFontFamily().isEmpty()) {
        font.setFamily(WindowFontFamily());
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(size == form::FontSize::Small ? form::kSmallFontPixels : form::kLargeFontPixels);
    font.setBold(bold);
    return font;
}

// A colour of the layout, with the desktop's own colours taken from the application's palette.
QColor ToQColor(form::Colour colour)
{
    const QPalette palette = QApplication::palette();
    switch (colour.system) {
    case form::SystemColour::Window:
        return palette.color(QPalette::Base);
    case form::SystemColour::WindowText:
        return palette.color(QPalette::Text);
    case form::SystemColour::ButtonFace:
        return palette.color(QPalette::Button);
    case form::SystemColour::None:
        break;
    }
    return {colour.red, colour.green, colour.blue};
}

void SetColors(QWidget* widget, QPalette::ColorRole backgroundRole, const QColor& background,
               QPalette::ColorRole textRole, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(backgroundRole, background);
    palette.setColor(textRole, text);
    widget->setPalette(palette);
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
        const QRect caption(form::kGroupCaptionInset, 0, metrics.horizontalAdvance(title()) + form::kGroupCaptionPadding,
                            metrics.height());
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter, title());
    }
};

// Focus reasons as the window's rules know them.
korvalin::form::FocusReason ReasonOf(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return korvalin::form::FocusReason::Keyboard;
    case Qt::OtherFocusReason:
        return korvalin::form::FocusReason::Program;
    case Qt::MouseFocusReason:
        return korvalin::form::FocusReason::Mouse;
    default:
        return korvalin::form::FocusReason::WindowActivation;
    }
}

// An edit field that selects its whole text when the window's rules say so for the way the focus
// came (by keyboard or from the program: typing replaces the value; a mouse click places the
// cursor where it points). The selection keeps the cursor at the start, so a long value stays
// readable from its first digit.
class EditField final : public QLineEdit {
public:
    EditField(const QString& text, QWidget* parent) : QLineEdit(parent)
    {
        // Field texts have no length limit; Qt's default would cut a paste at 32,767 characters.
        setMaxLength(std::numeric_limits<int>::max());
        // Not QLineEdit(text, parent): that shapes the text in the application's default font
        // before the window's font applies, at a cost of about 170 kB at start-up.
        setText(text);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (korvalin::form::SelectsTextOnEntry(ReasonOf(event->reason()))) {
            const int length = static_cast<int>(text().size());
            setSelection(length, -length);
        }
    }
};

// A button that leaves Enter to the window: Qt's own button clicks itself on Enter whatever
// modifier is held, while the window's rules click a focused button on a plain Enter only.
class WindowButton final : public QPushButton {
public:
    WindowButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();  // on to the window
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QPushButton* MakeButton(const ControlLayout& layout, QWidget* parent)
{
    auto* button = new WindowButton(FromUtf8(layout.text), parent);
    button->setIcon(korvalin::ui::GlyphIcon(form::GlyphOf(layout.focusControl)));
    // The default-button frame follows the focused button (ShowDefaultButton), as it does where a
    // focused button takes Enter.
    button->setAutoDefault(true);
    return button;
}

QWidget* MakeControl(const ControlLayout& layout, QWidget* parent)
{
    const QString text = FromUtf8(layout.text);
    switch (layout.kind) {
    case ControlKind::Picture:
        return new NetworkPicture(parent);
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setAutoFillBackground(true);  // opaque, as the labels over the picture show
        SetColors(label, QPalette::Window, ToQColor(layout.background), QPalette::WindowText,
                  ToQColor(layout.textColour));
        return label;
    }
    case ControlKind::RadioGroup: {
        QStringList items;
        for (const std::string_view item : form::kDirectionItems) {
            items << FromUtf8(item);
        }
        QList<QRect> bounds;
        for (std::size_t index = 0; index < form::kDirectionItems.size(); ++index) {
            const form::Rect item = form::DirectionItemBounds(index);
            bounds << QRect(item.left, item.top, item.width, item.height);
        }
        auto* group = new RadioGroup(items, bounds, 0, parent);
        // Read aloud, the arrows of the item texts are only punctuation.
        for (int index = 0; index < items.size(); ++index) {
            group->item(index)->setAccessibleName(FromUtf8(form::kDirectionItemNames.at(static_cast<std::size_t>(index))));
        }
        return group;
    }
    case ControlKind::Edit:
        return new EditField(text, parent);
    case ControlKind::Button:
        return MakeButton(layout, parent);
    case ControlKind::GroupBox: {
        auto* group = new CaptionedGroupBox(text, parent);
        group->setAutoFillBackground(true);
        SetColors(group, QPalette::Window, ToQColor(layout.background), QPalette::Button, ToQColor(layout.background));
        return group;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        box->setAutoFillBackground(true);
        return box;
    }
    }
    return nullptr;
}

}  // namespace

TForm1::TForm1(korvalin::ui::ErrorReporter& reporter, QWidget* parent)
    : QWidget(parent), reporter_(reporter), state_(form::StartState(form::UserDecimalSeparator()))
{
    setObjectName(QStringLiteral("Form1"));
    korvalin::ui::InstallAccessibleRoles();
    setWindowTitle(FromUtf8(form::kWindowCaption));
    setWindowIcon(korvalin::ui::ApplicationIcon());
    setFont(WindowFont(form::FontSize::Small));
    SetColors(this, QPalette::Window, palette().color(QPalette::Button), QPalette::WindowText,
              palette().color(QPalette::WindowText));
    // The controls keep their places when the window is resized.
    resize(form::kClientSize.width, form::kClientSize.height);
    PlaceOnScreen();
    CreateControls();
    UpdateScrolling();
    Render();
    ConnectHandlers();
}

TForm1::~TForm1()
{
    // Deleting the controls moves the focus; the window's state must not follow it into buttons
    // that are already gone.
    disconnect(qApp, nullptr, this, nullptr);
}

void TForm1::CreateControls()
{
    QHash<QString, QWidget*> controls;  // by objectName
    for (const ControlLayout& layout : form::kControls) {
        QWidget* parent = layout.parent == form::kWindow ? static_cast<QWidget*>(this) : controls.value(FromUtf8(layout.parent));
        QWidget* control = MakeControl(layout, parent);
        control->setObjectName(FromUtf8(layout.name));
        control->setGeometry(layout.bounds.left, layout.bounds.top, layout.bounds.width, layout.bounds.height);
        control->setFont(WindowFont(layout.font, layout.bold));
        if (!layout.accessibleName.empty()) {
            control->setAccessibleName(FromUtf8(layout.accessibleName));
        }
        controls.insert(control->objectName(), control);
        if (layout.parent == form::kWindow) {
            windowControls_.emplace_back(control, control->geometry());
        }
    }
    // Scroll bars for a window smaller than its content, over the controls; hidden where it fits.
    verticalBar_ = new QScrollBar(Qt::Vertical, this);
    horizontalBar_ = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {verticalBar_, horizontalBar_}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setSingleStep(form::kLargeFontPixels);  // a line of the large font per step
        connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollContent(); });
    }
    const auto find = [&controls]<typename Widget>(Widget*& member, const char* name) {
        member = static_cast<Widget*>(controls.value(QString::fromLatin1(name)));
    };
    find(Image1, "Image1");
    Image1->setAccessibleDescription(FromUtf8(form::kPictureDescription));
    find(Dreieck, "Dreieck");
    find(Label2, "Label2");
    find(RadioGroup1, "RadioGroup1");
    find(Label1, "Label1");
    find(Label3, "Label3");
    find(Label4, "Label4");
    find(Label5, "Label5");
    find(Label6, "Label6");
    find(Label7, "Label7");
    find(BitBtn1, "BitBtn1");
    find(BitBtn2, "BitBtn2");
    find(BitBtn3, "BitBtn3");
    find(Rges_GroupBox1, "Rges_GroupBox1");
    find(Rges_CheckBox1, "Rges_CheckBox1");
    find(Label8, "Label8");
    find(Label9, "Label9");
    find(Label10, "Label10");
    // Edit1 ... Edit9 show the fields in their order, Rd1 ... Rges.
    for (std::size_t index = 0; index < korvalin::kFieldCount; ++index) {
        edits_.at(index) = static_cast<QLineEdit*>(controls.value(QStringLiteral("Edit%1").arg(index + 1)));
    }
    Edit1 = edits_[0];
    Edit2 = edits_[1];
    Edit3 = edits_[2];
    Edit4 = edits_[3];
    Edit5 = edits_[4];
    Edit6 = edits_[5];
    Edit7 = edits_[6];
    Edit8 = edits_[7];
    Edit9 = edits_[8];

    // Tab order: the direction (its two items), then the window's focus order.
    QWidget* previous = RadioGroup1->item(1);
    setTabOrder(RadioGroup1->item(0), previous);
    for (const Control control : form::kTabOrder) {
        if (control != Control::RadioGroup1) {
            QWidget* next = Widget(control);
            setTabOrder(previous, next);
            previous = next;
        }
    }
}

QWidget* TForm1::Widget(Control control) const
{
    if (const std::optional<Field> field = form::FieldOf(control)) {
        return edits_.at(static_cast<std::size_t>(*field));
    }
    switch (control) {
    case Control::RadioGroup1:
        return RadioGroup1->item(static_cast<int>(state_.direction));
    case Control::BitBtn1:
        return BitBtn1;
    case Control::BitBtn2:
        return BitBtn2;
    case Control::BitBtn3:
        return BitBtn3;
    case Control::Rges_CheckBox1:
        return Rges_CheckBox1;
    default:
        return nullptr;
    }
}

Control TForm1::ControlOf(const QWidget* widget) const
{
    if (widget == nullptr) {
        return Control::None;
    }
    if (widget == RadioGroup1->item(0) || widget == RadioGroup1->item(1)) {
        return Control::RadioGroup1;
    }
    for (const Control control : form::kTabOrder) {
        if (control != Control::RadioGroup1 && Widget(control) == widget) {
            return control;
        }
    }
    return Control::None;
}

template <typename Sender, typename Signal, typename Handler>
void TForm1::ConnectGuarded(Sender* sender, Signal signal, Handler handler)
{
    connect(sender, signal, this, [this, handler](auto... arguments) {
        korvalin::ui::RunGuarded(reporter_, [&] { handler(arguments...); });
    });
}

void TForm1::ConnectHandlers()
{
    ConnectGuarded(BitBtn1, &QPushButton::clicked, [this](bool) { Apply(form::ClickButton(state_, Control::BitBtn1)); });
    ConnectGuarded(BitBtn2, &QPushButton::clicked, [this](bool) { BitBtn2Click(); });
    ConnectGuarded(BitBtn3, &QPushButton::clicked, [this](bool) { BitBtn3Click(); });
    ConnectGuarded(RadioGroup1, &RadioGroup::itemSelected, [this](int) { RadioGroup1Click(); });
    ConnectGuarded(Rges_CheckBox1, &QCheckBox::toggled, [this](bool) { Rges_CheckBox1Click(); });
    for (std::size_t index = 0; index < korvalin::kFieldCount; ++index) {
        // Every change of a field's text, by the user or by anyone else, except the window's own
        // rendering, reaches the state the next calculation reads.
        ConnectGuarded(edits_.at(index), &QLineEdit::textChanged, [this, index](const QString& text) {
            if (!drawing_) {
                Apply(form::EditText(state_, static_cast<Field>(index), text.toStdString()));
            }
        });
    }
    ConnectGuarded(qApp, &QApplication::focusChanged, [this](QWidget* /*old*/, QWidget* now) {
        const Control control = ControlOf(now);
        // The focus leaving for the error box or another window is no move within the window.
        if (control != Control::None && !drawing_) {
            Apply(form::MoveFocus(state_, control));
        }
        ShowFocused(now);
    });
}

void TForm1::Apply(const form::WindowState& next)
{
    form::ShowEvent(state_, next, *this, reporter_);
}

void TForm1::Keep(const form::WindowState& state)
{
    state_ = state;
}

void TForm1::Draw()
{
    Render();
}

void TForm1::CloseWindow()
{
    close();
}

void TForm1::Render()
{
    {
        // Setting texts, visibility and the check box echoes back as signals: drawn here, they
        // are the window's own doing, not the user's.
        const OwnDrawing drawing(drawing_);
        for (std::size_t index = 0; index < korvalin::kFieldCount; ++index) {
            const form::FieldState& field = state_.fields.at(index);
            QLineEdit* edit = edits_.at(index);
            const QString text = QString::fromStdString(field.text);
            if (edit->text() != text) {
                edit->setText(text);
                // setText leaves the cursor at the end, which scrolls a long result so that its
                // leading digits are hidden: 20000 would read as 0000. Show it from the first character.
                edit->home(false);
            }
            edit->setReadOnly(field.readOnly);
            const QColor background = ToQColor(field.background);
            const QColor foreground = ToQColor(field.textColour);
            if (edit->palette().color(QPalette::Base) != background || edit->palette().color(QPalette::Text) != foreground) {
                SetColors(edit, QPalette::Base, background, QPalette::Text, foreground);
            }
            edit->setVisible(field.visible);
        }
        RadioGroup1->setItemIndex(static_cast<int>(state_.direction));
        if (Rges_CheckBox1->isChecked() != state_.withTotal) {
            const QSignalBlocker blocker(Rges_CheckBox1);
            Rges_CheckBox1->setChecked(state_.withTotal);
        }
    }
    QWidget* focused = Widget(state_.focus);
    if (focused != nullptr && focused != QApplication::focusWidget() && isVisible()) {
        focused->setFocus(Qt::OtherFocusReason);
    }
    ShowDefaultButton();
}

void TForm1::ShowDefaultButton()
{
    // Enter clicks a focused button, and "Berechnen" otherwise; the default look says which.
    // Qt's own bookkeeping of this look only works inside dialogs, so the window keeps it.
    const Control defaultButton = form::DefaultButton(state_);
    for (const Control button : {Control::BitBtn1, Control::BitBtn2, Control::BitBtn3}) {
        static_cast<QPushButton*>(Widget(button))->setDefault(button == defaultButton);
    }
}

bool TForm1::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        korvalin::ui::RunGuarded(reporter_, [this] { FormActivate(); });
        break;
    case QEvent::LocaleChange:
        korvalin::ui::RunGuarded(reporter_, [this] {
            Apply(form::ChangeDecimalSeparator(state_, form::UserDecimalSeparator()));
        });
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateScrolling();
}

void TForm1::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls a window smaller than its content, wherever the pointer stands in it.
    QScrollBar* bar = verticalBar_->isVisible() ? verticalBar_ : horizontalBar_;
    if (bar->isVisible()) {
        QApplication::sendEvent(bar, event);
        return;
    }
    QWidget::wheelEvent(event);
}

void TForm1::UpdateScrolling()
{
    if (verticalBar_ == nullptr) {
        return;  // before the controls exist
    }
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const form::ScrollBars bars =
        form::ScrollBarsFor({width(), height()}, form::kClientSize, barWidth);
    viewport_ = QSize(bars.viewport.width, bars.viewport.height);
    verticalBar_->setVisible(bars.vertical);
    verticalBar_->setGeometry(viewport_.width(), 0, barWidth, viewport_.height());
    verticalBar_->setRange(0, std::max(0, form::kClientSize.height - viewport_.height()));
    verticalBar_->setPageStep(viewport_.height());
    horizontalBar_->setVisible(bars.horizontal);
    horizontalBar_->setGeometry(0, viewport_.height(), viewport_.width(), barWidth);
    horizontalBar_->setRange(0, std::max(0, form::kClientSize.width - viewport_.width()));
    horizontalBar_->setPageStep(viewport_.width());
    ScrollContent();
}

void TForm1::ScrollContent()
{
    const QPoint offset(horizontalBar_->value(), verticalBar_->value());
    for (const auto& [control, designed] : windowControls_) {
        control->move(designed.topLeft() - offset);
    }
}

void TForm1::ShowFocused(QWidget* focused)
{
    if (focused == nullptr || !isAncestorOf(focused) || focused == verticalBar_ || focused == horizontalBar_) {
        return;
    }
    const QPoint offset(horizontalBar_->value(), verticalBar_->value());
    const QRect shown(focused->mapTo(this, QPoint(0, 0)) + offset, focused->size());
    horizontalBar_->setValue(form::ScrollToShow(offset.x(), viewport_.width(), form::kClientSize.width, shown.x(),
                                                shown.width()));
    verticalBar_->setValue(form::ScrollToShow(offset.y(), viewport_.height(), form::kClientSize.height, shown.y(),
                                              shown.height()));
}

void TForm1::PlaceOnScreen()
{
    // At a large screen scale the designed place would put the lower edge off the screen: the
    // window moves up and left just far enough to fit. The window manager's frame is not known
    // before the window is shown; the designed frame around the client area stands in. Placed
    // before the window exists, the position is the frame's, as the designed one is.
    const QScreen* target = screen();
    QRect available(0, 0, std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2);
    if (target != nullptr) {
        available = target->availableGeometry();
    }
    const QSize frameExtras(form::kWindowFrame.width - form::kClientSize.width,
                            form::kWindowFrame.height - form::kClientSize.height);
    // On a screen smaller than the window at its scale the window takes the work area and scrolls
    // its content (UpdateScrolling) rather than reach past the area's edge. Where it is too low it
    // is as much wider as its vertical bar takes, so that no horizontal bar is needed, and the
    // other way round.
    const QSize room = available.size() - frameExtras;
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize wanted(form::kClientSize.width, form::kClientSize.height);
    if (wanted.height() > room.height()) {
        wanted.rwidth() += barWidth;
    }
    if (wanted.width() > room.width()) {
        wanted.rheight() += barWidth;
    }
    resize(wanted.boundedTo(room));
    const QSize frame = size() + frameExtras;
    const form::Point position = form::WindowPosition(
        {frame.width(), frame.height()}, {available.x(), available.y(), available.width(), available.height()});
    move(position.x, position.y);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Keys reach the window when the focused control leaves them alone; the buttons leave Enter
    // to it, and the rules click the focused one. Enter on the numeric keypad counts as Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    const form::Modifiers held{(modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0,
                               (modifiers & (Qt::AltModifier | Qt::MetaModifier)) != 0};
    const form::Key key = enter ? form::Key::Enter : form::Key::Escape;
    if (!form::WindowTakesKey(key, held)) {
        QWidget::keyPressEvent(event);
        return;
    }
    korvalin::ui::RunGuarded(reporter_, [&] { Apply(form::PressKey(state_, key, held)); });
}

void TForm1::FormActivate()
{
    Apply(form::Activate(state_));
}

void TForm1::BitBtn2Click()
{
    Apply(form::Calculate(state_));
}

void TForm1::BitBtn3Click()
{
    Apply(form::Clear(state_));
}

void TForm1::RadioGroup1Click()
{
    Apply(form::SelectDirection(state_, static_cast<korvalin::Direction>(RadioGroup1->itemIndex())));
}

void TForm1::Rges_CheckBox1Click()
{
    Apply(form::SetTotalOption(state_, Rges_CheckBox1->isChecked()));
}
