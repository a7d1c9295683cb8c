#include "Connection.h"

#include "Recordset.h"
#include "Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace hc::db {

namespace {

// Removes the password bytes from memory once SQLCipher has taken them.
void wipe(QByteArray& bytes)
{
    volatile char* p = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        p[i] = 0;
    bytes.clear();
}

bool keyHandle(sqlite3* db, const QString& password)
{
    QByteArray key = password.toUtf8();
    const bool ok = sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK;
    wipe(key);
    return ok;
}

// One statement without values, its rows dropped.
bool run(sqlite3* db, const char* sql, QString* error)
{
    detail::Statement st;
    if (sqlite3_prepare_v2(db, sql, -1, st.out(), nullptr) != SQLITE_OK) {
        *error = detail::errorText(db);
        return false;
    }
    return detail::runToEnd(db, st.get(), error);
}

// The settings every connection runs with: a transaction is whole or absent after a crash or
// a power cut, the closed database is a single file, and a damaged page is noticed when read.
bool applyFileSettings(sqlite3* db, bool readOnly, QString* error)
{
    sqlite3_busy_timeout(db, 5000);
    if (!readOnly && !run(db, "PRAGMA journal_mode=DELETE", error))
        return false;
    return run(db, "PRAGMA synchronous=EXTRA", error) &&
           run(db, "PRAGMA cell_size_check=ON", error);
}

const QString kTextPrefix = QStringLiteral("hc-db");

// A failed open says why on standard error, so whoever supports the installation can tell a
// missing file from a wrong password. Reasons name the file, never the password.
bool openFailed(const QString& path, const QString& reason)
{
    std::fprintf(stderr, "hechuan: the database %s cannot be opened: %s\n",
                 QFile::encodeName(path).constData(), reason.toLocal8Bit().constData());
    return false;
}

// Why the first read of a keyed file failed. SQLCipher cannot tell a wrong password from a
// damaged file, but an unencrypted SQLite file shows itself by its header.
QString firstReadFailure(const QString& path, const QString& error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16))
        return QStringLiteral("the file is an unencrypted SQLite database, not this program's");
    return QStringLiteral(
               "the password does not fit the file, or the file is not this "
               "program's database, or it is damaged (%1)")
        .arg(error);
}

// True when the folder can take a new file (the journal of a write). An unnamed temporary file
// is made and dropped at once, so nothing is left behind and no lock on the database is
// touched. A file system that knows no unnamed files counts as writable.
bool folderTakesFiles(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno != EACCES && errno != EPERM && errno != EROFS;
}

// The connections open in this process, for findOpen().
std::vector<Connection*>& openConnections()
{
    static std::vector<Connection*> connections;
    return connections;
}

// A digest of the password under a key drawn at random for this run: connections compare
// passwords by it without keeping one.
QByteArray passwordTag(const QString& password)
{
    static const QByteArray secret = [] {
        QByteArray bytes(32, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 8);
        return bytes;
    }();
    QByteArray key = password.toUtf8();
    const QByteArray tag =
        QMessageAuthenticationCode::hash(key, secret, QCryptographicHash::Sha256);
    wipe(key);
    return tag;
}

}  // namespace

// A statement that execute ran, kept prepared for the next run of its text.
struct Connection::CachedStatement {
    QString sql;
    detail::Statement statement;
};

namespace {
constexpr std::size_t kCachedStatements = 8;
}

Connection::Connection() = default;

Connection::~Connection() { close(); }

bool Connection::open(const QString& path, const QString& password, bool readOnly)
{
    close();
    lastError_.clear();
    const auto fail = [&](const QString& reason) {
        lastError_ = reason;
        return openFailed(path, reason);
    };
    if (password.isEmpty()) return fail(QStringLiteral("no database password is set"));
    const QFileInfo info(path);
    if (!info.exists()) return fail(QStringLiteral("the database file does not exist"));
    if (!info.isFile()) return fail(QStringLiteral("the database path is not a file"));
    // SQLite would take an empty file for a new, empty database.
    if (info.size() == 0) return fail(QStringLiteral("the database file is empty"));

    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (!info.isReadable())
        return fail(QStringLiteral("the database file may not be read (its permissions)"));
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString reason = detail::errorText(db);
        sqlite3_close(db);
        return fail(QStringLiteral("the database file cannot be opened: ") + reason);
    }
    sqlite3_extended_result_codes(db, 1);
    if (!keyHandle(db, password)) {
        const QString reason = detail::errorText(db);
        sqlite3_close(db);
        return fail(QStringLiteral("the key cannot be set: ") + reason);
    }
    // SQLCipher takes any key and only fails at the first read: read before anything else,
    // so a wrong password, a foreign or a damaged file fail here and nothing was written.
    QString error;
    if (!run(db, "SELECT count(*) FROM sqlite_master", &error)) {
        sqlite3_close(db);  // before the file is read on its own
        return fail(firstReadFailure(path, error));
    }
    if (!applyFileSettings(db, readOnly, &error)) {
        sqlite3_close(db);
        return fail(QStringLiteral("the file settings cannot be applied: ") + error);
    }
    db_ = db;
    path_ = path;
    opened(path, password);
    return true;
}

bool Connection::create(const QString& path, const QString& password)
{
    close();
    lastError_.clear();
    if (password.isEmpty()) {
        lastError_ = QStringLiteral("no database password is set");
        return false;
    }
    // Made here, owner-only, so that neither the file nor its journal (which SQLite gives the
    // permissions of the file) is ever readable by others; an existing file is never touched.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        lastError_ = QFileInfo::exists(path) ? QStringLiteral("the file exists already")
                                             : QStringLiteral("the file cannot be created");
        return false;
    }
    ::close(fd);

    sqlite3* db = nullptr;
    QString error;
    bool ok = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    if (ok) {
        sqlite3_extended_result_codes(db, 1);
        ok = keyHandle(db, password);
    }
    // The first write lays down the encrypted header, so the file is a database from now on.
    ok = ok && applyFileSettings(db, false, &error) &&
         run(db, "PRAGMA user_version=1", &error) && run(db, "PRAGMA user_version=0", &error);
    if (!ok) {
        lastError_ = error.isEmpty() ? detail::errorText(db) : error;
        sqlite3_close(db);
        QFile::remove(path);
        return false;
    }
    db_ = db;
    path_ = path;
    opened(path, password);
    return true;
}

bool Connection::isOpen() const { return db_ != nullptr; }

bool Connection::isReadOnly() const
{
    if (!db_) return false;
    // SQLite opens a file it may not write (its permissions, a read-only file system)
    // read-only without a word; a folder that takes no new file refuses every journal.
    return sqlite3_db_readonly(db_, "main") == 1 ||
           !folderTakesFiles(QFileInfo(path_).absolutePath());
}

void Connection::close()
{
    if (!db_)
        return;
    // Recordsets store what they hold and give up their statements, so the file is released.
    storePendingWrites();
    for (Recordset* r : std::exchange(recordsets_, {})) r->releaseConnection();
    auto& all = openConnections();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    passwordTag_.clear();
    canonicalPath_.clear();
    statements_.clear();
    // A transaction still open is rolled back by the close.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

bool Connection::execute(const QString& sql, const QVariantList& values)
{
    lastError_.clear();
    if (!db_) {
        lastError_ = QStringLiteral("the connection is not open");
        return false;
    }
    storePendingWrites();
    if (!values.isEmpty()) {
        auto cached = std::find_if(statements_.begin(), statements_.end(),
                                   [&sql](const auto& c) { return c->sql == sql; });
        if (cached == statements_.end()) {
            auto made = std::make_unique<CachedStatement>();
            if (!detail::prepareOne(db_, sql, made->statement, &lastError_)) return false;
            made->sql = sql;
            if (statements_.size() == kCachedStatements) statements_.erase(statements_.begin());
            statements_.push_back(std::move(made));
            cached = statements_.end() - 1;
        }
        sqlite3_stmt* st = (*cached)->statement.get();
        const bool ok = detail::bindAll(st, values, &lastError_) &&
                        detail::runToEnd(db_, st, &lastError_);
        // Reset at once, so that the kept statement holds no lock and no bound value.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return ok;
    }
    // A script: statement after statement, none of them with placeholders.
    const QByteArray utf8 = sql.toUtf8();
    const char* next = utf8.constData();
    const char* end = next + utf8.size();
    bool any = false;
    while (next < end) {
        detail::Statement st;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, next, int(end - next), st.out(), &tail) != SQLITE_OK) {
            lastError_ = detail::errorText(db_);
            return false;
        }
        next = tail;
        if (!st)
            continue;  // blanks or a comment
        any = true;
        if (sqlite3_bind_parameter_count(st.get()) > 0) {
            lastError_ = QStringLiteral("the statement takes values, none were given");
            return false;
        }
        if (!detail::runToEnd(db_, st.get(), &lastError_))
            return false;
        if (detail::renumbersRows(st.get())) rowsRenumbered();
    }
    if (!any) {
        lastError_ = QStringLiteral("the SQL text holds no statement");
        return false;
    }
    return true;
}

bool Connection::begin()
{
    lastError_.clear();
    if (!db_) {
        lastError_ = QStringLiteral("the connection is not open");
        return false;
    }
    if (inTransaction()) {
        lastError_ = QStringLiteral("a transaction is open already");
        return false;
    }
    storePendingWrites();  // written before the transaction, so stored outside it
    // IMMEDIATE takes the write lock now, so the save cannot fail half-way for a lock.
    return run(db_, "BEGIN IMMEDIATE", &lastError_);
}

bool Connection::commit()
{
    lastError_.clear();
    if (!inTransaction()) {
        lastError_ = QStringLiteral("no transaction is open");
        return false;
    }
    if (!storePendingWrites()) {
        lastError_ = QStringLiteral("a written value was refused, nothing is committed");
        return false;
    }
    return run(db_, "COMMIT", &lastError_);
}

bool Connection::rollback()
{
    lastError_.clear();
    if (!inTransaction()) {
        lastError_ = QStringLiteral("no transaction is open");
        return false;
    }
    storePendingWrites();  // so that the rollback takes them back with the rest
    return run(db_, "ROLLBACK", &lastError_);
}

bool Connection::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

QString Connection::lastError() const { return lastError_; }

QString Connection::path() const { return path_; }

sqlite3* Connection::handle() const { return db_; }

bool Connection::storePendingWrites()
{
    bool ok = true;
    for (Recordset* r : recordsets_) ok = r->storePending() && ok;
    return ok;
}

Connection* Connection::findOpen(const QString& path, const QString& password)
{
    if (password.isEmpty()) return nullptr;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return nullptr;
    QByteArray tag;
    for (Connection* c : openConnections()) {
        if (c->canonicalPath_ != canonical) continue;
        if (tag.isEmpty()) tag = passwordTag(password);
        if (c->passwordTag_ == tag) return c;
    }
    return nullptr;
}

void Connection::opened(const QString& path, const QString& password)
{
    canonicalPath_ = QFileInfo(path).canonicalFilePath();
    passwordTag_ = passwordTag(password);
    openConnections().push_back(this);
}

void Connection::addRecordset(Recordset* recordset)
{
    if (std::find(recordsets_.begin(), recordsets_.end(), recordset) == recordsets_.end())
        recordsets_.push_back(recordset);
}

void Connection::rowsRenumbered()
{
    for (Recordset* r : recordsets_) r->readRowids();
}

void Connection::removeRecordset(Recordset* recordset)
{
    recordsets_.erase(std::remove(recordsets_.begin(), recordsets_.end(), recordset),
                      recordsets_.end());
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    active_ = connection_.begin();
}

Transaction::~Transaction()
{
    // SQLite may have rolled back on its own after a failed statement; only an open
    // transaction is rolled back here.
    if (active_ && connection_.inTransaction())
        connection_.rollback();
}

bool Transaction::active() const { return active_; }

bool Transaction::commit()
{
    if (!active_)
        return false;
    if (!connection_.commit())
        return false;
    active_ = false;
    return true;
}

QString makeConnectionText(const QString& path, const QString& password)
{
    return kTextPrefix + QStringLiteral(";path=") +
           QString::fromLatin1(QUrl::toPercentEncoding(path)) + QStringLiteral(";password=") +
           QString::fromLatin1(QUrl::toPercentEncoding(password));
}

QString Connection::connectionText() const
{
    if (!db_) return {};
    return kTextPrefix + QStringLiteral(";path=") +
           QString::fromLatin1(QUrl::toPercentEncoding(path_)) + QStringLiteral(";tag=") +
           QString::fromLatin1(passwordTag_.toHex());
}

Connection* Connection::findOpenByTag(const QString& path, const QByteArray& tag)
{
    if (tag.isEmpty()) return nullptr;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return nullptr;
    for (Connection* c : openConnections())
        if (c->canonicalPath_ == canonical && c->passwordTag_ == tag) return c;
    return nullptr;
}

bool parseConnectionText(const QString& text, QString* path, QString* password, QByteArray* tag)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.isEmpty() || parts.first() != kTextPrefix)
        return false;
    QString p, w;
    QByteArray t;
    bool havePath = false, havePassword = false, haveTag = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            return false;
        const QString key = part.left(eq);
        const QString value = QUrl::fromPercentEncoding(part.mid(eq + 1).toUtf8());
        if (key == QLatin1String("path") && !havePath) {
            p = value;
            havePath = true;
        } else if (key == QLatin1String("password") && !havePassword) {
            w = value;
            havePassword = true;
        } else if (key == QLatin1String("tag") && tag && !haveTag) {
            t = QByteArray::fromHex(value.toLatin1());
            haveTag = !t.isEmpty();
            if (!haveTag) return false;
        } else {
            return false;
        }
    }
    if (!havePath || p.isEmpty() || havePassword == haveTag)
        return false;
    *path = p;
    *password = w;
    if (tag) *tag = t;
    return true;
}

}  // namespace hc::db
