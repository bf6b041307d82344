#pragma once

#include <QGroupBox>
#include <QList>
#include <QRect>
#include <QStringList>

class QButtonGroup;

namespace korvalin::ui {

// A framed group of radio buttons, one item always selected, stacked in one column.
// itemSelected is emitted whenever an item becomes the selected one (by mouse, space bar, a screen
// reader's toggle, or setItemIndex); which item holds the tab stop is the window's to say. The
// arrow keys are left to the window as well (TForm1 takes them before the items see them).
// The group draws its own frame, the light rounded pane of Qt's Fusion style, whatever the style:
// Fusion draws it from an image, and the first image read loads every image-format plugin.
class RadioGroup final : public QGroupBox {
    Q_OBJECT

public:
    // itemBounds: where each item stands inside the group.
    RadioGroup(const QStringList& items, const QList<QRect>& itemBounds, int selectedIndex, QWidget* parent);

    void setItemIndex(int index);
    // Tab and Shift+Tab enter the group at this item only; the others take the focus by mouse.
    void setTabStopItem(int index);
    [[nodiscard]] QWidget* item(int index) const;

signals:
    void itemSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* buttons_;
};

}  // namespace korvalin::ui
