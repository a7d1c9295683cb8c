#pragma once

#include <QList>
#include <QString>

namespace hc::db {
class Recordset;
}

namespace hc::masterdata {

// A contract as the contract window shows it; the prices are the grid cells' texts.
struct ContractHeader {
    QString 合同ID;
    QString 建筑单位名称;
    double 合同开始日期 = 0.0;  // OLE automation date
};

struct ContractRentLine {
    QString 材料名称;
    QString 材料租金;
    QString 单位2;
};

struct ContractCompensationLine {
    QString 赔偿材料名称;
    QString 赔偿类型;
    QString 赔偿价格;
    QString 单位1;
};

// A price cell's text as the single that is stored: an empty cell gives 0, and so does a text
// that is no number.
float contractPrice(const QString& cellText);

// True when 合同基本信息 holds a header with this identifier; false also when the table cannot
// be read. Runs through the recordset, which is closed afterwards.
bool contractHeaderExists(db::Recordset& records, const QString& contractId);

// A new 合同ID of the usual form that no stored header carries yet: two contracts under one
// identifier would share each other's price lines, orders and payments.
QString newContractId(db::Recordset& records);

// Stores a contract through the recordset, in one transaction of its connection: the header,
// then every rent line, then every compensation line, each list in the order given. A rent line
// leaves the compensation columns without value and the other way round. With replacedId not
// empty, the header and the price lines under that identifier are deleted first.
//
// Either the whole contract is stored (or replaced) or nothing changes; false then, with the
// database's reason in *error for the developer.
bool storeContract(db::Recordset& records, const ContractHeader& header,
                   const QList<ContractRentLine>& rents,
                   const QList<ContractCompensationLine>& compensations, const QString& replacedId,
                   QString* error = nullptr);

}  // namespace hc::masterdata
