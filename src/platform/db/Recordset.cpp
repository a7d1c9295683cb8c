/*
 * Copies a query result or a whole table into memory and moves a cursor over it, passing changes
 * to a named table straight through to the database. open() fills columns_, rowids_ and rows_;
 * reads then use these vectors alone, while writes find the row by its rowid and read it again
 * afterwards. For a named table rowids_ and rows_ run in parallel, and current_ indexes both, with
 * -1 for no record. Opens, writes, appends and deletes clear lastError_ at their start, but reads
 * and moves do not, so the text is meaningful only after a failed open, read or write.
 */
#include "Recordset.h"

#include "Connection.h"
#include "Sqlite.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <QDateTime>
#include <cfloat>
#include <cmath>

namespace hc::db {

namespace {

// readText both parses and prints with this pattern, so it must stay equal to the form in which
// date-time columns are stored.
const QString kIsoFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Doubles inner quotes so that a name cannot end its own identifier early: a"b becomes "a""b".
QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

Recordset::Recordset() = default;

Recordset::~Recordset() { close(); }

// Closing first drops the rowids of the former connection, which would point at unrelated rows in
// the new one. The pointer is only borrowed, and a null one is caught later, by open().
void Recordset::attach(Connection* connection)
{
    close();
    connection_ = connection;
}

Connection* Recordset::connection() const { return connection_; }

// Returns false so that callers can record the error and leave in one statement. It is const, with
// lastError_ mutable, because the const reads report through it too.
bool Recordset::fail(const QString& error) const
{
    lastError_ = error;
    return false;
}

bool Recordset::open(const QString& text, int kind, const QVariantList& values)
{
    close();
    lastError_.clear();
    if (!connection_ || !connection_->isOpen())
        return fail(QStringLiteral("the recordset has no open connection"));
    sqlite3* db = connection_->handle();
    QString error;
    detail::Statement st;

    if (kind == SqlText) {
        if (!detail::prepareOne(db, text, st, &error) ||
            !detail::bindAll(st.get(), values, &error))
            return fail(error);
        // The column count is known once the statement is prepared, before any step, so rows can
        // be told from no rows without parsing the SQL text.
        if (sqlite3_column_count(st.get()) == 0) {
            // DELETE, UPDATE and the like: run, and the recordset stays closed.
            return detail::runToEnd(db, st.get(), &error) || fail(error);
        }
    } else if (kind == TableName) {
        if (!values.isEmpty())
            return fail(QStringLiteral("a table opened by name takes no values"));
        // Only a table that the database holds, under its own spelling, is ever quoted into SQL.
        detail::Statement find;
        // The match is exact in case, and the engine's own tables, whose names begin with sqlite_,
        // are left out. The escape character makes the underscore literal; unescaped, it would
        // match any character.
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
        table_ = quoteIdentifier(detail::columnValue(find.get(), 0).toString());
        if (!detail::prepareOne(db, QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table_),
                                st, &error))
            return fail(error);
    } else {
        return fail(QStringLiteral("unknown recordset kind %1").arg(kind));
    }

    // The rowid goes into rowids_ and is skipped in columns_ and rows_, so index 0 is the table's
    // first real column in both. readRow() selects without the rowid and therefore yields the same
    // indexes.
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
        // The first match wins, so dates are tested before text and text before numbers. DATETIME
        // becomes Date, VARCHAR(20) Text and DECIMAL(10,2) Number; BLOB or a missing declaration
        // stays Other.
        if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
            c.type = ColumnType::Date;
        else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
                 t.contains(QLatin1String("TEXT")))
            c.type = ColumnType::Text;
        else if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("REAL")) ||
                 t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
                 t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")))
            c.type = ColumnType::Number;
        columns_.push_back(c);
    }
    int rc;
    // rc outlives the loop because it tells a finished result from one that broke off.
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        if (kind == TableName)
            rowids_.push_back(sqlite3_column_int64(st.get(), 0));
        std::vector<QVariant> row;
        row.reserve(count - first);
        for (int i = first; i < count; ++i)
            row.push_back(detail::columnValue(st.get(), i));
        rows_.push_back(std::move(row));
    }
    // A result that breaks off midway is discarded whole, so callers never see part of the rows as
    // if they were all of them. close() leaves lastError_ alone, and fail() sets it afterwards.
    if (rc != SQLITE_DONE) {
        error = detail::errorText(db);
        close();
        return fail(error);
    }
    open_ = true;
    kind_ = kind;
    current_ = rows_.empty() ? -1 : 0;
    return true;
}

// Resets everything taken from the last open but keeps connection_ and lastError_, so the
// recordset can be opened again without a new attach.
void Recordset::close()
{
    open_ = false;
    kind_ = 0;
    table_.clear();
    columns_.clear();
    rowids_.clear();
    rows_.clear();
    current_ = -1;
}

bool Recordset::isOpen() const { return open_; }

int Recordset::recordCount() const { return open_ ? int(rows_.size()) : 0; }

bool Recordset::atEnd() const { return current_ < 0; }

bool Recordset::moveFirst() { return moveTo(0); }

// With no rows, or when closed, this asks for position -1, which moveTo() refuses.
bool Recordset::moveLast() { return moveTo(recordCount() - 1); }

bool Recordset::moveNext()
{
    // Without this test, -1 + 1 would give 0, and a call after the end would start again at the
    // first record.
    if (current_ < 0)
        return false;
    return moveTo(current_ + 1);
}

// Every move ends here. A refused position also clears the current one instead of keeping the old
// record; recordCount() is 0 when closed, so a closed recordset refuses them all.
bool Recordset::moveTo(int position)
{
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
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Common gate of the reads: a non-null result means that a record is current, the field exists and
// it holds a value. The pointer leads into rows_, so it must not be kept across a write, append,
// delete or close.
const QVariant* Recordset::currentValue(const QString& field) const
{
    if (current_ < 0) {
        lastError_ = QStringLiteral("no current record");
        return nullptr;
    }
    const int i = fieldIndex(field);
    if (i < 0) {
        lastError_ = QStringLiteral("no such field: %1").arg(field);
        return nullptr;
    }
    const QVariant& v = rows_[size_t(current_)][size_t(i)];
    if (!v.isValid()) {
        lastError_ = QStringLiteral("the field holds no value: %1").arg(field);
        return nullptr;
    }
    return &v;
}

bool Recordset::isNull(const QString& field) const
{
    const int i = fieldIndex(field);
    return current_ < 0 || i < 0 || !rows_[size_t(current_)][size_t(i)].isValid();
}

// Chooses by the type of the stored value, not by the declared type, since SQLite lets a column
// hold values of other types. Blobs end in the default branch and fail.
bool Recordset::readText(const QString& field, QString& value) const
{
    const QVariant* v = currentValue(field);
    if (!v)
        return false;
    switch (v->typeId()) {
    case QMetaType::LongLong:
        value = QString::number(v->toLongLong());
        return true;
    case QMetaType::Double:
        value = text::numberText(v->toDouble());
        return true;
    case QMetaType::QString: {
        const QString s = v->toString();
        // currentValue() has already found the field, so the index cannot be -1 here. A stored
        // "2024-03-05 00:00:00" gives "2024-03-05", while "2024-03-05 14:30:00" keeps its time; a
        // text that does not parse is returned as stored.
        if (columns_[size_t(fieldIndex(field))].type == ColumnType::Date) {
            const QDateTime dt = QDateTime::fromString(s, kIsoFormat);
            if (dt.isValid()) {
                value = dt.time() == QTime(0, 0)
                            ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                            : dt.toString(kIsoFormat);
                return true;
            }
        }
        value = s;
        return true;
    }
    default:
        return fail(QStringLiteral("the field holds no text: %1").arg(field));
    }
}

bool Recordset::readDouble(const QString& field, double& value) const
{
    const QVariant* v = currentValue(field);
    if (!v)
        return false;
    switch (v->typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        value = v->toDouble();
        return true;
    case QMetaType::QString: {
        const QString s = v->toString();
        double ole = 0;
        // Only a date column has its text tried as a date. If that fails, the text still gets its
        // chance as a plain number below.
        if (columns_[size_t(fieldIndex(field))].type == ColumnType::Date &&
            text::isoToOle(s, &ole)) {
            value = ole;
            return true;
        }
        bool ok = false;
        const double d = text::textToNumber(s, &ok);
        if (!ok || isBlank(s))
            return fail(QStringLiteral("the field holds no number: %1").arg(field));
        value = d;
        return true;
    }
    default:
        return fail(QStringLiteral("the field holds no number: %1").arg(field));
    }
}

bool Recordset::readSingle(const QString& field, float& value) const
{
    double d = 0;
    if (!readDouble(field, d))
        return false;
    // Converting a double beyond the float range is undefined in C++, so 1e39 is refused here. NaN
    // needs the isfinite test, because its comparison with FLT_MAX is false.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
        return fail(QStringLiteral("the number does not fit a single: %1").arg(field));
    value = float(d);
    return true;
}

// Goes by the stored text and not by the declared type, so a date text from an SQL expression or a
// text column works too. A stored number is refused.
bool Recordset::readDateTime(const QString& field, double& oleDate) const
{
    const QVariant* v = currentValue(field);
    if (!v)
        return false;
    double ole = 0;
    if (v->typeId() != QMetaType::QString || !text::isoToOle(v->toString(), &ole))
        return fail(QStringLiteral("the field holds no date: %1").arg(field));
    oleDate = ole;
    return true;
}

// Gate for the field writes; a result of 0 or more lets the caller use connection_,
// rowids_[current_] and columns_[i] unchecked. The connection is tested separately because the
// rows in memory stay readable after it closes.
int Recordset::writableField(const QString& field)
{
    lastError_.clear();
    if (!open_ || kind_ != TableName) {
        fail(QStringLiteral("only a table opened by name can be written"));
        return -1;
    }
    if (!connection_ || !connection_->isOpen()) {
        fail(QStringLiteral("the connection is closed"));
        return -1;
    }
    if (current_ < 0) {
        fail(QStringLiteral("no current record"));
        return -1;
    }
    const int i = fieldIndex(field);
    if (i < 0)
        fail(QStringLiteral("no such field: %1").arg(field));
    return i;
}

// Fetches one row in the column order of columns_. The output is cleared only once the row has
// been found, so a failed lookup leaves the caller's row as it was.
bool Recordset::readRow(qint64 rowid, std::vector<QVariant>& row)
{
    sqlite3* db = connection_->handle();
    detail::Statement st;
    QString error;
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

bool Recordset::writeValue(int column, const QVariant& value)
{
    sqlite3* db = connection_->handle();
    const qint64 rowid = rowids_[size_t(current_)];
    detail::Statement st;
    QString error;
    // The two-argument arg() fills both places in one pass. Chained calls would also replace a
    // "%2" that happened to be part of the table's name.
    const QString sql = QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?")
                            .arg(table_, quoteIdentifier(columns_[size_t(column)].name));
    if (!detail::prepareOne(db, sql, st, &error) ||
        !detail::bindAll(st.get(), {value, rowid}, &error) ||
        !detail::runToEnd(db, st.get(), &error))
        return fail(error);
    // SQLite counts a matched row even when the new value equals the old, so 0 here means that the
    // rowid is gone, for example deleted by another statement.
    if (sqlite3_changes(db) != 1)
        return fail(QStringLiteral("the record is no longer in the table"));
    // Read back what the database holds now, so later reads show the stored value.
    return readRow(rowid, rows_[size_t(current_)]);
}

bool Recordset::addNew()
{
    lastError_.clear();
    if (!open_ || kind_ != TableName)
        return fail(QStringLiteral("only a table opened by name can be written"));
    if (!connection_ || !connection_->isOpen())
        return fail(QStringLiteral("the connection is closed"));
    // current_ is not tested, since an append needs no current record and works on an empty table.
    sqlite3* db = connection_->handle();
    detail::Statement st;
    QString error;
    if (!detail::prepareOne(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_), st,
                            &error) ||
        !detail::runToEnd(db, st.get(), &error))
        return fail(error);
    // A new rowid is one above the largest, so the row comes last in table order.
    const qint64 rowid = sqlite3_last_insert_rowid(db);
    std::vector<QVariant> row;
    if (!readRow(rowid, row))
        return false;
    // Both vectors grow only after the new row has been read, which keeps their indexes in step.
    rowids_.push_back(rowid);
    rows_.push_back(std::move(row));
    current_ = int(rows_.size()) - 1;
    return true;
}

// Converts by the declared type before storing. Numbers keep double precision here, unlike the
// single taken by writeNumber().
bool Recordset::writeText(const QString& field, const QString& value)
{
    const int i = writableField(field);
    if (i < 0)
        return false;
    switch (columns_[size_t(i)].type) {
    case ColumnType::Number: {
        if (isBlank(value))
            return writeValue(i, QVariant());
        bool ok = false;
        const double d = text::textToNumber(value, &ok);
        if (!ok)
            return fail(QStringLiteral("not a number for %1").arg(field));
        return writeValue(i, d);
    }
    case ColumnType::Date: {
        if (isBlank(value))
            return writeValue(i, QVariant());
        double ole = 0;
        if (!text::isoToOle(value, &ole))
            return fail(QStringLiteral("not a date for %1").arg(field));
        // Going through the OLE value gives every accepted date text one form: "2024-03-05" is
        // stored as "2024-03-05 00:00:00".
        return writeValue(i, text::oleToIso(ole));
    }
    // Text and undeclared or other columns take the text unchanged, blanks included.
    default:
        return writeValue(i, value);
    }
}

bool Recordset::writeNumber(const QString& field, float value)
{
    const int i = writableField(field);
    if (i < 0)
        return false;
    if (!std::isfinite(value))
        return fail(QStringLiteral("not a finite number for %1").arg(field));
    switch (columns_[size_t(i)].type) {
    case ColumnType::Text:
        return writeValue(i, text::singleText(value));
    case ColumnType::Date:
        return fail(QStringLiteral("a number cannot be written into the date column %1").arg(field));
    default:
        // Widening 0.1f directly would store about 0.10000000149; the decimal value of its
        // shortest text stores 0.1.
        return writeValue(i, text::singleAsDecimal(value));
    }
}

bool Recordset::writeDateTime(const QString& field, double oleDate, int /*option*/)
{
    const int i = writableField(field);
    if (i < 0)
        return false;
    if (columns_[size_t(i)].type == ColumnType::Number)
        return fail(QStringLiteral("a date cannot be written into the number column %1").arg(field));
    const QString iso = text::oleToIso(oleDate);
    // An empty text is how oleToIso() reports a value that it cannot express as a date.
    if (iso.isEmpty())
        return fail(QStringLiteral("not a date for %1").arg(field));
    return writeValue(i, iso);
}

bool Recordset::deleteCurrent()
{
    lastError_.clear();
    if (!open_ || kind_ != TableName)
        return fail(QStringLiteral("only a table opened by name can be written"));
    if (!connection_ || !connection_->isOpen())
        return fail(QStringLiteral("the connection is closed"));
    if (current_ < 0)
        return fail(QStringLiteral("no current record"));
    sqlite3* db = connection_->handle();
    detail::Statement st;
    QString error;
    if (!detail::prepareOne(db, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(table_), st,
                            &error) ||
        !detail::bindAll(st.get(), {rowids_[size_t(current_)]}, &error) ||
        !detail::runToEnd(db, st.get(), &error))
        return fail(error);
    if (sqlite3_changes(db) != 1)
        return fail(QStringLiteral("the record is no longer in the table"));
    // The erase moves later rows down by one, so an unchanged current_ already names the next
    // record. With three rows, deleting index 1 leaves the former third at 1; deleting index 2
    // leaves two rows, and current_ becomes -1.
    rowids_.erase(rowids_.begin() + current_);
    rows_.erase(rows_.begin() + current_);
    if (current_ >= int(rows_.size()))
        current_ = -1;
    return true;
}

QString Recordset::lastError() const { return lastError_; }

}  // namespace hc::db
