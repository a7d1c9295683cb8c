#pragma once

#include <QPixmap>

namespace hc::shell {

// The program's pictures, drawn by the program itself so that they stay sharp and carry no
// foreign artwork.
QPixmap loginPanelPicture();                 // 640 × 431, with the drawn 登录 and 关闭 buttons
QPixmap mainBackgroundPicture(QSize size);   // the main window's background
enum class ButtonPicture { Contracts, Rental, Payments, Settlement };
QPixmap buttonPicture(ButtonPicture which);  // 64 × 64

}  // namespace hc::shell
