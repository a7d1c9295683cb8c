/*
 * One pass over the rows skips those with another 品名 and returns at the first conflict, so the
 * caller gets a single message, or a null text when nothing clashes.
 */
#include "MaterialChecks.h"

namespace hc::masterdata {

QString materialInputRefusal(const QString& typed品名, const QString& typed规格,
                             const QString& typed计费单位, const QList<MaterialGridRow>& rows)
{
    const QString name = typed品名.trimmed();
    const QString variant = typed规格.trimmed();
    const QString unit = typed计费单位.trimmed();
    for (int i = 0; i < rows.size(); ++i) {
        const MaterialGridRow& row = rows[i];
        if (row.品名 != name) continue;
        // Element 0 is reported as row 1: the header takes grid row 0, so the number in the
        // message is the grid row to look at.
        const QString number = QString::number(i + 1);
        // The unit comes first: a row with the same 规格 and another unit names the unit.
        if (row.计费单位 != unit)
            return QStringLiteral("第 ") + number + QStringLiteral(" 行的计费单位 ") +
                   row.计费单位 + QStringLiteral("您输入的计费单位 ") + unit +
                   QStringLiteral(
                       " 不一至，请重新修改，不同规格但同一种品名下的计费单位和默认租金应该是相同"
                       "的");
        if (row.规格 == variant)
            return QStringLiteral("第 ") + number + QStringLiteral(" 行的规格 ") + row.规格 +
                   QStringLiteral("与您输入的规格重复！");
    }
    return {};
}

}  // namespace hc::masterdata
