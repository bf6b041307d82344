#include "ui/radio_group.h"

#include <QButtonGroup>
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
        buttons_->addButton(button, index);
        layout->addWidget(button);
    }
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked) {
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

}  // namespace korvalin::ui
