/*
 * Builds a temporary program folder, points the environment variable at it and opens a connection
 * to its new database. The destructor puts the environment back, so tests in one process do not
 * affect each other.
 */
#include "TestDatabase.h"

#include "data/Files.h"

#include <QFile>
#include <QtGlobal>

namespace hc::test {

namespace {
const char kFolderVariable[] = "HC_PROGRAM_FOLDER";
}

TestDatabase::TestDatabase()
{
    // qgetenv returns an empty array for both an unset and an empty variable, so this flag tells
    // them apart on restore.
    hadFolderVariable_ = qEnvironmentVariableIsSet(kFolderVariable);
    formerFolderVariable_ = qgetenv(kFolderVariable);
    if (!dir_.isValid())
        return;
    qputenv(kFolderVariable, QFile::encodeName(dir_.path()));
    QString message;
    // The order matters: preparing writes the settings file, loading reads the password from it,
    // and opening needs that password. The first failure skips the rest.
    valid_ = data::prepareProgramFolder(dir_.path(), &message) &&
             installation_.load(installationPath()) &&
             connection_.open(path(), installation_.databasePassword);
    if (!valid_)
        qWarning("TestDatabase: %s %s", qPrintable(message), qPrintable(connection_.lastError()));
}

TestDatabase::~TestDatabase()
{
    // Closed here because dir_ deletes the folder once this body has finished.
    connection_.close();
    if (hadFolderVariable_)
        qputenv(kFolderVariable, formerFolderVariable_);
    else
        qunsetenv(kFolderVariable);
}

bool TestDatabase::isValid() const { return valid_; }

QString TestDatabase::folder() const { return dir_.path(); }

QString TestDatabase::path() const { return folder() + QLatin1Char('/') + data::kDatabaseFileName; }

QString TestDatabase::installationPath() const
{
    return folder() + QLatin1Char('/') + data::kInstallationFileName;
}

QString TestDatabase::password() const { return installation_.databasePassword; }

const data::InstallationSettings& TestDatabase::installation() const { return installation_; }

db::Connection& TestDatabase::connection() { return connection_; }

}  // namespace hc::test
