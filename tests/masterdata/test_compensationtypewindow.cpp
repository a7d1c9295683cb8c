/*
 * Drives the compensation type window through its own controls and checks the grid, the messages
 * shown to the user and the records left in the table. A test fills the fixture, sets up a refusal
 * if it needs one, and only then constructs the window, because the window reads the table while
 * it opens. Grid row 0 is the header and column 0 a running number, so record n of kTypes, counted
 * from 0, stands in grid row n + 1 and its field k in column k + 1. Saving and deleting both
 * depend on that pairing of rows and records.
 */
#include "CatalogueFixture.h"

#include "masterdata/CompensationTypeWindow.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace hc;
using masterdata::CompensationTypeWindow;
using test::gridColumn;
using test::gridRow;
using test::strings;

namespace {

const QString kTable = QStringLiteral("赔偿类型模块");

// The fields stand in the order of grid columns 1 to 4, so a record compares directly with a grid
// row. The second record has no price, which must stay an empty text all the way through.
const QList<QStringList> kTypes = {
    strings({"钢管", "丢失", "20", "根/元"}),
    strings({"扣件", "损坏", "", "个/元"}),
    strings({"模板", "丢失", "35.5", "块/元"}),
};

QStringList comboItems(const QComboBox* c)
{
    QStringList texts;
    for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    return texts;
}

// A text that is not in the list gives findText() == -1, and index -1 clears the choice.
// addChecksItsInput uses this to leave a box unchosen by passing an empty text.
void choose(QComboBox* c, const QString& text)
{
    c->setCurrentIndex(c->findText(text));
}

}  // namespace

// In each test the fixture is declared before the window, so the window is destroyed first, while
// the records it uses still exist. Slots ending in _data supply the rows for the slot of the same
// name.
class TestCompensationTypeWindow : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheTypesInTableOrder()
    {
        test::CatalogueFixture f;
        // Four rows give three names: 钢管 occurs twice and keeps the place of its first row, and 扣件
        // and 模板 are listed although they are marked 不在用.
        QVERIFY(f.addMaterials({strings({"钢管", "6米", "根", "6", "在用"}),
                                strings({"扣件", "直角", "个", "1", "不在用"}),
                                strings({"钢管", "3米", "根", "3", "在用"}),
                                strings({"模板", "1米", "块", "1", "不在用"})}));
        QVERIFY(f.addCompensationTypes(kTypes));
        CompensationTypeWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("赔偿管理"));
        QCOMPARE(w.size(), QSize(631, 360));
        QCOMPARE(w.高级表格1->geometry(), QRect(8, 8, 384, 312));
        QCOMPARE(w.按钮1->text(), QStringLiteral("添加"));
        QCOMPARE(w.保存1->text(), QStringLiteral("保存"));

        // Every catalogue name once, in table order, those not in use too; nothing chosen.
        QCOMPARE(comboItems(w.组合框1), strings({"钢管", "扣件", "模板"}));
        // A QComboBox makes its first entry current when an empty list is filled, so -1 has to be
        // set on purpose. Otherwise a user could add a type for a product never chosen.
        QCOMPARE(w.组合框1->currentIndex(), -1);
        QCOMPARE(comboItems(w.组合框2), strings({"块/元", "个/元", "根/元", "套/元", "米/元"}));
        QCOMPARE(w.组合框2->currentIndex(), -1);
        QCOMPARE(w.编辑框默认单价->kind(), ui::NumberEdit::Kind::Decimal);

        ui::Grid& g = *w.高级表格1;
        // gridRow() starts at column 1, so the heading of the number column is put in front by
        // hand.
        QCOMPARE(QStringList(g.cellText(0, 0)) + gridRow(g, 0),
                 strings({"序号", "品名", "赔偿类型", "默认单价", "单位"}));
        QCOMPARE(g.columnKind(3), ui::CellKind::Decimal);
        QCOMPARE(g.columnDecimals(3), 3);
        QCOMPARE(gridColumn(g, 0), strings({"1", "2", "3"}));
        for (int r = 1; r <= 3; ++r) QCOMPARE(gridRow(g, r), kTypes[r - 1]);
        // The recordset stays open behind the grid for as long as the window lives, one record for
        // each row below the header.
        QVERIFY(f.records.isOpen());
        QCOMPARE(f.records.recordCount(), 3);
    }

    void anEmptyTableShowsTheHeaderOnly()
    {
        test::CatalogueFixture f;
        CompensationTypeWindow w;
        QCOMPARE(w.高级表格1->rowCount(), 1);
        QVERIFY(w.组合框1->count() == 0);
        // With no rows to write, saving is silent: neither success nor failure is reported. The
        // exact message list compared after the delete also relies on this.
        QTest::mouseClick(w.保存1, Qt::LeftButton);
        QVERIFY(f.human.messages.isEmpty());
        // There is no record row to stand on, so the action asks for a selection and stops before
        // its usual confirmation.
        w.删除一行->trigger();
        QCOMPARE(f.human.messageTexts(), strings({"请先选中一条要删除的记录。"}));
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Question);
        QVERIFY(f.human.messages[0].title.isEmpty());
    }

    void addChecksItsInput_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no product") << ""
                                    << "根/元"
                                    << "丢失"
                                    << "还没有选中品名";
        QTest::newRow("no unit") << "钢管"
                                 << ""
                                 << "丢失"
                                 << "还没有选中单位";
        QTest::newRow("no kind") << "钢管"
                                 << "根/元"
                                 << ""
                                 << "还没有填写型号类型";
        // Everything is missing, yet just the product message is expected: the product is checked
        // first and the first failure ends the checks.
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "还没有选中品名";
    }
    void addChecksItsInput()
    {
        QFETCH(QString, product);
        QFETCH(QString, unit);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        test::CatalogueFixture f;
        // The product box is filled from the catalogue, so 钢管 must be there. Without it choose()
        // would select nothing and each data row would report a missing product.
        QVERIFY(f.addMaterials({strings({"钢管"})}));
        CompensationTypeWindow w;
        choose(w.组合框1, product);
        choose(w.组合框2, unit);
        w.编辑框1->setText(kind);
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts(), QStringList{message});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QVERIFY(f.human.messages[0].title.isEmpty());
        QVERIFY(f.compensationTypes().isEmpty());
    }

    void addStoresTheTextsAsTheyStand()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials({strings({"钢管"}), strings({"扣件"})}));
        QVERIFY(f.addCompensationTypes({kTypes[0]}));
        CompensationTypeWindow w;
        // An edit left unsaved in the grid. Adding must not write it, and the rebuild from the
        // table drops it, which the comparison of row 1 with kTypes[0] shows.
        w.高级表格1->setCellText(1, 2, QStringLiteral("not saved"));
        choose(w.组合框1, QStringLiteral("扣件"));
        choose(w.组合框2, QStringLiteral("个/元"));
        // The blanks around the text are deliberate: they are neither trimmed nor refused, and
        // come back in the stored record.
        w.编辑框1->setText(QStringLiteral(" 丢失 "));
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        // The same type once more: both are kept.
        QTest::mouseClick(w.按钮1, Qt::LeftButton);

        // The price box is never filled here, so the third field is expected empty rather than 0.
        const QStringList added = strings({"扣件", " 丢失 ", "", "个/元"});
        QCOMPARE(f.compensationTypes(), (QList<QStringList>{kTypes[0], added, added}));
        QCOMPARE(f.human.messageTexts(), strings({"添加成功", "添加成功"}));
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Information);
        QVERIFY(f.human.messages[0].title.isEmpty());
        // Rebuilt from the table, the empty price an empty cell; the input is kept.
        ui::Grid& g = *w.高级表格1;
        QCOMPARE(gridColumn(g, 0), strings({"1", "2", "3"}));
        QCOMPARE(gridRow(g, 1), kTypes[0]);
        QCOMPARE(gridRow(g, 3), added);
        QCOMPARE(w.编辑框1->text(), QStringLiteral(" 丢失 "));
        QCOMPARE(w.组合框1->currentText(), QStringLiteral("扣件"));
    }

    void aFailedAddStoresNothingAndSaysSo()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials({strings({"钢管"})}));
        QVERIFY(f.addCompensationTypes({kTypes[0]}));
        // Must be in place before the click: from here on the table rejects a record whose 赔偿类型 is
        // 坏, while other values still pass.
        QVERIFY(f.refuse(kTable, QStringLiteral("赔偿类型"), QStringLiteral("坏")));
        CompensationTypeWindow w;
        choose(w.组合框1, QStringLiteral("钢管"));
        choose(w.组合框2, QStringLiteral("根/元"));
        w.编辑框1->setText(QStringLiteral("坏"));
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts(), strings({"添加失败，这个赔偿类型没有保存。"}));
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(f.human.messages[0].title, QStringLiteral("错误"));
        QCOMPARE(f.compensationTypes(), QList<QStringList>{kTypes[0]});
        QCOMPARE(w.高级表格1->rowCount(), 2);

        // The same window must be able to add after a failure. The numbers 1 and 2 at the end show
        // that no half-made record was left between the two good ones.
        w.编辑框1->setText(QStringLiteral("丢失"));
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts().last(), QStringLiteral("添加成功"));
        QCOMPARE(f.compensationTypes().size(), 2);
        QCOMPARE(gridColumn(*w.高级表格1, 0), strings({"1", "2"}));
    }

    void saveWritesEveryRowOverItsRecord()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addCompensationTypes(kTypes));
        CompensationTypeWindow w;
        ui::Grid& g = *w.高级表格1;
        // The three edits cover a replaced text, an empty price that gets a value and a price that
        // is emptied, each in a different row, so one click has to write them all.
        g.setCellText(1, 1, QStringLiteral("钢管2"));
        g.setCellText(2, 3, QStringLiteral("7.5"));
        g.setCellText(3, 3, QString());
        QTest::mouseClick(w.保存1, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts(), strings({"保存成功"}));
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QVERIFY(f.human.messages[0].title.isEmpty());
        QCOMPARE(f.compensationTypes(),
                 (QList<QStringList>{strings({"钢管2", "丢失", "20", "根/元"}),
                                     strings({"扣件", "损坏", "7.5", "个/元"}),
                                     strings({"模板", "丢失", "", "块/元"})}));
        QCOMPARE(g.cellText(1, 1), QStringLiteral("钢管2"));
    }

    // Pairs a grid column with the table field it is saved to, once for the first text column and
    // once for the last.
    void aSaveThatFailsMidwayLeavesTheTableAsBefore_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");
        QTest::newRow("品名") << 1 << "赔偿材料名称";
        QTest::newRow("单位") << 4 << "单位";
    }
    void aSaveThatFailsMidwayLeavesTheTableAsBefore()
    {
        QFETCH(int, column);
        QFETCH(QString, field);
        test::CatalogueFixture f;
        QVERIFY(f.addCompensationTypes(kTypes));
        QVERIFY(f.refuse(kTable, field, QStringLiteral("坏")));
        CompensationTypeWindow w;
        ui::Grid& g = *w.高级表格1;
        // Rows 1 and 3 hold valid changes around the refused row 2. If rows were kept one by one,
        // the change in row 1 would survive the failure.
        g.setCellText(1, 2, QStringLiteral("changed"));
        g.setCellText(2, column, QStringLiteral("坏"));
        g.setCellText(3, 2, QStringLiteral("changed"));
        QTest::mouseClick(w.保存1, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts(), strings({"保存失败"}));
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(f.human.messages[0].title, QStringLiteral("错误"));
        QCOMPARE(f.compensationTypes(), kTypes);
        // The edits stay in the grid after the failure, so the user can correct the one bad cell
        // and save again without retyping.
        QCOMPARE(g.cellText(1, 2), QStringLiteral("changed"));

        // Puts back the stored text: for column 4 this is kTypes[1][3], "个/元". The second save
        // then also writes the change still waiting in row 1.
        g.setCellText(2, column, kTypes[1][column - 1]);
        QTest::mouseClick(w.保存1, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts().last(), QStringLiteral("保存成功"));
        QCOMPARE(f.compensationTypes()[0][1], QStringLiteral("changed"));
        QCOMPARE(f.compensationTypes().size(), 3);
    }

    void deletingRowRRemovesTheRecordAtRMinusOne_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 1;
        QTest::newRow("second") << 2;
        QTest::newRow("last") << 3;
    }
    void deletingRowRRemovesTheRecordAtRMinusOne()
    {
        QFETCH(int, row);
        test::CatalogueFixture f;
        QVERIFY(f.addCompensationTypes(kTypes));
        CompensationTypeWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ui::Grid& g = *w.高级表格1;
        // The left click puts the cursor on the row, the right click opens the menu there. The
        // delete action works on the cursor row, as cancelledDeleteKeepsTheRecord shows by setting
        // the cursor without a click.
        test::clickCell(g, row, 1);
        test::clickCell(g, row, 1, Qt::RightButton);
        QTRY_VERIFY(w.功能->isVisible());
        // The menu opens with its corner at the click point, so the cell centre has to be
        // converted from viewport to screen coordinates.
        QCOMPARE(w.功能->geometry().topLeft(),
                 g.view()->viewport()->mapToGlobal(test::cellCenter(g, row, 1)));
        QCOMPARE(w.功能->actions().size(), 1);
        QTest::mouseClick(w.功能, Qt::LeftButton, {}, w.功能->actionGeometry(w.删除一行).center());
        QTRY_VERIFY(!w.功能->isVisible());

        QCOMPARE(f.human.messageTexts(),
                 strings({"你确定要删除这条记录吗？删除后不能恢复。", "删除成功"}));
        QCOMPARE(f.human.messages[0].buttons, ui::Buttons::OkCancel);
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(f.human.messages[1].icon, ui::Icon::None);
        // Row 2, for example, removes index 1 and leaves 钢管 and 模板, which must then be numbered 1
        // and 2 without a gap.
        QList<QStringList> left = kTypes;
        left.removeAt(row - 1);
        QCOMPARE(f.compensationTypes(), left);
        QCOMPARE(gridColumn(g, 0), strings({"1", "2"}));
        QCOMPARE(gridRow(g, 1), left[0]);
        QCOMPARE(gridRow(g, 2), left[1]);
    }

    void cancelledDeleteKeepsTheRecord()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addCompensationTypes(kTypes));
        CompensationTypeWindow w;
        w.高级表格1->setCursorCell(2, 1);
        // The answer is queued before the trigger because the question is asked inside it. One
        // message in total means that no success text followed.
        f.human.answerNext(ui::Answer::Cancel);
        w.删除一行->trigger();
        QCOMPARE(f.human.messages.size(), 1);
        QCOMPARE(f.compensationTypes(), kTypes);
    }

    void closingReleasesTheRecordsetAndKeepsTheTable()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addCompensationTypes(kTypes));
        {
            // The inner block destroys the window while the fixture is still alive, so the state
            // of the recordset can be checked afterwards. The unsaved edit must vanish with the
            // window.
            CompensationTypeWindow w;
            w.高级表格1->setCellText(1, 1, QStringLiteral("changed"));
            QVERIFY(f.records.isOpen());
        }
        QVERIFY(!f.records.isOpen());
        QCOMPARE(f.compensationTypes(), kTypes);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCompensationTypeWindow)
#include "test_compensationtypewindow.moc"
