// The Qt window against the form on the conformance scripts that every view runs
// (tests/form/conformance_script.h): each action of a seeded script goes to the real widgets as key
// and mouse events, and to the form's reference as the events the desktop's controls make of it.
// After every action the window must show the reference's state line, property by property:
// every field's text, read-only flag, visibility and colours, the direction, the check box, the
// focus, the default button, the focused field's cursor and selection, every label's, item's and
// button's text, the real error box's title, text and button and what Ctrl+C in it put on the
// clipboard, and whether the window is closed; and where every other shown field's cursor stands,
// which decides what part of a long text it shows. Pastes go by Ctrl+V, Shift+Insert and the
// field's context menu; scripts made for "," start the window in a German locale. A window that
// decides anything itself differs somewhere.
//
// KORVALIN_CONFORMANCE_SEED=N runs only that seed, as a failure names it;
// KORVALIN_CONFORMANCE_SCRIPT=FILE runs the actions in FILE instead (one a line, as
// `form_script --generate SEED COUNT` prints them, or as another view's test reported them), read
// with the separator KORVALIN_CONFORMANCE_SEPARATOR (default ".").
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "app/error_box.h"
#include "conformance_script.h"
#include "form/layout.h"
#include "window_fixture.h"

namespace conformance = korvalin::conformance;
namespace form = korvalin::form;

namespace {

constexpr int kSeeds = 40;
constexpr int kActionsPerScript = 40;

// Qt counts UTF-16 units, the state line characters (code points).
int Characters(const QString& text, int position)
{
    return static_cast<int>(text.left(position).toUcs4().size());
}

// The colour a state line names, as this desktop shows it.
QString Resolved(const QString& colour)
{
    const QPalette palette = QApplication::palette();
    if (colour == QLatin1String("window")) {
        return palette.color(QPalette::Base).name();
    }
    if (colour == QLatin1String("windowText")) {
        return palette.color(QPalette::Text).name();
    }
    if (colour == QLatin1String("buttonFace")) {
        return palette.color(QPalette::Button).name();
    }
    return colour;
}

// The text a label, button, check box or group box shows ("&" before a button's access key).
QString ShownCaption(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return group->title();
    }
    return QStringLiteral("(no text: %1)").arg(QString::fromLatin1(widget->metaObject()->className()));
}

// The error box on the screen, if one is shown.
QMessageBox* ShownBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

class ShownWindow {
public:
    explicit ShownWindow(WindowFixture& window) : window_(window) {}

    QWidget* Widget(const std::string& name) const { return window_.control(name.c_str()); }

    QRadioButton* Item(int index) const
    {
        return window_.control("RadioGroup1")->findChildren<QRadioButton*>().at(index);
    }

    // The focused control of the window: the keyboard's while it is active, the one it comes back
    // to while the error box has the keyboard.
    QWidget* Focused() const
    {
        return window_.form.isActiveWindow() ? QApplication::focusWidget() : window_.form.focusWidget();
    }

    // The control's name in the state line. The direction selector is one control there; here it
    // has one per item, and the form's focus in it is on the selected item (form::TabStopItem).
    std::string NameOf(const QWidget* widget, const form::WindowState& state) const
    {
        if (widget == nullptr) {
            return "none";
        }
        if (widget->parentWidget() == window_.control("RadioGroup1")) {
            const int tabStop = static_cast<int>(form::TabStopItem(state));
            return widget == Item(tabStop) ? "RadioGroup1" : "RadioGroup1 item " + std::to_string(1 - tabStop);
        }
        for (const form::ControlLayout& layout : form::kControls) {
            if (layout.focusControl != form::Control::None && widget->objectName().toStdString() == layout.name) {
                return std::string(layout.name);
            }
        }
        return "none";
    }

    // The state line of what the window shows, in the reference's terms; `clickedCaret`: the
    // reference only knows that the mouse placed the cursor, so the caret is "click" when nothing
    // is selected.
    QJsonObject State(bool clickedCaret, const form::WindowState& state) const
    {
        QJsonObject fields;
        for (int number = 1; number <= static_cast<int>(korvalin::kFieldCount); ++number) {
            const QLineEdit* edit = window_.edit(number);
            fields.insert(QStringLiteral("Edit%1").arg(number),
                          QJsonObject{{"text", edit->text()},
                                      {"readOnly", edit->isReadOnly()},
                                      {"visible", edit->isVisibleTo(&window_.form)},
                                      {"background", edit->palette().color(QPalette::Base).name()},
                                      {"textColour", edit->palette().color(QPalette::Text).name()},
                                      {"cursor", Characters(edit->text(), edit->cursorPosition())}});
        }
        int direction = -1;
        for (int index = 0; index < 2; ++index) {
            if (Item(index)->isChecked()) {
                direction = direction == -1 ? index : -2;  // -2: both
            }
        }
        QStringList defaults;
        for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3"}) {
            if (window_.control<QPushButton>(name)->isDefault()) {
                defaults << QString::fromLatin1(name);
            }
        }
        QJsonValue caret = QJsonValue::Null;
        if (auto* edit = qobject_cast<QLineEdit*>(Focused()); edit != nullptr && NameOf(edit, state) != "none") {
            const QString text = edit->text();
            const int cursor = edit->cursorPosition();
            int anchor = cursor;
            if (edit->hasSelectedText()) {
                anchor = edit->selectionStart() == cursor ? edit->selectionEnd() : edit->selectionStart();
            }
            if (clickedCaret && anchor == cursor) {
                caret = QJsonObject{{"cursor", "click"}, {"anchor", "click"}};
            } else {
                caret = QJsonObject{{"cursor", Characters(text, cursor)}, {"anchor", Characters(text, anchor)}};
            }
        }
        QJsonObject texts;
        for (const form::ControlLayout& layout : form::kControls) {
            if (!layout.text.empty() && layout.kind != form::ControlKind::Edit) {
                const QString name = QString::fromUtf8(layout.name.data(), static_cast<qsizetype>(layout.name.size()));
                texts.insert(name, ShownCaption(window_.control(name.toLatin1().constData())));
            }
        }
        for (int index = 0; index < 2; ++index) {
            texts.insert(QStringLiteral("item%1").arg(index), Item(index)->text());
        }
        QJsonValue box = QJsonValue::Null;
        if (QMessageBox* shown = ShownBox()) {
            auto* view = shown->findChild<QTextEdit*>();
            const QList<QAbstractButton*> buttons = shown->buttons();
            box = QJsonObject{{"title", shown->windowTitle()},
                              {"text", view != nullptr ? view->toPlainText() : shown->text()},
                              {"button", buttons.size() == 1 ? buttons.front()->text() : QStringLiteral("(%1 buttons)").arg(buttons.size())}};
        }
        const QString clipboard = QApplication::clipboard()->text();
        return {{"fields", fields},
                {"direction", direction},
                {"total", window_.control<QCheckBox>("Rges_CheckBox1")->isChecked()},
                {"focus", QString::fromStdString(NameOf(Focused(), state))},
                {"default", defaults.isEmpty() ? QStringLiteral("none") : defaults.join(QLatin1Char('+'))},
                {"caret", caret},
                {"texts", texts},
                {"box", box},
                {"clipboard", clipboard.isEmpty() ? QJsonValue::Null : QJsonValue(clipboard)},
                {"closed", !window_.form.isVisible()}};
    }

    // The first property in which the window differs from the reference's state line, or an
    // empty text.
    std::string Difference(const conformance::Reference& reference) const
    {
        const std::string line = reference.StateJson();
        QJsonObject expected = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        if (expected.isEmpty()) {
            return "the reference's line is no JSON object: " + line;
        }
        QJsonObject expectedFields = expected.value("fields").toObject();
        for (const QString& name : expectedFields.keys()) {
            QJsonObject field = expectedFields.value(name).toObject();
            for (const char* colour : {"background", "textColour"}) {
                field.insert(colour, Resolved(field.value(colour).toString()));
            }
            expectedFields.insert(name, field);
        }
        expected.insert("fields", expectedFields);
        const QJsonValue expectedCaret = expected.value("caret");
        const bool clicked = expectedCaret.isObject() && expectedCaret.toObject().value("cursor").isString();
        const QJsonObject shown = State(clicked, reference.State());
        if (expected.value("closed").toBool() && shown.value("closed").toBool()) {
            return {};  // nothing more to see
        }
        const auto text = [](const QJsonValue& value) {
            const QString json = QString::fromUtf8(QJsonDocument(QJsonObject{{"v", value}}).toJson(QJsonDocument::Compact));
            const QString inner = json.mid(5, json.size() - 6);
            return (inner.size() > 120 ? inner.left(60) + QStringLiteral("...(%1 characters)...").arg(inner.size()) +
                                             inner.right(40)
                                       : inner)
                .toStdString();
        };
        // In the order of the state line, so that the first difference named is the first cause.
        const QStringList keys = {"fields", "direction", "total", "focus", "default", "caret", "texts", "box", "clipboard", "closed"};
        if (QStringList sorted = keys; sorted.sort(), sorted != expected.keys()) {
            return "the state line has other properties: " + line;
        }
        for (const QString& key : keys) {
            if (key == QLatin1String("fields")) {
                const QJsonObject shownFields = shown.value(key).toObject();
                for (const QString& name : expectedFields.keys()) {
                    const QJsonObject want = expectedFields.value(name).toObject();
                    const QJsonObject have = shownFields.value(name).toObject();
                    for (const QString& property : want.keys()) {
                        if (property == QLatin1String("cursor") && want.value(property).isNull()) {
                            continue;  // the reference does not know it
                        }
                        if (want.value(property) != have.value(property)) {
                            return (name + QLatin1Char('.') + property).toStdString() + ": window " +
                                   text(have.value(property)) + ", form " + text(want.value(property));
                        }
                    }
                }
            } else if (expected.value(key).isObject() && shown.value(key).isObject()) {
                // The texts and the box, by their parts.
                const QJsonObject want = expected.value(key).toObject();
                const QJsonObject have = shown.value(key).toObject();
                for (const QString& part : want.keys()) {
                    if (want.value(part) != have.value(part)) {
                        return (key + QLatin1Char('.') + part).toStdString() + ": window " + text(have.value(part)) +
                               ", form " + text(want.value(part));
                    }
                }
                if (want.keys() != have.keys()) {
                    return key.toStdString() + ": window " + text(shown.value(key)) + ", form " + text(expected.value(key));
                }
            } else if (expected.value(key) != shown.value(key)) {
                return key.toStdString() + ": window " + text(shown.value(key)) + ", form " + text(expected.value(key));
            }
        }
        return {};
    }

    // An action of the script, as a user does it with keyboard and mouse (box actions: Act).
    // `ordinal` (the action's place in its script) picks one of the desktop's ways to paste.
    void Do(const std::string& line, std::size_t ordinal) const
    {
        const auto space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        QWidget* focused = QApplication::focusWidget();
        if (verb == "click") {
            QTest::mouseClick(Widget(rest), Qt::LeftButton);
        } else if (verb == "direction") {
            QTest::mouseClick(Item(std::stoi(rest)), Qt::LeftButton);
        } else if (verb == "tab") {
            QTest::keyClick(focused, Qt::Key_Tab);
        } else if (verb == "backtab") {
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (verb == "key") {
            const QStringList words = QString::fromStdString(rest).split(QLatin1Char(' '));
            static const QHash<QString, Qt::Key> kKeys = {{"Enter", Qt::Key_Return}, {"Escape", Qt::Key_Escape},
                                                          {"Up", Qt::Key_Up},        {"Down", Qt::Key_Down},
                                                          {"Left", Qt::Key_Left},    {"Right", Qt::Key_Right}};
            static const QHash<QString, Qt::KeyboardModifier> kModifiers = {{"shift", Qt::ShiftModifier},
                                                                            {"ctrl", Qt::ControlModifier},
                                                                            {"alt", Qt::AltModifier},
                                                                            {"meta", Qt::MetaModifier}};
            Qt::KeyboardModifiers held;
            for (const QString& word : words.mid(1)) {
                held |= kModifiers.value(word);
            }
            QTest::keyClick(focused, kKeys.value(words.value(0)), held);
        } else if (verb == "space") {
            QTest::keyClick(focused, Qt::Key_Space);
        } else if (verb == "type") {
            // Select all, then type character by character (QTest::keyClicks would turn a
            // character outside Latin-1 into nothing).
            QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focused, Qt::Key_Delete);
            for (const char32_t character : QString::fromStdString(conformance::UnescapedText(rest)).toUcs4()) {
                const QString typed = QString::fromUcs4(&character, 1);
                const Qt::Key key = character < 0x80 ? QTest::asciiToKey(static_cast<char>(character)) : Qt::Key_unknown;
                QTest::sendKeyEvent(QTest::Click, focused, key, typed, Qt::NoModifier);
            }
        } else if (verb == "paste") {
            QApplication::clipboard()->setText(QString::fromStdString(conformance::UnescapedText(rest)));
            QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
            switch (ordinal % 3) {
            case 0:
                QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
                break;
            case 1:
                QTest::keyClick(focused, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            default:
                PasteFromContextMenu(focused);
                break;
            }
        }
    }

    // The field's context menu, as the menu key or a right click opens it, and a click on its
    // paste item.
    static void PasteFromContextMenu(QWidget* field)
    {
        const QPoint middle = field->rect().center();
        QContextMenuEvent open(QContextMenuEvent::Keyboard, middle, field->mapToGlobal(middle));
        QApplication::sendEvent(field, &open);
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor([&menu] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr && menu->isVisible();
            })) {
            return;  // no menu, so nothing pasted, which the state line tells
        }
        // Qt 6.4 names the menu's actions only by their texts, which end in their shortcut.
        const QString pasteKeys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-paste") ||
                action->text().endsWith(QLatin1Char('\t') + pasteKeys)) {
                paste = action;
            }
        }
        if (paste == nullptr || !paste->isEnabled()) {
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    }

    // An action in the error box: Ctrl+C (on a clipboard emptied first, so that a Ctrl+C that
    // copies nothing shows), or OK.
    static void Act(QMessageBox* box, const std::string& line)
    {
        if (line == "copy") {
            QApplication::clipboard()->clear();
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused != nullptr ? focused : box, Qt::Key_C, Qt::ControlModifier);
        } else {
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    }

private:
    WindowFixture& window_;
};

// Runs a user's action; a modal box that comes up meanwhile runs its own event loop inside the
// action, so it is met from a timer there: the first one, when the form opened a box (`expected`),
// goes to `answer`, which must close it; any other (a box the window opened by itself, or one
// that `answer` left open) is recorded and closed, so that the test fails instead of waiting for
// a user. Returns what went wrong, or an empty text.
std::string WithBoxes(const std::function<void()>& action, bool expected, const std::function<void(QMessageBox*)>& answer)
{
    bool answered = false;
    bool inside = false;
    std::string failure;
    QTimer guard;
    guard.setInterval(10);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || inside) {
            return;
        }
        auto* message = qobject_cast<QMessageBox*>(box);
        if (expected && !answered && message != nullptr) {
            answered = true;
            inside = true;
            answer(message);
            inside = false;
            return;
        }
        if (failure.empty()) {
            failure = "a box the form did not open: " +
                      (message != nullptr ? message->text().left(80).toStdString() : box->objectName().toStdString());
        }
        box->done(QDialog::Rejected);
    });
    guard.start();
    action();
    guard.stop();
    if (failure.empty() && expected && !answered) {
        failure = "no error box opened";
    }
    return failure;
}

struct Totals {
    int actions = 0;
    int boxes = 0;
};

// Runs one script; the first difference with the script up to it, or an empty text.
// The window reads the user's decimal separator from the locale when it starts, as the program
// does: the script's separator, a German locale for ",".
std::string RunScript(const std::vector<std::string>& script, char separator, const std::string& name, Totals& totals)
{
    qputenv("LC_ALL", separator == ',' ? "de_DE.UTF-8" : "C.UTF-8");
    korvalin::app::MessageBoxReporter errorBox(
        QString::fromStdString(form::ApplicationTitle(conformance::Reference::kProgram)));
    QApplication::clipboard()->clear();
    WindowFixture fixture(&errorBox);
    qunsetenv("LC_ALL");
    ShownWindow window(fixture);
    conformance::Reference reference(separator);
    std::string done;
    std::string difference = window.Difference(reference);
    const auto step = [&](std::size_t index) {
        const std::string& line = script.at(index);
        done += "  " + std::to_string(index + 1) + ". " +
                (line.size() > 60 ? line.substr(0, 30) + "...(" + std::to_string(line.size()) + " bytes)" : line) + "\n";
        ++totals.actions;
        if (!reference.Run(script.at(index))) {
            difference = "the reference cannot run it";
        }
    };
    for (std::size_t index = 0; index < script.size() && difference.empty(); ++index) {
        step(index);
        // An action that opens the error box returns only once the box is closed: the actions in
        // the box are done and checked from inside it.
        const bool opensBox = reference.BoxOpen();
        totals.boxes += opensBox ? 1 : 0;
        const std::string failure = WithBoxes([&] { window.Do(script.at(index), index); }, opensBox, [&](QMessageBox* box) {
            // The guard can meet the box before the platform has given it the keyboard (its
            // window counts as active while the main window is, so qWaitForWindowActive passes).
            difference = QTest::qWaitFor([box] { return box->isActiveWindow(); })
                             ? window.Difference(reference)
                             : "the error box does not become active";
            while (difference.empty() && index + 1 < script.size() && script.at(index + 1) == "copy") {
                step(++index);
                ShownWindow::Act(box, "copy");
                difference = window.Difference(reference);
            }
            if (difference.empty() && index + 1 < script.size() && script.at(index + 1) == "confirm") {
                step(++index);
            }
            ShownWindow::Act(box, "confirm");
        });
        if (!failure.empty()) {
            difference = failure;
        }
        if (!opensBox) {
            if (difference.empty()) {
                difference = window.Difference(reference);
            }
            continue;
        }
        if (!difference.empty() || reference.BoxOpen()) {
            break;  // a difference, or the script ended with the box open
        }
        // The window manager gives the window back the keyboard; the offscreen platform has none.
        if (!fixture.form.isActiveWindow()) {
            fixture.form.activateWindow();
            if (!QTest::qWaitForWindowActive(&fixture.form)) {
                difference = "the window does not become active again after the box";
            }
        }
        if (difference.empty()) {
            difference = window.Difference(reference);
        }
    }
    if (difference.empty()) {
        return {};
    }
    return name + ": " + difference + "\nafter\n" + done;
}

}  // namespace

class ConformanceTest : public QObject {
    Q_OBJECT

private slots:
    void window_shows_the_form_state_after_every_action()
    {
        Totals totals;
        if (const QString path = qEnvironmentVariable("KORVALIN_CONFORMANCE_SCRIPT"); !path.isEmpty()) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
            std::vector<std::string> script;
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty()) {
                    script.push_back(line.toStdString());
                }
            }
            const char separator = qEnvironmentVariable("KORVALIN_CONFORMANCE_SEPARATOR", QStringLiteral(".")).front().toLatin1();
            const std::string failure = RunScript(script, separator, path.toStdString(), totals);
            QVERIFY2(failure.empty(), failure.c_str());
            return;
        }
        std::vector<std::uint32_t> seeds;
        if (qEnvironmentVariableIsSet("KORVALIN_CONFORMANCE_SEED")) {
            seeds.push_back(static_cast<std::uint32_t>(qEnvironmentVariableIntValue("KORVALIN_CONFORMANCE_SEED")));
        } else {
            for (std::uint32_t seed = 0; seed <= kSeeds; ++seed) {  // 0: the directed script
                seeds.push_back(seed);
            }
        }
        for (const std::uint32_t seed : seeds) {
            const std::string failure = RunScript(conformance::GenerateScript(seed, kActionsPerScript),
                                                  conformance::SeparatorOf(seed), "seed " + std::to_string(seed), totals);
            QVERIFY2(failure.empty(), failure.c_str());
        }
        qInfo("%zu scripts, %d actions, %d error boxes", seeds.size(), totals.actions, totals.boxes);
    }
};

KORVALIN_QTEST_MAIN(ConformanceTest)
#include "window_conformance_test.moc"
