#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace hc::db {

class Connection;

// A recordset in the manner the windows expect: open on SQL text (kind 1) or on a table name
// (kind 2), move through the records, read and write fields by column name or alias, append
// and delete. A table opened by name lists its rows in rowid order, is updatable, and an
// appended row comes last. Writes are stored at once (at the latest when the recordset moves
// or closes, which is what callers may rely on); inside a transaction of the connection they
// belong to that transaction.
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
    // table. Values are bound in order to the "?" placeholders of an SQL text.
    bool open(const QString& text, int kind, const QVariantList& values = {});
    void close();
    bool isOpen() const;

    int recordCount() const;
    bool atEnd() const;  // no current record (also right after opening an empty result)
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool moveTo(int position);  // 0-based from the first record
    int position() const;       // -1 when there is no current record

    QStringList fieldNames() const;
    bool isNull(const QString& field) const;

    // Reads of the current record. False (and the caller's value untouched) when there is no
    // current record, no such field, the field holds no value, or it does not convert.
    bool readText(const QString& field, QString& value) const;
    bool readDouble(const QString& field, double& value) const;
    bool readSingle(const QString& field, float& value) const;
    bool readDateTime(const QString& field, double& oleDate) const;

    // Writes into the current record of a table opened by name. A single is stored as the
    // decimal value of its shortest text; text written into a number column is stored as its
    // number (an empty text stores no value).
    bool addNew();
    bool writeText(const QString& field, const QString& value);
    bool writeNumber(const QString& field, float value);
    bool writeDateTime(const QString& field, double oleDate, int option = 0);
    bool deleteCurrent();

    QString lastError() const;

private:
    struct Column {
        QString name;
        QString declaredType;
    };
    int fieldIndex(const QString& field) const;
    bool writeValue(const QString& field, const QVariant& value);

    Connection* connection_ = nullptr;
    bool open_ = false;
    int kind_ = 0;
    QString table_;
    std::vector<Column> columns_;
    std::vector<qint64> rowids_;              // kind 2 only
    std::vector<std::vector<QVariant>> rows_;
    int current_ = -1;
    QString lastError_;
};

}  // namespace hc::db
