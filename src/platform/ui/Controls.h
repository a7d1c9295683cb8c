#pragma once

#include <QAbstractButton>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QStatusBar>

// The small window controls that Qt lacks as the windows use them. A window that is opened
// modally without an owner and closes itself from a handler is a plain QDialog opened through
// ui::openModal and ended with accept() or close().

namespace hc::ui {

// A 64 × 64 picture that emits clicked().
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// A label without a background of its own, laid over a drawn picture; a left-button press on
// it emits pressed() (the login panel's drawn buttons, the main window's captions).
class ClickZoneLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickZoneLabel(QWidget* parent = nullptr);
    explicit ClickZoneLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A window's menu that is never in a menu bar: it pops up where asked, and every action added
// to it is added to the window as well, so that its shortcut works while the window is active
// even when the menu is never shown.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    PopupMenu(const QString& title, QWidget* window);
    void popUpAtMouse();
    void popUpAt(const QPoint& globalPos);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    QWidget* window_;
};

// An edit box that takes whole numbers or decimal numbers only (a leading minus allowed).
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Whole, Decimal };
    explicit NumberEdit(Kind kind = Kind::Decimal, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    double value() const;  // 0 when empty

private:
    Kind kind_;
};

// Puts a text that the program fills in into a one-line box and shows its beginning: Qt leaves
// the cursor, and with it the view, at the end of a text that is set, so the start of a long
// name would be out of sight.
void showText(QLineEdit* box, const QString& text);

// A group box with a caption, drawn the way the windows' fixed places assume: the caption
// stands a little in from the left edge and the frame line runs through its middle, so that
// controls placed 16 pixels down sit below both. Qt's own styles draw the caption flush left
// above the line, which then runs behind those controls. A box without a caption is drawn as
// any other.
class CaptionGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit CaptionGroupBox(const QString& caption, QWidget* parent = nullptr);
};

// Makes the box a password box that shows "*" for every character typed, whatever the style's
// own mask character.
void showPasswordAsStars(QLineEdit* box);

// A multi-line read-only edit box that the program writes to: it keeps its text exactly as
// written, line ends (CR LF) included, and shows it as lines.
class LogBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LogBox(QWidget* parent = nullptr);
    // Appends the text at the end and shows the end.
    void appendText(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

// A date box with a calendar pop-up that shows "yyyy-MM-dd" and holds a day at midnight as an
// OLE automation date. It starts on today.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    double value() const;
    // A change by the program: dateEdited() is not emitted.
    void setValue(double oleDate);

signals:
    // A change made by the user, once the typing is done or a day is picked in the calendar.
    void dateEdited(double oleDate);

private:
    bool settingValue_ = false;
};

// A status bar of fixed-width panels, left to right.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    int addPanel(int width, const QString& text = QString());  // the panel's index
    int panelCount() const { return int(panels_.size()); }
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

private:
    QList<QLabel*> panels_;
};

// Puts the installed CJK font in place of "微软雅黑" and makes it the application font, so
// Chinese shows on screen and on paper. Call once the application object exists.
void installChineseFonts();

}  // namespace hc::ui
