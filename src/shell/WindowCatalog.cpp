/*
 * Connects window names with factories, so that one window can open another by name without
 * including its header. Nothing is built here: a factory makes a new window when it is called. The
 * names come from state/WindowNames.h, and opener and registration must use the same constant.
 */
#include "WindowCatalog.h"

#include "AboutWindow.h"
#include "SettingsWindow.h"
#include "masterdata/CompensationTypeWindow.h"
#include "masterdata/ContractPickerWindow.h"
#include "masterdata/ContractWindow.h"
#include "masterdata/MaterialWindow.h"
#include "orders/OrderEntryWindow.h"
#include "orders/PaymentWindow.h"
#include "orders/QuickEditWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "settlement/SettlementWindow.h"
#include "state/WindowNames.h"

namespace hc::shell {

using namespace state;

// Runs once from runProgram, before start-up opens the login window.
void registerProgramWindows()
{
    // Each window joins the catalogue as it is built.
    ui::registerWindow(kSettingsWindow, [] { return std::make_unique<SettingsWindow>(); });
    ui::registerWindow(kAboutWindow, [] { return std::make_unique<AboutWindow>(); });
    ui::registerWindow(kContractPickerWindow,
                       [] { return std::make_unique<masterdata::ContractPickerWindow>(); });
    // The contract window has two names. It is registered here under its own name and in the next
    // call under the title 合同管理, so a change of its factory belongs in both places.
    ui::registerWindow(kContractWindow,
                       [] { return std::make_unique<masterdata::ContractWindow>(); });
    // The chooser's targets, by the titles the main window leaves for it.
    ui::registerWindow(kTitleContract,
                       [] { return std::make_unique<masterdata::ContractWindow>(); });
    // Order entry, like payments below, is registered under its title only.
    ui::registerWindow(kTitleOrderEntry,
                       [] { return std::make_unique<orders::OrderEntryWindow>(); });
    ui::registerWindow(kMaterialWindow,
                       [] { return std::make_unique<masterdata::MaterialWindow>(); });
    ui::registerWindow(kCompensationTypeWindow,
                       [] { return std::make_unique<masterdata::CompensationTypeWindow>(); });
    // Receipts and payments, a target of the chooser.
    ui::registerWindow(kTitlePayments, [] { return std::make_unique<orders::PaymentWindow>(); });
    ui::registerWindow(kQuickEditWindow,
                       [] { return std::make_unique<orders::QuickEditWindow>(); });
    ui::registerWindow(kSettlementWindow,
                       [] { return std::make_unique<settlement::SettlementWindow>(); });
}

}  // namespace hc::shell
