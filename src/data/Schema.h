#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace hc::db {
class Connection;
}

namespace hc::data {

// The eight tables of the database file, their columns and the indexes that keep the
// filters and joins on 合同ID, 出入库ID, 日期 and 材料名称 fast. The program itself relies on no
// index and creates no table: only the install tool and the tests apply the schema.
enum class ColumnType {
    Text,    // TEXT
    Number,  // REAL: singles stored as the decimal value of their shortest text
    Date     // DATETIME: "yyyy-MM-dd HH:mm:ss"
};

struct SchemaColumn {
    QString name;
    ColumnType type;
};

struct SchemaTable {
    QString name;
    QList<SchemaColumn> columns;
};

// The tables in a fixed order: the two master tables, then the contract tables.
const QList<SchemaTable>& schemaTables();

// The CREATE TABLE and CREATE INDEX statements, tables first.
QStringList schemaStatements();

// Creates every table and index in one transaction on an open, empty database.
bool applySchema(db::Connection& connection, QString* error = nullptr);

// True when the database holds each of the eight tables with at least its columns.
bool holdsSchemaTables(db::Connection& connection);

// The six tables that hold a contract's rows, in the order in which deleting a contract and
// emptying the data remove their rows: 租金与赔偿信息, 收付款管理, 出入库, 赔偿类,
// 出入库管理模块, 合同基本信息.
QStringList contractTablesInDeletionOrder();

}  // namespace hc::data
