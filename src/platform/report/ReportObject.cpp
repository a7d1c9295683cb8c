/*
 * Holds a report's data and turns it into pages on demand. Loading a template rebuilds the grid,
 * its record set and the parameters and drops the laid-out pages; generate() then fills the record
 * set, by query or by signal, and relayout() builds the pages from it. Rendering, PDF export and
 * page counting go through layout(), which generates first when no pages exist. ReportField and
 * ReportParameter are light handles that write into storage owned by the record set and the
 * report.
 */
#include "ReportObject.h"

#include "ReportLayout.h"

#include <QPdfWriter>

namespace hc::report {

namespace {

// value() returns a reference, so a lookup out of range needs an object that outlives the call.
const FieldValue kEmptyValue;

}  // namespace

// --- fields ---------------------------------------------------------------------------------

bool ReportField::isValid() const
{
    return set_ && index_ >= 0 && index_ < set_->names_.size();
}

bool ReportField::write(FieldValue value)
{
    // Between append() and post() pending_ has one slot per name, so a valid index also fits it.
    if (!isValid() || !set_->hasPending_) return false;
    set_->pending_[std::size_t(index_)] = std::move(value);
    return true;
}

bool ReportField::setText(const QString& value)
{
    return write(value);
}
bool ReportField::setInteger(qint64 value)
{
    return write(value);
}
bool ReportField::setDouble(double value)
{
    return write(value);
}
bool ReportField::setDateTime(double oleDate)
{
    // The wrapper keeps a date apart from a plain double in the variant.
    return write(DateTimeValue{oleDate});
}

// --- record set -----------------------------------------------------------------------------

ReportRecordset::ReportRecordset(const QList<ColumnDefinition>& columns)
{
    for (const ColumnDefinition& c : columns) {
        // This position is shared by names_, types_ and the values of a record: with columns a, b,
        // c, the name c maps to 2, and an unknown name gives -1.
        index_.insert(c.field, int(names_.size()));
        names_.append(c.field);
        types_.push_back(c.type);
    }
}

void ReportRecordset::setConnectionText(const QString& text)
{
    connectionText_ = text;
}

void ReportRecordset::setQuery(const QString& sql, const QVariantList& values)
{
    query_ = sql;
    values_ = values;
}

int ReportRecordset::fieldIndex(const QString& name) const
{
    return index_.value(name, -1);
}

void ReportRecordset::append()
{
    post();
    pending_.assign(names_.size(), FieldValue{});
    hasPending_ = true;
}

ReportField ReportRecordset::field(const QString& name)
{
    return ReportField(this, fieldIndex(name));
}

bool ReportRecordset::post()
{
    if (!hasPending_) return false;
    records_.push_back(std::move(pending_));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pending_.clear();
    hasPending_ = false;
    return true;
}

const FieldValue& ReportRecordset::value(int record, int fieldIndex) const
{
    if (record < 0 || record >= recordCount() || fieldIndex < 0 || fieldIndex >= int(names_.size()))
        return kEmptyValue;
    return records_[std::size_t(record)][std::size_t(fieldIndex)];
}

FieldValue ReportRecordset::value(int record, const QString& name) const
{
    return value(record, fieldIndex(name));
}

void ReportRecordset::clear()
{
    records_.clear();
    pending_.clear();
    hasPending_ = false;
}

// --- parameters -----------------------------------------------------------------------------

bool ReportParameter::setText(const QString& value)
{
    if (!valid_) return false;
    // Writes straight into the report's parameter map; the pages are not laid out again here.
    values_->insert(name_, value);
    return true;
}

QString ReportParameter::text() const
{
    return valid_ ? values_->value(name_) : QString();
}

bool ReportParameter::isValid() const
{
    return valid_;
}

// --- report ---------------------------------------------------------------------------------

ReportObject::ReportObject() = default;
// Defined here because the header only forward-declares ReportLayout, which unique_ptr must see
// complete to delete.
ReportObject::~ReportObject() = default;

bool ReportObject::loadFromFile(const QString& path)
{
    ReportTemplate t;
    QString error;
    if (!loadTemplateFile(path, &t, &error)) {
        // A template that cannot be read leaves nothing of the previous one behind.
        loadFromText(QString());
        // Set after loadFromText(), which has just stored its own "empty template" message.
        lastError_ = error;
        return false;
    }
    template_ = std::move(t);
    loaded_ = true;
    // The new grid starts with no records, query or connection text, and pointers to the old grid
    // end here.
    grid_ = template_.detail ? std::make_unique<DetailGrid>(*template_.detail) : nullptr;
    parameters_ = template_.defaults;
    lastError_.clear();
    layout_.reset();
    emit pagesChanged();
    return true;
}

bool ReportObject::loadFromText(const QString& text)
{
    ReportTemplate t;
    QString error;
    const bool ok = !text.isEmpty() && parseTemplate(text, &t, &error);
    if (ok) {
        template_ = std::move(t);
        lastError_.clear();
    } else {
        template_ = ReportTemplate{};
        lastError_ = text.isEmpty() ? QStringLiteral("empty template") : error;
    }
    loaded_ = ok;
    grid_ = template_.detail ? std::make_unique<DetailGrid>(*template_.detail) : nullptr;
    parameters_ = template_.defaults;
    layout_.reset();
    emit pagesChanged();
    return ok;
}

ReportParameter ReportObject::parameter(const QString& name)
{
    return ReportParameter(&parameters_, name, template_.parameters.contains(name));
}

void ReportObject::connectEvents(ReportEventReceiver* receiver)
{
    // Connecting the same receiver twice must not raise its signal twice, or a handler would
    // append its records twice.
    if (receiver)
        connect(this, &ReportObject::recordsRequested, receiver,
                &ReportEventReceiver::recordsRequested, Qt::UniqueConnection);
}

void ReportObject::generate()
{
    if (generating_) return;  // a record request handler that asks for the pages gets the old ones
    generating_ = true;
    // After a failed load the load error stays readable.
    if (loaded_) lastError_.clear();
    if (grid_) {
        ReportRecordset& records = grid_->recordset();
        records.clear();
        if (!records.queryText().trimmed().isEmpty()) {
            QString error;
            // A failed query leaves no records, yet the pages are still laid out, with the reason
            // in lastError().
            if (!records.runQuery(&error)) lastError_ = error;
        } else {
            emit recordsRequested();
            records.post();  // a record left pending by the handler still counts
        }
    } else {
        // A report without a grid still lets the program write its parameters.
        emit recordsRequested();
    }
    generating_ = false;
    relayout();
}

void ReportObject::relayout()
{
    layout_ = std::make_unique<ReportLayout>(template_, pageLayout(), parameters_, grid_.get());
    emit pagesChanged();
}

const ReportLayout& ReportObject::layout()
{
    if (!layout_) {
        // During generation generate() would return at once and leave layout_ null, so the pages
        // are built from the records present so far.
        if (generating_)
            relayout();
        else
            generate();
    }
    return *layout_;
}

int ReportObject::pageCount()
{
    return layout().pageCount();
}

QPageLayout ReportObject::pageLayout() const
{
    return printer_.pageLayout ? *printer_.pageLayout : template_.page.pageLayout();
}

void ReportObject::setPageLayout(const QPageLayout& layout)
{
    printer_.pageLayout = layout;
    // Reuses the records already read; without pages, the next layout() picks up the choice.
    if (layout_) relayout();
}

bool ReportObject::renderTo(QPagedPaintDevice& device)
{
    return renderLayout(layout(), device);
}

bool ReportObject::exportToPdf(const QString& path, QString* error)
{
    QPdfWriter writer(path);
    // Matches the device's dots per inch to the layout's units per inch.
    writer.setResolution(int(ReportLayout::kUnitsPerInch));
    writer.setTitle(template_.name);
    writer.setCreator(QStringLiteral("禾川租赁软件"));
    const bool ok = renderTo(writer);
    if (!ok && error) *error = QStringLiteral("cannot write %1").arg(path);
    return ok;
}

}  // namespace hc::report
