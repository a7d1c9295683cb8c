// The engine's own reading of the database: a read-only connection opened with the report's
// connection text, the query run with its values bound, each template field read as its type.

#include "ReportObject.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace hc::report {

// Rows are gathered locally and moved into records_ only at the end, so a failed parse, open or
// query leaves the earlier records as they were. A query that returns nothing succeeds and empties
// records_. names_ and types_ are read with one index and must keep the same length and order.
bool ReportRecordset::runQuery(QString* error)
{
    auto fail = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    QString path, password;
    if (!db::parseConnectionText(connectionText_, &path, &password))
        return fail(QStringLiteral("the record set has no usable connection text"));
    db::Connection connection;
    if (!connection.open(path, password, true)) return fail(connection.lastError());
    db::Recordset rs;
    rs.attach(&connection);
    if (!rs.open(query_, db::Recordset::SqlText, values_)) return fail(rs.lastError());

    // A template field that the query doesn't return keeps its default FieldValue in every row
    // instead of failing the run. The lookup is case-sensitive: field "Name" isn't found in a
    // column "NAME".
    const QStringList columns = rs.fieldNames();
    std::vector<bool> present;
    for (const QString& name : names_) present.push_back(columns.contains(name));

    std::vector<std::vector<FieldValue>> rows;
    if (rs.recordCount() > 0 && rs.moveFirst()) {
        while (!rs.atEnd()) {
            std::vector<FieldValue> row(std::size_t(names_.size()));
            for (std::size_t i = 0; i < row.size(); ++i) {
                const QString& name = names_[qsizetype(i)];
                if (!present[i] || rs.isNull(name)) continue;
                double number = 0;
                QString text;
                // A value that can't be read as its declared type is kept as text, so code that
                // uses the records must expect a string in a Number, Integer or Date field.
                switch (types_[i]) {
                    case FieldType::Number:
                        if (rs.readDouble(name, number))
                            row[i] = number;
                        else if (rs.readText(name, text))
                            row[i] = text;
                        break;
                    case FieldType::Integer:
                        if (rs.readDouble(name, number))
                            row[i] = qint64(std::llround(number));
                        else if (rs.readText(name, text))
                            row[i] = text;
                        break;
                    case FieldType::Date:
                        if (rs.readDateTime(name, number))
                            row[i] = DateTimeValue{number};
                        else if (rs.readText(name, text))
                            row[i] = text;
                        break;
                    case FieldType::Text:
                        if (rs.readText(name, text)) row[i] = text;
                        break;
                }
            }
            rows.push_back(std::move(row));
            if (!rs.moveNext()) break;
        }
    }
    // The record set was attached to the connection by pointer, so it is closed while that
    // connection is still open.
    rs.close();
    connection.close();
    records_ = std::move(rows);
    return true;
}

}  // namespace hc::report
