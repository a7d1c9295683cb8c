/*
 * Passes the command line to runProgram and returns its result as the exit code.
 */
#include "shell/Shell.h"

int main(int argc, char** argv) { return hc::shell::runProgram(argc, argv); }
