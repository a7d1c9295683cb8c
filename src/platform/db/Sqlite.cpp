/*
 * Turns Qt values into SQLite bindings and SQLite results back into Qt values, around statements
 * that hold exactly one command. A caller prepares with prepareOne, binds with bindAll or
 * bindValue, then either drains the statement with runToEnd or steps it itself and reads the
 * fields with columnValue. Preparing, binding and running report failure as false plus a text in
 * *error, which is written without a null check, so the pointer must be valid. Nothing is kept
 * between calls.
 */
#include "Sqlite.h"

#include "platform/text/NumberText.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <cstdint>
#include <cstring>

namespace hc::db::detail {

namespace {

// SQLITE_TRANSIENT spelled without the header's C cast: SQLite copies the bound bytes.
const sqlite3_destructor_type kCopy =
    reinterpret_cast<sqlite3_destructor_type>(static_cast<std::intptr_t>(-1));
bool bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    // The bytes live only until this function returns, so SQLite must take its own copy through
    // kCopy. An empty text binds as a zero-length text, not NULL, because constData() is never
    // null.
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), kCopy) == SQLITE_OK;
}

}  // namespace

QString errorText(sqlite3* db)
{
    // For a null handle sqlite3_errmsg would report running out of memory.
    if (!db)
        return QStringLiteral("no database handle");
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool prepareOne(sqlite3* db, const QString& sql, Statement& statement, QString* error)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), statement.out(), &tail) !=
        SQLITE_OK) {
        *error = errorText(db);
        return false;
    }
    // Blank or comment-only text prepares without an error but yields no statement.
    if (!statement) {
        *error = QStringLiteral("the SQL text holds no statement");
        return false;
    }
    // Whatever follows must be blanks, semicolons or comments only.
    if (tail && *tail) {
        const char* end = utf8.constData() + utf8.size();
        Statement rest;
        // Preparing the remainder tells the cases apart: after "SELECT 1; -- end" it yields no
        // statement and passes, while "SELECT 1; SELECT 2" fills rest and is refused, as is a
        // remainder that does not parse.
        if (sqlite3_prepare_v2(db, tail, int(end - tail), rest.out(), nullptr) != SQLITE_OK ||
            rest) {
            *error = QStringLiteral("the SQL text holds more than one statement");
            return false;
        }
    }
    return true;
}

bool bindValue(sqlite3_stmt* stmt, int index, const QVariant& v, QString* error)
{
    bool ok = false;
    if (v.isNull()) {
        ok = sqlite3_bind_null(stmt, index) == SQLITE_OK;
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            ok = sqlite3_bind_int64(stmt, index, v.toLongLong()) == SQLITE_OK;
            break;
        case QMetaType::ULongLong:
            // SQLite integers are signed 64-bit: 9223372036854775807 binds, one more is refused
            // instead of wrapping to a negative number.
            ok = v.toULongLong() <= quint64(INT64_MAX) &&
                 sqlite3_bind_int64(stmt, index, v.toLongLong()) == SQLITE_OK;
            break;
        case QMetaType::Double:
            ok = sqlite3_bind_double(stmt, index, v.toDouble()) == SQLITE_OK;
            break;
        case QMetaType::Float:
            // Widening 0.1f directly would store 0.10000000149011612; this stores 0.1.
            ok = sqlite3_bind_double(stmt, index, text::singleAsDecimal(v.toFloat())) ==
                 SQLITE_OK;
            break;
        case QMetaType::QString:
            ok = bindText(stmt, index, v.toString());
            break;
        case QMetaType::QDate:
            ok = bindText(stmt, index, v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            break;
        case QMetaType::QDateTime:
            ok = bindText(stmt, index,
                          v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            ok = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), kCopy) ==
                 SQLITE_OK;
            break;
        }
        default:
            *error = QStringLiteral("value %1 has a type that cannot be stored").arg(index);
            return false;
        }
    }
    if (!ok) {
        *error = QStringLiteral("value %1 could not be bound").arg(index);
        return false;
    }
    return true;
}

bool bindAll(sqlite3_stmt* stmt, const QVariantList& values, QString* error)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    // SQLite leaves unbound placeholders NULL without an error, so a count mismatch has to be
    // caught here.
    if (expected != values.size()) {
        *error = QStringLiteral("the statement takes %1 values, %2 were given")
                     .arg(expected)
                     .arg(values.size());
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        if (!bindValue(stmt, i + 1, values.at(i), error)) return false;
    }
    return true;
}

bool renumbersRows(sqlite3_stmt* stmt)
{
    const char* p = sqlite3_sql(stmt);
    if (!p) return false;
    // Blanks and comments may come before the keyword.
    for (;;) {
        if (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            if (!end) return false;
            p = end + 2;
        } else {
            break;
        }
    }
    // The byte after the keyword must end the word: "VACUUM;" gives ';' and true, "VACUUMED" gives
    // 'E' and false. A text that starts otherwise gets 'x', a letter, and so false by the same
    // test.
    const char next = sqlite3_strnicmp(p, "VACUUM", 6) == 0 ? p[6] : 'x';
    return !((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
             (next >= '0' && next <= '9') || next == '_' || (next & 0x80));
}

bool runToEnd(sqlite3* db, sqlite3_stmt* stmt, QString* error)
{
    int rc;
    // The statement is not reset afterwards; sqlite3_reset must come before it is bound again.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        *error = errorText(db);
        return false;
    }
    return true;
}

QVariant columnValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        // The text call comes first because it may convert the value to UTF-8, and the byte count
        // must be that of the converted form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant();
    }
}

}  // namespace hc::db::detail
