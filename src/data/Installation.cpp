/*
 * Stores the settings of one installation as escaped text lines and readies a program folder with
 * a settings file and a database. readFile() takes whatever a file holds, while load() also
 * insists on a password; prepareProgramFolder() calls readFile() directly, so that a file with
 * texts but no password can be completed. The password is saved before the database is made with
 * it, since a database whose password was lost could not be opened. Both files are written under a
 * ".new" name and then renamed.
 */
#include "Installation.h"

#include "Files.h"
#include "Schema.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace hc::data {

namespace {

// readFile() and save() share these keys; after a change to one, values in existing files would be
// ignored under the old key.
const QString kPassword = QStringLiteral("databasePassword");
const QString kSupport = QStringLiteral("supportContact");
const QString kSite = QStringLiteral("siteAddress");
const QString kVendorName = QStringLiteral("vendorName");
const QString kVendorNotice = QStringLiteral("vendorNotice");
const QString kVendorContact = QStringLiteral("vendorContact");

// Works in a single pass, so a backslash it adds is not escaped again. A backslash followed by the
// letter n becomes two backslashes and n, which unescaped() turns back into the same two
// characters, not into a line break.
QString escaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone backslash at the very end has no partner and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Consumes the second character of the pair. One other than n or r stands for itself,
        // which is also how a doubled backslash becomes one.
        const QChar n = value.at(++i);
        if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else
            out += n;
    }
    return out;
}

// Every field the file holds, whether or not it holds a password. False when unreadable.
bool readFile(const QString& path, InstallationSettings& read)
{
    // Fields whose key is absent keep what the caller put there; of a repeated key the last line
    // counts.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString content = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return false;
    for (QString line : content.split(QLatin1Char('\n'))) {
        // Allows for files edited with CRLF line ends. A carriage return within a value is
        // unaffected, being written as an escape.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // Splits at the first "=", so a value may contain more of them: "a=b=c" gives the key "a"
        // and the value "b=c". Lines without "=" or with nothing before it are skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Unlike the key, the value is not trimmed: spaces around a password belong to it.
        const QString value = unescaped(line.mid(eq + 1));
        if (key == kPassword)
            read.databasePassword = value;
        else if (key == kSupport)
            read.supportContact = value;
        else if (key == kSite)
            read.siteAddress = value;
        else if (key == kVendorName)
            read.vendorName = value;
        else if (key == kVendorNotice)
            read.vendorNotice = value;
        else if (key == kVendorContact)
            read.vendorContact = value;
    }
    return true;
}

}  // namespace

bool InstallationSettings::load(const QString& path)
{
    // Parsed into a local first, so a failed load leaves this object as it was.
    InstallationSettings read;
    if (!readFile(path, read) || read.databasePassword.isEmpty())
        return false;
    *this = read;
    return true;
}

bool InstallationSettings::save(const QString& path) const
{
    QString content = QStringLiteral(
        "# Installation settings. Keep this file readable by its owner only: it holds the\n"
        "# database password.\n");
    const auto add = [&content](const QString& key, const QString& value) {
        content += key + QLatin1Char('=') + escaped(value) + QLatin1Char('\n');
    };
    add(kPassword, databasePassword);
    add(kSupport, supportContact);
    add(kSite, siteAddress);
    add(kVendorName, vendorName);
    add(kVendorNotice, vendorNotice);
    add(kVendorContact, vendorContact);
    const QByteArray bytes = content.toUtf8();

    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);  // left over from an interrupted save
    QFile file(temporary);
    // NewOnly makes the open fail if the name exists again, so the password goes only into a file
    // created here with these permissions.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    // Also where the umask would have left more than owner-only.
    bool ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
              file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    // Comes after fsync(), or a crash could leave the final name on data that never reached the
    // disk. std::rename() replaces an existing target in one step, where QFile::rename() would
    // refuse.
    ok = ok && std::rename(QFile::encodeName(temporary).constData(),
                           QFile::encodeName(path).constData()) == 0;
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

InstallationSettings defaultInstallationSettings()
{
    InstallationSettings s;
    s.supportContact = QStringLiteral("请联系软件供应商获取帮助。");
    s.siteAddress = QStringLiteral("http://127.0.0.1/");
    s.vendorName = QStringLiteral("禾川软件");
    s.vendorNotice = QStringLiteral("本软件仅供授权用户使用。");
    s.vendorContact = QStringLiteral("联系方式请向软件供应商索取。");
    return s;
}

QString makeDatabasePassword()
{
    // 24 is a multiple of three, so Base64 yields exactly 24 / 3 * 4 = 32 characters. The URL
    // alphabet has no backslash or line break, so the password looks the same in the settings
    // file.
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool prepareProgramFolder(const QString& folder, QString* message)
{
    const QString database = folder + QLatin1Char('/') + kDatabaseFileName;
    const QString installation = folder + QLatin1Char('/') + kInstallationFileName;
    // Noted before anything is written: it decides later whether the default texts apply.
    const bool haveInstallation = QFileInfo::exists(installation);
    InstallationSettings settings;
    if (haveInstallation) {
        if (!readFile(installation, settings)) {
            *message = QStringLiteral("%1 cannot be read").arg(kInstallationFileName);
            return false;
        }
        // Whatever made it, the file holds the password: owner-only.
        QFile::setPermissions(installation, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    if (QFileInfo::exists(database)) {
        // A new password would not open the existing database, so none is made up here; the call
        // fails and writes no settings.
        if (settings.databasePassword.isEmpty()) {
            *message = QStringLiteral("%1 exists, but %2 holds no database password for it")
                           .arg(kDatabaseFileName, kInstallationFileName);
            return false;
        }
        *message = QStringLiteral("%1 exists; kept as it is").arg(kDatabaseFileName);
        return true;
    }

    if (!QDir().mkpath(folder)) {
        *message = QStringLiteral("the folder cannot be made");
        return false;
    }
    // An installer's texts are kept; only what is missing is filled in.
    if (!haveInstallation)
        settings = defaultInstallationSettings();
    // A file that already has a password is not rewritten. If making the database fails after this
    // save, the next run finds the password and uses it again.
    if (settings.databasePassword.isEmpty()) {
        settings.databasePassword = makeDatabasePassword();
        if (!settings.save(installation)) {
            *message = QStringLiteral("%1 cannot be written").arg(kInstallationFileName);
            return false;
        }
    }

    // Made under a temporary name, so a half-made database never sits under the real one.
    const QString temporary = database + QStringLiteral(".new");
    // Leftovers of an interrupted run must go: an old file could already hold tables, and its
    // journal could be played back into the new one.
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
    db::Connection connection;
    QString error;
    if (!connection.create(temporary, settings.databasePassword) ||
        !applySchema(connection, &error)) {
        // applySchema() fills in the error itself; after a failed create() it is still empty and
        // is taken from the connection, before that is closed.
        if (error.isEmpty())
            error = connection.lastError();
        connection.close();
        QFile::remove(temporary);
        *message = QStringLiteral("the database cannot be made: %1").arg(error);
        return false;
    }
    // Closed before the rename, so that no connection still works under the temporary name.
    connection.close();
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(database).constData()) != 0) {
        QFile::remove(temporary);
        *message = QStringLiteral("the database cannot be put in place");
        return false;
    }
    *message = QStringLiteral("%1 made with the schema").arg(kDatabaseFileName);
    return true;
}

}  // namespace hc::data
