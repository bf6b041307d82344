// The window driven as a user drives it: keys and mouse clicks on the real controls.

#include <QClipboard>
#include <QRadioButton>
#include <QtTest>

#include "window_fixture.h"

class WindowBehaviourTest : public QObject {
    Q_OBJECT

private slots:
    // Qt reports Enter on the numeric keypad as another key with its own modifier, and the
    // Windows key as Meta: both still mean a plain Enter to the window; Shift, Ctrl and Alt do not.
    void enter_keys_as_qt_reports_them()
    {
        WindowFixture window;
        QTest::keyClick(window.edit(1), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(window.edit(1), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(window.edit(1), Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
        QCOMPARE(window.texts(4, 6), QStringList({"", "", ""}));
        QTest::keyClick(window.edit(1), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(window.edit(4)->text(), QStringLiteral("20.0000000000"));
        QTest::keyClick(window.edit(1), Qt::Key_Escape, Qt::MetaModifier);
        QCOMPARE(window.edit(4)->text(), QString());
        QTest::keyClick(window.edit(1), Qt::Key_Escape);
        QTest::keyClick(window.edit(1), Qt::Key_Return, Qt::MetaModifier);
        QCOMPARE(window.reporter.messages, std::vector<std::string>{"'' ist kein gültiger Gleitkommawert"});
    }

    // Shift, Ctrl or Alt with Enter clicks no button, not even a focused one: Qt's buttons would
    // click themselves on Enter with any modifier.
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
