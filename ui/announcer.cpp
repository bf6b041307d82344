#include "ui/announcer.h"

#include "ui/accessible_roles.h"

namespace korvalin::ui {

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    InstallAccessibleRoles();
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    // Hidden until there is something to say: a notification that shows at start would be read
    // out with the window.
    hide();
}

void Announcer::Say(const QString& text)
{
    hide();
    setAccessibleName(text);
    show();
}

}  // namespace korvalin::ui
