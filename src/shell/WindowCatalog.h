#pragma once

namespace hc::shell {

// Registers a factory for every window that another window opens by name.
void registerProgramWindows();

}  // namespace hc::shell
