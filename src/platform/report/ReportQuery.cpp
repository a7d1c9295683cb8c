// The engine's own reading of the database: the query of the report's connection text run with
// its values bound, each template field read as its type straight into the record set.

#include "ReportObject.h"

#include "platform/db/Connection.h"
#include "platform/db/ReadQuery.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <cmath>
#include <cstring>

namespace hc::report {

namespace {

using db::ReadQuery;

// The last text a field read, so that a value repeated row after row (a customer, a kind)
// shares one string instead of a copy per row.
struct LastText {
    QByteArray bytes;
    QString text;
};

// What a field shows when it is read as text: numbers in their shortest form, and a date-time
// column's day at midnight without its time.
FieldValue textValue(const ReadQuery& q, int column, bool dateColumn, LastText* last = nullptr)
{
    switch (q.type(column)) {
        case ReadQuery::Type::Integer:
            return QString::number(q.integer(column));
        case ReadQuery::Type::Real:
            return text::numberText(q.real(column));
        case ReadQuery::Type::Text: {
            qsizetype size = 0;
            const char* bytes = q.utf8(column, &size);
            text::CivilDateTime c;
            if (dateColumn && text::parseIso(bytes, size, &c, false, nullptr) && c.atMidnight())
                return QString::fromUtf8(bytes, size - 9);
            if (!last) return QString::fromUtf8(bytes, size);
            if (last->bytes.size() != size || std::memcmp(last->bytes.constData(), bytes, size) != 0) {
                last->bytes = QByteArray(bytes, size);
                last->text = QString::fromUtf8(bytes, size);
            }
            return last->text;
        }
        default:
            return {};  // a blob has no text
    }
}

// A number, when the value is one or is a text that reads as one (a date-time column's date as
// its OLE date); otherwise the value as text.
FieldValue numberValue(const ReadQuery& q, int column, bool dateColumn, bool whole)
{
    double number = 0;
    bool ok = false;
    switch (q.type(column)) {
        case ReadQuery::Type::Integer:
            number = double(q.integer(column));
            ok = true;
            break;
        case ReadQuery::Type::Real:
            number = q.real(column);
            ok = true;
            break;
        case ReadQuery::Type::Text: {
            qsizetype size = 0;
            const char* bytes = q.utf8(column, &size);
            if (dateColumn && text::isoToOle(bytes, size, &number)) {
                ok = true;
            } else {
                const QString s = QString::fromUtf8(bytes, size);
                number = text::textToNumber(s, &ok);
                ok = ok && !s.trimmed().isEmpty();
            }
            break;
        }
        default:
            return {};
    }
    if (!ok) return textValue(q, column, dateColumn);
    if (whole) return qint64(std::llround(number));
    return number;
}

FieldValue dateValue(const ReadQuery& q, int column, bool dateColumn)
{
    if (q.type(column) == ReadQuery::Type::Text) {
        qsizetype size = 0;
        const char* bytes = q.utf8(column, &size);
        double ole = 0;
        if (text::isoToOle(bytes, size, &ole)) return DateTimeValue{ole};
    }
    return textValue(q, column, dateColumn);
}

}  // namespace

bool ReportRecordset::runQuery(QString* error)
{
    auto fail = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    // The rows read before go first, and the new ones are read straight into the record set:
    // one copy of the rows at a time.
    records_ = {};
    QString path, password;
    QByteArray tag;
    if (!db::parseConnectionText(connectionText_, &path, &password, &tag))
        return fail(QStringLiteral("the record set has no usable connection text"));
    // The program's own connection to that file, when it has one: its key is derived already.
    // The query is refused there unless it only reads, as on a connection of its own. A text
    // that names the connection instead of carrying the password has no other way in.
    db::Connection* connection = tag.isEmpty() ? db::Connection::findOpen(path, password)
                                               : db::Connection::findOpenByTag(path, tag);
    db::Connection own;
    if (!connection && !tag.isEmpty())
        return fail(QStringLiteral("the program's connection to the database is closed"));
    if (!connection) {
        if (!own.open(path, password, true)) return fail(own.lastError());
        connection = &own;
    }
    ReadQuery q;
    if (!q.open(*connection, query_, values_)) return fail(q.lastError());

    // A field takes the first column of its name, compared without ASCII case, when the
    // result has a column of exactly that name.
    const int count = q.columnCount();
    QStringList columns;
    for (int c = 0; c < count; ++c) columns.append(q.columnName(c));
    std::vector<int> source(std::size_t(names_.size()), -1);
    std::vector<bool> dateColumn(std::size_t(names_.size()), false);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const QString& name = names_[qsizetype(i)];
        if (!columns.contains(name)) continue;
        for (int c = 0; c < count && source[i] < 0; ++c)
            if (columns[c].compare(name, Qt::CaseInsensitive) == 0) source[i] = c;
        dateColumn[i] = q.isDateColumn(source[i]);
    }

    std::vector<LastText> last(source.size());
    while (q.next()) {
        std::vector<FieldValue>& row = records_.emplace_back(source.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int c = source[i];
            if (c < 0 || q.type(c) == ReadQuery::Type::Null) continue;
            switch (types_[i]) {
                case FieldType::Number:
                    row[i] = numberValue(q, c, dateColumn[i], false);
                    break;
                case FieldType::Integer:
                    row[i] = numberValue(q, c, dateColumn[i], true);
                    break;
                case FieldType::Date:
                    row[i] = dateValue(q, c, dateColumn[i]);
                    break;
                case FieldType::Text:
                    row[i] = textValue(q, c, dateColumn[i], &last[i]);
                    break;
            }
        }
    }
    if (!q.lastError().isEmpty()) {
        records_ = {};
        return fail(q.lastError());
    }
    return true;
}

}  // namespace hc::report
