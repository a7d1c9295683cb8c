#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace hc::shell {

// "关于": the version, the vendor's notice, name, contact and web address.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    QLabel* 标签3 = nullptr;
    QPlainTextEdit* 编辑框1 = nullptr;
    QPushButton* 按钮1 = nullptr;
    QLabel* vendorLabel = nullptr;
    QLabel* contactLink = nullptr;
    QLabel* siteLink = nullptr;

public slots:
    void closeAboutWindow();

private:
    void initAboutWindow();
};

}  // namespace hc::shell
