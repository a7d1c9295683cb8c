/*
 * Puts the shared report object of globalState().reportEngine on screen and offers printing,
 * preview, printer set-up, search and Excel export for it. The constructor builds the controls,
 * hands that object to the viewer and starts it, so a caller has to prepare the report before
 * creating the window. The viewer's report pointer doubles as the sign that a report is open: the
 * print and export handlers do nothing once it is null. Closing clears the pointer and releases
 * the engine's object, from done() or from the destructor.
 */
#include "ReportViewerWindow.h"

#include "data/Stamps.h"
#include "platform/report/ReportObject.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportViewer.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Human.h"
#include "state/GlobalState.h"

#include <QDir>
#include <QPushButton>
#include <algorithm>

namespace hc::settlement {

namespace {

QPushButton* makeButton(QWidget* parent, const char16_t* name, const QString& caption, int left)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf16(name));
    b->setGeometry(left, 3, 112, 37);
    // A push button in a QDialog is an auto-default button unless told otherwise, and Enter could
    // then press it.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

QString excelExportFileName(const QString& timeStamp)
{
    // A real .xlsx workbook: the name says so, or spreadsheet programs warn about it.
    return QStringLiteral("禾川租赁软件报表") + timeStamp + QStringLiteral(".xlsx");
}

ReportViewerWindow::ReportViewerWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportViewerWindow"));
    setWindowTitle(QStringLiteral("禾川租赁软件"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(1023, 693);

    按钮1打印 = makeButton(this, u"按钮1打印", QStringLiteral("打印"), 15);
    按钮1打印预览 = makeButton(this, u"按钮1打印预览", QStringLiteral("打印预览"), 135);
    按钮1打印预览1 = makeButton(this, u"按钮1打印预览1", QStringLiteral("打印设置"), 255);
    按钮1生成Excel = makeButton(this, u"按钮1生成Excel", QStringLiteral("生成 Excel"), 375);
    按钮1查找 = makeButton(this, u"按钮1查找", QStringLiteral("查找"), 495);
    查询显示器1 = new report::ReportViewer(this);
    查询显示器1->setObjectName(QStringLiteral("查询显示器1"));
    查询显示器1->setGeometry(6, 45, 1002, 611);

    connect(按钮1打印, &QPushButton::clicked, this, &ReportViewerWindow::printReport);
    connect(按钮1打印预览, &QPushButton::clicked, this, &ReportViewerWindow::previewReport);
    connect(按钮1打印预览1, &QPushButton::clicked, this, &ReportViewerWindow::showPrintSetup);
    connect(按钮1生成Excel, &QPushButton::clicked, this, &ReportViewerWindow::exportReportToExcel);
    connect(按钮1查找, &QPushButton::clicked, this, &ReportViewerWindow::findInReport);

    startReportViewer();
    // Replaces the geometry given above, so fitReportViewer() alone decides the viewer's place.
    fitReportViewer();
}

ReportViewerWindow::~ReportViewerWindow()
{
    // Covers a window destroyed without done(). The child viewer still exists here, because
    // QObject deletes children only after this body.
    releaseReportOnViewerClose();
}

void ReportViewerWindow::startReportViewer()
{
    查询显示器1->setReport(&globalState().reportEngine.object());
    查询显示器1->start();
}

void ReportViewerWindow::fitReportViewer()
{
    // Leaves 50 above for the buttons and 10 on the other sides: a 1023 x 693 window gives a
    // viewer of 1003 x 633. std::max keeps the size from going negative in a very small window.
    查询显示器1->setGeometry(10, 50, std::max(0, width() - 20), std::max(0, height() - 60));
}

void ReportViewerWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitReportViewer();
}

void ReportViewerWindow::done(int result)
{
    // Closing is the end of this report: the next command starts from an empty object.
    releaseReportOnViewerClose();
    QDialog::done(result);
}

void ReportViewerWindow::releaseReportOnViewerClose()
{
    // A null report means an earlier call did the work. Without this test the destructor, running
    // after done(), would release the engine a second time.
    if (!查询显示器1->report()) return;
    // Detach first, so the viewer holds no pointer to the object while the engine releases it.
    查询显示器1->setReport(nullptr);
    globalState().reportEngine.release();
}

void ReportViewerWindow::printReport()
{
    if (auto* r = 查询显示器1->report()) report::print(*r, true);
}

void ReportViewerWindow::previewReport()
{
    if (auto* r = 查询显示器1->report()) report::printPreview(*r, true);
}

void ReportViewerWindow::showPrintSetup()
{
    if (auto* r = 查询显示器1->report()) report::printerSetup(*r);
}

void ReportViewerWindow::findInReport()
{
    查询显示器1->search(QString(), false, true, false, false, true, true);
    查询显示器1->setFocus();
}

void ReportViewerWindow::exportReportToExcel()
{
    auto* r = 查询显示器1->report();
    if (!r) return;
    lastExportPath_.clear();
    const QString folder = sys::desktopFolder();
    const QString path = folder + QLatin1Char('/') + excelExportFileName(data::timeStampText());
    QString error;
    // mkpath() also succeeds when the folder already exists, so only a real failure enters this
    // branch. Both failures fill the error text and meet at the message below.
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder));
    } else if (r->exportToExcel(path, &error)) {
        lastExportPath_ = path;
        return;  // a successful export shows nothing
    }
    ui::message(QStringLiteral("生成 Excel 文件失败：") + QDir::toNativeSeparators(path) +
                    QStringLiteral("\n") + error,
                ui::Buttons::Ok, ui::Icon::Exclamation);
}

}  // namespace hc::settlement
