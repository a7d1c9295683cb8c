#pragma once

#include <QHash>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace hc::db {

class Connection;

// A recordset in the manner the windows expect: open on SQL text (kind 1) or on a table name
// (kind 2), move through the records, read and write fields by column name or alias, append
// and delete. A table opened by name lists its rows in rowid order, is updatable, and an
// appended row comes last.
//
// Written values are stored at the latest when the recordset moves or closes: the changed
// fields of a record go to the table in one UPDATE (an appended record in one INSERT) when the
// recordset leaves the record — a move, an addNew, a delete, a close — or when any other
// statement runs on the connection (execute, a transaction's begin or commit, an open), so no
// reader ever misses them. Statements are prepared once per recordset. Inside a transaction
// of the connection the writes belong to that transaction.
//
// The rows are read when the recordset opens and no statement stays open afterwards, so the
// connection can commit, roll back or close at any time. The recordset's own writes, appends
// and deletions keep its rows up to date; changes made through other statements meanwhile
// are seen at the next open. The attached connection must outlive the recordset's use;
// attaching closes what the recordset held. Closing the connection stores what the
// recordset holds and leaves it unable to write until it is opened again, also once the
// connection is open again (the file may have been replaced meanwhile).
//
// Position: right after a successful open the first record is current (none for an empty
// result). A move that finds no record (past the last, an empty result, a position out of
// range) leaves no current record, so a delete or write that follows a failed move does
// nothing. moveNext returns true only when it lands on a record. A move whose store of the
// record left behind is refused returns false and leaves no current record either.
//
// Field names are the result's column names (aliases for SQL texts), matched without regard
// to ASCII case; the first of equal names wins.
//
// How values are read and stored follows the declared type of the column: TEXT columns hold
// texts, REAL (number) columns numbers, DATETIME columns the texts "yyyy-MM-dd HH:mm:ss" of
// hc::text::oleToIso. Result columns of SQL expressions have no declared type and read by
// what they hold.
class Recordset {
public:
    enum Kind { SqlText = 1, TableName = 2 };

    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void attach(Connection* connection);
    Connection* connection() const;

    // Kind 1: SELECT texts give their rows; other statements are run and the recordset is
    // closed after (the result tells whether the statement succeeded). Kind 2: every row of the
    // table. Values are bound in order to the "?" placeholders of an SQL text; binding follows
    // the connection's rules (a QDate binds as the stored text of that day at midnight).
    // One statement per text. A table name must name a table of the database; it is never
    // pasted into SQL as given. A failed open leaves the recordset closed.
    bool open(const QString& text, int kind, const QVariantList& values = {});
    void close();  // closing a recordset that is not open does nothing
    bool isOpen() const;

    int recordCount() const;  // 0 when not open
    bool atEnd() const;  // no current record (also right after opening an empty result)
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool moveTo(int position);  // 0-based from the first record
    int position() const;       // -1 when there is no current record

    QStringList fieldNames() const;
    // True when the field holds no value; also when there is no current record or no such
    // field, as neither holds a value.
    bool isNull(const QString& field) const;

    // Reads of the current record. False (and the caller's value untouched) when there is no
    // current record, no such field, the field holds no value, or it does not convert.
    // readText: a number gives its shortest decimal text (hc::text::numberText); a DATETIME
    // column gives "yyyy-MM-dd" for a day at midnight, else "yyyy-MM-dd HH:mm:ss".
    // readDouble / readSingle: numbers as they are, a text when it is a number (not when it is
    // blank), and the date of a DATETIME column as its OLE automation date.
    // readDateTime: a date text ("yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd") as an OLE date.
    bool readText(const QString& field, QString& value) const;
    bool readDouble(const QString& field, double& value) const;
    bool readSingle(const QString& field, float& value) const;
    bool readDateTime(const QString& field, double& oleDate) const;

    // The same reads by column: a loop over many records finds its fields once with
    // fieldIndex (-1 for no such field; it holds until the recordset is opened again) instead
    // of looking each name up for every record.
    int fieldIndex(const QString& field) const;
    bool readText(int column, QString& value) const;
    bool readDouble(int column, double& value) const;
    bool readSingle(int column, float& value) const;
    bool readDateTime(int column, double& oleDate) const;

    // Writes into the current record of a table opened by name. A single is stored as the
    // decimal value of its shortest text; text written into a number column is stored as its
    // number (an empty text stores no value).
    //
    // addNew appends an empty record (it comes last) and makes it current; the writes then
    // fill that record. A write that does not fit the column returns false at once and
    // changes nothing. When the database refuses the store of a record (at the move or close
    // that stores it), the record keeps the values it had before (an appended record is
    // dropped) and lastError() says why.
    // writeText: into a number column a blank text stores no value and a text that is not a
    // number fails; into a DATETIME column a blank text stores no value, a date text is stored
    // in the column's form and anything else fails.
    // writeNumber: into a text column the single's shortest text; into a DATETIME column it
    // fails.
    // writeDateTime: the OLE date as "yyyy-MM-dd HH:mm:ss"; into a number column, or for a
    // value that form cannot hold (outside the calendar, after 9999-12-31 23:59:59 once
    // rounded to the second), it fails. The option value changes nothing: a date-time is
    // stored with the time of day it carries.
    // deleteCurrent stores the current record's written values, then deletes its row alone;
    // the record that followed it becomes current (none when it was the last), so the
    // position stays the same.
    bool addNew();
    bool writeText(const QString& field, const QString& value);
    bool writeNumber(const QString& field, float value);
    bool writeDateTime(const QString& field, double oleDate, int option = 0);
    bool deleteCurrent();

    // The same writes by column (fieldIndex): a save that writes many records finds its
    // columns once instead of looking each name up for every record.
    bool writeText(int column, const QString& value);
    bool writeNumber(int column, float value);
    bool writeDateTime(int column, double oleDate, int option = 0);

    QString lastError() const;

private:
    friend class Connection;
    enum class ColumnType { Text, Number, Date, Other };
    enum class Affinity { Text, Numeric, Integer, Real, Blob };
    struct Column {
        QString name;
        QString declaredType;
        ColumnType type = ColumnType::Other;
        Affinity affinity = Affinity::Blob;
    };
    struct CachedStatement;
    // The current record's value of a column; null (with lastError set) when there is no
    // current record, no such column or no value in it.
    const QVariant* currentValue(int column) const;
    int knownField(const QString& field) const;   // fieldIndex; lastError names a missing one
    bool writableTable();   // false (and lastError) when the table takes no write
    bool writableRecord();  // false (and lastError) when the current record takes no write
    // False (and lastError) when no write can be made into the column; `field` names it in
    // the error of a missing column, when the write came by name.
    bool writableColumn(int column, const QString* field = nullptr);
    bool writeValue(int column, QVariant value);  // kept until the record is left
    bool readRow(qint64 rowid, std::vector<QVariant>& row);
    bool fail(const QString& error) const;
    bool leaveRecord();        // stores the current record's written values; false when refused
    bool storePending();       // the same, called by the connection before its statements
    void releaseConnection();  // the connection closes: no statement of it may stay
    // After a VACUUM, which numbers a table's rows anew in the same order: the records take
    // their rows' new rowids, so that a write still reaches the row it was read from. When the
    // table holds other rows than those read (other statements added or removed some), no
    // record can be matched to its row any more, and the recordset takes no write until it is
    // opened again.
    void readRowids();
    enum class Store { Insert, Update, Delete };
    sqlite3_stmt* statement(Store store, QString* error);  // prepared once, for changed_
    void finalizeStatements();

    Connection* connection_ = nullptr;
    bool open_ = false;
    int kind_ = 0;
    QString table_;  // kind 2: the table's name as an SQL identifier
    std::vector<Column> columns_;
    mutable QHash<QString, int> fieldCache_;  // field names as asked → column, or -1
    std::vector<qint64> rowids_;              // kind 2 only
    bool rowidsLost_ = false;  // the rows may be numbered otherwise now: no write until reopened
    std::vector<std::vector<QVariant>> rows_;
    int current_ = -1;
    mutable QString lastError_;

    // Kind 2: the current record's written values not yet stored.
    bool registered_ = false;       // with the connection, which stores them before its statements
    bool pending_ = false;          // the current record holds written values
    bool pendingInsert_ = false;    // the current record is appended and not yet in the table
    bool pendingReadBack_ = false;  // the stored form of a value is the database's to tell
    std::vector<char> changed_;     // per column: written since the record was last stored
    std::vector<QVariant> before_;  // per changed column: its value as stored, for a refused store
    bool readBack_ = false;         // the table can change a stored row (defaults, triggers, keys)
    std::vector<std::unique_ptr<CachedStatement>> statements_;
    std::vector<char> boundTexts_;  // UTF-8 of the texts bound for the store under way
    QStringEncoder boundText_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

}  // namespace hc::db
