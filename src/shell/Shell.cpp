/*
 * Creates the application, registers the windows and resets the shared state before start-up runs.
 * If start-up is refused, it returns 0 without entering the event loop.
 */
#include "Shell.h"

#include "MainWindow.h"
#include "StartUp.h"
#include "WindowCatalog.h"
#include "platform/ui/WindowRules.h"
#include "state/GlobalState.h"

#include <QApplication>

namespace hc::shell {

int runProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::setUpApplication();
    registerProgramWindows();

    resetGlobalState();
    MainWindow window;  // hidden until start-up has finished
    if (!startUp(window)) return 0;
    window.show();
    QApplication::exec();
    return 0;
}

}  // namespace hc::shell
