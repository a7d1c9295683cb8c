#pragma once

namespace hc::shell {

// Runs the program: start-up, the main window's message loop, shut-down. Returns the exit code.
int runProgram(int argc, char** argv);

}  // namespace hc::shell
