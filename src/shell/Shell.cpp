#include "Shell.h"

#include <QApplication>

namespace hc::shell {

int runProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("禾川租赁软件"));
    return 0;
}

}  // namespace hc::shell
