// Saves an order of 200 lines and reads it back, next to bare prepared statements that write
// and read the same rows in one transaction on the same encrypted file.
#include "data/Schema.h"
#include "orders/OrderEntryStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

// SQLCipher's sqlite3.h declares its key functions only under this macro, so the define has to
// stand above the include.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

using namespace hc;

namespace {

// Passed as the one argument of all four benchmarks. One save therefore writes 204 rows: one
// header, 200 lines and the three compensation rows.
constexpr int kLines = 200;
// 300 orders of 20 lines put 6,000 other lines beside the 200 that are measured.
constexpr int kOtherOrders = 300;  // a file in use: other orders of 20 lines each
const QString kContract = QStringLiteral("202461512000012345");
const QString kCustomer = QStringLiteral("禾川建设工程有限公司");
// deleteOrderRows spells this number out in its SQL, so the two must be changed together. If they
// differed, the bare insert would add its rows again on every pass.
const QString kOrder = QStringLiteral("DH2024615120000777");

// Members are destroyed in reverse order, so the connection goes before the directory that holds
// its file.
struct Database {
    QTemporaryDir dir;
    db::Connection connection;

    Database()
    {
        // An invalid directory short-circuits the test and create is not tried. qFatal ends the
        // process on either failure, so a Database that exists is open and has its schema.
        if (!dir.isValid() || !connection.create(dir.filePath(QStringLiteral("bench.mdb")),
                                                 QStringLiteral("bench-password")))
            qFatal("cannot create the database: %s", qPrintable(connection.lastError()));
        QString error;
        if (!data::applySchema(connection, &error)) qFatal("schema: %s", qPrintable(error));
    }
};

// Built at the first call, which comes from a running benchmark and so after main has made the
// application object. All four benchmarks share this one file and its rows.
Database& database()
{
    static Database d;
    return d;
}

// orderLines picks with i % 5, so the array must keep at least five names.
const QString kNames[] = {QStringLiteral("钢管"), QStringLiteral("扣件"), QStringLiteral("木方"),
                          QStringLiteral("顶托"), QStringLiteral("脚手板")};

QList<OrderLine> orderLines(int count)
{
    QList<OrderLine> lines;
    for (int i = 0; i < count; ++i) {
        OrderLine l;
        l.品名 = kNames[i % 5];
        l.规格 = QString::number(1 + i % 6) + QStringLiteral("米");
        l.单位 = QStringLiteral("根");
        l.换算数量 = float(1 + i % 6);
        // The half is exact in binary, so these quantities lose nothing between float and double.
        l.数量 = float(10 + i % 37) + 0.5f;
        l.日期 = 45458.0 + i % 3;
        l.出入库 = i % 4 == 0 ? QStringLiteral("入库") : QStringLiteral("出库");
        lines.append(l);
    }
    return lines;
}

orders::OrderHeaderRow orderHeader()
{
    orders::OrderHeaderRow h;
    h.合同ID = kContract;
    h.出入库ID = kOrder;
    h.客户名称 = kCustomer;
    h.出或入 = QStringLiteral("入库");
    h.用户单号 = QStringLiteral("回-0615");
    h.日期 = 45458.0;
    // 150.3 has no exact float: widened to double it reads about 150.300003. The bare insert
    // therefore passes it through singleAsDecimal, as it does its other float fields.
    h.运费 = 150.3f;
    h.搬运费 = 60.0f;
    return h;
}

// The second row has no quantity on purpose of the data's shape: it takes the NULL branch in
// bareInsert, while the other two are bound as numbers.
QList<orders::OrderCompensationRow> compensations()
{
    return {
        {QStringLiteral("钢管"), QStringLiteral("丢失"), QStringLiteral("2"), QStringLiteral("根")},
        {QStringLiteral("钢管"), QStringLiteral("弯曲"), QString(), QStringLiteral("米")},
        {QStringLiteral("扣件"), QStringLiteral("丢失"), QStringLiteral("15"),
         QStringLiteral("个")}};
}

// Other orders in the file, so that the deletes and reads look up their rows as in use.
void fillOtherOrders()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, and all four functions call this one. The flag keeps the fill to a single time per
    // process.
    static bool filled = false;
    if (filled) return;
    filled = true;
    const QList<OrderLine> lines = orderLines(20);
    for (int n = 0; n < kOtherOrders; ++n) {
        // Only the order number is replaced. The contract stays kContract, so a query by contract
        // returns these 300 headers besides the measured one, while a query by order number has to
        // pass over them.
        orders::OrderHeaderRow h = orderHeader();
        h.出入库ID = QStringLiteral("DH-other-") + QString::number(n);
        const QList<orders::OrderCompensationRow> comps = compensations();
        if (!orders::storeOrder(database().connection, h, lines, &comps))
            qFatal("cannot fill the other orders");
    }
}

sqlite3* handle()
{
    return database().connection.handle();
}

// For statements without parameters or results. An error ends the process, so a failed BEGIN,
// DELETE or COMMIT can't end up as a timing.
void exec(const char* sql)
{
    if (sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(handle()));
}

void bindText(sqlite3_stmt* st, int i, const QString& text)
{
    // The UTF-8 buffer dies when this function returns, before the statement is stepped.
    // SQLITE_TRANSIENT makes SQLite take its own copy; SQLITE_STATIC would leave it a dangling
    // pointer. The index i counts from 1, as SQLite's parameters do.
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The same rows with one prepared statement per table, bound and stepped, in one transaction.
void bareInsert(const orders::OrderHeaderRow& h, const QList<OrderLine>& lines,
                const QList<orders::OrderCompensationRow>& comps)
{
    // Takes the write lock at once. Without the explicit transaction each of the 204 inserts would
    // commit by itself, and the baseline would measure commits instead of writes.
    exec("BEGIN IMMEDIATE");
    sqlite3_stmt* header = nullptr;
    sqlite3_prepare_v2(handle(),
                       "INSERT INTO 出入库管理模块 (合同ID, 出入库ID, 客户名称, 出或入, 用户单号, "
                       "日期, 运费, 搬运费) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &header, nullptr);
    bindText(header, 1, h.合同ID);
    bindText(header, 2, h.出入库ID);
    bindText(header, 3, h.客户名称);
    bindText(header, 4, h.出或入);
    bindText(header, 5, h.用户单号);
    // The header's date is dereferenced without a test, so a caller must have set it, as
    // orderHeader does.
    bindText(header, 6, text::oleToIso(*h.日期));
    sqlite3_bind_double(header, 7, text::singleAsDecimal(h.运费));
    sqlite3_bind_double(header, 8, text::singleAsDecimal(h.搬运费));
    sqlite3_step(header);
    sqlite3_finalize(header);

    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(handle(),
                       "INSERT INTO 出入库 (合同ID, 出入库ID, 客户名称, 日期, 出入库, 品名, 规格, "
                       "数量, 单位, 换算数量) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &line, nullptr);
    // The statement is prepared once, before the loop. Contract, order number and customer are the
    // same for every line but are bound again each time.
    for (const OrderLine& l : lines) {
        bindText(line, 1, h.合同ID);
        bindText(line, 2, h.出入库ID);
        bindText(line, 3, h.客户名称);
        bindText(line, 4, text::oleToIso(l.日期));
        bindText(line, 5, l.出入库);
        bindText(line, 6, l.品名);
        bindText(line, 7, l.规格);
        sqlite3_bind_double(line, 8, text::singleAsDecimal(l.数量));
        bindText(line, 9, l.单位);
        sqlite3_bind_double(line, 10, text::singleAsDecimal(l.换算数量));
        if (sqlite3_step(line) != SQLITE_DONE) qFatal("insert: %s", sqlite3_errmsg(handle()));
        // A stepped statement must be reset before it can be bound again. Reset keeps the old
        // bindings, which does no harm here since the next pass sets all ten.
        sqlite3_reset(line);
    }
    sqlite3_finalize(line);

    sqlite3_stmt* comp = nullptr;
    sqlite3_prepare_v2(handle(),
                       "INSERT INTO 赔偿类 (合同ID, 出入库ID, 客户名称, 材料名称, 赔偿类型, "
                       "赔偿数量, 赔偿单位) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       -1, &comp, nullptr);
    for (const orders::OrderCompensationRow& c : comps) {
        bindText(comp, 1, h.合同ID);
        bindText(comp, 2, h.出入库ID);
        bindText(comp, 3, h.客户名称);
        bindText(comp, 4, c.材料名称);
        bindText(comp, 5, c.赔偿类型);
        // An empty quantity is stored as NULL, not as 0, so that "not given" stays apart from a
        // number. Parameter 6 is set on both branches, so no value of the row before is left in
        // it.
        if (c.赔偿数量.isEmpty())
            sqlite3_bind_null(comp, 6);
        else
            sqlite3_bind_double(comp, 6, text::textToNumber(c.赔偿数量));
        bindText(comp, 7, c.赔偿单位);
        sqlite3_step(comp);
        sqlite3_reset(comp);
    }
    sqlite3_finalize(comp);
    exec("COMMIT");
}

// Empties the three tables of the measured order only; the other orders stay. BM_BareInsert needs
// this before each pass, since its own last pass or an earlier benchmark may have left the order
// there.
void deleteOrderRows()
{
    exec("BEGIN IMMEDIATE");
    exec("DELETE FROM 出入库管理模块 WHERE 出入库ID='DH2024615120000777'");
    exec("DELETE FROM 出入库 WHERE 出入库ID='DH2024615120000777'");
    exec("DELETE FROM 赔偿类 WHERE 出入库ID='DH2024615120000777'");
    exec("COMMIT");
}

// The order's save: its old rows deleted and the new ones written, in one transaction.
void BM_OrderSave(benchmark::State& state)
{
    fillOtherOrders();
    const orders::OrderHeaderRow h = orderHeader();
    const QList<OrderLine> lines = orderLines(int(state.range(0)));
    const QList<orders::OrderCompensationRow> comps = compensations();
    // Every pass stores the same order number. From the second on, the save replaces the rows that
    // the pass before wrote, so its time holds the deletes too.
    for (auto _ : state) {
        // Marks the run as failed; RatioReporter leaves such runs out, so no ratio is printed from
        // them.
        if (!orders::storeOrder(database().connection, h, lines, &comps))
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_OrderSave)->Arg(kLines)->Unit(benchmark::kMillisecond);

// Bare: the same rows inserted with prepared statements in one transaction, into a file that
// does not hold them yet.
void BM_BareInsert(benchmark::State& state)
{
    fillOtherOrders();
    const orders::OrderHeaderRow h = orderHeader();
    const QList<OrderLine> lines = orderLines(int(state.range(0)));
    const QList<orders::OrderCompensationRow> comps = compensations();
    for (auto _ : state) {
        // The delete stands outside the timing, so this figure is the cost of the inserts and
        // their commit alone.
        state.PauseTiming();
        deleteOrderRows();
        state.ResumeTiming();
        bareInsert(h, lines, comps);
    }
}
BENCHMARK(BM_BareInsert)->Arg(kLines)->Unit(benchmark::kMillisecond);

// The order's load: the contract's headers, the order's lines and compensation rows.
void BM_OrderReload(benchmark::State& state)
{
    fillOtherOrders();
    const QList<OrderLine> lines = orderLines(int(state.range(0)));
    const QList<orders::OrderCompensationRow> comps = compensations();
    // Stores the order here as well, so that the benchmark has its rows when a filter leaves
    // BM_OrderSave out.
    orders::storeOrder(database().connection, orderHeader(), lines, &comps);
    db::Recordset records;
    records.attach(&database().connection);
    for (auto _ : state) {
        const QList<orders::OrderHeaderRow> headers = orders::readOrderHeaders(records, kContract);
        const QList<OrderLine> read = orders::readOrderLines(records, kOrder);
        const QList<orders::OrderCompensationRow> c = orders::readCompensationRows(records, kOrder);
        // A load that lost lines would look fast. The error keeps its time out of the ratio.
        if (read.size() != lines.size()) state.SkipWithError("lines missing");
        benchmark::DoNotOptimize(headers.size() + c.size());
    }
}
BENCHMARK(BM_OrderReload)->Arg(kLines)->Unit(benchmark::kMillisecond);

// Bare: the same three queries prepared, bound and stepped, each field taken as it is stored.
void BM_BareSelect(benchmark::State& state)
{
    fillOtherOrders();
    const QList<OrderLine> lines = orderLines(int(state.range(0)));
    const QList<orders::OrderCompensationRow> comps = compensations();
    orders::storeOrder(database().connection, orderHeader(), lines, &comps);
    // The order matters: the first query is bound to the contract, the other two to the order
    // number. Sorting by rowid returns the rows in the order of their row numbers.
    const char* queries[] = {"SELECT * FROM 出入库管理模块 WHERE 合同ID=? ORDER BY rowid",
                             "SELECT * FROM 出入库 WHERE 出入库ID=? ORDER BY rowid",
                             "SELECT * FROM 赔偿类 WHERE 出入库ID=? ORDER BY rowid"};
    for (auto _ : state) {
        qint64 fields = 0;
        for (int q = 0; q < 3; ++q) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(handle(), queries[q], -1, &st, nullptr);
            bindText(st, 1, q == 0 ? kContract : kOrder);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const int n = sqlite3_column_count(st);
                for (int i = 0; i < n; ++i) {
                    // Whatever is not text is read as a double, so a NULL such as the missing
                    // compensation quantity comes back as 0.0.
                    if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                            sqlite3_column_bytes(st, i)));
                    else
                        benchmark::DoNotOptimize(sqlite3_column_double(st, i));
                    ++fields;
                }
            }
            sqlite3_finalize(st);
        }
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_BareSelect)->Arg(kLines)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration, so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as mean or median and failed runs are skipped. The key is the bare
        // function name without "/200", which is how main looks it up; of several runs of one
        // function the last stays. The time is in the benchmark's own unit, and as all four use
        // milliseconds the unit cancels in the ratio.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

void printRatio(const RatioReporter& r, const char* what, const char* measured, const char* bare,
                double target)
{
    const auto m = r.times.find(measured);
    const auto b = r.times.find(bare);
    // Prints nothing when a filter left out either side or one of them failed. Otherwise 6 ms
    // against 4 ms with target 2 gives "ratio order_save 1.50 target 2".
    if (m == r.times.end() || b == r.times.end() || b->second <= 0) return;
    std::printf("ratio %s %.2f target %g\n", what, m->second / b->second, target);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    printRatio(reporter, "order_save", "BM_OrderSave", "BM_BareInsert", 2);
    printRatio(reporter, "order_reload", "BM_OrderReload", "BM_BareSelect", 2);
    benchmark::Shutdown();
    return 0;
}
