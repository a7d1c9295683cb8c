#pragma once

namespace hc::report {

class ReportObject;

// Printing through Qt PrintSupport. Every dialog opens through the human seam
// (ui::openModal), and what the user chooses (printer, paper, orientation, margins, copies) is
// kept by the report for its next print, preview and page layout.

// Prints every page, or the range chosen in the print dialog. With askFirst the print dialog
// comes first and cancelling it prints nothing. False when nothing was printed.
bool print(ReportObject& report, bool askFirst);

// Shows the print preview, from which the user can also print. The preview always runs
// modally; `modal` is accepted for the callers that pass it.
void printPreview(ReportObject& report, bool modal);

// The printer set-up: printer, paper, orientation and margins. Accepting it lays the report out
// anew on the chosen page. False when the user cancelled.
bool printerSetup(ReportObject& report);

}  // namespace hc::report
