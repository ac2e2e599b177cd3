/*
 * Fans three program-level calls out to the trade features: registration, main form hooks and
 * message families. It keeps no state, so a feature is wired in by adding its call to each of the
 * three that it needs.
 */
#include "trade/Trade.h"

#include "trade/BK_Menu.h"
#include "trade/CY_MoneyMenu.h"
#include "trade/CY_Trade.h"
#include "trade/CY_TradeMenu.h"
#include "trade/HL_Shop.h"
#include "trade/HL_ShoppingManager.h"
#include "trade/MoneyServices.h"
#include "trade/PaidServices.h"
#include "trade/PaidServicesInstall.h"
#include "trade/PetUtensilStalls.h"
#include "trade/RE_BuyItemStallForm.h"
#include "trade/RE_ItemStallForm.h"
#include "trade/StorageServices.h"

void InstallTradeFolder() {
  // Installs the item stall and the buyers' stall too, so they have no call here, though their
  // messages are registered separately below.
  InstallTrade();
  InstallPetUtensilStalls();
  InstallNpcShops();
  InstallBoards();
  InstallMoneyServices();
  InstallItemMall();
  InstallPaidServices();
  InstallStorageServices();
}

void SetUpTradeFolder(TForm1& form) {
  // Assigns its input hooks on the form outright, so a later step setting the same hook would
  // replace it.
  SetUpTrade(form);
  SetUpMoneyServices(form);
  SetUpItemMall(form);
  SetUpPaidServices(form);
  SetUpStorageServices(form);
  SetUpPetUtensilStalls(form);
}

void InstallTradeFamilies(TFConnect& connect) {
  InstallTradeMessages(connect);
  InstallBusinessMessages(connect);
  InstallItemStallMessages(connect);
  InstallBuyItemStallMessages(connect);
  InstallPetUtensilStallMessages(connect);
  InstallNpcShopMessages(connect);
  InstallBoardMessages(connect);
  InstallMoneyServiceMessages(connect);
  InstallItemMallMessages(connect);
  InstallPaidServiceMessages(connect);
  InstallStorageServiceMessages(connect);
}
