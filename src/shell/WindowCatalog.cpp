#include "WindowCatalog.h"

#include "AboutWindow.h"
#include "SettingsWindow.h"
#include "WindowNames.h"
#include "platform/ui/WindowRegistry.h"

namespace hc::shell {

void registerProgramWindows()
{
    // Each window joins the catalogue as it is built.
    ui::registerWindow(kSettingsWindow, [] { return std::make_unique<SettingsWindow>(); });
    ui::registerWindow(kAboutWindow, [] { return std::make_unique<AboutWindow>(); });
}

}  // namespace hc::shell
