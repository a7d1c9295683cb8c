#pragma once

#include <QString>

namespace hc::data {

// The settings of one installation, kept in the installation settings file of the program
// folder (installationPath(), Files.h), which only its owner may read: the database password
// and the texts that differ from vendor to vendor. The password is never shown or logged.
//
// The file is UTF-8 text of "key=value" lines; "#" starts a comment line; a backslash in a
// value is written "\\", a line break "\n", a carriage return "\r". Unknown keys are ignored.
//
// The password is read into one text and nowhere else (the file's bytes are wiped after
// reading); whoever takes it wipes it with wipeSecret() once the database is keyed.
enum class InstallationStatus {
    Ready,       // read, with a database password
    Missing,     // there is no file
    Unreadable,  // the file cannot be read (permissions, not a file)
    NoPassword,  // read, but it names no database password
};

struct InstallationSettings {
    QString databasePassword;
    QString supportContact;  // follows "数据库连接失败," and "忘记密码，"
    QString siteAddress;     // the vendor's web site, root address
    QString vendorName;
    QString vendorNotice;
    QString vendorContact;

    // False when the file cannot be read or holds no database password; the fields are
    // left as they were then.
    bool load(const QString& path);
    // Reads every field the file holds, also when it names no password, and tells what was
    // found. Fields the file does not name are left as they were; on Missing and Unreadable
    // nothing changes.
    InstallationStatus read(const QString& path);
    // Writes a new file under a temporary name with permissions 0600, syncs it and renames it
    // over the old one, so a full disk never leaves a half file and others can never read it.
    bool save(const QString& path) const;
};

// The database password from the installation settings file (installationPath()), read anew;
// empty when the file names none. The caller wipes it (wipeSecret) as soon as the database is
// keyed.
QString readDatabasePassword();

// Overwrites the characters of a secret text in place (every copy that shares them) and
// empties it. Texts from the program's own literals, which cannot be written, are emptied only.
void wipeSecret(QString& secret);

// The texts a fresh installation starts with, without a password; an installer replaces them.
InstallationSettings defaultInstallationSettings();

// A fresh database password: 192 random bits as 32 printable characters.
QString makeDatabasePassword();

// Readies a program folder: where it holds no database file, makes one with the schema.
// The texts and the password of an installation file already there are kept; what it lacks
// is filled in (a fresh password; the default texts when there is no file at all) and the
// file is made owner-only. An existing database is never touched. False, with a message,
// when the folder cannot be readied, also when a database exists without a password for it.
bool prepareProgramFolder(const QString& folder, QString* message);

}  // namespace hc::data
