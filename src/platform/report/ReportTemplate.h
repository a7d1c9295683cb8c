#pragma once

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace hc::report {

// How a field's value is read from a query and which formats suit it.
enum class FieldType { Text, Number, Integer, Date };

// A text of the template with its {parameter} placeholders still in it.
struct TemplateText {
    QString raw;
    bool isEmpty() const { return raw.isEmpty(); }
    // The text with every placeholder replaced by its value (absent names give nothing).
    QString expand(const QHash<QString, QString>& values) const;
    // The placeholder names used, in order of appearance.
    QStringList placeholders() const;
};

// One line of the title band (above the grid, first page) or of the footer band (after the
// last row): up to three texts placed left, centred and right on the printable width.
struct BandLine {
    TemplateText left;
    TemplateText center;
    TemplateText right;
    double fontSize = 0.0;  // points; 0 uses the page font size
    bool bold = false;
};

struct ColumnDefinition {
    QString field;
    FieldType type = FieldType::Text;
    QString header;
    double widthMm = 20.0;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format;  // numbers: 0, 0.00, 0.##, #,##0.00; dates: yyyy-MM-dd HH:mm:ss pictures
};

struct DetailDefinition {
    double fontSize = 0.0;        // points; 0 uses the page font size
    double headerFontSize = 0.0;  // points; 0 uses the detail font size
    double rowPaddingMm = 1.0;    // above and below the text of a row
    QList<ColumnDefinition> columns;
};

struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{15.0, 12.0, 15.0, 12.0};
    QString fontFamily = QStringLiteral("Noto Sans CJK SC");
    double fontSize = 10.0;
    TemplateText pageNumber;  // may use {page} and {pages}

    QPageLayout pageLayout() const;
};

struct ReportTemplate {
    QString name;
    PageSetup page;
    QStringList parameters;            // declared names, in file order
    QHash<QString, QString> defaults;  // their start values
    QList<BandLine> titleLines;
    QList<BandLine> footerLines;
    std::optional<DetailDefinition> detail;  // none: the report has no detail grid

    QStringList fieldNames() const;  // the detail grid's fields, in column order
};

// Reads a template in our own text format (documented in ReportTemplate.cpp and in the
// README beside the template files). False, with a message naming the line, when the text is
// not a valid template; *out is then left untouched.
bool parseTemplate(const QString& text, ReportTemplate* out, QString* error);
bool loadTemplateFile(const QString& path, ReportTemplate* out, QString* error);

}  // namespace hc::report
