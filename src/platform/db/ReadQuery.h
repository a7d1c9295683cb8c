#pragma once

#include <QString>
#include <QVariantList>

struct sqlite3_stmt;

namespace hc::db {

class Connection;

// A query that only reads, stepped row by row, for readers that keep the values in a form of
// their own (the report engine reads its rows straight into its record set, without a copy in
// a recordset first).
//
// Only a statement that reads is let through, so a reader may run a text it was handed over
// the program's own connection: the statement is prepared under an authorizer that allows
// reading tables and nothing else (no writes, PRAGMA, ATTACH or transaction control), and is
// refused unless SQLite calls it read-only and it gives columns, all before it runs. Values
// are bound to its "?" placeholders. Written values that recordsets of the connection still
// hold are stored first, so the query sees them.
//
// The statement stays open until close() or the destruction: keep a ReadQuery within one
// call, as the connection cannot commit or close while it steps.
class ReadQuery {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    ReadQuery() = default;
    ~ReadQuery();
    ReadQuery(const ReadQuery&) = delete;
    ReadQuery& operator=(const ReadQuery&) = delete;

    bool open(Connection& connection, const QString& sql, const QVariantList& values = {});
    void close();

    int columnCount() const;
    QString columnName(int column) const;
    // The column's declared type holds DATE or TIME (a date-time column of a table).
    bool isDateColumn(int column) const;

    // Steps to the next row: false at the end, or on an error (lastError() is set then).
    bool next();

    // The current row's values.
    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The UTF-8 bytes of a text value, valid until the next step.
    const char* utf8(int column, qsizetype* size) const;

    QString lastError() const { return lastError_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    QString lastError_;
};

}  // namespace hc::db
