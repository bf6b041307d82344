#include "ui/radio_group.h"

#include <array>
#include <utility>

#include <QButtonGroup>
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
        buttons_->addButton(button, index);
    }
    setTabStopItem(selectedIndex);
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked) {
            emit itemSelected(index);
        }
    });
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
    }
}

QWidget* RadioGroup::item(int index) const
{
    return buttons_->button(index);
}

void RadioGroup::setTabStopItem(int index)
{
    for (QAbstractButton* button : buttons_->buttons()) {
        button->setFocusPolicy(buttons_->id(button) == index ? Qt::StrongFocus : Qt::ClickFocus);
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

}  // namespace korvalin::ui
