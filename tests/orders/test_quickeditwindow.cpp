/*
 * Checks that building a QuickEditWindow loads the 出入库 table into globalState().quickEditRows
 * while the window's tree stays without items. Each test makes a ContractFixture first, fills the
 * table through addLine, opens the window and compares the shared list as text made by described.
 * That list is global and outlives the window that filled it, so the tests also check that a new
 * window replaces it. The last test opens the window through an action of MainWindow, after
 * initTestCase has registered the program's windows.
 */
#include "masterdata/ContractFixture.h"

#include "orders/QuickEditWindow.h"
#include "platform/text/OleDate.h"
#include "shell/MainWindow.h"
#include "shell/WindowCatalog.h"

#include <QAction>
#include <QDate>
#include <QTreeWidget>
#include <QtTest>

using namespace hc;
using namespace Qt::StringLiterals;
using orders::QuickEditWindow;

namespace {

// The values must come in the order of the column list, ten in all. A failing QVERIFY returns only
// from this helper, so the calling test runs on.
void addLine(test::ContractFixture& f, const QVariantList& values)
{
    QVERIFY(
        f.exec(u"INSERT INTO 出入库 (合同ID, 出入库ID, 客户名称, 日期, 出入库, 品名, 规格, "
               "数量, 单位, 换算数量) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
               values));
}

// One text per row lets a single QCOMPARE check all fields and the row order. An empty spare shows
// as two bars in a row, as in 入库||2024-03-02.
QStringList described(const QList<QuickEditRow>& rows)
{
    QStringList out;
    for (const QuickEditRow& r : rows)
        out << QStringList{r.合同ID,
                           r.出入库ID,
                           r.客户名称,
                           r.出入库,
                           r.spare,
                           text::dateFromOle(r.日期).toString(u"yyyy-MM-dd"_s),
                           r.品名,
                           r.规格,
                           QString::number(r.数量),
                           QString::number(r.换算数量),
                           r.单位}
                   .join(u'|');
    return out;
}

}  // namespace

class TestQuickEditWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { shell::registerProgramWindows(); }

    void emptyTableGivesAnEmptyList()
    {
        test::ContractFixture f;
        // This stale row is planted before the window opens: with no table rows to load, the list
        // must still be cleared.
        QuickEditRow old;
        old.合同ID = u"old"_s;
        globalState().quickEditRows.append(old);
        QuickEditWindow w;
        QCOMPARE(w.windowTitle(), u"出入库快速修改"_s);
        QCOMPARE(w.size(), QSize(990, 581));
        QCOMPARE(w.树型框1->geometry(), QRect(0, 8, 344, 528));
        QCOMPARE(w.树型框1->topLevelItemCount(), 0);
        QVERIFY(globalState().quickEditRows.isEmpty());
        QVERIFY(!f.records.isOpen());
    }

    // Every line of every contract, in table order; a second opening leaves its own list only.
    void linesOfEveryContractInTableOrder()
    {
        test::ContractFixture f;
        addLine(f, {u"42"_s, u"DH2"_s, u"甲公司"_s, u"2024-03-02 00:00:00"_s, u"入库"_s, u"钢管"_s,
                    u"6米"_s, 12.5, u"根"_s, 6});
        addLine(f, {u"7"_s, u"DH1"_s, u"乙公司"_s, u"2024-01-05 00:00:00"_s, u"出库"_s, u"扣件"_s,
                    u"直角"_s, 300, u"个"_s, 1});
        // A null date reads as 0, which is 1899-12-30 as an OLE date, and a null 数量 as 0.
        addLine(f, {u"42"_s, u"DH2"_s, u"甲公司"_s, QVariant(), u"入库"_s, u"钢管"_s, u"3米"_s,
                    QVariant(), u"根"_s, 0.1});
        {
            QuickEditWindow first;
            QCOMPARE(described(globalState().quickEditRows),
                     (QStringList{u"42|DH2|甲公司|入库||2024-03-02|钢管|6米|12.5|6|根"_s,
                                  u"7|DH1|乙公司|出库||2024-01-05|扣件|直角|300|1|个"_s,
                                  u"42|DH2|甲公司|入库||1899-12-30|钢管|3米|0|0.1|根"_s}));
            QCOMPARE(first.树型框1->topLevelItemCount(), 0);
        }
        // Only contract 7 is left, so a window that appended to the list would show four rows here
        // instead of one.
        QVERIFY(f.exec(u"DELETE FROM 出入库 WHERE 合同ID='42'"_s));
        QuickEditWindow second;
        QCOMPARE(described(globalState().quickEditRows),
                 (QStringList{u"7|DH1|乙公司|出库||2024-01-05|扣件|直角|300|1|个"_s}));
        QCOMPARE(second.树型框1->topLevelItemCount(), 0);
    }

    void openedFromTheHiddenMenuItem()
    {
        test::ContractFixture f;
        addLine(f, {u"1"_s, u"DH1"_s, u"甲公司"_s, QVariant(), u"出库"_s, u"钢管"_s, u"6米"_s, 1,
                    u"根"_s, 6});
        shell::MainWindow w;
        QVERIFY(!w.出租与回收单修改->isVisible());
        w.出租与回收单修改->trigger();
        QCOMPARE(f.human.openedClasses, QStringList{u"hc::orders::QuickEditWindow"_s});
        QCOMPARE(f.human.openedTitles, QStringList{u"出入库快速修改"_s});
        // The single row shows that the load also runs when the window is opened by the action.
        QCOMPARE(globalState().quickEditRows.size(), 1);
    }
};

QTEST_MAIN(TestQuickEditWindow)
#include "test_quickeditwindow.moc"
