// The error box as the user meets it: wrapped, shortened to fit the screen, copied whole with
// Ctrl+C, selectable, and with the user's field text kept from turning the message around.
#include <functional>

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include "app/error_box.h"
#include "window_fixture.h"

namespace {

const QString kNumberErrorEnd = QStringLiteral("' ist kein gültiger Gleitkommawert");

// What the box shows, as read from the screen: the text view when there is one, or else the
// message box's own label.
QString ShownText(QMessageBox* box)
{
    if (auto* view = box->findChild<QTextEdit*>(); view != nullptr && view->isVisible()) {
        return view->toPlainText();
    }
    for (auto* label : box->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            return label->text();
        }
    }
    return {};
}

// Shows message in the real error box, calls inspect with the box once it is shown and closes it
// with OK. Returns what went wrong, or an empty text (the fixture's watchdog fails the test
// within seconds when no box comes or it does not close).
QString WithErrorBox(const std::string& message, const std::function<void(QMessageBox*)>& inspect)
{
    korvalin::app::MessageBoxReporter reporter(QStringLiteral("korvalin"));
    return AnswerModalBox([&] { reporter.Report(message); },
                          [&](QWidget* widget) {
                              auto* box = qobject_cast<QMessageBox*>(widget);
                              if (box == nullptr) {
                                  return;  // not the error box: left open, the watchdog fails the test
                              }
                              inspect(box);
                              QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                          });
}

std::string QuotedNumberError(const QString& text)
{
    return (QLatin1Char('\'') + text + kNumberErrorEnd).toStdString();
}

}  // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    // A quote of 300 characters, the most the box shows whole, wraps inside the word; the box
    // keeps a readable width and shows every digit.
    void long_word_wraps_inside_a_sensible_width()
    {
        const QString digits = QString(299, QLatin1Char('1')) + QStringLiteral("x");
        QString shown;
        QRect box;
        QRect screen;
        Qt::WindowModality modality = Qt::NonModal;
        const QString failure = WithErrorBox(QuotedNumberError(digits), [&](QMessageBox* messageBox) {
            shown = ShownText(messageBox);
            box = messageBox->frameGeometry();
            screen = messageBox->screen()->availableGeometry();
            modality = messageBox->windowModality();
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(modality, Qt::ApplicationModal);
        QVERIFY2(shown.contains(digits), qPrintable(shown.left(80)));
        QVERIFY2(box.width() <= 640, qPrintable(QString::number(box.width())));
        QVERIFY(screen.contains(box));
    }

    // 400,000 characters: the box still fits on the screen with its OK button, the quoted text is
    // shortened with an ellipsis, and Ctrl+C copies the whole message.
    void huge_text_is_shortened_on_screen_and_copied_whole()
    {
        const QString text = QString(200000, QLatin1Char('1')) + QString(200000, QLatin1Char('2'));
        QString shown;
        QRect box;
        QRect okButton;
        QRect screen;
        QString copied;
        QApplication::clipboard()->clear();
        const QString failure = WithErrorBox(QuotedNumberError(text), [&](QMessageBox* messageBox) {
            shown = ShownText(messageBox);
            box = messageBox->frameGeometry();
            QWidget* ok = messageBox->button(QMessageBox::Ok);
            okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            screen = messageBox->screen()->availableGeometry();
            QTest::keyClick(messageBox, Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(screen.contains(box),
                 qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
        QVERIFY(box.contains(okButton));
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.size() < 20000);
        QVERIFY(shown.startsWith(QStringLiteral("'")));
        QVERIFY(shown.endsWith(kNumberErrorEnd + QLatin1Char('.')));
        QCOMPARE(copied, QLatin1Char('\'') + text + kNumberErrorEnd + QLatin1Char('.'));
    }

    void ctrl_c_copies_the_message_and_the_text_is_selectable()
    {
        QString copied;
        QString selected;
        QApplication::clipboard()->clear();
        const QString failure =
            WithErrorBox(QuotedNumberError(QStringLiteral("abc")), [&](QMessageBox* messageBox) {
                QTest::keyClick(messageBox, Qt::Key_C, Qt::ControlModifier);
                copied = QApplication::clipboard()->text();
                // A double click on the last word selects it, as in any text the user may copy.
                auto* view = messageBox->findChild<QTextEdit*>();
                if (view == nullptr || !view->isVisible()) {
                    return;
                }
                QTextCursor end(view->document());
                end.movePosition(QTextCursor::End);
                const QRect lastCharacter = view->cursorRect(end);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                   lastCharacter.center() - QPoint(8, 0));
                selected = view->textCursor().selectedText();
            });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(copied, QStringLiteral("'abc' ist kein gültiger Gleitkommawert."));
        QCOMPARE(selected, QStringLiteral("Gleitkommawert"));
    }

    // A right-to-left override typed into a field turns only the quoted text around, never the
    // rest of the message.
    void field_text_direction_stays_inside_the_quotes()
    {
        QString shown;
        qreal quoteX = 0;
        qreal wordX = 0;
        qreal stopX = 0;
        const QString failure =
            WithErrorBox(QuotedNumberError(QStringLiteral("\u202Eabc")), [&](QMessageBox* messageBox) {
                shown = ShownText(messageBox);
                auto* view = messageBox->findChild<QTextEdit*>();
                if (view == nullptr) {
                    return;
                }
                const QString plain = view->toPlainText();
                QTextLayout* layout = view->document()->firstBlock().layout();
                const QTextLine line = layout->lineAt(0);
                quoteX = line.cursorToX(0);
                wordX = line.cursorToX(static_cast<int>(plain.indexOf(QStringLiteral("ist"))));
                stopX = line.cursorToX(static_cast<int>(plain.size() - 1));
            });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(shown, QStringLiteral("'\u2068\u202Eabc\u2069' ist kein gültiger Gleitkommawert."));
        QVERIFY(quoteX < wordX);
        QVERIFY(wordX < stopX);
    }
};

KORVALIN_QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
