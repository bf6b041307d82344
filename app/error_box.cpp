#include "app/error_box.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>

#include "form/error_reporting.h"

namespace korvalin::app {
namespace {

constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';
// The text as the box shows it, and the positions of the isolate marks the box added to it.
struct ShownText {
    QString text;
    QList<qsizetype> addedMarks;
};

// What the box shows of an error (form::ErrorBoxFor): the quoted field text isolated, so that
// direction marks typed into a field turn only that text around.
ShownText Compose(const form::MessageParts& parts)
{
    ShownText shown;
    shown.text = QString::fromStdString(parts.before);
    if (parts.hasQuote) {
        shown.addedMarks.append(shown.text.size());
        shown.text += QChar(kFirstStrongIsolate);
        shown.text += QString::fromStdString(parts.quoted);
        shown.addedMarks.append(shown.text.size());
        shown.text += QChar(kPopDirectionalIsolate);
        shown.text += QString::fromStdString(parts.after);
    }
    return shown;
}

// The message's text in the box: wraps anywhere, selectable with the mouse, never focused (the
// keyboard stays with OK). Copying a selection leaves out the isolate marks the box added.
class MessageText final : public QTextEdit {
public:
    MessageText(const ShownText& shown, const QFont& font, int width, QWidget* parent)
        : QTextEdit(parent), addedMarks_(shown.addedMarks)
    {
        setFont(font);
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setContextMenuPolicy(Qt::DefaultContextMenu);
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        document()->setDefaultTextOption(TextOption());
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(width);
        setPlainText(shown.text);
        document()->setTextWidth(width);
        setFixedSize(width, static_cast<int>(std::ceil(document()->size().height())));
    }

    static QTextOption TextOption()
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(Qt::LeftToRight);
        return option;
    }

    // The selected text without the marks the box added; empty when nothing is selected.
    [[nodiscard]] QString SelectedText() const
    {
        const QTextCursor cursor = textCursor();
        QString selected;
        const QString plain = toPlainText();
        for (qsizetype index = cursor.selectionStart(); index < cursor.selectionEnd() && index < plain.size();
             ++index) {
            if (!addedMarks_.contains(index)) {
                selected += plain.at(index);
            }
        }
        return selected;
    }

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* mime = new QMimeData;
        mime->setText(SelectedText());
        return mime;
    }

private:
    QList<qsizetype> addedMarks_;
};

class ErrorBox final : public QMessageBox {
public:
    ErrorBox(const QString& title, const form::ErrorBoxContent& content, QWidget* parent)
        : QMessageBox(QMessageBox::Critical, title, QString::fromStdString(content.message), QMessageBox::Ok, parent),
          message_(QString::fromStdString(content.message))
    {
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
        // The message box's own label can neither wrap inside a word nor shorten; the message
        // text takes its place. text() still gives the whole message.
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label == nullptr || layout() == nullptr) {
            return;
        }
        const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        const QFont font = label->font();
        const QFontMetrics metrics(font);
        // About sixty characters a line, but never more than half the screen.
        const int widest = std::max(100, std::min(metrics.averageCharWidth() * 60, available.width() / 2));
        const ShownText shown = Compose(content.shown);
        const int width = std::min(metrics.horizontalAdvance(shown.text) + 1, widest);
        text_ = new MessageText(shown, font, width, this);
        layout()->replaceWidget(label, text_);
        label->hide();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            // A selection is copied as selected; otherwise the whole message, also the part a
            // shortened text does not show.
            const QString selected = text_ != nullptr ? text_->SelectedText() : QString();
            QGuiApplication::clipboard()->setText(selected.isEmpty() ? message_ : selected);
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    QString message_;
    MessageText* text_ = nullptr;
};

}  // namespace

void MessageBoxReporter::Report(const std::string& message)
{
    ErrorBox box(title_, form::ErrorBoxFor(message), QApplication::activeWindow());
    box.exec();
}

}  // namespace korvalin::app
