#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;

namespace hc::db {

class Recordset;

// One open, password-protected database file. Speaks in results, never in message boxes:
// the window that called decides what the user sees. lastError() tells developers what went
// wrong; it never holds the password.
//
// Every connection runs with journal_mode=DELETE, synchronous=EXTRA and cell_size_check=ON:
// a transaction is whole or absent after a crash, and the closed database is one file. So
// each statement outside a transaction is synced to disk on its own (milliseconds each);
// code that writes many rows or fields runs them in one Transaction.
//
// The engine is SQLCipher 3.4 on SQLite 3.15: no window functions, no table-valued pragma
// functions, no RETURNING or UPSERT.
//
// Values bound to "?": null QVariant → NULL; bool and whole numbers → integer; double → real;
// float → the decimal value of its shortest text; QString → text; QDate → "yyyy-MM-dd
// 00:00:00" and QDateTime → "yyyy-MM-dd HH:mm:ss", the stored form of date-time columns, so
// they compare with stored dates (pass an OLE date as QDate or as hc::text::oleToIso text);
// QByteArray → blob. The number of values must match the placeholders.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file with its password. Fails (and leaves the file as it was)
    // for a missing or zero-length file, a wrong password, a foreign or damaged file, and an
    // empty password; the reason goes to lastError() and to standard error (never the
    // password). Never creates a file. readOnly opens the file without write access.
    bool open(const QString& path, const QString& password, bool readOnly = false);
    // Creates a new, empty encrypted database file (used by the install tool and tests only),
    // owner-only (0600), and leaves it open. Fails for an existing file, which stays as it was.
    bool create(const QString& path, const QString& password);
    bool isOpen() const;
    // True when no write can be stored: the open file is read-only for this process (its
    // permissions, a read-only file system) or its folder takes no new file, so no journal.
    // For telling the user why a save failed.
    bool isReadOnly() const;
    void close();

    // Runs one statement (or a script of statements when values is empty) with its values bound
    // in order to the "?" placeholders. True on success. With values, a text holding a second
    // statement is refused; a script's statements may take no values. A statement with values
    // stays prepared for the next run of the same text (a save runs one text per row), a few
    // texts at a time, until the connection closes.
    bool execute(const QString& sql, const QVariantList& values = {});

    // Transactions for all-or-nothing saves. Nested begin() calls are refused. begin() takes the
    // write lock at once (BEGIN IMMEDIATE). Closing the connection rolls an open one back.
    bool begin();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    QString lastError() const;
    QString path() const;
    sqlite3* handle() const;

    // Recordsets open on a table of this connection keep written values until they move or
    // close. Those values are stored before any statement of the connection runs (execute,
    // begin, commit, rollback, a recordset's open, a report's reading) and when it closes, so
    // every statement sees them. False when a recordset's store was refused (its lastError()
    // says why); commit() then fails too, so a save is never committed without them.
    bool storePendingWrites();

    // The open connection on this database file that was opened with this password, or
    // nullptr. Readers that are handed a connection text (the report engine) read over it, so
    // the key is derived once per program run. Only the user-interface thread opens and closes
    // connections.
    static Connection* findOpen(const QString& path, const QString& password);
    // The same, for the keyed digest of the password that connectionText() carries.
    static Connection* findOpenByTag(const QString& path, const QByteArray& tag);

    // A connection text (see makeConnectionText) that names this open connection by a digest
    // of its password under a key drawn for this run, so that the program need not keep the
    // password for its reports: the report engine reads over this connection, and fails while
    // it is closed. Empty while the connection is not open.
    QString connectionText() const;

private:
    friend class Recordset;
    void addRecordset(Recordset* recordset);
    void removeRecordset(Recordset* recordset);
    void rowsRenumbered();  // after a VACUUM: the recordsets read their rows' rowids again
    void opened(const QString& path, const QString& password);
    struct CachedStatement;
    std::vector<std::unique_ptr<CachedStatement>> statements_;  // the latest last

    sqlite3* db_ = nullptr;
    QString path_;
    QString lastError_;
    std::vector<Recordset*> recordsets_;  // open on a table of this connection
    QString canonicalPath_;
    QByteArray passwordTag_;  // a keyed digest of the password, never the password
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
// file. It carries the password, so it is never shown or logged. Form: "hc-db;path=…;
// password=…" with both values percent-encoded, so any character survives. Parsing refuses any
// other text and leaves the outputs untouched then.
QString makeConnectionText(const QString& path, const QString& password);
// With tag given, a text made by Connection::connectionText() is taken too: *password is then
// empty and *tag holds the digest; else *tag is emptied.
bool parseConnectionText(const QString& text, QString* path, QString* password,
                         QByteArray* tag = nullptr);

// Date-time columns hold the ISO-8601 texts of hc::text::oleToIso (platform/text/OleDate.h).

}  // namespace hc::db
