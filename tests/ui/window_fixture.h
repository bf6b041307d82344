#pragma once

#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/error_reporting.h"
#include "ui/main_window.h"
#include "ui/radio_group.h"

// Collects reported messages instead of showing a modal box, so error paths never block a test.
class RecordingReporter final : public korvalin::ui::ErrorReporter {
public:
    void Report(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// A shown, active main window with its own reporter. Controls are looked up by objectName, as a
// user-facing contract, not through the class's members.
struct WindowFixture {
    WindowFixture()
    {
        form.show();
        if (!QTest::qWaitForWindowActive(&form)) {
            qFatal("main window did not become active");
        }
    }

    template <typename Widget = QWidget> Widget* control(const char* name) const
    {
        auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            qFatal("no control %s", name);
        }
        return widget;
    }

    QLineEdit* edit(int number) const
    {
        return control<QLineEdit>(QStringLiteral("Edit%1").arg(number).toLatin1().constData());
    }

    // Replaces a field's text the way a user does: select all, type.
    void type(int number, const QString& text) const
    {
        QLineEdit* field = edit(number);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    QStringList texts(int first, int last) const
    {
        QStringList result;
        for (int number = first; number <= last; ++number) {
            result << edit(number)->text();
        }
        return result;
    }

    RecordingReporter reporter;
    TForm1 form{reporter};
};
