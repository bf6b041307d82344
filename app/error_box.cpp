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
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>

#include "form/error_reporting.h"

namespace korvalin::app {
namespace {

// A position in the shown text, as the form counts it: in characters (code points), where Qt
// counts UTF-16 units.
std::size_t CharactersBefore(const QString& text, qsizetype position)
{
    std::size_t characters = 0;
    for (qsizetype at = 0; at < position && at < text.size(); ++at) {
        if (!text.at(at).isLowSurrogate()) {
            ++characters;
        }
    }
    return characters;
}

// The message's text in the box (form::ShownText: the quoted field text between isolate marks, so
// that direction marks typed into a field turn only that text around): wraps anywhere, selectable
// with the mouse, never focused (the keyboard stays with OK). Whatever copies from it copies what
// form::CopiedFromErrorBox says.
class MessageText final : public QTextEdit {
public:
    MessageText(const form::ErrorBoxContent& content, const QFont& font, int widest, QWidget* parent)
        : QTextEdit(parent), content_(content)
    {
        const QString shown = QString::fromStdString(form::ShownText(content));
        const int width = std::min(QFontMetrics(font).horizontalAdvance(shown) + 1, widest);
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
        setPlainText(shown);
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

    // What Ctrl+C copies: the selection without the box's isolate marks, or the whole message.
    [[nodiscard]] QString Copied() const
    {
        const QTextCursor cursor = textCursor();
        const QString plain = toPlainText();
        return QString::fromStdString(form::CopiedFromErrorBox(content_, CharactersBefore(plain, cursor.selectionStart()),
                                                               CharactersBefore(plain, cursor.selectionEnd())));
    }

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* mime = new QMimeData;
        mime->setText(Copied());
        return mime;
    }

private:
    form::ErrorBoxContent content_;
};

class ErrorBox final : public QMessageBox {
public:
    ErrorBox(const QString& title, const form::ErrorBoxContent& content, QWidget* parent)
        : QMessageBox(QMessageBox::Critical, title, QString::fromStdString(content.message), QMessageBox::Ok, parent),
          message_(QString::fromStdString(content.message))
    {
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
        // The button's word is the window's own, not Qt's translation of its standard button.
        button(QMessageBox::Ok)->setText(QString::fromUtf8(form::kErrorBoxButton.data(),
                                                           static_cast<qsizetype>(form::kErrorBoxButton.size())));
        // The message box's own label can neither wrap inside a word nor shorten; the message
        // text takes its place. text() still gives the whole message.
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label == nullptr || layout() == nullptr) {
            return;
        }
        const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        const QFont font = label->font();
        const int widest = form::ErrorBoxTextWidth(QFontMetrics(font).averageCharWidth(), available.width());
        text_ = new MessageText(content, font, widest, this);
        layout()->replaceWidget(label, text_);
        label->hide();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(text_ != nullptr ? text_->Copied() : message_);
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
