/*
 * Runs one reading statement on a shared connection and hands out its rows one at a time. open()
 * stores pending writes, prepares the text under a restricting authorizer, checks it, binds the
 * values and only then passes the statement to stmt_. next() steps stmt_, and the value readers
 * look at the row it stands on, so they need a successful next() first. Errors of open() and
 * next() are left in lastError_.
 */
#include "ReadQuery.h"

#include "Connection.h"
#include "Sqlite.h"

#include <cstring>

namespace hc::db {

namespace {

// Lets a statement read tables and call functions, and nothing else. SQLCipher's own functions
// can write to other files and are refused too.
int readingOnly(void*, int action, const char* a, const char*, const char*, const char*)
{
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_FUNCTION:
            return a && std::strncmp(a, "sqlcipher", 9) == 0 ? SQLITE_DENY : SQLITE_OK;
        default:
            return SQLITE_DENY;
    }
}

}  // namespace

ReadQuery::~ReadQuery()
{
    close();
}

void ReadQuery::close()
{
    // SQLite ignores a null pointer here, so closing twice or closing a query never opened does
    // nothing.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

bool ReadQuery::open(Connection& connection, const QString& sql, const QVariantList& values)
{
    close();
    lastError_.clear();
    sqlite3* db = connection.handle();
    if (!db) {
        lastError_ = QStringLiteral("the connection is not open");
        return false;
    }
    // Must come before the authorizer is set: storing needs INSERT and UPDATE, which readingOnly
    // denies.
    connection.storePendingWrites();

    detail::Statement st;
    sqlite3_set_authorizer(db, readingOnly, nullptr);
    const bool prepared = detail::prepareOne(db, sql, st, &lastError_);
    // Taken off whether or not preparing worked, as it applies to the whole connection and would
    // refuse later writes.
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (!prepared) return false;
    if (!sqlite3_stmt_readonly(st.get()) || sqlite3_column_count(st.get()) == 0) {
        lastError_ = QStringLiteral("the query does not only read; it is not run");
        return false;
    }
    if (!detail::bindAll(st.get(), values, &lastError_)) return false;
    stmt_ = st.release();  // kept open until close()
    return true;
}

int ReadQuery::columnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString ReadQuery::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

bool ReadQuery::isDateColumn(int column) const
{
    // An expression such as COUNT(*) has no declared type and gives null here.
    const char* decl = sqlite3_column_decltype(stmt_, column);
    if (!decl) return false;
    const QString t = QString::fromUtf8(decl).toUpper();
    return t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"));
}

bool ReadQuery::next()
{
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) lastError_ = detail::errorText(sqlite3_db_handle(stmt_));
    return false;
}

ReadQuery::Type ReadQuery::type(int column) const
{
    // Ask for the type before text() or utf8(): SQLite leaves it undefined once the value was
    // converted.
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Real;
        case SQLITE_TEXT:
            return Type::Text;
        case SQLITE_BLOB:
            return Type::Blob;
        default:
            return Type::Null;
    }
}

qint64 ReadQuery::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double ReadQuery::real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

QString ReadQuery::text(int column) const
{
    qsizetype size = 0;
    const char* bytes = utf8(column, &size);
    return QString::fromUtf8(bytes, size);
}

const char* ReadQuery::utf8(int column, qsizetype* size) const
{
    // The text is fetched before its size, as fetching may convert the value and the byte count
    // must be that of the converted form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    *size = sqlite3_column_bytes(stmt_, column);
    return text;
}

}  // namespace hc::db
