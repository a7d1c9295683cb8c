// The rent statement of a contract with 1,000, 10,000 and 100,000 order lines over a year, in
// an encrypted database: the whole statement as 结算 gives it (the check, the template, both
// queries through the window's recordsets, the computation, the detail records, the three sums
// of the ticked boxes, the parameters and the page layout in the viewer) next to its bare
// baseline in the same run: the same two queries on the same file, prepared, stepped and their
// columns read as Qt values. Peak memory is measured in a fresh process for each.
#include "AnsweringHuman.h"
#include "BenchSupport.h"
#include "data/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/OleDate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Human.h"
#include "settlement/SettlementWindow.h"
#include "settlement/StatementQueries.h"
#include "state/GlobalState.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>
#include <memory>

using namespace hc;

namespace {

const QString kPassword = QStringLiteral("bench-statement-password");
const QString kContract = QStringLiteral("20230101080000123");
const QDate kYear(2023, 1, 1);
const QDate kStart(2023, 4, 1);
const QDate kEnd(2023, 12, 31);
constexpr int kLinesPerOrder = 5;

// The databases of this run; a child process measuring peak memory is given the folder.
QString folder()
{
    const QString given = qEnvironmentVariable("HC_BENCH_FOLDER");
    if (!given.isEmpty()) return given;
    static QTemporaryDir dir;
    return dir.path();
}

QString databasePath(int lines)
{
    return folder() + QStringLiteral("/statement-%1.db").arg(lines);
}

// A year of orders of one contract: 20 products (18 with a rent line), orders of five lines
// spread over the year, rentals out and returns, fees on a third of the orders, a compensation
// line on every fourth return and a receipt for every tenth order; some rows of a second
// contract beside them.
void makeDatabase(const QString& path, int lines)
{
    db::Connection c;
    if (!c.create(path, kPassword) || !data::applySchema(c))
        qFatal("cannot create %s", qPrintable(path));
    QRandomGenerator random(20230101);
    const QStringList names = {
        QStringLiteral("钢管"),   QStringLiteral("扣件"),     QStringLiteral("木方"),
        QStringLiteral("顶托"),   QStringLiteral("脚手板"),   QStringLiteral("方钢"),
        QStringLiteral("模板"),   QStringLiteral("槽钢"),     QStringLiteral("工字钢"),
        QStringLiteral("安全网"), QStringLiteral("对拉螺栓"), QStringLiteral("钢筋"),
        QStringLiteral("铝模"),   QStringLiteral("爬架"),     QStringLiteral("盘扣"),
        QStringLiteral("碗扣"),   QStringLiteral("丝杆"),     QStringLiteral("底座"),
        QStringLiteral("焊管"),   QStringLiteral("夹具")};
    const double factors[] = {1, 1.5, 2, 3, 6};
    c.begin();
    c.execute(QStringLiteral("INSERT INTO 合同基本信息 (合同ID, 建筑单位名称, 合同开始日期) "
                             "VALUES (?, ?, ?)"),
              {kContract, QStringLiteral("城建三公司"), QStringLiteral("2023-01-01 00:00:00")});
    for (int p = 0; p < 18; ++p)
        c.execute(
            QStringLiteral("INSERT INTO 租金与赔偿信息 (合同ID, 客户名称, 材料名称, 材料租金, "
                           "单位2) VALUES (?, ?, ?, ?, ?)"),
            {kContract, QStringLiteral("城建三公司"), names[p], 0.01 * (p + 1),
             QStringLiteral("米")});
    c.execute(
        QStringLiteral("INSERT INTO 租金与赔偿信息 (合同ID, 客户名称, 赔偿材料名称, 赔偿类型, "
                       "赔偿价格, 单位1) VALUES (?, ?, ?, ?, ?, ?)"),
        {kContract, QStringLiteral("城建三公司"), names[0], QStringLiteral("丢失"), 35.5,
         QStringLiteral("根")});
    const int orders = lines / kLinesPerOrder;
    for (int o = 0; o < orders; ++o) {
        const QString order = QStringLiteral("DH%1").arg(o);
        const QString day =
            kYear.addDays(qint64(o) * 365 / orders).toString(QStringLiteral("yyyy-MM-dd")) +
            QStringLiteral(" 00:00:00");
        const bool out = o % 9 < 5;
        const QString direction = out ? QStringLiteral("出库") : QStringLiteral("入库");
        c.execute(QStringLiteral("INSERT INTO 出入库管理模块 (合同ID, 出入库ID, 客户名称, 出或入, "
                                 "用户单号, 日期, 运费, 搬运费) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {kContract, order, QStringLiteral("城建三公司"), direction, order, day,
                   o % 3 == 0 ? QVariant(150.3) : QVariant(0.0),
                   o % 3 == 0 ? QVariant(50.0) : QVariant(0.0)});
        for (int l = 0; l < kLinesPerOrder; ++l) {
            const int p = int(random.bounded(20));
            c.execute(
                QStringLiteral("INSERT INTO 出入库 (合同ID, 出入库ID, 客户名称, 日期, 出入库, "
                               "品名, 规格, 数量, 单位, 换算数量) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {kContract, order, QStringLiteral("城建三公司"), day, direction, names[p],
                 QStringLiteral("%1米").arg(l + 1), double(1 + random.bounded(50)),
                 QStringLiteral("根"), factors[random.bounded(5)]});
        }
        if (!out && o % 4 == 0)
            c.execute(QStringLiteral("INSERT INTO 赔偿类 (合同ID, 出入库ID, 客户名称, 材料名称, "
                                     "赔偿类型, 赔偿数量, 赔偿单位) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {kContract, order, QStringLiteral("城建三公司"), names[0],
                       QStringLiteral("丢失"), 2.0, QStringLiteral("根")});
        if (o % 10 == 0)
            c.execute(
                QStringLiteral("INSERT INTO 收付款管理 (合同ID, 客户名称, 收款或付款, 收付款日期, "
                               "收付款金额) VALUES (?, ?, ?, ?, ?)"),
                {kContract, QStringLiteral("城建三公司"), QStringLiteral("收款"), day, 1000.0});
        if (o % 50 == 0)
            c.execute(
                QStringLiteral("INSERT INTO 出入库 (合同ID, 出入库ID, 日期, 出入库, 品名, 数量, "
                               "换算数量) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("另一个合同"), order, day, direction, names[1], 5.0, 1.0});
    }
    if (!c.commit()) qFatal("cannot fill %s: %s", qPrintable(path), qPrintable(c.lastError()));
    c.close();
}

// The program after start-up, on the database of that many lines, with the settlement window
// open on the contract and the period, all three boxes ticked.
struct Program {
    explicit Program(int lines)
    {
        resetGlobalState();
        ui::installHuman(&viewer);
        if (!connection.open(databasePath(lines), kPassword)) qFatal("cannot open");
        shared.attach(&connection);
        GlobalState& g = globalState();
        g.sharedConnection = &connection;
        g.sharedRecordset = &shared;
        g.reportConnectionString = db::makeConnectionText(databasePath(lines), kPassword);
        g.companyName = QStringLiteral("禾川建材租赁站");
        window = std::make_unique<settlement::SettlementWindow>();
        window->组合框1->setCurrentIndex(0);
        window->日期框1->setValue(text::oleFromDate(kStart));
        window->日期框2->setValue(text::oleFromDate(kEnd));
        window->是否包含赔偿类->setChecked(true);
        window->是否包含运费搬运费->setChecked(true);
        window->是否包含已付款->setChecked(true);
    }
    ~Program()
    {
        window.reset();
        shared.close();
        connection.close();
        ui::installHuman(nullptr);
        resetGlobalState();
    }
    bench::AnsweringHuman viewer;
    db::Connection connection;
    db::Recordset shared;
    std::unique_ptr<settlement::SettlementWindow> window;
};

// The two statements' queries as bare as they come.
qint64 runBareQueries(sqlite3* db)
{
    const double start = text::oleFromDate(kStart);
    const double end = text::oleFromDate(kEnd);
    const settlement::DayRange days = settlement::dayRange(start, end);
    struct Query {
        QString sql;
        QStringList values;
    };
    const Query queries[] = {
        {settlement::periodQueryText(), {kContract, days.from, days.until}},
        {settlement::openingQueryText(), {kContract, days.from}},
    };
    qint64 cells = 0;
    for (const Query& q : queries) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = q.sql.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            qFatal("prepare: %s", sqlite3_errmsg(db));
        for (int i = 0; i < q.values.size(); ++i) {
            const QByteArray v = q.values[i].toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        const int columns = sqlite3_column_count(st);
        std::vector<QVariant> row(static_cast<std::size_t>(columns));
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER:
                        row[std::size_t(c)] = qlonglong(sqlite3_column_int64(st, c));
                        break;
                    case SQLITE_FLOAT:
                        row[std::size_t(c)] = sqlite3_column_double(st, c);
                        break;
                    case SQLITE_TEXT:
                        row[std::size_t(c)] = QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                            sqlite3_column_bytes(st, c));
                        break;
                    default:
                        row[std::size_t(c)] = QVariant();
                }
            }
            cells += columns;
            benchmark::DoNotOptimize(row.data());
        }
        sqlite3_finalize(st);
    }
    return cells;
}

// 结算 pressed: returns when the viewer has shown the statement and closed.
void runStatement(Program& program)
{
    program.window->runSettlement();
}

void BM_Statement(benchmark::State& state)
{
    Program program(int(state.range(0)));
    for (auto _ : state) runStatement(program);
    state.counters["rent"] = globalState().rentTotal;
}

void BM_BareQueries(benchmark::State& state)
{
    db::Connection connection;
    if (!connection.open(databasePath(int(state.range(0))), kPassword)) qFatal("cannot open");
    qint64 cells = 0;
    for (auto _ : state) cells = runBareQueries(connection.handle());
    state.counters["cells"] = double(cells);
}
// Each size's statement next to its bare queries, repeated: the other programs of a busy
// machine slow a run now and then, never speed one up, so the fastest repetition is the
// figure of each.
constexpr int kRepetitions = 5;
void registerBenchmarks()
{
    for (const int lines : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("BM_Statement", BM_Statement)
            ->Arg(lines)
            ->Repetitions(kRepetitions)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_BareQueries", BM_BareQueries)
            ->Arg(lines)
            ->Repetitions(kRepetitions)
            ->Unit(benchmark::kMillisecond);
    }
}

// In a fresh process: the peak memory of one statement, or of one run of the bare queries.
// The peak is restarted from what the process holds now (a forked child would otherwise
// inherit its parent's), so it is the peak of this work alone on top of the started program.
int measurePeak(const QString& what, int lines)
{
    const bench::PeakMemory peak;
    if (what == QStringLiteral("statement")) {
        Program program(lines);
        runStatement(program);
    } else {
        db::Connection connection;
        if (!connection.open(databasePath(lines), kPassword)) return 1;
        runBareQueries(connection.handle());
    }
    std::printf("%.1f %.1f\n", bench::statusKb("VmHWM") / 1024.0, peak.addedMb());
    return 0;
}

QString peakText(const QString& what, int lines)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HC_BENCH_FOLDER"), folder());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak=") + what, QString::number(lines)});
    child.waitForFinished(600000);
    const QStringList mb = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
    if (mb.size() != 2) return QStringLiteral("?");
    return QStringLiteral("%1 MB (%2 MB above the program before it)")
        .arg(mb[0], mb[1].trimmed());
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The templates of the program folder.
    qputenv("HC_PROGRAM_FOLDER", HC_TEMPLATE_DIR);
    QApplication app(argc, argv);
    ui::installChineseFonts();

    if (argc == 3 && QByteArray(argv[1]).startsWith("--peak="))
        return measurePeak(QString::fromLatin1(argv[1] + 7), std::atoi(argv[2]));

    for (const int lines : {1000, 10000, 100000}) makeDatabase(databasePath(lines), lines);

    benchmark::Initialize(&argc, argv);
    registerBenchmarks();
    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    // The figures of a size, the fastest of its repetitions.
    const auto seconds = [&](const std::string& name, const std::string& lines) {
        return collector.at(name + "/" + lines + "/repeats:" + std::to_string(kRepetitions));
    };
    std::printf("\n");
    for (const int lines : {1000, 10000, 100000}) {
        const std::string n = std::to_string(lines);
        std::printf("fastest of %d: statement %6d lines: %9.1f ms   bare queries %9.1f ms\n",
                    kRepetitions, lines, seconds("BM_Statement", n) * 1000.0,
                    seconds("BM_BareQueries", n) * 1000.0);
    }
    for (const int lines : {1000, 10000, 100000}) {
        std::printf("peak memory %6d lines: statement %s, bare queries %s\n", lines,
                    qPrintable(peakText(QStringLiteral("statement"), lines)),
                    qPrintable(peakText(QStringLiteral("bare"), lines)));
    }
    const auto ratio = [&](const std::string& n) {
        const double bare = seconds("BM_BareQueries", n);
        return bare > 0 ? seconds("BM_Statement", n) / bare : 0.0;
    };
    const auto linearity = [&](const char* name) {
        const double small = seconds(name, "10000");
        const double large = seconds(name, "100000");
        return small > 0 ? large / (10.0 * small) : 0.0;
    };
    bench::printRatio("statement_vs_bare_queries_1000", ratio("1000"), 1.3);
    bench::printRatio("statement_vs_bare_queries_10000", ratio("10000"), 1.3);
    bench::printRatio("statement_vs_bare_queries_100000", ratio("100000"), 1.3);
    bench::printRatio("statement_linearity", linearity("BM_Statement"), 1.3);
    bench::printRatio("bare_queries_linearity", linearity("BM_BareQueries"), 1.3);
    benchmark::Shutdown();
    return 0;
}
