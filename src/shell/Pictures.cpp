/*
 * Draws the login panel, the main window's background and the button pictures in code, so no image
 * files are loaded here. Each public function paints a new pixmap and returns it; nothing is
 * cached, so callers keep the result. Texts go through drawUiText, which takes its colour from the
 * painter's current pen; the pen must therefore be set before each text that needs another colour.
 */
#include "Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace hc::shell {

namespace {

const QColor kDeepBlue(22, 74, 128);
const QColor kMidBlue(52, 120, 186);
const QColor kPaleBlue(226, 238, 250);

// The pictures' texts come from one font at one pixel size under the painter's scale, and
// bold ones are that text drawn twice, a fraction of a pixel apart. Each further size or
// weight would be a font matched and loaded anew at start-up (with its fallbacks for the
// Chinese glyphs), and the login panel alone shows six.
constexpr int kFontPixels = 14;

// Draws in a scaled coordinate system whose origin is the rectangle's corner. For 34 pixels k is
// 34/14, about 2.43, so a 300 wide rectangle becomes a box about 123.5 wide, which the scale
// brings back to 300. The bold offset of 0.6 grows with it, to about 1.5 pixels.
void drawUiText(QPainter& p, const QRect& r, int flags, const QString& text, int pixelSize,
                bool bold = false)
{
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(kFontPixels);
    const double k = double(pixelSize) / kFontPixels;
    const QRectF box(0, 0, r.width() / k, r.height() / k);
    // Keeps font, translation and scale from leaking into the caller's later drawing.
    p.save();
    p.setFont(f);
    p.translate(r.topLeft());
    p.scale(k, k);
    p.drawText(box, flags, text);
    if (bold) p.drawText(box.translated(0.6, 0), flags, text);
    p.restore();
}

// Leaves the painter with a white pen and the gradient brush, so the caller has to set its own
// again before drawing on.
void drawPanelButton(QPainter& p, const QRect& r, const QString& caption, const QColor& base)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(1, base);
    p.setPen(QPen(base.darker(130), 1));
    p.setBrush(g);
    // Moved in by half a pixel so that the 1 pixel outline falls on whole pixels inside the
    // rectangle.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(Qt::white);
    drawUiText(p, r, Qt::AlignCenter, caption, 14, true);
}

}  // namespace

QPixmap loginPanelPicture()
{
    // The size equals the login window's fixed size. A new pixmap has undefined content, so the
    // band first covers all of it.
    QPixmap pm(640, 431);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // Left: a band with the product name over a stylised scaffold; right: the login form.
    QLinearGradient band(0, 0, 0, 431);
    band.setColorAt(0, kMidBlue);
    band.setColorAt(1, kDeepBlue);
    p.fillRect(0, 0, 640, 431, band);
    p.fillRect(300, 0, 340, 431, QColor(245, 249, 253));
    p.setPen(QPen(QColor(255, 255, 255, 60), 3));
    // Six posts from x 30 to 270, then five rails from y 262 to 398.
    for (int x = 30; x <= 270; x += 48)
        p.drawLine(x, 250, x, 400);
    for (int y = 262; y <= 400; y += 34)
        p.drawLine(30, y, 270, y);
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    // The strict bound leaves out the last post: five braces, each from the foot of one post to
    // the top rail at the next, the last one ending at x 270.
    for (int x = 30; x < 270; x += 48)
        p.drawLine(x, 400, x + 48, 262);

    p.setPen(Qt::white);
    drawUiText(p, QRect(0, 80, 300, 50), Qt::AlignCenter, QStringLiteral("禾川租赁软件"), 34, true);
    drawUiText(p, QRect(0, 136, 300, 26), Qt::AlignCenter, QStringLiteral("建筑材料租赁管理  6.4"),
               15);

    p.setPen(kDeepBlue);
    drawUiText(p, QRect(300, 96, 340, 40), Qt::AlignCenter, QStringLiteral("用户登录"), 22, true);
    p.setPen(QColor(60, 60, 60));
    drawUiText(p, QRect(290, 167, 60, 24), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("用户名"), 14);
    drawUiText(p, QRect(290, 195, 60, 24), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("密  码"), 14);
    // Frames behind the two edit boxes.
    p.setPen(QPen(QColor(160, 180, 200), 1));
    p.setBrush(Qt::white);
    // Each frame lies half a pixel outside its edit box: the box at 356, 167 with 176 by 24 gets a
    // frame at 355.5, 166.5 with 177 by 25.
    p.drawRect(QRectF(355.5, 166.5, 177, 25));
    p.drawRect(QRectF(355.5, 194.5, 177, 25));

    // Only drawn here; the clicks are taken by the login window's click zones, which have these
    // same two rectangles.
    drawPanelButton(p, QRect(360, 240, 72, 24), QStringLiteral("登录"), kMidBlue);
    drawPanelButton(p, QRect(442, 239, 72, 24), QStringLiteral("关闭"), QColor(150, 150, 150));

    p.setPen(QColor(140, 140, 140));
    drawUiText(p, QRect(300, 395, 340, 20), Qt::AlignCenter, QStringLiteral("租金  出租  回收  结算"),
               11);
    p.setPen(QPen(kDeepBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 638, 429));
    return pm;
}

QPixmap mainBackgroundPicture(QSize size)
{
    // An empty size would give a null pixmap, on which no painter can work, so at least 1 by 1 is
    // made.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, kPaleBlue);
    g.setColorAt(1, QColor(250, 252, 255));
    p.fillRect(pm.rect(), g);
    // A light skyline of scaffolding along the bottom edge.
    const int base = pm.height() - 20;
    p.setPen(QPen(QColor(52, 120, 186, 50), 3));
    for (int x = 40; x < pm.width() - 40; x += 60) {
        // Computed from x rather than at random, so the skyline keeps its shape when the window is
        // resized. At x 40, 1480 % 120 is 40 and the height 120; at x 100 the remainder is 100 and
        // the height 180; the two alternate from there.
        const int h = 80 + (x * 37 % 120);
        p.drawLine(x, base, x, base - h);
        p.drawLine(x, base - h, x + 60, base - h);
        p.drawLine(x, base, x + 60, base - h);
    }
    p.setPen(QColor(22, 74, 128, 90));
    drawUiText(p, QRect(0, pm.height() - 150, pm.width() - 40, 60), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("禾川租赁软件"), 40, true);
    return pm;
}

QPixmap buttonPicture(ButtonPicture which)
{
    QPixmap pm(64, 64);
    // Without this the area outside the rounded corners would stay undefined instead of letting
    // the background through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient bg(32, 24, 40);
    bg.setColorAt(0, kMidBlue.lighter(130));
    bg.setColorAt(1, kDeepBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // The white pen and the empty brush are the starting state for each case below; a case that
    // needs fills changes them itself.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case ButtonPicture::Contracts:  // a sheet with lines and a seal
        p.drawRect(QRectF(18, 12, 28, 38));
        p.drawLine(23, 22, 41, 22);
        p.drawLine(23, 30, 41, 30);
        p.drawLine(23, 38, 34, 38);
        p.setBrush(QColor(230, 80, 70));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(42, 46), 7, 7);
        break;
    // The braces are required: cab is initialised here, and a jump to a later case label must not
    // cross that within the same scope.
    case ButtonPicture::Rental: {  // a truck carrying tubes
        p.drawRect(QRectF(10, 24, 28, 18));
        QPainterPath cab;
        cab.moveTo(38, 42);
        cab.lineTo(38, 30);
        cab.lineTo(48, 30);
        cab.lineTo(54, 36);
        cab.lineTo(54, 42);
        p.drawPath(cab);
        // Set only after the cab is drawn, so the wheels are filled and the body and cab stay
        // outlines.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(20, 46), 4, 4);
        p.drawEllipse(QPointF(46, 46), 4, 4);
        p.drawLine(12, 18, 40, 18);
        break;
    }
    case ButtonPicture::Payments:  // a coin with the yuan sign
        p.drawEllipse(QPointF(32, 32), 20, 20);
        p.drawLine(25, 20, 32, 30);
        p.drawLine(39, 20, 32, 30);
        p.drawLine(32, 30, 32, 44);
        p.drawLine(25, 32, 39, 32);
        p.drawLine(25, 38, 39, 38);
        break;
    case ButtonPicture::Settlement:  // a calculator
        p.drawRoundedRect(QRectF(18, 10, 28, 44), 4, 4);
        p.drawRect(QRectF(23, 15, 18, 9));
        // With the round 3 pixel pen each point becomes a dot: nine keys at x 25, 32 and 39 and y
        // 32, 39 and 46.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawPoint(QPointF(25 + c * 7, 32 + r * 7));
        break;
    }
    return pm;
}

}  // namespace hc::shell
