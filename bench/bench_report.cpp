// Lays out and renders a 10,000-row rent statement with the installed template.
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportObject.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace hc::report;

namespace {

// BM_PaintViewerPage uses this directly; the other benchmarks receive it through Arg() and read it
// back as state.range(0).
constexpr int kRows = 10000;

// The rows of a long statement: products in blocks, a rental out and a return per pair.
void fillStatement(ReportObject& report, int rows)
{
    // One reference serves the whole loop: each pass appends a record, sets its fields and posts
    // it, in that order.
    ReportRecordset& rs = report.detailGrid()->recordset();
    const QString names[] = {QStringLiteral("钢管"), QStringLiteral("扣件"), QStringLiteral("木方"),
                             QStringLiteral("顶托"), QStringLiteral("脚手板")};
    double onRent = 0;
    for (int i = 0; i < rows; ++i) {
        const bool out = i % 2 == 0;
        // Quantities run from 10 to 46. Outgoing and returned rows alternate, so the balance stays
        // small and may dip below zero: 10, then 10 - 11 = -1, then -1 + 12 = 11.
        const double quantity = 10 + i % 37;
        onRent += out ? quantity : -quantity;
        rs.append();
        // Five names in blocks of 200 rows repeat after 1,000, just when the suffix goes up: row
        // 999 is 脚手板0 and row 1000 is 钢管1. So no two blocks share a name, and 10,000 rows make 50
        // product groups.
        rs.field(QStringLiteral("品名")).setText(names[(i / 200) % 5] + QString::number(i / 1000));
        // An outgoing row fills 日期 and 数量, a return 日期2 and 数量2; the other pair is not set on that
        // row.
        rs.field(out ? QStringLiteral("日期") : QStringLiteral("日期2"))
            .setDateTime(43160.0 + i % 31);
        rs.field(out ? QStringLiteral("数量") : QStringLiteral("数量2"))
            .setDouble(out ? quantity : -quantity);
        rs.field(QStringLiteral("单位租金")).setDouble(0.05 + (i % 9) * 0.01);
        rs.field(QStringLiteral("天数")).setInteger(31 - i % 31);
        rs.field(QStringLiteral("金额")).setDouble(quantity * (31 - i % 31) * 0.07);
        rs.field(QStringLiteral("累计在租量")).setDouble(onRent);
        rs.post();
    }
    report.parameter(QStringLiteral("名称标题")).setText(QStringLiteral("禾川建材租金计算清单"));
    report.parameter(QStringLiteral("运费赔偿类")).setText(QStringLiteral("本次租金：75 = 75元"));
}

std::unique_ptr<ReportObject> makeReport(int rows)
{
    auto report = std::make_unique<ReportObject>();
    // qFatal() ends the process, so a template that fails to load cannot produce timings for an
    // empty report.
    if (!report->loadFromFile(QStringLiteral(HC_TEMPLATE_DIR "/hechuan.grf")))
        qFatal("hechuan.grf: %s", qPrintable(report->lastError()));
    ReportObject* r = report.get();
    // The slot captures the raw pointer because the unique_ptr moves out to the caller while the
    // object keeps its address. With r as context too, the connection ends with the report. The
    // row count is captured by value, as it must outlive this call.
    QObject::connect(r, &ReportObject::recordsRequested, r, [r, rows] { fillStatement(*r, rows); });
    return report;
}

// The record request and the page layout, as the viewer starts a report.
void BM_GenerateAndLayout(benchmark::State& state)
{
    // The library may call a benchmark function several times while it settles on an iteration
    // count; what stands before the loop is repeated then, but not timed.
    auto report = makeReport(int(state.range(0)));
    for (auto _ : state) {
        report->generate();
        benchmark::DoNotOptimize(report->pageCount());
    }
    state.counters["pages"] = report->pageCount();
}
BENCHMARK(BM_GenerateAndLayout)->Arg(kRows)->Unit(benchmark::kMillisecond);

// The page layout alone, over records already there.
void BM_Layout(benchmark::State& state)
{
    auto report = makeReport(int(state.range(0)));
    // The records are fetched once, untimed, so the loop measures just the building of a new
    // ReportLayout over them.
    report->generate();
    for (auto _ : state) {
        ReportLayout layout(report->reportTemplate(), report->pageLayout(),
                            report->parameterValues(), report->detailGrid());
        benchmark::DoNotOptimize(layout.pageCount());
    }
}
BENCHMARK(BM_Layout)->Arg(kRows)->Unit(benchmark::kMillisecond);

// Every page painted into a PDF in memory, as printing does.
void BM_RenderPdf(benchmark::State& state)
{
    auto report = makeReport(int(state.range(0)));
    const ReportLayout& layout = report->layout();
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new buffer for each pass keeps the size that of one document, not a running sum. It is
        // declared before the writer, so the writer, which writes into it, is destroyed first.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(720);
        renderLayout(layout, writer);
        bytes = buffer.size();
    }
    state.counters["pages"] = layout.pageCount();
    state.counters["pdf_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_RenderPdf)->Arg(kRows)->Unit(benchmark::kMillisecond);

// One page as the viewer paints it on screen.
void BM_PaintViewerPage(benchmark::State& state)
{
    auto report = makeReport(kRows);
    const ReportLayout& layout = report->layout();
    // Turns layout units into pixels at 96 per inch: a length of kUnitsPerInch becomes 96 pixels.
    // The image size and the painter's scale must use the same factor, or the page would be cut
    // off or leave a margin.
    const double zoom = 96.0 / ReportLayout::kUnitsPerInch;
    QImage image((layout.pageSize() * zoom).toSize(), QImage::Format_RGB32);
    int page = 0;
    for (auto _ : state) {
        // A new QImage holds undefined pixels and later passes hold the previous page, so each
        // pass starts by clearing it.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(zoom, zoom);
        layout.paintPage(p, page);
        // Walks through the pages and wraps at the end, so the time is an average over different
        // pages. The layout must have at least one page.
        page = (page + 1) % layout.pageCount();
    }
}
BENCHMARK(BM_PaintViewerPage)->Unit(benchmark::kMillisecond);

// The whole report as an .xlsx workbook.
void BM_ExcelExport(benchmark::State& state)
{
    auto report = makeReport(int(state.range(0)));
    report->generate();
    QTemporaryDir dir;
    // Each pass writes to the same path, so workbooks do not pile up; the temporary folder goes
    // when the function returns.
    for (auto _ : state) report->exportToExcel(dir.filePath(QStringLiteral("bench.xlsx")));
}
BENCHMARK(BM_ExcelExport)->Arg(kRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin on construction. A
    // value already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own arguments out of argc and argv first, then the benchmark library does the
    // same; whatever is left is unknown to both and ends the run with 1.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
