// The window driven as a user drives it: keys and mouse clicks on the real controls.
#include <array>

#include <QClipboard>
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

    // Shift, Ctrl or Alt with Enter clicks no button, not even a focused one.
    void enter_with_modifier_on_a_focused_button_does_nothing()
    {
        WindowFixture window;
        for (const char* name : {"BitBtn3", "BitBtn2", "BitBtn1"}) {
            auto* button = window.control<QPushButton>(name);
            button->setFocus();
            for (const Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
                QTest::keyClick(button, Qt::Key_Return, modifier);
                QTest::keyClick(button, Qt::Key_Enter, modifier | Qt::KeypadModifier);
            }
            QCOMPARE(window.texts(1, 6), QStringList({"40", "60", "20", "", "", ""}));
            QVERIFY(window.form.isVisible());
        }
        QVERIFY(window.reporter.messages.empty());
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

    // Every field the program writes shows its text from the first character: a user reading
    // «0000.0000000000» at the end of «20000.0000000000» would take 20 kΩ for 0.
    void results_show_their_first_digits_data()
    {
        QTest::addColumn<bool>("starToDelta");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("results");
        QTest::newRow("star fields from 20 k")
            << false << QStringList{"40000", "60000", "20000"}
            << QStringList{"20000.0000000000", "10000.0000000000", "6666.6666666667"};
        QTest::newRow("star fields at 10 G")
            << false << QStringList{"40000000000", "60000000000", "20000000000"}
            << QStringList{"20000000000.0000000000", "10000000000.0000000000", "6666666666.6666669840"};
        QTest::newRow("delta fields from 100 k")
            << true << QStringList{"200000", "100000", "50000"}
            << QStringList{"350000.0000000000", "700000.0000000000", "175000.0000000000"};
    }

    void results_show_their_first_digits()
    {
        QFETCH(bool, starToDelta);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, results);
        WindowFixture window;
        const int firstInput = starToDelta ? 4 : 1;
        const int firstResult = starToDelta ? 1 : 4;
        if (starToDelta) {
            QTest::mouseClick(window.control("RadioGroup1")->findChildren<QRadioButton*>().at(1),
                              Qt::LeftButton);
        }
        QTest::mouseClick(window.control("Rges_CheckBox1"), Qt::LeftButton);
        for (int index = 0; index < 3; ++index) {
            window.type(firstInput + index, inputs[index]);
        }
        window.type(7, inputs[0]);
        window.type(8, inputs[1]);
        QTest::keyClick(window.edit(8), Qt::Key_Return);
        QVERIFY(window.reporter.messages.empty());
        QCOMPARE(window.texts(firstResult, firstResult + 2), results);
        for (int number : {firstResult, firstResult + 1, firstResult + 2, 9}) {
            QLineEdit* field = window.edit(number);
            QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) > field->width() / 2,
                     qPrintable(field->text()));
            QCOMPARE(field->cursorPosition(), 0);
            // The first character is drawn at the field's left edge, not scrolled out of sight.
            const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            QVERIFY2(cursor.center().x() < field->width() / 4, qPrintable(field->objectName()));
        }
        // A text wider than its field can still be read to its end and copied.
        QLineEdit* wide = window.edit(firstResult);
        wide->setFocus();
        QTest::keyClick(wide, Qt::Key_End);
        QCOMPARE(wide->cursorPosition(), static_cast<int>(wide->text().size()));
        QTest::keyClick(wide, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(wide->selectedText(), wide->text());
    }

    // Tab and Shift+Tab enter the direction selector at its selected item; Up and Down select the
    // other item, and the focus then goes to the first field of the new direction.
    void direction_selector_by_keyboard()
    {
        WindowFixture window;
        const auto items = window.control("RadioGroup1")->findChildren<QRadioButton*>();
        QTest::keyClick(window.edit(1), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), items.at(0));
        QTest::keyClick(items.at(0), Qt::Key_Up);  // already the first item: nothing happens
        QVERIFY(items.at(0)->isChecked());
        QCOMPARE(window.texts(1, 3), QStringList({"40", "60", "20"}));

        QTest::keyClick(items.at(0), Qt::Key_Down);
        QVERIFY(items.at(1)->isChecked());
        QCOMPARE(QApplication::focusWidget(), window.edit(4));
        QVERIFY(!window.edit(4)->isReadOnly());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
        QCOMPARE(window.edit(4)->text(), QStringLiteral("20"));

        // Back into the selector from the first field of the tab order, and from the last.
        window.edit(1)->setFocus();
        QTest::keyClick(window.edit(1), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), items.at(1));
        auto* checkBox = window.control("Rges_CheckBox1");
        checkBox->setFocus();
        QTest::keyClick(checkBox, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), items.at(1));

        QTest::keyClick(items.at(1), Qt::Key_Up);
        QVERIFY(items.at(0)->isChecked());
        QCOMPARE(QApplication::focusWidget(), window.edit(1));
        QVERIFY(window.edit(4)->isReadOnly());
        QCOMPARE(window.texts(1, 6), QStringList({"", "", "", "", "", ""}));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QCOMPARE(window.edit(1)->text(), QStringLiteral("7"));
        QVERIFY(window.reporter.messages.empty());
    }

    // Focus that comes by keyboard or from the program selects the whole text, so typing
    // replaces it; a mouse click places the cursor.
    void typing_replaces_the_text_unless_clicked()
    {
        WindowFixture window;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30"));
        QCOMPARE(window.edit(1)->text(), QStringLiteral("30"));

        QTest::keyClick(window.edit(1), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
        QCOMPARE(window.edit(2)->text(), QStringLiteral("50"));

        QTest::keyClick(window.edit(2), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), window.edit(1));
        QTest::keyClicks(window.edit(1), QStringLiteral("45"));
        QCOMPARE(window.edit(1)->text(), QStringLiteral("45"));

        // A click behind the text of Rd3 puts the cursor there: the digits are appended.
        QLineEdit* rd3 = window.edit(3);
        QTest::mouseClick(rd3, Qt::LeftButton, Qt::NoModifier, QPoint(rd3->width() - 5, rd3->height() / 2));
        QCOMPARE(QApplication::focusWidget(), rd3);
        QTest::keyClicks(rd3, QStringLiteral("5"));
        QCOMPARE(rd3->text(), QStringLiteral("205"));
    }

    // "Berechnen" looks like the default button whenever no other button has the focus; a button
    // with the focus looks like the default while it has it, since Enter then clicks it.
    void default_button_look_follows_the_focus()
    {
        WindowFixture window;
        const std::array<QPushButton*, 3> buttons = {window.control<QPushButton>("BitBtn1"),
                                                     window.control<QPushButton>("BitBtn2"),
                                                     window.control<QPushButton>("BitBtn3")};
        const auto defaults = [&] {
            QString shown;
            for (QPushButton* button : buttons) {
                shown += button->isDefault() ? QLatin1Char('D') : QLatin1Char('-');
            }
            return shown;
        };
        window.edit(6)->setFocus();
        QCOMPARE(defaults(), QStringLiteral("-D-"));
        const QStringList expected = {"D--", "-D-", "--D", "-D-", "-D-"};  // BitBtn1 ... check box, selector
        QStringList seen;
        for (int step = 0; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << defaults();
        }
        QCOMPARE(seen, expected);
        QTest::mouseClick(buttons[2], Qt::LeftButton);
        QCOMPARE(defaults(), QStringLiteral("--D"));
        QTest::mouseClick(window.edit(2), Qt::LeftButton);
        QCOMPARE(defaults(), QStringLiteral("-D-"));
    }

    // An edit field takes a paste of any length; the error message quotes all of it.
    void long_paste_is_kept_whole()
    {
        WindowFixture window;
        const QString digits(40000, QLatin1Char('7'));
        QApplication::clipboard()->setText(digits + QLatin1Char('x'));
        window.edit(1)->setFocus();
        window.edit(1)->selectAll();
        QTest::keyClick(window.edit(1), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window.edit(1)->text().size(), digits.size() + 1);
        QTest::keyClick(window.edit(1), Qt::Key_Return);
        const std::string expected = "'" + digits.toStdString() + "x' ist kein gültiger Gleitkommawert";
        QCOMPARE(window.reporter.messages, std::vector<std::string>{expected});
    }

    void tab_order_with_the_total_fields_shown()
    {
        WindowFixture window;
        auto* checkBox = window.control<QCheckBox>("Rges_CheckBox1");
        QTest::mouseClick(checkBox, Qt::LeftButton);
        QStringList visited;
        for (int step = 0; step < 5; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, QStringList({"Edit7", "Edit8", "Edit9", "", "Edit1"}));
    }

    void enter_on_the_check_box_or_the_selector_calculates()
    {
        WindowFixture window;
        auto* checkBox = window.control<QCheckBox>("Rges_CheckBox1");
        checkBox->setFocus();
        QTest::keyClick(checkBox, Qt::Key_Return);
        QVERIFY(!checkBox->isChecked());
        QCOMPARE(window.edit(4)->text(), QStringLiteral("20.0000000000"));

        QTest::keyClick(checkBox, Qt::Key_Escape);
        auto* item = window.control("RadioGroup1")->findChildren<QRadioButton*>().at(0);
        item->setFocus();
        window.edit(1)->setText(QStringLiteral("40"));
        window.edit(2)->setText(QStringLiteral("60"));
        window.edit(3)->setText(QStringLiteral("20"));
        QTest::keyClick(item, Qt::Key_Return);
        QVERIFY(item->isChecked());
        QCOMPARE(window.edit(6)->text(), QStringLiteral("6.6666666667"));
        QVERIFY(window.reporter.messages.empty());
    }

    void direction_change_leaves_the_total_fields_alone()
    {
        WindowFixture window;
        QTest::mouseClick(window.control("Rges_CheckBox1"), Qt::LeftButton);
        window.type(7, "10");
        window.type(8, "20");
        QTest::keyClick(window.edit(8), Qt::Key_Return);
        const QStringList totals = window.texts(7, 9);
        QCOMPARE(totals, QStringList({"10", "20", "30.7142857143"}));
        const auto items = window.control("RadioGroup1")->findChildren<QRadioButton*>();
        for (QRadioButton* item : {items.at(1), items.at(0)}) {
            QTest::mouseClick(item, Qt::LeftButton);
            QCOMPARE(window.texts(7, 9), totals);
            QVERIFY(window.edit(7)->isVisible() && window.edit(9)->isVisible());
            QVERIFY(!window.edit(7)->isReadOnly() && window.edit(9)->isReadOnly());
        }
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
