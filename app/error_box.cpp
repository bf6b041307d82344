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
#include <QTextLayout>

#include "core/errors.h"
#include "form/error_reporting.h"

namespace korvalin::app {
namespace {

constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';
constexpr char16_t kEllipsis = u'\u2026';

// The text as the box shows it, and the positions of the isolate marks the box added to it.
struct ShownText {
    QString text;
    QList<qsizetype> addedMarks;
};

// Keeps `kept` characters of text, half from its start and half from its end, with "…" between;
// never splits a surrogate pair.
QString MiddleShortened(const QString& text, qsizetype kept)
{
    if (kept >= text.size()) {
        return text;
    }
    qsizetype head = (kept + 1) / 2;
    qsizetype tailStart = text.size() - kept / 2;
    if (head > 0 && text.at(head - 1).isHighSurrogate()) {
        --head;
    }
    if (tailStart < text.size() && text.at(tailStart).isLowSurrogate()) {
        ++tailStart;
    }
    return text.left(head) + QChar(kEllipsis) + text.mid(tailStart);
}

// The number of lines text takes at width, counting no further than limit + 1.
int LineCount(const QString& text, const QFont& font, const QTextOption& option, int width, int limit)
{
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && lines <= limit; line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// Composes what the box shows of message: the quoted part (from the first to the last
// apostrophe, as the number messages quote a field text) isolated and, where the whole would
// take more than maxLines lines at width, shortened in its middle.
ShownText Compose(const QString& message, const QFont& font, const QTextOption& option, int width,
                  int maxLines)
{
    const form::MessageParts parts = form::SplitAtQuote(message.toStdString());
    const bool quoted = parts.hasQuote;
    const QString prefix = quoted ? QString::fromStdString(parts.before) : QString();
    const QString suffix = QString::fromStdString(parts.after);
    const QString inner = QString::fromStdString(quoted ? parts.quoted : parts.before);

    const auto compose = [&](qsizetype kept) {
        ShownText shown;
        shown.text = prefix;
        if (quoted) {
            shown.addedMarks.append(shown.text.size());
            shown.text += QChar(kFirstStrongIsolate);
        }
        shown.text += MiddleShortened(inner, kept);
        if (quoted) {
            shown.addedMarks.append(shown.text.size());
            shown.text += QChar(kPopDirectionalIsolate);
        }
        shown.text += suffix;
        return shown;
    };
    const auto fits = [&](qsizetype kept) {
        return LineCount(compose(kept).text, font, option, width, maxLines) <= maxLines;
    };
    // No character is narrower than a pixel, so more than maxLines * width characters never fit;
    // this bound keeps a paste of hundreds of thousands of characters from being laid out whole.
    const qsizetype bound = static_cast<qsizetype>(maxLines) * width;
    if (inner.size() <= bound && fits(inner.size())) {
        return compose(inner.size());
    }
    qsizetype low = 0;  // fits, or nothing fits and the box shows the least it can
    qsizetype high = std::min(inner.size(), bound);
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return compose(low);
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
    ErrorBox(const QString& title, const QString& message, QWidget* parent)
        : QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, parent), message_(message)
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
        const int natural = message.size() < 1000 ? metrics.horizontalAdvance(message) + 1 : widest;
        const int width = std::min(natural, widest);
        // At most half the screen's height, which leaves ample room for the title bar, the
        // margins and the OK button on any screen.
        const int maxLines = std::max(1, available.height() / 2 / metrics.lineSpacing());
        text_ = new MessageText(Compose(message, font, MessageText::TextOption(), width, maxLines), font,
                                width, this);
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
    ErrorBox box(title_, QString::fromStdString(ErrorBoxText(message)), QApplication::activeWindow());
    box.exec();
}

}  // namespace korvalin::app
