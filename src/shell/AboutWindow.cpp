/*
 * Lays out the fixed-size about dialog at absolute positions and fills it from the installation
 * settings and the program version. The constructor creates the version label empty and calls
 * initAboutWindow last, because that method writes through the label's pointer. The button's click
 * closes the dialog through closeAboutWindow.
 */
#include "AboutWindow.h"

#include "StartUp.h"
#include "UpdateCheck.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace hc::shell {

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(446, 375);
    const data::InstallationSettings& inst = installationSettings();

    auto* name = new QLabel(QStringLiteral("禾川租赁软件"), this);
    QFont big = name->font();
    big.setPixelSize(26);
    big.setBold(true);
    name->setFont(big);
    name->setGeometry(32, 40, 300, 48);

    标签3 = new QLabel(this);
    标签3->setObjectName(QStringLiteral("标签3"));
    标签3->setGeometry(336, 0, 104, 40);

    // The installation's texts are shown as they stand, "&" and "<" included.
    vendorLabel = new QLabel(inst.vendorName, this);
    vendorLabel->setObjectName(QStringLiteral("vendorLabel"));
    vendorLabel->setTextFormat(Qt::PlainText);
    vendorLabel->setGeometry(32, 96, 368, 20);

    编辑框1 = new QPlainTextEdit(inst.vendorNotice, this);
    编辑框1->setObjectName(QStringLiteral("编辑框1"));
    编辑框1->setGeometry(32, 144, 368, 104);
    编辑框1->setReadOnly(true);
    // QPlainTextEdit wraps at the widget's width by default, so a long notice needs only vertical
    // scrolling.
    编辑框1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Hyperlinks: the texts are the installation's; a link opens in the default browser.
    contactLink = new QLabel(this);
    contactLink->setObjectName(QStringLiteral("contactLink"));
    contactLink->setGeometry(32, 256, 368, 20);
    contactLink->setTextFormat(Qt::PlainText);
    // Lets the user mark and copy the contact text; unlike siteLink, nothing here opens.
    contactLink->setTextInteractionFlags(Qt::TextSelectableByMouse);
    contactLink->setText(inst.vendorContact);
    siteLink = new QLabel(this);
    siteLink->setObjectName(QStringLiteral("siteLink"));
    siteLink->setGeometry(32, 276, 270, 20);
    siteLink->setTextFormat(Qt::RichText);
    siteLink->setOpenExternalLinks(true);
    // Escaped once for both uses below, the href attribute and the visible text. An address ending
    // in ?a=1&b=2 becomes ?a=1&amp;b=2 in the markup and is still shown and opened as it was
    // entered.
    const QString site = inst.siteAddress.toHtmlEscaped();
    siteLink->setText(QStringLiteral("<a href=\"") + site + QStringLiteral("\">") + site +
                      QStringLiteral("</a>"));

    按钮1 = new QPushButton(QStringLiteral("确定"), this);
    按钮1->setObjectName(QStringLiteral("按钮1"));
    按钮1->setGeometry(312, 296, 80, 32);
    connect(按钮1, &QPushButton::clicked, this, &AboutWindow::closeAboutWindow);

    initAboutWindow();
}

void AboutWindow::initAboutWindow() { 标签3->setText(QStringLiteral("版本：") + kProgramVersion); }

void AboutWindow::closeAboutWindow() { close(); }

}  // namespace hc::shell
