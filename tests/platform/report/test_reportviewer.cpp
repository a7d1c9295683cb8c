/*
 * Drives a report viewer and the print, preview and page setup functions against one sample
 * report, checking pages, search results and printed output. Each test starts from a fresh report
 * and viewer. The report asks for its records through a signal, and the handler counts the
 * requests, so tests can tell a new fetch from a new layout of the same records. The viewer has no
 * pages until started, so tests that use it call start() first. Tests that open modal dialogs
 * install a scripted handler beforehand, and it answers while the dialog is open.
 */
#include "ReportFixtures.h"

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportObject.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportViewer.h"
#include "support/ScriptedHuman.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace hc::report;
using namespace Qt::Literals::StringLiterals;
using hc::test::ScriptedHuman;

namespace {

// Chinese text arrives through the input method, as one committed string.
void typeText(QWidget* widget, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent delivers the event before it returns, so the text is already in the widget when a
    // test presses the next key.
    QApplication::sendEvent(widget, &event);
}

}  // namespace

class TestReportViewer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsPagesOnlyOnceStarted();
    void searchBoxFindsAndHighlights();
    void searchSwitches_data();
    void searchSwitches();
    void searchReachesLaterPages();
    void printThroughDialog();
    void previewShowsEveryPage();
    void printerSetupLaysOutAnew();

private:
    // Shared by all tests and not renewed in init(), so each test that writes a file uses its own
    // file name.
    QTemporaryDir dir_;
    // Declared before the viewer, so that it is also destroyed after it if cleanup() has not run.
    std::unique_ptr<ReportObject> report_;
    std::unique_ptr<ReportViewer> viewer_;
    // Number of recordsRequested signals since init(). A second request where only a new layout
    // was expected shows up as 2.
    int requests_ = 0;
};

// Qt Test runs this before every test function and every data row. It only prepares the report:
// the records are added later, when the report signals for them, so requests_ is still 0 when a
// test begins.
void TestReportViewer::init()
{
    report_ = std::make_unique<ReportObject>();
    QVERIFY(report_->loadFromText(hc::test::sampleTemplate()));
    report_->parameter(u"名称标题"_s).setText(u"禾川建材租金计算清单"_s);
    report_->parameter(u"合计"_s).setText(u"75元"_s);
    requests_ = 0;
    connect(report_.get(), &ReportObject::recordsRequested, this, [this] {
        ++requests_;
        hc::test::appendSampleRows(*report_, 100);
        // Two cells that differ only in case, for the case switch.
        ReportRecordset& rs = report_->detailGrid()->recordset();
        // The second append() follows without a post() in between. The "case ignored" row relies
        // on both rows being kept, so append() has to store the pending row, and the final post()
        // stores the last one.
        rs.append();
        rs.field(u"品名"_s).setText(u"Abc 扣件"_s);
        rs.append();
        rs.field(u"品名"_s).setText(u"abc 扣件"_s);
        rs.post();
    });
    viewer_ = std::make_unique<ReportViewer>();
    viewer_->resize(900, 600);
    // The viewer gets a plain pointer, and ownership stays with report_.
    viewer_->setReport(report_.get());
}

void TestReportViewer::cleanup()
{
    // The viewer goes first because it was given a pointer to the report.
    viewer_.reset();
    report_.reset();
}

void TestReportViewer::showsPagesOnlyOnceStarted()
{
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
    QCOMPARE(viewer_->pageCount(), 0);
    QCOMPARE(requests_, 0);  // painting never asks for records
    viewer_->start();
    QCOMPARE(requests_, 1);
    QVERIFY(viewer_->pageCount() >= 3);
    QCOMPARE(viewer_->pageCount(), report_->pageCount());
    // The first page is in view, white, as wide as fits.
    const QRect first = viewer_->pageRect(0);
    // QRect::right() is left + width - 1, so it has to be strictly less than the viewport width
    // for the page to fit.
    QVERIFY(first.left() >= 0 && first.right() < viewer_->viewport()->width());
    const QImage shot = viewer_->viewport()->grab().toImage();
    // Sampled five pixels inside the corner, a spot that must stay blank in the template, since
    // text or a line there would change the colour.
    QCOMPARE(shot.pixelColor(first.left() + 5, first.top() + 5), QColor(Qt::white));
    // With three or more pages in a window 600 high, there must be something to scroll.
    QVERIFY(viewer_->verticalScrollBar()->maximum() > 0);
}

void TestReportViewer::searchBoxFindsAndHighlights()
{
    viewer_->show();
    // Waits for an active window, not just an exposed one, because keyboard focus is only given
    // inside the active window.
    QVERIFY(QTest::qWaitForWindowActive(viewer_.get()));
    viewer_->start();
    // The way the viewer window opens the search: an empty text opens the box.
    QVERIFY(!viewer_->search(QString(), false, true, false, false, true, true));
    viewer_->setFocus();
    QVERIFY(viewer_->isSearchOpen());
    // Focus may settle only after events are processed, so this polls. It also shows that focusing
    // the viewer while the search is open ends with the cursor in the box.
    QTRY_VERIFY(viewer_->searchBox()->hasFocus());
    QCOMPARE(viewer_->currentMatch(), -1);

    typeText(viewer_->searchBox(), u"钢管2"_s);
    QTest::keyClick(viewer_->searchBox(), Qt::Key_Return);
    const int first = viewer_->currentMatch();
    QVERIFY(first >= 0);
    // This reference is used again after the next search, so it relies on searching not replacing
    // the layout.
    const ReportLayout& layout = report_->layout();
    QCOMPARE(layout.itemText(first), u"钢管2"_s);
    QCOMPARE(viewer_->currentMatchPage(), 0);

    // The match is painted highlighted.
    const QRect r = viewer_->matchRect();
    QVERIFY(viewer_->viewport()->rect().contains(r));
    const QImage shot = viewer_->viewport()->grab().toImage();
    // Three pixels in at mid-height. Plain white paper has blue 255 and fails the blue test, and
    // black text has red 0 and fails the red one, so only a yellowish or orange background passes.
    const QColor mark = shot.pixelColor(r.left() + 3, r.center().y());
    QVERIFY2(mark.blue() < 200 && mark.red() > 200, qPrintable(mark.name()));

    // Return on unchanged text moves on to the next match instead of starting over: 钢管2 comes
    // first, then 钢管20, which contains it.
    QTest::keyClick(viewer_->searchBox(), Qt::Key_Return);
    QCOMPARE(layout.itemText(viewer_->currentMatch()), u"钢管20"_s);

    // Nothing to find: the box says so and the last match stays.
    const int before = viewer_->currentMatch();
    // setText replaces the old content. Typing through typeText() would insert at the cursor and
    // give 钢管2没有这个.
    viewer_->searchBox()->setText(u"没有这个"_s);
    QTest::keyClick(viewer_->searchBox(), Qt::Key_Return);
    QCOMPARE(viewer_->currentMatch(), before);
    // The label is looked up by object name, so that name has to stay the same in the viewer.
    QVERIFY(viewer_->findChild<QLabel*>(u"searchStatus"_s)->text().contains(u"找不到"_s));

    QTest::keyClick(viewer_->searchBox(), Qt::Key_Escape);
    QVERIFY(!viewer_->isSearchOpen());
}

// Each row holds the switches in the order search() takes them, then the texts expected from the
// first search and up to two findNext() calls. Matches are compared by text, so a list that
// repeats a text does not tell whether the same cell was found again.
void TestReportViewer::searchSwitches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("wholeText");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QStringList>("found");  // the texts of the first three matches
    // 钢管100 contains 钢管10, so both match, and the third step wraps round to the first.
    QTest::newRow("substring") << u"钢管10"_s << false << true << false << false << true
                               << QStringList{u"钢管10"_s, u"钢管100"_s, u"钢管10"_s};
    // Whole text leaves out 钢管100, so each step wraps back to the single match.
    QTest::newRow("whole text") << u"钢管10"_s << false << true << true << false << true
                                << QStringList{u"钢管10"_s, u"钢管10"_s, u"钢管10"_s};
    // Only two entries: after 钢管100 the third step fails and the loop ends.
    QTest::newRow("no wrap stops at the end") << u"钢管10"_s << false << true << false << false
                                              << false << QStringList{u"钢管10"_s, u"钢管100"_s};
    // With no current match, a backward search begins at the end, so 钢管100 comes before 钢管10.
    QTest::newRow("backwards from the end")
        << u"钢管10"_s << false << false << false << false << true
        << QStringList{u"钢管100"_s, u"钢管10"_s, u"钢管100"_s};
    QTest::newRow("case ignored") << u"abc"_s << false << true << false << false << true
                                  << QStringList{u"Abc 扣件"_s, u"abc 扣件"_s, u"Abc 扣件"_s};
    QTest::newRow("case matched") << u"abc"_s << true << true << false << false << true
                                  << QStringList{u"abc 扣件"_s, u"abc 扣件"_s, u"abc 扣件"_s};
    // The anchors require exactly one digit after the 9, so 钢管9 itself does not match and 钢管90 is
    // the first hit.
    QTest::newRow("expression") << u"^钢管9\\d$"_s << false << true << false << true << true
                                << QStringList{u"钢管90"_s, u"钢管91"_s, u"钢管92"_s};
    // The search compares the formatted text, thousands separator included, not the stored number.
    QTest::newRow("numbers as shown") << u"1,234.50"_s << false << true << true << false << true
                                      << QStringList{u"1,234.50"_s, u"1,234.50"_s, u"1,234.50"_s};
    // The 75元 comes from the parameter set in init(), so text filled in by parameters can be found
    // too.
    QTest::newRow("footer line") << u"合计"_s << false << true << false << false << true
                                 << QStringList{u"合计：75元"_s, u"合计：75元"_s, u"合计：75元"_s};
}

void TestReportViewer::searchSwitches()
{
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(bool, forward);
    QFETCH(bool, wholeText);
    QFETCH(bool, regex);
    QFETCH(bool, wrap);
    QFETCH(QStringList, found);
    // The viewer is never shown here: searching needs the layout, not a visible window.
    viewer_->start();
    QStringList seen;
    if (viewer_->search(text, matchCase, forward, wholeText, regex, wrap, false)) {
        seen << report_->layout().itemText(viewer_->currentMatch());
        // The limit of three ends the loop when wrapping is on, since findNext() would then keep
        // succeeding. If the first search fails, seen stays empty and the comparison reports it.
        while (seen.size() < 3 && viewer_->findNext())
            seen << report_->layout().itemText(viewer_->currentMatch());
    }
    QCOMPARE(seen, found);
}

void TestReportViewer::searchReachesLaterPages()
{
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
    viewer_->start();
    QVERIFY(viewer_->search(u"钢管95"_s, false, true, true, false, true, false));
    // Pages count from 0, so this means the third page or a later one.
    QVERIFY(viewer_->currentMatchPage() >= 2);
    QVERIFY(viewer_->verticalScrollBar()->value() > 0);
    // The match has to be scrolled into view, not merely selected.
    QVERIFY(viewer_->viewport()->rect().contains(viewer_->matchRect()));
}

// The viewer is not started here, so print() itself has to make the report fetch its records,
// which is why one request is expected afterwards.
void TestReportViewer::printThroughDialog()
{
    ScriptedHuman human;
    const QString pdf = dir_.filePath(u"printed.pdf"_s);
    QString dialogClass;
    human.onModal = [&](QDialog& dialog) {
        dialogClass = QString::fromLatin1(dialog.metaObject()->className());
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        // Any other dialog is rejected, so print() returns false and the test fails.
        if (!print) return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    QVERIFY(print(*report_, true));
    QCOMPARE(dialogClass, u"QPrintDialog"_s);
    QCOMPARE(requests_, 1);
    const int pages = report_->pageCount();
    const QString last = hc::test::pdfText(pdf, pages);
    // arg() replaces both %1 marks with the same number, so with 4 pages the text is 第 4 页，共 4 页,
    // which belongs to the last page.
    QVERIFY(hc::test::shows(last, u"第 %1 页，共 %1 页"_s.arg(pages)));
    QVERIFY(hc::test::shows(last, u"合计：75元"_s));

    // Cancelling the dialog prints nothing.
    QFile::remove(pdf);
    human.onModal = [](QDialog&) { return int(QDialog::Rejected); };
    QVERIFY(!print(*report_, true));
    // The first run's file was removed above, so a file found here could only come from the
    // cancelled print.
    QVERIFY(!QFile::exists(pdf));
}

void TestReportViewer::previewShowsEveryPage()
{
    ScriptedHuman human;
    // Stays -1 if no preview dialog with a preview widget appears, which fails the checks below.
    int previewPages = -1;
    human.onModal = [&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        if (qobject_cast<QPrintPreviewDialog*>(&dialog) && preview) {
            // Generates the pages at once, so pageCount() does not depend on the dialog having
            // been painted.
            preview->updatePreview();
            previewPages = preview->pageCount();
        }
        return int(QDialog::Rejected);
    };
    printPreview(*report_, true);
    QCOMPARE(human.openedTitles, QStringList{u"打印预览"_s});
    QCOMPARE(previewPages, report_->pageCount());
    QVERIFY(previewPages >= 3);
}

// The viewer is started first so that the records are already loaded. The single request must then
// cover the setup, the new layout and the print that follows.
void TestReportViewer::printerSetupLaysOutAnew()
{
    ScriptedHuman human;
    viewer_->start();
    const int portraitPages = viewer_->pageCount();
    // Cancelled: nothing changes.
    human.onModal = [](QDialog&) { return int(QDialog::Rejected); };
    QVERIFY(!printerSetup(*report_));
    QCOMPARE(report_->pageLayout().orientation(), QPageLayout::Portrait);

    human.onModal = [](QDialog& dialog) {
        auto* setup = qobject_cast<QPageSetupDialog*>(&dialog);
        if (!setup) return int(QDialog::Rejected);
        // Changes the dialog's printer directly instead of clicking its controls, so
        // printerSetup() has to read its result from that printer.
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    };
    QVERIFY(printerSetup(*report_));
    QCOMPARE(human.openedTitles.last(), u"打印设置"_s);
    QCOMPARE(report_->pageLayout().orientation(), QPageLayout::Landscape);
    const QSizeF page = report_->layout().pageSize();
    QVERIFY(page.width() > page.height());
    QVERIFY(viewer_->pageCount() > portraitPages);  // fewer rows fit on a landscape page
    QCOMPARE(requests_, 1);                         // the same records, laid out again

    // The next print uses the chosen page.
    const QString pdf = dir_.filePath(u"landscape.pdf"_s);
    bool dialogLandscape = false;
    human.onModal = [&](QDialog& dialog) {
        auto* p = qobject_cast<QPrintDialog*>(&dialog);
        if (!p) return int(QDialog::Rejected);
        // Read before the handler changes anything, so it shows that the dialog opened with the
        // chosen orientation.
        dialogLandscape = p->printer()->pageLayout().orientation() == QPageLayout::Landscape;
        p->printer()->setOutputFormat(QPrinter::PdfFormat);
        p->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    QVERIFY(print(*report_, true));
    QVERIFY(dialogLandscape);
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    // If pdfinfo cannot be started the output stays empty, and the check below fails.
    info.waitForFinished();
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // A4 on its side is 297 x 210 mm, which is 841.89 x 595.276 points. Both the rounded and the
    // exact form are accepted.
    QVERIFY2(out.contains(u"842 x 595"_s) || out.contains(u"841.89 x 595.276"_s), qPrintable(out));
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestReportViewer)
#include "test_reportviewer.moc"
