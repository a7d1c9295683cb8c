#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

namespace hc::db {

// One open, password-protected database file. Speaks in results, never in message boxes:
// the window that called decides what the user sees.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file with its password. Fails (and leaves the file as it was)
    // for a missing or zero-length file, a wrong password, a foreign or damaged file, and an
    // empty password. Never creates a file. readOnly opens the file without write access.
    bool open(const QString& path, const QString& password, bool readOnly = false);
    // Creates a new, empty encrypted database file (used by the install tool and tests only).
    bool create(const QString& path, const QString& password);
    bool isOpen() const;
    void close();

    // Runs one statement (or a script of statements when values is empty) with its values bound
    // in order to the "?" placeholders. True on success.
    bool execute(const QString& sql, const QVariantList& values = {});

    // Transactions for all-or-nothing saves. Nested begin() calls are refused.
    bool begin();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    QString lastError() const;
    QString path() const;
    sqlite3* handle() const;

private:
    sqlite3* db_ = nullptr;
    QString path_;
    QString lastError_;
};

// Rolls back unless committed before the scope is left.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool active() const;  // false when begin() failed
    bool commit();

private:
    Connection& connection_;
    bool active_ = false;
};

// The text that the report engine uses to open its own read-only connection to the database
// file. It carries the password, so it is never shown or logged.
QString makeConnectionText(const QString& path, const QString& password);
bool parseConnectionText(const QString& text, QString* path, QString* password);

// Date-time columns hold the ISO-8601 texts of hc::text::oleToIso (platform/text/OleDate.h).

}  // namespace hc::db
