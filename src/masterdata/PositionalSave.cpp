#include "PositionalSave.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "state/GlobalState.h"

#include <QtGlobal>

namespace hc::masterdata {

db::Recordset& sharedRecords()
{
    static db::Recordset unattached;
    db::Recordset* shared = globalState().sharedRecordset;
    return shared ? *shared : unattached;
}

SavePlan planPositionalSave(int rows, int records)
{
    rows = qMax(rows, 0);
    records = qMax(records, 0);
    SavePlan plan;
    plan.overwrite = qMin(rows, records);
    plan.append = rows - plan.overwrite;
    plan.remove = records - plan.overwrite;
    return plan;
}

namespace {

// Runs work inside one transaction of the recordset's connection and commits when it reports
// no failure. Returns the failures, counting a transaction that cannot begin or commit as one.
// After a rollback the recordset's rows no longer match the table, so it is opened anew.
int inOneTransaction(db::Recordset& records, const QString& table, const std::function<int()>& work)
{
    db::Connection* connection = records.connection();
    if (!connection || !connection->isOpen()) return 1;
    int failures = 0;
    bool committed = false;
    {
        db::Transaction transaction(*connection);
        if (!transaction.active()) return 1;
        failures = work();
        if (failures == 0) {
            committed = transaction.commit();
            if (!committed) failures = 1;
        }
    }
    if (!committed) records.open(table, db::Recordset::TableName);
    return failures;
}

}  // namespace

SaveOutcome savePositionally(db::Recordset& records, const QString& table, int rows,
                             const std::function<int(int row)>& writeRow, bool stopAtFirstFailure)
{
    SaveOutcome outcome;
    const SavePlan plan = planPositionalSave(rows, records.recordCount());
    if (plan.overwrite == 0 && plan.append == 0 && plan.remove == 0) {
        outcome.nothingToDo = true;
        return outcome;
    }
    outcome.failures = inOneTransaction(records, table, [&] {
        int failures = 0;
        const auto stop = [&] { return stopAtFirstFailure && failures > 0; };
        for (int row = 1; row <= plan.overwrite && !stop(); ++row) {
            if (records.moveTo(row - 1))
                failures += writeRow(row);
            else
                ++failures;
        }
        for (int row = plan.overwrite + 1; row <= rows && !stop(); ++row) {
            if (records.addNew())
                failures += writeRow(row);
            else
                ++failures;
        }
        // Each deletion lets the next record take the position.
        for (int i = 0; i < plan.remove && !stop(); ++i) {
            if (!records.moveTo(plan.overwrite + plan.append) || !records.deleteCurrent())
                ++failures;
        }
        return failures;
    });
    return outcome;
}

bool appendRecord(db::Recordset& records, const QString& table,
                  const std::function<int()>& writeFields)
{
    return inOneTransaction(records, table, [&] {
               // The appended record comes last and is current.
               if (!records.addNew() || !records.moveLast()) return 1;
               return writeFields();
           }) == 0;
}

}  // namespace hc::masterdata
