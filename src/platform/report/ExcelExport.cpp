// Excel export: the report as one worksheet of a real .xlsx workbook, written with
// libxlsxwriter. Title lines, the header row, every record (numbers as numbers, dates as dates)
// and the footer lines; the file appears under its name only when complete.

#include "ReportLayout.h"
#include "ReportObject.h"

#include "platform/text/OleDate.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <map>

namespace hc::report {

namespace {

// Excel keeps at most this many characters in a cell.
constexpr int kMaxCellText = 32767;

QByteArray cellText(const QString& text)
{
    // The cut comes before the conversion because the limit counts characters, not bytes;
    // libxlsxwriter refuses a longer string, which would leave the cell unwritten.
    return text.left(kMaxCellText).toUtf8();
}

// Our number formats that always show the same digits are Excel formats as they stand;
// those with optional digits become General, which drops trailing zeros the same way.
QByteArray excelNumberFormat(const QString& format, FieldType type)
{
    if (format.isEmpty())
        return type == FieldType::Integer ? QByteArray("0") : QByteArray("General");
    if (!isNumberFormat(format)) return "General";
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    // Only a "#" after the point matters here: "0.##" would show 5 as "5." in Excel, so it becomes
    // General, while "0.00" has none and goes on unchanged.
    if (point >= 0 && format.indexOf(QLatin1Char('#'), point) > point) return "General";
    return format.toLatin1();
}

// A date picture of yyyy MM dd HH mm ss becomes Excel's yyyy mm dd hh mm ss; other characters
// are quoted literals.
QByteArray excelDateFormat(const QString& picture)
{
    // Ordinary characters collect in literal until a picture letter or separator flushes them as
    // one quoted run: "yyyy年MM月" becomes yyyy"年"mm"月", the last run coming from the flush after
    // the loop.
    QString out;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            out += QLatin1Char('"') + literal + QLatin1Char('"');
            literal.clear();
        }
    };
    for (const QChar c : picture) {
        if (c == u'y' || c == u'd' || c == u'm' || c == u's') {
            flush();
            out += c;
        } else if (c == u'M') {
            // Excel writes months and minutes both as m and tells them apart by the hours or
            // seconds beside them.
            flush();
            out += QLatin1Char('m');
        } else if (c == u'H' || c == u'h') {
            flush();
            out += QLatin1Char('h');
        } else if (c == u'-' || c == u'/' || c == u':' || c == u' ' || c == u'.') {
            flush();
            out += c;
        } else if (c != u'"') {
            literal += c;
        }
    }
    flush();
    return out.toUtf8();
}

lxw_format* addFormat(lxw_workbook* wb, bool border)
{
    // The workbook owns the format and frees it in workbook_close, so no caller releases it.
    lxw_format* f = workbook_add_format(wb);
    if (border) format_set_border(f, LXW_BORDER_THIN);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    return f;
}

void setHorizontal(lxw_format* f, Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        format_set_align(f, LXW_ALIGN_RIGHT);
    else if (a & Qt::AlignHCenter)
        format_set_align(f, LXW_ALIGN_CENTER);
    else
        format_set_align(f, LXW_ALIGN_LEFT);
}

// Approximate Excel column width (in characters of the default font) for a width in mm,
// never narrower than the header text.
double excelWidth(const ColumnDefinition& c)
{
    // Characters from U+2E80 up count 2.1 and others 1.1. A 30 mm column headed "Name" gets
    // max(15, 4.4 + 2) = 15; a 10 mm one headed by six of the wider characters gets max(5, 12.6 +
    // 2) = 14.6.
    double header = 0;
    for (const QChar ch : c.header) header += ch.unicode() < 0x2E80 ? 1.1 : 2.1;
    return std::max(c.widthMm / 2.0, header + 2.0);
}

// Writes the sheet from top to bottom. row_ is the next free row, and lines, grid and skipRow each
// advance it past what they wrote, so the order of the calls is the order on the sheet. The
// workbook and sheet are borrowed and must stay open while it is used; columns must be at least 1,
// because columns_ - 1 serves as the last column index.
class Writer {
public:
    Writer(lxw_workbook* wb, lxw_worksheet* ws, int columns) : wb_(wb), ws_(ws), columns_(columns)
    {
    }

    void lines(const QList<BandLine>& band, const QHash<QString, QString>& params, double pageFont)
    {
        // Each band line takes one row, even when all three parts are empty, which leaves a blank
        // row.
        for (const BandLine& b : band) {
            const QString parts[3] = {b.left.expand(params), b.center.expand(params),
                                      b.right.expand(params)};
            const Qt::Alignment aligns[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
            int used = 0;
            int only = -1;
            for (int p = 0; p < 3; ++p)
                if (!parts[p].isEmpty()) {
                    ++used;
                    only = p;
                }
            const double size = b.fontSize > 0 ? b.fontSize : pageFont;
            // A lone part spans the whole table width, so its alignment applies to the sheet
            // rather than to one column. With a single column there is nowhere to spread several
            // parts, so they are joined left to right and simplified() removes the spaces left by
            // empty ones.
            if (used == 1 || columns_ == 1) {
                QString text = used == 1 ? parts[only]
                                         : QStringList{parts[0], parts[1], parts[2]}
                                               .join(QLatin1Char(' '))
                                               .simplified();
                lxw_format* f = lineFormat(size, b.bold, used == 1 ? aligns[only] : Qt::AlignLeft);
                const QByteArray t = cellText(text);
                // libxlsxwriter refuses to merge a range of one cell, so a one-column sheet writes
                // the cell directly.
                if (columns_ > 1)
                    worksheet_merge_range(ws_, row_, 0, row_, lxw_col_t(columns_ - 1),
                                          t.constData(), f);
                else
                    worksheet_write_string(ws_, row_, 0, t.constData(), f);
            } else if (used > 1) {
                const int cols[3] = {0, columns_ / 2, columns_ - 1};
                for (int p = 0; p < 3; ++p)
                    if (!parts[p].isEmpty())
                        worksheet_write_string(ws_, row_, lxw_col_t(cols[p]),
                                               cellText(parts[p]).constData(),
                                               lineFormat(size, b.bold, aligns[p]));
            }
            if (size > 11) worksheet_set_row(ws_, row_, size * 1.6, nullptr);
            ++row_;
        }
    }

    void grid(const DetailGrid& grid)
    {
        const QList<ColumnDefinition>& cols = grid.columns();
        lxw_format* head = addFormat(wb_, true);
        format_set_bold(head);
        format_set_align(head, LXW_ALIGN_CENTER);
        format_set_text_wrap(head);
        format_set_bg_color(head, 0xE8E8E8);
        for (int c = 0; c < int(cols.size()); ++c) {
            worksheet_set_column(ws_, lxw_col_t(c), lxw_col_t(c), excelWidth(cols[c]), nullptr);
            worksheet_write_string(ws_, row_, lxw_col_t(c), cellText(cols[c].header).constData(),
                                   head);
        }
        ++row_;

        struct ColumnFormats {
            lxw_format* text;
            lxw_format* number;
            lxw_format* date;
            lxw_format* dateTime;
        };
        // Columns alike share their formats: libxlsxwriter looks a format that equals an earlier
        // one up again for every cell written with it.
        std::map<std::pair<int, QByteArray>, lxw_format*> made;
        // Returns the format for an alignment and number format, making it on first use. Clearing
        // "General" gives such cells the same key as plain text cells, so both share one format.
        const auto cellFormat = [&](Qt::Alignment a, QByteArray numberFormat) {
            if (numberFormat == "General") numberFormat.clear();  // what a format is by default
            lxw_format*& f = made[{int(a & Qt::AlignHorizontal_Mask), numberFormat}];
            if (!f) {
                f = addFormat(wb_, true);
                setHorizontal(f, a);
                if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.constData());
            }
            return f;
        };
        std::vector<ColumnFormats> formats;
        for (const ColumnDefinition& c : cols) {
            // Each column gets all four formats up front, because a cell's format follows the
            // value it holds, not only the column's type. A non-numeric column passes an empty
            // number format so that a date picture is never read as one. With a picture, date and
            // dateTime come out the same; without one, only dateTime shows the time of day.
            const bool numeric = c.type == FieldType::Number || c.type == FieldType::Integer;
            const bool picture = c.type == FieldType::Date && !c.format.isEmpty();
            const ColumnFormats f{
                cellFormat(c.alignment, {}),
                cellFormat(c.alignment, excelNumberFormat(numeric ? c.format : QString(), c.type)),
                cellFormat(c.alignment,
                           picture ? excelDateFormat(c.format) : QByteArray("yyyy-mm-dd")),
                cellFormat(c.alignment,
                           picture ? excelDateFormat(c.format) : QByteArray("yyyy-mm-dd hh:mm:ss"))};
            formats.push_back(f);
        }

        const ReportRecordset& records = grid.recordset();
        for (int r = 0; r < records.recordCount(); ++r, ++row_) {
            for (int c = 0; c < int(cols.size()); ++c) {
                const FieldValue& v = records.value(r, c);
                const ColumnFormats& f = formats[std::size_t(c)];
                const lxw_col_t col = lxw_col_t(c);
                if (const auto* t = std::get_if<QString>(&v)) {
                    worksheet_write_string(ws_, row_, col, cellText(*t).constData(), f.text);
                } else if (const auto* i = std::get_if<qint64>(&v)) {
                    worksheet_write_number(ws_, row_, col, double(*i), f.number);
                } else if (const auto* d = std::get_if<double>(&v)) {
                    worksheet_write_number(ws_, row_, col, *d, f.number);
                } else if (const auto* dt = std::get_if<DateTimeValue>(&v)) {
                    writeDate(row_, col, dt->ole, f.date, f.dateTime, cols[c]);
                } else {
                    // A blank cell written with a format still shows its border, which keeps the
                    // grid closed.
                    worksheet_write_blank(ws_, row_, col, f.text);
                }
            }
        }
    }

    void skipRow() { ++row_; }

private:
    void writeDate(lxw_row_t row, lxw_col_t col, double ole, lxw_format* date, lxw_format* dateTime,
                   const ColumnDefinition& column)
    {
        text::CivilDateTime c;
        // Excel's calendar starts in 1900; earlier dates go in as the text the report shows.
        if (!text::civilFromOle(ole, &c) || c.year < 1900) {
            worksheet_write_string(
                ws_, row, col, cellText(formatFieldValue(DateTimeValue{ole}, column)).constData(),
                date);
            return;
        }
        lxw_datetime x{c.year, c.month, c.day, c.hour, c.minute, double(c.second)};
        worksheet_write_datetime(ws_, row, col, &x, c.atMidnight() ? date : dateTime);
    }

    lxw_format* lineFormat(double size, bool bold, Qt::Alignment a)
    {
        lxw_format* f = addFormat(wb_, false);
        format_set_font_size(f, size);
        if (bold) format_set_bold(f);
        setHorizontal(f, a);
        return f;
    }

    lxw_workbook* wb_;
    lxw_worksheet* ws_;
    int columns_;
    lxw_row_t row_ = 0;
};

QString sheetName(const QString& name)
{
    QString s = name;
    // Excel refuses these characters in a sheet name, and names longer than 31 characters.
    // Trimming before the cut keeps leading blanks from using up the limit: " A/B: Sum" becomes
    // "AB Sum".
    for (const QChar c : QStringLiteral("[]:*?/\\")) s.remove(c);
    s = s.trimmed().left(31);
    return s.isEmpty() ? QStringLiteral("报表") : s;
}

}  // namespace

// Builds the workbook under a temporary name and renames it last, so a failure before then leaves
// an existing file at path as it was. The failures from workbook_close onwards remove the
// temporary file. error may be null.
bool ReportObject::exportToExcel(const QString& path, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("文件夹 %1 不存在")
                        .arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.isDir())
        return fail(QStringLiteral("%1 是一个文件夹").arg(QDir::toNativeSeparators(path)));

    const ReportLayout& pages = layout();  // generates the report when not yet done
    Q_UNUSED(pages);

    // The same folder keeps both names on one file system, which rename needs to replace the
    // target in one step.
    const QString temporary = target.absoluteFilePath() + QStringLiteral(".part");
    QFile::remove(temporary);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    lxw_workbook* wb = workbook_new(temporaryName.constData());
    if (!wb) return fail(QStringLiteral("无法创建工作簿"));
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(template_.name).toUtf8().constData());
    // A name that libxlsxwriter still rejects does not stop the export; a null name makes it
    // choose a default such as Sheet1.
    if (!ws) ws = workbook_add_worksheet(wb, nullptr);

    // Without a grid the sheet has one column, which also keeps the last column index in Writer
    // from going below 0.
    const int columns = grid_ ? std::max(1, int(grid_->columns().size())) : 1;
    Writer writer(wb, ws, columns);
    writer.lines(template_.titleLines, parameters_, template_.page.fontSize);
    if (grid_) writer.grid(*grid_);
    if (!template_.footerLines.isEmpty()) {
        writer.skipRow();
        writer.lines(template_.footerLines, parameters_, template_.page.fontSize);
    }

    // The file is written here, and the workbook with its sheet and formats is freed whether or
    // not that succeeds, so neither wb nor writer may be used afterwards.
    const lxw_error result = workbook_close(wb);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temporary);
        return fail(QString::fromUtf8(lxw_strerror(result)));
    }
    // Owner-only like every file the program writes, and on the disk before it takes the real
    // name, so that a power cut never leaves an empty workbook there.
    const int fd = ::open(temporaryName.constData(), O_RDONLY | O_CLOEXEC);
    // The chain stops at the first failure, so a descriptor of -1 is never passed on; a read-only
    // one is enough for both calls.
    const bool synced = fd >= 0 && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) {
        QFile::remove(temporary);
        return fail(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(path)));
    }
    // std::rename replaces an existing target, which QFile::rename would refuse to do.
    if (std::rename(temporaryName.constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporary);
        return fail(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

}  // namespace hc::report
