/*
 * Prepares what the settlement tests run against: a database seeded with contract rows, and the
 * global values that reports read. Building the fixture puts the templates beside the database and
 * points the report connection at it; the add methods then insert rows through the inherited exec
 * with bound values. Rows in different tables are tied together only by the contract and order
 * texts a test passes, so these must match exactly between calls.
 */
#pragma once

#include "masterdata/ContractFixture.h"
#include "platform/db/Connection.h"
#include "platform/text/OleDate.h"
#include "state/GlobalState.h"

#include <QDate>
#include <QFile>
#include <QVariant>

namespace hc::test {

// The program folder holds the installed report templates, the report connection text points
// at the test's database and the company texts of a statement are set.
inline void installStatementReports(const TestDatabase& database)
{
    // QFile::copy does not overwrite an existing target, so a test that wants a different template
    // writes its own over the copy once the fixture is built.
    for (const char* name : {"hechuan.grf", "合同执行情况明细表模板.grf", "赔偿明细表.grf",
                             "收付款明细表.grf", "运费赔偿模板.grf"}) {
        const QString file = QString::fromUtf8(name);
        QFile::copy(QStringLiteral(HC_TEMPLATE_DIR "/") + file,
                    database.folder() + QLatin1Char('/') + file);
    }
    // This is the shared object, not a copy: reports use the database of the fixture built last.
    // Name and phone are printed joined, as 禾川建材租赁站13800000000.
    GlobalState& g = globalState();
    g.reportConnectionString = db::makeConnectionText(database.path(), database.password());
    g.companyName = QStringLiteral("禾川建材租赁站");
    g.companyPhone = QStringLiteral("13800000000");
    g.preparerName = QStringLiteral("王芳");
}

// A contract's rows seeded with bound SQL, as the contract, order and payment windows store
// them: days as "yyyy-MM-dd 00:00:00", numbers as the decimals their texts show. The statement's
// reports are installed.
struct SettlementFixture : ContractFixture {
    SettlementFixture() { installStatementReports(database); }

    // Only the length is checked: "2018-03-05" becomes "2018-03-05 00:00:00", while a text that
    // already carries a time passes through unchanged.
    static QString stored(const QString& day)
    {
        return day.size() == 10 ? day + QStringLiteral(" 00:00:00") : day;
    }
    // Static, so a test can compute the number a date box takes without a fixture; 2018-03-05
    // gives 43164.
    static double ole(const QString& day)
    {
        double v = 0;
        text::isoToOle(day, &v);
        return v;
    }

    void addRent(const QString& contract, const QString& product, const QVariant& rent)
    {
        exec(QStringLiteral("INSERT INTO 租金与赔偿信息 (合同ID, 材料名称, 材料租金, 单位2) VALUES "
                            "(?, ?, ?, ?)"),
             {contract, product, rent, QStringLiteral("米")});
    }
    // Shares its table with addRent but fills other columns. A repeated call adds a second price
    // row, which the list tests use to check that 2 pieces at 20 still come out once, as 40.00.
    void addCompensationPrice(const QString& contract, const QString& material, const QString& kind,
                              const QVariant& price)
    {
        exec(QStringLiteral("INSERT INTO 租金与赔偿信息 (合同ID, 赔偿材料名称, 赔偿类型, 赔偿价格, "
                            "单位1) VALUES (?, ?, ?, ?, ?)"),
             {contract, material, kind, price, QStringLiteral("根")});
    }
    // An order line: 数量 pieces of 换算数量 billing units each.
    void addLine(const QString& contract, const QString& order, const QString& day,
                 const QString& direction, const QString& product, const QVariant& quantity,
                 const QVariant& factor = 1, const QString& spec = QStringLiteral("标准"),
                 const QString& unit = QStringLiteral("根"))
    {
        // The values follow the column order, so unit comes before factor although the parameters
        // have them the other way round. Quantity 10 with factor 6 stands for 60 billing units.
        exec(QStringLiteral("INSERT INTO 出入库 (合同ID, 出入库ID, 客户名称, 日期, 出入库, 品名, "
                            "规格, 数量, 单位, 换算数量) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {contract, order, QStringLiteral("客户"), stored(day), direction, product, spec,
              quantity, unit, factor});
    }
    void addOrder(const QString& contract, const QString& order, const QString& day,
                  const QVariant& freight, const QVariant& handling,
                  const QString& direction = QStringLiteral("出库"))
    {
        exec(QStringLiteral("INSERT INTO 出入库管理模块 (合同ID, 出入库ID, 客户名称, 出或入, "
                            "用户单号, 日期, 运费, 搬运费) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {contract, order, QStringLiteral("客户"), direction,
              QString(QStringLiteral("U-") + order), stored(day), freight, handling});
    }
    // No day is stored here. The compensation list takes its date from the addOrder row with the
    // same contract and order, not from addLine.
    void addCompensation(const QString& contract, const QString& order, const QString& material,
                         const QString& kind, const QVariant& quantity)
    {
        exec(QStringLiteral("INSERT INTO 赔偿类 (合同ID, 出入库ID, 客户名称, 材料名称, 赔偿类型, "
                            "赔偿数量, 赔偿单位) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {contract, order, QStringLiteral("客户"), material, kind, quantity,
              QStringLiteral("根")});
    }
    void addPayment(const QString& contract, const QString& kind, const QString& day,
                    const QVariant& amount, const QString& note = QString())
    {
        exec(QStringLiteral("INSERT INTO 收付款管理 (合同ID, 客户名称, 收款或付款, 收费类型, "
                            "收付款方式, 收付款日期, 收付款金额, 收付款人, 备注) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {contract, QStringLiteral("客户"), kind, QStringLiteral("租金"),
              QStringLiteral("转账"), stored(day), amount, QStringLiteral("李明"), note});
    }
    int count(const QString& table, const QString& contract)
    {
        // A table name cannot be a bound value, so it goes into the text as a quoted identifier;
        // the contract stays bound.
        const auto r = rows(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE 合同ID=?").arg(table),
                            {contract});
        // count(*) yields a row even when nothing matches, so -1 means the query gave no result
        // and 0 means no rows.
        return r.isEmpty() ? -1 : r.first().first().toInt();
    }
};

}  // namespace hc::test
