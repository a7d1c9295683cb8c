/*
 * Prints grids to PDF files and reads the files back with command-line tools, so the checks look
 * at the finished paper and not at the printer's own data. Most tests follow one path: fillSummary
 * builds the grid, printToPdf paints it and returns the page count, and pdfText turns the file
 * into text that holds compares. Colour is checked on a page turned into an image. The preview
 * test goes another way and lets a scripted user answer the dialog. The tools pdftotext, pdftoppm
 * and pdfinfo must be on the machine.
 */
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridPrinter.h"
#include "support/ScriptedHuman.h"

#include <QImage>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using hc::ui::CellKind;
using hc::ui::Grid;
using hc::ui::GridPrinter;

namespace {

// Shared by fillSummary, which puts it in the merged block, and by the test that looks for the
// whole text in the PDF.
const QString kMergedText = QStringLiteral("只有合并后的格才放得下这段话");

// An order summary: line rows, red subtotal rows, one merged block with a text that only
// the merged width holds.
void fillSummary(Grid& g, int extraLines = 0)
{
    g.setHeaderTexts({QStringLiteral("序号"), QStringLiteral("日期"), QStringLiteral("出入库"),
                      QStringLiteral("品名"), QStringLiteral("规格"), QStringLiteral("件数"),
                      QStringLiteral("数量"), QStringLiteral("单位")});
    g.setColumnWidth(0, 50);
    g.setColumnWidth(1, 100);
    g.setColumnKind(1, CellKind::Date);
    g.setColumnKind(5, CellKind::Number);
    g.setColumnKind(6, CellKind::Number);
    // Adds one material row below the last one. The row label is the old row count, which equals
    // the new index because row 0 is the header.
    auto line = [&](const char* name, const char* size, double pieces, double quantity) {
        const int k = g.appendRow(QString::number(g.rowCount()));
        g.setCellDate(k, 1, 43164);
        g.setCellText(k, 2, QStringLiteral("出库"));
        g.setCellText(k, 3, QString::fromUtf8(name));
        g.setCellText(k, 4, QString::fromUtf8(size));
        g.setCellNumber(k, 5, pieces);
        g.setCellNumber(k, 6, quantity);
        g.setCellText(k, 7, QStringLiteral("米"));
    };
    // Returns the row index so that the caller can write into the merged block. The sum is passed
    // in and not added up here: 72 stands for the 60 and 12 above it.
    auto subtotal = [&](double sum) {
        const int k = g.appendRow(QString::number(g.rowCount()));
        g.mergeRange(k, 1, k, 3);
        g.setCellText(k, 5, QStringLiteral("小计："));
        g.setCellNumber(k, 6, sum);
        g.setRangeTextColor(k, 5, k, 6, Grid::colorFromValue(255));
        return k;
    };
    line("钢管", "6米", 10, 60);
    line("钢管", "6米", 2, 12);
    const int k = subtotal(72);
    g.setCellText(k, 1, kMergedText);
    line("扣件", "直角", 4, 10);
    subtotal(10);
    // The quantity is twice the running number, so 120 extra lines end with 240. That value
    // appears nowhere else in the grid, which lets a test find the last row by it.
    for (int i = 0; i < extraLines; ++i) line("模板", "1.2米", i + 1, 2 * (i + 1));
    g.applyRangeFormatting();
    g.setPrintTitle(QStringLiteral("禾川建材对账单 客户:(张三)"), QStringLiteral("微软雅黑"), 20);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A program that does not start, takes more than a minute or returns an error code gives a
    // text with its error output instead of a result. Callers look for expected words, so their
    // check fails and can show that text.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF maps a few glyphs that the CJK font shares with a Kangxi radical back to the
// radical (⽲ for 禾); compatibility normalisation folds most of them to one text.
bool holds(const QString& text, const QString& part)
{
    // Both sides are normalised, since folding just the PDF text could change characters that the
    // expected text still has.
    return text.normalized(QString::NormalizationForm_KC)
        .contains(part.normalized(QString::NormalizationForm_KC));
}

// Page 0 means the whole document. For page 2 the arguments become -layout -f 2 -l 2, then the
// file and a dash, which sends the text to standard output. The layout option keeps the lines as
// they stand on the paper, so the title can be read as the first line.
QString pdfText(const QString& pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    return run(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

// Margins of 15 mm leave 180 by 267 mm of an A4 page, about 2126 by 3153 dots at 300 dpi. The
// writer is local, so the file is closed before a caller hands it to a tool.
int printToPdf(const Grid& g, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    return GridPrinter(g).paint(writer);
}

}  // namespace

// The temporary folder is shared by the tests and removed with the test object. They write under
// different file names, so none reads a PDF left by another.
class TestGridPrint : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        hc::ui::installChineseFonts();
        QVERIFY(dir.isValid());
    }

    void titleMergedAndRedCellsReachThePaper()
    {
        Grid g;
        fillSummary(g);
        const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
        QCOMPARE(printToPdf(g, pdf), 1);

        const QString text = pdfText(pdf);
        // (户 comes back as a radical that folds to 戶, so the title is checked around it.)
        const QString titleLine = text.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(holds(titleLine, QStringLiteral("禾川建材对账单 客")), qPrintable(text));
        QVERIFY2(holds(titleLine, QStringLiteral(":(张三)")), qPrintable(text));
        // The date 43164 must reach the paper as 2018-03-05. The text being looked for is also the
        // failure message, which tells which one is missing.
        for (const char* t : {"序号", "日期", "品名", "件数", "数量", "单位", "2018-03-05", "钢管",
                              "扣件", "小计：", "72", "60", "直"})
            QVERIFY2(holds(text, QString::fromUtf8(t)), t);
        // Printed in one cell's width the text would be cut short.
        QVERIFY2(holds(text, kMergedText), qPrintable(text));

        // The subtotals print red: look at the page.
        const QString png = dir.filePath(QStringLiteral("summary"));
        // With -singlefile the tool adds .png to the given name but no page number, which is why
        // the path has no extension here. A failed run shows up as a null image just below.
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, png});
        QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        int red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 90 && c.blue() < 90;
            }
        QVERIFY2(red > 40, qPrintable(QString::number(red)));
        if (!qEnvironmentVariableIsEmpty("HC_SCREENSHOT_DIR"))
            page.save(qEnvironmentVariable("HC_SCREENSHOT_DIR") +
                      QStringLiteral("/summary-print.png"));
    }

    // The header, five summary rows and 120 extra lines make 126 rows.
    void longGridsRepeatTheHeaderOnEveryPage()
    {
        Grid g;
        fillSummary(g, 120);
        const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
        const int pages = printToPdf(g, pdf);
        QVERIFY(pages >= 2);
        // The page count returned by the printer must match the one in the file. The word boundary
        // keeps a count of 3 from matching 30.
        QCOMPARE(run(QStringLiteral("pdfinfo"), {pdf})
                     .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))),
                 true);
        for (int p = 1; p <= pages; ++p)
            QVERIFY2(holds(pdfText(pdf, p), QStringLiteral("品名")),
                     qPrintable(QString::number(p)));
        QVERIFY(holds(pdfText(pdf, 1), QStringLiteral("禾川建材对账单")));
        // The title belongs to the first page alone. The loop above has already found the header
        // on page 2, so its text was really read and the missing title means something.
        QVERIFY(!holds(pdfText(pdf, 2), QStringLiteral("禾川建材对账单")));
        // Every row is printed once: the last line's quantity is on the last page.
        QVERIFY(pdfText(pdf, pages).contains(QStringLiteral("240")));
    }

    void headerOnlyGridPrintsItsTitleAndHeader()
    {
        Grid g;
        fillSummary(g);
        // Cutting the grid to its header row after filling it also removes rows that were merged
        // and coloured, and printing must cope with that.
        g.setRowCount(1);
        const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
        QCOMPARE(printToPdf(g, pdf), 1);
        const QString text = pdfText(pdf);
        QVERIFY(holds(text, QStringLiteral("对账单")));
        QVERIFY(holds(text, QStringLiteral("规格")));
        QVERIFY(!holds(text, QStringLiteral("钢管")));
    }

    void wideGridsShrinkToThePage()
    {
        Grid g;
        fillSummary(g);
        // Seven columns of 400 and the first of 50 make 2850 pixels. The result must still be one
        // page, so the width is scaled and not split over several.
        for (int c = 1; c < g.columnCount(); ++c) g.setColumnWidth(c, 400);
        const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
        QCOMPARE(printToPdf(g, pdf), 1);
        // The last column is on the page too.
        QVERIFY(holds(pdfText(pdf), QStringLiteral("单位")));
    }

    void previewOpensThroughTheHumanSeamAndPaintsTheGrid()
    {
        hc::test::ScriptedHuman human;
        // Stays at -1 if no preview widget is found, so that case cannot pass for an empty
        // preview.
        int previewPages = -1;
        human.onModal = [&](QDialog& window) {
            auto* preview = window.findChild<QPrintPreviewWidget*>();
            if (preview) {
                // Has the pages painted now, so that the count read next belongs to this grid. The
                // handler then answers the dialog as if the user had cancelled it.
                preview->updatePreview();
                previewPages = preview->pageCount();
            }
            return int(QDialog::Rejected);
        };
        Grid g;
        fillSummary(g);
        g.printPreview();
        QCOMPARE(human.openedTitles, QStringList{QStringLiteral("打印预览")});
        QCOMPARE(previewPages, 1);
    }
};

QTEST_MAIN(TestGridPrint)
#include "test_gridprint.moc"
