// Fills the grid control with 1,000, 10,000 and 100,000 rows of nine columns with titles,
// opens the materials window on 10,000 and 100,000 catalogue rows, and saves 500 rows with 保存.
// Each figure stands next to its bare baseline from the same run: a plain QTableWidget filled
// the cheapest way Qt allows, the catalogue read through the recordset without any grid, and
// the rows written by one prepared statement in one transaction.
#include "AnsweringHuman.h"
#include "BenchSupport.h"
#include "data/Schema.h"
#include "masterdata/MaterialWindow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Human.h"
#include "state/GlobalState.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QHash>
#include <QTableWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>

using namespace hc;

namespace {

const QStringList kHeaders = {
    QStringLiteral("序号"),     QStringLiteral("品名"),     QStringLiteral("规格"),
    QStringLiteral("单位"),     QStringLiteral("换算数量"), QStringLiteral("是否在用"),
    QStringLiteral("计费单位"), QStringLiteral("默认租金"), QStringLiteral("备注")};

// The eight data texts of row i, made once so that the fills measure the grid only.
struct RowTexts {
    QStringList cells;
};
const QList<RowTexts>& rowTexts(int rows)
{
    static std::map<int, QList<RowTexts>> made;
    QList<RowTexts>& list = made[rows];
    if (list.isEmpty()) {
        list.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            const QString n = QString::number(i);
            list.append(
                {{QStringLiteral("钢管") + n, QStringLiteral("%1米").arg(i % 6 + 1),
                  QStringLiteral("根"), QStringLiteral("6"), QStringLiteral("在用"),
                  QStringLiteral("米/元"), QStringLiteral("0.012"), QStringLiteral("备注") + n}});
        }
    }
    return list;
}

// The grid control: cleared to its header row, then one appended row with its title per
// record and eight cell writes, then the range formatting, as every window fills.
void BM_GridFill(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QList<RowTexts>& texts = rowTexts(rows);
    ui::Grid grid;
    grid.resize(880, 456);
    grid.setHeaderTexts(kHeaders);
    for (auto _ : state) {
        grid.setRowCount(1);
        for (int i = 0; i < rows; ++i) {
            const int row = grid.appendRow(QString::number(i + 1));
            const QStringList& cells = texts[i].cells;
            for (int c = 0; c < cells.size(); ++c) grid.setCellText(row, c + 1, cells[c]);
        }
        grid.applyRangeFormatting();
        benchmark::DoNotOptimize(grid.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_GridFill)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The baseline: a plain table sized once and given one item per cell and title.
void BM_BareTableFill(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QList<RowTexts>& texts = rowTexts(rows);
    QTableWidget table;
    table.resize(880, 456);
    table.setColumnCount(8);
    for (auto _ : state) {
        table.setRowCount(0);
        table.setRowCount(rows);
        for (int i = 0; i < rows; ++i) {
            table.setVerticalHeaderItem(i, new QTableWidgetItem(QString::number(i + 1)));
            const QStringList& cells = texts[i].cells;
            for (int c = 0; c < cells.size(); ++c)
                table.setItem(i, c, new QTableWidgetItem(cells[c]));
        }
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BareTableFill)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// A database file with `rows` catalogue records, shared by the window benchmarks of that size.
struct Catalogue {
    QTemporaryDir dir;
    db::Connection connection;
    db::Recordset records;
};
Catalogue& catalogue(int rows)
{
    static std::map<int, std::unique_ptr<Catalogue>> made;
    std::unique_ptr<Catalogue>& c = made[rows];
    if (!c) {
        c = std::make_unique<Catalogue>();
        const QString path = c->dir.path() + QStringLiteral("/bench.mdb");
        if (!c->connection.create(path, QStringLiteral("bench-password")) ||
            !data::applySchema(c->connection))
            qFatal("catalogue: %s", qPrintable(c->connection.lastError()));
        db::Transaction t(c->connection);
        for (const RowTexts& r : rowTexts(rows)) {
            c->connection.execute(
                QStringLiteral(
                    "INSERT INTO 材料型号管理模块 (品名, 规格, 单位, 换算数量, 是否在用, "
                    "计费单位, 默认租金, 备注) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {r.cells[0], r.cells[1], r.cells[2], 6.0, r.cells[4], r.cells[5], r.cells[6],
                 r.cells[7]});
        }
        t.commit();
        c->records.attach(&c->connection);
    }
    globalState().sharedConnection = &c->connection;
    globalState().sharedRecordset = &c->records;
    return *c;
}

// 增加材料 opened: grid set up, the table opened, every record read into a row, formatted.
void BM_MaterialWindowOpen(benchmark::State& state)
{
    const int rows = int(state.range(0));
    catalogue(rows);
    for (auto _ : state) {
        masterdata::MaterialWindow window;
        benchmark::DoNotOptimize(&window);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_MaterialWindowOpen)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The baseline: the same fields of every record read through the recordset, no grid.
void BM_CatalogueRead(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Catalogue& c = catalogue(rows);
    const QStringList fields = {QStringLiteral("品名"),     QStringLiteral("规格"),
                                QStringLiteral("单位"),     QStringLiteral("计费单位"),
                                QStringLiteral("默认租金"), QStringLiteral("备注"),
                                QStringLiteral("是否在用")};
    for (auto _ : state) {
        c.records.open(QStringLiteral("材料型号管理模块"), db::Recordset::TableName);
        qsizetype total = 0;
        for (c.records.moveFirst(); !c.records.atEnd(); c.records.moveNext()) {
            QString text;
            for (const QString& f : fields)
                if (c.records.readText(f, text)) total += text.size();
            float quantity = 0;
            c.records.readSingle(QStringLiteral("换算数量"), quantity);
        }
        c.records.close();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_CatalogueRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

constexpr int kSaveRows = 500;

// 保存 in the materials window over 500 catalogue rows: the grid checked and written back,
// record by record, in one transaction.
void BM_MaterialSave(benchmark::State& state)
{
    catalogue(kSaveRows);
    bench::AnsweringHuman answering;
    ui::installHuman(&answering);
    masterdata::MaterialWindow window;
    bench::PeakMemory peak;
    for (auto _ : state) {
        window.保存->click();
        if (window.lastSaveFailures() != 0) qFatal("the save failed");
    }
    peak.report(state);
    ui::installHuman(nullptr);
    state.SetItemsProcessed(state.iterations() * kSaveRows);
}
BENCHMARK(BM_MaterialSave)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The baseline: the same rows written by one prepared UPDATE in one transaction.
void BM_BareSave(benchmark::State& state)
{
    Catalogue& c = catalogue(kSaveRows);
    sqlite3* db = c.connection.handle();
    std::vector<QByteArray> texts;
    std::vector<sqlite3_int64> rowids;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM 材料型号管理模块 ORDER BY rowid", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    for (const RowTexts& r : rowTexts(kSaveRows))
        for (const QString& cell : r.cells) texts.push_back(cell.toUtf8());
    const char* sql =
        "UPDATE 材料型号管理模块 SET 品名=?, 规格=?, 单位=?, 换算数量=?, 是否在用=?, 计费单位=?, "
        "默认租金=?, 备注=? WHERE rowid=?";
    bench::PeakMemory peak;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        for (std::size_t row = 0; row < rowids.size(); ++row) {
            for (int f = 0; f < 8; ++f) {
                const QByteArray& t = texts[row * 8 + std::size_t(f)];
                if (f == 3)
                    sqlite3_bind_double(st, f + 1, t.toDouble());
                else
                    sqlite3_bind_text(st, f + 1, t.constData(), int(t.size()), SQLITE_STATIC);
            }
            sqlite3_bind_int64(st, 9, rowids[row]);
            if (sqlite3_step(st) != SQLITE_DONE) qFatal("bare update");
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    peak.report(state);
    state.SetItemsProcessed(state.iterations() * kSaveRows);
}
BENCHMARK(BM_BareSave)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    resetGlobalState();
    benchmark::Initialize(&argc, argv);
    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const auto ms = [&](const char* name) { return collector.at(name) * 1000.0; };
    std::printf("\n");
    for (const char* n : {"1000", "10000", "100000"}) {
        const std::string suffix = std::string("/") + n + "/min_time:1.000";
        std::printf("grid fill %6s rows: %9.1f ms   bare table %9.1f ms\n", n,
                    ms(("BM_GridFill" + suffix).c_str()),
                    ms(("BM_BareTableFill" + suffix).c_str()));
    }
    for (const char* n : {"10000", "100000"}) {
        const std::string suffix = std::string("/") + n + "/min_time:1.000";
        std::printf("materials window %6s rows: %9.1f ms   bare catalogue read %9.1f ms\n", n,
                    ms(("BM_MaterialWindowOpen" + suffix).c_str()),
                    ms(("BM_CatalogueRead" + suffix).c_str()));
    }
    const auto linearity = [&](const char* name) {
        const double small = collector.at(std::string(name) + "/10000/min_time:1.000");
        const double large = collector.at(std::string(name) + "/100000/min_time:1.000");
        return small > 0 ? large / (10.0 * small) : 0.0;
    };
    std::printf("materials save %d rows: %9.2f ms   bare prepared statement %9.2f ms\n", kSaveRows,
                ms("BM_MaterialSave/min_time:1.000"), ms("BM_BareSave/min_time:1.000"));
    bench::printRatio("material_save_vs_bare_statement",
                      ms("BM_MaterialSave/min_time:1.000") / ms("BM_BareSave/min_time:1.000"), 2.0);
    bench::printRatio("grid_fill_linearity", linearity("BM_GridFill"), 1.3);
    bench::printRatio("bare_table_fill_linearity", linearity("BM_BareTableFill"), 1.3);
    bench::printRatio("material_window_open_linearity", linearity("BM_MaterialWindowOpen"), 1.3);
    benchmark::Shutdown();
    return 0;
}
