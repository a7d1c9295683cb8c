#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"
#include "state/GlobalState.h"
#include "support/ScriptedHuman.h"
#include "support/TestDatabase.h"

#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <QtTest>
#include <initializer_list>

namespace hc::test {

// A fresh database, a scripted person, and the shared connection and recordset set up as
// start-up leaves them, for the tests of the catalogue and compensation types windows.
struct CatalogueFixture {
    CatalogueFixture()
    {
        resetGlobalState();
        records.attach(&database.connection());
        globalState().sharedConnection = &database.connection();
        globalState().sharedRecordset = &records;
    }
    ~CatalogueFixture() { resetGlobalState(); }

    // Rows of (品名, 规格, 单位, 换算数量, 是否在用, 计费单位, 默认租金, 备注); an empty 换算数量
    // leaves the number without value.
    bool addMaterials(const QList<QStringList>& rows)
    {
        for (const QStringList& r : rows) {
            QVariantList values;
            for (int i = 0; i < 8; ++i) values << (i < r.size() ? r[i] : QString());
            values[3] = r.value(3).isEmpty() ? QVariant() : QVariant(r[3].toDouble());
            if (!database.connection().execute(
                    QStringLiteral(
                        "INSERT INTO 材料型号管理模块 (品名, 规格, 单位, 换算数量, 是否在用, "
                        "计费单位, 默认租金, 备注) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    values))
                return false;
        }
        return true;
    }
    bool addCompensationTypes(const QList<QStringList>& rows)
    {
        for (const QStringList& r : rows) {
            if (!database.connection().execute(
                    QStringLiteral(
                        "INSERT INTO 赔偿类型模块 (赔偿材料名称, 赔偿类型, 默认单价, 单位) "
                        "VALUES (?, ?, ?, ?)"),
                    {r.value(0), r.value(1), r.value(2), r.value(3)}))
                return false;
        }
        return true;
    }

    // The table's rows in table order, each field as text ("<null>" for no value).
    QList<QStringList> tableRows(const QString& table)
    {
        db::Recordset rs;
        rs.attach(&database.connection());
        QList<QStringList> rows;
        if (!rs.open(table, db::Recordset::TableName)) return rows;
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
            QStringList row;
            for (const QString& field : rs.fieldNames()) {
                QString text = QStringLiteral("<null>");
                rs.readText(field, text);
                row << text;
            }
            rows << row;
        }
        return rows;
    }
    QList<QStringList> materials() { return tableRows(QStringLiteral("材料型号管理模块")); }
    QList<QStringList> compensationTypes() { return tableRows(QStringLiteral("赔偿类型模块")); }

    // A trigger that refuses to store `value` into `column` of `table`, as a failing disk would.
    bool refuse(const QString& table, const QString& column, const QString& value)
    {
        return database.connection().execute(
            QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE OF %2 ON %3 WHEN NEW.%2 = '%4' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                .arg(QString::number(++triggers), column, table, value));
    }

    TestDatabase database;
    ScriptedHuman human;
    db::Recordset records;
    int triggers = 0;
};

// A list of UTF-8 literals.
inline QStringList strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts) list << QString::fromUtf8(t);
    return list;
}

// The list with one element replaced.
inline QStringList with(QStringList list, int at, const QString& text)
{
    list[at] = text;
    return list;
}

// Rows 1 … n of one grid column, as texts.
inline QStringList gridColumn(const ui::Grid& g, int column)
{
    QStringList texts;
    for (int r = 1; r < g.rowCount(); ++r) texts << g.cellText(r, column);
    return texts;
}

inline QStringList gridRow(const ui::Grid& g, int row)
{
    QStringList cells;
    for (int c = 1; c < g.columnCount(); ++c) cells << g.cellText(row, c);
    return cells;
}

inline QPoint cellCenter(const ui::Grid& g, int row, int column)
{
    QTableWidget* v = g.view();
    return v->visualRect(v->model()->index(row - 1, column - 1)).center();
}

inline void clickCell(ui::Grid& g, int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(g.view()->viewport(), button, {}, cellCenter(g, row, column));
}

}  // namespace hc::test
