// One office scene from the catalogue to the rent statement, every step through the window
// the user works in. Beyond each save's own message, only the statements' figures, worked out
// by hand below, are checked, so that a fault anywhere on the road (what a window writes, what
// the statement reads back) shows here.
#include "orders/OrderFixture.h"
#include "settlement/SettlementFixture.h"

#include "masterdata/CompensationTypeWindow.h"
#include "masterdata/ContractWindow.h"
#include "masterdata/MaterialWindow.h"
#include "orders/PaymentWindow.h"
#include "platform/report/ReportFixtures.h"
#include "platform/report/ReportObject.h"
#include "settlement/SettlementWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

using namespace hc;
using namespace Qt::StringLiterals;

class TestOrdersToStatement : public QObject {
    Q_OBJECT
private slots:
    void twoMonthsOfOneContract();
};

void TestOrdersToStatement::twoMonthsOfOneContract()
{
    // The contract (C1, 甲建筑公司) exists and is the current one, as the chooser leaves it.
    test::OrderFixture f;
    test::installStatementReports(f.database);

    // The catalogue: 钢管 6米 counts 6 米 a piece, 扣件 one 个.
    {
        masterdata::MaterialWindow w;
        auto add = [&](const QString& name, const QString& spec, const QString& unit,
                       const QString& factor, const QString& billing, const QString& rent) {
            w.编辑框品名->setText(name);
            w.编辑框规格->setText(spec);
            w.组合框2单位->setEditText(unit);
            w.组合框1是否在用->setCurrentIndex(0);  // 在用
            w.编辑框数量->setText(factor);
            w.组合框2计费单位->setEditText(billing);
            w.编辑框默认租金->setText(rent);
            QTest::mouseClick(w.增加材料, Qt::LeftButton);
        };
        add(u"钢管"_s, u"6米"_s, u"根"_s, u"6"_s, u"米/元"_s, u"0.01"_s);
        add(u"扣件"_s, u"直角"_s, u"个"_s, u"1"_s, u"个/元"_s, u"0.3"_s);
    }
    // One compensation type: a lost 扣件, 3 by default.
    {
        masterdata::CompensationTypeWindow w;
        w.组合框1->setCurrentIndex(w.组合框1->findText(u"扣件"_s));
        w.组合框2->setCurrentIndex(w.组合框2->findText(u"个/元"_s));
        w.编辑框1->setText(u"丢失"_s);
        w.编辑框默认单价->setText(u"3"_s);
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
    }

    // The agreed prices: the contract is opened for editing, takes the catalogue's defaults
    // and gets its own rents (扣件 0.5, 钢管 0.012 a 米 a day) and compensation price (4).
    {
        globalState().contractWindowMode = 1;
        masterdata::ContractWindow w;
        w.show();
        QTest::mouseClick(w.按钮刷新品名, Qt::LeftButton);
        QCOMPARE(w.高级表格1->cellText(1, 1), u"扣件"_s);  // rent lines by 品名
        w.高级表格1->setCellText(1, 2, u"0.5"_s);
        w.高级表格1->setCellText(2, 2, u"0.012"_s);
        w.高级表格2->setCellText(1, 3, u"4"_s);
        QTest::mouseClick(w.修改合同并保存按钮1, Qt::LeftButton);
    }

    // Out on 5 March: 5 钢管 (30 米), 10 扣件, freight 150.3, handling 50. Back on 20 March:
    // 4 扣件, 2 扣件 lost, handling 20.
    {
        orders::OrderEntryWindow& w = f.open();
        w.日期框1->setValue(test::day(2024, 3, 5));
        f.enter(u"钢管"_s, {u"5"_s});
        f.enter(u"扣件"_s, {u"10"_s});
        w.运费编辑框1->setText(u"150.3"_s);
        w.搬运费编辑框1->setText(u"50"_s);
        f.click(w.按钮保存);

        w.日期框1->setValue(test::day(2024, 3, 20));
        f.click(w.入库单);
        f.enter(u"扣件"_s, {u"4"_s});
        w.高级表格赔偿单据->setCellText(1, 3, u"2"_s);
        w.搬运费编辑框1->setText(u"20"_s);
        f.click(w.按钮保存);
        f.window.reset();  // the user closes the window
    }

    // A receipt of 300 on the period's last day; closing the window stores it.
    {
        orders::PaymentWindow w;
        w.show();
        w.收款->setChecked(true);
        w.日期框1->setValue(test::day(2024, 3, 31));
        w.编辑框2金额->setText(u"300"_s);
        w.编辑框3经手人->setText(u"李明"_s);
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        w.close();
    }
    QCOMPARE(f.human.messageTexts(), (QStringList{u"增加成功！"_s, u"增加成功！"_s, u"添加成功"_s,
                                                  u"增加完成"_s, u"添加完成"_s, u"添加完成"_s}));

    // The statements, with fees, compensation and receipts: the customer is picked, the boxes
    // ticked; each press of 结算 shows the statement of the period in the boxes.
    settlement::SettlementWindow w;
    w.show();
    w.组合框1->setCurrentIndex(0);
    w.是否包含已付款->setChecked(true);
    w.是否包含运费搬运费->setChecked(true);
    w.是否包含赔偿类->setChecked(true);
    QStringList records;
    QHash<QString, QString> parameters;
    f.human.onModal = [&](QDialog&) {
        report::ReportObject& report = globalState().reportEngine.object();
        records = test::printedRecords(report);
        parameters = report.parameterValues();
        return int(QDialog::Rejected);
    };
    auto settle = [&](double start, double end) {
        records.clear();
        parameters.clear();
        w.日期框1->setValue(start);
        w.日期框2->setValue(end);
        QTest::mouseClick(w.按钮1结算, Qt::LeftButton);
    };

    // March. A line rents from its day to the period's end, both counted: 5th → 31st is 27
    // days, 20th → 31st is 12; a return counts negative. Each product is one block, the
    // products in the order of their names (扣件 before 钢管), the running quantity counted
    // within the block:
    //   扣件 out  10 × 0.5 × 27              = 135.00, on rent 10
    //   扣件 in   −4 × 0.5 × 12              = −24.00, on rent  6
    //   钢管 out  5 × 6 = 30 米 × 0.012 × 27 =   9.72, on rent 30
    settle(test::day(2024, 3, 1), test::day(2024, 3, 31));
    // 品名|出库日期|出库数量|入库日期|入库数量|单位租金|天数|金额|累计在租量
    QCOMPARE(records, (QStringList{
                          u"扣件|2024-03-05|10|||0.5|27|135.00|10"_s,
                          u"扣件|||2024-03-20|-4|0.5|12|-24.00|6"_s,
                          u"钢管|2024-03-05|30|||0.012|27|9.72|30"_s,
                      }));
    // Rent 135 − 24 + 9.72 = 120.72; compensation 2 × 4 = 8; fees 150.3 + 50 + 20 = 220.3;
    // received 300: 120.72 + 8 + 220.3 − 300 = 49.02.
    QCOMPARE(parameters.value(u"客户名称"_s), u"客户名称：甲建筑公司"_s);
    QCOMPARE(parameters.value(u"起止日期"_s), u"结算日期：2024-03-01至2024-03-31"_s);
    QCOMPARE(parameters.value(u"运费赔偿类"_s),
             u"本次租金：120.72 + 维修费：8 + 运费和搬运费：220.3 - 已收款：300 = 49.02元"_s);
    QCOMPARE(parameters.value(u"金额大写"_s), u"金额大写:肆拾玖元零贰分"_s);

    // April. Nothing moves; what is still out at its start is charged for all 30 days:
    //   扣件 10 − 4 = 6 × 0.5 × 30 = 90.00;  钢管 30 米 × 0.012 × 30 = 10.80.
    // The fees, the compensation and the receipt were in March: rent alone, 100.8.
    settle(test::day(2024, 4, 1), test::day(2024, 4, 30));
    QCOMPARE(records, (QStringList{
                          u"扣件|之前结余|6|||0.5|30|90.00|6"_s,
                          u"钢管|之前结余|30|||0.012|30|10.80|30"_s,
                      }));
    QCOMPARE(parameters.value(u"运费赔偿类"_s), u"本次租金：100.8 = 100.8元"_s);
    QCOMPARE(parameters.value(u"金额大写"_s), u"金额大写:壹佰元捌角整"_s);
    f.human.onModal = nullptr;
    QCOMPARE(f.human.openedClasses.size(), 2);   // the viewer, once a press
    QCOMPARE(f.human.messageTexts().size(), 6);  // no message beyond the saves' own
}

QTEST_MAIN(TestOrdersToStatement)
#include "test_orderstostatement.moc"
