#include "Controls.h"

#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <QActionEvent>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QRegularExpressionValidator>

namespace hc::ui {

// --- PictureButton

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(64, 64);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

QSize PictureButton::sizeHint() const
{
    return {64, 64};
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pressed, the picture sinks by a pixel, as a button does.
    const QRect target = isDown() ? rect().translated(1, 1) : rect();
    if (!picture_.isNull()) p.drawPixmap(target, picture_);
    if (underMouse() && isEnabled()) p.fillRect(target, QColor(255, 255, 255, 40));
}

// --- ClickZoneLabel

ClickZoneLabel::ClickZoneLabel(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(false);
}

ClickZoneLabel::ClickZoneLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAutoFillBackground(false);
}

void ClickZoneLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit pressed();
}

// --- PopupMenu

PopupMenu::PopupMenu(const QString& title, QWidget* window) : QMenu(title, window), window_(window)
{
}

void PopupMenu::popUpAtMouse()
{
    popUpAt(QCursor::pos());
}

void PopupMenu::popUpAt(const QPoint& globalPos)
{
    // popup() returns at once, without waiting for a choice; the chosen action reports itself
    // through its own signal.
    popup(globalPos);
}

void PopupMenu::actionEvent(QActionEvent* event)
{
    // The base class must see the event too, or the menu would not take account of the change.
    // Without a window the actions stay in the menu alone.
    QMenu::actionEvent(event);
    if (!window_) return;
    if (event->type() == QEvent::ActionAdded)
        window_->addAction(event->action());
    else if (event->type() == QEvent::ActionRemoved)
        window_->removeAction(event->action());
}

// --- NumberEdit

NumberEdit::NumberEdit(Kind kind, QWidget* parent) : QLineEdit(parent), kind_(kind)
{
    setKind(kind);
}

void NumberEdit::setKind(Kind kind)
{
    kind_ = kind;
    // The digits are optional so that unfinished input such as "-" can be typed; value() reads
    // that as 0.
    const QString pattern =
        kind == Kind::Whole ? QStringLiteral("-?\\d*") : QStringLiteral("-?\\d*\\.?\\d*");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

double NumberEdit::value() const
{
    // Before "::" only namespaces and types are looked up, so the first "text" is the namespace
    // and the last one the line edit's method.
    return text::textToNumber(text());
}

// --- One-line boxes

void showText(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

// --- CaptionGroupBox

namespace {

class CaptionFrameStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl part, const QWidget* widget) const override
    {
        const auto* box = captioned(control, option);
        if (!box) return QProxyStyle::subControlRect(control, option, part, widget);
        const int height = box->fontMetrics.height();
        switch (part) {
        case SC_GroupBoxLabel:
            return {kCaptionLeft, 0, box->fontMetrics.horizontalAdvance(box->text) + 2, height};
        case SC_GroupBoxFrame:
            return box->rect.adjusted(0, height / 2, 0, 0);
        case SC_GroupBoxContents:
            return box->rect.adjusted(kMargin, height, -kMargin, -kMargin);
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        const auto* box = captioned(control, option);
        if (!box) return QProxyStyle::drawComplexControl(control, option, painter, widget);
        const QRect caption = subControlRect(control, box, SC_GroupBoxLabel, widget);
        const QRect frame = subControlRect(control, box, SC_GroupBoxFrame, widget);
        painter->save();
        // The base styles' frames make room for a caption above them, so the line is drawn
        // here; it breaks off behind the caption.
        painter->setClipRegion(QRegion(box->rect) - QRegion(caption.adjusted(-2, 0, 2, 0)));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(box->palette.color(QPalette::Mid));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
        drawItemText(painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                     box->palette, box->state & State_Enabled, box->text, QPalette::WindowText);
    }

private:
    static constexpr int kCaptionLeft = 8;
    static constexpr int kMargin = 4;

    // Only a plain captioned box is drawn here; a checkable one keeps the base style's look.
    static const QStyleOptionGroupBox* captioned(ComplexControl control,
                                                 const QStyleOptionComplex* option)
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box || box->text.isEmpty() ||
            (box->subControls & SC_GroupBoxCheckBox))
            return nullptr;
        return box;
    }
};

// One for the application, on top of its own style; a widget's style is not passed on to its
// children, so the controls inside keep the application's.
QStyle* captionFrameStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new CaptionFrameStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

CaptionGroupBox::CaptionGroupBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setStyle(captionFrameStyle());
}

// --- Password boxes

void showPasswordAsStars(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

// --- LogBox

LogBox::LogBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
}

void LogBox::appendText(const QString& text)
{
    text_ += text;
    moveCursor(QTextCursor::End);
    insertPlainText(text);
    ensureCursorVisible();
}

// --- DateBox

namespace {

// A click into the text selects the part of the date under it (day, month or year), so that
// the digits typed next replace that part. Qt's box leaves only a cursor there and refuses a
// digit typed into a part that is already full, so a typed year would change nothing.
class ClickSelectsDatePart : public QObject {
public:
    explicit ClickSelectsDatePart(QDateEdit* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // A drag that selected text keeps its selection.
            if (!static_cast<QLineEdit*>(watched)->hasSelectedText())
                box_->setSelectedSection(box_->currentSection());
        }
        return false;
    }

private:
    QDateEdit* box_;
};

}  // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    lineEdit()->installEventFilter(new ClickSelectsDatePart(this));
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Typing a year digit by digit would otherwise report every intermediate day.
    setKeyboardTracking(false);
    connect(this, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (!settingValue_) emit dateEdited(text::oleFromDate(day));
    });
}

double DateBox::value() const
{
    return text::oleFromDate(date());
}

void DateBox::setValue(double oleDate)
{
    const QDate day = text::dateFromOle(oleDate);
    if (!day.isValid()) return;
    // setDate() emits dateChanged before it returns, so the flag has to cover this one call only.
    settingValue_ = true;
    setDate(day);
    settingValue_ = false;
}

// --- StatusBar

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

int StatusBar::addPanel(int width, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setFixedWidth(width);
    addWidget(label);
    panels_ << label;
    // Panels are only ever appended, so an index once handed out stays valid.
    return int(panels_.size()) - 1;
}

QString StatusBar::panelText(int panel) const
{
    return panel >= 0 && panel < panels_.size() ? panels_[panel]->text() : QString();
}

void StatusBar::setPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < panels_.size()) panels_[panel]->setText(text);
}

// --- Fonts

void installChineseFonts()
{
    const QString cjk = QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), cjk);
    // Starting from the current application font keeps its size and weight; only the families
    // change.
    QFont font = QApplication::font();
    font.setFamilies({cjk});
    QApplication::setFont(font);
}

}  // namespace hc::ui
