#pragma once

#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <variant>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace hc::report {

class ReportLayout;

// A date-time value of a field: an OLE automation date (days since 1899-12-30).
struct DateTimeValue {
    double ole = 0.0;
    bool operator==(const DateTimeValue&) const = default;
};

// The value of one field of one record: nothing, a text, an integer, a double or a date-time.
using FieldValue = std::variant<std::monostate, QString, qint64, double, DateTimeValue>;

class ReportRecordset;

// A field of the record being appended, by name. Writes to a field the template does not
// have, or outside append() … post(), do nothing and answer false.
class ReportField {
public:
    bool setText(const QString& value);
    bool setInteger(qint64 value);
    bool setDouble(double value);
    bool setDateTime(double oleDate);
    bool isValid() const;

private:
    friend class ReportRecordset;
    ReportField(ReportRecordset* set, int index) : set_(set), index_(index) {}
    bool write(FieldValue value);
    ReportRecordset* set_;
    int index_;
};

// The detail grid's record set. Either the program supplies its records (append, write the
// fields, post), or it gives a connection text and a query, and the engine reads the
// database itself when the report is generated.
class ReportRecordset {
public:
    explicit ReportRecordset(const QList<ColumnDefinition>& columns);

    // The text made by hc::db::makeConnectionText; the engine opens its own read-only
    // connection with it.
    void setConnectionText(const QString& text);
    QString connectionText() const { return connectionText_; }
    // An SQL text for the connection's database, its values bound in order to its "?"
    // placeholders. Run when the report is generated; an empty text means the program supplies
    // the records through the record request.
    void setQuery(const QString& sql, const QVariantList& values = {});
    QString queryText() const { return query_; }
    QVariantList queryValues() const { return values_; }

    QStringList fieldNames() const { return names_; }
    int fieldIndex(const QString& name) const;
    FieldType fieldType(int index) const { return types_.at(std::size_t(index)); }

    // Starts a new record (a pending one is posted first); its fields start empty.
    void append();
    ReportField field(const QString& name);
    // By index (fieldIndex), for a loop that writes many records.
    ReportField field(int index) { return ReportField(this, index); }
    // Stores the pending record. False when none was started.
    bool post();

    int recordCount() const { return int(records_.size()); }
    const FieldValue& value(int record, int fieldIndex) const;
    FieldValue value(int record, const QString& name) const;
    void clear();

    // Reads the rows of the query (used when the report is generated). False, with *error
    // set, when the connection text is unusable or the query fails; no record is kept then.
    bool runQuery(QString* error);

private:
    friend class ReportField;
    QStringList names_;
    std::vector<FieldType> types_;
    QHash<QString, int> index_;
    std::vector<std::vector<FieldValue>> records_;
    std::vector<FieldValue> pending_;
    bool hasPending_ = false;
    QString connectionText_;
    QString query_;
    QVariantList values_;
};

// The detail grid of a report: its columns and its record set.
class DetailGrid {
public:
    explicit DetailGrid(const DetailDefinition& definition)
        : definition_(definition), recordset_(definition.columns)
    {
    }
    const DetailDefinition& definition() const { return definition_; }
    const QList<ColumnDefinition>& columns() const { return definition_.columns; }
    ReportRecordset& recordset() { return recordset_; }
    const ReportRecordset& recordset() const { return recordset_; }

private:
    DetailDefinition definition_;
    ReportRecordset recordset_;
};

// A report parameter by name, written as text. Undeclared names take no value.
class ReportParameter {
public:
    bool setText(const QString& value);
    QString text() const;
    bool isValid() const;

private:
    friend class ReportObject;
    ReportParameter(QHash<QString, QString>* values, const QString& name, bool valid)
        : values_(values), name_(name), valid_(valid)
    {
    }
    QHash<QString, QString>* values_;
    QString name_;
    bool valid_;
};

// The window-side receiver of a report's events. Event 1 asks for the detail records.
class ReportEventReceiver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void recordsRequested();
};

// What the printer set-up and the print dialog chose; kept by the report between prints.
struct PrinterChoice {
    QString printerName;                    // empty: the system's default printer
    std::optional<QPageLayout> pageLayout;  // empty: the template's page set-up
    int copies = 1;
};

// The report object: a template, its detail grid and record set, its parameters, and the pages
// laid out from them. One lives in the global ReportHolder; release() there gives a fresh one.
class ReportObject : public QObject {
    Q_OBJECT
public:
    ReportObject();
    ~ReportObject() override;

    // Loads a template. A missing or unreadable file leaves an empty report (no grid, no
    // parameters, no pages) and answers false; lastError() says why.
    bool loadFromFile(const QString& path);
    bool loadFromText(const QString& text);
    bool isLoaded() const { return loaded_; }
    const ReportTemplate& reportTemplate() const { return template_; }
    QString lastError() const { return lastError_; }

    // The detail grid, or nullptr when the template has none.
    DetailGrid* detailGrid() { return grid_.get(); }
    const DetailGrid* detailGrid() const { return grid_.get(); }

    QStringList parameterNames() const { return template_.parameters; }
    ReportParameter parameter(const QString& name);
    QHash<QString, QString> parameterValues() const { return parameters_; }

    // Routes event 1 (the record request) to the receiver's recordsRequested().
    void connectEvents(ReportEventReceiver* receiver);

    // Generates the report: empties the record set, then runs its query, or, without a query,
    // raises the record request so that the program appends the records; then lays out the
    // pages. Each call starts anew.
    void generate();
    bool isGenerated() const { return layout_ != nullptr; }
    // The pages; generates the report first when that has not happened yet.
    const ReportLayout& layout();
    int pageCount();

    PrinterChoice& printerChoice() { return printer_; }
    // The page set-up in force: the printer set-up's choice, else the template's.
    QPageLayout pageLayout() const;
    void setPageLayout(const QPageLayout& layout);

    // Paints every page on a paged device (printer, PDF writer), one device page per page.
    bool renderTo(QPagedPaintDevice& device);
    bool exportToPdf(const QString& path, QString* error = nullptr);
    // Writes an .xlsx workbook (through a temporary name, renamed when complete).
    bool exportToExcel(const QString& path, QString* error = nullptr);

signals:
    // Event 1: the detail record set is empty and waits for the program's records.
    void recordsRequested();
    // The pages changed (generated anew, or a new page set-up).
    void pagesChanged();

private:
    void relayout();

    bool loaded_ = false;
    ReportTemplate template_;
    std::unique_ptr<DetailGrid> grid_;
    QHash<QString, QString> parameters_;
    PrinterChoice printer_;
    std::unique_ptr<ReportLayout> layout_;
    QString lastError_;
    bool generating_ = false;
};

}  // namespace hc::report
