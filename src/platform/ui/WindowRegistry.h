#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace hc::ui {

// Windows that another window opens by title (the contract chooser opens the window whose
// title was left for it). The program registers a factory per title at start; a title with no
// factory opens nothing.
using WindowFactory = std::function<std::unique_ptr<QDialog>()>;

void registerWindow(const QString& title, WindowFactory factory);
void unregisterWindow(const QString& title);
bool hasWindow(const QString& title);
// Creates the window without showing it; null when no factory.
std::unique_ptr<QDialog> createRegisteredWindow(const QString& title);
// Creates the window and opens it modally through the human seam; false when no factory.
bool openRegisteredWindow(const QString& title);

}  // namespace hc::ui
