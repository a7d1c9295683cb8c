/*
 * Prints, previews and sets up the printer for a report. Each entry point prepares a QPrinter from
 * the report's stored choice, shows a dialog where one is wanted, and copies the accepted printer,
 * copies and paper back into the report. Since new paper can make the report lay out its pages
 * again, the layout to paint is fetched after that copying.
 */
#include "ReportPrinting.h"

#include "ReportLayout.h"
#include "ReportObject.h"

#include "platform/ui/Human.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace hc::report {

namespace {

// The printer as the report's last choice left it.
void prepare(ReportObject& report, QPrinter& printer)
{
    const PrinterChoice& choice = report.printerChoice();
    if (!choice.printerName.isEmpty()) printer.setPrinterName(choice.printerName);
    printer.setFullPage(true);
    printer.setPageLayout(report.pageLayout());
    printer.setCopyCount(choice.copies);
    printer.setDocName(report.reportTemplate().name.isEmpty() ? QStringLiteral("禾川租赁软件报表")
                                                              : report.reportTemplate().name);
}

// The paper and orientation chosen in a dialog become the report's; its margins stay unless
// the dialog was the page set-up, which edits them.
void adoptPage(ReportObject& report, const QPrinter& printer, bool withMargins)
{
    // Read before setPageLayout() below, as it supplies both the margins to keep and the values to
    // compare with.
    const QPageLayout current = report.pageLayout();
    const QPageLayout chosen = printer.pageLayout();
    QPageLayout next(chosen.pageSize(), chosen.orientation(),
                     withMargins ? chosen.margins(QPageLayout::Millimeter)
                                 : current.margins(QPageLayout::Millimeter),
                     QPageLayout::Millimeter);
    // Storing only a real difference avoids a needless relayout and leaves the template's page
    // set-up in force when the user changed nothing.
    if (!next.pageSize().isEquivalentTo(current.pageSize()) ||
        next.orientation() != current.orientation() ||
        next.margins(QPageLayout::Millimeter) != current.margins(QPageLayout::Millimeter))
        report.setPageLayout(next);
}

void keepPrinter(ReportObject& report, const QPrinter& printer)
{
    PrinterChoice& choice = report.printerChoice();
    choice.printerName = printer.printerName();
    // At least one copy is stored, so the next prepare() never passes on zero.
    choice.copies = std::max(1, printer.copyCount());
}

}  // namespace

// Answers false when the dialog is cancelled, when there is no page to print, or when painting
// cannot start. A cancelled dialog leaves the stored choice untouched.
bool print(ReportObject& report, bool askFirst)
{
    report.layout();  // the record request, when due, comes before any dialog
    QPrinter printer(QPrinter::HighResolution);
    prepare(report, printer);
    int from = 0;
    // The same value as renderLayout()'s default for its last page; it stays unless the user picks
    // a range.
    int to = -1;
    if (askFirst) {
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(QStringLiteral("打印"));
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize);
        // The upper bound is kept at 1 or more, so a report without pages still gives the dialog a
        // valid range.
        dialog.setMinMax(1, std::max(1, report.pageCount()));
        if (ui::openModal(dialog) != QDialog::Accepted) return false;
        keepPrinter(report, printer);
        adoptPage(report, printer, false);
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            // The dialog counts from 1, the layout from 0: pages 2 to 4 become 1 to 3. An end
            // before the start is raised to it, printing that one page.
            from = printer.fromPage() - 1;
            to = std::max(from, printer.toPage() - 1);
        }
    }
    // Fetched only now because adoptPage() may have replaced the layout object. Different paper
    // can also give fewer pages, hence the check of the chosen start against the new count.
    const ReportLayout& layout = report.layout();
    if (layout.pageCount() == 0 || from >= layout.pageCount()) return false;
    return renderLayout(layout, printer, from, to);
}

void printPreview(ReportObject& report, bool modal)
{
    Q_UNUSED(modal);
    // Generates the report, if still due, before the dialog opens, so the record request does not
    // come up in the middle of a preview paint.
    report.layout();
    QPrinter printer(QPrinter::HighResolution);
    prepare(report, printer);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    dialog.resize(1000, 760);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* p) {
                         // The preview's own orientation and paper buttons change the printer's
                         // page; its margins are the zero margins of the full page we paint on, so
                         // they are not taken.
                         adoptPage(report, *p, false);
                         keepPrinter(report, *p);
                         // Asked for after adoptPage(), so a change of paper or orientation shows
                         // in this very repaint.
                         renderLayout(report.layout(), *p);
                     });
    ui::openModal(dialog);
}

// Stores the choice for later prints and prints nothing itself. Pages already generated are laid
// out again if the page changed; a report not yet generated stays so.
bool printerSetup(ReportObject& report)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(report, printer);
    QPageSetupDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    if (ui::openModal(dialog) != QDialog::Accepted) return false;
    keepPrinter(report, printer);
    adoptPage(report, printer, true);
    return true;
}

}  // namespace hc::report
