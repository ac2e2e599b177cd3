/*
 * Holds the window class names as constant tables and hands them out as spans over static storage,
 * so a caller owns nothing and the spans stay valid for the whole run. The two tables are
 * independent: TMZ_RepairForm and TMK_plierForm stand in both.
 */
#include "shell/WindowLists.h"

namespace {

constexpr std::string_view kServiceWindows[] = {
    "TMoneyAccountForm",   "TThingSaleForm",    "TINNAnsForm",          "TINNFNpcForm",
    "TBK_AnnounceForm",    "TBK_LeaveWordForm", "TCY_SaleMenu",         "TRe_MiniThingGridForm",
    "TRe_InnForm",         "TPotentialForm",    "TPotentialReturnForm", "THL_ShoppingForm",
    "THL_ShoppingCarForm", "TSe_EquipForm2",    "TRe_CompoundForm",     "TRe_SkillForm",
    "TMZ_RepairForm",      "TMK_plierForm",     "TSe_TeamForm",         "TCY_MoneyMenu",
    "TSe_EmotiomForm",     "TSe_SystemForm",    "TGiftExchangeCardForm"};

constexpr std::string_view kWorkWindows[] = {"TMZ_RepairForm", "TMK_plierForm", "TGPSForm",
                                             "TPicnicForm", "TExpBoxForm"};

// A table added above needs a row here too, or a walk over WindowLists passes it by.
constexpr TWindowList kLists[] = {{"service windows", kServiceWindows},
                                  {"work windows", kWorkWindows}};

}  // namespace

std::span<const std::string_view> ServiceWindows() {
  return kServiceWindows;
}

std::span<const std::string_view> WorkWindows() {
  return kWorkWindows;
}

std::span<const TWindowList> WindowLists() {
  return kLists;
}
