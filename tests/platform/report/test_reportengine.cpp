/*
 * Runs the report engine from template text to finished output and compares the results with known
 * values. Most tests load a template, fill records through the recordsRequested signal or an SQL
 * query, then export, and read the result back with pdftotext, pdftoppm or unzip. The helpers in
 * the first unnamed namespace turn a workbook's XML into cells that can be looked up by reference
 * or by text. The query tests create a TestDatabase of their own and check both what the report
 * shows and what state the database is left in. All output goes to one temporary folder shared by
 * the tests, so the external tools must be on the path for the export tests to pass.
 */
#include "ReportFixtures.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportHolder.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportObject.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace hc::report;
using namespace Qt::Literals::StringLiterals;
using hc::test::appendSampleRows;
using hc::test::pdfText;
using hc::test::sampleTemplate;
using hc::test::shows;
using hc::test::templatePath;
using hc::test::timesShown;
using hc::test::zipMember;

namespace {

// One worksheet cell as readSheet leaves it. For a shared string the value has already been
// changed from an index to the text, so callers compare texts directly, while the type still tells
// a string "30" from a number 30.
struct Cell {
    QString type;  // the t attribute: "s" for a shared string, empty for a number
    int style = 0;
    QString value;  // the number, or the shared string's text
};

// The cells of the first worksheet of an .xlsx by reference ("B4"), strings resolved.
QHash<QString, Cell> readSheet(const QString& xlsx)
{
    // Cells refer to shared strings by position, so this list has to be filled completely and in
    // file order before the sheet is read.
    QStringList shared;
    QXmlStreamReader ss(zipMember(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    // Text is collected only between the start and end of an si element. One string may be split
    // into several t runs, for example when part of it is formatted, and the runs are joined into
    // a single entry.
    bool inSi = false;
    while (!ss.atEnd()) {
        ss.readNext();
        if (ss.isStartElement() && ss.name() == u"si") {
            inSi = true;
            current.clear();
        } else if (ss.isStartElement() && ss.name() == u"t" && inSi) {
            current += ss.readElementText();
        } else if (ss.isEndElement() && ss.name() == u"si") {
            // Appended even when the string is empty. Skipping an empty entry would shift the
            // index of each string after it.
            shared << current;
            inSi = false;
        }
    }
    QHash<QString, Cell> cells;
    QXmlStreamReader x(zipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    Cell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(u"r"_s).toString();
            // A fresh Cell for each c element keeps the previous cell's value from leaking into
            // one that has no v. A missing t attribute gives an empty type, and a missing s
            // attribute gives style 0.
            cell = Cell{
                x.attributes().value(u"t"_s).toString(), x.attributes().value(u"s"_s).toInt(), {}};
        } else if (x.isStartElement() && x.name() == u"v") {
            cell.value = x.readElementText();
            // With type "s" the v element holds an index: a v of 3 becomes the fourth entry of the
            // shared list. An index outside the list gives an empty string, because QList::value
            // does not fail on a bad position.
            if (cell.type == u"s") cell.value = shared.value(cell.value.toInt());
        } else if (x.isEndElement() && x.name() == u"c") {
            // Stored at the closing tag, once the value is known. A cell that has a style but no
            // content is therefore present too, with an empty value.
            cells.insert(ref, cell);
        }
    }
    return cells;
}

// Finds the reference of the string cell whose whole text equals the given one; numbers are not
// considered. A hash has no fixed order, so the text should occur once in the sheet for the answer
// to be definite. With no match the result is empty, and a caller's mid(1).toInt() then yields row
// 0.
QString findCell(const QHash<QString, Cell>& cells, const QString& text)
{
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.value().type == u"s" && it.value().value == text) return it.key();
    return {};
}

// The number format code of a cell style of an .xlsx (built-in 0 is General).
QString numberFormatOfStyle(const QString& xlsx, int style)
{
    // A cell's style is a position in cellXfs, the entry there names a numFmtId, and a numFmt
    // element gives the code for that id. Both tables are collected in one pass and joined at the
    // end.
    QXmlStreamReader x(zipMember(xlsx, QStringLiteral("xl/styles.xml")));
    QHash<int, QString> codes;
    QList<int> xfFormats;
    // Other parts of styles.xml, such as cellStyleXfs, contain xf elements as well. Counting those
    // would shift the positions, so only the ones inside cellXfs are taken.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"numFmt")
            codes.insert(x.attributes().value(u"numFmtId"_s).toInt(),
                         x.attributes().value(u"formatCode"_s).toString());
        else if (x.isStartElement() && x.name() == u"cellXfs")
            inCellXfs = true;
        else if (x.isEndElement() && x.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && x.isStartElement() && x.name() == u"xf")
            xfFormats << x.attributes().value(u"numFmtId"_s).toInt();
    }
    // A style beyond the list falls back to format 0, which is reported as General.
    const int id = xfFormats.value(style, 0);
    if (codes.contains(id)) return codes.value(id);
    // Built-in formats have no numFmt element, so their id is returned as text. A built-in format
    // 14 comes back as "14", which cannot be mistaken for a format code.
    return id == 0 ? QStringLiteral("General") : QString::number(id);
}

}  // namespace

// Qt Test calls the private slots in the order they are declared, initTestCase first. A slot whose
// name ends in _data is not a test: it supplies the rows for the slot of the same name, which then
// runs once per row. A new test has to be declared here as a private slot, or it will not run.
class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // HC_TEST_KEEP=1 keeps the PDFs and workbooks for a look.
        if (qEnvironmentVariableIsSet("HC_TEST_KEEP")) {
            // This has to happen before the test object is destroyed, since that is when
            // QTemporaryDir deletes its folder.
            dir_.setAutoRemove(false);
            qInfo("files kept in %s", qPrintable(dir_.path()));
        }
    }
    void installedTemplatesLoad_data();
    void installedTemplatesLoad();
    void brokenTemplatesAreRefused_data();
    void brokenTemplatesAreRefused();
    void missingTemplateGivesEmptyReport();
    void templateWithoutGrid();
    void recordRequestOnEveryGeneration();
    void recordRequestThroughReceiver();
    void fieldWrites();
    void parametersByName();
    void releaseGivesFreshObject();
    void numberFormats_data();
    void numberFormats();
    void multiPagePdf();
    void pageAsPng();
    void excelWorkbook();
    void excelExportFailures();
    void queryWithBoundValues();
    void queryFailuresLeaveTheGridEmpty_data();
    void queryFailuresLeaveTheGridEmpty();
    void engineConnectionIsReadOnly_data();
    void engineConnectionIsReadOnly();
    void queriesThatDoNotOnlyReadAreRefused_data();
    void queriesThatDoNotOnlyReadAreRefused();
    void queriesReadOverTheProgramsConnection();
    void readingLeavesNoLock();

private:
    // Lives as long as the test object, so files from earlier tests are still there for later
    // ones. Tests use different file names, or rewrite the same file on each data row, to keep out
    // of each other's way.
    QTemporaryDir dir_;
};

// Expected content of the installed templates. The fields are listed in column order, which is
// checked exactly; the parameters may be listed in any order, because both sides are sorted before
// they are compared.
void TestReportEngine::installedTemplatesLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("rent statement")
        << u"hechuan.grf"_s
        << QStringList{u"品名"_s,     u"日期"_s, u"数量"_s, u"日期2"_s,     u"数量2"_s,
                       u"单位租金"_s, u"天数"_s, u"金额"_s, u"累计在租量"_s}
        << QStringList{u"名称标题"_s, u"客户名称"_s,   u"起止日期"_s, u"运费赔偿类"_s,
                       u"金额大写"_s, u"制表人数据"_s, u"公司手机"_s}
        << false;
    QTest::newRow("execution") << u"合同执行情况明细表模板.grf"_s
                               << QStringList{u"品名1"_s, u"规格1"_s, u"单位1"_s,
                                              u"件数1"_s, u"数量1"_s, u"件数2"_s,
                                              u"数量2"_s, u"件数3"_s, u"数量3"_s}
                               << QStringList{u"制表人数据"_s, u"公司手机"_s, u"客户名称"_s}
                               << false;
    QTest::newRow("compensation") << u"赔偿明细表.grf"_s
                                  << QStringList{u"合同ID"_s,       u"出入库ID"_s, u"日期"_s,
                                                 u"赔偿材料名称"_s, u"赔偿类型"_s, u"赔偿价格"_s,
                                                 u"赔偿数量"_s,     u"结果"_s,     u"赔偿单位"_s}
                                  << QStringList{u"起止日期"_s, u"客户名称"_s, u"名称标题"_s,
                                                 u"制表人数据"_s, u"公司手机"_s}
                                  << true;
    QTest::newRow("payments") << u"收付款明细表.grf"_s
                              << QStringList{u"合同ID"_s,     u"客户名称"_s,   u"收款或付款"_s,
                                             u"收费类型"_s,   u"收付款方式"_s, u"收付款日期"_s,
                                             u"收付款金额"_s, u"收付款人"_s,   u"备注"_s}
                              << QStringList{u"名称标题"_s, u"制表人数据"_s, u"公司手机"_s} << true;
    QTest::newRow("freight") << u"运费赔偿模板.grf"_s
                             << QStringList{u"合同ID"_s, u"出入库ID"_s, u"客户名称"_s,
                                            u"出或入"_s, u"用户单号"_s, u"日期"_s,
                                            u"运费"_s,   u"搬运费"_s}
                             << QStringList{u"名称标题"_s, u"制表人数据"_s, u"公司手机"_s} << true;
}

void TestReportEngine::installedTemplatesLoad()
{
    QFETCH(QString, file);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, parameters);
    QFETCH(bool, landscape);

    ReportObject report;
    QVERIFY2(report.loadFromFile(templatePath(file)), qPrintable(report.lastError()));
    QVERIFY(report.detailGrid());
    // The order counts here: field names come back in the order of the template's columns, and
    // fields.first() is used below as the first column.
    QCOMPARE(report.detailGrid()->recordset().fieldNames(), fields);
    QStringList declared = report.parameterNames();
    // Sorted on both sides so that only the set of declared names matters, not where a template
    // declares them.
    declared.sort();
    parameters.sort();
    QCOMPARE(declared, parameters);
    QCOMPARE(report.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(report.pageLayout().orientation() == QPageLayout::Landscape, landscape);

    // Every parameter written shows on the page, and so does every column header.
    for (int i = 0; i < parameters.size(); ++i)
        QVERIFY(report.parameter(parameters[i]).setText(QStringLiteral("标记%1号").arg(i)));
    ReportRecordset& rs = report.detailGrid()->recordset();
    rs.append();
    rs.field(fields.first()).setText(QStringLiteral("第一行"));
    rs.post();
    // Records appended before generating are dropped: the record set starts empty each time,
    // so the row comes from the record request.
    connect(&report, &ReportObject::recordsRequested, &report, [&] {
        rs.append();
        rs.field(fields.first()).setText(QStringLiteral("第一行"));
        rs.post();
    });
    const QString pdf = dir_.filePath(file + QStringLiteral(".pdf"));
    QVERIFY(report.exportToPdf(pdf));
    // One record and not two: the row posted before the export is gone, and the one the handler
    // added remains.
    QCOMPARE(rs.recordCount(), 1);
    // The -layout option pads columns with spaces and a long header may wrap onto a second line.
    // Turning line breaks into spaces and then removing all the spaces lets a text match however
    // it was laid out; the expected headers lose their spaces in the same way.
    const QString text = pdfText(pdf).simplified().remove(QLatin1Char(' '));
    for (int i = 0; i < parameters.size(); ++i)
        QVERIFY2(shows(text, QStringLiteral("标记%1号").arg(i)), qPrintable(parameters[i]));
    for (const ColumnDefinition& c : report.detailGrid()->columns()) {
        QVERIFY(!c.header.isEmpty());
        QVERIFY2(shows(text, QString(c.header).remove(QLatin1Char(' '))), qPrintable(c.header));
    }
    QVERIFY(shows(text, QStringLiteral("第一行")));
}

void TestReportEngine::brokenTemplatesAreRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString head = QStringLiteral("[report]\nformat = 1\n");
    QTest::newRow("no format") << u"[page]\npaper = A4\n"_s << u"format = 1"_s;
    QTest::newRow("newer format") << u"[report]\nformat = 2\n"_s << u"line 2"_s;
    QTest::newRow("unknown section") << head + u"[header]\n"_s << u"line 3: unknown section"_s;
    QTest::newRow("unknown key") << head + u"[page]\ncolour = red\n"_s << u"line 4: unknown key"_s;
    QTest::newRow("bad paper") << head + u"[page]\npaper = A9\n"_s << u"line 4"_s;
    QTest::newRow("unclosed brace")
        << head + u"[parameters]\n名称\n[title]\nleft = {名称\n"_s << u"line 6"_s;
    QTest::newRow("undeclared placeholder")
        << head + u"[title]\nleft = {名称标题}\n"_s << u"names no parameter"_s;
    QTest::newRow("page placeholder outside page number")
        << head + u"[title]\nleft = {page}\n"_s << u"names no parameter"_s;
    QTest::newRow("column before detail") << head + u"[column]\nfield = a\n"_s << u"line 3"_s;
    QTest::newRow("column without field")
        << head + u"[detail]\n[column]\nheader = 品名\n"_s << u"needs a field"_s;
    QTest::newRow("field twice") << head + u"[detail]\n[column]\nfield = a\n[column]\nfield = a\n"_s
                                 << u"twice"_s;
    QTest::newRow("grid without columns") << head + u"[detail]\n"_s << u"at least one"_s;
    QTest::newRow("negative width")
        << head + u"[detail]\n[column]\nfield = a\nwidth = -3\n"_s << u"line 6"_s;
    QTest::newRow("bad type") << head + u"[detail]\n[column]\nfield = a\ntype = money\n"_s
                              << u"line 6"_s;
    QTest::newRow("no equals") << head + u"[page]\npaper A4\n"_s << u"line 4"_s;
    QTest::newRow("binary") << u"\x01\x02PK\x03\x04"_s << u"line 1"_s;
}

void TestReportEngine::brokenTemplatesAreRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    ReportTemplate t;
    QString message;
    QVERIFY(!parseTemplate(text, &t, &message));
    QVERIFY2(message.contains(error), qPrintable(message));

    // Through the report object: an empty report that renders and exports without harm.
    const QString path = dir_.filePath(QStringLiteral("broken.grf"));
    QFile f(path);
    // The same file is rewritten for each data row; Truncate keeps the tail of a longer earlier
    // template from staying behind.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    // Closing flushes the text to disk, so that loadFromFile below reads all of it.
    f.close();
    ReportObject report;
    // A good template is loaded first, so that the checks after the failed load show it discards
    // the old template, grid and parameters and does not keep them.
    QVERIFY(report.loadFromText(sampleTemplate()));
    QVERIFY(!report.loadFromFile(path));
    QVERIFY(!report.isLoaded());
    QVERIFY(!report.detailGrid());
    QVERIFY(report.parameterNames().isEmpty());
    QCOMPARE(report.pageCount(), 0);
}

void TestReportEngine::missingTemplateGivesEmptyReport()
{
    ReportObject report;
    QVERIFY(!report.loadFromFile(dir_.filePath(QStringLiteral("nowhere/hechuan.grf"))));
    QVERIFY(!report.lastError().isEmpty());
    QVERIFY(!report.detailGrid());
    // Writing to a parameter that does not exist is reported by a false return, so callers can
    // fill in parameters without first checking that the template loaded.
    QVERIFY(!report.parameter(QStringLiteral("客户名称")).setText(QStringLiteral("x")));
    int requests = 0;
    connect(&report, &ReportObject::recordsRequested, this, [&] { ++requests; });
    report.generate();
    // The request is sent even with no template loaded. A handler must therefore expect
    // detailGrid() to be null.
    QCOMPARE(requests, 1);
    QCOMPARE(report.pageCount(), 0);
    // A report with no pages still exports successfully to both formats, and the workbook file is
    // really created.
    QVERIFY(report.exportToPdf(dir_.filePath(QStringLiteral("empty.pdf"))));
    QVERIFY(report.exportToExcel(dir_.filePath(QStringLiteral("empty.xlsx"))));
    QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("empty.xlsx"))));
}

void TestReportEngine::templateWithoutGrid()
{
    ReportObject report;
    QVERIFY(report.loadFromText(QStringLiteral(
        "[report]\nformat = 1\n[page]\npage-number = {page}/{pages}\n[parameters]\n客户名称\n"
        "[title]\ncenter = 执行情况\n[footer]\nleft = {客户名称}\n")));
    // A template with no [detail] section has no grid object at all, not an empty one.
    QVERIFY(!report.detailGrid());
    QVERIFY(report.parameter(QStringLiteral("客户名称"))
                .setText(QStringLiteral("所有客户合同执行情况")));
    const QString pdf = dir_.filePath(QStringLiteral("nogrid.pdf"));
    QVERIFY(report.exportToPdf(pdf));
    // Without records the title and footer still take up one page, which is what makes the page
    // number read 1/1.
    QCOMPARE(report.pageCount(), 1);
    const QString text = pdfText(pdf);
    QVERIFY(shows(text, QStringLiteral("执行情况")));
    QVERIFY(shows(text, QStringLiteral("所有客户合同执行情况")));
    QVERIFY(shows(text, QStringLiteral("1/1")));
}

void TestReportEngine::recordRequestOnEveryGeneration()
{
    ReportObject report;
    QVERIFY(report.loadFromText(sampleTemplate()));
    int requests = 0;
    QList<int> countsAtRequest;
    connect(&report, &ReportObject::recordsRequested, this, [&] {
        ++requests;
        // Taken before the handler adds its rows. The second value is 0 and not 3 because
        // generate() empties the record set before it sends the request.
        countsAtRequest << report.detailGrid()->recordset().recordCount();
        appendSampleRows(report, 3);
        // A parameter written inside the handler still reaches the footer, since the pages are
        // laid out after the request returns. Totals can thus be worked out while the rows are
        // being filled in.
        report.parameter(QStringLiteral("合计")).setText(QStringLiteral("第%1次").arg(requests));
    });
    report.generate();
    report.generate();
    QCOMPARE(requests, 2);
    QCOMPARE(countsAtRequest, (QList<int>{0, 0}));
    // Three and not six: the second generation replaces the rows of the first.
    QCOMPARE(report.detailGrid()->recordset().recordCount(), 3);
    QCOMPARE(report.layout().recordCount(), 3);
    QCOMPARE(report.layout().footerLineText(0), QStringLiteral("合计：第2次"));
    // The pages, once laid out, are what print and export use: no further request.
    report.layout();
    // The report has been generated already, so the export reuses its pages. In multiPagePdf
    // nothing has been generated before the export, and there the export itself triggers the
    // request.
    QVERIFY(report.exportToPdf(dir_.filePath(QStringLiteral("twice.pdf"))));
    QCOMPARE(requests, 2);
}

void TestReportEngine::recordRequestThroughReceiver()
{
    // Declared outside the block below, so the receiver outlives the report connected to it.
    ReportEventReceiver receiver;
    int requests = 0;
    connect(&receiver, &ReportEventReceiver::recordsRequested, this, [&] { ++requests; });
    {
        ReportObject report;
        QVERIFY(report.loadFromText(sampleTemplate()));
        report.connectEvents(&receiver);
        report.connectEvents(&receiver);  // connecting again does not double the request
        report.generate();
        QCOMPARE(requests, 1);
    }
    // A record set left with a record appended but never posted still shows it.
    ReportObject report;
    QVERIFY(report.loadFromText(sampleTemplate()));
    connect(&report, &ReportObject::recordsRequested, this, [&] {
        report.detailGrid()->recordset().append();
        report.detailGrid()
            ->recordset()
            .field(QStringLiteral("品名"))
            .setText(QStringLiteral("扣件"));
    });
    report.generate();
    QCOMPARE(report.layout().recordCount(), 1);
    QCOMPARE(report.layout().cellText(0, 0), QStringLiteral("扣件"));
}

void TestReportEngine::fieldWrites()
{
    ReportObject report;
    QVERIFY(report.loadFromText(sampleTemplate()));
    ReportRecordset& rs = report.detailGrid()->recordset();
    // Before append() there is no current record, so a field write and a post both return false
    // and leave the record set unchanged.
    QVERIFY(!rs.field(QStringLiteral("品名")).setText(QStringLiteral("no record yet")));
    QVERIFY(!rs.post());
    rs.append();
    QVERIFY(!rs.field(QStringLiteral("不存在")).setText(QStringLiteral("x")));
    QVERIFY(rs.field(QStringLiteral("品名")).setText(QStringLiteral("之前结余")));
    // A date column accepts plain text. Statements use this for rows such as a carried-over
    // balance, which have a label in place of a day.
    QVERIFY(rs.field(QStringLiteral("日期")).setText(QStringLiteral("之前结余")));
    QVERIFY(rs.field(QStringLiteral("数量")).setDouble(-10.0));
    QVERIFY(rs.field(QStringLiteral("天数")).setInteger(27));
    QVERIFY(rs.post());
    // post() ends the current record, and further writes are refused until the next append().
    QVERIFY(!rs.field(QStringLiteral("品名")).setText(QStringLiteral("after post")));
    rs.append();
    rs.field(QStringLiteral("日期")).setDateTime(43164.0);
    rs.append();  // posts the previous record
    rs.post();
    // Record 0 has four fields set, record 1 only its date, and record 2 was posted with nothing
    // in it. An empty record still counts.
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs.value(0, QStringLiteral("日期")), FieldValue(QStringLiteral("之前结余")));
    QCOMPARE(rs.value(0, QStringLiteral("数量")), FieldValue(-10.0));
    QCOMPARE(rs.value(0, QStringLiteral("天数")), FieldValue(qint64(27)));
    // A field that was not written holds an empty FieldValue, which is different from 0 or an
    // empty text.
    QCOMPARE(rs.value(0, QStringLiteral("金额")), FieldValue());
    QCOMPARE(rs.value(1, QStringLiteral("日期")), FieldValue(DateTimeValue{43164.0}));
    QCOMPARE(rs.value(2, QStringLiteral("品名")), FieldValue());
    // A record number past the end gives an empty value too, so reading out of range is not an
    // error.
    QCOMPARE(rs.value(7, QStringLiteral("品名")), FieldValue());

    // Values as the columns show them: a text in a date column stays a text.
    ReportLayout layout(report.reportTemplate(), report.pageLayout(), report.parameterValues(),
                        report.detailGrid());
    // The layout is built by hand from the report's parts because generate() would first clear the
    // records written above. Columns count from 0: 1 is the date, 2 the quantity, 4 the amount.
    // Serial day 43164 prints as 2018-03-05, -10.0 under 0.## prints without a decimal point, and
    // the unset amount prints as nothing.
    QCOMPARE(layout.cellText(0, 1), QStringLiteral("之前结余"));
    QCOMPARE(layout.cellText(0, 2), QStringLiteral("-10"));
    QCOMPARE(layout.cellText(1, 1), QStringLiteral("2018-03-05"));
    QCOMPARE(layout.cellText(0, 4), QString());
}

void TestReportEngine::parametersByName()
{
    ReportObject report;
    QVERIFY(report.loadFromText(sampleTemplate()));
    // The text given after the equals sign in the template is the parameter's value until it is
    // set.
    QCOMPARE(report.parameter(QStringLiteral("客户名称")).text(), QStringLiteral("客户名称：无"));
    QVERIFY(report.parameter(QStringLiteral("客户名称")).setText(QStringLiteral("客户名称：张三")));
    QCOMPARE(report.parameter(QStringLiteral("客户名称")).text(), QStringLiteral("客户名称：张三"));
    // Setting a name the template does not declare fails, and the next line checks that it does
    // not add the name either.
    QVERIFY(!report.parameter(QStringLiteral("公司手机")).setText(QStringLiteral("138")));
    QVERIFY(!report.parameterValues().contains(QStringLiteral("公司手机")));
    report.generate();
    QCOMPARE(report.layout().titleLineText(1), QStringLiteral("客户名称：张三 制表"));
}

void TestReportEngine::releaseGivesFreshObject()
{
    ReportHolder holder;
    QVERIFY(holder.isEmpty());
    int requests = 0;
    // The holder creates its object on first use. The pointer is valid only until release(), so
    // nothing may go through it after that call.
    ReportObject* first = &holder.object();
    QVERIFY(first->loadFromText(sampleTemplate()));
    first->parameter(QStringLiteral("名称标题")).setText(QStringLiteral("旧的"));
    connect(first, &ReportObject::recordsRequested, this, [&] { ++requests; });
    first->generate();
    QCOMPARE(requests, 1);
    // A QPointer turns null when its object is destroyed, which shows that release() deletes the
    // report at once and does not leave it for the event loop.
    QPointer<ReportObject> watch(first);
    holder.release();
    QVERIFY(holder.isEmpty());
    QVERIFY(watch.isNull());
    holder.release();  // releasing an empty holder does nothing

    ReportObject& fresh = holder.object();
    QVERIFY(!holder.isEmpty());
    QVERIFY(!fresh.isLoaded());
    QVERIFY(!fresh.detailGrid());
    QVERIFY(fresh.parameterValues().isEmpty());
    QVERIFY(fresh.loadFromText(sampleTemplate()));
    // The template declares this parameter without a default, so it reads as empty; the text set
    // on the released object has not carried over.
    QCOMPARE(fresh.parameter(QStringLiteral("名称标题")).text(), QString());
    fresh.generate();
    QCOMPARE(requests, 1);  // the old handler went with the old object
    QCOMPARE(fresh.layout().recordCount(), 0);
}

void TestReportEngine::numberFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("shortest") << 12.7 << u""_s << u"12.7"_s;
    QTest::newRow("shortest whole") << 300.0 << u""_s << u"300"_s;
    QTest::newRow("fixed two") << 2.5 << u"0.00"_s << u"2.50"_s;
    QTest::newRow("fixed two rounds") << 135.456 << u"0.00"_s << u"135.46"_s;
    QTest::newRow("optional whole") << 10.0 << u"0.##"_s << u"10"_s;
    QTest::newRow("optional trims") << 10.40 << u"0.##"_s << u"10.4"_s;
    QTest::newRow("optional rounds") << 10.456 << u"0.##"_s << u"10.46"_s;
    QTest::newRow("five places") << 0.2 << u"0.#####"_s << u"0.2"_s;
    QTest::newRow("integer") << 26.6 << u"0"_s << u"27"_s;
    QTest::newRow("grouped") << 1234567.891 << u"#,##0.00"_s << u"1,234,567.89"_s;
    QTest::newRow("grouped negative") << -1234.5 << u"#,##0.00"_s << u"-1,234.50"_s;
    QTest::newRow("grouped small") << 999.0 << u"#,##0.00"_s << u"999.00"_s;
    // The value rounds to zero, and the minus sign has to go with it.
    QTest::newRow("no negative zero") << -0.001 << u"0.00"_s << u"0.00"_s;
    QTest::newRow("negative") << -60.0 << u"0.00"_s << u"-60.00"_s;
    QTest::newRow("unknown format falls back") << 1.5 << u"abc"_s << u"1.5"_s;
    // Half away from zero on the decimal a value stands for, not on its binary value.
    QTest::newRow("a product on a half") << 0.35 * 1.5 << u"0.00"_s << u"0.53"_s;
    QTest::newRow("a negative product on a half") << -(0.35 * 1.5) << u"0.00"_s << u"-0.53"_s;
    // The double nearest to 2.675 lies slightly below it, at 2.67499..., so rounding the binary
    // value would print 2.67. Rounding the shortest decimal, 2.675, gives 2.68.
    QTest::newRow("2.675") << 2.675 << u"0.00"_s << u"2.68"_s;
    QTest::newRow("optional on a half") << 1.005 << u"0.##"_s << u"1.01"_s;
    QTest::newRow("carried into a new digit") << 9.995 << u"#,##0.00"_s << u"10.00"_s;
    // Rounding halves to the even neighbour would give 2 here. The value is exact in binary, so
    // this row tests the tie rule alone.
    QTest::newRow("a whole number on a half") << 2.5 << u"0"_s << u"3"_s;
    QTest::newRow("a half of the first place") << 0.005 << u"0.00"_s << u"0.01"_s;
    // Guards against rounding in two steps: going to 0.005 first and from there to 0.01 would be
    // wrong.
    QTest::newRow("just below a half") << 0.0049999 << u"0.00"_s << u"0.00"_s;
    // This value is exact in binary as well. Half to even would give .12, half away from zero
    // gives .13.
    QTest::newRow("a large amount on a half") << 1234567.125 << u"#,##0.00"_s << u"1,234,567.13"_s;
}

void TestReportEngine::numberFormats()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(formatNumber(value, format), text);
}

void TestReportEngine::multiPagePdf()
{
    ReportObject report;
    QVERIFY(report.loadFromText(sampleTemplate()));
    report.parameter(QStringLiteral("名称标题")).setText(QStringLiteral("禾川建材租金计算清单"));
    report.parameter(QStringLiteral("合计")).setText(QStringLiteral("75元"));
    const int rows = 150;
    connect(&report, &ReportObject::recordsRequested, this,
            [&] { appendSampleRows(report, rows); });
    const QString pdf = dir_.filePath(QStringLiteral("multi.pdf"));
    QVERIFY(report.exportToPdf(pdf));
    const int pages = report.pageCount();
    // At least three pages are needed to have a first page, a last page and one in between that is
    // neither.
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    int rowsSeen = 0;
    int footers = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(pdf, page);
        for (const char16_t* header : {u"品名", u"日期", u"数量", u"天数", u"金额"})
            QVERIFY2(shows(text, QString::fromUtf16(header)),
                     qPrintable(QStringLiteral("page %1").arg(page)));
        QVERIFY(shows(text, QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages)));
        // The title belongs to the first page only, whereas the column headers and the page number
        // are repeated on each one.
        QCOMPARE(shows(text, QStringLiteral("禾川建材租金计算清单")), page == 1);
        // Each sample row prints this word once, so the total over the pages equals the number of
        // rows; a row lost or repeated at a page break would change it.
        rowsSeen += timesShown(text, QStringLiteral("钢管"));
        footers += timesShown(text, QStringLiteral("合计：75元"));
        if (page == pages) QVERIFY(shows(text, QStringLiteral("合计：75元")));
    }
    QCOMPARE(rowsSeen, rows);
    QCOMPARE(footers, 1);
    const QString all = pdfText(pdf);
    // The space after the 1 matters: without it the rows 10 to 19 and 100 to 150 would match as
    // well.
    QVERIFY(shows(all, QStringLiteral("钢管1 ")));
    QVERIFY(shows(all, QStringLiteral("钢管150")));
    QVERIFY(shows(all, QStringLiteral("2018-03-05")));
    QVERIFY(shows(all, QStringLiteral("1,234.50")));
    // The amount of the last row, 1234.5 * 150 = 185175, with grouping and two decimals.
    QVERIFY(shows(all, QStringLiteral("185,175.00")));

    // The pages of the layout hold every row once, in order.
    const ReportLayout& layout = report.layout();
    int next = 0;
    for (int p = 0; p < pages; ++p) {
        // Each page must start where the one before ended. With the final total equal to the row
        // count, this leaves no gap and no overlap between pages.
        QCOMPARE(layout.firstRowOnPage(p), next);
        next += layout.rowsOnPage(p);
    }
    QCOMPARE(next, rows);
}

void TestReportEngine::pageAsPng()
{
    ReportObject report;
    QVERIFY(report.loadFromFile(templatePath(QStringLiteral("收付款明细表.grf"))));
    report.parameter(QStringLiteral("名称标题")).setText(QStringLiteral("禾川建材收付款明细表"));
    connect(&report, &ReportObject::recordsRequested, this, [&] {
        ReportRecordset& rs = report.detailGrid()->recordset();
        for (int i = 0; i < 5; ++i) {
            rs.append();
            rs.field(QStringLiteral("合同ID")).setText(QStringLiteral("201792911192818471"));
            rs.field(QStringLiteral("客户名称")).setText(QStringLiteral("城建三公司"));
            rs.field(QStringLiteral("收付款金额")).setDouble(1000 + i);
            rs.post();
        }
    });
    const QString pdf = dir_.filePath(QStringLiteral("payments.pdf"));
    QVERIFY(report.exportToPdf(pdf));
    // Blocks until pdftoppm has finished, so the image can be read straight away. With -singlefile
    // the output is named payments.png, without a page number.
    QProcess::execute(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf, dir_.filePath(QStringLiteral("payments"))});
    QImage png(dir_.filePath(QStringLiteral("payments.png")));
    QVERIFY(!png.isNull());
    // A4 landscape at 72 dpi.
    QVERIFY(qAbs(png.width() - 842) <= 2);
    QVERIFY(qAbs(png.height() - 595) <= 2);

    // The header row's grey band sits where the layout put it, across the grid.
    const ReportLayout& layout = report.layout();
    const int columns = int(layout.columns().size());
    // Items are numbered in drawing order here: item 0 is the title and item 1 the first cell of
    // the first record. The rectangles are in tenths of a point, hence the divisions by 10 to get
    // pixels.
    const QRectF firstCell = layout.itemRect(1 /* title */ + 0);  // record 0, column 0
    // Thirty units, or 3 pixels, above the first record's cell, which falls near the bottom edge
    // of the header row.
    const int headerY = int((firstCell.top() - 30) / 10.0);       // inside the header row
    int grey = 0;
    for (int x = 0; x < png.width(); ++x) {
        const QColor c = png.pixelColor(x, headerY);
        // Counts neutral pixels close to 0xE8. The equal channels rule out tinted colours, and the
        // small tolerance allows for the rendering.
        if (qAbs(c.red() - 0xE8) < 6 && c.red() == c.green() && c.green() == c.blue()) ++grey;
    }
    // More than half of the width is enough: margins, grid lines and the header texts themselves
    // are not grey.
    QVERIFY2(grey > png.width() / 2, qPrintable(QString::number(grey)));
    QCOMPARE(columns, 9);
    // Ink in the title, centred over the page.
    int ink = 0;
    // Samples a single row of pixels through the middle of the title and only the middle third of
    // the page, where a centred text must leave dark pixels.
    const int titleY = int(layout.itemRect(0).center().y() / 10.0);
    for (int x = png.width() / 3; x < 2 * png.width() / 3; ++x)
        if (png.pixelColor(x, titleY).lightness() < 128) ++ink;
    QVERIFY(ink > 10);
}

void TestReportEngine::excelWorkbook()
{
    ReportObject report;
    QVERIFY(report.loadFromText(sampleTemplate()));
    report.parameter(QStringLiteral("名称标题")).setText(QStringLiteral("禾川建材租金计算清单"));
    report.parameter(QStringLiteral("合计")).setText(QStringLiteral("75元"));
    connect(&report, &ReportObject::recordsRequested, this, [&] { appendSampleRows(report, 4); });
    const QString xlsx = dir_.filePath(QStringLiteral("报表.xlsx"));
    QString error;
    QVERIFY2(report.exportToExcel(xlsx, &error), qPrintable(error));
    // The workbook is written under a .part name first; after a success that name must no longer
    // exist.
    QVERIFY(!QFile::exists(xlsx + QStringLiteral(".part")));
    // Only the owner may read or write the file. Qt also reports the current user's own rights
    // through the User flags, so these are masked out before the comparison.
    QCOMPARE(QFile::permissions(xlsx) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QHash<QString, Cell> cells = readSheet(xlsx);
    QVERIFY(!findCell(cells, QStringLiteral("禾川建材租金计算清单")).isEmpty());
    QVERIFY(!findCell(cells, QStringLiteral("客户名称：无")).isEmpty());
    const QString header = findCell(cells, QStringLiteral("品名"));
    QCOMPARE(header.left(1), QStringLiteral("A"));
    const int headerRow = header.mid(1).toInt();
    const int footerRow = findCell(cells, QStringLiteral("合计：75元")).mid(1).toInt();
    // The four records lie between the header and the footer. If the footer text were not found,
    // its row would be 0 and this check would fail.
    QVERIFY(footerRow > headerRow + 4);
    for (const char* h : {"B", "C", "D", "E"})
        QCOMPARE(cells.value(QLatin1String(h) + QString::number(headerRow)).type,
                 QStringLiteral("s"));

    // Records start directly under the header row, so record i, counted from 0, is in row
    // headerRow + 1 + i.
    const QString first = QString::number(headerRow + 1);
    QCOMPARE(cells.value(u"A"_s + first).type, QStringLiteral("s"));
    QCOMPARE(cells.value(u"A"_s + first).value, QStringLiteral("钢管1"));
    // Numbers are numbers, with the column's format.
    const Cell quantity = cells.value(u"C"_s + first);
    QCOMPARE(quantity.type, QString());
    QCOMPARE(quantity.value, QStringLiteral("10.5"));
    const Cell days = cells.value(u"D"_s + first);
    QCOMPARE(days.type, QString());
    QCOMPARE(days.value, QStringLiteral("30"));
    // The second record: 1234.5 * 2 = 2469.
    const Cell amount = cells.value(u"E"_s + QString::number(headerRow + 2));
    QCOMPARE(amount.type, QString());
    QCOMPARE(amount.value.toDouble(), 2469.0);
    QCOMPARE(numberFormatOfStyle(xlsx, amount.style), QStringLiteral("#,##0.00"));
    // Dates are dates: the serial day with a date format.
    const Cell date = cells.value(u"B"_s + first);
    QCOMPARE(date.type, QString());
    QCOMPARE(date.value.toDouble(), 43164.0);
    // The template writes the month as MM, as Qt does, while spreadsheet formats use mm, so the
    // export has to translate the date format. Number formats are carried over as they stand.
    QCOMPARE(numberFormatOfStyle(xlsx, date.style), QStringLiteral("yyyy-mm-dd"));
    // Every row is there.
    QCOMPARE(cells.value(u"A"_s + QString::number(headerRow + 4)).value, QStringLiteral("钢管4"));
}

void TestReportEngine::excelExportFailures()
{
    ReportObject report;
    QVERIFY(report.loadFromText(sampleTemplate()));
    QString error;
    // The export does not create a missing folder; it fails and explains why.
    QVERIFY(!report.exportToExcel(dir_.filePath(QStringLiteral("missing/报表.xlsx")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("missing/报表.xlsx"))));

    // A target that is a folder.
    error.clear();
    QVERIFY(!report.exportToExcel(dir_.path(), &error));
    QVERIFY(!error.isEmpty());

    // A name the file system refuses: the workbook cannot be written, and nothing is left behind.
    const QString tooLong = dir_.filePath(QString(300, u'表') + u".xlsx"_s);
    error.clear();
    QVERIFY(!report.exportToExcel(tooLong, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(tooLong));
    QVERIFY(!QFile::exists(tooLong + u".part"_s));
}

namespace {

// Inserts one payment with all its values bound, so quotes in a customer name or a remark are
// stored as they are. The day is passed as text with a time part. The fee type, the payment method
// and the payer are fixed because no test depends on them.
bool addPayment(hc::db::Connection& c, const QString& contract, const QString& customer,
                const QString& kind, const QString& day, double amount, const QString& remark)
{
    return c.execute(
        u"INSERT INTO 收付款管理 (合同ID, 客户名称, 收款或付款, 收费类型, 收付款方式, "
        u"收付款日期, 收付款金额, 收付款人, 备注) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {contract, customer, kind, u"租金"_s, u"现金"_s, day, amount, u"王芳"_s, remark});
}

// The placeholders are filled in order: first day, last day, contract, customer. Sorting by the
// kind of payment gives the tests a predictable row order.
const QString kPaymentQuery =
    u"SELECT * FROM 收付款管理 WHERE 收付款日期 BETWEEN ? AND ? AND 合同ID = ? AND 客户名称 = ? "
    u"ORDER BY 收款或付款"_s;

}  // namespace

void TestReportEngine::queryWithBoundValues()
{
    hc::test::TestDatabase db;
    QVERIFY(db.isValid());
    const QString customer = u"O'Brien's 建材"_s;
    // If this text were pasted into the SQL it would end the literal and drop the table. As a
    // bound value it has to come back from the report unchanged.
    const QString injection = u"'; DROP TABLE 收付款管理; --"_s;
    QVERIFY(addPayment(db.connection(), u"C1"_s, customer, u"收款"_s, u"2018-03-05 00:00:00"_s, 300,
                       u"it's paid"_s));
    // Dated on the last day of the queried range, with a time part in the stored text. It must be
    // included even though the upper bound is passed as a plain QDate.
    QVERIFY(addPayment(db.connection(), u"C1"_s, customer, u"付款"_s, u"2018-03-31 00:00:00"_s,
                       1500.5, injection));
    // One day past the range. Together with the other customer's row below it leaves two of the
    // four rows matching.
    QVERIFY(addPayment(db.connection(), u"C1"_s, customer, u"收款"_s, u"2018-04-01 00:00:00"_s, 99,
                       QString()));
    QVERIFY(addPayment(db.connection(), u"C1"_s, u"别的客户"_s, u"收款"_s, u"2018-03-06 00:00:00"_s,
                       77, QString()));

    ReportObject report;
    QVERIFY(report.loadFromFile(templatePath(u"收付款明细表.grf"_s)));
    report.parameter(u"名称标题"_s).setText(u"禾川建材收付款明细表"_s);
    ReportRecordset& rs = report.detailGrid()->recordset();
    rs.setConnectionText(hc::db::makeConnectionText(db.path(), db.password()));
    rs.setQuery(kPaymentQuery, {QDate(2018, 3, 1), QDate(2018, 3, 31), u"C1"_s, customer});
    int requests = 0;
    connect(&report, &ReportObject::recordsRequested, this, [&] { ++requests; });

    const QString pdf = dir_.filePath(u"query.pdf"_s);
    QVERIFY(report.exportToPdf(pdf));
    QCOMPARE(requests, 0);  // the query supplies the records
    QCOMPARE(rs.recordCount(), 2);
    // Sorted by 收款或付款, each field read as its column's type.
    QCOMPARE(rs.value(0, u"收款或付款"_s), FieldValue(u"付款"_s));
    // 付款 sorts before 收款 by character code, so the later payment of 1500.5 comes first.
    QCOMPARE(rs.value(0, u"收付款金额"_s), FieldValue(1500.5));
    // Day 43190 is 26 days after 43164, that is 2018-03-31: the stored text was converted to a
    // date value because the column is a date column.
    QCOMPARE(rs.value(0, u"收付款日期"_s), FieldValue(DateTimeValue{43190.0}));
    QCOMPARE(rs.value(0, u"备注"_s), FieldValue(injection));
    QCOMPARE(rs.value(1, u"收付款金额"_s), FieldValue(300.0));
    QCOMPARE(rs.value(1, u"客户名称"_s), FieldValue(customer));
    QCOMPARE(rs.value(1, u"备注"_s), FieldValue(u"it's paid"_s));

    const QString text = pdfText(pdf);
    QVERIFY(shows(text, customer));
    QVERIFY(shows(text, u"1500.50"_s));
    QVERIFY(shows(text, u"2018-03-31"_s));
    QVERIFY(shows(text, u"禾川建材收付款明细表"_s));
    QVERIFY(!shows(text, u"别的客户"_s));

    // Every generation reads the database as it is then.
    QVERIFY(addPayment(db.connection(), u"C1"_s, customer, u"收款"_s, u"2018-03-20 00:00:00"_s, 10,
                       QString()));
    report.generate();
    QCOMPARE(rs.recordCount(), 3);

    const QString xlsx = dir_.filePath(u"query.xlsx"_s);
    QVERIFY(report.exportToExcel(xlsx));
    const QHash<QString, Cell> cells = readSheet(xlsx);
    const int headerRow = findCell(cells, u"收付款金额"_s).mid(1).toInt();
    // The amount is the seventh column of this template, hence G.
    QCOMPARE(findCell(cells, u"收付款金额"_s).left(1), u"G"_s);
    const Cell amount = cells.value(u"G"_s + QString::number(headerRow + 1));
    QCOMPARE(amount.type, QString());
    QCOMPARE(amount.value.toDouble(), 1500.5);

    hc::db::Recordset check;
    check.attach(&db.connection());
    QVERIFY(check.open(u"SELECT COUNT(*) AS n FROM 收付款管理"_s, 1));
    double n = 0;
    QVERIFY(check.readDouble(u"n"_s, n));
    // Four payments were inserted before the first export and one after it. Finding all five also
    // shows that the table survived the quoted remark.
    QCOMPARE(n, 5.0);
}

// The number selects the case in the test's switch, so the rows here and the cases there have to
// be changed together.
void TestReportEngine::queryFailuresLeaveTheGridEmpty_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("no connection text") << 0;
    QTest::newRow("wrong password") << 1;
    QTest::newRow("missing database") << 2;
    QTest::newRow("query the database cannot run") << 3;
    QTest::newRow("values do not fit the query") << 4;
    QTest::newRow("the named connection is closed") << 5;
}

void TestReportEngine::queryFailuresLeaveTheGridEmpty()
{
    QFETCH(int, fault);
    hc::test::TestDatabase db;
    QVERIFY(db.isValid());
    // This row matches the undamaged query, so an empty record set below comes from the fault and
    // not from a lack of data.
    QVERIFY(addPayment(db.connection(), u"C1"_s, u"甲"_s, u"收款"_s, u"2018-03-05 00:00:00"_s, 300,
                       QString()));
    ReportObject report;
    QVERIFY(report.loadFromFile(templatePath(u"收付款明细表.grf"_s)));
    ReportRecordset& rs = report.detailGrid()->recordset();
    // Query, values and connection start out correct, and each case then spoils exactly one of
    // them.
    QString query = u"SELECT * FROM 收付款管理 WHERE 合同ID = ?"_s;
    QVariantList values{u"C1"_s};
    QString connection = hc::db::makeConnectionText(db.path(), db.password());
    switch (fault) {
        case 0:
            connection.clear();
            break;
        case 1:
            connection = hc::db::makeConnectionText(db.path(), db.password() + u"x"_s);
            break;
        case 2:
            connection = hc::db::makeConnectionText(dir_.filePath(u"none.mdb"_s), db.password());
            break;
        case 3:
            query = u"SELECT * FROM 不存在的表 WHERE 合同ID = ?"_s;
            break;
        case 4:
            values.clear();
            break;
        case 5:
            // The text is taken while the connection is still open, and the connection is closed
            // afterwards, so the text names something that is no longer there.
            connection = db.connection().connectionText();
            db.connection().close();
            break;
    }
    rs.setConnectionText(connection);
    rs.setQuery(query, values);
    report.generate();
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY(!report.lastError().isEmpty());
    // The message may end up in front of a user, so it must not repeat the password from the
    // connection text.
    QVERIFY(!report.lastError().contains(db.password()));
    QCOMPARE(report.pageCount(), 1);  // the headers and lines, without rows
    // SQLite can create a missing file when it opens one. Reading for a report must not leave a
    // new database behind.
    QVERIFY(!QFile::exists(dir_.filePath(u"none.mdb"_s)));
}

// A text that carries the password, or the program's text that names its open connection
// instead: the engine reads over it and never writes.
void TestReportEngine::engineConnectionIsReadOnly_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("password in the text") << false;
    QTest::newRow("named connection") << true;
}

void TestReportEngine::engineConnectionIsReadOnly()
{
    QFETCH(bool, named);
    hc::test::TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(addPayment(db.connection(), u"C1"_s, u"甲"_s, u"收款"_s, u"2018-03-05 00:00:00"_s, 300,
                       QString()));
    ReportObject report;
    QVERIFY(report.loadFromFile(templatePath(u"收付款明细表.grf"_s)));
    ReportRecordset& rs = report.detailGrid()->recordset();
    rs.setConnectionText(named ? db.connection().connectionText()
                               : hc::db::makeConnectionText(db.path(), db.password()));
    // A normal query is run first to show that the connection text works. The refusal of the
    // DELETE below can then not be put down to a failed connection.
    rs.setQuery(u"SELECT * FROM 收付款管理 WHERE 合同ID = ?"_s, {u"C1"_s});
    report.generate();
    QVERIFY2(report.lastError().isEmpty(), qPrintable(report.lastError()));
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.value(0, u"收付款金额"_s), FieldValue(300.0));

    rs.setQuery(u"DELETE FROM 收付款管理"_s);
    report.generate();
    hc::db::Recordset check;
    check.attach(&db.connection());
    QVERIFY(check.open(u"SELECT COUNT(*) AS n FROM 收付款管理"_s, 1));
    double n = 0;
    QVERIFY(check.readDouble(u"n"_s, n));
    // Counted over the program's own connection: the row is still there, so the DELETE had no
    // effect through either kind of connection text.
    QCOMPARE(n, 1.0);
}

// Statements that change data, settings or the state of the connection. Several of them pass a
// check of the first word alone, since they begin with WITH or SELECT.
void TestReportEngine::queriesThatDoNotOnlyReadAreRefused_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("delete") << u"DELETE FROM 收付款管理"_s;
    QTest::newRow("update") << u"UPDATE 收付款管理 SET 收付款金额 = 0"_s;
    QTest::newRow("insert") << u"INSERT INTO 收付款管理 (合同ID) SELECT 合同ID FROM 收付款管理"_s;
    QTest::newRow("delete in a CTE") << u"WITH x AS (SELECT 1) DELETE FROM 收付款管理"_s;
    QTest::newRow("pragma") << u"PRAGMA synchronous = OFF"_s;
    QTest::newRow("pragma with a result") << u"PRAGMA journal_mode = MEMORY"_s;
    QTest::newRow("transaction") << u"BEGIN"_s;
    QTest::newRow("attach") << u"ATTACH DATABASE 'other.db' AS other"_s;
    QTest::newRow("temporary table") << u"CREATE TEMP TABLE t AS SELECT * FROM 收付款管理"_s;
    QTest::newRow("export function") << u"SELECT sqlcipher_export('main')"_s;
    QTest::newRow("drop") << u"DROP TABLE 收付款管理"_s;
    QTest::newRow("a second statement after a query")
        << u"SELECT * FROM 收付款管理; DELETE FROM 收付款管理"_s;
    // The first semicolon is inside a comment that ends at the line break; the one on the next
    // line really ends the query. A search for the first semicolon would misjudge where the second
    // statement starts.
    QTest::newRow("a second statement after a comment")
        << u"SELECT * FROM 收付款管理 -- ;\n; UPDATE 收付款管理 SET 收付款金额 = 0"_s;
}

// Over the program's own connection, which can write, the engine still runs nothing but a
// statement that reads: everything else is refused before it runs.
void TestReportEngine::queriesThatDoNotOnlyReadAreRefused()
{
    QFETCH(QString, query);
    hc::test::TestDatabase db;
    QVERIFY(db.isValid());
    hc::db::Connection& c = db.connection();
    QVERIFY(addPayment(c, u"C1"_s, u"甲"_s, u"收款"_s, u"2018-03-05 00:00:00"_s, 300, QString()));
    ReportObject report;
    QVERIFY(report.loadFromFile(templatePath(u"收付款明细表.grf"_s)));
    ReportRecordset& rs = report.detailGrid()->recordset();
    rs.setConnectionText(hc::db::makeConnectionText(db.path(), db.password()));
    rs.setQuery(query);
    report.generate();
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY(!report.lastError().isEmpty());

    // A BEGIN that got through would leave the program's connection inside a transaction that
    // nobody ends.
    QVERIFY(!c.inTransaction());
    hc::db::Recordset check;
    check.attach(&c);
    // Returns -1 when the query or the read fails, a value that no COUNT can give, so a failure is
    // not taken for an expected 0.
    const auto number = [&](const QString& sql) {
        double n = -1;
        return check.open(sql, 1) && check.readDouble(u"n"_s, n) ? n : -1.0;
    };
    // Comparing the amount as well catches an UPDATE, which would leave the number of rows as it
    // was.
    QCOMPARE(number(u"SELECT COUNT(*) AS n FROM 收付款管理 WHERE 收付款金额 = 300"_s), 1.0);
    // Temporary tables are listed per connection, so this has to be asked over the same connection
    // the engine may have used.
    QCOMPARE(number(u"SELECT COUNT(*) AS n FROM sqlite_temp_master"_s), 0.0);
    // Lists the databases open on this connection. SQLite itself may show main and temp; any other
    // name would come from an ATTACH.
    QVERIFY(check.open(u"PRAGMA database_list"_s, 1));
    for (check.moveFirst(); !check.atEnd(); check.moveNext()) {
        QString name;
        QVERIFY(check.readText(u"name"_s, name));
        QVERIFY(name == u"main"_s || name == u"temp"_s);
    }
    // An ATTACH that ran could have created this file in the working directory.
    QVERIFY(!QFile::exists(u"other.db"_s));
    QVERIFY(check.open(u"PRAGMA synchronous"_s, 1));
    double synchronous = 0;
    QVERIFY(check.readDouble(u"synchronous"_s, synchronous));
    QCOMPARE(synchronous, 3.0);  // EXTRA, as the connection set it
    QVERIFY(check.open(u"PRAGMA journal_mode"_s, 1));
    QString journal;
    QVERIFY(check.readText(u"journal_mode"_s, journal));
    QCOMPARE(journal, u"delete"_s);
}

// The engine reads over the program's open connection to the file (no second key derivation),
// so it sees what that connection holds: an open transaction's rows and a recordset's written
// values. Without one it opens a read-only connection of its own.
void TestReportEngine::queriesReadOverTheProgramsConnection()
{
    hc::test::TestDatabase db;
    QVERIFY(db.isValid());
    hc::db::Connection& c = db.connection();
    QVERIFY(addPayment(c, u"C1"_s, u"甲"_s, u"收款"_s, u"2018-03-05 00:00:00"_s, 300, QString()));
    ReportObject report;
    QVERIFY(report.loadFromFile(templatePath(u"收付款明细表.grf"_s)));
    ReportRecordset& rs = report.detailGrid()->recordset();
    rs.setConnectionText(hc::db::makeConnectionText(db.path(), db.password()));
    // The order by rowid keeps the inserted order, so record 0 is the 300 payment and record 1,
    // while the transaction lasts, the 40 one.
    rs.setQuery(u"SELECT * FROM 收付款管理 WHERE 合同ID = ? ORDER BY rowid"_s, {u"C1"_s});
    {
        hc::db::Transaction tx(c);
        QVERIFY(tx.active());
        QVERIFY(
            addPayment(c, u"C1"_s, u"甲"_s, u"付款"_s, u"2018-03-06 00:00:00"_s, 40, QString()));
        hc::db::Recordset table;
        table.attach(&c);
        QVERIFY(table.open(u"收付款管理"_s, hc::db::Recordset::TableName));
        QVERIFY(table.moveFirst());
        // 310.5 is exact even as a float, so the comparison with the double 310.5 below can be an
        // exact one.
        QVERIFY(table.writeNumber(u"收付款金额"_s, 310.5f));  // not moved on: not stored yet
        report.generate();
        QVERIFY2(report.lastError().isEmpty(), qPrintable(report.lastError()));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.value(0, u"收付款金额"_s), FieldValue(310.5));
        QCOMPARE(rs.value(1, u"收付款金额"_s), FieldValue(40.0));
    }  // rolled back
    // Closed only after the transaction's block has ended. With no open connection left to this
    // file, the next generation has to open its own from the path and password in the text.
    c.close();
    report.generate();
    QVERIFY2(report.lastError().isEmpty(), qPrintable(report.lastError()));
    // The 40 payment went with the rollback and the pending 310.5 did not reach the table, so the
    // report shows the one original row with its original amount.
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.value(0, u"收付款金额"_s), FieldValue(300.0));
}

// Once a report has read its rows (or had its query refused), nothing of it holds the file:
// the program's connection can VACUUM, which no statement may be stepping through, and another
// connection can write.
void TestReportEngine::readingLeavesNoLock()
{
    hc::test::TestDatabase db;
    QVERIFY(db.isValid());
    hc::db::Connection& c = db.connection();
    QVERIFY(addPayment(c, u"C1"_s, u"甲"_s, u"收款"_s, u"2018-03-05 00:00:00"_s, 300, QString()));
    QVERIFY(addPayment(c, u"C1"_s, u"甲"_s, u"付款"_s, u"2018-03-06 00:00:00"_s, 40, QString()));
    ReportObject report;
    QVERIFY(report.loadFromFile(templatePath(u"收付款明细表.grf"_s)));
    ReportRecordset& rs = report.detailGrid()->recordset();
    rs.setConnectionText(c.connectionText());
    // One query that is read to its end and one that is refused, since either path could leave a
    // statement open.
    for (const QString& query : {u"SELECT * FROM 收付款管理 ORDER BY rowid"_s,
                                 u"SELECT * FROM 收付款管理; DELETE FROM 收付款管理"_s}) {
        rs.setQuery(query);
        report.generate();
        QVERIFY2(c.execute(u"VACUUM"_s), qPrintable(c.lastError()));
        hc::db::Connection other;
        QVERIFY(other.open(db.path(), db.password()));
        // A write from a second connection fails while another one still holds a lock on the file.
        // The query text serves as a remark only to have something to write.
        QVERIFY2(other.execute(u"UPDATE 收付款管理 SET 备注 = ?"_s, {query}),
                 qPrintable(other.lastError()));
    }
    QCOMPARE(rs.recordCount(), 0);  // the second query was refused
    rs.setQuery(u"SELECT * FROM 收付款管理 ORDER BY rowid"_s);
    report.generate();
    // The refused query does not block the record set: a new query reads again, and both rows are
    // there, so the DELETE after the semicolon did not run.
    QCOMPARE(rs.recordCount(), 2);
}

// Supplies main() with the application object that fonts and painting need. The .moc file has to
// be included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReportEngine)
#include "test_reportengine.moc"
