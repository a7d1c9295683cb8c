// Renders a grid as a user sees it: every cell kind, a merged red subtotal row, read-only
// cells, an open drop-down and the pop-up menu. The picture goes to HC_SCREENSHOT_DIR when
// that is set, for a person to look at.
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

#include <QDialog>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace hc::ui;

// A single test slot builds a dialog in memory, fills its grid and shows it, then grabs the window
// and the menu and paints them into one picture. The grid must be filled and shown before the
// grab, because the red pixel count and the saved file are both taken from that picture. QtTest
// runs the private slot by itself and a failed QVERIFY leaves it at once.
class TestGridLook : public QObject {
    Q_OBJECT

private slots:
    void gridWithEveryCellKindAndAPopUpMenu()
    {
        // Comes before any widget is created, since the title, headers, cells and menu entries
        // below are Chinese.
        installChineseFonts();
        QDialog w;
        w.setWindowTitle(QStringLiteral("增加材料"));
        w.resize(900, 330);
        // The dialog owns the grid as its parent, so the grid is destroyed with w at the end of
        // the slot. With 8 pixels on each side, 884 by 314 fills the 900 by 330 dialog.
        auto* g = new Grid(&w);
        g->setGeometry(8, 8, 884, 314);
        g->setHeaderTexts({QStringLiteral("序号"), QStringLiteral("品名"), QStringLiteral("单位"),
                           QStringLiteral("计费单位"), QStringLiteral("换算数量"),
                           QStringLiteral("是否在用"), QStringLiteral("材料租金"),
                           QStringLiteral("日期"), QStringLiteral("备注")});
        g->setColumnWidth(0, 50);
        g->setColumnWidth(1, 90);
        g->setColumnWidth(4, 80);
        g->setColumnWidth(5, 90);
        g->setColumnWidth(6, 80);
        g->setColumnWidth(7, 100);
        g->setColumnWidth(8, 180);
        g->setColumnKind(2, CellKind::DropDown);
        g->setColumnItems(2, {QStringLiteral("套"), QStringLiteral("米"), QStringLiteral("个"),
                              QStringLiteral("平方"), QStringLiteral("块")});
        // This kind takes text from outside its list: the third line below puts 平方/元 here, while
        // the items are just 套/元 and 米/元.
        g->setColumnKind(3, CellKind::DropDownTyped);
        g->setColumnItems(3, {QStringLiteral("套/元"), QStringLiteral("米/元")});
        g->setColumnKind(4, CellKind::Number);
        g->setColumnDecimals(4, 3);
        g->setColumnKind(5, CellKind::Check);
        g->setColumnItems(5, {QStringLiteral("在用"), QStringLiteral("不在用")});
        g->setColumnKind(6, CellKind::Decimal);
        g->setColumnDecimals(6, 4);
        g->setColumnKind(7, CellKind::Date);

        struct Line {
            const char* name;
            const char* unit;
            const char* bill;
            double qty;
            bool inUse;
            const char* rent;
            double day;
            const char* note;
        };
        const Line lines[] = {
            {"钢管", "米", "米/元", 6, true, "0.0080", 43164, "Φ48 × 3.0"},
            {"扣件", "个", "套/元", 1, true, "0.0120", 43165, "直角扣件"},
            {"模板", "平方", "平方/元", 2.976, false, "0.5", 43166, "1.83 × 0.915 米"},
        };
        for (const Line& l : lines) {
            // The number is read before the row is added. Row 0 holds the headers, so the first
            // line is labelled 1 and lands in row 1, and label and row index stay equal.
            const int r = g->appendRow(QString::number(g->rowCount()));
            g->setCellText(r, 1, QString::fromUtf8(l.name));
            g->setCellText(r, 2, QString::fromUtf8(l.unit));
            g->setCellText(r, 3, QString::fromUtf8(l.bill));
            g->setCellNumber(r, 4, l.qty);
            g->setChecked(r, 5, l.inUse);
            g->setCellText(r, 6, QString::fromUtf8(l.rent));
            g->setCellDate(r, 7, l.day);
            g->setCellText(r, 8, QString::fromUtf8(l.note));
        }
        const int k = g->appendRow(QString::number(g->rowCount()));
        // Columns 1 to 3 of the subtotal row become one block, and its text is set through the
        // leftmost cell (k, 1).
        g->mergeRange(k, 1, k, 3);
        g->setCellText(k, 1, QStringLiteral("合并的三格"));
        g->setCellText(k, 4, QStringLiteral("小计："));
        g->setCellNumber(k, 6, 0.5200);
        // The value 255 has just its low byte set, and that byte is the red part. The pixel count
        // at the end relies on this colour.
        g->setRangeTextColor(k, 4, k, 6, Grid::colorFromValue(255));
        g->setRangeReadOnly(0, 1, g->rowCount(), 1);
        g->applyRangeFormatting();

        auto* menu = new PopupMenu(QStringLiteral("功能"), &w);
        menu->addAction(QStringLiteral("插入一行"))
            ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
        menu->addAction(QStringLiteral("删除一行"))
            ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
        menu->addSeparator();
        menu->addAction(QStringLiteral("向上移"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
        menu->addAction(QStringLiteral("向下移"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        menu->addSeparator();
        menu->addAction(QStringLiteral("复制"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        menu->addAction(QStringLiteral("剪切"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
        menu->addAction(QStringLiteral("粘贴"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));

        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Row 2, column 2 is the unit of the second material, a cell in the drop-down column.
        g->setCursorCell(2, 2);
        g->view()->editItem(g->view()->item(1, 1));
        // The menu is placed in screen coordinates, so the point inside the grid's viewport is
        // converted first.
        const QPoint at = g->view()->viewport()->mapToGlobal(QPoint(560, 60));
        menu->popUpAt(at);
        QTRY_VERIFY(menu->isVisible());

        // Grabbing the dialog leaves out the menu, which is a window of its own. It is therefore
        // grabbed separately and painted in at its place relative to the dialog.
        QPixmap shot = w.grab();
        {
            // The inner block ends the painter before the pixmap is read again.
            QPainter p(&shot);
            p.drawPixmap(w.mapFromGlobal(menu->geometry().topLeft()), menu->grab());
        }
        QImage image = shot.toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The comparison adds 1 for a strongly red pixel and 0 otherwise. Pale pixels at
                // the smoothed edges of the letters fail the green and blue limits and do not
                // count.
                red += c.red() > 200 && c.green() < 90 && c.blue() < 90;
            }
        QVERIFY(red > 20);

        // Without the variable the picture goes to a folder that is deleted when the slot ends, so
        // saving is still tested. A folder named by the variable has to exist already, as saving
        // does not create it.
        QTemporaryDir scratch;
        const QString folder = qEnvironmentVariableIsEmpty("HC_SCREENSHOT_DIR")
                                   ? scratch.path()
                                   : qEnvironmentVariable("HC_SCREENSHOT_DIR");
        QVERIFY(shot.save(folder + QStringLiteral("/grid.png")));
    }
};

QTEST_MAIN(TestGridLook)
#include "test_gridlook.moc"
