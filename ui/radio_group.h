#pragma once

#include <QGroupBox>
#include <QList>
#include <QRect>
#include <QStringList>

class QButtonGroup;

namespace korvalin::ui {

// A framed group of radio buttons, one item always selected, stacked in one column.
// itemSelected is emitted when the user selects an item that was not selected before; selecting
// the selected item again emits nothing.
// The group draws its own frame, the light rounded pane of Qt's Fusion style, whatever the style:
// Fusion draws it from an image, and the first image read loads every image-format plugin.
class RadioGroup final : public QGroupBox {
    Q_OBJECT

public:
    // itemBounds: where each item stands inside the group.
    RadioGroup(const QStringList& items, const QList<QRect>& itemBounds, int selectedIndex, QWidget* parent);

    [[nodiscard]] int itemIndex() const;
    // Selects an item from the program: no itemSelected, as the user did not select it.
    void setItemIndex(int index);
    [[nodiscard]] QWidget* item(int index) const;

signals:
    void itemSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Up/Left and Down/Right on an item select the item before or after it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepTabStopOnSelection();

    QButtonGroup* buttons_;
};

}  // namespace korvalin::ui
