/*
 * Loads the client's pictures and creates its windows at start-up, driven by two tables.
 * LoadResources is the main path: it reads the default skin folder, the archives and the picture
 * lists, then creates the skin chooser and the remaining windows, and finally fills the index
 * tables and opens the form for input. Windows come from makers registered by class name, which
 * have to be in place before that run; a class without a maker is passed over. Classes whose maker
 * has a Free function are noted on the way, and FreeLoaderObjects later calls those functions in
 * reverse order.
 */
#include "shell/DZ_Loader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "graphics/pic_support.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "platform/files.h"
#include "shell/DZ_Agree.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"

namespace {

// Each row gives class name, group, number of instances and flags. The order carries meaning:
// CreateSkinChooser takes row 0 as the skin chooser, and the rows of a group must stay together,
// because the group's log text is written where the next row has another group. A class may have
// two rows, as TSe_TalkMsgFormPlus has with 8 instances and with 1; its maker tells them apart by
// the occurrence number.
constexpr TLoaderWindow kWindows[] = {
    {"TSe_SkinSelectForm", 1, 1, kMadeAtSkinStep},
    {"TExchangeLockChangForm", 1, 1, 0},
    {"TExchangeLockCancelForm", 1, 1, 0},
    {"TExchangeLockForm", 1, 1, 0},
    {"TSetAccountForm", 1, 1, 0},
    {"TUH_SaveTradePassSetForm", 1, 1, 0},
    {"TUH_SaveTradeUnLockForm", 1, 1, 0},
    {"TNJ_PkForm", 1, 1, 0},
    {"TIN_CooperateFightForm", 1, 1, 0},
    {"TIN_CooperateFightInfoForm", 1, 1, 0},
    {"TIN_CooperateTeamForm", 1, 1, 0},
    {"TIN_CooperateFightShowOneInfoForm", 1, 1, 0},
    {"TIN_CooperateChestForm", 1, 1, 0},
    {"TSe_SystemForm", 1, 1, 0},
    {"CH_GameStartForm", 1, 1, 0},
    {"TTH_StallItemInFurForm", 1, 1, 0},
    {"TTH_BuyitemFOrm", 1, 1, 0},
    {"TTH_SellEggMachineForm", 1, 1, 0},
    {"TTH_BuyEggMachineForm", 1, 1, 0},
    {"TTH_BankItemForm", 1, 1, 0},
    {"TTH_VendingmachineForm", 1, 1, 0},
    {"TTH_ChangeColorForm", 1, 1, 0},
    {"TTH_UseCupboardForm", 1, 1, 0},
    {"TUseCarCaseForm", 1, 1, 0},
    {"TUseApronForm", 1, 1, 0},
    {"TFishBoxForm", 1, 1, 0},
    {"TFishAnnotate", 1, 1, 0},
    {"TPianoForm", 1, 1, 0},
    {"TReferToMaterial", 1, 1, 0},
    {"TGasCanForm", 1, 1, 0},
    {"TSmallGasForm", 1, 1, 0},
    {"TFishBuyForm", 1, 1, 0},
    {"TTH_UseBedForm", 1, 1, 0},
    {"TTH_UseBookCaseForm", 1, 1, 0},
    {"TTH_UseBookDeskForm", 1, 1, 0},
    {"TTH_CellectionForm", 1, 1, 0},
    {"TH_doorplateInPutForm", 1, 1, 0},
    {"TH_ComputerForm", 1, 1, 0},
    {"TH_BlackBoardForm", 1, 1, 0},
    {"TTH_PetStallForm", 1, 1, 0},
    {"TTH_MYauthorityForm", 1, 1, 0},
    {"TTH_setauthorityForm", 1, 1, 0},
    {"TTH_HuminfoForm", 1, 1, 0},
    {"TTH_SHowHumInfoForm", 1, 1, 0},
    {"TTH_channelForm", 1, 1, 0},
    {"TNJ_PlayerTitleForm", 1, 1, 0},
    {"TNJ_ExchangeForm", 1, 1, 0},
    {"TNJ_VIPForm", 1, 1, 0},
    {"THL_BlackNameListForm", 1, 1, 0},
    {"TConundrumGame", 1, 1, 0},
    {"TWaterMelonGame", 1, 1, 0},
    {"THL_ShoppingForm", 1, 1, 0},
    {"THL_ShoppingCarForm", 1, 1, 0},
    {"THL_WorldMapForm", 1, 1, 0},
    {"TTH_blueprintForm", 1, 1, 0},
    {"TTH_ExpressForm", 1, 1, 0},
    {"TTH_BuyUtensilForm", 1, 1, 0},
    {"TTH_MsgSkinsForm", 1, 1, 0},
    {"TTH_AutoPlayForm", 1, 1, 0},
    {"THL_AutoPlayFormPlus", 1, 1, 0},
    {"THL_MagnetForm", 1, 1, 0},
    {"TInsteadEcisForm", 1, 1, 0},
    {"TMemCardForm1", 1, 1, 0},
    {"THL_FixTrafficForm", 1, 1, 0},
    {"THL_IceBoxForm", 1, 1, 0},
    {"THL_PledgeBoxForm", 1, 1, 0},
    {"THL_StallCaseForm", 1, 1, 0},
    {"THL_SewingKitForm", 1, 1, 0},
    {"TPackingForm", 1, 1, 0},
    {"TMagicBoxForm", 1, 1, 0},
    {"THighMagicBoxForm", 1, 1, 0},
    {"TReinforceForm", 1, 1, 0},
    {"TPortraitForm", 1, 1, 0},
    {"TPotentialForm", 1, 1, 0},
    {"TPotentialReturnForm", 1, 1, 0},
    {"TNJ_PetCage", 1, 1, 0},
    {"TLU_ChosePayForm", 1, 1, 0},
    {"TConfuseStoneForm", 1, 1, 0},
    {"TRightClickForm", 1, 1, 0},
    {"TMailSaveBoxForm", 1, 1, 0},
    {"TGiftExchangeCardForm", 1, 1, 0},
    {"TStoreTankForm", 1, 1, 0},
    {"TWS_TestForm1", 1, 1, 0},
    {"TMZ_TestForm1", 1, 1, 0},
    {"TBoxingForm", 1, 1, 0},
    {"TCatchDollForm", 1, 1, 0},
    {"TMarioForm", 1, 1, 0},
    {"TMarioSecForm", 1, 1, 0},
    {"TMarioThirdForm", 1, 1, 0},
    {"TLuckeyForm", 1, 1, 0},
    {"TPokeForm", 1, 1, 0},
    {"TMemoryGameForm", 1, 1, 0},
    {"TPumpkinForm", 1, 1, 0},
    {"TDigHoleForm", 1, 1, 0},
    {"TGobangForm", 1, 1, 0},
    {"TTurnGameForm", 1, 1, 0},
    {"TTimeEffectStatusForm", 1, 1, 0},
    {"TBeforeCareerForm", 1, 1, 0},
    {"TCareerForm", 1, 1, 0},
    {"TMZ_RepairForm", 1, 1, 0},
    {"TFurMailBoxForm", 1, 1, 0},
    {"TMK_plierForm", 1, 1, 0},
    {"TTalkForm", 1, 1, 0},
    {"TForageForm", 1, 1, 0},
    {"TChangeCampForm", 1, 1, 0},
    {"TWaymarkForm", 1, 1, 0},
    {"TParkForm", 1, 1, 0},
    {"TNoticeForm", 1, 1, 0},
    {"TSendNoticeForm", 1, 1, 0},
    {"TReadNoticeForm", 1, 1, 0},
    {"TNoticeBoardForm", 1, 1, 0},
    {"TOrgNoticeForm", 1, 1, 0},
    {"TOrgSendNoticeForm", 1, 1, 0},
    {"TOrgReadNoticeForm", 1, 1, 0},
    {"TATMDepositForm", 1, 1, 0},
    {"TATMTransferForm", 1, 1, 0},
    {"TATMSubForm", 1, 1, 0},
    {"TMarrySubForm", 1, 1, 0},
    {"TMarryApplication", 1, 1, 0},
    {"TMarryDivorce", 1, 1, 0},
    {"TMarryCard", 1, 1, 0},
    {"TMagicMap", 1, 1, 0},
    {"TExchange", 1, 1, 0},
    {"TPropertyForm", 1, 1, 0},
    {"TWaifInfoForm", 1, 1, 0},
    {"TArticleInfoForm", 1, 1, 0},
    {"TLoveFlowerForm", 1, 1, 0},
    {"TPetCareerForm", 1, 1, 0},
    {"TMoblieForm", 1, 1, 0},
    {"TMobileSub", 1, 1, 0},
    {"TCapsuleForm", 1, 1, 0},
    {"TFurnitureCapsuleForm", 1, 1, 0},
    {"TEnterMsgForm", 1, 1, 0},
    {"TWS_Compute", 1, 1, 0},
    {"TWS_TransmiForm", 1, 1, 0},
    {"TFNPC_MakeForm", 1, 1, 0},
    {"TGPSForm", 1, 1, 0},
    {"TGlobaForm", 1, 1, 0},
    {"TSe_ReFillForm", 1, 1, 0},
    {"TSe_CafeIDForm", 1, 1, 0},
    {"TSe_ChangePassWordForm", 1, 1, 0},
    {"TSe_PopInfoForm", 1, 1, 0},
    {"TPicnicForm", 1, 1, 0},
    {"TExpBoxForm", 1, 1, 0},
    {"TEquipCompareForm", 1, 1, 0},
    {"TReadLuckyBag", 1, 1, kNotRegistered},
    {"TDZ_TestForm1", 1, 1, 0},
    {"TDZ_WillCloseForm1", 1, 1, 0},
    {"TSe_SendMailForm", 1, 1, 0},
    {"TSe_ReadMailForm", 1, 2, kSetsMailKind},
    {"TReadFurMailBoxForm", 1, 1, 0},
    {"TAC_ICQList", 1, 1, 0},
    {"TAC_Question", 1, 1, kStepAfter},
    {"TRe_TalkMsgFormPlus_1", 1, 1, kNotModal},
    {"TRe_TalkMsgFormPlus_2", 1, 1, kNotModal},
    {"TSe_TalkMsgFormPlus", 1, 8, kNotModal},
    {"TAC_ICQFuncJoin", 1, 1, 0},
    {"TAC_GMForm", 1, 1, kNotRegistered},
    {"TAC_Twinkle", 1, 1, 0},
    {"TFightForm1", 1, 1, 0},
    {"TJK_sound_vol_Form", 1, 1, 0},
    {"TSe_TalkMsgFormPlus", 1, 1, 0},
    {"THL_TalkMsgFormPlus_1", 1, 1, 0},
    {"THL_TalkMsgFormPlus_2", 1, 1, kStepAfter},
    {"TCY_FNpcTeamMenu", 1, 1, 0},
    {"TCY_AskTeamMenu", 1, 1, 0},
    {"TCY_FNpcManageMenu", 1, 1, 0},
    {"TCY_EditNameMenu", 1, 1, 0},
    {"TCY_GarrisonMenu", 1, 1, 0},
    {"TCY_GoFightNpcMenu", 1, 1, 0},
    {"TCY_RidingMenu", 1, 1, 0},
    {"TCY_ThingMenu", 1, 1, 0},
    {"TCY_PoseListMenu", 1, 1, 0},
    {"TCY_ActionListMenu", 1, 1, 0},
    {"TCY_FightPlayerMenu", 1, 1, 0},
    {"TCY_FightEnemyMenu", 1, 1, 0},
    {"TCY_SystemTeam", 1, 1, 0},
    {"TCY_SkillListMenu", 1, 1, 0},
    {"TCY_SoundListMenu", 1, 1, 0},
    {"TCY_ActPose", 1, 1, 0},
    {"TCY_TradeMenu", 1, 1, 0},
    {"TTH_UtensilStallForm", 1, 1, 0},
    {"TCY_TradeFNpcMenu", 1, 1, 0},
    {"TCY_MoneyMenu", 1, 1, 0},
    {"TCY_BeeMenu", 1, 1, 0},
    {"TCY_WareMenu", 1, 1, kStepAfter},
    {"TCY_ThrowMoenyMenu", 1, 1, 0},
    {"TCY_ThrowThingNumMenu", 1, 1, 0},
    {"TCY_VenderMenu", 1, 1, 0},
    {"TCY_BuyVenderMenu", 1, 1, 0},
    {"TCY_InviteTeamMenu", 1, 1, kMadeByTalkBox},
    {"TCY_VendeCardMenu", 1, 1, 0},
    {"TCY_SaleMenu", 1, 1, 0},
    {"TCY_SaleNetMenu", 1, 1, 0},
    {"TLD_Top100Form", 1, 1, 0},
    {"TMusicCenter", 1, 1, 0},
    {"TLD_BodyOffForm", 1, 1, 0},
    {"TCY_TeamManage", 2, 1, kNotRegistered},
    {"TFNpcManage", 2, 1, kNotRegistered},
    {"TDZ_DebugMenu", 3, 1, 0},
    {"TSe_SelectServer", 3, 1, 0},
    {"TSe_IDPassored", 3, 1, 0},
    {"TSe_SelectCharacter", 3, 1, 0},
    {"TCY_DebugGetItem", 3, 1, kStepAfter},
    {"TINNFNpcForm", 3, 1, 0},
    {"TINNAskForm", 3, 1, 0},
    {"TINNAnsForm", 3, 1, 0},
    {"TThingSaleForm", 3, 1, 0},
    {"TThingSaleQForm", 3, 1, 0},
    {"Tjo_TaskView", 3, 1, 0},
    {"Tjo_GetTask", 3, 1, 0},
    {"Tjo_MixItem", 3, 1, 0},
    {"Tjo_OnLineTip", 3, 1, 0},
    {"Tjo_Charge", 3, 1, 0},
    {"Tft_Agree", 3, 1, kStepAfter},
    {"TBK_SendLoverForm", 4, 1, 0},
    {"TBK_AttrRegressForm", 4, 1, 0},
    {"TBK_LeaveWordForm", 4, 1, 0},
    {"TBK_AnnounceForm", 4, 1, 0},
    {"TBK_ChartOrderForm", 4, 1, 0},
    {"TMoneyAccountForm", 4, 1, 0},
    {"TGoldForm", 4, 1, 0},
    {"TMissionForm", 4, 1, 0},
    {"TThingBuyQForm", 4, 1, 0},
    {"TInterForm", 4, 1, 0},
    {"TBK_GamePlatform", 4, 1, 0},
    {"TBK_GamePopupMenu", 4, 1, kThreeGlobals},
    {"TBK_GameSystem", 4, 1, 0},
    {"TAC_ICQSystem", 4, 1, 0},
    {"TBK_GameFight", 4, 1, kStepAfter},
    {"TSe_Mp3PlayerForm", 5, 1, 0},
    {"TSe_MoralForm", 5, 1, 0},
    {"TSe_SkillTreeForm", 5, 1, 0},
    {"TSe_NPCSkillTreeForm", 5, 1, 0},
    {"TSe_NPCSkillForm", 5, 1, 0},
    {"TSe_StatusInfoForm", 5, 1, 0},
    {"TSe_EquipForm2", 5, 1, kStepAfter},
    {"TFT_PopHumanInfoForm", 5, 1, 0},
    {"TSe_TeamForm", 5, 1, 0},
    {"CH_PetStatusForm", 5, 1, 0},
    {"TSe_EmotiomForm", 5, 1, 0},
    {"TSe_MainStatus", 5, 1, 0},
    {"TRE_CreateCharacter", 5, 1, 0},
    {"TRe_InputPwAndDarkPw", 5, 1, 0},
    {"TRe_CompoundForm", 5, 1, 0},
    {"TRE_BattleMainForm", 5, 1, 0},
    {"TRe_BattleSkillForm", 5, 1, 0},
    {"TRE_MainBtnForm", 5, 1, 0},
    {"TRE_FuncBtnForm", 5, 1, 0},
    {"TRe_TradeItemForm", 5, 1, 0},
    {"TRe_NpcStoreForm", 5, 1, 0},
    {"TEightTwelveForm", 5, 1, 0},
    {"TDupMisForm", 5, 1, 0},
    {"TCreateDupMisForm", 5, 1, 0},
    {"TDupDetailForm", 5, 1, 0},
    {"TEnterDupMsgForm", 5, 1, 0},
    {"TRe_TradeUtensilForm", 5, 1, 0},
    {"TRe_SaleToNpcForm", 5, 1, 0},
    {"TRe_MakeThingForm", 5, 1, 0},
    {"TRe_MakeThingInfoForm", 5, 1, 0},
    {"TRe_SkillForm", 5, 1, 0},
    {"TRe_ItemStallForm", 5, 1, 0},
    {"TRe_BuyItemStallForm", 5, 1, 0},
    {"TRe_InnForm", 5, 1, 0},
    {"TRe_MiniGameDebugForm", 5, 1, 0},
    {"TRe_GarageForm", 5, 1, 0},
    {"TRe_HomeAdornForm", 5, 1, 0},
    {"TRe_RebornForm", 5, 1, 0},
    {"TRe_LiveSkillForm", 5, 1, 0},
    {"TRe_MiniThingGridForm", 5, 1, 0},
    {"TRe_ThingGrid25Form", 5, 1, 0},
    {"TRe_RetainFurForm", 5, 1, 0},
    {"TRe_IdAndPwForm", 5, 1, 0},
    {"TTH_BuyPetSallForm", 5, 1, 0},
    {"TSe_InputBar", 5, 1, 0},
    {"TSe_HotKeyForm", 5, 1, 0},
    {"TTalkMsgForm", 5, 1, 0},
    {"TCY_OptionForm", 5, 1, 0},
    {"TFT_ChannelForm", 5, 1, 0},
    {"TFT_OfficerView", 5, 1, 0},
    {"TFT_SelectFeatherForm", 5, 1, 0},
    {"Tse_MapFrame", 5, 1, 0},
    {"TSe_ArmyForm", 5, 1, 0},
    {"TSe_ArmyCommand", 5, 1, 0},
    {"TSe_ArmyList", 5, 1, 0},
    {"TSe_ArmyCreateForm", 5, 1, 0},
    {"TSe_ArmyRecruit", 5, 1, 0},
    {"TSe_ArmyWeaponInfo", 5, 1, 0},
    {"TSe_ChangeDeclareForm", 5, 1, 0},
    {"TSe_ArmyDuty", 5, 1, 0},
    {"TSe_DonateForm", 5, 1, 0},
    {"TSe_ArmyWeaponBank", 5, 1, 0},
    {"TSe_AllyListForm", 5, 1, 0},
    {"TMR_partnerInfoForm", 5, 1, 0},
    {"TChangeRoleName", 5, 1, 0},
    {"TMR_ShiBaDouHelp", 6, 1, 0},
    {"TStakesMoeny", 6, 1, 0},
    {"TShiBaDoMain", 6, 1, 0},
    {"TMR_LottoHelp", 6, 1, 0},
    {"TLottoMain", 6, 1, 0},
    {"TLottoMachineMain", 6, 1, 0},
    {"TSe_WeddingFriendList", 6, 1, 0},
    {"TSe_CoupleList", 6, 1, 0},
    {"TSe_CashGiftForm", 6, 1, 0},
    {"TSe_BlockMsgList", 6, 1, 0},
    {"TSe_NPCUpgradeForm", 6, 1, 0},
    {"TSe_Invatation", 6, 1, 0},
    {"TSe_CloudManage", 6, 1, kNotRegistered},
    {"TRE_BackGround", 7, 1, 0},
    {"TRE_BiDaXiaoHelp", 7, 1, 0},
    {"TRE_Bet", 7, 1, 0},
    {"TRE_ZMChessBackGrd", 7, 1, 0},
    {"TRE_ZMChessResult", 7, 1, 0},
    {"TRE_ZMChessWait", 7, 1, 0},
    {"TRE_SGHelp", 7, 1, 0},
    {"TRE_GalaxyRankForm", 7, 1, 0},
    {"TRE_FurAdjust", 8, 1, 0},
    {"CH_GameExplain", 9, 1, 0},
    {"TTrunEggForm", 9, 1, 0},
    {"CH_TMiniMapForm", 10, 1, kNotInShortMode},
    {"CH_TMiniMapForm_World", 10, 1, kNotInShortMode},
    {"CH_NoteBook", 11, 1, 0},
    {"CH_StarSysExit", 11, 1, 0},
    {"TBlessBalloonForm", 11, 1, 0},
    {"TEnterMsgForm2", 11, 1, 0},
    {"TActionListForm", 11, 1, 0},
    {"TShowActionInfoForm", 11, 1, 0},
    {"TLa_LotteryOLForm", 11, 1, 0},
    {"TLa_LotteryOLViewForm", 11, 1, 0},
};

// A picture archive of the loader's step 5, with the progress text logged after it.
struct TArchive {
  std::string_view Path;
  // Set for archives that are left out when MemoryMode is kShortMemory.
  bool NotInShortMode = false;
  // Empty for no log line. In a series the text sits on the last archive, so it appears once the
  // series is through; the first ten entries do not use it.
  std::string_view LogText;
};

// Has no space at its end, so the file name follows directly in the log line.
constexpr std::string_view kGeneral = "Load 一般"_b5;

// Loaded from top to bottom. The first kGeneralArchives entries are logged by position, so an
// entry added or removed among them shifts which archive gets the special tenth name, and the
// constant has to follow. The archives of a series that ends in a log text share one short-mode
// setting, so the text is skipped together with its archives.
constexpr TArchive kArchives[] = {
    {"pic\\images.Bmg", false, {}},
    {"pic\\images_1.Bmg", false, {}},
    {"pic\\images_2.Bmg", false, {}},
    {"pic\\images_3.Bmg", false, {}},
    {"pic\\images_01.Bmg", false, {}},
    {"pic\\images_a01.Bmg", false, {}},
    {"pic\\images_a02.Bmg", false, {}},
    {"pic\\images_b01.Bmg", false, {}},
    {"pic\\images_c01.Bmg", false, {}},
    {"pic\\images1_d01.Bmg", false, {}},
    {"pic\\images1.Bmg", true, {}},
    {"pic\\images1_1.Bmg", true, {}},
    {"pic\\images1_2.Bmg", true, {}},
    {"pic\\images1_3.Bmg", true, {}},
    {"pic\\images1_01.Bmg", true, {}},
    {"pic\\images1_02.Bmg", true, {}},
    {"pic\\images1_test.Bmg", true, "Load 場景遮罩images1.Bmg 系列"_b5},
    {"pic\\images4.Bmg", true, {}},
    {"pic\\images4_a01.Bmg", true, {}},
    {"pic\\images4_b01.Bmg", true, {}},
    {"pic\\images4_b02.Bmg", true, {}},
    {"pic\\images4_c01.Bmg", true, {}},
    {"pic\\images4_d01.Bmg", true, "Load 場景遮罩images4.Bmg 系列"_b5},
    {"pic\\images2.Bmg", false, {}},
    {"pic\\images2_1.Bmg", false, {}},
    {"pic\\images2_2.Bmg", false, {}},
    {"pic\\images2_01.Bmg", false, {}},
    {"pic\\images3.Bmg", true, {}},
    {"pic\\images3_1.Bmg", true, {}},
    {"pic\\images3_01.Bmg", true, {}},
    {"pic\\images3_a01.Bmg", true, {}},
    {"pic\\images3_b01.Bmg", true, {}},
    {"pic\\images3_c01.Bmg", true, "Load 特技光影2images3.Bmg"_b5},
    {"pic\\item.Bmg", false, {}},
    {"pic\\item_1.Bmg", false, {}},
    {"pic\\item_01.Bmg", false, {}},
    {"pic\\item_a01.Bmg", false, {}},
    {"pic\\item_a02.Bmg", false, {}},
    {"pic\\item_b01.Bmg", false, {}},
    {"pic\\item_c01.Bmg", false, {}},
    {"pic\\item_d01.Bmg", false, "Load 物品小圖32*32 item.Bmg"_b5},
    {"pic\\item1.Bmg", false, {}},
    {"pic\\item1_1.Bmg", false, {}},
    {"pic\\item1_2.Bmg", false, {}},
    {"pic\\item1_01.Bmg", false, {}},
    {"pic\\item1_a01.Bmg", false, {}},
    {"pic\\item1_a02.Bmg", false, {}},
    {"pic\\item1_b01.BMg", false, {}},
    {"pic\\item1_b02.BMg", false, {}},
    {"pic\\item1_c01.BMg", false, {}},
    {"pic\\item1_c02.BMg", false, {}},
    {"pic\\item1_d01.BMg", false, {}},
    {"pic\\item1_d02.BMg", false, {}},
    {"pic\\item1_d03.BMg", false, {}},
    {"pic\\item1_d04.BMg", false, "Load 特技icon 300*300 item1.Bmg 系列"_b5},
    {"pic\\item2.Bmg", false, {}},
    {"pic\\item2_1.Bmg", false, {}},
    {"pic\\item2_01.Bmg", false, {}},
    {"pic\\item2_a01.Bmg", false, {}},
    {"pic\\item2_b01.Bmg", false, {}},
    {"pic\\item2_c01.Bmg", false, "Load 特技icon 300*300 item2.Bmg 系列"_b5},
    {"pic\\item3.Bmg", false, {}},
    {"pic\\item3_a01.Bmg", false, {}},
    {"pic\\item3_b01.Bmg", false, {}},
    {"pic\\item3_c01.Bmg", false, "Load item3.Bmg 系列"_b5},
    {"pic\\map.Jmg", false, {}},
    {"pic\\map_01.Jmg", false, {}},
    {"pic\\map_02.Jmg", false, {}},
    {"pic\\map_a01.Jmg", false, {}},
    {"pic\\map_b01.Jmg", false, {}},
    {"pic\\map_c01.jmg", false, {}},
    {"pic\\map_d01.jmg", false, "Load Jpg檔 map.Jmg 系列"_b5},
    {"pic\\jpeg.Jmg", false, {}},
    {"pic\\jpeg_01.Jmg", false, {}},
    {"pic\\jpeg_a01.Jmg", false, {}},
    {"pic\\jpeg_b01.Jmg", false, "Load Jpg檔 jpeg.Jmg 系列"_b5},
    {"pic\\JRole.Jmg", true, {}},
    {"pic\\JRole_1.Jmg", true, {}},
    {"pic\\JRole_2.Jmg", true, {}},
    {"pic\\JRole_01.Jmg", true, {}},
    {"pic\\JRole_a01.Jmg", true, {}},
    {"pic\\JRole_b01.Jmg", true, {}},
    {"pic\\JRole_b02.Jmg", true, {}},
    {"pic\\JRole_c01.Jmg", true, "Load Jpg檔 JRole.Jmg"_b5},
};

// The first ten archives each log "Load 一般" and their name (the tenth under the name of
// the group it stands for).
constexpr size_t kGeneralArchives = 10;

// The map is built at the first call, so makers can be registered at any point of start-up. The
// transparent comparison lets a string_view be looked up without building a string.
std::map<std::string, TLoaderMaker, std::less<>>& Makers() {
  static std::map<std::string, TLoaderMaker, std::less<>> makers;
  return makers;
}

std::string_view FileNameOf(std::string_view path) {
  // Without a backslash rfind gives npos, and adding 1 wraps it to 0, so the whole path is
  // returned. For pic\images.Bmg the backslash is at 3 and the name starts at 4.
  return path.substr(path.rfind('\\') + 1);
}

}  // namespace

std::span<const TLoaderWindow> LoaderWindows() {
  return kWindows;
}

// An empty text means that the group ends without a log line, as group 11 of the window table
// does.
std::string_view LoaderGroupText(int group) {
  switch (group) {
    case 1:
      return "Se_Form";
    case 2:
      return "FNpc";
    case 3:
      return "宣告INN"_b5;
    case 4:
      return "BK系列"_b5;
    case 5:
      return "介面"_b5;
    case 6:
      return "雲"_b5;
    case 7:
      return "小遊戲及zu排行"_b5;
    case 8:
      return "家具"_b5;
    case 9:
      return "小遊戲"_b5;
    case 10:
      return "交通工具及小地圖"_b5;
    default:
      return {};
  }
}

// A second registration under the same name replaces the first. The key is a copy, so the caller's
// text need not outlive the call.
void SetLoaderMaker(std::string_view className, TLoaderMaker maker) {
  Makers()[std::string(className)] = std::move(maker);
}

// Pointers from FindLoaderMaker are dead after this. FreeLoaderObjects looks its makers up by
// name, so it has to run before the clearing, or the Free functions are not called.
void ClearLoaderMakers() {
  Makers().clear();
}

// Null when the class has no maker. Registering other classes does not move the entry, so the
// pointer holds until the makers are cleared.
const TLoaderMaker* FindLoaderMaker(std::string_view className) {
  const auto found = Makers().find(className);
  return found == Makers().end() ? nullptr : &found->second;
}

// Lists the classes of the window table that would be passed over for want of a maker, in table
// order.
std::vector<std::string> MissingLoaderMakers() {
  std::vector<std::string> missing;
  std::set<std::string_view> seen;
  for (const TLoaderWindow& entry : kWindows) {
    // These windows are not made by the loader, so a missing maker is no gap here.
    if (entry.Flags & kMadeByTalkBox) continue;
    // The set drops the second row of a class that stands in the table twice. Its views point at
    // the table's own names, which last as long as the program.
    if (FindLoaderMaker(entry.ClassName) || !seen.insert(entry.ClassName).second) continue;
    missing.emplace_back(entry.ClassName);
  }
  return missing;
}

// Position of the first line that equals kWhiteSkinFolder, whatever its case, counted from 0; -1
// when there is none.
int FindWhiteSkin(const std::vector<std::string>& folderLines) {
  for (size_t i = 0; i < folderLines.size(); ++i) {
    if (pic::EqualsNoCase(folderLines[i], kWhiteSkinFolder)) return static_cast<int>(i);
  }
  return -1;
}

// Looks up 50 pictures by name, so it must run after the archives and lists are loaded. Set 1 with
// a = 3 and b = 2 reads 3x2Grid, set 2 reads 3x2Grid_2. The indices count from 1; the places with
// a 0 keep what EmptyGridPicIndex put there.
void FillGridPicIndex() {
  if (!CachePicDB) return;
  TGridPicIndex& table = CachePicDB->GridPicIndex;
  table = EmptyGridPicIndex();
  for (int set = 1; set <= 2; ++set) {
    for (int a = 1; a <= 5; ++a) {
      for (int b = 1; b <= 5; ++b) {
        std::string name = std::to_string(a) + "x" + std::to_string(b) + "Grid";
        if (set == 2) name += "_2";
        table[set][a][b] = CachePicDB->GetPicIndex(name);
      }
    }
  }
}

// Stores the positions of Icon_Element_0_1 to Icon_Element_4_1 under 0 to 4. Like the grid table
// it needs the pictures loaded first and does nothing without a cache.
void FillElementIconIndex() {
  if (!CachePicDB) return;
  for (int n = 0; n < 5; ++n) {
    const std::string name = "Icon_Element_" + std::to_string(n) + "_1";
    CachePicDB->ElementIconIndex[static_cast<size_t>(n)] = CachePicDB->GetPicIndex(name);
  }
}

// Registers the agreement window; it has to run before LoadResources, which looks the maker up
// when it reaches that row.
void InstallShellWindows() {
  SetLoaderMaker("Tft_Agree", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                             auto window = std::make_unique<Tft_Agree>();
                                             window->SetVisible(false);
                                             // The global only points at the window; the ownership
                                             // goes out with the return value and on to
                                             // uiHandler_.
                                             ft_Agree = window.get();
                                             return window;
                                           },
                                           {}});
}

// The text is dropped when no log is attached, so callers need not ask.
void TForm1::WriteLog(std::string_view text) {
  if (Loader.WriteLog) Loader.WriteLog(text);
}

// One tick of the loading picture. It is called between the long pieces of work; a long stretch
// without it would leave the picture still and the window's events waiting.
void TForm1::LoaderStep() {
  DrawLoadingAnim(0);
  // The window stays alive while the loader works; what the player does meanwhile is
  // dropped by the input handlers until FormReady.
  if (display_) display_->PumpEvents();
}

// Runs once through the whole start-up load. The order matters: pictures come before the windows
// and the index tables, the skin chooser before the other windows, and the form is opened for
// input at the very end. CachePicDB must exist before the call, as it is used here without a null
// test. The entries of Loader are optional, and an empty one is passed over.
void TForm1::LoadResources() {
  CheckExpansionLevel();
  const platform::ResolvedPath repair =
      platform::ResolvePath("menu\\skins\\default\\Form_Repair.bmp", platform::PathAccess::kWrite);
  // The file lies in the folder that is loaded next, so it has to be gone before LoadBmpFolder
  // reads it. A failed removal is ignored, and the error_code form does not throw for it.
  if (repair.found()) {
    std::error_code ignored;
    std::filesystem::remove(repair.path, ignored);
  }
  WriteLog("進到LoadMenu"_b5);
  LoaderStep();

  CachePicDB->LoadBmpFolder("menu\\skins\\default\\", 0, false);
  WriteLog("Load default");
  LoaderStep();

  const bool shortMode = MemoryMode == kShortMemory;
  for (size_t i = 0; i < std::size(kArchives); ++i) {
    const TArchive& archive = kArchives[i];
    // Skipped before anything else, so a left-out archive costs no log line and no loader step.
    if (archive.NotInShortMode && shortMode) continue;
    CachePicDB->LoadArchive(archive.Path);
    // i is the position in the table and not a count of loaded archives. At i = 0 the line ends in
    // images.Bmg; at i = 9 the path is images1_d01.Bmg, but images_d01.Bmg is written.
    if (i < kGeneralArchives) {
      const std::string_view name =
          i + 1 == kGeneralArchives ? std::string_view("images_d01.Bmg") : FileNameOf(archive.Path);
      WriteLog(std::string(kGeneral) + std::string(name));
    } else if (!archive.LogText.empty()) {
      WriteLog(archive.LogText);
    }
    LoaderStep();
  }

  LoaderStep();
  const bool full = MemoryMode == kFullMemory;
  // The first list depends on the memory mode, 1.bls for full memory and 2.bls for any other;
  // item2.bls follows in every mode.
  for (const std::string_view list : {full ? "1.bls" : "2.bls", "item2.bls"}) {
    WriteLog("Load " + std::string(list) + " Start");
    CachePicDB->LoadList("pic\\" + std::string(list), 0, false);
    WriteLog("Load " + std::string(list) + " End");
    LoaderStep();
  }

  // The skin is chosen before the other windows are made. CreateLoaderWindows meets the chooser's
  // row again and skips it by its kMadeAtSkinStep flag.
  CreateSkinChooser();
  CreateLoaderWindows();

  if (Loader.FigureManagers) Loader.FigureManagers();
  WriteLog("人及裝備管理"_b5);
  LoaderStep();
  LoadNumberStrips();
  LoadWordStrips();
  WriteLog("字及數字圖形"_b5);
  if (Loader.CreateRoleShows) Loader.CreateRoleShows();
  WriteLog("Load All Jma");
  if (Loader.PreviewObjects) Loader.PreviewObjects();
  WriteLog("暫存物件秀人用"_b5);
  // The two index tables are filled before CreateItemGrid is called.
  FillGridPicIndex();
  WriteLog("格子圖索引"_b5);
  FillElementIconIndex();
  if (Loader.CreateItemGrid) Loader.CreateItemGrid();
  LoaderStep();

  if (Loader.ShowServerSelection) Loader.ShowServerSelection();
  // Set only now that the windows exist; until this point the input handlers drop what the player
  // does.
  FormReady = 1;
  CloseEnabled = true;
  WriteLog("FormCreat 結束"_b5);
}

// Makes the chooser from the first row of the window table, selects the white skin when the list
// has it, and then lays the window out.
void TForm1::CreateSkinChooser() {
  const TLoaderWindow& chooser = kWindows[0];
  MakeLoaderEntry(chooser, 0);
  const TSkinChooserSeam& seam = Loader.SkinChooser;
  if (seam.LoadSkinList) {
    const int white = FindWhiteSkin(seam.LoadSkinList(kSkinListFile));
    // Without the white skin in the list nothing is selected here, and the layout still runs.
    if (white >= 0 && seam.SelectSkin) seam.SelectSkin(white);
  }
  if (seam.Layout) seam.Layout();
}

// Makes the windows of one table row. The occurrence says how many earlier rows had the same
// class, and together with the instance number it lets one maker serve several windows.
void TForm1::MakeLoaderEntry(const TLoaderWindow& entry, int occurrence) {
  const TLoaderMaker* maker = FindLoaderMaker(entry.ClassName);
  // The class is noted before Make runs, so its Free is called later even if Make gives back
  // nothing. A class with two rows or several instances is noted once, and its Free runs once.
  if (maker && maker->Free &&
      std::find(loaderFreed_.begin(), loaderFreed_.end(), entry.ClassName) == loaderFreed_.end()) {
    loaderFreed_.emplace_back(entry.ClassName);
  }
  for (int instance = 0; instance < entry.Instances; ++instance) {
    // Without a maker the row makes nothing, but a loader step asked for by its flags still
    // follows.
    if (!maker || !maker->Make) continue;
    TSe_Owned<> window = maker->Make(TLoaderSlot{&entry, instance, occurrence});
    // A maker may return no window. A kNotRegistered row gets neither the class name nor a place
    // in uiHandler_, so whatever needs such an object has to reach it through its maker.
    if (window && !(entry.Flags & kNotRegistered)) {
      // The name is set before the move, after which window is empty.
      window->ClassName = entry.ClassName;
      uiHandler_->AddForm(std::move(window));
    }
  }
  if (entry.Flags & kStepAfter) LoaderStep();
}

// Goes through the window table in order, makes what the flags and the memory mode allow, and logs
// each group that has a text at its last row.
void TForm1::CreateLoaderWindows() {
  std::map<std::string_view, int> occurrences;
  const std::span<const TLoaderWindow> windows = LoaderWindows();
  for (size_t i = 0; i < windows.size(); ++i) {
    const TLoaderWindow& entry = windows[i];
    // Counted for skipped rows too, so a window's number depends on the table alone and not on the
    // mode. The row of TSe_TalkMsgFormPlus with 8 instances gets 0, the later one gets 1.
    const int occurrence = occurrences[entry.ClassName]++;
    // The skin chooser is already made, and the kMadeByTalkBox window is made elsewhere; the
    // kNotInShortMode rows are left out only in short memory mode.
    const bool skipped = (entry.Flags & (kMadeAtSkinStep | kMadeByTalkBox)) ||
                         ((entry.Flags & kNotInShortMode) && MemoryMode == kShortMemory);
    if (!skipped) MakeLoaderEntry(entry, occurrence);
    // The end of the table is tested first, so the row after the last is not read. Skipped rows
    // count as well: in short mode both rows of group 10 are left out, yet its text is logged.
    const bool lastOfGroup = i + 1 == windows.size() || windows[i + 1].Group != entry.Group;
    if (lastOfGroup && !LoaderGroupText(entry.Group).empty()) {
      WriteLog(LoaderGroupText(entry.Group));
    }
  }
}

// Calls the Free functions of the noted classes, the last noted first, so that later objects go
// before the earlier ones. The list is empty afterwards, and a second call does nothing.
void TForm1::FreeLoaderObjects() {
  while (!loaderFreed_.empty()) {
    const TLoaderMaker* maker = FindLoaderMaker(loaderFreed_.back());
    // The name is taken off before Free runs, so a call back into this method from there would not
    // free the same class twice. The maker pointer stays good, as it points into the map and not
    // into this list.
    loaderFreed_.pop_back();
    if (maker && maker->Free) maker->Free();
  }
}
