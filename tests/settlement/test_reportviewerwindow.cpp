/*
 * Drives the statement viewer window through QtTest: its fixed buttons, the size of the viewer,
 * the search, the export to the desktop and the release of the report. The window takes its report
 * from globalState().reportEngine, so a test that needs content calls prepareStatement first and
 * builds the window afterwards. Starting the window fires recordsRequested, whose handler writes
 * five rows and the parameters and counts the call. A count that stays at 1 shows that painting,
 * exporting and printing reuse the report already built. Global state is reset around each test,
 * while one temporary home serves them all.
 */
#include "settlement/ReportViewerWindow.h"

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"
#include "state/GlobalState.h"
#include "support/Screenshot.h"
#include "support/ScriptedHuman.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace hc;
using namespace Qt::Literals::StringLiterals;
using settlement::ReportViewerWindow;

namespace {

QString templatePath(const QString& name)
{
    return QStringLiteral(HC_TEMPLATE_DIR) + u'/' + name;
}

// A rent statement as the settlement window will prepare it: the template from the program
// folder, records written at the record request, the parameters after the records.
void prepareStatement(int* requests)
{
    report::ReportObject& r = globalState().reportEngine.object();
    r.loadFromFile(templatePath(u"hechuan.grf"_s));
    // The counter is captured as a pointer and written when the signal fires, so the caller's int
    // must still exist at the last request. The report is also the context object, so the
    // connection ends with it.
    QObject::connect(&r, &report::ReportObject::recordsRequested, &r, [&r, requests] {
        ++*requests;
        report::ReportRecordset& rs = r.detailGrid()->recordset();
        struct Row {
            const char16_t* name;
            double date;  // 0: the opening balance
            bool out;
            double quantity, rent;
            int days;
            double amount, onRent;
        };
        // Amounts are quantity × rent × days, with the last day of March counted: 8 × 0.2 × 31 =
        // 49.6, and the return on 43170 (11 March) gives back 8 × 0.2 × 21 = 33.6. The five
        // amounts add up to the 148.84 quoted in the parameter text below. onRent is the running
        // quantity per product.
        const Row rows[] = {
            {u"钢管", 0, true, 8, 0.2, 31, 49.6, 8},
            {u"钢管", 43170, false, 8, 0.2, 21, -33.6, 0},
            {u"扣件", 43164, true, 10, 0.5, 27, 135, 10},
            {u"扣件", 43179, false, 10, 0.5, 12, -60, 0},
            {u"木方", 43175, true, 120.5, 0.03, 16, 57.84, 120.5},
        };
        for (const Row& row : rows) {
            rs.append();
            rs.field(u"品名"_s).setText(QString::fromUtf16(row.name));
            // Goods going out and coming back have separate date and quantity columns. A row fills
            // one pair and leaves the other blank; the opening balance puts words where the date
            // would be.
            if (row.date == 0) {
                rs.field(u"日期"_s).setText(u"之前结余"_s);
                rs.field(u"数量"_s).setDouble(row.quantity);
            } else if (row.out) {
                rs.field(u"日期"_s).setDateTime(row.date);
                rs.field(u"数量"_s).setDouble(row.quantity);
            } else {
                rs.field(u"日期2"_s).setDateTime(row.date);
                // Rows hold returned quantities as positive numbers and the sign is turned here: 8
                // is written as -8.
                rs.field(u"数量2"_s).setDouble(-row.quantity);
            }
            rs.field(u"金额"_s).setDouble(row.amount);
            rs.field(u"单位租金"_s).setDouble(row.rent);
            rs.field(u"天数"_s).setInteger(row.days);
            rs.field(u"累计在租量"_s).setDouble(row.onRent);
            rs.post();
        }
        r.parameter(u"客户名称"_s).setText(u"客户名称：城建三公司"_s);
        r.parameter(u"起止日期"_s).setText(u"结算日期：2018-03-01至2018-03-31"_s);
        r.parameter(u"运费赔偿类"_s)
            .setText(u"本次租金：148.84 + 运费和搬运费：200 - 已收款：300 = 48.84元"_s);
        r.parameter(u"金额大写"_s).setText(u"金额大写:肆拾捌元捌角肆分"_s);
        r.parameter(u"名称标题"_s).setText(u"禾川建材租赁站租金计算清单"_s);
        r.parameter(u"制表人数据"_s).setText(u"王芳"_s);
        r.parameter(u"公司手机"_s).setText(u"禾川建材租赁站13800000000"_s);
    });
}

}  // namespace

class TestReportViewerWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // The desktop of a user of our own.
        qputenv("HOME", QFile::encodeName(home_.path()));
        // On Linux, Qt reads a user's own choice of desktop folder from the configuration
        // directory. An empty one makes it fall back to Desktop under HOME, which is where the
        // export tests look.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(u".config"_s)));
    }
    void init() { resetGlobalState(); }
    void cleanup() { resetGlobalState(); }

    void windowAndButtons_data();
    void windowAndButtons();
    void showsTheStatementAtOnce();
    void fitReportViewer_data();
    void fitReportViewer();
    void maximisedViewerFillsWindow();
    void findInReport();
    void exportToDesktop();
    void failedExportSaysSo();
    void buttonsOpenTheDialogs();
    void closingReleasesTheReport();

private:
    // Lives as long as the test object, so files written by one test are still there for the next.
    // The export tests therefore clear the Desktop folder before they start.
    QTemporaryDir home_;
};

void TestReportViewerWindow::windowAndButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    QTest::newRow("print") << u"按钮1打印"_s << u"打印"_s << QRect(15, 3, 112, 37);
    QTest::newRow("preview") << u"按钮1打印预览"_s << u"打印预览"_s << QRect(135, 3, 112, 37);
    QTest::newRow("setup") << u"按钮1打印预览1"_s << u"打印设置"_s << QRect(255, 3, 112, 37);
    QTest::newRow("excel") << u"按钮1生成Excel"_s << u"生成 Excel"_s << QRect(375, 3, 112, 37);
    QTest::newRow("search") << u"按钮1查找"_s << u"查找"_s << QRect(495, 3, 112, 37);
}

void TestReportViewerWindow::windowAndButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    ReportViewerWindow w;
    QCOMPARE(w.windowTitle(), u"禾川租赁软件"_s);
    QCOMPARE(w.size(), QSize(1023, 693));
    QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes would mean a window that cannot be resized.
    QVERIFY(w.minimumSize() != w.maximumSize());
    auto* button = w.findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), place);
    // At 500 wide the search button, which spans 495 to 607, no longer fits, and it still must not
    // move.
    w.resize(500, 300);
    QCOMPARE(button->geometry(), place);  // buttons keep their places
}

void TestReportViewerWindow::showsTheStatementAtOnce()
{
    int requests = 0;
    prepareStatement(&requests);
    ReportViewerWindow w;
    QCOMPARE(requests, 1);  // the record request comes as the window starts the viewer
    auto* viewer = w.findChild<report::ReportViewer*>(u"查询显示器1"_s);
    QVERIFY(viewer);
    QCOMPARE(viewer, w.viewer());
    QCOMPARE(viewer->pageCount(), 1);
    QCOMPARE(viewer->report()->layout().recordCount(), 5);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage shot = w.grab().toImage();
    test::saveScreenshot(w, u"report-viewer"_s);
    // The page sits white on the grey viewer inside the window.
    const QRect page = viewer->pageRect(0).translated(viewer->viewport()->mapTo(&w, QPoint(0, 0)));
    // Sampled four pixels inside the corner, clear of the page's edge.
    QCOMPARE(shot.pixelColor(page.left() + 4, page.top() + 4), QColor(Qt::white));
    QCOMPARE(requests, 1);
}

void TestReportViewerWindow::fitReportViewer_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("viewer");
    // The viewer starts at (10, 50) and leaves 10 pixels at the right and bottom, so its size is
    // the window less 20 by 60: 1023 × 693 gives 1003 × 633. Where that turns negative it is held
    // at zero: 15 × 40 gives 0 × 0, not -5 × -20.
    QTest::newRow("designed size") << QSize(1023, 693) << QRect(10, 50, 1003, 633);
    QTest::newRow("larger") << QSize(1400, 900) << QRect(10, 50, 1380, 840);
    QTest::newRow("just enough") << QSize(25, 70) << QRect(10, 50, 5, 10);
    QTest::newRow("narrower than the margins") << QSize(15, 40) << QRect(10, 50, 0, 0);
    QTest::newRow("exactly the margins") << QSize(20, 60) << QRect(10, 50, 0, 0);
}

void TestReportViewerWindow::fitReportViewer()
{
    QFETCH(QSize, size);
    QFETCH(QRect, viewer);
    ReportViewerWindow w;
    // The size grip and the minimum size would keep the window from shrinking to the smallest
    // rows, such as 15 × 40.
    w.setSizeGripEnabled(false);
    w.setMinimumSize(0, 0);
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(w.size(), size);
    QCOMPARE(w.viewer()->geometry(), viewer);
}

void TestReportViewerWindow::maximisedViewerFillsWindow()
{
    ReportViewerWindow w;
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window system may report the maximised state before the new size arrives, so both are
    // awaited before the geometry is compared.
    QTRY_VERIFY(w.isMaximized() && w.size() != QSize(1023, 693));
    QCOMPARE(w.viewer()->geometry(), QRect(10, 50, w.width() - 20, w.height() - 60));
}

void TestReportViewerWindow::findInReport()
{
    int requests = 0;
    prepareStatement(&requests);
    ReportViewerWindow w;
    w.show();
    // Waits for an active window, not just an exposed one, because a widget in an inactive window
    // gets no keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.findChild<QPushButton*>(u"按钮1查找"_s), Qt::LeftButton);
    report::ReportViewer* viewer = w.viewer();
    QVERIFY(viewer->isSearchOpen());
    QTRY_VERIFY(
        viewer->searchBox()->hasFocus());  // the viewer has the focus, and lends it to its box

    // Chinese text reaches a line edit as a commit from the input method, so the test sends that
    // event in place of key presses.
    QInputMethodEvent typed;
    typed.setCommitString(u"扣件"_s);
    QApplication::sendEvent(viewer->searchBox(), &typed);
    QTest::keyClick(viewer->searchBox(), Qt::Key_Return);
    const report::ReportLayout& layout = viewer->report()->layout();
    QCOMPARE(layout.itemText(viewer->currentMatch()), u"扣件"_s);
    const QRectF first = layout.itemRect(viewer->currentMatch());
    QTest::keyClick(viewer->searchBox(), Qt::Key_Return);
    QCOMPARE(layout.itemText(viewer->currentMatch()), u"扣件"_s);
    QVERIFY(layout.itemRect(viewer->currentMatch()).top() > first.top());  // the next row
    QTest::keyClick(viewer->searchBox(), Qt::Key_Return);
    // The statement has two rows for 扣件, so the third Return has no further match and wraps to the
    // first.
    QCOMPARE(layout.itemRect(viewer->currentMatch()), first);  // round again
    test::saveScreenshot(w, u"report-viewer-search"_s);

    // Escape in the search box closes the search, not the window.
    QTest::keyClick(viewer->searchBox(), Qt::Key_Escape);
    QVERIFY(!viewer->isSearchOpen());
    QVERIFY(w.isVisible());
    QVERIFY(!globalState().reportEngine.isEmpty());
}

void TestReportViewerWindow::exportToDesktop()
{
    test::ScriptedHuman human;
    int requests = 0;
    prepareStatement(&requests);
    const QString desktop = home_.filePath(u"Desktop"_s);
    QDir(desktop).removeRecursively();
    ReportViewerWindow w;
    QTest::mouseClick(w.findChild<QPushButton*>(u"按钮1生成Excel"_s), Qt::LeftButton);
    QVERIFY(human.messages.isEmpty());  // success shows nothing
    const QString path = w.lastExportPath();
    QVERIFY(!path.isEmpty());
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(desktop).absoluteFilePath());
    // The digits in the name vary in value and in number, so the test takes the path from the
    // window and checks its pattern.
    QVERIFY(QRegularExpression(u"^禾川租赁软件报表\\d{3,6}\\.xlsx$"_s)
                .match(QFileInfo(path).fileName())
                .hasMatch());
    // Exactly one entry also proves that no temporary file stays beside the workbook.
    QCOMPARE(QDir(desktop).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    QProcess unzip;
    // An xlsx file is a zip archive that keeps its cell texts in this entry; -p writes it to
    // standard output. The unzip program must be on the path.
    unzip.start(u"unzip"_s, {u"-p"_s, path, u"xl/sharedStrings.xml"_s});
    QVERIFY(unzip.waitForFinished());
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    QVERIFY(strings.contains(u"禾川建材租赁站租金计算清单"_s));
    QVERIFY(strings.contains(u"金额大写:肆拾捌元捌角肆分"_s));
    QCOMPARE(requests, 1);  // the export writes the report as shown
    // A second export in the same second replaces the first workbook, never a half file.
    QTest::mouseClick(w.findChild<QPushButton*>(u"按钮1生成Excel"_s), Qt::LeftButton);
    QVERIFY(human.messages.isEmpty());
    // The second click may fall in the next second and leave two workbooks, so the number of files
    // is not checked, just their ending.
    for (const QString& f : QDir(desktop).entryList(QDir::Files)) QVERIFY(f.endsWith(u".xlsx"_s));
}

void TestReportViewerWindow::failedExportSaysSo()
{
    test::ScriptedHuman human;
    int requests = 0;
    prepareStatement(&requests);
    const QString desktop = home_.filePath(u"Desktop"_s);
    QDir(desktop).removeRecursively();
    // A plain file under that name stops the folder from being created, whatever rights the user
    // running the tests has.
    QFile blocker(desktop);  // a file where the desktop folder should be
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ReportViewerWindow w;
    QTest::mouseClick(w.findChild<QPushButton*>(u"按钮1生成Excel"_s), Qt::LeftButton);
    // Removed before the checks, since a failing QCOMPARE returns at once and would leave the file
    // in the shared home.
    QFile::remove(desktop);
    QCOMPARE(human.messages.size(), 1);
    QVERIFY(human.messages[0].text.startsWith(u"生成 Excel 文件失败"_s));
    QVERIFY(human.messages[0].text.contains(u".xlsx"_s));
    QCOMPARE(human.messages[0].icon, ui::Icon::Exclamation);
    QVERIFY(w.lastExportPath().isEmpty());
}

void TestReportViewerWindow::buttonsOpenTheDialogs()
{
    test::ScriptedHuman human;
    QStringList classes;
    // Runs for each modal dialog in place of a user. Rejecting it means nothing is printed and no
    // page setup is changed.
    human.onModal = [&](QDialog& d) {
        classes << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    };
    int requests = 0;
    prepareStatement(&requests);
    ReportViewerWindow w;
    for (const char16_t* name : {u"按钮1打印", u"按钮1打印预览", u"按钮1打印预览1"})
        QTest::mouseClick(w.findChild<QPushButton*>(QString::fromUtf16(name)), Qt::LeftButton);
    // Despite its name, 按钮1打印预览1 opens the page setup, not a second preview.
    QCOMPARE(human.openedTitles, (QStringList{u"打印"_s, u"打印预览"_s, u"打印设置"_s}));
    QCOMPARE(classes,
             (QStringList{u"QPrintDialog"_s, u"QPrintPreviewDialog"_s, u"QPageSetupDialog"_s}));
    QCOMPARE(requests, 1);
    QVERIFY(!globalState().reportEngine.isEmpty());  // the report stays while the window is open
}

void TestReportViewerWindow::closingReleasesTheReport()
{
    int requests = 0;
    prepareStatement(&requests);
    {
        ReportViewerWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.reject();  // the user closes the window
        // Checked while the window object still exists, which ties the release to closing and not
        // to the destructor.
        QVERIFY(globalState().reportEngine.isEmpty());
        // The viewer has to let go of the report as well, or it would keep a pointer to an object
        // the engine has given up.
        QCOMPARE(w.viewer()->report(), nullptr);
    }
    // The next report starts from an empty object, not from the previous template.
    QVERIFY(!globalState().reportEngine.object().isLoaded());
    // A window opened without a report is valid: it shows zero pages and sends no record request,
    // so the count stays at 1.
    ReportViewerWindow again;
    QCOMPARE(again.viewer()->pageCount(), 0);
    QCOMPARE(requests, 1);
    {
        // Loads a new report after the release and leaves the block without a call to reject, so
        // the destructor alone has to empty the engine.
        prepareStatement(&requests);
        ReportViewerWindow third;
    }
    QVERIFY(globalState().reportEngine.isEmpty());  // destroyed without closing: released too
}

QTEST_MAIN(TestReportViewerWindow)
#include "test_reportviewerwindow.moc"
