/*
 * Checks the contract window in its two modes, adding and editing, from what it shows to what it
 * stores. Mode and current contract travel through global state, so a test sets them and seeds the
 * tables before openWindow builds the window. Grids are compared as text through gridRows, tables
 * through the fixture's rows with two fixed queries. A save writes a header, then rent lines, then
 * compensation lines, and either all of it is stored or none. The later tests stop the save with a
 * trigger, a read-only file or folder, or an absent header, and expect a message and unchanged
 * tables.
 */
#include "ContractFixture.h"

#include "data/Stamps.h"
#include "masterdata/ContractStore.h"
#include "masterdata/ContractWindow.h"
#include "platform/text/OleDate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "support/FileModes.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace hc;
using namespace Qt::StringLiterals;
using masterdata::ContractWindow;

namespace {

// The text the fixture's rows gives for a field without value, which keeps such a field apart from
// an empty text.
const QString kNull = u"<null>"_s;

// The rent columns come before the compensation columns, so the unused half of a line reads as a
// run of kNull. Ordering by rowid shows the lines in the order they were written, which the save
// tests rely on.
const QString kPriceLines =
    u"SELECT 合同ID, 客户名称, 材料名称, 材料租金, 单位2, 赔偿材料名称, 赔偿类型, 赔偿价格, 单位1 "
    "FROM 租金与赔偿信息 ORDER BY rowid"_s;
// A new row normally gets a rowid above the largest in use, so a header that is written anew moves
// to the end of this list.
const QString kHeaders =
    u"SELECT 合同ID, 建筑单位名称, 合同开始日期 FROM 合同基本信息 ORDER BY rowid"_s;

// Mode 0 adds and mode 1 edits. The mode has to be set before construction because the window
// takes it from global state; for edit mode the caller sets currentContractId beforehand as well.
// The caller owns the window.
std::unique_ptr<ContractWindow> openWindow(int mode)
{
    globalState().contractWindowMode = mode;
    return std::make_unique<ContractWindow>();
}

// Gives the lines below the header row, each with its running number in field 0; a grid with
// nothing but its header gives an empty list.
QList<QStringList> gridRows(const ui::Grid* g)
{
    QList<QStringList> out;
    for (int r = 1; r < g->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g->columnCount(); ++c) row << g->cellText(r, c);
        out << row;
    }
    return out;
}

// A catalogue and compensation types to take the defaults from.
void addMasterData(test::ContractFixture& f)
{
    // 钢管: two rows in use whose texts differ take the smallest of each ("10" < "9" as texts,
    // "根/元" < "米/元"); the row not in use does not count.
    f.addMaterial(u"钢管"_s, u"3米"_s, u"在用"_s, u"米/元"_s, u"9"_s);
    f.addMaterial(u"钢管"_s, u"6米"_s, u"在用"_s, u"根/元"_s, u"10"_s);
    f.addMaterial(u"钢管"_s, u"1米"_s, u"不在用"_s, u"个/元"_s, u"0.001"_s);
    // 扣件: in use without a default rent.
    f.addMaterial(u"扣件"_s, u"直角"_s, u"在用"_s, u"个/元"_s, QVariant());
    // 模板: no row in use, so no rent line.
    f.addMaterial(u"模板"_s, u"1.2米"_s, u"不在用"_s, u"块/元"_s, u"0.5"_s);
    f.addCompensationType(u"钢管"_s, u"丢失"_s, u"20"_s, u"根/元"_s);
    // The same line twice: the window must show and store both, as compensation types are taken
    // over row by row and not grouped.
    f.addCompensationType(u"钢管"_s, u"丢失"_s, u"20"_s, u"根/元"_s);
    // Without a price the grid shows an empty cell, which a save turns into 0.
    f.addCompensationType(u"扣件"_s, u"损坏"_s, QVariant(), u"个/元"_s);
}

// A stored contract: header, then lines in a mixed order as older saves may have left them.
void addStoredContract(test::ContractFixture& f, const QString& id, const QString& customer)
{
    // addContract appends a midnight time, yet reading the field back gives the day alone,
    // "2019-06-15".
    f.addContract(id, customer, u"2019-06-15"_s);
    // Each kind of line fills its own columns besides the shared 合同ID and 客户名称. Whether 材料名称 or
    // 赔偿材料名称 has a value decides the grid in which a line shows.
    const QString rent =
        u"INSERT INTO 租金与赔偿信息 (合同ID, 客户名称, 材料名称, 材料租金, 单位2) "
        "VALUES (?, ?, ?, ?, ?)"_s;
    const QString compensation =
        u"INSERT INTO 租金与赔偿信息 (合同ID, 客户名称, 赔偿材料名称, 赔偿类型, 赔偿价格, 单位1) "
        "VALUES (?, ?, ?, ?, ?, ?)"_s;
    f.exec(rent, {id, customer, u"钢管"_s, 0.008, u"米/元"_s});
    f.exec(compensation, {id, customer, u"钢管"_s, u"丢失"_s, 25.5, u"根/元"_s});
    f.exec(rent, {id, customer, u"扣件"_s, 0.012, u"个/元"_s});
    f.exec(compensation, {id, customer, u"扣件"_s, u"损坏"_s, QVariant(), u"个/元"_s});
}

}  // namespace

class TestContractWindow : public QObject {
    Q_OBJECT
private slots:
    void layoutAndColumnsInBothModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("add") << 0;
        QTest::newRow("edit") << 1;
    }
    void layoutAndColumnsInBothModes()
    {
        QFETCH(int, mode);
        test::ContractFixture f;
        addMasterData(f);
        addStoredContract(f, u"42"_s, u"甲公司"_s);
        globalState().currentContractId = u"42"_s;
        auto w = openWindow(mode);
        QCOMPARE(w->windowTitle(), u"合同管理"_s);
        QCOMPARE(w->size(), QSize(904, 486));
        QCOMPARE(w->isEditMode(), mode == 1);
        // The window is not shown in this test, so isVisible would be false for each button;
        // isHidden tells what the window itself has hidden.
        QCOMPARE(w->增加合同按钮->isHidden(), mode == 1);
        QCOMPARE(w->修改合同并保存按钮1->isHidden(), mode == 0);
        QCOMPARE(w->按钮刷新品名->isHidden(), mode == 0);
        QVERIFY(w->编辑框合同ID->isReadOnly());
        QVERIFY(!f.records.isOpen());

        ui::Grid* rent = w->高级表格1;
        ui::Grid* comp = w->高级表格2;
        QCOMPARE((QStringList{rent->cellText(0, 0), rent->cellText(0, 1), rent->cellText(0, 2),
                              rent->cellText(0, 3)}),
                 (QStringList{u"序号"_s, u"材料品名"_s, u"材料租金"_s, u"计费单位"_s}));
        QCOMPARE(
            (QStringList{comp->cellText(0, 0), comp->cellText(0, 1), comp->cellText(0, 2),
                         comp->cellText(0, 3), comp->cellText(0, 4)}),
            (QStringList{u"序号"_s, u"赔偿材料名称"_s, u"赔偿类型"_s, u"赔偿价格"_s, u"单位"_s}));
        // A rent such as 0.0095 needs four decimals, while compensation prices get two.
        QCOMPARE(rent->columnKind(2), ui::CellKind::Decimal);
        QCOMPARE(rent->columnDecimals(2), 4);
        QCOMPARE(comp->columnKind(3), ui::CellKind::Decimal);
        QCOMPARE(comp->columnDecimals(3), 2);
        const QStringList units = {u"套/元"_s, u"米/元"_s, u"个/元"_s, u"平方/元"_s, u"块/元"_s,
                                   u"台/元"_s, u"吨/元"_s, u"条/元"_s, u"件/元"_s,   u"根/元"_s};
        QCOMPARE(rent->columnItems(3), units);
        QCOMPARE(comp->columnItems(4), units);
        // Without this check the loops below would pass on grids that hold no lines.
        QVERIFY(rent->rowCount() > 1 && comp->rowCount() > 1);
        for (int r = 1; r < rent->rowCount(); ++r) {
            // The name in a line cannot be typed over; its rent and unit can.
            QVERIFY(rent->isReadOnly(r, 1));
            QVERIFY(!rent->isReadOnly(r, 2) && !rent->isReadOnly(r, 3));
        }
        for (int r = 1; r < comp->rowCount(); ++r) {
            QVERIFY(comp->isReadOnly(r, 1) && comp->isReadOnly(r, 2));
            QVERIFY(!comp->isReadOnly(r, 3) && !comp->isReadOnly(r, 4));
        }
    }

    // A new identifier is drawn again while a header carries it; the lookup matches it whole.
    void identifierLookupMatchesWholeIdentifiers()
    {
        test::ContractFixture f;
        f.addContract(u"42"_s, u"甲公司"_s);
        QVERIFY(masterdata::contractHeaderExists(f.records, u"42"_s));
        // 4 is the beginning of 42, so a match by prefix would find it.
        QVERIFY(!masterdata::contractHeaderExists(f.records, u"4"_s));
        // The quote must count as part of the identifier and neither end an SQL text nor be
        // dropped.
        QVERIFY(!masterdata::contractHeaderExists(f.records, u"42'"_s));
        // In a LIKE comparison a lone % would match 42.
        QVERIFY(!masterdata::contractHeaderExists(f.records, u"%"_s));
        QVERIFY(!f.records.isOpen());
    }

    void addModeTakesTheDefaults()
    {
        test::ContractFixture f;
        addMasterData(f);
        // Taken before the window is built: the identifier must begin with this stamp and consist
        // of digits throughout.
        const QString before = data::dateStampText();
        auto w = openWindow(0);
        QVERIFY(QRegularExpression(u"^\\d+$"_s).match(w->编辑框合同ID->text()).hasMatch());
        QVERIFY(w->编辑框合同ID->text().startsWith(before));
        QCOMPARE(w->日期框1->value(), text::oleToday());
        QVERIFY(w->编辑框1客户名称->text().isEmpty());
        // 钢管 shows 10 and 根/元, the smallest texts among its rows in use; compared as numbers, the
        // rent would be 9. 扣件 comes first though it was added later, its absent rent is an empty
        // cell, and 模板 is left out.
        QCOMPARE(gridRows(w->高级表格1),
                 (QList<QStringList>{{u"1"_s, u"扣件"_s, QString(), u"个/元"_s},
                                     {u"2"_s, u"钢管"_s, u"10"_s, u"根/元"_s}}));
        // Compensation lines follow the order of the table, the repeated one included.
        QCOMPARE(gridRows(w->高级表格2),
                 (QList<QStringList>{{u"1"_s, u"钢管"_s, u"丢失"_s, u"20"_s, u"根/元"_s},
                                     {u"2"_s, u"钢管"_s, u"丢失"_s, u"20"_s, u"根/元"_s},
                                     {u"3"_s, u"扣件"_s, u"损坏"_s, QString(), u"个/元"_s}}));
    }

    void addContractWritesHeaderThenRentThenCompensationLines()
    {
        test::ContractFixture f;
        addMasterData(f);
        auto w = openWindow(0);
        w->show();
        const QString id = w->编辑框合同ID->text();
        // The apostrophe has to reach the header and each line unchanged.
        w->编辑框1客户名称->setText(u"O'Brien 建筑"_s);
        w->日期框1->setValue(text::oleFromDate(QDate(2023, 2, 1)));
        // Row 2 is 钢管, whose default rent 10 gives way to the typed one.
        w->高级表格1->setCellText(2, 2, u"0.008"_s);
        // Clearing this price sets the first 钢管 line apart from its twin, which keeps 20, and puts
        // an empty cell into the save.
        w->高级表格2->setCellText(1, 3, QString());
        QTest::mouseClick(w->增加合同按钮, Qt::LeftButton);

        QCOMPARE(f.human.messages.size(), 1);
        QCOMPARE(f.human.messages[0].text, u"增加完成"_s);
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Information);
        QVERIFY(f.human.messages[0].title.isEmpty());
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));

        QCOMPARE(f.rows(kHeaders), (QList<QStringList>{{id, u"O'Brien 建筑"_s, u"2023-02-01"_s}}));
        const QString c = u"O'Brien 建筑"_s;
        // Empty price cells are stored as 0; the compensation columns of a rent line and the
        // rent columns of a compensation line hold no value.
        QCOMPARE(f.rows(kPriceLines),
                 (QList<QStringList>{
                     {id, c, u"扣件"_s, u"0"_s, u"个/元"_s, kNull, kNull, kNull, kNull},
                     {id, c, u"钢管"_s, u"0.008"_s, u"根/元"_s, kNull, kNull, kNull, kNull},
                     {id, c, kNull, kNull, kNull, u"钢管"_s, u"丢失"_s, u"0"_s, u"根/元"_s},
                     {id, c, kNull, kNull, kNull, u"钢管"_s, u"丢失"_s, u"20"_s, u"根/元"_s},
                     {id, c, kNull, kNull, kNull, u"扣件"_s, u"损坏"_s, u"0"_s, u"个/元"_s}}));
        // The new contract does not become the current one.
        QVERIFY(globalState().currentContractId.isEmpty());
    }

    // A material that is not in use gives no rent line, and there are no compensation types, so
    // both grids hold their header alone. The save still succeeds and writes a header without
    // lines.
    void emptyMasterDataGivesEmptyListsAndAHeaderOnly()
    {
        test::ContractFixture f;
        f.addMaterial(u"模板"_s, u"1.2米"_s, u"不在用"_s, u"块/元"_s, u"0.5"_s);
        auto w = openWindow(0);
        QCOMPARE(w->高级表格1->rowCount(), 1);
        QCOMPARE(w->高级表格2->rowCount(), 1);
        w->编辑框1客户名称->setText(u"  "_s);  // blanks pass the check and are kept
        w->addContract();
        QCOMPARE(f.human.messageTexts(), QStringList{u"增加完成"_s});
        QCOMPARE(f.rows(u"SELECT 建筑单位名称 FROM 合同基本信息"_s),
                 (QList<QStringList>{{u"  "_s}}));
        QVERIFY(f.rows(kPriceLines).isEmpty());
    }

    void emptyCustomerNameIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("add") << 0;
        QTest::newRow("edit") << 1;
    }
    void emptyCustomerNameIsRefused()
    {
        QFETCH(int, mode);
        test::ContractFixture f;
        addMasterData(f);
        addStoredContract(f, u"42"_s, u"甲公司"_s);
        globalState().currentContractId = u"42"_s;
        // Both tables are noted before the window opens, to be compared after the refused save.
        const auto headers = f.rows(kHeaders);
        const auto lines = f.rows(kPriceLines);
        auto w = openWindow(mode);
        w->show();
        w->编辑框1客户名称->clear();
        // A typed value that must survive the refusal; the grid is noted after it is set, not
        // before.
        w->高级表格1->setCellText(1, 2, u"7"_s);
        const QString id = w->编辑框合同ID->text();
        const auto shown = gridRows(w->高级表格1);
        // Each mode has its own save button, the other one being hidden.
        QTest::mouseClick(mode == 0 ? w->增加合同按钮 : w->修改合同并保存按钮1, Qt::LeftButton);

        QCOMPARE(f.human.messages.size(), 1);
        QCOMPARE(f.human.messages[0].text, u"客户名称没有填写"_s);
        QCOMPARE(f.human.messages[0].buttons, ui::Buttons::Ok);
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QVERIFY(f.human.messages[0].title.isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(f.rows(kHeaders), headers);
        QCOMPARE(f.rows(kPriceLines), lines);
        QCOMPARE(gridRows(w->高级表格1), shown);
        // Add mode offers a new identifier; edit mode keeps the contract's.
        if (mode == 0)
            QVERIFY(w->编辑框合同ID->text() != id && !w->编辑框合同ID->text().isEmpty());
        else
            QCOMPARE(w->编辑框合同ID->text(), u"42"_s);
    }

    void clickInTheIdentifierBox_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("add makes a new one") << 0;
        QTest::newRow("edit changes nothing") << 1;
    }
    void clickInTheIdentifierBox()
    {
        QFETCH(int, mode);
        test::ContractFixture f;
        addStoredContract(f, u"42"_s, u"甲公司"_s);
        globalState().currentContractId = u"42"_s;
        auto w = openWindow(mode);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QString before = w->编辑框合同ID->text();
        QTest::mouseClick(w->编辑框合同ID, Qt::LeftButton);
        if (mode == 0)
            QVERIFY(w->编辑框合同ID->text() != before);
        else
            QCOMPARE(w->编辑框合同ID->text(), before);
        // A right click must not make a new identifier. If it did, the second one would change the
        // text noted after the first.
        QTest::mouseClick(w->编辑框合同ID, Qt::RightButton);
        const QString afterRight = w->编辑框合同ID->text();
        QTest::mouseClick(w->编辑框合同ID, Qt::RightButton);
        QCOMPARE(w->编辑框合同ID->text(), afterRight);
    }

    void editModeShowsTheStoredContract()
    {
        test::ContractFixture f;
        addStoredContract(f, u"42"_s, u"甲公司"_s);
        // A second contract, whose lines must not slip into the grids of 42.
        addStoredContract(f, u"43"_s, u"乙公司"_s);
        // A row with both names set shows in both lists, one with neither in none, and an
        // empty name (not without value) still makes a line.
        f.exec(
            u"INSERT INTO 租金与赔偿信息 (合同ID, 材料名称, 材料租金, 单位2, 赔偿材料名称, "
            u"赔偿类型, "
            "赔偿价格, 单位1) VALUES ('42', '方木', 0.3, '根/元', '方木', '丢失', 12.7, '根/元')"_s);
        f.exec(u"INSERT INTO 租金与赔偿信息 (合同ID, 客户名称) VALUES ('42', '甲公司')"_s);
        f.exec(
            u"INSERT INTO 租金与赔偿信息 (合同ID, 材料名称, 单位2) VALUES ('42', '', '个/元')"_s);
        globalState().currentContractId = u"42"_s;
        auto w = openWindow(1);
        QCOMPARE(w->编辑框合同ID->text(), u"42"_s);
        // The name comes from the stored header, as currentCustomerName is empty in this test.
        QCOMPARE(w->编辑框1客户名称->text(), u"甲公司"_s);
        QCOMPARE(w->编辑框1客户名称->cursorPosition(), 0);  // a long name shows its beginning
        QCOMPARE(w->日期框1->value(), text::oleFromDate(QDate(2019, 6, 15)));
        QCOMPARE(gridRows(w->高级表格1),
                 (QList<QStringList>{{u"1"_s, u"钢管"_s, u"0.008"_s, u"米/元"_s},
                                     {u"2"_s, u"扣件"_s, u"0.012"_s, u"个/元"_s},
                                     {u"3"_s, u"方木"_s, u"0.3"_s, u"根/元"_s},
                                     {u"4"_s, QString(), QString(), u"个/元"_s}}));
        QCOMPARE(gridRows(w->高级表格2),
                 (QList<QStringList>{{u"1"_s, u"钢管"_s, u"丢失"_s, u"25.5"_s, u"根/元"_s},
                                     {u"2"_s, u"扣件"_s, u"损坏"_s, QString(), u"个/元"_s},
                                     {u"3"_s, u"方木"_s, u"丢失"_s, u"12.7"_s, u"根/元"_s}}));
        QVERIFY(!f.records.isOpen());
        // The window never changes the current contract.
        QCOMPARE(globalState().currentContractId, u"42"_s);
        QVERIFY(globalState().currentCustomerName.isEmpty());
    }

    void editModeReplacesTheContractUnderItsIdentifier()
    {
        test::ContractFixture f;
        addStoredContract(f, u"42"_s, u"甲公司"_s);
        addStoredContract(f, u"43"_s, u"乙公司"_s);
        // This order and the payment below refer to contract 42 from other tables; replacing the
        // contract must not take them along.
        f.exec(
            u"INSERT INTO 出入库管理模块 (合同ID, 出入库ID, 客户名称) VALUES ('42', 'DH1', '甲公司')"_s);
        f.exec(
            u"INSERT INTO 收付款管理 (合同ID, 客户名称, 收付款金额) VALUES ('42', '甲公司', 500)"_s);
        // Rows 0 to 3 belong to 42 and rows 4 to 7 to 43, so mid(4) keeps the four lines that the
        // save must not touch.
        const auto other = f.rows(kPriceLines + u""_s).mid(4);  // the lines of 43
        globalState().currentContractId = u"42"_s;
        globalState().currentCustomerName = u"甲公司"_s;
        {
            auto w = openWindow(1);
            w->show();
            w->编辑框1客户名称->setText(u"甲公司（新）"_s);
            w->日期框1->setValue(text::oleFromDate(QDate(2020, 1, 2)));
            // Row 1 of the rent grid is 钢管; row 2 of the compensation grid is 扣件, whose price had
            // no value until now.
            w->高级表格1->setCellText(1, 2, u"0.0095"_s);
            w->高级表格2->setCellText(2, 3, u"3.5"_s);
            QTest::mouseClick(w->修改合同并保存按钮1, Qt::LeftButton);
            QCOMPARE(f.human.messageTexts(), QStringList{u"增加完成"_s});
            QVERIFY(!w->isVisible());
        }
        const QString c = u"甲公司（新）"_s;
        // 42 now follows 43: its header was removed and written anew, not changed in place.
        QCOMPARE(f.rows(kHeaders), (QList<QStringList>{{u"43"_s, u"乙公司"_s, u"2019-06-15"_s},
                                                       {u"42"_s, c, u"2020-01-02"_s}}));
        QCOMPARE(f.rows(kPriceLines).mid(0, 4), other);
        // These lines were stored with rent and compensation alternating; after the save both rent
        // lines come first.
        QCOMPARE(
            f.rows(kPriceLines).mid(4),
            (QList<QStringList>{
                {u"42"_s, c, u"钢管"_s, u"0.0095"_s, u"米/元"_s, kNull, kNull, kNull, kNull},
                {u"42"_s, c, u"扣件"_s, u"0.012"_s, u"个/元"_s, kNull, kNull, kNull, kNull},
                {u"42"_s, c, kNull, kNull, kNull, u"钢管"_s, u"丢失"_s, u"25.5"_s, u"根/元"_s},
                {u"42"_s, c, kNull, kNull, kNull, u"扣件"_s, u"损坏"_s, u"3.5"_s, u"个/元"_s}}));
        // Orders and payments stay attached; they keep the name they were written with.
        QCOMPARE(f.rows(u"SELECT 合同ID, 客户名称 FROM 出入库管理模块"_s),
                 (QList<QStringList>{{u"42"_s, u"甲公司"_s}}));
        QCOMPARE(f.rows(u"SELECT 合同ID FROM 收付款管理"_s), (QList<QStringList>{{u"42"_s}}));
        // The save does not update global state: the name that was current stays, though the
        // header has a new one.
        QCOMPARE(globalState().currentCustomerName, u"甲公司"_s);

        // Opened again, the contract shows as it was saved.
        auto again = openWindow(1);
        QCOMPARE(again->编辑框1客户名称->text(), c);
        QCOMPARE(again->高级表格1->cellText(1, 2), u"0.0095"_s);
        QCOMPARE(again->高级表格2->cellText(2, 3), u"3.5"_s);
    }

    void resetPricesRefillsFromTheMasterData()
    {
        test::ContractFixture f;
        addMasterData(f);
        addStoredContract(f, u"42"_s, u"甲公司"_s);
        globalState().currentContractId = u"42"_s;
        auto w = openWindow(1);
        w->show();
        QTest::mouseClick(w->按钮刷新品名, Qt::LeftButton);
        QVERIFY(f.human.messages.isEmpty());
        // The header and two rent lines, then the header and three compensation lines; the stored
        // contract had two of each.
        QCOMPARE(w->高级表格1->rowCount(), 3);
        QCOMPARE(w->高级表格2->rowCount(), 4);
        // 钢管 has moved from row 1 to row 2, and the default rent 10 has replaced the contract's
        // own 0.008.
        QCOMPARE(w->高级表格1->cellText(2, 2), u"10"_s);
        // Lines made by the refill need the same read-only cells as those made on opening.
        QVERIFY(w->高级表格1->isReadOnly(2, 1) && w->高级表格2->isReadOnly(3, 2));
        QCOMPARE(f.rows(kPriceLines).size(), 4);  // nothing stored yet
        w->saveEditedContract();
        // Five lines replace the four, and the empty rent and price of 扣件 are stored as 0.
        QCOMPARE(f.rows(u"SELECT 材料名称, 材料租金, 赔偿材料名称, 赔偿价格 FROM 租金与赔偿信息 "
                        "WHERE 合同ID='42' ORDER BY rowid"_s),
                 (QList<QStringList>{{u"扣件"_s, u"0"_s, kNull, kNull},
                                     {u"钢管"_s, u"10"_s, kNull, kNull},
                                     {kNull, kNull, u"钢管"_s, u"20"_s},
                                     {kNull, kNull, u"钢管"_s, u"20"_s},
                                     {kNull, kNull, u"扣件"_s, u"0"_s}}));
    }

    // A save that fails midway stores nothing: the old contract stays whole and the window
    // stays open with a message in place of "增加完成".
    void failureMidSaveLeavesTheStoredContract_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("add") << 0;
        QTest::newRow("edit") << 1;
    }
    void failureMidSaveLeavesTheStoredContract()
    {
        QFETCH(int, mode);
        test::ContractFixture f;
        addMasterData(f);
        // Added last, so the refused line is the fourth and final compensation line: the header,
        // the rent lines and three compensation lines are written before the save fails.
        f.addCompensationType(u"扣件"_s, u"坏"_s, u"1"_s, u"个/元"_s);
        addStoredContract(f, u"42"_s, u"甲公司"_s);
        // In SQLite, RAISE(ABORT) takes back the one insert but leaves the transaction open, so
        // undoing the earlier writes is up to the save.
        QVERIFY(f.exec(
            u"CREATE TRIGGER refuse BEFORE INSERT ON 租金与赔偿信息 WHEN NEW.赔偿类型 = '坏' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
        const auto headers = f.rows(kHeaders);
        const auto lines = f.rows(kPriceLines);
        globalState().currentContractId = u"42"_s;
        auto w = openWindow(mode);
        w->show();
        // Contract 42 has no line of type 坏, so edit mode needs the refill to bring it into the
        // grid. Add mode has it from the start but needs a customer name, or the save would be
        // refused earlier.
        if (mode == 1)
            w->resetContractPrices();
        else
            w->编辑框1客户名称->setText(u"丙公司"_s);
        // Makes sure the line to be refused is in the grid; without it the save would succeed.
        QCOMPARE(w->高级表格2->cellText(4, 2), u"坏"_s);
        mode == 0 ? w->addContract() : w->saveEditedContract();

        QCOMPARE(f.human.messages.size(), 1);
        // The text depends on the mode: add mode says that nothing was written, edit mode that the
        // old contract is unchanged.
        QCOMPARE(f.human.messages[0].text,
                 mode == 0 ? u"合同保存失败，没有写入任何内容。请稍后再试。"_s
                           : u"合同保存失败，原来的合同没有改变。请稍后再试。"_s);
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QVERIFY(w->isVisible());
        QCOMPARE(f.rows(kHeaders), headers);
        QCOMPARE(f.rows(kPriceLines), lines);
        // SQLite does not nest BEGIN, so a transaction left open would stand in the way of the
        // next save on this connection.
        QVERIFY(!f.database.connection().inTransaction());

        // Once the cause is gone, the same window saves.
        QVERIFY(f.exec(u"DROP TRIGGER refuse"_s));
        // Emptied so that the check below sees the message of the second save alone.
        f.human.messages.clear();
        mode == 0 ? w->addContract() : w->saveEditedContract();
        QCOMPARE(f.human.messageTexts(), QStringList{u"增加完成"_s});
    }

    void readOnlyDatabaseNamesTheCause_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("folder");
        QTest::newRow("add, read-only file") << 0 << false;
        QTest::newRow("edit, read-only file") << 1 << false;
        // SQLite normally keeps its journal beside the database file, so a read-only folder can
        // stop a save although the file itself is writable.
        QTest::newRow("add, read-only folder") << 0 << true;
        QTest::newRow("edit, read-only folder") << 1 << true;
    }
    void readOnlyDatabaseNamesTheCause()
    {
        QFETCH(int, mode);
        QFETCH(bool, folder);
        test::ContractFixture f;
        addMasterData(f);
        addStoredContract(f, u"42"_s, u"甲公司"_s);
        const auto headers = f.rows(kHeaders);
        const auto lines = f.rows(kPriceLines);
        globalState().currentContractId = u"42"_s;
        db::Connection& c = f.database.connection();
        // The connection is closed before the permissions change and opened again afterwards, so
        // that SQLite meets the read-only file or folder from the start.
        c.close();
        const QString target = folder ? f.database.folder() : f.database.path();
        const auto writable = QFile::permissions(target);
        // Qt has separate flags for the file's owner and for the current user, so both are
        // cleared; the other permissions stay as they were.
        QVERIFY(QFile::setPermissions(
            target, writable & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser)));
        {
            test::FileModesBind modes;
            // Opening must still succeed, and the window can read its data; the lack of write
            // access shows at the save.
            QVERIFY(c.open(f.database.path(), f.database.password()));
            auto w = openWindow(mode);
            w->show();
            if (mode == 1)
                w->resetContractPrices();
            else
                w->编辑框1客户名称->setText(u"丙公司"_s);
            mode == 0 ? w->addContract() : w->saveEditedContract();
            // The first sentence says what became of the contract in this mode, the next ones name
            // the cause and what the person can do.
            QCOMPARE(f.human.messageTexts(),
                     QStringList{(mode == 0 ? u"合同保存失败，没有写入任何内容。"_s
                                            : u"合同保存失败，原来的合同没有改变。"_s) +
                                 u"数据库文件或它所在的文件夹是只读的，不能写入。"
                                 "请关闭软件，把它们改为可写后再保存。"_s});
            QVERIFY(w->isVisible());
        }
        // By now the window has been destroyed with the inner block; the noted permissions come
        // back before the tables are read again.
        QVERIFY(QFile::setPermissions(target, writable));
        QCOMPARE(f.rows(kHeaders), headers);
        QCOMPARE(f.rows(kPriceLines), lines);
    }

    // The current contract was deleted elsewhere while it stayed current: nothing to show and
    // nothing to replace.
    void editModeWithoutHeaderRefusesToSave()
    {
        test::ContractFixture f;
        addMasterData(f);
        globalState().currentContractId = u"42"_s;
        auto w = openWindow(1);
        w->show();
        // The box is filled from the header that was found, not from currentContractId, so it
        // stays empty instead of showing 42.
        QVERIFY(w->编辑框合同ID->text().isEmpty());
        QVERIFY(w->编辑框1客户名称->text().isEmpty());
        // With no stored start date to show, the date box falls back to today.
        QCOMPARE(w->日期框1->value(), text::oleToday());
        QCOMPARE(w->高级表格1->rowCount(), 1);
        QCOMPARE(w->高级表格2->rowCount(), 1);
        // The refill gives the grids lines and the name below passes the check for an empty one,
        // so the absent header is the reason left for refusing.
        w->resetContractPrices();
        w->编辑框1客户名称->setText(u"甲公司"_s);
        w->saveEditedContract();
        QCOMPARE(f.human.messages.size(), 1);
        QCOMPARE(f.human.messages[0].text,
                 u"这个合同已经不存在（可能已被删除），不能保存。请关闭窗口后重新选择合同。"_s);
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QVERIFY(w->isVisible());
        // An edit must not create a contract: neither a header nor a price line may appear.
        QVERIFY(f.rows(kHeaders).isEmpty());
        QVERIFY(f.rows(kPriceLines).isEmpty());
        // The window leaves the outdated choice in place; the message asks the person to choose a
        // contract again.
        QCOMPARE(globalState().currentContractId, u"42"_s);
    }
};

QTEST_MAIN(TestContractWindow)
#include "test_contractwindow.moc"
