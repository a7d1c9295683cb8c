#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace hc::report {
class ReportViewer;
}

namespace hc::settlement {

// Shows the report prepared in globalState().reportEngine, with print, preview, printer set-up,
// Excel export and search. Opened modally; closing it releases the report object.
class ReportViewerWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportViewerWindow(QWidget* parent = nullptr);
    ~ReportViewerWindow() override;

    report::ReportViewer* viewer() const { return 查询显示器1; }
    // The workbook that the last export wrote (empty before the first, or when it failed).
    QString lastExportPath() const { return lastExportPath_; }

public slots:
    void printReport();          // 按钮1打印 clicked
    void previewReport();        // 按钮1打印预览 clicked
    void showPrintSetup();       // 按钮1打印预览1 clicked
    void exportReportToExcel();  // 按钮1生成Excel clicked
    void findInReport();         // 按钮1查找 clicked

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void startReportViewer();           // window created
    void fitReportViewer();             // window size changed
    void releaseReportOnViewerClose();  // window about to be destroyed

    QPushButton* 按钮1打印 = nullptr;
    QPushButton* 按钮1打印预览 = nullptr;
    QPushButton* 按钮1打印预览1 = nullptr;
    QPushButton* 按钮1生成Excel = nullptr;
    QPushButton* 按钮1查找 = nullptr;
    report::ReportViewer* 查询显示器1 = nullptr;
    QString lastExportPath_;
};

// The name of an export: "禾川租赁软件报表" followed by the time stamp, with ".xlsx".
QString excelExportFileName(const QString& timeStamp);

}  // namespace hc::settlement
