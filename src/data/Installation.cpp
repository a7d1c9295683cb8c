/*
 * Reads and writes the installation settings file and readies a program folder from it. One
 * parser, readFile(), serves load(), read() and prepareProgramFolder(), while save() writes the
 * form it parses, with escaped() and unescapeInto() as counterparts. The first two parse into a
 * separate object and take it over only on success, wiping the password it replaces.
 * prepareProgramFolder() runs in a fixed order: settings file, existing database, password, new
 * database, because a database is of no use without the password stored for it.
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

// These keys are the file format: readFile() matches them and save() writes them, so after a
// change to one, files already in place lose that value on reading.
const QString kPassword = QStringLiteral("databasePassword");
const QString kSupport = QStringLiteral("supportContact");
const QString kSite = QStringLiteral("siteAddress");
const QString kVendorName = QStringLiteral("vendorName");
const QString kVendorNotice = QStringLiteral("vendorNotice");
const QString kVendorContact = QStringLiteral("vendorContact");

// The backslash itself must be doubled: C:\new is written as C:\\new, else unescapeInto() would
// read its \n as a line break. Escaping line breaks keeps each value on the one line that
// readFile() expects.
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

// The value of a line with its escapes undone, appended to out (no copy of it in between).
void unescapeInto(QStringView value, QString& out)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else
            out += n;
    }
}

void wipeBytes(QByteArray& bytes)
{
    // data_ptr() reaches the buffer without detaching; a plain data() on shared bytes would first
    // make a copy and zero only that.
    if (bytes.data_ptr().isMutable()) {
        volatile char* p = bytes.data_ptr().data();
        for (qsizetype i = 0; i < bytes.size(); ++i) p[i] = 0;
    }
    bytes.clear();
}

// Every field the file holds, whether or not it holds a password.
InstallationStatus readFile(const QString& path, InstallationSettings& read)
{
    QFile file(path);
    if (!file.exists()) return InstallationStatus::Missing;
    // exists() is also true for a folder, hence the separate isFile() test.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return InstallationStatus::Unreadable;
    QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before a failure, so only error() tells a cut-off file
    // from a short one.
    const bool failed = file.error() != QFileDevice::NoError;
    QString content = QString::fromUtf8(bytes);
    wipeBytes(bytes);
    if (failed) {
        wipeSecret(content);
        return InstallationStatus::Unreadable;
    }
    // Lines are looked at in place, so the password exists once more only, in its field.
    for (QStringView line : QStringView(content).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with nothing before it. The first "=" divides, so a
        // value may hold more of them.
        if (eq <= 0)
            continue;
        // Only the key is trimmed; blanks around the value belong to it.
        const QStringView key = line.left(eq).trimmed();
        QString* field = nullptr;
        if (key == kPassword)
            field = &read.databasePassword;
        else if (key == kSupport)
            field = &read.supportContact;
        else if (key == kSite)
            field = &read.siteAddress;
        else if (key == kVendorName)
            field = &read.vendorName;
        else if (key == kVendorNotice)
            field = &read.vendorNotice;
        else if (key == kVendorContact)
            field = &read.vendorContact;
        if (!field) continue;
        // A key that occurs twice takes its last value, since the field is emptied first. For
        // "databasePassword=abc" the line has 20 characters and eq is 16, so 4 are reserved for
        // the 3 of the value.
        if (field == &read.databasePassword) {
            wipeSecret(*field);
            // Room for the whole value up front, so appending never leaves a moved-out copy.
            field->reserve(line.size() - eq);
        } else {
            field->clear();
        }
        unescapeInto(line.mid(eq + 1), *field);
    }
    // Only after the loop: the lines are views into content.
    wipeSecret(content);
    return read.databasePassword.isEmpty() ? InstallationStatus::NoPassword
                                           : InstallationStatus::Ready;
}

}  // namespace

void wipeSecret(QString& secret)
{
    if (secret.data_ptr().isMutable()) {
        // Through the shared characters, so that no copy that shares them keeps the secret.
        volatile char16_t* p = secret.data_ptr().data();
        // volatile keeps the compiler from dropping these writes as useless just before the text
        // is released.
        for (qsizetype i = 0; i < secret.size(); ++i) p[i] = 0;
    }
    secret.clear();
}

InstallationStatus InstallationSettings::read(const QString& path)
{
    InstallationSettings found = *this;
    // Assigned, not wiped: found still shares its characters with this object, and wipeSecret()
    // would zero the password that must survive a missing or unreadable file.
    found.databasePassword = QString();  // the file's, or none
    const InstallationStatus status = readFile(path, found);
    // NoPassword counts as read too, so a file without a password leaves databasePassword empty
    // even if one was held before.
    if (status != InstallationStatus::Missing && status != InstallationStatus::Unreadable) {
        wipeSecret(databasePassword);
        *this = std::move(found);
    }
    return status;
}

bool InstallationSettings::load(const QString& path)
{
    InstallationSettings read;
    if (readFile(path, read) != InstallationStatus::Ready) {
        wipeSecret(read.databasePassword);
        return false;
    }
    wipeSecret(databasePassword);
    *this = std::move(read);
    return true;
}

bool InstallationSettings::save(const QString& path) const
{
    // The file is written anew from the six fields; comments and unknown keys of an earlier file
    // are not carried over.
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
    // NewOnly below refuses an existing file, so a leftover would block every later save.
    QFile::remove(temporary);  // left over from an interrupted save
    QFile file(temporary);
    // The permissions are given at creation, so the password is not written into a file that
    // others could already have opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    // Also where the umask would have left more than owner-only.
    bool ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
              file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    // Skipped when any step before failed, so the old file stays. std::rename replaces an existing
    // target, which QFile::rename refuses to do.
    ok = ok && std::rename(QFile::encodeName(temporary).constData(),
                           QFile::encodeName(path).constData()) == 0;
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

// The status is dropped: a missing or unreadable file also gives an empty text.
QString readDatabasePassword()
{
    InstallationSettings read;
    read.read(installationPath());
    return std::move(read.databasePassword);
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
    // 24 bytes divide evenly into groups of three, each giving four characters. The URL alphabet
    // has no backslash, so escaped() leaves the password unchanged.
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool prepareProgramFolder(const QString& folder, QString* message)
{
    const QString database = folder + QLatin1Char('/') + kDatabaseFileName;
    const QString installation = folder + QLatin1Char('/') + kInstallationFileName;
    const bool haveInstallation = QFileInfo::exists(installation);
    InstallationSettings settings;
    if (haveInstallation) {
        // NoPassword passes: the texts are kept, and whether a password may be generated depends
        // on the database check below.
        const InstallationStatus status = readFile(installation, settings);
        if (status == InstallationStatus::Missing || status == InstallationStatus::Unreadable) {
            *message = QStringLiteral("%1 cannot be read").arg(kInstallationFileName);
            return false;
        }
        // Whatever made it, the file holds the password: owner-only.
        QFile::setPermissions(installation, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Must precede the making of a password, as a fresh one would not open a database that is
    // already there.
    if (QFileInfo::exists(database)) {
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
    // Saved before the database is made: if a later step fails, the next run finds this password
    // and reuses it, whereas the other order could leave a database whose password is stored
    // nowhere.
    if (settings.databasePassword.isEmpty()) {
        settings.databasePassword = makeDatabasePassword();
        if (!settings.save(installation)) {
            *message = QStringLiteral("%1 cannot be written").arg(kInstallationFileName);
            return false;
        }
    }

    // Made under a temporary name, so a half-made database never sits under the real one.
    const QString temporary = database + QStringLiteral(".new");
    // An old journal under the temporary name would otherwise be taken by SQLite as belonging to
    // the new file.
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
    db::Connection connection;
    QString error;
    if (!connection.create(temporary, settings.databasePassword) ||
        !applySchema(connection, &error)) {
        // error is still empty when create() failed, as applySchema() was then not called; the
        // connection's own text stands in, taken before close().
        if (error.isEmpty())
            error = connection.lastError();
        connection.close();
        QFile::remove(temporary);
        *message = QStringLiteral("the database cannot be made: %1").arg(error);
        return false;
    }
    // Closed before the rename, so SQLite does not hold the file open under its temporary name.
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
