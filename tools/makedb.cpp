// hc-makedb <program folder>: readies the program folder of an installation. Where the folder
// holds no database file, makes one with the schema and a random password, kept in the
// installation settings file beside it. An existing database and its settings are kept.

#include "data/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: hc-makedb <program folder>\n";
        return 2;
    }
    QString message;
    const bool ok = hc::data::prepareProgramFolder(QDir::cleanPath(args.at(1)), &message);
    QTextStream out(stdout);
    (ok ? out : err) << "hc-makedb: " << message << '\n';
    return ok ? 0 : 1;
}
