// The window as it first appears: every control by name with its place, text, font, colours,
// flags and tab order.
#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QtTest>

#include "form/layout.h"
#include "window_fixture.h"

namespace {

QString DisplayText(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        return group->title();
    }
    return {};
}

}  // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Every control where the form's layout puts it, with its parent, text, font and visibility
    // (the layout's tables themselves are checked in tests/form).
    void controls()
    {
        WindowFixture window;
        const korvalin::form::WindowState start = korvalin::form::StartState('.');
        for (const korvalin::form::ControlLayout& layout : korvalin::form::kControls) {
            const QString name = QString::fromUtf8(layout.name.data(), static_cast<qsizetype>(layout.name.size()));
            QWidget* widget = window.control(qPrintable(name));
            QVERIFY2(widget != nullptr, qPrintable(name));
            const QString parent = layout.parent == korvalin::form::kWindow
                                       ? QStringLiteral("Form1")
                                       : QString::fromUtf8(layout.parent.data(), static_cast<qsizetype>(layout.parent.size()));
            const korvalin::form::Rect bounds = layout.bounds;
            const std::optional<korvalin::Field> field = korvalin::form::FieldOf(layout.focusControl);
            const QString text = QString::fromStdString(field ? start.field(*field).text : std::string(layout.text));
            QCOMPARE(widget->parentWidget()->objectName(), parent);
            QCOMPARE(widget->geometry(), QRect(bounds.left, bounds.top, bounds.width, bounds.height));
            QCOMPARE(DisplayText(widget), text);
            QCOMPARE(widget->font().pixelSize(), layout.font == korvalin::form::FontSize::Small
                                                     ? korvalin::form::kSmallFontPixels
                                                     : korvalin::form::kLargeFontPixels);
            QCOMPARE(widget->isVisible(), field ? start.field(*field).visible : true);
        }
    }

    void window()
    {
        WindowFixture window;
        QCOMPARE(window.form.windowTitle(), QStringLiteral("KorvalinUmwandlung"));
        QCOMPARE(window.form.pos(), QPoint(337, 117));
        const QRect client = window.form.rect();
        for (QWidget* child : window.form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(!child->isVisible() || client.contains(child->geometry()), qPrintable(child->objectName()));
            // Where the window fits its content, no scroll bar shows.
            QVERIFY2(!child->inherits("QScrollBar") || !child->isVisible(), "a scroll bar shows");
        }
        // Resizing leaves every control where it was.
        const QRect before = window.edit(4)->geometry();
        window.form.resize(800, 700);
        QCOMPARE(window.edit(4)->geometry(), before);
    }

    void colours_and_flags()
    {
        WindowFixture window;
        const QColor black(0, 0, 0);
        const QColor lime(0, 255, 0);
        for (int number : {4, 5, 6}) {
            QLineEdit* field = window.edit(number);
            QVERIFY(field->isReadOnly());
            QCOMPARE(field->palette().color(QPalette::Base), black);
            QCOMPARE(field->palette().color(QPalette::Text), lime);
        }
        for (int number : {1, 2, 3, 7, 8}) {
            QVERIFY(!window.edit(number)->isReadOnly());
        }
        QVERIFY(window.edit(9)->isReadOnly());
        QCOMPARE(window.edit(9)->palette().color(QPalette::Base), black);
        QCOMPARE(window.edit(9)->palette().color(QPalette::Text), QColor(128, 255, 0));
        QCOMPARE(window.edit(7)->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(window.control("Rges_GroupBox1")->palette().color(QPalette::Window), QColor(192, 192, 192));
        for (const char* name : {"Dreieck", "Label2"}) {
            auto* label = window.control<QLabel>(name);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            QVERIFY(label->font().bold());
            QVERIFY(label->autoFillBackground());
        }
        QVERIFY(window.control<QPushButton>("BitBtn2")->isDefault());
        for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3"}) {
            QVERIFY2(!window.control<QPushButton>(name)->icon().isNull(), name);
        }
        // The program's icon is drawn, not an empty placeholder.
        const QImage icon = window.form.windowIcon().pixmap(32, 32).toImage();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixelColor(16, 2).alpha(), 255);
        QCOMPARE(window.edit(1)->accessibleName(), QStringLiteral("Rd1"));
        QCOMPARE(window.edit(6)->accessibleName(), QStringLiteral("Rs3"));
        QCOMPARE(window.edit(9)->accessibleName(), QStringLiteral("Rges"));
    }

    // The window draws the program's icon itself; it must stay the picture that the desktop's
    // icon theme gets from data/korvalin.svg. At 16 pixels the two differ more: there Qt draws the
    // file's strokes, thinner than a pixel, as hairlines.
    void icon_is_the_svg_icon()
    {
        WindowFixture window;
        QSvgRenderer svg(QStringLiteral(KORVALIN_ICON_SVG));
        QVERIFY(svg.isValid());
        for (int size : {32, 64, 128}) {
            QImage expected(size, size, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            {
                QPainter painter(&expected);
                svg.render(&painter, QRectF(0, 0, size, size));
            }
            const QImage drawn =
                window.form.windowIcon().pixmap(size, size).toImage().convertToFormat(expected.format());
            QCOMPARE(drawn.size(), expected.size());
            // Antialiased edges differ by rounding, a few corner pixels by more; a shape out of
            // place, missing or in another colour changes hundreds of pixels or the average.
            int farOff = 0;
            qint64 total = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb a = drawn.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    const int difference =
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                    farOff += difference > 64 ? 1 : 0;
                    total += difference;
                }
            }
            const double average = static_cast<double>(total) / (size * size);
            QVERIFY2(farOff <= size * size / 200 && average < 1.5,
                     qPrintable(QStringLiteral("%1 px: %2 pixels far off, average difference %3")
                                    .arg(size)
                                    .arg(farOff)
                                    .arg(average)));
        }
    }

    void radio_group_items()
    {
        WindowFixture window;
        const auto buttons = window.control("RadioGroup1")->findChildren<QRadioButton*>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), QStringLiteral("Dreieck >>---->  Stern"));
        QCOMPARE(buttons[1]->text(), QStringLiteral("Stern     >>---->  Dreieck"));
        QVERIFY(buttons[0]->isChecked());
        QVERIFY(buttons[0]->y() < buttons[1]->y());
    }

    // Every text fits its control, measured in the control's own font: labels by their text,
    // the check box and the direction items with their indicators.
    void every_text_fits_its_control()
    {
        WindowFixture window;
        for (const QLabel* label : window.form.findChildren<QLabel*>()) {
            const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
            QVERIFY2(needed <= label->width(), qPrintable(QStringLiteral("%1: %2 > %3")
                                                             .arg(label->objectName())
                                                             .arg(needed)
                                                             .arg(label->width())));
        }
        QList<QAbstractButton*> indicated;
        indicated << window.control<QCheckBox>("Rges_CheckBox1");
        for (QRadioButton* item : window.control("RadioGroup1")->findChildren<QRadioButton*>()) {
            indicated << item;
        }
        for (const QAbstractButton* button : indicated) {
            // The room the style leaves beside the indicator.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const bool isCheckBox = qobject_cast<const QCheckBox*>(button) != nullptr;
            const QRect contents = button->style()->subElementRect(
                isCheckBox ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
            const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text());
            QVERIFY2(needed <= contents.width(), qPrintable(QStringLiteral("%1: %2 > %3")
                                                                .arg(button->text())
                                                                .arg(needed)
                                                                .arg(contents.width())));
        }
    }

    void tab_order_and_first_focus()
    {
        WindowFixture window;
        QCOMPARE(QApplication::focusWidget(), window.edit(1));
        QStringList visited;
        for (int step = 0; step < 11; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // The hidden total fields are skipped; the direction selector follows the total group.
        const QStringList expected = {"Edit2",   "Edit3",   "Edit4",          "Edit5", "Edit6", "BitBtn1",
                                      "BitBtn2", "BitBtn3", "Rges_CheckBox1", "",      "Edit1"};
        QCOMPARE(visited, expected);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit1"));
    }

    // The window drawn at a screen scale of 1.5 (QT_SCALE_FACTOR=1.5): device pixels that the
    // layout's one-pixel units only partly cover must not turn into stray lines or overlaps.
    void looks_at_scale_one_and_a_half()
    {
        WindowFixture window;
        QTest::mouseClick(window.control("Rges_CheckBox1"), Qt::LeftButton);  // R4, R5, Rges shown
        constexpr qreal scale = 1.5;
        QImage image((QSizeF(window.form.size()) * scale).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(QColor(255, 0, 255));  // anything left unpainted shows as magenta
        window.form.render(&image);
        const auto row = [&](int y, int fromX, int toX) {
            QList<QColor> colours;
            for (int x = fromX; x < toX; ++x) {
                colours << image.pixelColor(x, y);
            }
            return colours;
        };
        const QColor windowColour = window.form.palette().color(QPalette::Window);

        // Below the 303-pixel drawing: white, then the window's colour, and nothing in between.
        for (int y = static_cast<int>(300 * scale); y < static_cast<int>(305 * scale); ++y) {
            for (const QColor& colour : row(y, 20, 300)) {
                QVERIFY2(colour == QColor(Qt::white) || colour == windowColour,
                         qPrintable(QStringLiteral("row %1: %2").arg(y).arg(colour.name())));
            }
        }

        // The group box's frame line runs through its caption «Rges=», and the R4 field's top
        // edge keeps clear of it.
        auto* group = window.control<QGroupBox>("Rges_GroupBox1");
        const QPoint origin = group->mapTo(&window.form, QPoint(0, 0));
        const auto deviceY = [&](int y) { return static_cast<int>((origin.y() + y) * scale); };
        const auto deviceX = [&](int x) { return static_cast<int>((origin.x() + x) * scale); };
        const auto isInk = [](const QColor& colour) { return colour.lightness() < 100; };
        int frameLine = -1;  // the first row that is darker than silver across the group's middle
        for (int y = deviceY(0); y < deviceY(30) && frameLine < 0; ++y) {
            const QList<QColor> colours = row(y, deviceX(200), deviceX(280));
            if (std::all_of(colours.begin(), colours.end(),
                            [](const QColor& c) { return c.lightness() < 170; })) {
                frameLine = y;
            }
        }
        QVERIFY2(frameLine >= 0, "no frame line found");
        int captionTop = -1;
        int captionBottom = -1;
        for (int y = deviceY(0); y < deviceY(30); ++y) {
            const QList<QColor> colours = row(y, deviceX(8), deviceX(40));
            if (std::any_of(colours.begin(), colours.end(), isInk) && y != frameLine) {
                captionTop = captionTop < 0 ? y : captionTop;
                captionBottom = y;
            }
        }
        QVERIFY2(
            captionTop < frameLine && frameLine < captionBottom,
            qPrintable(
                QStringLiteral("caption %1-%2, frame %3").arg(captionTop).arg(captionBottom).arg(frameLine)));
        const int r4Top = static_cast<int>(window.edit(7)->mapTo(&window.form, QPoint(0, 0)).y() * scale);
        QVERIFY2(r4Top - frameLine >= 3,
                 qPrintable(QStringLiteral("R4 at %1, frame %2").arg(r4Top).arg(frameLine)));
    }
};

KORVALIN_QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
