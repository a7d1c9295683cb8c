/*
 * Drives the controls as a user would, with simulated keys and clicks, and checks their values,
 * signals and drawn pixels. The menu slots share MenuWindow, which records the commands that ran;
 * the others build their widgets locally. Slots that depend on focus or shortcuts show the window
 * and wait until it is active before sending input. Signal spies tell changes made by the program
 * from those made by the user.
 */
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/text/OleDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace hc::ui;

namespace {

// One entry feeds both the menu and the test rows, so the name is at once the action's text, the
// row's name and the command expected to run. It is UTF-8 and goes through QString::fromUtf8.
struct Command {
    const char* name;
    QKeySequence keys;
};

// The materials window's editing menu, as a window sets it up.
const Command kCommands[] = {
    {"插入一行", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
    {"删除一行", QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
    {"向上移", QKeySequence(Qt::CTRL | Qt::Key_F3)},
    {"向下移", QKeySequence(Qt::CTRL | Qt::Key_F4)},
    {"复制", QKeySequence(Qt::CTRL | Qt::Key_C)},
    {"剪切", QKeySequence(Qt::CTRL | Qt::Key_X)},
    {"粘贴", QKeySequence(Qt::CTRL | Qt::Key_V)},
};

// A window with a one-row grid and a menu whose shortcuts overlap keys a grid may handle itself.
// Each triggered action adds its text to `chosen`, so the list shows which commands ran, in what
// order and how often. The grid and the menu are children of the window and go with it.
class MenuWindow : public QDialog {
public:
    MenuWindow()
    {
        resize(500, 300);
        grid = new Grid(this);
        grid->setGeometry(8, 8, 480, 280);
        grid->setHeaderTexts({QStringLiteral("序号"), QStringLiteral("品名")});
        // appendRow returns the new row's index, which places the text in column 1 of that same
        // row.
        grid->setCellText(grid->appendRow(QStringLiteral("1")), 1, QStringLiteral("钢管"));
        menu = new PopupMenu(QStringLiteral("功能"), this);
        for (const Command& c : kCommands) {
            // A separator is an action too and takes a place in actions(): the first one lands at
            // index 2, after the insert and delete commands.
            if (c.keys == QKeySequence(Qt::CTRL | Qt::Key_F3) ||
                c.keys == QKeySequence(Qt::CTRL | Qt::Key_C))
                menu->addSeparator();
            QAction* a = menu->addAction(QString::fromUtf8(c.name));
            a->setShortcut(c.keys);
            connect(a, &QAction::triggered, this, [this, a] { chosen << a->text(); });
        }
    }
    Grid* grid;
    PopupMenu* menu;
    QStringList chosen;
};

}  // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void menuShortcutsWorkWhileTheWindowIsActive_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("command");
        for (const Command& c : kCommands)
            QTest::newRow(c.name) << c.keys << QString::fromUtf8(c.name);
    }

    void menuShortcutsWorkWhileTheWindowIsActive()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, command);
        MenuWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The test never sets the focus itself: the grid's inner view must have it once the window
        // is active.
        QVERIFY(w.grid->view()->hasFocus());
        // A marker: if the grid handled Ctrl+C or Ctrl+X itself, the text of the current cell
        // would replace it.
        QApplication::clipboard()->setText(QStringLiteral("unchanged"));
        w.grid->setCursorCell(1, 1);

        QTest::keySequence(w.grid->view(), keys);
        // The window's command runs, not the grid's own handling of the same key.
        QCOMPARE(w.chosen, QStringList{command});
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("unchanged"));
        QCOMPARE(w.grid->cellText(1, 1), QStringLiteral("钢管"));
        // The shortcut has to run the command without the menu popping up.
        QVERIFY(!w.menu->isVisible());
    }

    void menuPopsUpAtTheRightClick()
    {
        MenuWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // MenuWindow does not join the two itself; this connection is what brings up the menu on a
        // right click.
        connect(w.grid, &Grid::rightButtonReleased, w.menu, &PopupMenu::popUpAt);
        QTableWidget* v = w.grid->view();
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the table around it.
        const QPoint at = v->visualRect(v->model()->index(0, 0)).center();
        QTest::mouseClick(v->viewport(), Qt::RightButton, {}, at);
        QTRY_VERIFY(w.menu->isVisible());
        // The signal has to carry a global position, as the menu's corner is expected exactly
        // under the pointer.
        QCOMPARE(w.menu->geometry().topLeft(), v->viewport()->mapToGlobal(at));

        // Index 1 is "删除一行"; no separator comes before it.
        QAction* remove = w.menu->actions().at(1);
        QTest::mouseClick(w.menu, Qt::LeftButton, {}, w.menu->actionGeometry(remove).center());
        QCOMPARE(w.chosen, QStringList{QStringLiteral("删除一行")});
        QTRY_VERIFY(!w.menu->isVisible());

        // An action taken out of the menu no longer answers its shortcut.
        w.menu->removeAction(remove);
        QTest::keySequence(v, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
        // The count stays at the one entry from the click above, so the key press added nothing.
        QCOMPARE(w.chosen.size(), 1);
    }

    void pictureButtonClicks()
    {
        QWidget parent;
        auto* b = new PictureButton(&parent);
        QPixmap picture(64, 64);
        picture.fill(Qt::darkCyan);
        b->setPicture(picture);
        // The button takes its size from the picture; no layout or resize call is involved.
        QCOMPARE(b->size(), QSize(64, 64));
        QSignalSpy clicked(b, &QAbstractButton::clicked);
        parent.show();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(b->grab().toImage().pixelColor(32, 32), QColor(Qt::darkCyan));
    }

    void clickZoneIsTransparentAndReactsToTheLeftButton()
    {
        QWidget panel;
        panel.resize(200, 100);
        panel.setAutoFillBackground(true);
        QPalette p = panel.palette();
        p.setColor(QPalette::Window, QColor(200, 30, 30));
        panel.setPalette(p);
        auto* zone = new ClickZoneLabel(&panel);
        // The zone covers x from 20 to 91 and y from 20 to 43, so the pixel (50, 30) read at the
        // end lies inside it.
        zone->setGeometry(20, 20, 72, 24);
        QSignalSpy pressed(zone, &ClickZoneLabel::pressed);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        QTest::mousePress(zone, Qt::RightButton);
        QCOMPARE(pressed.count(), 0);
        // A press alone must send the signal; no release follows.
        QTest::mousePress(zone, Qt::LeftButton);
        QCOMPARE(pressed.count(), 1);
        // The drawn picture below shows through.
        QCOMPARE(panel.grab().toImage().pixelColor(50, 30), QColor(200, 30, 30));
    }

    void numberEditsTakeNumbersOnly_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << true << "1500"
                               << "1500";
        QTest::newRow("whole, negative") << true << "-5"
                                         << "-5";
        // The point is dropped and typing goes on, so "12.5" ends as "125" instead of being
        // refused as a whole.
        QTest::newRow("whole, no point") << true << "12.5"
                                         << "125";
        QTest::newRow("whole, no letters") << true << "1a2"
                                           << "12";
        QTest::newRow("decimal") << false << "12.75"
                                 << "12.75";
        QTest::newRow("decimal, one point") << false << "1.2.3"
                                            << "1.23";
        // The blank, the x and the e are dropped one by one, leaving 3, the point, 5 and 1;
        // exponents are not accepted.
        QTest::newRow("decimal, no letters or blanks") << false << "3 x.5e1"
                                                       << "3.51";
    }

    void numberEditsTakeNumbersOnly()
    {
        QFETCH(bool, whole);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        NumberEdit e(whole ? NumberEdit::Kind::Whole : NumberEdit::Kind::Decimal);
        // keyClicks sends one key per character, so the filter is tested on each unfinished text,
        // not just on the final one.
        QTest::keyClicks(&e, typed);
        QCOMPARE(e.text(), shown);
        e.clear();
        // An emptied edit counts as 0.
        QCOMPARE(e.value(), 0.0);
    }

    void dateBoxHoldsADayAtMidnight()
    {
        DateBox box;
        QCOMPARE(box.date(), QDate::currentDate());
        QCOMPARE(box.displayFormat(), QStringLiteral("yyyy-MM-dd"));
        QVERIFY(box.calendarPopup());
        QSignalSpy edited(&box, &DateBox::dateEdited);

        box.setValue(43164.5);  // a program's change, with a time of day
        QCOMPARE(box.text(), QStringLiteral("2018-03-05"));
        QCOMPARE(box.value(), 43164.0);
        // The spy was in place before setValue, so this shows that a change made by the program is
        // not reported.
        QCOMPARE(edited.count(), 0);

        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // The user steps the day on: one change, reported as the new day.
        box.setCurrentSection(QDateTimeEdit::DaySection);
        // Up steps the section selected just before, here the day, from 43164 to 43165.
        QTest::keyClick(&box, Qt::Key_Up);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited[0][0].toDouble(), 43165.0);
        // Picking a day in the calendar is the user's change too.
        box.calendarWidget()->setSelectedDate(QDate(2018, 3, 9));
        // setSelectedDate alone does not send clicked, so the test sends it to complete the user's
        // pick. The two together must count as one more change: 43164 + 4 = 43168 for 9 March.
        emit box.calendarWidget()->clicked(QDate(2018, 3, 9));
        QCOMPARE(box.value(), 43168.0);
        QCOMPARE(edited.count(), 2);
    }

    // Clicking into a part of the date and typing replaces that part, as in other date boxes;
    // the date counts once the user has left the box.
    void dateBoxTakesTypedParts_data()
    {
        QTest::addColumn<int>("clickedAt");  // a cursor position in "2018-03-05"; -1: tabbed in
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("day");
        QTest::newRow("year") << 2 << "2020" << QDate(2020, 3, 5);
        QTest::newRow("start of the year") << 0 << "1999" << QDate(1999, 3, 5);
        QTest::newRow("month") << 6 << "11" << QDate(2018, 11, 5);
        // Position 9 lies between the two digits of the day, yet the typed "09" must replace both,
        // not be inserted between them.
        QTest::newRow("day") << 9 << "09" << QDate(2018, 3, 9);
        QTest::newRow("day, one digit") << 8 << "9" << QDate(2018, 3, 9);
        QTest::newRow("tabbed in") << -1 << "2021" << QDate(2021, 3, 5);
    }
    void dateBoxTakesTypedParts()
    {
        QFETCH(int, clickedAt);
        QFETCH(QString, typed);
        QFETCH(QDate, day);
        QWidget form;
        // The neighbours give the box something to be entered from and left for. Tab follows the
        // order of creation, so this edit has to be made before the box.
        auto* before = new QLineEdit(&form);
        auto* box = new DateBox(&form);
        auto* after = new QLineEdit(&form);
        before->setGeometry(0, 0, 100, 24);
        box->setGeometry(0, 30, 163, 24);
        after->setGeometry(0, 60, 100, 24);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setValue(43164.0);  // 2018-03-05
        // Created after setValue, so that only the user's edit is counted.
        QSignalSpy edited(box, &DateBox::dateEdited);

        // The date box's inner line edit: cursor positions can be asked of it, and it is where the
        // click must land.
        QLineEdit* text = box->findChild<QLineEdit*>();
        if (clickedAt < 0) {
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
        } else {
            // Walks right pixel by pixel until the cursor position is reached, which makes the
            // click independent of font and margins; the comparison after the loop catches a
            // position that was never found.
            QPoint at(0, text->height() / 2);
            while (at.x() < text->width() && text->cursorPositionAt(at) < clickedAt) at.rx()++;
            QCOMPARE(text->cursorPositionAt(at), clickedAt);
            QTest::mouseClick(text, Qt::LeftButton, {}, at);
        }
        // The inner edit hands its focus on to the box, so the box is the one to ask.
        QVERIFY(box->hasFocus());
        QTest::keyClicks(text, typed);
        QTest::mouseClick(after, Qt::LeftButton);
        QVERIFY(after->hasFocus());
        QCOMPARE(box->date(), day);
        // One report for the whole entry: typing four digits of a year must not send four changes.
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited[0][0].toDouble(), hc::text::oleFromDate(day));
    }

    void statusBarPanelsKeepTheirWidth()
    {
        StatusBar bar;
        QCOMPARE(bar.addPanel(100, QStringLiteral("一共：")), 0);
        QCOMPARE(bar.addPanel(100, QStringLiteral("第")), 1);
        bar.resize(600, 20);
        bar.show();
        // Far wider than 100 pixels, so a panel that grew with its text would fail the width check
        // below.
        bar.setPanelText(0, QStringLiteral("一共：3单一共：3单一共：3单一共：3单"));
        bar.setPanelText(1, QStringLiteral("第：2单"));
        QCOMPARE(bar.panelText(1), QStringLiteral("第：2单"));
        QCOMPARE(bar.panelCount(), 2);
        const QList<QLabel*> labels = bar.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 2);
        for (QLabel* l : labels) QCOMPARE(l->width(), 100);
        // An index with no panel gives an empty text.
        QCOMPARE(bar.panelText(5), QString());
    }

    void chineseFontStandsInForTheWindowsFont()
    {
        installChineseFonts();
        // QFontInfo names the font really in use, whereas QFont::family would only repeat the name
        // asked for.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("微软雅黑"))).family(),
                 QStringLiteral("Noto Sans CJK SC"));
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans CJK SC"));
        QVERIFY(QFontMetrics(QApplication::font()).inFont(QChar(0x79BE)));  // 禾
    }

    // Controls placed 16 pixels down in a captioned group box sit below its frame line and
    // below its caption, and the caption stands in from the left edge.
    void captionGroupBoxKeepsClearOfItsControls()
    {
        installChineseFonts();
        QWidget window;
        window.resize(296, 512);
        auto* box = new CaptionGroupBox(QStringLiteral("品名规格"), &window);
        box->setGeometry(0, 0, 296, 512);
        window.show();
        const QImage image = box->grab().toImage();
        const int far = 200;  // well right of the caption
        // At x = 200 there is only background and frame, so this column serves as the reference
        // for the rest of the test.
        const QRgb background = image.pixel(far, 0);
        int line = 0;
        while (line < 40 && image.pixel(far, line) == background) ++line;
        // The loop stops at the first row that differs from the background, the frame line; it
        // ends at 40 if there is none, which fails here and prints the row.
        QVERIFY2(line < 16, qPrintable(QString::number(line)));
        for (int y = 0; y < line; ++y)
            for (int x = 0; x < 6; ++x) QCOMPARE(image.pixel(x, y), background);
        bool captionDrawn = false;
        // Looks for a pixel that differs from the reference column in the same row. The frame
        // line's own row is left out, since a gap for the caption there would pass for drawn text.
        for (int y = 0; y < 16; ++y)
            for (int x = 6; x < 120; ++x)
                captionDrawn = captionDrawn || (y != line && image.pixel(x, y) != image.pixel(far, y));
        QVERIFY(captionDrawn);
        // From row 16 down, where controls begin, the area under the caption must match the
        // reference column, so no part of the caption reaches into it.
        for (int y = 16; y < 40; ++y)
            for (int x = 16; x < 120; ++x) QCOMPARE(image.pixel(x, y), image.pixel(far, y));
    }
};

// Unlike the text tests, these need an application object, which this macro creates before the
// slots run.
QTEST_MAIN(TestControls)
#include "test_controls.moc"
