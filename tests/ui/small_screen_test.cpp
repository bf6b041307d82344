// The window on a screen smaller than itself at the desktop's scale (KORVALIN_TEST_SCREEN, in the
// window's own pixels: 1920 x 1080 at scale 2 is 960 x 540): it stays within the work area, shows
// scroll bars, and every control can still be reached, by keyboard and by the mouse wheel.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include "form/layout.h"
#include "window_fixture.h"

namespace {

// The part of the window that shows its content: without the scroll bars that show.
QRect Viewport(const TForm1& form)
{
    QRect shown = form.rect();
    for (const QScrollBar* bar : form.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible()) {
            continue;
        }
        if (bar->orientation() == Qt::Vertical) {
            shown.setRight(bar->geometry().left() - 1);
        } else {
            shown.setBottom(bar->geometry().top() - 1);
        }
    }
    return shown;
}

QRect InWindow(const TForm1& form, const QWidget* widget)
{
    return {widget->mapTo(&form, QPoint(0, 0)), widget->size()};
}

}  // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void window_stays_within_the_work_area_and_scrolls()
    {
        WindowFixture window;
        const QRect available = window.form.screen()->availableGeometry();
        QVERIFY2(available.contains(window.form.frameGeometry()),
                 qPrintable(QStringLiteral("window %1x%2 at %3,%4 on %5x%6")
                                .arg(window.form.frameGeometry().width())
                                .arg(window.form.frameGeometry().height())
                                .arg(window.form.x())
                                .arg(window.form.y())
                                .arg(available.width())
                                .arg(available.height())));
        // The screen is smaller than the window's content: a bar shows for the short axis.
        const auto bars = window.form.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly);
        const bool anyBar = std::any_of(bars.begin(), bars.end(), [](const QScrollBar* bar) { return bar->isVisible(); });
        QVERIFY(anyBar);
    }

    // Tab walks every control, the total's fields too, and each one it comes to is in view.
    void keyboard_reaches_every_control_in_view()
    {
        WindowFixture window;
        QTest::mouseClick(window.control("Rges_CheckBox1"), Qt::LeftButton);
        window.edit(1)->setFocus(Qt::TabFocusReason);
        QSet<QWidget*> reached;
        for (std::size_t step = 0; step < 2 * korvalin::form::kTabOrder.size(); ++step) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            reached.insert(focused);
            const QRect shown = Viewport(window.form);
            QVERIFY2(shown.contains(InWindow(window.form, focused)),
                     qPrintable(focused->objectName() + QStringLiteral(" out of view")));
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3", "Rges_CheckBox1", "Edit7", "Edit8", "Edit9"}) {
            QVERIFY2(reached.contains(window.control(name)), name);
        }
    }

    // The wheel over the window scrolls down to the buttons, which then calculate when clicked.
    void wheel_scrolls_to_the_buttons()
    {
        WindowFixture window;
        auto* calculate = window.control<QPushButton>("BitBtn2");
        // A point of the window's own background, between the fields and the total's group.
        const QPoint background(4, 452);
        QCOMPARE(window.form.childAt(background), nullptr);
        for (int turn = 0; turn < 10 && !Viewport(window.form).contains(InWindow(window.form, calculate)); ++turn) {
            QWheelEvent wheel(background, window.form.mapToGlobal(QPointF(background)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&window.form, &wheel);
        }
        QVERIFY(Viewport(window.form).contains(InWindow(window.form, calculate)));
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(window.texts(4, 6), (QStringList{"20.0000000000", "10.0000000000", "6.6666666667"}));
    }
};

KORVALIN_QTEST_MAIN(SmallScreenTest)
#include "small_screen_test.moc"
