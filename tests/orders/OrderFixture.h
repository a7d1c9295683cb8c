#pragma once

#include "masterdata/ContractFixture.h"
#include "orders/OrderEntryWindow.h"
#include "platform/text/OleDate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace hc::test {

inline const QString kContract = QStringLiteral("C1");
inline const QString kCustomer = QStringLiteral("甲建筑公司");

// The stored rows of an order entry save, each field as its text ("<null>" without value).
inline const QString kHeaderRows = QStringLiteral(
    "SELECT 合同ID, 出入库ID, 客户名称, 出或入, 用户单号, 日期, 运费, 搬运费 FROM 出入库管理模块 "
    "ORDER BY rowid");
inline const QString kLineRows = QStringLiteral(
    "SELECT 合同ID, 出入库ID, 客户名称, 日期, 出入库, 品名, 规格, 数量, 单位, 换算数量 FROM 出入库 "
    "ORDER BY rowid");
inline const QString kCompensationRows = QStringLiteral(
    "SELECT 合同ID, 出入库ID, 客户名称, 材料名称, 赔偿类型, 赔偿数量, 赔偿单位 FROM 赔偿类 "
    "ORDER BY rowid");

inline double day(int y, int m, int d)
{
    return text::oleFromDate(QDate(y, m, d));
}

// A contract made current, as the chooser leaves it, with a small catalogue and compensation
// types. The window is opened on demand, after the test has added what it needs.
struct OrderFixture : ContractFixture {
    OrderFixture()
    {
        addContract(kContract, kCustomer, QStringLiteral("2024-01-01"));
        globalState().currentContractId = kContract;
        globalState().currentCustomerName = kCustomer;
    }

    void addSpec(const QString& name, const QString& spec, const QString& unit, double factor,
                 const QString& inUse = QStringLiteral("在用"))
    {
        exec(QStringLiteral("INSERT INTO 材料型号管理模块 (品名, 规格, 单位, 换算数量, 是否在用, "
                            "计费单位, 默认租金) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {name, spec, unit, factor, inUse, QString(unit + QStringLiteral("/元")),
              QStringLiteral("1")});
    }

    // 钢管 (listed first: its first row comes first), 扣件, and 模板 that is not in use.
    void addCatalogue()
    {
        addSpec(QStringLiteral("钢管"), QStringLiteral("3米"), QStringLiteral("根"), 3);
        addSpec(QStringLiteral("扣件"), QStringLiteral("直角"), QStringLiteral("个"), 1);
        addSpec(QStringLiteral("钢管"), QStringLiteral("6米"), QStringLiteral("根"), 6);
        addSpec(QStringLiteral("钢管"), QStringLiteral("1米"), QStringLiteral("根"), 1,
                QStringLiteral("不在用"));
        addSpec(QStringLiteral("钢管"), QStringLiteral("2米"), QStringLiteral("根"), 2);
        addSpec(QStringLiteral("钢管"), QStringLiteral("4米"), QStringLiteral("根"), 4);
        addSpec(QStringLiteral("模板"), QStringLiteral("1.2米"), QStringLiteral("块"), 1.2,
                QStringLiteral("不在用"));
    }

    void addCompensationTypes()
    {
        addCompensationType(QStringLiteral("钢管"), QStringLiteral("丢失"), 20,
                            QStringLiteral("根/元"));
        addCompensationType(QStringLiteral("钢管"), QStringLiteral("弯曲"), 5,
                            QStringLiteral("米/元"));
        addCompensationType(QStringLiteral("扣件"), QStringLiteral("丢失"), 3,
                            QStringLiteral("个/元"));
        addCompensationType(QStringLiteral("模板"), QStringLiteral("损坏"), 8, QString());
        addCompensationType(QStringLiteral("扣件"), QStringLiteral("损坏"), 2,
                            QStringLiteral("个/元"));
    }

    orders::OrderEntryWindow& open()
    {
        window = std::make_unique<orders::OrderEntryWindow>();
        window->show();
        return *window;
    }

    // The user picks a material in the list with the mouse.
    void pick(const QString& name)
    {
        QListWidget* list = window->列表框品名;
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        const QRect at = list->visualItemRect(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    }

    // Picks the material, types the quantities against its 规格 (top to bottom; an
    // empty text leaves the cell alone) and presses 添加材料.
    void enter(const QString& name, const QStringList& quantities)
    {
        pick(name);
        for (int r = 0; r < quantities.size(); ++r)
            window->高级表格规格单据->setCellText(r + 1, 1, quantities[r]);
        QTest::mouseClick(window->按钮1添加材料, Qt::LeftButton);
    }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A header and its lines stored as a save stores them.
    void storeOrder(const QString& number, const QString& type, const QStringList& lineSpecs,
                    double date = day(2024, 3, 1), const QString& contract = kContract)
    {
        exec(QStringLiteral(
                 "INSERT INTO 出入库管理模块 (合同ID, 出入库ID, 客户名称, 出或入, 用户单号, "
                 "日期, 运费, 搬运费) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {contract, number, kCustomer, type, QString(QStringLiteral("U-") + number),
              text::oleToIso(date), 0.0, 12.5});
        for (const QString& spec : lineSpecs)
            exec(QStringLiteral(
                     "INSERT INTO 出入库 (合同ID, 出入库ID, 客户名称, 日期, 出入库, 品名, "
                     "规格, 数量, 单位, 换算数量) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {contract, number, kCustomer, text::oleToIso(date), type, QStringLiteral("钢管"),
                  spec, 10.0, QStringLiteral("根"), 3.0});
    }

    QStringList lineCells(int row) const
    {
        QStringList cells;
        for (int c = 0; c < 7; ++c) cells << window->高级表格原始单据->cellText(row, c);
        return cells;
    }

    std::unique_ptr<orders::OrderEntryWindow> window;
};

}  // namespace hc::test
