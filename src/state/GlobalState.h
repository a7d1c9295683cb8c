#pragma once

#include "platform/report/ReportHolder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class QObject;

namespace hc {

namespace db {
class Connection;
class Recordset;
}  // namespace db

// One line of an order, or one 规格 (size) of a material.
struct OrderLine {
    QString 规格;
    float 换算数量 = 0.0f;
    QString 单位;
    QString 品名;
    float 数量 = 0.0f;
    double 日期 = 0.0;  // OLE automation date, time of day zero
    QString 出入库;     // "出库" or "入库"
};

// One order line as read by the quick edit window.
struct QuickEditRow {
    QString 合同ID;
    QString 出入库ID;
    QString 客户名称;
    QString 出入库;
    QString spare;  // read from nothing; stays empty
    double 日期 = 0.0;
    QString 品名;
    QString 规格;
    double 数量 = 0.0;
    double 换算数量 = 0.0;
    QString 单位;
};

// All state that outlives one window. Exactly one instance; only the user-interface thread
// touches it, and every window reads and writes its fields directly.
struct GlobalState {
    QString targetWindowName;
    db::Recordset* sharedRecordset = nullptr;
    std::int32_t contractWindowMode = 0;  // 0 add, 1 edit
    QString fieldTextBuffer;
    QStringList voiceLibraryNames;
    QString companyName;
    QString companyPhone;
    QString preparerName;
    QString userName;
    QString backupFolder;
    QString autoBackupSetting;
    QString passwordLoginSetting;
    QString voiceSettingText;
    QString loginPassword;
    float fieldRealBuffer = 0.0f;
    QString currentContractId;
    std::int32_t currentOrderIndex = 0;
    QString currentCustomerName;
    QList<OrderLine> orderLines;
    QList<OrderLine> materialSpecs;
    QStringList materialNames;
    std::int32_t contractOrderCount = 0;
    db::Connection* sharedConnection = nullptr;
    db::Recordset* periodRecordset = nullptr;
    db::Recordset* openingRecordset = nullptr;
    QObject* reportEventReceiver = nullptr;
    QStringList contractCustomerNames;
    QStringList contractIds;
    report::ReportHolder reportEngine;
    QString reportConnectionString;
    double settlementEnd = 0.0;
    double settlementStart = 0.0;
    double rentTotal = 0.0;
    double freightTotal = 0.0;
    double handlingTotal = 0.0;
    double receivedTotal = 0.0;
    double compensationTotal = 0.0;
    double quantityOnRent = 0.0;
    QString productNameBuffer;
    bool voiceEnabled = false;
    QList<QuickEditRow> quickEditRows;
    QString chosenMaterialName;
    double fieldDateBuffer = 0.0;
    std::int32_t failedLoginCount = 0;
};

GlobalState& globalState();
// Puts every field back to its start value (program start; tests between cases).
void resetGlobalState();

}  // namespace hc
