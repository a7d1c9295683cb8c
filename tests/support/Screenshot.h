#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace hc::test {

// Saves a picture of the window as the user would see it, when HC_SCREENSHOT_DIR names a
// folder; tests call it at the moments worth looking at.
inline void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("HC_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace hc::test
