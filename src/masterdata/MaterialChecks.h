#pragma once

#include <QList>
#include <QString>

namespace hc::masterdata {

// What the input check reads of one catalogue grid row.
struct MaterialGridRow {
    QString 品名;
    QString 规格;
    QString 计费单位;
};

// The rule of the catalogue: within one 品名 every 规格 carries the same 计费单位, and a 规格
// occurs once per 品名. Checks the typed 品名, 规格 and 计费单位 against the grid rows (element
// i is grid row i + 1), in grid order, and returns the message for the first row that breaks
// the rule, or an empty text when the input passes.
//
// The typed texts are compared as they will be stored: without leading and trailing blanks,
// as adding a material stores them; the rows' texts as they stand, as saving the grid stores
// them. So a blank at the end of a typed text cannot slip a second 规格 or 计费单位 in.
QString materialInputRefusal(const QString& typed品名, const QString& typed规格,
                             const QString& typed计费单位, const QList<MaterialGridRow>& rows);

}  // namespace hc::masterdata
