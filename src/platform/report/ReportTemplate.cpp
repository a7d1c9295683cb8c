// The report template format (.grf files in the program folder)
// =============================================================
//
// A template is a UTF-8 text file of sections and "key = value" lines, meant to be read and
// edited by hand:
//
//   - A line whose first non-blank character is '#' or ';' is a comment; blank lines are
//     ignored. Comments take whole lines only, so '#' inside a value (a number format) is kept.
//   - "[name]" starts a section. [report], [page], [parameters] and [detail] appear at most
//     once; every [title], [footer] and [column] section is one more title line, footer line or
//     grid column, in file order.
//   - Keys and values are trimmed. Unknown sections or keys, and malformed values, make the
//     whole template unreadable (the report then stays empty), so a typing error shows at once.
//
// [report]      format = 1 (required); name = the document name (PDF title, print job, sheet).
// [page]        paper = A4 | A3 | A5 | B5 | Letter; orientation = portrait | landscape;
//               margins = left top right bottom in millimetres; font = family name;
//               font-size = points; page-number = the text at the foot of every page, in which
//               {page} and {pages} stand for the page number and the page count (empty: none).
// [parameters]  one parameter name per line, optionally "name = start text". Only declared
//               names may be used as placeholders; writing an undeclared one has no effect.
// [title]       one line above the grid, on the first page. left, center, right = texts;
//               font-size = points (default: the page's); bold = yes | no.
// [footer]      one line after the last row (the same keys as [title]).
// [detail]      present when the report has a detail grid. font-size, header-font-size
//               (points), row-padding (millimetres above and below the text of a row).
// [column]      one grid column, left to right: field = the record set field it shows
//               (required, unique); type = text | number | integer | date (how the field is
//               read from a query); header = the column header text; width = millimetres (the
//               columns are scaled together to the printable width); align = left | center |
//               right; format = for numbers 0, 0.00, 0.## or #,##0.00 (digits after the point:
//               '0' always shown, '#' shown when not zero; ',' groups thousands), for dates a
//               picture of yyyy MM dd HH mm ss and literal characters. Empty: numbers in their
//               shortest form, dates as yyyy-MM-dd (with HH:mm:ss when there is a time of day).
//
// Texts of lines may hold placeholders "{name}" for parameters; "{{" and "}}" give literal
// braces.

#include "ReportTemplate.h"

#include <QFile>

namespace hc::report {

namespace {

constexpr int kFormatVersion = 1;

// Splits a raw text into literal runs and placeholder names. False on an unclosed brace.
bool scanPlaceholders(const QString& raw, QStringList* literals, QStringList* names)
{
    QString literal;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('{')) {
            if (i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char('{')) {
                literal += c;
                ++i;
                continue;
            }
            const qsizetype close = raw.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0) return false;
            const QString name = raw.mid(i + 1, close - i - 1).trimmed();
            if (name.isEmpty() || name.contains(QLatin1Char('{'))) return false;
            if (literals) literals->append(literal);
            literal.clear();
            if (names) names->append(name);
            i = close;
        } else if (c == QLatin1Char('}')) {
            if (i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            return false;
        } else {
            literal += c;
        }
    }
    if (literals) literals->append(literal);
    return true;
}

bool parseBool(const QString& v, bool* out)
{
    if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

bool parsePositive(const QString& v, double* out, bool allowZero = false)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d < 0 || (d == 0 && !allowZero) || d > 1000) return false;
    *out = d;
    return true;
}

bool parseAlignment(const QString& v, Qt::Alignment* out)
{
    if (v == QLatin1String("left"))
        *out = Qt::AlignLeft;
    else if (v == QLatin1String("center") || v == QLatin1String("centre"))
        *out = Qt::AlignHCenter;
    else if (v == QLatin1String("right"))
        *out = Qt::AlignRight;
    else
        return false;
    return true;
}

bool parseFieldType(const QString& v, FieldType* out)
{
    if (v == QLatin1String("text"))
        *out = FieldType::Text;
    else if (v == QLatin1String("number"))
        *out = FieldType::Number;
    else if (v == QLatin1String("integer"))
        *out = FieldType::Integer;
    else if (v == QLatin1String("date"))
        *out = FieldType::Date;
    else
        return false;
    return true;
}

bool parsePaper(const QString& v, QPageSize::PageSizeId* out)
{
    static const QHash<QString, QPageSize::PageSizeId> papers = {
        {QStringLiteral("A3"), QPageSize::A3},         {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5},         {QStringLiteral("B5"), QPageSize::B5},
        {QStringLiteral("Letter"), QPageSize::Letter},
    };
    const auto it = papers.find(v);
    if (it == papers.end()) return false;
    *out = it.value();
    return true;
}

class Parser {
public:
    bool run(const QString& text, ReportTemplate* out, QString* error);

private:
    enum class Section { None, Report, Page, Parameters, Title, Footer, Detail, Column };

    bool fail(const QString& message)
    {
        error_ = QStringLiteral("line %1: %2").arg(lineNo_).arg(message);
        return false;
    }
    bool startSection(const QString& name);
    bool keyValue(const QString& key, const QString& value);
    bool lineKey(BandLine* line, const QString& key, const QString& value);
    bool text(const QString& value, TemplateText* out);
    bool finish();

    ReportTemplate t_;
    Section section_ = Section::None;
    QStringList seenOnce_;
    int lineNo_ = 0;
    int formatVersion_ = 0;
    QString error_;
};

bool Parser::run(const QString& text, ReportTemplate* out, QString* error)
{
    QString body = text;
    if (body.startsWith(QChar(0xFEFF))) body.remove(0, 1);
    const QStringList lines = body.split(QLatin1Char('\n'));
    bool ok = true;
    for (const QString& rawLine : lines) {
        ++lineNo_;
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']'))) {
                ok = fail(QStringLiteral("a section header must end with ']'"));
                break;
            }
            if (!startSection(line.mid(1, line.size() - 2).trimmed())) {
                ok = false;
                break;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        if (section_ == Section::Parameters) {
            if (key.isEmpty() || key.contains(QLatin1Char('{')) || key.contains(QLatin1Char('}'))) {
                ok = fail(QStringLiteral("a parameter needs a plain name"));
                break;
            }
            if (t_.parameters.contains(key)) {
                ok = fail(QStringLiteral("parameter '%1' is declared twice").arg(key));
                break;
            }
            t_.parameters.append(key);
            t_.defaults.insert(key, value);
            continue;
        }
        if (eq < 0) {
            ok = fail(QStringLiteral("expected 'key = value'"));
            break;
        }
        if (!keyValue(key, value)) {
            ok = false;
            break;
        }
    }
    if (ok) {
        lineNo_ = int(lines.size());
        ok = finish();
    }
    if (!ok) {
        if (error) *error = error_;
        return false;
    }
    *out = std::move(t_);
    return true;
}

bool Parser::startSection(const QString& name)
{
    static const QHash<QString, Section> sections = {
        {QStringLiteral("report"), Section::Report},
        {QStringLiteral("page"), Section::Page},
        {QStringLiteral("parameters"), Section::Parameters},
        {QStringLiteral("title"), Section::Title},
        {QStringLiteral("footer"), Section::Footer},
        {QStringLiteral("detail"), Section::Detail},
        {QStringLiteral("column"), Section::Column},
    };
    const auto it = sections.find(name);
    if (it == sections.end()) return fail(QStringLiteral("unknown section [%1]").arg(name));
    section_ = it.value();
    switch (section_) {
        case Section::Report:
        case Section::Page:
        case Section::Parameters:
        case Section::Detail:
            if (seenOnce_.contains(name))
                return fail(QStringLiteral("section [%1] appears twice").arg(name));
            seenOnce_.append(name);
            if (section_ == Section::Detail) t_.detail = DetailDefinition{};
            break;
        case Section::Title:
            t_.titleLines.append(BandLine{});
            break;
        case Section::Footer:
            t_.footerLines.append(BandLine{});
            break;
        case Section::Column:
            if (!t_.detail)
                return fail(QStringLiteral("[column] needs a [detail] section before it"));
            t_.detail->columns.append(ColumnDefinition{});
            break;
        case Section::None:
            break;
    }
    return true;
}

bool Parser::text(const QString& value, TemplateText* out)
{
    if (!scanPlaceholders(value, nullptr, nullptr))
        return fail(QStringLiteral("unbalanced braces in '%1'").arg(value));
    out->raw = value;
    return true;
}

bool Parser::lineKey(BandLine* line, const QString& key, const QString& value)
{
    if (key == QLatin1String("left")) return text(value, &line->left);
    if (key == QLatin1String("center") || key == QLatin1String("centre"))
        return text(value, &line->center);
    if (key == QLatin1String("right")) return text(value, &line->right);
    if (key == QLatin1String("font-size"))
        return parsePositive(value, &line->fontSize) ||
               fail(QStringLiteral("font-size must be a positive number of points"));
    if (key == QLatin1String("bold"))
        return parseBool(value, &line->bold) || fail(QStringLiteral("bold must be yes or no"));
    return fail(QStringLiteral("unknown key '%1' in a line section").arg(key));
}

bool Parser::keyValue(const QString& key, const QString& value)
{
    switch (section_) {
        case Section::None:
            return fail(QStringLiteral("'%1' stands outside any section").arg(key));
        case Section::Report:
            if (key == QLatin1String("format")) {
                bool ok = false;
                formatVersion_ = value.toInt(&ok);
                if (!ok || formatVersion_ != kFormatVersion)
                    return fail(QStringLiteral("unsupported template format '%1'").arg(value));
                return true;
            }
            if (key == QLatin1String("name")) {
                t_.name = value;
                return true;
            }
            break;
        case Section::Page: {
            PageSetup& p = t_.page;
            if (key == QLatin1String("paper"))
                return parsePaper(value, &p.paper) ||
                       fail(QStringLiteral("unknown paper '%1'").arg(value));
            if (key == QLatin1String("orientation")) {
                if (value == QLatin1String("portrait"))
                    p.orientation = QPageLayout::Portrait;
                else if (value == QLatin1String("landscape"))
                    p.orientation = QPageLayout::Landscape;
                else
                    return fail(QStringLiteral("orientation must be portrait or landscape"));
                return true;
            }
            if (key == QLatin1String("margins")) {
                const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                double m[4] = {0, 0, 0, 0};
                if (parts.size() != 4)
                    return fail(QStringLiteral("margins are four numbers: left top right bottom"));
                for (int i = 0; i < 4; ++i)
                    if (!parsePositive(parts[i], &m[i], true) || m[i] > 100)
                        return fail(QStringLiteral("a margin must be 0 to 100 millimetres"));
                p.marginsMm = QMarginsF(m[0], m[1], m[2], m[3]);
                return true;
            }
            if (key == QLatin1String("font")) {
                if (value.isEmpty()) return fail(QStringLiteral("font needs a family name"));
                p.fontFamily = value;
                return true;
            }
            if (key == QLatin1String("font-size"))
                return parsePositive(value, &p.fontSize) ||
                       fail(QStringLiteral("font-size must be a positive number of points"));
            if (key == QLatin1String("page-number")) return text(value, &p.pageNumber);
            break;
        }
        case Section::Title:
            return lineKey(&t_.titleLines.last(), key, value);
        case Section::Footer:
            return lineKey(&t_.footerLines.last(), key, value);
        case Section::Detail: {
            DetailDefinition& d = *t_.detail;
            if (key == QLatin1String("font-size"))
                return parsePositive(value, &d.fontSize) ||
                       fail(QStringLiteral("font-size must be a positive number of points"));
            if (key == QLatin1String("header-font-size"))
                return parsePositive(value, &d.headerFontSize) ||
                       fail(QStringLiteral("header-font-size must be a positive number of points"));
            if (key == QLatin1String("row-padding"))
                return (parsePositive(value, &d.rowPaddingMm, true) && d.rowPaddingMm <= 20) ||
                       fail(QStringLiteral("row-padding must be 0 to 20 millimetres"));
            break;
        }
        case Section::Column: {
            ColumnDefinition& c = t_.detail->columns.last();
            if (key == QLatin1String("field")) {
                if (value.isEmpty()) return fail(QStringLiteral("field needs a name"));
                c.field = value;
                return true;
            }
            if (key == QLatin1String("type"))
                return parseFieldType(value, &c.type) ||
                       fail(QStringLiteral("type must be text, number, integer or date"));
            if (key == QLatin1String("header")) {
                c.header = value;
                return true;
            }
            if (key == QLatin1String("width"))
                return parsePositive(value, &c.widthMm) ||
                       fail(QStringLiteral("width must be a positive number of millimetres"));
            if (key == QLatin1String("align"))
                return parseAlignment(value, &c.alignment) ||
                       fail(QStringLiteral("align must be left, center or right"));
            if (key == QLatin1String("format")) {
                c.format = value;
                return true;
            }
            break;
        }
        case Section::Parameters:
            break;  // handled by the caller
    }
    return fail(QStringLiteral("unknown key '%1'").arg(key));
}

bool Parser::finish()
{
    if (formatVersion_ != kFormatVersion)
        return fail(
            QStringLiteral("the [report] section must give format = %1").arg(kFormatVersion));
    auto checkNames = [this](const TemplateText& text, bool pageNumber) {
        for (const QString& name : text.placeholders()) {
            const bool pageName = name == QLatin1String("page") || name == QLatin1String("pages");
            if (pageNumber ? !pageName : !t_.parameters.contains(name))
                return fail(QStringLiteral("placeholder {%1} names no parameter").arg(name));
        }
        return true;
    };
    if (!checkNames(t_.page.pageNumber, true)) return false;
    for (const QList<BandLine>* band : {&t_.titleLines, &t_.footerLines})
        for (const BandLine& line : *band)
            if (!checkNames(line.left, false) || !checkNames(line.center, false) ||
                !checkNames(line.right, false))
                return false;
    if (t_.detail) {
        if (t_.detail->columns.isEmpty())
            return fail(QStringLiteral("a [detail] grid needs at least one [column]"));
        QStringList fields;
        for (const ColumnDefinition& c : t_.detail->columns) {
            if (c.field.isEmpty()) return fail(QStringLiteral("every [column] needs a field"));
            if (fields.contains(c.field))
                return fail(QStringLiteral("field '%1' is shown twice").arg(c.field));
            fields.append(c.field);
        }
    }
    return true;
}

}  // namespace

QString TemplateText::expand(const QHash<QString, QString>& values) const
{
    if (raw.isEmpty()) return {};
    QStringList literals, names;
    scanPlaceholders(raw, &literals, &names);
    QString out = literals.value(0);
    for (qsizetype i = 0; i < names.size(); ++i)
        out += values.value(names[i]) + literals.value(i + 1);
    return out;
}

QStringList TemplateText::placeholders() const
{
    QStringList names;
    scanPlaceholders(raw, nullptr, &names);
    return names;
}

QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(QPageSize(paper), orientation, marginsMm, QPageLayout::Millimeter);
}

QStringList ReportTemplate::fieldNames() const
{
    QStringList names;
    if (detail)
        for (const ColumnDefinition& c : detail->columns) names.append(c.field);
    return names;
}

bool parseTemplate(const QString& text, ReportTemplate* out, QString* error)
{
    Parser parser;
    return parser.run(text, out, error);
}

bool loadTemplateFile(const QString& path, ReportTemplate* out, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() > 1024 * 1024) {
        if (error) *error = QStringLiteral("%1 is too large for a template").arg(path);
        return false;
    }
    return parseTemplate(QString::fromUtf8(bytes), out, error);
}

}  // namespace hc::report
