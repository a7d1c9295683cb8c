#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

namespace hc::ui {

// Windows lay out their controls at fixed places and name them after their controls, so tests
// and the windows' own code find them by name.
template <typename Widget>
Widget* place(Widget* widget, const char* name, const QRect& at)
{
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(at);
    return widget;
}

inline QLabel* placeLabel(QWidget* parent, const char* name, const QString& caption,
                          const QRect& at)
{
    return place(new QLabel(caption, parent), name, at);
}

// A button that Return in an input box never presses: only a click does.
inline QPushButton* placeButton(QWidget* parent, const char* name, const QString& caption,
                                const QRect& at)
{
    QPushButton* button = place(new QPushButton(caption, parent), name, at);
    button->setAutoDefault(false);
    return button;
}

}  // namespace hc::ui
