#include "ui/main_window.h"

#include <array>
#include <functional>
#include <limits>
#include <optional>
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
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "form/layout.h"
#include "ui/accessible_roles.h"
#include "ui/announcer.h"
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
        painter.setPen(ToQColor(form::kGroupFrameShadow));
        painter.drawRect(frame);
        painter.setPen(ToQColor(form::kGroupFrameHighlight));
        painter.drawRect(frame.translated(1, 1));
        const QRect caption(form::kGroupCaptionInset, 0, metrics.horizontalAdvance(title()) + form::kGroupCaptionPadding,
                            metrics.height());
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter, title());
    }
};

// Focus reasons as the form knows them.
// What Qt tells of a focus change, in the form's terms (form::ReasonForFocus decides the reason).
form::FocusCircumstances CircumstancesOf(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return {.key = true};
    case Qt::MouseFocusReason:
        return {.mouseButton = true};
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return {.windowComingBack = true};
    default:
        return {};
    }
}

// Positions in a text: Qt counts UTF-16 units, the form characters (code points).
std::size_t CharactersBefore(const QString& text, int position)
{
    std::size_t characters = 0;
    for (int at = 0; at < position && at < text.size(); ++at) {
        if (!text.at(at).isLowSurrogate()) {
            ++characters;
        }
    }
    return characters;
}

int PositionOf(const QString& text, std::size_t characters)
{
    int position = 0;
    for (std::size_t counted = 0; counted < characters && position < text.size(); ++counted) {
        position += text.at(position).isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
    }
    return position;
}

// Shows a caret of the form: the cursor at caret.cursor, the selection reaching to caret.anchor.
void ShowCaret(QLineEdit* edit, const form::Caret& caret)
{
    const QString text = edit->text();
    const int cursor = PositionOf(text, caret.cursor);
    const int anchor = PositionOf(text, caret.anchor);
    if (cursor == anchor) {
        edit->setCursorPosition(cursor);
    } else {
        edit->setSelection(anchor, cursor - anchor);
    }
}

// An edit field that tells the window where a mouse click put its cursor: the focus comes before
// the press is handled, the cursor only after it.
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

    std::function<void(std::size_t cursor)> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QLineEdit::mousePressEvent(event);
        if (clicked) {
            clicked(CharactersBefore(text(), cursorPosition()));
        }
    }
};

QPushButton* MakeButton(const ControlLayout& layout, QWidget* parent)
{
    auto* button = new QPushButton(FromUtf8(layout.text), parent);
    button->setIcon(korvalin::ui::GlyphIcon(form::GlyphOf(layout.focusControl)));
    // The default-button frame shows the button Enter clicks (ShowDefaultButton), and Enter itself
    // never reaches a button (ForwardKey). Not Qt's auto-default: that takes the frame from a button
    // whenever it loses the focus, to the error box as well, and gives it back by itself.
    button->setAutoDefault(false);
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
    : QWidget(parent), reporter_(reporter), store_(form::StartState(form::UserDecimalSeparator()), *this, *this)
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
    store_.DrawAll();
    ConnectHandlers();
}

TForm1::~TForm1()
{
    // Deleting the controls moves the focus and may send signals; the store is gone by then, so
    // nothing may reach it any more.
    for (QLineEdit* edit : edits_) {
        static_cast<EditField*>(edit)->clicked = nullptr;
    }
    for (QObject* child : findChildren<QObject*>()) {
        child->removeEventFilter(this);
        disconnect(child, nullptr, this, nullptr);
    }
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
        bar->setSingleStep(form::kScrollLinePixels);
        connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollContent(); });
    }
    announcer_ = new korvalin::ui::Announcer(this);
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

    // Every control's keys and focus go to the form first (eventFilter); Tab too, so Qt's own
    // focus chain is never walked.
    const form::WindowState start = form::StartState('.');
    for (int item = 0; item < 2; ++item) {
        RadioGroup1->item(item)->installEventFilter(this);
    }
    for (const Control control : form::kTabOrder) {
        if (control != Control::RadioGroup1) {
            Widget(start, control)->installEventFilter(this);
        }
    }
}

QWidget* TForm1::Widget(const form::WindowState& state, Control control) const
{
    if (const std::optional<Field> field = form::FieldOf(control)) {
        return edits_.at(static_cast<std::size_t>(*field));
    }
    switch (control) {
    case Control::RadioGroup1:
        return RadioGroup1->item(static_cast<int>(form::TabStopItem(state)));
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

Control TForm1::ControlOf(const QObject* widget) const
{
    if (widget == nullptr) {
        return Control::None;
    }
    if (widget == RadioGroup1->item(0) || widget == RadioGroup1->item(1)) {
        return Control::RadioGroup1;
    }
    for (const Control control : form::kTabOrder) {
        if (control != Control::RadioGroup1 && Widget(store_.State(), control) == widget) {
            return control;
        }
    }
    return Control::None;
}

void TForm1::ConnectHandlers()
{
    // The store keeps a step's state before it draws, so what the drawing echoes back (a direction
    // item or the check box set, the focus moved) is an event to the state it already has and
    // changes nothing. Only a text needs telling apart: drawn, it equals the state's; any other
    // change (typing, pasting, a screen reader writing the field) is the user's.
    for (const Control button : {Control::BitBtn1, Control::BitBtn2, Control::BitBtn3}) {
        connect(static_cast<QPushButton*>(Widget(store_.State(), button)), &QPushButton::clicked, this,
                [this, button] { store_.Dispatch(form::ClickButton{button}); });
    }
    connect(RadioGroup1, &RadioGroup::itemSelected, this,
            [this](int index) { store_.Dispatch(form::SelectDirection{static_cast<korvalin::Direction>(index)}); });
    connect(Rges_CheckBox1, &QCheckBox::toggled, this,
            [this](bool checked) { store_.Dispatch(form::SetTotalOption{checked}); });
    for (std::size_t index = 0; index < korvalin::kFieldCount; ++index) {
        QLineEdit* edit = edits_.at(index);
        const auto field = static_cast<Field>(index);
        connect(edit, &QLineEdit::textChanged, this, [this, edit, field](const QString& text) {
            std::string changed = text.toStdString();
            if (changed != store_.State().field(field).text) {
                store_.Dispatch(form::EditText{field, std::move(changed), CharactersBefore(text, edit->cursorPosition())});
            }
        });
        static_cast<EditField*>(edit)->clicked = [this, edit](std::size_t cursor) {
            store_.Dispatch(form::MoveFocus{ControlOf(edit), form::FocusReason::Mouse, cursor});
        };
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) { ShowFocused(now); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A click into a field reports itself once the press has placed the cursor (EditField).
        if (reason != Qt::MouseFocusReason || form::FieldOf(ControlOf(watched)) == std::nullopt) {
            store_.Dispatch(form::MoveFocus{ControlOf(watched), form::ReasonForFocus(CircumstancesOf(reason)), 0});
        }
        break;
    }
    case QEvent::KeyPress:
        if (ForwardKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::ForwardKey(const QKeyEvent& event)
{
    form::Key key = form::Key::Enter;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab, with Shift held
        key = form::Key::Tab;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:  // on the numeric keypad
        key = form::Key::Enter;
        break;
    case Qt::Key_Escape:
        key = form::Key::Escape;
        break;
    case Qt::Key_Up:
        key = form::Key::Up;
        break;
    case Qt::Key_Down:
        key = form::Key::Down;
        break;
    case Qt::Key_Left:
        key = form::Key::Left;
        break;
    case Qt::Key_Right:
        key = form::Key::Right;
        break;
    default:
        return false;
    }
    const Qt::KeyboardModifiers held = event.modifiers();
    const form::Modifiers modifiers{held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                                    held.testFlag(Qt::AltModifier), held.testFlag(Qt::MetaModifier)};
    const form::KeyDecision decision = form::DecideKey(store_.State(), key, modifiers);
    if (decision.event) {
        store_.Dispatch(*decision.event);
    }
    return !decision.toolkitActs;
}

void TForm1::Report(const std::string& message)
{
    reporter_.Report(message);
    store_.Dispatch(form::CloseErrorBox{});
}

void TForm1::Announce(const std::string& text)
{
    announcer_->Say(QString::fromStdString(text));
}

void TForm1::CloseWindow()
{
    close();
}

void TForm1::Draw(const form::WindowState& state, const form::DrawChanges& changes)
{
    // Fields that appear are shown before the focus moves into one, and fields that go are hidden
    // after it has left them: Qt would move the focus of a hidden field on by itself.
    for (std::size_t index = 0; index < korvalin::kFieldCount; ++index) {
        const form::FieldState& field = state.fields.at(index);
        QLineEdit* edit = edits_.at(index);
        if (changes.text.at(index)) {
            const QString text = QString::fromStdString(field.text);
            if (edit->text() != text) {
                edit->setText(text);
            }
        }
        if (changes.caret.at(index)) {
            ShowCaret(edit, field.caret);
        }
        if (changes.look.at(index)) {
            edit->setReadOnly(field.readOnly);
            SetColors(edit, QPalette::Base, ToQColor(field.background), QPalette::Text, ToQColor(field.textColour));
            if (field.visible) {
                edit->setVisible(true);
            }
        }
    }
    if (changes.direction) {
        RadioGroup1->setItemIndex(static_cast<int>(state.direction));
        RadioGroup1->setTabStopItem(static_cast<int>(form::TabStopItem(state)));
    }
    if (changes.withTotal) {
        Rges_CheckBox1->setChecked(state.withTotal);
    }
    if (changes.focus) {
        QWidget* focused = Widget(state, state.focus);
        if (focused != nullptr && focused != QApplication::focusWidget()) {
            focused->setFocus(Qt::OtherFocusReason);
        }
        // The field entered shows the caret the form gave it: its whole text selected when entered
        // by keyboard or by the program.
        if (const std::optional<Field> field = form::FieldOf(state.focus)) {
            ShowCaret(edits_.at(static_cast<std::size_t>(*field)), state.field(*field).caret);
        }
    }
    for (std::size_t index = 0; index < korvalin::kFieldCount; ++index) {
        if (changes.look.at(index) && !state.fields.at(index).visible) {
            edits_.at(index)->setVisible(false);
        }
    }
    if (changes.defaultButton) {
        ShowDefaultButton(state);
    }
}

void TForm1::ShowDefaultButton(const form::WindowState& state)
{
    // Qt's own bookkeeping of this look only works inside dialogs, so the window draws the form's.
    const Control defaultButton = form::DefaultButton(state);
    for (const Control button : {Control::BitBtn1, Control::BitBtn2, Control::BitBtn3}) {
        static_cast<QPushButton*>(Widget(state, button))->setDefault(button == defaultButton);
    }
}

bool TForm1::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        store_.Dispatch(form::Activate{});
        break;
    case QEvent::LocaleChange:
        store_.Dispatch(form::ChangeDecimalSeparator{form::UserDecimalSeparator()});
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
