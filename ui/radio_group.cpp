#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvalin::ui {

RadioGroup::RadioGroup(const QStringList& items, int selectedIndex, QWidget* parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    // Narrow margins: the item texts nearly fill the 145 pixels the group was designed with.
    layout->setContentsMargins(1, 4, 0, 4);
    layout->setSpacing(0);
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        button->setChecked(index == selectedIndex);
        button->installEventFilter(this);
        buttons_->addButton(button, index);
        layout->addWidget(button);
    }
    KeepTabStopOnSelection();
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked) {
            KeepTabStopOnSelection();
            emit itemSelected(index);
        }
    });
}

int RadioGroup::itemIndex() const
{
    return buttons_->checkedId();
}

QWidget* RadioGroup::item(int index) const
{
    return buttons_->button(index);
}

void RadioGroup::KeepTabStopOnSelection()
{
    // Tab and Shift+Tab enter the group at its selected item only; the others take the focus
    // by mouse or by the arrow keys.
    for (QAbstractButton* button : buttons_->buttons()) {
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void RadioGroup::paintEvent(QPaintEvent* /*event*/)
{
    // Fusion's pane, pixel for pixel at scale 1 but for the four corners: it starts 4 pixels
    // down and 1 in, a faint shade over the inside, a darker ring just inside a grey edge with
    // rounded corners. Painted as shapes rather than from Fusion's image, because reading the
    // first image loads every image-format plugin, which costs the start-up about half a
    // megabyte and several milliseconds.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pane = QRectF(rect()).adjusted(1, 4, 0, 0);
    const QRectF inside = pane.adjusted(1, 1, -1, -1);
    painter.fillRect(inside, QColor(0, 0, 0, 3));
    painter.setPen(QPen(QColor(0, 0, 0, 4), 1));
    painter.drawRect(inside.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(117, 117, 117, 50), 1));
    painter.drawRoundedRect(pane.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QGroupBox::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return QGroupBox::eventFilter(watched, event);
    }
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        return QGroupBox::eventFilter(watched, event);
    }
    // An arrow key selects the neighbouring item, which takes the focus first; whoever handles
    // the selection may then move the focus on. Qt's own handling would take the focus back to
    // the item after the selection has been handled. There is no wrap-around, so holding a key
    // does not flip the direction back and forth.
    const int target = buttons_->id(qobject_cast<QAbstractButton*>(watched)) + step;
    if (QAbstractButton* next = buttons_->button(target)) {
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        next->setChecked(true);
    }
    return true;
}

}  // namespace korvalin::ui
