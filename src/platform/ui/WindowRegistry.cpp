/*
 * Maps window titles to functions that build the windows, so a caller can open one by its title
 * without knowing its class.
 */
#include "WindowRegistry.h"

#include "Human.h"

#include <QHash>

namespace hc::ui {

namespace {
// Built on first use, so windows can register even during static initialisation.
QHash<QString, WindowFactory>& factories()
{
    static QHash<QString, WindowFactory> map;
    return map;
}
}  // namespace

void registerWindow(const QString& title, WindowFactory factory)
{
    // Registering a title again replaces its earlier factory.
    factories().insert(title, std::move(factory));
}

void unregisterWindow(const QString& title) { factories().remove(title); }

bool hasWindow(const QString& title) { return factories().contains(title); }

bool openRegisteredWindow(const QString& title)
{
    const auto it = factories().constFind(title);
    if (it == factories().constEnd() || !*it)
        return false;
    // Each opening builds a new window, which is destroyed once the modal call returns.
    std::unique_ptr<QDialog> window = (*it)();
    if (!window)
        return false;
    openModal(*window);
    return true;
}

}  // namespace hc::ui
