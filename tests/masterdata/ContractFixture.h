/*
 * Prepares the surroundings a contract test needs and offers helpers that seed and read its
 * tables. A test declares the fixture before it builds a window, since the connection and
 * recordset are handed over through global state. Seeding goes through exec; rows reads back
 * through a recordset of its own, so the shared one keeps its state for the test to examine.
 */
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "state/GlobalState.h"
#include "support/ScriptedHuman.h"
#include "support/TestDatabase.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace hc::test {

// A fresh database, a scripted person and global state as after start-up: the shared
// connection and the shared recordset attached to it.
struct ContractFixture {
    ContractFixture()
    {
        // The reset comes first so that it cannot undo the two pointers set below.
        resetGlobalState();
        records.attach(&database.connection());
        globalState().sharedConnection = &database.connection();
        globalState().sharedRecordset = &records;
    }
    // This body runs before the members are destroyed, so the connection and the recordset still
    // exist during the reset.
    ~ContractFixture() { resetGlobalState(); }

    bool exec(const QString& sql, const QVariantList& values = {})
    {
        return database.connection().execute(sql, values);
    }

    // Every row of a query, each field as its text; a field without value reads "<null>".
    QList<QStringList> rows(const QString& sql, const QVariantList& values = {})
    {
        db::Recordset rs;
        rs.attach(&database.connection());
        QList<QStringList> out;
        // A failed query becomes a single one-field row holding the error text, so a comparison
        // fails and prints the cause.
        if (!rs.open(sql, db::Recordset::SqlText, values))
            return {{QStringLiteral("<failed: ") + rs.lastError() + QStringLiteral(">")}};
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
            QStringList row;
            for (const QString& field : rs.fieldNames()) {
                QString value = QStringLiteral("<null>");
                if (!rs.isNull(field)) rs.readText(field, value);
                row << value;
            }
            out << row;
        }
        return out;
    }

    // Without a day the start date is stored as no value; "2020-03-04" is stored as "2020-03-04
    // 00:00:00".
    void addContract(const QString& id, const QString& customer, const QString& day = {})
    {
        exec(QStringLiteral(
                 "INSERT INTO 合同基本信息 (合同ID, 建筑单位名称, 合同开始日期) VALUES (?, ?, ?)"),
             {id, customer,
              day.isEmpty() ? QVariant() : QVariant(day + QStringLiteral(" 00:00:00"))});
    }
    void addMaterial(const QString& name, const QString& spec, const QString& inUse,
                     const QVariant& unit, const QVariant& rent)
    {
        exec(QStringLiteral(
                 "INSERT INTO 材料型号管理模块 (品名, 规格, 是否在用, 计费单位, 默认租金) "
                 "VALUES (?, ?, ?, ?, ?)"),
             {name, spec, inUse, unit, rent});
    }
    void addCompensationType(const QString& name, const QString& kind, const QVariant& price,
                             const QString& unit)
    {
        exec(QStringLiteral("INSERT INTO 赔偿类型模块 (赔偿材料名称, 赔偿类型, 默认单价, 单位) "
                            "VALUES (?, ?, ?, ?)"),
             {name, kind, price, unit});
    }

    // Members are destroyed in reverse order: the recordset goes before the database it is
    // attached to.
    TestDatabase database;
    ScriptedHuman human;
    db::Recordset records;
};

}  // namespace hc::test
