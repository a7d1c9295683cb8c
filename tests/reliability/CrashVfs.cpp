/*
 * Puts its own method tables in front of SQLite's default VFS. vfsOpen opens the real file in
 * memory directly behind a File and hands SQLite the shared methods table; later calls on that
 * file enter here and reach the real one through inner(). Writes, truncations, syncs and deletions
 * pass through changing(), which counts them while armed and kills at the chosen one. The counters
 * are plain globals shared by all open files, so a database and its journal form one sequence, and
 * nothing guards them against a second thread.
 */
#include "CrashVfs.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace hc::test::crashvfs {

namespace {

bool armed = false;
bool killAfterwards = false;
int counted = 0;
// 0 never matches, because counted is already 1 when the first call is compared.
int killAt = 0;

// SIGKILL cannot be caught, so no destructor, exit handler or SQLite rollback gets to tidy the
// files.
void die()
{
    ::kill(::getpid(), SIGKILL);
}

// Every call that changes the files on disk runs through here.
template <typename Call>
int changing(Call call)
{
    // After arm(3, false) calls 1 and 2 run and the third dies before it starts; with true the
    // third runs first, and the process dies whatever it returned. Unarmed calls are not counted.
    const bool last = armed && ++counted == killAt;
    if (last && !killAfterwards) die();
    const int rc = call();
    if (last) die();
    return rc;
}

sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs;
sqlite3_io_methods methods;

// The file as SQLite sees it: our methods in front, the real file's structure behind them.
struct File {
    // Must stay the first member: SQLite holds a sqlite3_file*, and inner() casts it back to
    // File*.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* inner(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->real;
}

int fileClose(sqlite3_file* f)
{
    sqlite3_file* r = inner(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return inner(f)->pMethods->xRead(inner(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    return changing([&] { return inner(f)->pMethods->xWrite(inner(f), buffer, amount, offset); });
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return changing([&] { return inner(f)->pMethods->xTruncate(inner(f), size); });
}
int fileSync(sqlite3_file* f, int flags)
{
    return changing([&] { return inner(f)->pMethods->xSync(inner(f), flags); });
}
int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int fileLock(sqlite3_file* f, int level)
{
    return inner(f)->pMethods->xLock(inner(f), level);
}
int fileUnlock(sqlite3_file* f, int level)
{
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int fileSectorSize(sqlite3_file* f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int fileDeviceCharacteristics(sqlite3_file* f)
{
    // SQLite plans its journal writes and syncs by this answer and the sector size; passing on the
    // real ones keeps the counted sequence as it would be without this VFS.
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
// Shared memory (WAL) and memory maps are not used by the program's journal mode; passed on
// as they are, so that nothing else behaves differently.
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f)
{
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return inner(f)->pMethods->xFetch(inner(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p)
{
    return inner(f)->pMethods->xUnfetch(inner(f), offset, p);
}

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    // The first byte after File, inside the block SQLite allocated from szOsFile. With 8-byte
    // pointers File takes 16 bytes, so the real structure starts at offset 16.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    // SQLite calls xClose only when pMethods is set: set it only on a real file that opened.
    f->pMethods = (rc == SQLITE_OK && file->real->pMethods) ? &methods : nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // With a rollback journal in delete mode, removing the journal is what commits, so a kill
    // before or after this call can decide between old and new content.
    return changing([&] { return real->xDelete(real, name, syncDir); });
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return real->xAccess(real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return real->xFullPathname(real, name, size, out);
}

}  // namespace

void install()
{
    // Has to be looked up before ours is registered as the default; a second install() would find
    // vfs itself and every forwarded call would recurse.
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;  // dlopen, randomness, sleep, time and the rest are the real ones
    // Version 1 makes SQLite ignore the later fields copied from the real VFS.
    vfs.iVersion = 1;
    vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
    vfs.zName = "hc-crash";
    vfs.pNext = nullptr;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;

    std::memset(&methods, 0, sizeof methods);
    // Version 3 announces the shared memory and fetch methods, so those must be filled in too.
    methods.iVersion = 3;
    methods.xClose = fileClose;
    methods.xRead = fileRead;
    methods.xWrite = fileWrite;
    methods.xTruncate = fileTruncate;
    methods.xSync = fileSync;
    methods.xFileSize = fileSize;
    methods.xLock = fileLock;
    methods.xUnlock = fileUnlock;
    methods.xCheckReservedLock = fileCheckReservedLock;
    methods.xFileControl = fileControl;
    methods.xSectorSize = fileSectorSize;
    methods.xDeviceCharacteristics = fileDeviceCharacteristics;
    methods.xShmMap = fileShmMap;
    methods.xShmLock = fileShmLock;
    methods.xShmBarrier = fileShmBarrier;
    methods.xShmUnmap = fileShmUnmap;
    methods.xFetch = fileFetch;
    methods.xUnfetch = fileUnfetch;
    // The 1 makes it the default, so databases opened without naming a VFS come through here.
    if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK) std::abort();
}

void arm(int at, bool afterwards)
{
    counted = 0;
    killAt = at;
    killAfterwards = afterwards;
    armed = true;
}

int disarm()
{
    // The count stays readable until the next arm() resets it.
    armed = false;
    return counted;
}

}  // namespace hc::test::crashvfs
