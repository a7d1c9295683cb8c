#include "KeySounds.h"
#include "OrderEntryWindow.h"
#include "state/GlobalState.h"

namespace hc::orders {

void OrderEntryWindow::speakTypedKey(QChar character)
{
    // The grid has the character already; this only starts its clip, and never waits.
    if (globalState().voiceEnabled) playKeySound(character);
}

}  // namespace hc::orders
