// A report fed by its own query — the receipts and payments list over 1,000, 10,000 and 100,000
// rows of an encrypted database file — read, laid out, painted into a PDF and exported to
// Excel. Each figure stands next to its bare baseline from the same run: the same query
// prepared, stepped and read as Qt values; a plain QPainter loop drawing the same texts on the
// same pages; libxlsxwriter writing the same cells.
#include "BenchSupport.h"
#include "data/Schema.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportObject.h"
#include "platform/text/OleDate.h"

// Must precede the SQLCipher header, which declares its key functions only when this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <xlsxwriter.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <variant>

using namespace hc;
using namespace hc::report;

namespace {

// HC_TEMPLATE_DIR must be defined by the build as a plain string literal, as QStringLiteral takes
// nothing else.
const QString kTemplate = QStringLiteral(HC_TEMPLATE_DIR) + QStringLiteral("/收付款明细表.grf");
// The report and BM_BareQuery both run this text, so a change here keeps the two figures
// comparable.
const QString kQuery = QStringLiteral("SELECT * FROM 收付款管理 ORDER BY rowid");
const QString kPassword = QStringLiteral("bench-password");

// An encrypted database file of `rows` receipts and payments, and the program's connection to it.
struct Payments {
    // Declared before the connection and therefore destroyed after it, so the directory outlives
    // the open database.
    QTemporaryDir dir;
    QString path;
    db::Connection connection;
};
// Builds the file at the first request for a size and hands out the same one afterwards. The
// entries are held by pointer in a static map, so a returned reference stays good for the rest of
// the run.
Payments& payments(int rows)
{
    static std::map<int, std::unique_ptr<Payments>> made;
    std::unique_ptr<Payments>& p = made[rows];
    if (p) return *p;
    p = std::make_unique<Payments>();
    p->path = p->dir.filePath(QStringLiteral("bench.mdb"));
    if (!p->connection.create(p->path, kPassword) || !data::applySchema(p->connection))
        qFatal("payments: %s", qPrintable(p->connection.lastError()));
    // The apostrophe in the last name needs no escaping, as the values are bound and do not become
    // part of the SQL text.
    const QString customers[] = {QStringLiteral("城东建筑公司"), QStringLiteral("宏达建设"),
                                 QStringLiteral("李建国"), QStringLiteral("O'Brien 建材")};
    // One commit for the whole fill; at 100,000 rows a commit for each insert would dominate the
    // set-up.
    db::Transaction t(p->connection);
    for (int i = 0; i < rows; ++i) {
        // Two rows of three are receipts. Row 7, for example, is contract HT00000, customer
        // O'Brien 建材, 收款, 租金, 现金, day 42007, amount 187.5 and note 第7笔. Forty rows share a
        // contract, the amounts run from 100 to 12,550, and six rows of seven carry no note.
        const bool in = i % 3 != 0;
        p->connection.execute(
            QStringLiteral("INSERT INTO 收付款管理 (合同ID, 客户名称, 收款或付款, 收费类型, "
                           "收付款方式, 收付款日期, 收付款金额, 收付款人, 备注) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("HT%1").arg(i / 40, 5, 10, QLatin1Char('0')), customers[i % 4],
             in ? QStringLiteral("收款") : QStringLiteral("付款"),
             i % 5 ? QStringLiteral("租金") : QStringLiteral("运费"),
             i % 2 ? QStringLiteral("现金") : QStringLiteral("转账"),
             text::oleToIso(42000.0 + i % 3000), 100.0 + (i % 997) * 12.5, QStringLiteral("王芳"),
             i % 7 ? QString() : QStringLiteral("第%1笔").arg(i)});
    }
    t.commit();
    return *p;
}

// Loads the template and sets title, connection and query, but makes no call to run them:
// BM_ReportRead does so with runQuery, BM_WholeReport with generate. The report gets the file's
// path and password as connection text, not the open connection of p.
std::unique_ptr<ReportObject> queryReport(const Payments& p)
{
    auto report = std::make_unique<ReportObject>();
    if (!report->loadFromFile(kTemplate)) qFatal("template: %s", qPrintable(report->lastError()));
    report->parameter(QStringLiteral("名称标题")).setText(QStringLiteral("禾川建材收付款明细表"));
    ReportRecordset& rs = report->detailGrid()->recordset();
    rs.setConnectionText(db::makeConnectionText(p.path, kPassword));
    rs.setQuery(kQuery);
    return report;
}

// A report generated once, with the texts and cells the baselines draw and write.
struct Generated {
    // Owns the layout that the painting benchmarks refer to, so it has to live as long as they use
    // it.
    std::unique_ptr<ReportObject> report;
    std::vector<std::vector<QString>> pageTexts;  // per page, its cell texts row by row
    int columns = 0;
    QFont font;
    double rowHeight = 0;
    // One alternative for each kind of cell BM_BareXlsx writes: string, number, date, and
    // monostate for a blank one. Text is kept as UTF-8, which is what libxlsxwriter takes, so no
    // conversion falls into its timing.
    struct Cell {
        std::variant<std::monostate, QByteArray, double, lxw_datetime> value;
    };
    std::vector<Cell> cells;  // row by row
    std::vector<QByteArray> headers;
};
// Prepares everything the baselines need ahead of their timed loops and keeps it per row count.
// The result is not const because BM_ExcelExport calls exportToExcel on its report.
Generated& generated(int rows)
{
    static std::map<int, std::unique_ptr<Generated>> made;
    std::unique_ptr<Generated>& g = made[rows];
    if (g) return *g;
    g = std::make_unique<Generated>();
    g->report = queryReport(payments(rows));
    const ReportLayout& layout = g->report->layout();
    g->columns = int(layout.columns().size());
    // Texts are laid flat, row by row, so text i of a page belongs to row i / columns and column i
    // % columns. paintBare recovers the position that way and relies on this order.
    for (int page = 0; page < layout.pageCount(); ++page) {
        std::vector<QString> texts;
        const int first = layout.firstRowOnPage(page);
        for (int r = first; r < first + layout.rowsOnPage(page); ++r)
            for (int c = 0; c < g->columns; ++c) texts.push_back(layout.cellText(r, c));
        g->pageTexts.push_back(std::move(texts));
    }
    const PageSetup& page = g->report->reportTemplate().page;
    g->font = QFont(page.fontFamily);
    g->font.setPixelSize(90);
    g->font.setHintingPreference(QFont::PreferNoHinting);
    // The font's height plus 1 mm above and below, in the layout's units.
    g->rowHeight = QFontMetricsF(g->font).height() + 2 * ReportLayout::fromMm(1);
    // The workbook cells come from the typed record values and not from the formatted cell texts,
    // so numbers and dates are written as such. Field c is taken for column c by position.
    const ReportRecordset& rs = g->report->detailGrid()->recordset();
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < g->columns; ++c) {
            const FieldValue& v = rs.value(r, c);
            // Starts as monostate. At most one of the tests below matches, and a value that
            // matches none stays blank.
            Generated::Cell cell;
            if (const auto* t = std::get_if<QString>(&v)) cell.value = t->toUtf8();
            if (const auto* d = std::get_if<double>(&v)) cell.value = *d;
            // Whole numbers become doubles, the one numeric type worksheet_write_number accepts.
            if (const auto* i = std::get_if<qint64>(&v)) cell.value = double(*i);
            if (const auto* dt = std::get_if<DateTimeValue>(&v)) {
                text::CivilDateTime civil;
                text::civilFromOle(dt->ole, &civil);
                cell.value = lxw_datetime{civil.year, civil.month, civil.day, civil.hour,
                                          civil.minute, double(civil.second)};
            }
            g->cells.push_back(cell);
        }
    for (const ColumnDefinition& c : layout.columns()) g->headers.push_back(c.header.toUtf8());
    return *g;
}

// main computes the linearity figures from the 10,000 and 100,000 row runs, so both sizes must
// stay in this list.
constexpr int kSizes[] = {1000, 10000, 100000};

// Applied to every benchmark of this program. MinTime and UseRealTime also become part of the
// run's name, as "/min_time:0.500/real_time". The lookup in main spells that suffix out; if only
// one of the two is changed, the lookup yields 0 and the ratios are no longer printed.
void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : kSizes) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
}

// The baseline of reading: the report's query prepared, stepped, each column read as a Qt value.
void BM_BareQuery(benchmark::State& state)
{
    Payments& p = payments(int(state.range(0)));
    // Created after payments() has returned, so the memory used to fill the database does not
    // count towards the peak. The other benchmarks keep the same order: data first, then the peak,
    // then the loop.
    bench::PeakMemory peak;
    sqlite3* db = p.connection.handle();
    const QByteArray sql = kQuery.toUtf8();
    qint64 values = 0;
    for (auto _ : state) {
        // Prepared and finalized within the loop, so that each pass pays for a complete run of the
        // query.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                QVariant v;
                // The stored type of each single value decides, as SQLite columns may mix types.
                // NULL takes the default branch and leaves the QVariant invalid.
                switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER:
                        v = qint64(sqlite3_column_int64(st, c));
                        break;
                    case SQLITE_FLOAT:
                        v = sqlite3_column_double(st, c);
                        break;
                    case SQLITE_TEXT:
                        v = QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                            sqlite3_column_bytes(st, c));
                        break;
                    default:
                        break;
                }
                benchmark::DoNotOptimize(v);
                ++values;
            }
        }
        sqlite3_finalize(st);
    }
    peak.report(state);
    benchmark::DoNotOptimize(values);
}
BENCHMARK(BM_BareQuery)->Apply(sizes);

// The report's reading: the query run over the program's connection into the record set.
void BM_ReportRead(benchmark::State& state)
{
    // The template is loaded before the loop, so only the query and the filling of the record set
    // are timed. The report must outlive rs, which refers into it.
    auto report = queryReport(payments(int(state.range(0))));
    ReportRecordset& rs = report->detailGrid()->recordset();
    bench::PeakMemory peak;
    for (auto _ : state) {
        QString error;
        if (!rs.runQuery(&error)) qFatal("query: %s", qPrintable(error));
    }
    peak.report(state);
}
BENCHMARK(BM_ReportRead)->Apply(sizes);

// The baseline of painting: the same cell texts of each page drawn at their rows, one PDF page
// per report page.
void paintBare(const Generated& g, QPdfWriter& writer)
{
    // A local object, so the painter ends its work when the function returns, while the caller's
    // writer still exists.
    QPainter painter(&writer);
    painter.setFont(g.font);
    // The text area is split evenly. With nine columns, for instance, each would be 1,000 units
    // wide and text 20 would fall in row 2, column 2, at x = 2300.
    const double columnWidth = 9000.0 / g.columns;
    for (std::size_t page = 0; page < g.pageTexts.size(); ++page) {
        // The writer already starts on a first page; a call for page 0 would put an empty one in
        // front.
        if (page > 0) writer.newPage();
        const std::vector<QString>& texts = g.pageTexts[page];
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int row = int(i) / g.columns;
            const int column = int(i) % g.columns;
            painter.drawText(QPointF(300 + column * columnWidth, 900 + row * g.rowHeight),
                             texts[i]);
        }
    }
}

// One device pixel becomes one layout unit, so positions need no scaling. It is called before a
// painter is opened on the writer, so that the first page already has this resolution and size.
void pdfWriter(QPdfWriter& writer, const ReportLayout& layout)
{
    writer.setResolution(int(ReportLayout::kUnitsPerInch));
    writer.setPageLayout(layout.pageLayout());
}

void BM_BarePaint(benchmark::State& state)
{
    const Generated& g = generated(int(state.range(0)));
    bench::PeakMemory peak;
    for (auto _ : state) {
        // A new buffer for each pass, so the output does not pile up. It is declared before the
        // writer and thus outlives it, as the writer may still write while it is being closed.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        pdfWriter(writer, g.report->layout());
        paintBare(g, writer);
    }
    peak.report(state);
}
BENCHMARK(BM_BarePaint)->Apply(sizes);

// Every page of the laid-out report painted into a PDF in memory, as printing does.
void BM_RenderPdf(benchmark::State& state)
{
    const Generated& g = generated(int(state.range(0)));
    // The layout is ready before the loop, so neither the query nor the laying out is part of this
    // figure.
    const ReportLayout& layout = g.report->layout();
    bench::PeakMemory peak;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        pdfWriter(writer, layout);
        renderLayout(layout, writer);
    }
    peak.report(state);
    state.counters["pages"] = layout.pageCount();
}
BENCHMARK(BM_RenderPdf)->Apply(sizes);

// The whole report: template loaded, query read, pages laid out and painted into a PDF.
void BM_WholeReport(benchmark::State& state)
{
    // Takes the database alone and not generated(), since every pass has to build its own report
    // from the template on.
    Payments& p = payments(int(state.range(0)));
    bench::PeakMemory peak;
    for (auto _ : state) {
        auto report = queryReport(p);
        report->generate();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        pdfWriter(writer, report->layout());
        report->renderTo(writer);
    }
    peak.report(state);
}
BENCHMARK(BM_WholeReport)->Apply(sizes);

// The report written as an .xlsx workbook.
void BM_ExcelExport(benchmark::State& state)
{
    Generated& g = generated(int(state.range(0)));
    QTemporaryDir dir;
    // All passes write to the same path, so the directory holds one workbook, however many
    // iterations run.
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    bench::PeakMemory peak;
    for (auto _ : state) {
        QString error;
        if (!g.report->exportToExcel(path, &error)) qFatal("export: %s", qPrintable(error));
    }
    peak.report(state);
}
BENCHMARK(BM_ExcelExport)->Apply(sizes);

// The baseline: libxlsxwriter writing the header row and the same cells, ready in its own form.
void BM_BareXlsx(benchmark::State& state)
{
    const Generated& g = generated(int(state.range(0)));
    QTemporaryDir dir;
    // Kept as a named QByteArray because workbook_new is given its constData in every pass.
    const QByteArray path = dir.filePath(QStringLiteral("bare.xlsx")).toUtf8();
    bench::PeakMemory peak;
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        // The formats belong to the workbook and are released with it, so nothing frees them here.
        lxw_format* text = workbook_add_format(wb);
        lxw_format* number = workbook_add_format(wb);
        format_set_num_format(number, "0.00");
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        for (lxw_format* f : {text, number, date}) format_set_border(f, LXW_BORDER_THIN);
        for (int c = 0; c < g.columns; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), g.headers[std::size_t(c)].constData(),
                                   text);
        for (std::size_t i = 0; i < g.cells.size(); ++i) {
            // Row 0 holds the headers, hence the 1. With nine columns, cell 20 would go to row 3,
            // column 2.
            const lxw_row_t row = lxw_row_t(1 + i / std::size_t(g.columns));
            const lxw_col_t col = lxw_col_t(i % std::size_t(g.columns));
            // The value is const here but worksheet_write_datetime takes a non-const pointer,
            // which is why the date branch casts.
            const auto& v = g.cells[i].value;
            if (const auto* s = std::get_if<QByteArray>(&v))
                worksheet_write_string(ws, row, col, s->constData(), text);
            else if (const auto* d = std::get_if<double>(&v))
                worksheet_write_number(ws, row, col, *d, number);
            else if (const auto* dt = std::get_if<lxw_datetime>(&v))
                worksheet_write_datetime(ws, row, col, const_cast<lxw_datetime*>(dt), date);
            else
                worksheet_write_blank(ws, row, col, text);
        }
        // Closing is what assembles and writes the file, so it has to be inside the timed loop. It
        // also frees the workbook with its sheet and formats; wb, ws and the formats are invalid
        // afterwards.
        if (workbook_close(wb) != LXW_NO_ERROR) qFatal("bare workbook");
    }
    peak.report(state);
}
BENCHMARK(BM_BareXlsx)->Apply(sizes);

}  // namespace

int main(int argc, char** argv)
{
    // Has to run before the application object, which picks its platform plugin on construction. A
    // value already set in the environment is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // --pdf=FILE and --xlsx=FILE write the 1,000-row report there to be looked at, and stop.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // The first of these options found decides, as each returns at once. mid(6) drops
        // "--pdf=", mid(7) below drops "--xlsx=". The exit code is 0 on success and 1 on failure.
        if (arg.startsWith(QLatin1String("--pdf=")))
            return generated(1000).report->exportToPdf(arg.mid(6)) ? 0 : 1;
        if (arg.startsWith(QLatin1String("--xlsx=")))
            return generated(1000).report->exportToExcel(arg.mid(7)) ? 0 : 1;
    }
    // Initialize removes the library's own flags from argv; whatever is left is unknown, gets
    // reported and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    // Builds the full run name, such as "BM_BareQuery/1000/min_time:0.500/real_time", and returns
    // seconds, or 0 for a run that did not take place.
    const auto at = [&](const std::string& name, int rows) {
        return collector.at(name + "/" + std::to_string(rows) + "/min_time:0.500/real_time");
    };
    std::printf("\n");
    // A ratio is printed when both of its figures ran (a filter may leave some out).
    const auto ratio = [](const std::string& what, double value, double baseline, double target) {
        if (value > 0 && baseline > 0) bench::printRatio(what, value / baseline, target);
    };
    for (int n : kSizes) {
        const std::string rows = std::to_string(n);
        const double query = at("BM_BareQuery", n), paint = at("BM_BarePaint", n);
        // Collector keeps seconds, hence the factor 1e3. A benchmark left out by a filter shows as
        // 0.0 ms in this line.
        std::printf("%6d rows: read %.1f ms (bare query %.1f ms), pdf %.1f ms (bare painter %.1f "
                    "ms), whole %.1f ms, excel %.1f ms (bare libxlsxwriter %.1f ms)\n",
                    n, at("BM_ReportRead", n) * 1e3, query * 1e3, at("BM_RenderPdf", n) * 1e3,
                    paint * 1e3, at("BM_WholeReport", n) * 1e3, at("BM_ExcelExport", n) * 1e3,
                    at("BM_BareXlsx", n) * 1e3);
        ratio("report_read_vs_bare_query_" + rows, at("BM_ReportRead", n), query, 2.0);
        // Both parts are tested here because their sum would be positive with only one of them,
        // and the whole report would then be held against half a baseline.
        if (query > 0 && paint > 0)
            ratio("whole_report_vs_bare_query_and_painter_" + rows, at("BM_WholeReport", n),
                  query + paint, 1.5);
        ratio("pdf_render_vs_bare_painter_" + rows, at("BM_RenderPdf", n), paint, 1.2);
        ratio("excel_export_vs_libxlsxwriter_" + rows, at("BM_ExcelExport", n),
              at("BM_BareXlsx", n), 1.15);
    }
    // Linear growth: ten times the rows should cost about ten times as much. The baselines' own
    // growth stands next to it (SQLite's reading of a larger file grows a little faster).
    for (const char* name : {"BM_ReportRead", "BM_BareQuery", "BM_RenderPdf", "BM_BarePaint",
                             "BM_WholeReport", "BM_ExcelExport", "BM_BareXlsx"}) {
        // With 0.2 s for 10,000 rows and 2.4 s for 100,000 the figure is 2.4 / 2.0 = 1.2, below
        // the target of 1.3. If either size did not run, its 0 keeps the line from being printed.
        const double small = at(name, 10000), large = at(name, 100000);
        // name + 3 skips the "BM_" prefix, so the line reads, for example, "ratio
        // ReportRead_linearity".
        ratio(std::string(name + 3) + "_linearity", large, 10 * small, 1.3);
    }
    benchmark::Shutdown();
    return 0;
}
