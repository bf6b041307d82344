#include "ui/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/announcer.h"
#include "ui/main_window.h"
#include "ui/network_picture.h"

namespace korvalin::ui {
namespace {

// Qt asks with the class names of the object's class and then of each base class in turn; the
// first answer that is not null wins, so these roles come before Qt's own for a plain QWidget.
QAccessibleInterface* WindowRoles(const QString& className, QObject* object)
{
    if (auto* window = qobject_cast<TForm1*>(object)) {
        return new QAccessibleWidget(window, QAccessible::Window);
    }
    // The picture and the announcer have no meta-object of their own, so they are asked about as
    // a QWidget.
    if (className == QLatin1String("QWidget") && dynamic_cast<NetworkPicture*>(object) != nullptr) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    if (className == QLatin1String("QWidget") && dynamic_cast<Announcer*>(object) != nullptr) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(WindowRoles);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace korvalin::ui
