// The window driven as a user drives it: keys and mouse clicks on the real controls.
#include <QRadioButton>
#include <QtTest>

#include "window_fixture.h"

class WindowBehaviourTest : public QObject {
    Q_OBJECT

private slots:
    void enter_right_after_start_converts_the_start_values()
    {
        WindowFixture window;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(window.texts(4, 6), QStringList({"20.0000000000", "10.0000000000", "6.6666666667"}));
        QVERIFY(window.reporter.messages.empty());
    }

    void enter_with_modifier_does_not_calculate()
    {
        WindowFixture window;
        QTest::keyClick(window.edit(1), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(window.edit(1), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(window.texts(4, 6), QStringList({"", "", ""}));
        QTest::keyClick(window.edit(1), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(window.edit(4)->text(), QStringLiteral("20.0000000000"));
    }

    void escape_and_loeschen_clear_the_six_fields_and_keep_the_total()
    {
        for (const bool byKey : {true, false}) {
            WindowFixture window;
            QTest::mouseClick(window.control("Rges_CheckBox1"), Qt::LeftButton);
            window.type(7, "10");
            window.type(8, "20");
            QTest::mouseClick(window.control("BitBtn2"), Qt::LeftButton);
            QCOMPARE(window.edit(9)->text(), QStringLiteral("30.7142857143"));
            if (byKey) {
                QTest::keyClick(window.edit(2), Qt::Key_Escape);
            } else {
                QTest::mouseClick(window.control("BitBtn3"), Qt::LeftButton);
            }
            QCOMPARE(window.texts(1, 6), QStringList({"", "", "", "", "", ""}));
            QCOMPARE(window.texts(7, 9), QStringList({"10", "20", "30.7142857143"}));
            QVERIFY(window.edit(9)->isVisible());
            QVERIFY(window.form.isVisible());  // Escape clears, it does not close
        }
    }

    void calculate_after_clear_reports_empty_text_and_writes_nothing()
    {
        WindowFixture window;
        QTest::keyClick(window.edit(1), Qt::Key_Escape);
        QTest::keyClick(window.edit(1), Qt::Key_Return);
        QCOMPARE(window.reporter.messages, std::vector<std::string>{"'' ist kein gültiger Gleitkommawert"});
        QCOMPARE(window.texts(1, 6), QStringList({"", "", "", "", "", ""}));
        // The window goes on working.
        window.type(1, "40");
        window.type(2, "60");
        window.type(3, "20");
        QTest::keyClick(window.edit(3), Qt::Key_Return);
        QCOMPARE(window.edit(6)->text(), QStringLiteral("6.6666666667"));
    }

    void direction_switch_swaps_styles_and_focus()
    {
        WindowFixture window;
        QTest::keyClick(window.edit(1), Qt::Key_Return);
        auto* toDelta = window.control("RadioGroup1")->findChildren<QRadioButton*>().at(1);
        QTest::mouseClick(toDelta, Qt::LeftButton);

        QCOMPARE(window.texts(1, 6), QStringList({"", "", "", "", "", ""}));
        QCOMPARE(QApplication::focusWidget(), window.edit(4));
        const QColor windowColour = QApplication::palette().color(QPalette::Base);
        for (int number : {4, 5, 6}) {
            QVERIFY(!window.edit(number)->isReadOnly());
            QCOMPARE(window.edit(number)->palette().color(QPalette::Base), windowColour);
            QCOMPARE(window.edit(number)->palette().color(QPalette::Text), QColor(0, 0, 0));
        }
        for (int number : {1, 2, 3}) {
            QVERIFY(window.edit(number)->isReadOnly());
            QCOMPARE(window.edit(number)->palette().color(QPalette::Base), QColor(0, 0, 0));
            QCOMPARE(window.edit(number)->palette().color(QPalette::Text), QColor(0, 255, 0));
        }

        // Selecting the selected item again changes nothing.
        window.type(4, "20");
        QTest::mouseClick(toDelta, Qt::LeftButton);
        QCOMPARE(window.edit(4)->text(), QStringLiteral("20"));
        QCOMPARE(QApplication::focusWidget(), toDelta);

        // And back: the delta fields are inputs again, focus in Edit1.
        QTest::mouseClick(window.control("RadioGroup1")->findChildren<QRadioButton*>().at(0), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window.edit(1));
        QVERIFY(!window.edit(1)->isReadOnly());
        QVERIFY(window.edit(4)->isReadOnly());
        QCOMPARE(window.edit(4)->text(), QString());
    }

    void star_to_delta_total_uses_the_star_fields()
    {
        WindowFixture window;
        QTest::mouseClick(window.control("RadioGroup1")->findChildren<QRadioButton*>().at(1), Qt::LeftButton);
        QTest::mouseClick(window.control("Rges_CheckBox1"), Qt::LeftButton);
        window.type(4, "20");
        window.type(5, "10");
        window.type(6, "5");
        window.type(7, "10");
        window.type(8, "20");
        QTest::keyClick(window.edit(8), Qt::Key_Return);
        QCOMPARE(window.texts(1, 3), QStringList({"35.0000000000", "70.0000000000", "17.5000000000"}));
        QCOMPARE(window.edit(9)->text(), QStringLiteral("30.0000000000"));
    }

    void failing_total_keeps_the_conversion_results()
    {
        WindowFixture window;
        QTest::mouseClick(window.control("Rges_CheckBox1"), Qt::LeftButton);
        window.type(7, "10");
        QTest::keyClick(window.edit(7), Qt::Key_Return);
        QCOMPARE(window.texts(4, 6), QStringList({"20.0000000000", "10.0000000000", "6.6666666667"}));
        QCOMPARE(window.edit(9)->text(), QString());
        QCOMPARE(window.reporter.messages, std::vector<std::string>{"'' ist kein gültiger Gleitkommawert"});
        // The focus stays where the user was typing.
        QCOMPARE(QApplication::focusWidget(), window.edit(7));
    }

    void total_fields_always_appear_empty()
    {
        WindowFixture window;
        auto* checkBox = window.control<QCheckBox>("Rges_CheckBox1");
        QTest::mouseClick(checkBox, Qt::LeftButton);
        QCOMPARE(window.texts(7, 9), QStringList({"", "", ""}));
        QVERIFY(window.edit(7)->isVisible() && window.edit(8)->isVisible() && window.edit(9)->isVisible());
        window.type(7, "10");
        window.type(8, "20");
        QTest::keyClick(window.edit(8), Qt::Key_Return);
        QCOMPARE(window.edit(9)->text(), QStringLiteral("30.7142857143"));

        checkBox->setFocus();
        QTest::keyClick(checkBox, Qt::Key_Space);  // the space bar toggles as the mouse does
        QVERIFY(!checkBox->isChecked());
        QVERIFY(!window.edit(7)->isVisible() && !window.edit(9)->isVisible());
        QTest::keyClick(checkBox, Qt::Key_Space);
        QVERIFY(checkBox->isChecked());
        QCOMPARE(window.texts(7, 9), QStringList({"", "", ""}));
    }

    void enter_on_a_focused_button_clicks_that_button()
    {
        WindowFixture window;
        auto* clear = window.control<QPushButton>("BitBtn3");
        clear->setFocus();
        QTest::keyClick(clear, Qt::Key_Return);
        QCOMPARE(window.texts(1, 3), QStringList({"", "", ""}));
        QVERIFY(window.reporter.messages.empty());  // "Berechnen" was not clicked

        window.type(1, "40");
        window.type(2, "60");
        window.type(3, "20");
        auto* calculate = window.control<QPushButton>("BitBtn2");
        calculate->setFocus();
        QTest::keyClick(calculate, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(window.edit(4)->text(), QStringLiteral("20.0000000000"));
    }

    void close_button_and_alt_c_close_the_window()
    {
        for (const bool byKey : {false, true}) {
            WindowFixture window;
            if (byKey) {
                QTest::keyClick(window.edit(1), Qt::Key_C, Qt::AltModifier);
            } else {
                QTest::mouseClick(window.control("BitBtn1"), Qt::LeftButton);
            }
            QTRY_VERIFY(!window.form.isVisible());  // a mnemonic clicks with a short animation
        }
    }

    void reactivation_does_not_move_the_focus()
    {
        WindowFixture window;
        window.edit(3)->setFocus();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.form));
        QCOMPARE(QApplication::focusWidget(), window.edit(3));
    }

    void decimal_separator_follows_a_locale_change()
    {
        WindowFixture window;
        qputenv("LC_ALL", "de_DE.UTF-8");
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(&window.form, &change);
        window.type(1, "2,5");
        window.type(2, "2,5");
        window.type(3, "5");
        QTest::keyClick(window.edit(3), Qt::Key_Return);
        qunsetenv("LC_ALL");
        QVERIFY(window.reporter.messages.empty());
        QCOMPARE(window.edit(4)->text(), QStringLiteral("0.6250000000"));
    }
};

KORVALIN_QTEST_MAIN(WindowBehaviourTest)
#include "window_behaviour_test.moc"
