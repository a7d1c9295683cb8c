#pragma once

#include <QString>
#include <functional>

namespace hc::db {
class Recordset;
}

namespace hc::masterdata {

// The two master tables have no key the program uses: while a window shows one of them, a
// record's position in table order is its identity, and its grid writes row n back over
// record n.

// The shared recordset, or a closed one that finds nothing when start-up has set none.
db::Recordset& sharedRecords();

// How a grid of `rows` data rows is written over `records` records by position.
struct SavePlan {
    int overwrite = 0;  // rows 1 … overwrite go over records 1 … overwrite
    int append = 0;     // the rows after those become new records, in grid order
    int remove = 0;     // the records after those are deleted
};
SavePlan planPositionalSave(int rows, int records);

struct SaveOutcome {
    bool nothingToDo = false;  // neither rows nor records: nothing written, nothing to tell
    int failures = 0;          // writes that failed before the save was rolled back
    bool stored() const { return !nothingToDo && failures == 0; }
};

// Writes grid rows 1 … rows over the records of `records`, open on `table` by name, in one
// transaction, so that the table then holds exactly the grid's rows in grid order.
// writeRow(n) writes grid row n into the current record and returns how many of its writes
// failed. With stopAtFirstFailure the save ends at the first row that had a failure; otherwise
// every row is still written, so that the failures are all counted. Any failure (a refused
// append or delete, or a commit that fails, each count as one) rolls the whole save back, and
// the recordset is opened on the table anew so that it shows what the table holds.
SaveOutcome savePositionally(db::Recordset& records, const QString& table, int rows,
                             const std::function<int(int row)>& writeRow, bool stopAtFirstFailure);

// Appends one record to `records`, open on `table` by name, and has writeFields fill it, all
// in one transaction. writeFields returns how many of its writes failed. False when anything
// failed: then nothing is stored and the recordset is opened on the table anew.
bool appendRecord(db::Recordset& records, const QString& table,
                  const std::function<int()>& writeFields);

}  // namespace hc::masterdata
