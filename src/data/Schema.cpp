/*
 * Describes the database as data and derives from it both the statements that create it and the
 * test whether a file has the right shape. schemaTables() feeds both, so a change there reaches
 * new databases and the check alike. The check looks at table and column names, not at column
 * types or indexes. contractTablesInDeletionOrder() is a list of its own and must be kept in step
 * by hand.
 */
#include "Schema.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace hc::data {

namespace {

SchemaColumn text(const char16_t* name) { return {QString::fromUtf16(name), ColumnType::Text}; }
SchemaColumn number(const char16_t* name)
{
    return {QString::fromUtf16(name), ColumnType::Number};
}
SchemaColumn date(const char16_t* name) { return {QString::fromUtf16(name), ColumnType::Date}; }

// Names cannot be bound as SQL parameters, so they are put into the statement text as quoted
// identifiers. An inner quote is doubled: a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Number:
        return QStringLiteral("REAL");
    case ColumnType::Date:
        return QStringLiteral("DATETIME");
    default:
        return QStringLiteral("TEXT");
    }
}

// The order of the columns matters: SQLite can use an index for a filter on its leading columns,
// not for one on the second column alone.
struct SchemaIndex {
    QString table;
    QStringList columns;
};

// Contract filters come first in each composite index, so it also serves the filter alone.
const QList<SchemaIndex>& schemaIndexes()
{
    static const QList<SchemaIndex> indexes = {
        {QStringLiteral("合同基本信息"), {QStringLiteral("合同ID")}},
        {QStringLiteral("租金与赔偿信息"), {QStringLiteral("合同ID"), QStringLiteral("材料名称")}},
        {QStringLiteral("租金与赔偿信息"), {QStringLiteral("合同ID"), QStringLiteral("赔偿材料名称")}},
        {QStringLiteral("出入库管理模块"), {QStringLiteral("合同ID"), QStringLiteral("日期")}},
        {QStringLiteral("出入库管理模块"), {QStringLiteral("出入库ID")}},
        {QStringLiteral("出入库"), {QStringLiteral("合同ID"), QStringLiteral("日期")}},
        {QStringLiteral("出入库"), {QStringLiteral("出入库ID")}},
        {QStringLiteral("赔偿类"), {QStringLiteral("合同ID"), QStringLiteral("材料名称")}},
        {QStringLiteral("赔偿类"), {QStringLiteral("出入库ID")}},
        {QStringLiteral("收付款管理"), {QStringLiteral("合同ID")}},
    };
    return indexes;
}

}  // namespace

const QList<SchemaTable>& schemaTables()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // A column added here also makes holdsSchemaTables() turn down databases that lack it, and
    // with that checkBackupFile() refuses backups made before.
    static const QList<SchemaTable> tables = {
        {QStringLiteral("材料型号管理模块"),
         {text(u"品名"), text(u"规格"), text(u"单位"), number(u"换算数量"), text(u"是否在用"),
          text(u"计费单位"), text(u"默认租金"), text(u"备注")}},
        {QStringLiteral("赔偿类型模块"),
         {text(u"赔偿材料名称"), text(u"赔偿类型"), text(u"默认单价"), text(u"单位")}},
        {QStringLiteral("合同基本信息"), {text(u"合同ID"), text(u"建筑单位名称"), date(u"合同开始日期")}},
        {QStringLiteral("租金与赔偿信息"),
         {text(u"合同ID"), text(u"客户名称"), text(u"材料名称"), number(u"材料租金"),
          text(u"单位2"), text(u"赔偿材料名称"), text(u"赔偿类型"), number(u"赔偿价格"),
          text(u"单位1")}},
        {QStringLiteral("出入库管理模块"),
         {text(u"合同ID"), text(u"出入库ID"), text(u"客户名称"), text(u"出或入"), text(u"用户单号"),
          date(u"日期"), number(u"运费"), number(u"搬运费")}},
        {QStringLiteral("出入库"),
         {text(u"合同ID"), text(u"出入库ID"), text(u"客户名称"), date(u"日期"), text(u"出入库"),
          text(u"品名"), text(u"规格"), number(u"数量"), text(u"单位"), number(u"换算数量")}},
        {QStringLiteral("赔偿类"),
         {text(u"合同ID"), text(u"出入库ID"), text(u"客户名称"), text(u"材料名称"),
          text(u"赔偿类型"), number(u"赔偿数量"), text(u"赔偿单位")}},
        {QStringLiteral("收付款管理"),
         {text(u"合同ID"), text(u"客户名称"), text(u"收款或付款"), text(u"收费类型"),
          text(u"收付款方式"), date(u"收付款日期"), number(u"收付款金额"), text(u"收付款人"),
          text(u"备注")}},
    };
    return tables;
}

QStringList schemaStatements()
{
    QStringList statements;
    for (const SchemaTable& table : schemaTables()) {
        QStringList columns;
        for (const SchemaColumn& column : table.columns)
            columns.append(quoted(column.name) + QLatin1Char(' ') + typeName(column.type));
        statements.append(QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(quoted(table.name), columns.join(QStringLiteral(", "))));
    }
    // Indexes follow in a second loop because CREATE INDEX fails while its table is missing.
    for (const SchemaIndex& index : schemaIndexes()) {
        QStringList columns;
        for (const QString& column : index.columns)
            columns.append(quoted(column));
        // The columns are part of the name because a table can have several indexes, and index
        // names must be unique in the database. The one on 收付款管理 is called idx_收付款管理_合同ID.
        const QString name =
            QStringLiteral("idx_") + index.table + QLatin1Char('_') + index.columns.join(u'_');
        statements.append(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                              .arg(quoted(name), quoted(index.table),
                                   columns.join(QStringLiteral(", "))));
    }
    return statements;
}

bool applySchema(db::Connection& connection, QString* error)
{
    db::Transaction transaction(connection);
    // If the transaction did not start, the loop stops before its first statement, so nothing is
    // created outside a transaction.
    bool ok = transaction.active();
    for (const QString& statement : schemaStatements()) {
        if (!ok)
            break;
        ok = connection.execute(statement);
    }
    ok = ok && transaction.commit();
    // Read while the transaction object is still in scope, so that its clean-up cannot replace the
    // message of the statement that failed.
    if (!ok && error)
        *error = connection.lastError();
    return ok;
}

bool holdsSchemaTables(db::Connection& connection)
{
    // Read from the table's own description: a query naming a missing column in double
    // quotes would quietly take it for a text.
    db::Recordset info;
    info.attach(&connection);
    for (const SchemaTable& table : schemaTables()) {
        // For a table that does not exist SQLite returns no rows here, not an error. The list of
        // found names then stays empty and the first expected column fails, which is how a missing
        // table is noticed.
        if (!info.open(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table.name)),
                       db::Recordset::SqlText))
            return false;
        QStringList found;
        for (; !info.atEnd(); info.moveNext()) {
            QString name;
            if (info.readText(QStringLiteral("name"), name))
                found.append(name);
        }
        for (const SchemaColumn& column : table.columns) {
            // Case is ignored as SQLite does for column names. Additional columns in the file do
            // no harm.
            if (!found.contains(column.name, Qt::CaseInsensitive))
                return false;
        }
    }
    return true;
}

QStringList contractTablesInDeletionOrder()
{
    // 合同基本信息 stands last, so a contract's own row goes after the rows that carry its 合同ID. The
    // first two tables of schemaTables() have no such column and are left out.
    return {QStringLiteral("租金与赔偿信息"), QStringLiteral("收付款管理"), QStringLiteral("出入库"),
            QStringLiteral("赔偿类"), QStringLiteral("出入库管理模块"), QStringLiteral("合同基本信息")};
}

}  // namespace hc::data
