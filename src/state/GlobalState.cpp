/*
 * Holds the single state object, built on first use. A reset replaces it, so references taken
 * earlier become invalid.
 */
#include "GlobalState.h"

#include <memory>

namespace hc {

namespace {
std::unique_ptr<GlobalState>& instance()
{
    static std::unique_ptr<GlobalState> state = std::make_unique<GlobalState>();
    return state;
}
}  // namespace

GlobalState& globalState()
{
    return *instance();
}

void resetGlobalState()
{
    instance()->reportEngine.release();
    instance() = std::make_unique<GlobalState>();
}

}  // namespace hc
