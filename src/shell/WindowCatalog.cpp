#include "WindowCatalog.h"

#include "WindowNames.h"
#include "platform/ui/WindowRegistry.h"

namespace hc::shell {

void registerProgramWindows()
{
    // Each window joins the catalogue as it is built.
}

}  // namespace hc::shell
