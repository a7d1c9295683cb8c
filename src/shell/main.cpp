#include "shell/Shell.h"
#include "shell/StartUp.h"

int main(int argc, char** argv)
{
    // Before anything reads the database password.
    hc::shell::protectProcessMemory();
    return hc::shell::runProgram(argc, argv);
}
