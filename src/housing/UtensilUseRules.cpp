// Using a utensil of a home: by a click on it (seats, switches, training and action
// utensils: the ways visitors have too) and by a press and release on the same spot of a
// dragged piece (the owner's windows, the bath, the game console, the making window). Each
// rule opens a window, asks or sends a request.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/PetWindows.h"
#include "guild/LD_Top100Form.h"
#include "housing/ComputerForm.h"
#include "housing/HomeAdornForm.h"
#include "housing/HomeDrag.h"
#include "housing/HomeMaking.h"
#include "housing/HomeStalls.h"
#include "housing/HomeState.h"
#include "housing/HomeStores.h"
#include "housing/Household.h"
#include "housing/MaidManager.h"
#include "housing/PillarManage.h"
#include "housing/StoreForms.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/RE_GarageForm.h"
#include "items/RE_MakeThingForm.h"
#include "items/UtensilUse.h"
#include "items/VehicleForms.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/CH_StarSystem.h"
#include "quests/HL_WorldMapForm.h"
#include "quests/WaymarkForm.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_StartupSettings.h"
#include "shell/DZ_WebSites.h"
#include "sound/MusicCenter.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/BankMachine.h"
#include "trade/MoneyAccount.h"
#include "ui/Notices.h"

namespace {

// The pet status window's rest for the team panel's row of the ridden pet's key.
void RestRiddenPet(const TPlayer& player) {
  const TFollowNpc* pet = player.Pet(player.FindRiddenPet());
  if (!pet || !CH_PetStatus) return;
  CH_PetStatus->Row = pet->PetKey;
  CH_PetStatus->AssignPet(1);
}

constexpr uint8_t kSeatRequest = 71;     // major 23
constexpr uint8_t kBathRequest = 55;     // major 23
constexpr uint8_t kConsoleRequest = 80;  // major 23
constexpr uint8_t kPianoRequest = 99;    // major 23
constexpr uint8_t kActionRequest = 14;
constexpr uint8_t kCarCaseRequest = 51;
constexpr uint8_t kApronRequest = 55;
constexpr uint8_t kFishBowlRequest = 56;
constexpr uint8_t kSwitchARequest = 64;
constexpr uint8_t kSwitchBRequest = 65;
constexpr uint16_t kWarehouse = 39030;
constexpr uint16_t kDecorationTool = 39065;
constexpr uint16_t kGameConsole = 39071;
constexpr uint16_t kSecondConsole = 39134;
constexpr int kTelevisionReach = 2;
constexpr uint8_t kTeamMember = 2;
constexpr uint16_t kComputer = 39050;
constexpr uint16_t kHouseDoor = 39052;
constexpr uint16_t kPairedUtensil = 39094;
constexpr uint16_t kBankMachine = 39114;
constexpr uint16_t kBookCase = 39054;
constexpr uint16_t kBookDesk = 39020;
constexpr uint16_t kMoneyAccount = 39121;
constexpr uint16_t kMusicCentre = 39115;
constexpr uint16_t kSecondMusicCentre = 39550;
constexpr uint16_t kGlobe = 39092;
constexpr uint16_t kStarSky = 39072;
// The pieces the star sky shows its stars beside.
constexpr std::array<uint16_t, 3> kStarSkyStands{39055, 39088, 39089};
constexpr uint8_t kStarBook = 3;  // the note book's star-sky page

void Send(uint8_t major, uint8_t sub, int32_t variant = 0) {
  if (FConnect) FConnect->SedMessage(major, sub, variant);
}

bool IsSeat(uint16_t id) {
  return TFItem::GetNearUseUtensilKind(id) != 0 || TFItem::IsNearUseUtensilC(id) ||
         TFItem::GetNearUseUtensilKind2(id) != 0;
}

// The pieces a visitor's click reaches, as far as this program has them.
bool ServesVisitorClicks(const TFItem* items, uint16_t id) {
  return IsSeat(id) || TFItem::IsActionUtensil(id) || TFItem::GetRentedUtensilKind(id) != 0 ||
         TFItem::IsFishBowlUtensil(id) || TFItem::IsTrainingUtensilB(id) ||
         TFItem::IsCapsuleMachineUtensil(id) || id == kBankMachine || TFItem::IsSportsUtensil(id) ||
         (items && (items->GetUtensilGrade(id) != 0 || items->IsVendingMachineUtensil(id)));
}

// The places 1 and 2 of the seat `number` that the figures of the scene hold.
std::pair<bool, bool> TakenPlaces(uint16_t number) {
  bool one = false;
  bool two = false;
  for (int slot = 1; slot <= kSceneHumans && !(one && two); ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    if (!figure || figure->UseUtensil != number) continue;
    if (figure->UtensilSeat == 1) one = true;
    if (figure->UtensilSeat == 2) two = true;
  }
  return {one, two};
}

// A figure of the scene uses the piece.
bool AnotherSitsOn(uint16_t number) {
  for (int slot = 1; slot <= kSceneHumans; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    if (figure && figure->UseUtensil == number) return true;
  }
  return false;
}

// The switch utensils' guards: a team member, a seated or making player is refused.
bool SwitchRefused() {
  if (g_Player->Bathing != 0) return true;
  if (g_Player->TeamRole == kTeamMember) {
    SystemNotice("隊員無法使用"_b5, 2000);
    return true;
  }
  if (g_Player->UseUtensil != 0 || g_Player->MakingSlot != 0) {
    SystemNotice("忙碌中不可使用"_b5, 2000);
    return true;
  }
  return false;
}

// A bed (1, 2 or 4 places) opens its window.
bool OpenBed(const TFItem& items, uint16_t item, uint16_t number) {
  const int capacity = items.GetBedCapacity(item);
  if (capacity < 1 || capacity > 4 || !TH_UseBedForm) return false;
  TH_UseBedForm->Capacity = static_cast<uint8_t>(capacity);
  TH_UseBedForm->UtensilNumber = number;
  TH_UseBedForm->Show();
  return true;
}

// The player walks a path.
bool PlayerWalking(const TPlayer& player) {
  return player.PathIndex < player.PathCount;
}

// Takes the piano's seat: the flag, the music stopped, the request and the window. Nothing
// while a figure, the player himself too, sits there.
void SitAtPiano(TPlayer& player, uint16_t number) {
  if (player.UseUtensil == number || AnotherSitsOn(number)) return;
  if (!UseUtensil(player, number, 1)) return;
  player.PlayingPiano = 1;
  Call(HomePianoNeighbours.ShowPiano);
  Send(kItemMajor, kPianoRequest, number);
}

// The star sky standing on the cell beside one of its stands (the stand's neighbour cell two
// levels up: behind it, or to its right when turned).
bool StarSkyOnStand(const TRE_FurnitureMng& grid, uint16_t number) {
  const FurnitureRecord& sky = grid.Record(number);
  for (int i = 1; i <= TRE_FurnitureMng::kSlots; ++i) {
    const FurnitureRecord& r = grid.Record(i);
    if (r.ItemId == 0 || r.Floor != sky.Floor ||
        std::find(kStarSkyStands.begin(), kStarSkyStands.end(), r.ItemId) == kStarSkyStands.end())
      continue;
    // In 64 bits: a record's coordinates are the server's and may lie anywhere.
    const bool turned = r.Turned != 0;
    if (int64_t{sky.X} == int64_t{r.X} + (turned ? 1 : 0) &&
        int64_t{sky.Y} == int64_t{r.Y} + (turned ? 0 : 1) && int64_t{sky.Z} == int64_t{r.Z} + 2)
      return true;
  }
  return false;
}

void UseStarSky(const TRE_FurnitureMng& grid, uint16_t number) {
  if (Form1 && Form1->MemoryMode == kShortMemory)
    return SystemNotice("掛機模式下，無法顯示"_b5, 1000);
  if (!StarSkyOnStand(grid, number) || !StarSystem || !NoteBook) return;
  StarSystem->BookOpen = 1;
  NoteBook->BookClick(kStarBook);
}

}  // namespace

THomePianoNeighbours HomePianoNeighbours;

void TGdUtensil::Click() {
  TSe_itemObject::Click();
  UtensilManage.ClickUtensil(*this);
}

void TUtensilManage::ClickUtensil(TGdUtensil& sprite) {
  if (!Grid || !Items || !g_Player || sprite.Number == 0) return;
  // The player is on the way out through the way mark: the pieces wait.
  if (WaymarkForm && WaymarkForm->Exiting != 0) return;
  // The computer's queue makes for the player himself: the pieces wait.
  if (g_Player->QueueState == 2 && g_Player->MakerPetSlot == 0) return;
  const uint16_t id = EffectiveFurnitureId(Items, static_cast<uint16_t>(sprite.ItemId));
  const bool own = InOwnHome();
  if (!own && !ServesVisitorClicks(Items, id) && !HouseholdVisitorUse(id)) return;
  if (own && g_Player->Bathing != 0 && g_Player->UseUtensil == sprite.Number) return;
  if (!PieceInReach(sprite.WorldX, sprite.WorldY)) return;
  auto& player = *g_Player;
  if (IsSeat(id)) {
    const int kind = TFItem::GetNearUseUtensilKind(id);
    if ((kind == 3 || TFItem::IsNearUseUtensilC(id)) && player.RidingPet != 0) {
      SystemNotice("騎乘寵物，不可使用"_b5, 1500);
    } else {
      uint8_t place = 1;
      bool go = true;
      if (kind == 2) {
        const auto [one, two] = TakenPlaces(sprite.Number);
        go = !(one && two);
        place = one ? 2 : 1;
        // A click moves a seated player to the other place when it is free.
        if (player.UseUtensil == sprite.Number && player.UtensilSeat == 1 && !two) place = 2;
        if (player.UseUtensil == sprite.Number && player.UtensilSeat == 2 && !one) place = 1;
      } else if (AnotherSitsOn(sprite.Number)) {
        go = false;
      }
      if (go && UseUtensil(player, sprite.Number, place)) Send(kItemMajor, kSeatRequest);
    }
  }
  if (TFItem::IsSwitchUtensilA(id) && sprite.AnimState == 3) {
    if (SwitchRefused()) return;
    PlaySoundFile("sound\\SEB0017.wav");
    sprite.AnimState = 4;
    PendingNumber = sprite.Number;
    return Send(kHomeMajor, kSwitchARequest);
  }
  if (TFItem::IsSwitchUtensilB(id) && sprite.AnimState == 0) {
    if (SwitchRefused()) return;
    PlaySoundFile("sound\\wav1510.wav");
    sprite.AnimState = 1;
    PendingNumber = sprite.Number;
    return Send(kHomeMajor, kSwitchBRequest);
  }
  // Seated at the piano, a click on a piano shows its window again (which stops the music)
  // and any other piece leaves it.
  if (player.PlayingPiano != 0) {
    if (TFItem::IsSportsUtensil(id)) {
      Call(HomePianoNeighbours.ShowPiano);
    } else {
      player.PlayingPiano = 0;
      Call(HomePianoNeighbours.HidePiano);
    }
  }
  // A visitor sits at another player's piano by a click; in a team or on a walk the rules
  // below are tried.
  if (!own && TFItem::IsSportsUtensil(id)) {
    if (player.RidingPet != 0) return SystemNotice("騎乘寵物不能使用鋼琴"_b5, 1500);
    if (!Grid->UtensilSideIsFree(id, sprite.Number))
      return SystemNotice("沒有足夠座位空間"_b5, 1500);
    if (player.TeamRole == 0 && !PlayerWalking(player)) return SitAtPiano(player, sprite.Number);
  }
  if (TFItem::IsPetTrainingUtensil(id) || TFItem::IsPetTrainingUtensil2(id)) {
    if (AnotherSitsOn(sprite.Number)) return;
    if (UseUtensil(player, sprite.Number, 1)) Send(kItemMajor, kSeatRequest);
    return;
  }
  if (Items->IsVendingMachineUtensil(id)) OpenVendingWindow(sprite.Number);
  if (own && OpenBed(*Items, id, sprite.Number)) return;
  if (TFItem::IsActionUtensil(id) && player.HomeFloor == 0) {
    if (id == kElevatorItem) {
      PlaySoundFile("sound\\wav1610.wav");
      sprite.AnimState = 3;
    }
    PendingNumber = sprite.Number;
    return Send(kHomeMajor, kActionRequest);
  }
  if (TFItem::GetRentedUtensilKind(id) != 0) {
    PendingNumber = sprite.Number;
    return Send(kHomeMajor, kActionRequest);
  }
  if (HouseholdClick(sprite.Number, id)) return;
  // The owner chooses a service; a visitor's use asks for the cash exchange at once.
  if (id == kBankMachine) return ChooseBankMachineService(own);
  if (TFItem::IsTrainingUtensilB(id)) {
    if (player.TransformNpcId != 0) return SystemNotice("變身不可使用"_b5, 1500);
    if (player.RidingPet != 0) return SystemNotice("騎乘不可使用"_b5, 1500);
    if (player.TeamRole != 0) return SystemNotice("組隊不可使用"_b5, 1500);
    if (AnotherSitsOn(sprite.Number)) return;
    if (!UseUtensil(player, sprite.Number, 1)) return;
    // The piece disappears while it is used; leaving it shows it again.
    sprite.Hovered = false;
    sprite.Shown = 0;
    Send(kItemMajor, kSeatRequest);
  }
}

void TUtensilManage::UseReleased() {
  if (!Grid || !Items || !g_Player || SelectedSlot < 1 || SelectedSlot > kSlots) return;
  TGdUtensil& sprite = Utensils[SelectedSlot];
  const uint16_t number = sprite.Number;
  const auto item = static_cast<uint16_t>(sprite.ItemId);
  if (number == 0) return;
  const bool own = InOwnHome();
  auto& player = *g_Player;
  // The decoration utensil opens the pillar editing window; its number heads the request.
  if (item == kDecorationTool) {
    if (!Re_HomeAdornForm) return;
    PillarManage().ToolNumber = number;
    Re_HomeAdornForm->Show();
    return;
  }
  // The house door asks its owner whether to close or open the house to visitors.
  if (item == kHouseDoor) {
    if (!own || !UtensilTalkMsgForm) return;
    if (player.HouseOpenState == 0) {
      UtensilTalkMsgForm->ShowQuestion(
          "目前為#R#B開放參觀/#R/#B, 要設定為#R#B禁止進入/#R/#B嗎? "_b5, true, false,
          [] { UtensilManage.ConfirmCloseHouse(); }, [] { UtensilManage.NoHouseAction(); });
    } else if (player.HouseOpenState == 1) {
      UtensilTalkMsgForm->ShowQuestion(
          "目前為#R#B禁止進入/#R/#B, 要設定為#R#B開放參觀/#R/#B嗎? "_b5, true, false,
          [] { UtensilManage.ConfirmOpenHouse(); }, [] { UtensilManage.NoHouseAction(); });
    }
    return;
  }
  // The pledge box and the ice box family (reach was asked before the release came here).
  if (item == kPledgeBoxItem) {
    if (!HL_PledgeBoxForm) return;
    HL_PledgeBoxForm->FurnitureRecord = static_cast<uint8_t>(number);
    HL_PledgeBoxForm->Show();
    return;
  }
  if (IceBoxStoreKind(item) != 0) {
    if (!HL_IceBoxForm) return;
    HL_IceBoxForm->FurnitureRecord = static_cast<uint8_t>(number);
    HL_IceBoxForm->Show();
    return;
  }
  if (item == kWarehouse) {
    if (!Re_GarageForm) return;
    Re_GarageForm->UtensilNumber = number;
    Re_GarageForm->Show();
    return;
  }
  // The robot maid talks to the player, unless the player follows a team leader.
  if (TFItem::GetMaidLookCode(item) >= 2 && player.TeamRole != kTeamMember) {
    if (HL_MaidManager) HL_MaidManager->Start(number);
    return;
  }
  if (TFItem::IsCapsuleMachineUtensil(item)) return UseCapsuleMachine(sprite);
  HouseholdPress(number, item, own);
  if (Items->IsVendingMachineUtensil(item)) OpenVendingWindow(number);
  if (OpenBed(*Items, item, number)) {
  } else if (TFItem::IsCarCaseUtensil(item) && UseCarCaseForm) {
    UseCarCaseForm->Open(number, item, 0);
    Send(kHomeMajor, kCarCaseRequest);
  }
  if (TFItem::IsApronUtensil(item) && UseApronForm) {
    UseApronForm->Open(number, item, 0);
    Send(kHomeMajor, kApronRequest);
  }
  if (TFItem::IsFishBowlUtensil(item)) Send(kHomeMajor, kFishBowlRequest);
  if (item == kMoneyAccount && MoneyAccountForm) MoneyAccountForm->Show();
  if (const int kind = Items->GetStorageUtensilKind(item);
      (kind == 1 || kind == 2) && TH_UseCupboardForm) {
    TH_UseCupboardForm->Kind = static_cast<uint8_t>(kind);
    TH_UseCupboardForm->UtensilNumber = number;
    TH_UseCupboardForm->Show();
  }
  if (own && Items->GetKind112SubIndex(item) != 0) {
    if (player.RunsStall()) return SystemNotice("擺攤中，無法洗澡"_b5, 2000);
    if (player.VehicleState == 2) return SystemNotice("使用交通工具中，無法洗澡"_b5, 1500);
    if (player.MakingSlot != 0) return SystemNotice("製作物品中，無法洗澡"_b5, 1500);
    // A ridden pet goes to rest first; the rules go on.
    if (player.RidingPet != 0) RestRiddenPet(player);
    if (player.TransformNpcId != 0) return SystemNotice("變身中不可使用"_b5, 1500);
    Send(kItemMajor, kBathRequest, number);
  }
  if (TFItem::IsSportsUtensil(item)) {
    if (!Grid->UtensilSideIsFree(item, number)) return SystemNotice("沒有足夠座位空間"_b5, 1500);
    if (player.RidingPet == 0 && player.TeamRole == 0 && !PlayerWalking(player))
      SitAtPiano(player, number);
  }
  if (own && item == kGameConsole) {
    int tv = Grid->FindSameItemNear(number, kTelevisionItem, kTelevisionReach);
    if (tv == 0) tv = Grid->FindSameItemNear(number, kSecondTelevisionItem, kTelevisionReach);
    CompositeLinkA = static_cast<uint16_t>(tv);
    if (tv != 0) {
      Send(kItemMajor, kConsoleRequest, 1);
    } else {
      SystemNotice("附近沒有電視機"_b5, 1000);
    }
  } else if (own && item == kSecondConsole) {
    Send(kItemMajor, kConsoleRequest, 2);
  }
  if (own && TFItem::IsCompositeUtensil(item)) LinkGasTanks(number);
  if (own && (item == kGasTankItem || item == kSmallGasTankItem)) {
    Call(HomeMakingNeighbours.ShowGasWindow, static_cast<uint8_t>(item == kGasTankItem ? 1 : 2));
    if (RE_MakeThingInfoForm) RE_MakeThingInfoForm->Hide();
  }
  if (own && item == kComputer && H_ComputerForm) H_ComputerForm->Show();
  if (own && item == kTelevisionItem) OpenWebSite(TWebSite::kOfficial, "/");
  if (own && item == kSecondTelevisionItem && LD_Top100Form) LD_Top100Form->Show();
  if (own && (item == kMusicCentre || item == kSecondMusicCentre) && MusicCenter)
    MusicCenter->Show();
  if (own && item == kBookCase && TH_UseBookCaseForm) TH_UseBookCaseForm->Show();
  if (own && item == kBookDesk && TH_UseBookDeskForm) TH_UseBookDeskForm->Show();
  if (item == kPairedUtensil) {
    int tv = Grid->FindSameItemNear(number, kTelevisionItem, kTelevisionReach);
    if (tv == 0) tv = Grid->FindSameItemNear(number, kSecondTelevisionItem, kTelevisionReach);
    CompositeLinkA = static_cast<uint16_t>(tv);
    if (tv == 0) {
      SystemNotice("附近沒有電視機"_b5, 1000);
    } else if (GameTalkMsgForm) {
      GameTalkMsgForm->ShowSelectList(
          "要選擇玩那個小遊戲呢"_b5, "五子棋"_b5, true, false,
          [](int32_t row) { UtensilManage.ChooseTvGame(row); }, [] {});
    }
  }
  // A utensil with a use counter shortens the running job (the hourglass).
  if (own && TFItem::HasFurnitureState(item)) {
    if (RE_MakeThingForm) RE_MakeThingForm->Hide();
    if (RE_MakeThingInfoForm) RE_MakeThingInfoForm->Hide();
    PendingByte = static_cast<uint8_t>(number);
    if (AskTalkMsgForm) {
      AskTalkMsgForm->ShowQuestion(
          "是否要使用沙漏減少製作的時間？"_b5, true, false, [] { UtensilManage.UseHourglass(); },
          [] { UtensilManage.NoHouseAction(); });
    }
  }
  if (TFItem::IsActionUtensil(item)) {
    PendingNumber = number;
    Send(kHomeMajor, kActionRequest);
  }
  if (item == kGlobe && GlobaForm) GlobaForm->Show();
  if (item == kStarSky) UseStarSky(*Grid, number);
  // The making window lists the recipes of the piece and, for the rack, of what it holds
  // (its list counts from 1).
  std::vector<uint16_t> ids{0, item};
  if (item == TUtensilManage::kContainer) {
    const FurnitureRecord& holder = Grid->Record(number);
    for (int i = 1; i <= FurnitureRecord::kChildren; ++i) {
      const uint16_t child = holder.Children[static_cast<size_t>(i)];
      if (child != 0 && child <= kSlots && Grid->Record(child).ItemId != 0)
        ids.push_back(Grid->Record(child).ItemId);
    }
  }
  if (TFItem::IsCapsuleMachineUtensil(item) || Items->GetKind112SubIndex(item) != 0) return;
  if (RE_MakeThingForm) {
    RE_MakeThingForm->Show();
    RE_MakeThingForm->ShowRecipeList(ids);
  }
}

void InstallUtensilUseRequests(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kSeatRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!g_Player) return false;
    m.Word(g_Player->UseUtensil).Byte(g_Player->UtensilSeat);
    return true;
  });
  // Variant 1: the console with the television found beside it; 2: the second console.
  connect.RegisterBuilder(kItemMajor, kConsoleRequest,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            const TUtensilManage& u = UtensilManage;
                            if ((variant != 1 && variant != 2) || u.SelectedSlot < 1 ||
                                u.SelectedSlot > TUtensilManage::kSlots)
                              return false;
                            m.Byte(static_cast<uint8_t>(variant))
                                .Byte(static_cast<uint8_t>(u.Utensils[u.SelectedSlot].Number));
                            if (variant == 1) m.Byte(static_cast<uint8_t>(u.CompositeLinkA));
                            return true;
                          });
  // The piano, by its utensil number.
  connect.RegisterBuilder(kItemMajor, kPianoRequest,
                          [](TMessageWriter& m, uint8_t, int32_t number) {
                            if (number < 1 || number > TUtensilManage::kSlots) return false;
                            m.Word(static_cast<uint16_t>(number));
                            return true;
                          });
  connect.RegisterBuilder(kHomeMajor, kCarCaseRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!UseCarCaseForm) return false;
    m.Word(UseCarCaseForm->UtensilNumber);
    return true;
  });
  connect.RegisterBuilder(kHomeMajor, kApronRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!UseApronForm) return false;
    m.Word(UseApronForm->UtensilNumber);
    return true;
  });
  connect.RegisterBuilder(kHomeMajor, kFishBowlRequest,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
}
