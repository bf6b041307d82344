// The window as it first appears: every control by name with its place, text, font, colours,
// flags and tab order.
#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QtTest>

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
    void controls_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("visible");

        const QString form = QStringLiteral("Form1");
        const QString group = QStringLiteral("Rges_GroupBox1");
        QTest::newRow("Image1") << form << QRect(8, 0, 513, 305) << "" << 11 << true;
        QTest::newRow("Dreieck") << form << QRect(120, 88, 45, 13) << "Dreieck" << 11 << true;
        QTest::newRow("Label2") << form << QRect(376, 120, 31, 13) << "Stern" << 11 << true;
        QTest::newRow("Label1") << form << QRect(8, 372, 39, 20) << "Rd1=" << 16 << true;
        QTest::newRow("Label3") << form << QRect(8, 398, 39, 20) << "Rd2=" << 16 << true;
        QTest::newRow("Label4") << form << QRect(8, 424, 39, 20) << "Rd3=" << 16 << true;
        QTest::newRow("Label5") << form << QRect(312, 376, 38, 20) << "Rs1=" << 16 << true;
        QTest::newRow("Label6") << form << QRect(312, 408, 38, 20) << "Rs2=" << 16 << true;
        QTest::newRow("Label7") << form << QRect(312, 432, 38, 20) << "Rs3=" << 16 << true;
        QTest::newRow("RadioGroup1") << form << QRect(208, 304, 145, 57) << "" << 11 << true;
        QTest::newRow("Edit1") << form << QRect(56, 360, 145, 28) << "40" << 16 << true;
        QTest::newRow("Edit2") << form << QRect(56, 393, 145, 28) << "60" << 16 << true;
        QTest::newRow("Edit3") << form << QRect(56, 427, 145, 28) << "20" << 16 << true;
        QTest::newRow("Edit4") << form << QRect(360, 368, 137, 28) << "" << 16 << true;
        QTest::newRow("Edit5") << form << QRect(360, 400, 137, 28) << "" << 16 << true;
        QTest::newRow("Edit6") << form << QRect(360, 432, 137, 28) << "" << 16 << true;
        QTest::newRow("BitBtn1") << form << QRect(416, 560, 97, 25) << "S&chließen" << 11 << true;
        QTest::newRow("BitBtn2") << form << QRect(216, 560, 97, 25) << "Berechnen" << 11 << true;
        QTest::newRow("BitBtn3") << form << QRect(24, 560, 97, 25) << "Löschen" << 11 << true;
        QTest::newRow("Rges_GroupBox1") << form << QRect(0, 464, 505, 81) << "Rges=" << 11 << true;
        QTest::newRow("Label8") << group << QRect(120, 21, 30, 20) << "R4=" << 16 << true;
        QTest::newRow("Label9") << group << QRect(120, 53, 30, 20) << "R5=" << 16 << true;
        QTest::newRow("Label10") << group << QRect(296, 37, 47, 20) << "Rges=" << 16 << true;
        QTest::newRow("Rges_CheckBox1") << group << QRect(8, 32, 105, 17) << "Rges berechnen" << 11 << true;
        QTest::newRow("Edit7") << group << QRect(160, 16, 121, 28) << "" << 16 << false;
        QTest::newRow("Edit8") << group << QRect(160, 48, 121, 28) << "" << 16 << false;
        QTest::newRow("Edit9") << group << QRect(352, 32, 145, 28) << "" << 16 << false;
    }

    void controls()
    {
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, visible);

        WindowFixture window;
        QWidget* widget = window.control(QTest::currentDataTag());
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(DisplayText(widget), text);
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QCOMPARE(widget->isVisible(), visible);
    }

    void window()
    {
        WindowFixture window;
        QCOMPARE(window.form.windowTitle(), QStringLiteral("KorvalinUmwandlung"));
        QCOMPARE(window.form.pos(), QPoint(337, 117));
        const QRect client = window.form.rect();
        for (QWidget* child : window.form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(client.contains(child->geometry()), qPrintable(child->objectName()));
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
