#pragma once

// A test-only SQLite VFS over the default one, below SQLCipher's encryption: it counts the
// calls that change what is on disk (file writes, truncations and syncs, and file deletions)
// and kills the process with SIGKILL at the N-th of them, before that call runs, as a power
// cut or a kill at that moment would leave the files.

namespace hc::test::crashvfs {

// Registers the VFS as the process's default. Call once, before any database is opened.
void install();
// From now on counts from zero and kills at call number killAt (1-based): before the call
// runs, or with afterwards right after it returned. 0 only counts.
void arm(int killAt, bool afterwards = false);
// Stops counting and returns how many calls were counted since arm().
int disarm();

}  // namespace hc::test::crashvfs
