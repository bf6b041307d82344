#include "ui/radio_group.h"

#include <array>
#include <utility>

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>

namespace korvalin::ui {

RadioGroup::RadioGroup(const QStringList& items, const QList<QRect>& itemBounds, int selectedIndex, QWidget* parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this))
{
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        button->setGeometry(itemBounds.value(index));
        button->setChecked(index == selectedIndex);
        button->installEventFilter(this);
        buttons_->addButton(button, index);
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

void RadioGroup::setItemIndex(int index)
{
    if (index == itemIndex() || buttons_->button(index) == nullptr) {
        return;
    }
    const QSignalBlocker blocker(buttons_);
    buttons_->button(index)->setChecked(true);
    KeepTabStopOnSelection();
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
    // Fusion's pane as its image has it: 4 pixels down and 1 in, a grey edge with rounded
    // corners, a darker ring just inside it, a faint shade over the rest. Drawn here because
    // reading Fusion's image loads every image-format plugin, about half a megabyte and several
    // milliseconds of start-up. Only whole-pixel rectangles: an antialiased outline of this size
    // makes Qt start painting threads.
    const QColor edge(117, 117, 117, 50);
    const QColor ring(0, 0, 0, 7);
    const QColor shade(0, 0, 0, 3);
    // The top left corner, pixel by pixel from its corner point; the others are its mirror images.
    struct CornerPixel {
        int x;
        int y;
        QColor colour;
    };
    static const std::array<CornerPixel, 8> kCorner = {{{0, 0, QColor(39, 39, 39, 13)},
                                                        {1, 0, QColor(93, 93, 93, 52)},
                                                        {2, 0, QColor(108, 108, 108, 52)},
                                                        {0, 1, QColor(98, 98, 98, 57)},
                                                        {1, 1, QColor(90, 90, 90, 31)},
                                                        {2, 1, QColor(0, 0, 0, 10)},
                                                        {0, 2, QColor(108, 108, 108, 52)},
                                                        {1, 2, QColor(0, 0, 0, 9)}}};

    QPainter painter(this);
    const QRect pane = rect().adjusted(1, 4, 0, 0);
    const int lineWidth = pane.width() - 6;
    const int lineHeight = pane.height() - 6;
    painter.fillRect(pane.adjusted(2, 2, -2, -2), shade);
    for (const auto& [inset, colour] : {std::pair(0, edge), std::pair(1, ring)}) {
        painter.fillRect(QRect(pane.left() + 3, pane.top() + inset, lineWidth, 1), colour);
        painter.fillRect(QRect(pane.left() + 3, pane.bottom() - inset, lineWidth, 1), colour);
        painter.fillRect(QRect(pane.left() + inset, pane.top() + 3, 1, lineHeight), colour);
        painter.fillRect(QRect(pane.right() - inset, pane.top() + 3, 1, lineHeight), colour);
    }
    for (const QPoint& corner : {pane.topLeft(), pane.topRight(), pane.bottomLeft(), pane.bottomRight()}) {
        const int stepX = corner.x() == pane.left() ? 1 : -1;
        const int stepY = corner.y() == pane.top() ? 1 : -1;
        for (const CornerPixel& pixel : kCorner) {
            painter.fillRect(QRect(corner.x() + stepX * pixel.x, corner.y() + stepY * pixel.y, 1, 1),
                             pixel.colour);
        }
    }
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
