#pragma once

#include <QString>

namespace hc::state {

// Names under which the windows are registered (platform/ui/WindowRegistry.h). The contract
// chooser opens its target by the target window's title.
inline const QString kTitleOrderEntry = QStringLiteral("出租单录入");
inline const QString kTitleContract = QStringLiteral("合同管理");
inline const QString kTitlePayments = QStringLiteral("收付款管理");

inline const QString kContractPickerWindow = QStringLiteral("ContractPickerWindow");
inline const QString kContractWindow = QStringLiteral("ContractWindow");
inline const QString kMaterialWindow = QStringLiteral("MaterialWindow");
inline const QString kCompensationTypeWindow = QStringLiteral("CompensationTypeWindow");
inline const QString kSettingsWindow = QStringLiteral("SettingsWindow");
inline const QString kSettlementWindow = QStringLiteral("SettlementWindow");
inline const QString kAboutWindow = QStringLiteral("AboutWindow");
inline const QString kQuickEditWindow = QStringLiteral("QuickEditWindow");

}  // namespace hc::state
