/*
 * Reads a query or table whole into memory, lets a caller walk the records and read fields in
 * several types, and writes changes back for a table opened by name. columns_ describes the
 * fields, rows_ and rowids_ run in parallel for a table, and current_ is the index of the record,
 * or -1 for none. A write changes the row in memory and marks the column in changed_;
 * storePending() sends the record to SQLite when the recordset moves, appends, deletes or closes,
 * and undoes the change if it is refused. Prepared statements are cached until close() or
 * releaseConnection().
 */
#include "Recordset.h"

#include "Connection.h"
#include "Sqlite.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace hc::db {

// A statement of the recordset's table, kept prepared while the recordset is open.
struct Recordset::CachedStatement {
    // store and columns together are the key by which statement() finds a cached entry.
    Store store;
    std::vector<char> columns;  // the columns it writes
    detail::Statement statement;
};

namespace {

QString quoteIdentifier(const QString& name)
{
    // A quote inside the name is doubled, so it cannot end the identifier early: a"b becomes
    // "a""b".
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString rowsNotMatched()
{
    return QStringLiteral("the table may hold other rows since it was read; open it again");
}

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// A text that SQLite might take for a number when a column's affinity asks for one.
bool mayBeNumber(const QString& text)
{
    // At least one digit is needed, and nothing but digits, signs, points, exponent letters and
    // white space may appear: "1e5" and " 12 " pass, while "12a", "e" and an empty text do not. A
    // text such as "1-2" passes too; a yes that proves wrong costs only one more read of the row.
    bool digit = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            digit = true;
        else if (u != '+' && u != '-' && u != '.' && u != 'e' && u != 'E' && u != ' ' &&
                 !(u >= '\t' && u <= '\r'))
            return false;
    }
    return digit;
}

}  // namespace

Recordset::Recordset() = default;

Recordset::~Recordset() { close(); }

void Recordset::attach(Connection* connection)
{
    // Closing comes first so that a pending record is still stored through the connection it was
    // read from.
    close();
    connection_ = connection;
}

Connection* Recordset::connection() const { return connection_; }

// Gives false so that a caller can set the error and return in one statement. It is const because
// the field readers report through it as well.
bool Recordset::fail(const QString& error) const
{
    lastError_ = error;
    return false;
}

bool Recordset::open(const QString& text, int kind, const QVariantList& values)
{
    // Closing may store a pending record of the table open until now, and may set an error doing
    // so. lastError_ is cleared after it, so that it tells only of this open.
    close();
    lastError_.clear();
    if (!connection_ || !connection_->isOpen())
        return fail(QStringLiteral("the recordset has no open connection"));
    // What other recordsets of the connection hold is stored first, so the open sees it.
    connection_->storePendingWrites();
    sqlite3* db = connection_->handle();
    QString error;
    detail::Statement st;

    if (kind == SqlText) {
        if (!detail::prepareOne(db, text, st, &error) ||
            !detail::bindAll(st.get(), values, &error))
            return fail(error);
        if (sqlite3_column_count(st.get()) == 0) {
            // DELETE, UPDATE and the like: run, and the recordset stays closed.
            if (!detail::runToEnd(db, st.get(), &error)) return fail(error);
            // Table recordsets keep rowids in memory to find their rows again, so the connection
            // is told when the statement may have changed them; readRowids() is the step that
            // fetches them anew.
            if (detail::renumbersRows(st.get())) connection_->rowsRenumbered();
            return true;
        }
    } else if (kind == TableName) {
        if (!values.isEmpty())
            return fail(QStringLiteral("a table opened by name takes no values"));
        // Only a table that the database holds, under its own spelling, is ever quoted into SQL.
        detail::Statement find;
        // An underscore stands for any one character in LIKE, so it is escaped: names that begin
        // with sqlite_ are left out, while a table called sqlitedata is still found. A view is not
        // found, as the type must be table.
        if (!detail::prepareOne(db,
                                QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                               "AND name=? AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"),
                                find, &error) ||
            !detail::bindAll(find.get(), {text}, &error))
            return fail(error);
        const int rc = sqlite3_step(find.get());
        if (rc != SQLITE_ROW)
            return fail(rc == SQLITE_DONE ? QStringLiteral("no such table: %1").arg(text)
                                          : detail::errorText(db));
        const QString name = detail::columnValue(find.get(), 0).toString();
        table_ = quoteIdentifier(name);
        // Defaults, a rowid key or triggers can make a stored row differ from the values
        // written; the row is then read back after each store.
        readBack_ = false;
        detail::Statement info;
        if (detail::prepareOne(db, QStringLiteral("PRAGMA table_info(%1)").arg(table_), info,
                               &error)) {
            while (sqlite3_step(info.get()) == SQLITE_ROW) {
                const QVariant type = detail::columnValue(info.get(), 2);
                // Column 4 of table_info is the default value and column 5 the place in the
                // primary key, 0 for none. So "id INTEGER PRIMARY KEY" sets readBack_, as does a
                // column with DEFAULT 0, while a TEXT key without a default does not.
                if (sqlite3_column_type(info.get(), 4) != SQLITE_NULL ||
                    (sqlite3_column_int(info.get(), 5) > 0 &&
                     type.toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0))
                    readBack_ = true;
            }
        }
        detail::Statement triggers;
        if (detail::prepareOne(db,
                               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='trigger' "
                                              "AND tbl_name=?"),
                               triggers, &error) &&
            detail::bindAll(triggers.get(), {name}, &error) &&
            sqlite3_step(triggers.get()) == SQLITE_ROW)
            readBack_ = true;
        // The rowid is selected in front of the table's own columns, as later updates and deletes
        // find the row by it. The order by rowid is what lets readRowids() match records to rows
        // by position.
        if (!detail::prepareOne(db, QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table_),
                                st, &error))
            return fail(error);
    } else {
        return fail(QStringLiteral("unknown recordset kind %1").arg(kind));
    }

    const int first = kind == TableName ? 1 : 0;  // a table's rowid comes first, unnamed
    const int count = sqlite3_column_count(st.get());
    for (int i = first; i < count; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(st.get(), i));
        const char* decl = sqlite3_column_decltype(st.get(), i);
        c.declaredType = decl ? QString::fromUtf8(decl) : QString();
        // The declared type tells how a value is stored; SQLite's own affinity words decide
        // number and text, a DATE or TIME in the word marks a date-time column.
        const QString t = c.declaredType.toUpper();
        // The order of the tests decides for words that fit several. Type and affinity are worked
        // out apart and may differ in kind: DATETIME gives a Date column with Numeric affinity,
        // and FLOATING POINT gives a Number column with Integer affinity, because POINT holds INT.
        if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
            c.type = ColumnType::Date;
        else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
                 t.contains(QLatin1String("TEXT")))
            c.type = ColumnType::Text;
        else if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("REAL")) ||
                 t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
                 t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")))
            c.type = ColumnType::Number;
        // SQLite's own rules for the affinity of a declared type.
        if (t.contains(QLatin1String("INT")))
            c.affinity = Affinity::Integer;
        else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
                 t.contains(QLatin1String("TEXT")))
            c.affinity = Affinity::Text;
        else if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
            c.affinity = Affinity::Blob;
        else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
                 t.contains(QLatin1String("DOUB")))
            c.affinity = Affinity::Real;
        else
            c.affinity = Affinity::Numeric;
        columns_.push_back(c);
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        // Pushed together with the row below, so that one index serves both rowids_ and rows_.
        if (kind == TableName)
            rowids_.push_back(sqlite3_column_int64(st.get(), 0));
        std::vector<QVariant> row;
        row.reserve(count - first);
        for (int i = first; i < count; ++i)
            row.push_back(detail::columnValue(st.get(), i));
        rows_.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        // The message is fetched while this failure is still the connection's latest one; close()
        // then drops the columns and rows gathered so far.
        error = detail::errorText(db);
        close();
        return fail(error);
    }
    open_ = true;
    kind_ = kind;
    // An empty result counts as open, but has no current record.
    current_ = rows_.empty() ? -1 : 0;
    if (kind == TableName) {
        // Only a table can be written, so only a table needs change flags and former values, both
        // one per column, and is made known to the connection.
        changed_.assign(columns_.size(), 0);
        before_.assign(columns_.size(), QVariant());
        connection_->addRecordset(this);
        registered_ = true;
    }
    return true;
}

void Recordset::close()
{
    // Has to run while the rows, the table name and the statements are still there, as it may
    // store a pending record. A refused store does not stop the closing.
    if (open_ && kind_ == TableName) leaveRecord();
    finalizeStatements();
    // Skipped after releaseConnection(), which has cleared registered_ already.
    if (registered_ && connection_) connection_->removeRecordset(this);
    registered_ = false;
    open_ = false;
    kind_ = 0;
    table_.clear();
    columns_.clear();
    fieldCache_.clear();
    rowids_.clear();
    rowidsLost_ = false;
    rows_.clear();
    current_ = -1;
    pending_ = pendingInsert_ = pendingReadBack_ = false;
    changed_.clear();
    before_.clear();
    readBack_ = false;
}

void Recordset::releaseConnection()
{
    // The statements belong to the open database handle and have to go before it does. The rows
    // stay in memory and can still be read, but writableTable() refuses writes from here on.
    finalizeStatements();
    registered_ = false;
    // Opened again, the file may hold other rows under the rowids read (a restored copy, a
    // VACUUM of another connection): the records are not matched to rows any more.
    rowidsLost_ = true;
}

void Recordset::readRowids()
{
    // Once the match between records and rows is lost it cannot be won back by reading rowids,
    // only by opening the table again.
    if (!open_ || kind_ != TableName || rowidsLost_) return;
    sqlite3* db = connection_->handle();
    detail::Statement st;
    QString error;
    std::vector<qint64> now;
    now.reserve(rowids_.size());
    int rc = SQLITE_ERROR;
    if (detail::prepareOne(db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table_),
                           st, &error)) {
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            now.push_back(sqlite3_column_int64(st.get(), 0));
    }
    // Records are matched by position, which holds when a renumbering keeps the row order: rowids
    // 1, 5, 9 that became 1, 2, 3 are simply replaced in turn. With another number of rows, or a
    // read that failed, no such match can be trusted, so writing is given up instead of changing a
    // wrong row.
    if (rc == SQLITE_DONE && now.size() == rowids_.size())
        rowids_.swap(now);
    else
        rowidsLost_ = true;
}

void Recordset::finalizeStatements()
{
    // The list owns its entries, so a pointer that statement() gave out must not be used after
    // this.
    statements_.clear();
}

sqlite3_stmt* Recordset::statement(Store store, QString* error)
{
    // A delete names no columns, so it is looked up with an empty list and one statement serves
    // all deletes. Inserts and updates are kept once for each set of changed columns, since their
    // SQL lists just those. The pointer returned stays owned by statements_; it is null, with
    // error filled, when preparing fails.
    const std::vector<char> none;
    const std::vector<char>& columns = store == Store::Delete ? none : changed_;
    for (const auto& cached : statements_) {
        if (cached->store == store && cached->columns == columns) return cached->statement.get();
    }
    QStringList names;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i]) names.append(quoteIdentifier(columns_[i].name));
    }
    QString sql;
    switch (store) {
        case Store::Insert:
            // An appended record with no field written still becomes a row, and SQL allows no
            // empty column list, hence DEFAULT VALUES. Columns not written are left out of the
            // list instead of being sent as NULL, so that their defaults apply.
            if (names.isEmpty())
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_);
            else
                sql =
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table_, names.join(QLatin1Char(',')),
                             QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
            break;
        case Store::Update:
            // The separator carries the placeholder of the name before it, and the last one comes
            // from the pattern: names "a" and "b" give SET "a"=?,"b"=? and then the rowid as third
            // value. Both texts go into one arg() call, so a percent sign in the table name is not
            // taken for a place marker.
            sql = QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?")
                      .arg(table_, names.join(QStringLiteral("=?,")));
            break;
        case Store::Delete:
            sql = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(table_);
            break;
    }
    auto cached = std::make_unique<CachedStatement>();
    cached->store = store;
    cached->columns = columns;
    // A statement that fails to prepare is not added to the cache, so the next call tries again.
    if (!detail::prepareOne(connection_->handle(), sql, cached->statement, error)) return nullptr;
    statements_.push_back(std::move(cached));
    return statements_.back()->statement.get();
}

bool Recordset::leaveRecord()
{
    return storePending();
}

bool Recordset::storePending()
{
    if (!pending_) return true;
    // The flags are copied and cleared before anything can fail, so a refused record is not tried
    // again when the recordset is next left or closed.
    pending_ = false;
    const bool insert = pendingInsert_;
    const bool readBack = readBack_ || pendingReadBack_;
    pendingInsert_ = pendingReadBack_ = false;
    QString error;
    bool ok = false;
    bool changedAny = false;
    for (char c : changed_) changedAny = changedAny || c;
    if (!connection_ || !connection_->isOpen()) {
        error = QStringLiteral("the connection is closed");
    } else if (!insert && !changedAny) {
        ok = true;  // nothing was written after all
    } else if (sqlite3_stmt* st = statement(insert ? Store::Insert : Store::Update, &error)) {
        sqlite3* db = connection_->handle();
        // The changed values are bound straight from the record, in column order, then the
        // rowid; the statement was made for exactly these columns.
        const std::vector<QVariant>& row = rows_[size_t(current_)];
        // Texts are bound as UTF-8 in place from one buffer that the recordset keeps from
        // record to record, sized first so that no text moves once bound.
        qsizetype space = 0;
        for (size_t i = 0; i < changed_.size(); ++i) {
            if (changed_[i] && row[i].typeId() == QMetaType::QString)
                space += boundText_.requiredSpace(
                    static_cast<const QString*>(row[i].constData())->size());
        }
        // Never empty: an empty text is bound from a real address, as SQLite takes a null one
        // for no value.
        if (boundTexts_.size() <= size_t(space)) boundTexts_.resize(size_t(space) + 1);
        char* out = boundTexts_.data();
        // SQLite numbers parameters from 1. With the second and third of four columns changed, an
        // update binds them as 1 and 2 and the rowid as 3.
        int index = 0;
        ok = true;
        for (size_t i = 0; i < changed_.size() && ok; ++i) {
            if (!changed_[i]) continue;
            const QVariant& v = row[i];
            if (v.typeId() != QMetaType::QString) {
                ok = detail::bindValue(st, ++index, v, &error);
                continue;
            }
            char* const text = out;
            // out moves on past the encoded bytes while text stays at their start; the difference
            // is the length in bytes, so no closing zero is needed between texts.
            out = boundText_.appendToBuffer(out, *static_cast<const QString*>(v.constData()));
            // No destructor: SQLite reads the buffer in place until the statement is reset.
            ok = sqlite3_bind_text(st, ++index, text, int(out - text), nullptr) == SQLITE_OK;
            if (!ok) error = QStringLiteral("value %1 could not be bound").arg(index);
        }
        if (ok && !insert)
            ok = detail::bindValue(st, ++index, rowids_[size_t(current_)], &error);
        // SQLite reads a parameter that was never bound as NULL, so a count that is off would
        // write wrong values without an error.
        if (ok && index != sqlite3_bind_parameter_count(st)) {
            error = QStringLiteral("the statement takes %1 values, %2 were given")
                        .arg(sqlite3_bind_parameter_count(st))
                        .arg(index);
            ok = false;
        }
        ok = ok && detail::runToEnd(db, st, &error);
        // Done on failure too, as the statement is cached: the reset ends its run, and clearing
        // the bindings drops its pointers into boundTexts_, which a later store may resize or
        // overwrite.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        // An UPDATE that matches no row is no error to SQLite, so the count shows whether the row
        // was still there. Rows changed by triggers are not part of this count.
        if (ok && !insert && sqlite3_changes(db) != 1) {
            error = QStringLiteral("the record is no longer in the table");
            ok = false;
        }
        // Replaces the 0 that addNew() put there. It has to come before the read back, which looks
        // the row up by this rowid.
        if (ok && insert) rowids_[size_t(current_)] = sqlite3_last_insert_rowid(db);
        if (ok && readBack) readRow(rowids_[size_t(current_)], rows_[size_t(current_)]);
    }
    // Refused, the record stays as the table holds it: an appended one is gone, a changed one
    // keeps its former values.
    const bool restore = !ok && !insert;
    // Leaves every flag at 0 and every former value empty, ready for the next record. For a
    // refused insert there is nothing to restore, as writeValue() keeps no former values for an
    // appended record.
    for (size_t i = 0; i < changed_.size(); ++i) {
        if (!changed_[i]) continue;
        changed_[i] = 0;
        if (restore)
            rows_[size_t(current_)][i] = std::move(before_[i]);
        else
            before_[i].clear();
    }
    if (ok) return true;
    // Both lists lose the same entry, and no record is current afterwards, as the one the
    // recordset stood on does not exist. After a refused update current_ stays; moveTo() is what
    // gives up the position then.
    if (insert) {
        rows_.erase(rows_.begin() + current_);
        rowids_.erase(rowids_.begin() + current_);
        current_ = -1;
    }
    return fail(error);
}

bool Recordset::isOpen() const { return open_; }

int Recordset::recordCount() const { return open_ ? int(rows_.size()) : 0; }

bool Recordset::atEnd() const { return current_ < 0; }

bool Recordset::moveFirst() { return moveTo(0); }

// An empty or closed recordset asks for position -1 here, which moveTo() takes as no record.
bool Recordset::moveLast() { return moveTo(recordCount() - 1); }

bool Recordset::moveNext()
{
    // With no current record there is nothing to move on from; without this test -1 + 1 would lead
    // back to the first record.
    if (current_ < 0)
        return false;
    return moveTo(current_ + 1);
}

bool Recordset::moveTo(int position)
{
    // The pending record is stored first, since storePending() finds it through current_. If it is
    // refused the move does not happen, and the caller gets false with the reason in lastError_.
    if (!leaveRecord()) {
        current_ = -1;
        return false;
    }
    // Running past either end is the normal end of a walk: it gives false but sets no error.
    if (position < 0 || position >= recordCount()) {
        current_ = -1;
        return false;
    }
    current_ = position;
    return true;
}

int Recordset::position() const { return current_; }

QStringList Recordset::fieldNames() const
{
    QStringList names;
    for (const Column& c : columns_)
        names.append(c.name);
    return names;
}

int Recordset::fieldIndex(const QString& field) const
{
    // Names are remembered in the spelling asked for, unknown ones as -1, so a repeated lookup
    // skips the search. The cache is valid only for the present columns, and close() empties it.
    const auto known = fieldCache_.constFind(field);
    if (known != fieldCache_.constEnd()) return *known;
    int index = -1;
    // The first match wins: in a query that gives both ID and id, either spelling finds the column
    // further left.
    for (size_t i = 0; i < columns_.size() && index < 0; ++i) {
        if (columns_[i].name.compare(field, Qt::CaseInsensitive) == 0) index = int(i);
    }
    fieldCache_.insert(field, index);
    return index;
}

// The common check of the typed readers. The pointer leads into rows_ and holds only until the
// record is written, moved in memory or dropped. No record, an unknown column and a NULL each give
// null with their own error text.
const QVariant* Recordset::currentValue(int column) const
{
    if (current_ < 0) {
        lastError_ = QStringLiteral("no current record");
        return nullptr;
    }
    if (column < 0 || size_t(column) >= columns_.size()) {
        lastError_ = QStringLiteral("no such field: column %1").arg(column);
        return nullptr;
    }
    const QVariant& v = rows_[size_t(current_)][size_t(column)];
    if (!v.isValid()) {
        lastError_ =
            QStringLiteral("the field holds no value: %1").arg(columns_[size_t(column)].name);
        return nullptr;
    }
    return &v;
}

int Recordset::knownField(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0) fail(QStringLiteral("no such field: %1").arg(field));
    return i;
}

bool Recordset::isNull(const QString& field) const
{
    const int i = fieldIndex(field);
    // Without a current record or with an unknown field the answer is also true, and lastError_ is
    // left alone, so this does not tell a NULL from a misspelt name.
    return current_ < 0 || i < 0 || !rows_[size_t(current_)][size_t(i)].isValid();
}

bool Recordset::readText(const QString& field, QString& value) const
{
    const int column = knownField(field);
    return column >= 0 && readText(column, value);
}

bool Recordset::readText(int column, QString& value) const
{
    const QVariant* v = currentValue(column);
    if (!v) return false;
    // A blob ends in the default branch and is refused, as it has no text form here.
    switch (v->typeId()) {
        case QMetaType::LongLong:
            value = QString::number(v->toLongLong());
            return true;
        case QMetaType::Double:
            value = text::numberText(v->toDouble());
            return true;
        case QMetaType::QString: {
            const QString s = v->toString();
            text::CivilDateTime c;
            // The stored form "yyyy-MM-dd HH:mm:ss" shows a day at midnight without its time.
            if (columns_[size_t(column)].type == ColumnType::Date &&
                text::parseIso(s, &c, false, nullptr) && c.atMidnight()) {
                // Cuts the blank and the eight characters of the time: "2024-03-05 00:00:00"
                // becomes "2024-03-05".
                value = s.left(s.size() - 9);
                return true;
            }
            value = s;
            return true;
        }
        default:
            return fail(
                QStringLiteral("the field holds no text: %1").arg(columns_[size_t(column)].name));
    }
}

bool Recordset::readDouble(const QString& field, double& value) const
{
    const int column = knownField(field);
    return column >= 0 && readDouble(column, value);
}

bool Recordset::readDouble(int column, double& value) const
{
    const QVariant* v = currentValue(column);
    if (!v) return false;
    switch (v->typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Double:
            value = v->toDouble();
            return true;
        case QMetaType::QString: {
            const QString s = v->toString();
            double ole = 0;
            // Text in a date column is tried as a date first and gives its day number. If it is no
            // date it falls through and is read as an ordinary number.
            if (columns_[size_t(column)].type == ColumnType::Date && text::isoToOle(s, &ole)) {
                value = ole;
                return true;
            }
            bool ok = false;
            const double d = text::textToNumber(s, &ok);
            // A blank text is refused whatever textToNumber() makes of it, so it never passes for
            // a zero.
            if (!ok || isBlank(s))
                return fail(QStringLiteral("the field holds no number: %1")
                                .arg(columns_[size_t(column)].name));
            value = d;
            return true;
        }
        default:
            return fail(
                QStringLiteral("the field holds no number: %1").arg(columns_[size_t(column)].name));
    }
}

bool Recordset::readSingle(const QString& field, float& value) const
{
    const int column = knownField(field);
    return column >= 0 && readSingle(column, value);
}

bool Recordset::readSingle(int column, float& value) const
{
    double d = 0;
    if (!readDouble(column, d)) return false;
    // Checked before the cast, as converting a double outside the range of float is undefined in
    // C++: 1e39 is refused, being above the largest single of about 3.4e38. On failure value keeps
    // what it held.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
        return fail(QStringLiteral("the number does not fit a single: %1")
                        .arg(columns_[size_t(column)].name));
    value = float(d);
    return true;
}

bool Recordset::readDateTime(const QString& field, double& oleDate) const
{
    const int column = knownField(field);
    return column >= 0 && readDateTime(column, oleDate);
}

bool Recordset::readDateTime(int column, double& oleDate) const
{
    const QVariant* v = currentValue(column);
    if (!v) return false;
    double ole = 0;
    // Only the stored text decides, not the declared type: a date text in a plain TEXT column is
    // accepted, while a number is refused even in a date column.
    if (v->typeId() != QMetaType::QString || !text::isoToOle(v->toString(), &ole))
        return fail(
            QStringLiteral("the field holds no date: %1").arg(columns_[size_t(column)].name));
    oleDate = ole;
    return true;
}

bool Recordset::writableTable()
{
    // Every write, append and delete passes through here, so a success leaves no older error
    // behind. The checks build on each other: writableRecord() adds the current record, and
    // writableColumn() adds the column.
    lastError_.clear();
    if (!open_ || kind_ != TableName)
        return fail(QStringLiteral("only a table opened by name can be written"));
    if (!connection_ || !connection_->isOpen())
        return fail(QStringLiteral("the connection is closed"));
    if (rowidsLost_)
        return fail(rowsNotMatched());
    return true;
}

bool Recordset::writableRecord()
{
    if (!writableTable()) return false;
    if (current_ < 0)
        return fail(QStringLiteral("no current record"));
    return true;
}

bool Recordset::writableColumn(int column, const QString* field)
{
    // The record is checked before the column, so a write to a closed recordset is reported as
    // that and not as an unknown field. field serves only the error text.
    if (!writableRecord()) return false;
    if (column < 0 || size_t(column) >= columns_.size())
        return fail(field ? QStringLiteral("no such field: %1").arg(*field)
                          : QStringLiteral("no such field: column %1").arg(column));
    return true;
}

bool Recordset::readRow(qint64 rowid, std::vector<QVariant>& row)
{
    sqlite3* db = connection_->handle();
    detail::Statement st;
    QString error;
    // Selects no extra rowid column, unlike open(), so that the values line up with columns_ from
    // index 0. row is cleared only once a row was found; on failure it keeps its values.
    if (!detail::prepareOne(db, QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(table_), st,
                            &error) ||
        !detail::bindAll(st.get(), {rowid}, &error))
        return fail(error);
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW)
        return fail(rc == SQLITE_DONE ? QStringLiteral("the record is no longer in the table")
                                      : detail::errorText(db));
    row.clear();
    for (int i = 0; i < sqlite3_column_count(st.get()); ++i)
        row.push_back(detail::columnValue(st.get(), i));
    return true;
}

bool Recordset::writeValue(int column, QVariant value)
{
    // The first write to a stored record starts the change. After addNew() pending_ is already
    // set, and the flags must not be reset here.
    if (!pending_) {
        changed_.assign(columns_.size(), 0);
        pending_ = true;
    }
    // Kept in the form the column's affinity gives the stored value, so reads before and
    // after the store agree; where only the database can tell, the row is read back.
    const Column& c = columns_[size_t(column)];
    if (value.isValid()) {
        // Examples: 42 in a Text column is kept as "42", and 3 in a Real column as 3.0. A double
        // in a Text column is left as it is and marked for reading back, because SQLite's own
        // number format decides the stored text.
        switch (c.affinity) {
            case Affinity::Text:
                if (value.typeId() == QMetaType::LongLong)
                    value = QString::number(value.toLongLong());
                else if (value.typeId() != QMetaType::QString)
                    pendingReadBack_ = true;
                break;
            case Affinity::Real:
                if (value.typeId() == QMetaType::LongLong)
                    value = value.toDouble();
                else if (value.typeId() == QMetaType::QString && mayBeNumber(value.toString()))
                    pendingReadBack_ = true;
                break;
            case Affinity::Integer:
            case Affinity::Numeric:
                if (value.typeId() == QMetaType::Double) {
                    const double d = value.toDouble();
                    // A whole double becomes an integer, as SQLite stores it: 3.0 is kept as 3,
                    // while 3.5 stays. The limit lies below the largest 64-bit integer, about
                    // 9.22e18, so the cast cannot overflow; infinities and NaN fail the comparison
                    // and stay doubles.
                    if (std::fabs(d) < 9.0e18 && std::trunc(d) == d) value = qlonglong(d);
                } else if (value.typeId() == QMetaType::QString && mayBeNumber(value.toString())) {
                    pendingReadBack_ = true;
                }
                break;
            case Affinity::Blob:
                break;
        }
    }
    QVariant& field = rows_[size_t(current_)][size_t(column)];
    // Only the first write to a field saves the former value. If the table holds 5 and the field
    // is set to 6 and then 7, before_ still holds 5, which is what a refused store must bring
    // back.
    if (!changed_[size_t(column)]) {
        // Only what a write replaces is kept for a refused store; an appended record is
        // dropped whole then.
        if (!pendingInsert_) before_[size_t(column)].swap(field);  // it holds no value now
        changed_[size_t(column)] = 1;
    }
    field = std::move(value);
    return true;
}

bool Recordset::addNew()
{
    // The former record is stored before the new row is added, since there is only one set of
    // change flags. If that store is refused, nothing is appended.
    if (!writableTable() || !leaveRecord()) return false;
    // Inserted when the recordset leaves it; its rowid is then one above the largest, so the
    // row comes last in table order.
    rows_.emplace_back(columns_.size());
    rowids_.push_back(0);
    current_ = int(rows_.size()) - 1;
    pending_ = true;
    pendingInsert_ = true;
    changed_.assign(columns_.size(), 0);
    return true;
}

bool Recordset::writeText(const QString& field, const QString& value)
{
    // An unknown name gives -1, which writableColumn() refuses with the name in its message. The
    // overload by column then does the actual work, here and in the two methods below.
    const int i = fieldIndex(field);
    return writableColumn(i, &field) && writeText(i, value);
}

bool Recordset::writeNumber(const QString& field, float value)
{
    const int i = fieldIndex(field);
    return writableColumn(i, &field) && writeNumber(i, value);
}

bool Recordset::writeDateTime(const QString& field, double oleDate, int option)
{
    // option is handed on, but the overload by column does not use it.
    const int i = fieldIndex(field);
    return writableColumn(i, &field) && writeDateTime(i, oleDate, option);
}

bool Recordset::writeText(int column, const QString& value)
{
    if (!writableColumn(column))
        return false;
    const Column& c = columns_[size_t(column)];
    // Blank text means no value in number and date columns and is stored as NULL; in other columns
    // it is kept as written.
    switch (c.type) {
    case ColumnType::Number: {
        if (isBlank(value))
            return writeValue(column, QVariant());
        bool ok = false;
        const double d = text::textToNumber(value, &ok);
        if (!ok)
            return fail(QStringLiteral("not a number for %1").arg(c.name));
        // Passed on as a double; writeValue() turns "12" into the integer 12 where the column's
        // affinity asks for one.
        return writeValue(column, d);
    }
    case ColumnType::Date: {
        if (isBlank(value))
            return writeValue(column, QVariant());
        double ole = 0;
        if (!text::isoToOle(value, &ole))
            return fail(QStringLiteral("not a date for %1").arg(c.name));
        // Converting there and back brings each accepted spelling into the one form that
        // oleToIso() writes, instead of storing the caller's own.
        return writeValue(column, text::oleToIso(ole));
    }
    default:
        return writeValue(column, value);
    }
}

bool Recordset::writeNumber(int column, float value)
{
    if (!writableColumn(column))
        return false;
    const Column& c = columns_[size_t(column)];
    // Infinities and NaN are refused for every column type, before the type is looked at.
    if (!std::isfinite(value))
        return fail(QStringLiteral("not a finite number for %1").arg(c.name));
    switch (c.type) {
    case ColumnType::Text:
        return writeValue(column, text::singleText(value));
    case ColumnType::Date:
        return fail(QStringLiteral("a number cannot be written into the date column %1").arg(c.name));
    default:
        // Widened directly, a single shows its binary rounding: 0.1f would become
        // 0.10000000149011612 as a double. It therefore goes through singleAsDecimal() first.
        return writeValue(column, text::singleAsDecimal(value));
    }
}

bool Recordset::writeDateTime(int column, double oleDate, int /*option*/)
{
    if (!writableColumn(column))
        return false;
    const Column& c = columns_[size_t(column)];
    // Only number columns are refused; text columns and those of no known type take the date as
    // text.
    if (c.type == ColumnType::Number)
        return fail(QStringLiteral("a date cannot be written into the number column %1").arg(c.name));
    const QString iso = text::oleToIso(oleDate);
    // Only a date the stored form holds, so that it reads back: none after 9999-12-31.
    text::CivilDateTime civil;
    if (!text::parseIso(iso, &civil, false, nullptr))
        return fail(QStringLiteral("not a date for %1").arg(c.name));
    return writeValue(column, iso);
}

bool Recordset::deleteCurrent()
{
    // A pending record is stored before it is deleted, so that an appended one has its real rowid
    // and not the 0 from addNew(). If the store is refused, nothing is deleted.
    if (!writableRecord() || !leaveRecord()) return false;
    sqlite3* db = connection_->handle();
    QString error;
    sqlite3_stmt* st = statement(Store::Delete, &error);
    const bool ok = st && detail::bindAll(st, {rowids_[size_t(current_)]}, &error) &&
                    detail::runToEnd(db, st, &error);
    // Needed after a failed run as well, since the cached statement is used again for the next
    // delete.
    if (st) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    if (!ok) return fail(error);
    // Zero means the row was already gone from the table. The record in memory is kept in that
    // case, as it is after any other refusal.
    if (sqlite3_changes(db) != 1)
        return fail(QStringLiteral("the record is no longer in the table"));
    rowids_.erase(rowids_.begin() + current_);
    rows_.erase(rows_.begin() + current_);
    // The records behind move up by one, so the next one becomes current without a move: deleting
    // index 1 of 3 leaves the former third record at index 1. After deleting the last there is no
    // current record.
    if (current_ >= int(rows_.size()))
        current_ = -1;
    return true;
}

QString Recordset::lastError() const { return lastError_; }

}  // namespace hc::db
