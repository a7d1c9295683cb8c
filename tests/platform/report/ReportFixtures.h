#pragma once

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportObject.h"

#include <QDir>
#include <QFont>
#include <QProcess>
#include <QRawFont>
#include <QString>
#include <QStringList>

namespace hc::test {

// A small statement-like template: a title, a parameter line, four columns of every kind and
// a footer, on A4 portrait with page numbers.
inline QString sampleTemplate()
{
    return QStringLiteral(R"(# test template
[report]
format = 1
name = 测试清单

[page]
paper = A4
orientation = portrait
margins = 15 12 15 12
font = Noto Sans CJK SC
font-size = 10
page-number = 第 {page} 页，共 {pages} 页

[parameters]
名称标题
客户名称 = 客户名称：无
合计

[title]
center = {名称标题}
font-size = 16
bold = yes

[title]
left = {客户名称}
right = 制表

[detail]
font-size = 9

[column]
field = 品名
type = text
header = 品名
width = 40

[column]
field = 日期
type = date
header = 日期
width = 30
align = center
format = yyyy-MM-dd

[column]
field = 数量
type = number
header = 数量
width = 25
align = right
format = 0.##

[column]
field = 天数
type = integer
header = 天数
width = 15
align = right

[column]
field = 金额
type = number
header = 金额
width = 30
align = right
format = #,##0.00

[footer]
left = 合计：{合计}
bold = yes
)");
}

// Fills the sample template's record set with n rows of known values.
inline void appendSampleRows(report::ReportObject& report, int n)
{
    report::ReportRecordset& rs = report.detailGrid()->recordset();
    for (int i = 0; i < n; ++i) {
        rs.append();
        rs.field(QStringLiteral("品名")).setText(QStringLiteral("钢管%1").arg(i + 1));
        rs.field(QStringLiteral("日期")).setDateTime(43164.0 + i);  // 2018-03-05 onwards
        rs.field(QStringLiteral("数量")).setDouble(10.5 + i);
        rs.field(QStringLiteral("天数")).setInteger(30 - i % 30);
        rs.field(QStringLiteral("金额")).setDouble(1234.5 * (i + 1));
        rs.post();
    }
}

// The records of a report as its columns print them, one line per record, cells joined by
// "|"; the report is generated first when that has not happened yet.
inline QStringList printedRecords(report::ReportObject& report)
{
    QStringList records;
    const report::ReportLayout& layout = report.layout();
    for (int r = 0; r < layout.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < layout.columns().size(); ++c) cells << layout.cellText(r, c);
        records << cells.join(u'|');
    }
    return records;
}

// The text of a PDF page (1-based), or of every page when page is 0, by pdftotext.
inline QString pdfText(const QString& pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Texts compared as the glyphs they show. Qt's PDF text layer names some ideographs by the
// Kangxi radical that shares their glyph in the CJK font (日 comes back as U+2F47), so two
// texts are the same when the font draws them with the same glyphs.
inline QString glyphKey(const QString& text)
{
    static const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    QString key;
    for (const quint32 g : font.glyphIndexesForString(text)) key += QChar(char16_t(g));
    return key;
}

inline bool shows(const QString& pdfText, const QString& text)
{
    return glyphKey(pdfText).contains(glyphKey(text));
}

inline int timesShown(const QString& pdfText, const QString& text)
{
    return int(glyphKey(pdfText).count(glyphKey(text)));
}

// The contents of one member of a zip file (an .xlsx), by unzip.
inline QByteArray zipMember(const QString& zip, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

inline QString templatePath(const QString& name)
{
    return QStringLiteral(HC_TEMPLATE_DIR) + QLatin1Char('/') + name;
}

}  // namespace hc::test
