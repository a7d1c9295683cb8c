#include "WindowCatalog.h"

#include "AboutWindow.h"
#include "SettingsWindow.h"
#include "WindowNames.h"
#include "masterdata/CompensationTypeWindow.h"
#include "masterdata/MaterialWindow.h"
#include "platform/ui/WindowRegistry.h"

namespace hc::shell {

void registerProgramWindows()
{
    // Each window joins the catalogue as it is built.
    ui::registerWindow(kSettingsWindow, [] { return std::make_unique<SettingsWindow>(); });
    ui::registerWindow(kAboutWindow, [] { return std::make_unique<AboutWindow>(); });
    ui::registerWindow(kMaterialWindow, [] { return std::make_unique<masterdata::MaterialWindow>(); });
    ui::registerWindow(kCompensationTypeWindow,
                       [] { return std::make_unique<masterdata::CompensationTypeWindow>(); });
}

}  // namespace hc::shell
