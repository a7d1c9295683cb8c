#pragma once

// Private to the database layer: the one place that includes the SQLCipher header.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <utility>
#include <vector>

namespace hc::db::detail {

// A prepared statement that is finalized when it goes out of scope, so no statement outlives
// the call that made it and a connection can always close or commit.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    sqlite3_stmt** out() { return &stmt_; }
    // Hands the statement over; the caller finalizes it.
    sqlite3_stmt* release() { return std::exchange(stmt_, nullptr); }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The current error of the handle as text (never holds the key).
QString errorText(sqlite3* db);

// Prepares exactly one statement: a text with a further statement after the first is refused,
// so a value that slipped into the text can never start a second statement.
bool prepareOne(sqlite3* db, const QString& sql, Statement& statement, QString* error);

// Binds the values in order to the "?" placeholders; their number must match.
// Null → NULL; bool and whole numbers → integer; double → real; float → the decimal value of
// its shortest text; QString → text; QDate → "yyyy-MM-dd 00:00:00"; QDateTime →
// "yyyy-MM-dd HH:mm:ss" (the form of the date-time columns); QByteArray → blob.
bool bindAll(sqlite3_stmt* stmt, const QVariantList& values, QString* error);

// Binds one value (1-based index) as bindAll does.
bool bindValue(sqlite3_stmt* stmt, int index, const QVariant& value, QString* error);

// True for a VACUUM, which rebuilds every table and may number its rows anew (in the same
// order): what holds a table's rowids has to read them again.
bool renumbersRows(sqlite3_stmt* stmt);

// Steps a statement to its end, dropping any rows.
bool runToEnd(sqlite3* db, sqlite3_stmt* stmt, QString* error);

// The value of a result column: invalid QVariant for NULL, qlonglong, double, QString or
// QByteArray.
QVariant columnValue(sqlite3_stmt* stmt, int column);

}  // namespace hc::db::detail
