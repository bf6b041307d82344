#pragma once

#include <QString>
#include <QWidget>

namespace korvalin::ui {

// Says a text to a screen reader without taking the focus: the results after a calculation.
//
// Qt 6.4 has no announcement event (QAccessibleAnnouncementEvent came with 6.8), and its AT-SPI
// bridge drops QAccessible::Alert. What it does forward is a widget being shown, as
// object:state-changed:showing, and a screen reader such as Orca speaks an object with the role
// "notification" (InstallAccessibleRoles) when it starts to show, by its name. So the announcer is
// an empty widget of no size that takes neither the focus nor the mouse; each text becomes its
// accessible name, and it is hidden and shown again, so the same results said twice are said
// twice.
//
//   Announcer announcer(window);
//   announcer.Say("Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667");
//   // AT-SPI: object:property-change:accessible-name, object:state-changed:showing 1, by a
//   // notification named "Rs1 20.0000000000, ..."
class Announcer final : public QWidget {
public:
    explicit Announcer(QWidget* parent);

    void Say(const QString& text);
};

}  // namespace korvalin::ui
