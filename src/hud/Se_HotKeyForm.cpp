/*
 * Keeps the player's shortcut bar: pages of numbered slots that hold an item or a skill. A page
 * table holds the entries of every page, while a single set of slot images shows the current page,
 * so a new entry goes into the table and is painted only when its page is on show. Entries come in
 * through the server's message or the put methods, and drops and right clicks change them and
 * report the change to the server. Before the visible bar is drawn, its slots are compared with
 * the bag and the running fight. The bar is vertical (layout 1), horizontal (2) or minimised (3);
 * its button minimises and restores it, and dragging it to a screen edge turns it.
 */
#include "hud/Se_HotKeyForm.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "fight/DZ_Fight.h"
#include "hud/MainChecks.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_Thing.h"
#include "items/DZ_ThingManage.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/display.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

// The slot images reach the bar through this pointer and test it for null before each use.
TSe_HotKeyForm* Se_HotKeyForm = nullptr;

namespace {

constexpr uint8_t kHotKeyFormEntrySub = 1;
// Kind, two bytes of id, page and slot: the same five fields that SendSlot writes.
constexpr size_t kEntryBytes = 5;
constexpr int kHotKeyFormBagThings = 50;
constexpr int32_t kHotKeyFormScreenWidth = platform::kFrameWidth;
constexpr int32_t kHotKeyFormScreenHeight = platform::kFrameHeight;
// The bar's right and bottom edges are kept within these two limits, both while it is dragged and
// after it is minimised or restored.
constexpr int32_t kKeepRight = 800;
constexpr int32_t kKeepBottom = 550;

// The first bag slot 1..50 holding the item; 0 none.
int BagSlotOf(uint16_t itemId) {
  // Id 0 marks an empty entry, so it must not match a bag slot.
  if (PlayerStores == nullptr || itemId == 0) return 0;
  for (int slot = 1; slot <= kHotKeyFormBagThings; ++slot) {
    if (PlayerStores->Bag[slot].ItemId == itemId && !PlayerStores->Bag[slot].IsEmpty()) return slot;
  }
  return 0;
}

// Takes the low byte of the bag slot's Attr6; a slot outside 1..50, such as the 0 that BagSlotOf
// gives for a missing item, counts as 0.
uint8_t UseCounterOf(int slot) {
  if (PlayerStores == nullptr || slot < 1 || slot > kHotKeyFormBagThings) return 0;
  return static_cast<uint8_t>(PlayerStores->Bag[slot].Attr6 & 0xFF);
}

// The button is made with no place or size; SetLayout gives it both, with the picture that suits
// the layout.
TSe_FixedButton* MakeButton(TSe_GrBasic& owner, const char* picture, const char* hint) {
  auto* button = MakePictureButton(owner, picture, 0, 0, 0, 0, nullptr, hint ? hint : "");
  button->Name = picture;
  return button;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The slot image

THotKeyImage::THotKeyImage() {
  Name = "HotKey";
  Role = 5;
  SetSize(24, 24);
  CanDrag = true;
}

// On a minimised bar the slots draw nothing, unless the player is fighting or watching a fight.
void THotKeyImage::Draw() {
  if (!IsFightingOrWatching(g_Player) && Se_HotKeyForm != nullptr && Se_HotKeyForm->Layout == 3)
    return;
  Tse_SkillButton::Draw();
}

// The slot is used only while Pressed is set, that is after MouseDown and before MouseUp has
// cleared it.
void THotKeyImage::Click() {
  Tse_SkillButton::Click();
  if (Pressed != 0) UseSlot();
}

void THotKeyImage::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  Tse_SkillButton::MouseDown(Shift, X, Y);
  Pressed = 1;
  // Tested after the base call, since the press handled there may have set up the drag. The
  // release handler looks the bar up again when it runs instead of keeping a pointer to it.
  if (DragItem != nullptr && Se_HotKeyForm != nullptr) {
    DragItem->OnRelease = [](TSe_DragItem& drag, TSe_GrBasic* target) {
      if (Se_HotKeyForm) Se_HotKeyForm->DropIcon(drag, target);
    };
  }
}

void THotKeyImage::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  Tse_SkillButton::MouseUp(Shift, X, Y);
  Pressed = 0;
}

// ---------------------------------------------------------------------------------------------
// The bar

TSe_HotKeyForm::TSe_HotKeyForm() {
  Name = "TSe_HotKeyForm";
  SetHint("快捷列"_b5);
  MinimiseButton = MakeButton(*this, "Btn_Minimize_1", nullptr);
  MinimiseButton->SetHint("視窗縮放"_b5);
  MinimiseButton->OnMouseUp = [this] { ToggleMinimised(); };
  for (int i = 1; i <= kSlots; ++i) {
    auto* image = TSe_GrBasic::Create<THotKeyImage>(*this);
    // The tag is the slot number, counted from 1, and comes back as the argument of the
    // right-click handler.
    image->Tag = i;
    image->OnRightMouseUpTag = [this](int32_t tag) { RightClear(tag); };
    HotKeySlots[static_cast<size_t>(i)] = image;
  }
  PrevPageButton = MakeButton(*this, "Btn_ArrowL_3", nullptr);
  PrevPageButton->OnMouseUp = [this] { PrevPage(); };
  NextPageButton = MakeButton(*this, "Btn_ArrowR_3", nullptr);
  NextPageButton->OnMouseUp = [this] { NextPage(); };
  for (int p = 1; p <= kPages; ++p) {
    PagePics[static_cast<size_t>(p)] = CachePicIndex("HotKeyPage_" + std::to_string(p));
  }
  SetPicture("Form_HotKey_V", kHotKeyFormScreenWidth - 56, (kHotKeyFormScreenHeight - 274) / 2, 56,
             274, false, 0, 0, 0, 0);
  Page = 1;
  // Both calls walk the slot images, and SetLayout also places the three buttons, so they have to
  // come after the children are made.
  RefreshButtons(1);
  SetLayout(1);
  // SetLayout has just copied the earlier Layout into PrevLayout; setting both to 1 gives the
  // first minimise and the edge turning a known start.
  Layout = PrevLayout = 1;
  // Shown with the main screen's bars.
  SetVisible(false);
}

// The picture name is the item's icon number as text; an id the item table doesn't know (index 0)
// gives an empty name.
std::string TSe_HotKeyForm::ItemPicture(uint16_t itemId) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return {};
  return std::to_string(FItem->Record(FItem->IndexOfId(itemId)).Icon);
}

// Skill 120 gives "icon_sk120s", or "icon_sk120s_g" for the grey picture.
std::string TSe_HotKeyForm::SkillPicture(uint16_t skillId, bool grey) {
  return "icon_sk" + std::to_string(skillId) + (grey ? "s_g" : "s");
}

// Builds the item's name followed by up to two effects. An effect value is an offset from 100, so
// 130 reads "+30" and 85 reads "-15".
std::string TSe_HotKeyForm::ItemHint(uint16_t itemId) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return {};
  const TItemRecord item = FItem->Record(FItem->IndexOfId(itemId));
  std::string hint = item.Name;
  const struct {
    uint16_t Code;
    uint32_t Value;
  } effects[] = {{item.Effect1, item.Effect1Value}, {item.Effect2, item.Effect2Value}};
  for (const auto& e : effects) {
    std::string name;
    switch (e.Code) {
      case 25:
        name = "Hp";
        break;
      case 26:
        name = "Sp";
        break;
      case 100:
        name = "抗射擊力"_b5;
        break;
      case 207:
        name = "MaxHp";
        break;
      case 208:
        name = "MaxSp";
        break;
      case 210:
        name = "ATK";
        break;
      case 211:
        name = "DEF";
        break;
      case 214:
        name = "SPD";
        break;
      case 215:
        name = "MATK";
        break;
      case 216:
        name = "MDEF";
        break;
      default:
        break;
    }
    // 0 and 100 mean no change and are left out, as is effect 250 whatever its value. A code
    // without a name above still shows its bare number.
    if (e.Code == 250 || e.Value == 0 || e.Value == 100) continue;
    const std::string named = name.empty() ? std::string() : name + ": ";
    const std::string percent = e.Code == 100 ? "%" : "";
    if (e.Value < 100) {
      hint += " " + named + "-" + std::to_string(100 - e.Value) + percent;
    } else {
      hint += " " + named + "+" + std::to_string(e.Value - 100) + percent;
    }
  }
  return hint;
}

std::string TSe_HotKeyForm::SkillHint(uint16_t skillId) {
  // Answered before the skill table is tested, so this hint works without the table; the defend
  // skill needs the table for its name but shows no SP cost.
  if (skillId == kPlainAttackSkill) return "普通攻擊"_b5;
  if (FSkill == nullptr) return {};
  if (skillId == kDefendSkill) return FSkill->GetName(skillId);
  return FSkill->GetName(skillId) + " SP:" + std::to_string(FSkill->GetSpCost(skillId));
}

// Writes the table only; the image is left to SetSlot. Both indexes count from 1, and anything
// outside the table is ignored.
void TSe_HotKeyForm::StoreSlot(uint16_t id, int slot, uint8_t page, uint8_t kind) {
  if (page < 1 || page > kPages || slot < 1 || slot > kSlots) return;
  PageTable[page][static_cast<size_t>(slot)] = {id, kind};
}

// Paints one slot image and leaves the table and the server alone, so it fits redrawing a stored
// entry. The caller makes sure that the entry belongs to the page on show.
void TSe_HotKeyForm::SetSlot(int slot, uint8_t kind, uint8_t useCounter, const std::string& picture,
                             uint16_t id) {
  if (slot < 1 || slot > kSlots) return;
  THotKeyImage& image = *HotKeySlots[static_cast<size_t>(slot)];
  image.SetPicture(picture, image.Left, image.Top, 24, 24, false, 0, 0, 0, 0);
  image.EntryKind = kind;
  image.HotKeyKind = kind;
  image.SkillId = id;
  // 65535 stands for no item, so that a skill's number in SkillId is not taken for an item as
  // well.
  image.ItemId = kind == 1 ? id : 65535;
  image.UseCounter = useCounter;
  image.FightUse = 0;
  if (id == 0) {
    image.SetHint("");
    image.HasHint = false;
    image.OnMouseUpTag = nullptr;
    return;
  }
  if (kind == 1) {
    image.SetHint(ItemHint(id));
    image.OnMouseUpTag = [](int32_t) {};
  } else if (kind == 2) {
    image.SetHint(SkillHint(id));
  }
}

void TSe_HotKeyForm::SetAndStore(int slot, uint8_t page, uint8_t useCounter,
                                 const std::string& picture, uint16_t id, uint8_t kind) {
  SetSlot(slot, kind, useCounter, picture, id);
  StoreSlot(id, slot, page, kind);
}

// Empties the slot image whatever page is given, and the table entry of that page. The server is
// not told; callers that need it follow with SendSlot.
void TSe_HotKeyForm::ClearSlot(int slot, uint8_t page) {
  if (slot < 1 || slot > kSlots) return;
  THotKeyImage& image = *HotKeySlots[static_cast<size_t>(slot)];
  image.SetPicture("", image.Left, image.Top, 24, 24, false, 0, 0, 0, 0);
  image.PicIndex = -1;
  image.EntryKind = 0;
  image.HotKeyKind = 0;
  image.SkillId = 0;
  image.ItemId = 65535;
  image.UseCounter = 0;
  image.SetHint("");
  image.HasHint = false;
  StoreSlot(0, slot, page, 0);
}

void TSe_HotKeyForm::ClearAllPages() {
  for (uint8_t p = 1; p <= kPages; ++p)
    for (int s = 1; s <= kSlots; ++s) ClearSlot(s, p);
}

// Reports one slot to the server. Kind 0 with id 0 reports it as emptied.
void TSe_HotKeyForm::SendSlot(uint8_t kind, uint16_t id, uint8_t page, uint8_t slot) {
  TMessageWriter body;
  body.Byte(kind).Word(id).Byte(page).Byte(slot);
  // The body is handed over in SendText and not as an argument, so it must be filled before
  // SedMessage and is emptied afterwards.
  SendText = body.Take();
  if (FConnect != nullptr) FConnect->SedMessage(kHotKeyMajor, kHotKeyFormEntrySub, 0);
  SendText.clear();
}

void TSe_HotKeyForm::LoadFromServer(std::string_view body) {
  if (body.empty()) return;
  // A trailing partial entry is left out by the count.
  const size_t count = (body.size() - 1) / kEntryBytes;
  for (size_t n = 0; n < count; ++n) {
    const std::string_view e = body.substr(1 + n * kEntryBytes, kEntryBytes);
    const uint8_t kind = static_cast<uint8_t>(e[0]);
    // The id has its low byte first; the casts to unsigned keep a byte above 127 from turning
    // negative and spoiling the high half.
    const auto id =
        static_cast<uint16_t>(static_cast<uint8_t>(e[1]) | (static_cast<uint8_t>(e[2]) << 8));
    const auto page = static_cast<uint8_t>(e[3]);
    const auto slot = static_cast<uint8_t>(e[4]);
    // Pages and slots outside the table are skipped: they would index past it.
    if (page < 1 || page > kPages || slot < 1 || slot > kSlots) continue;
    // Sent with false, because these entries come from the server and need no echo. Other kinds, 0
    // included, leave the slot as it is.
    if (kind == 1) PutItem(slot, id, page, false);
    if (kind == 2) PutSkill(slot, id, page, false);
  }
}

// Puts an item on a slot if the bag holds it. An entry for another page goes into the table alone
// and appears when RefreshButtons shows that page.
void TSe_HotKeyForm::PutItem(int slot, uint16_t itemId, uint8_t page, bool send) {
  if (page == kCurrentPage) page = Page;
  if (page < 1 || page > kPages || slot < 1 || slot > kSlots || FItem == nullptr) return;
  const int bagSlot = BagSlotOf(itemId);
  if (bagSlot == 0) return;
  // The leave-fight item skips the checks below; other items must be stackable, not of kind 139,
  // not hold a packed item and not be on the list.
  if (itemId != kLeaveFightItem) {
    static constexpr uint16_t kRefused[] = {34089, 34122, 34137, 34139, 34514, 34169, 34332};
    const bool refused =
        !FItem->IsStackable(itemId) || FItem->GetKind(itemId) == 139 ||
        FItem->GetPackedItemId(itemId) != 0 ||
        std::find(std::begin(kRefused), std::end(kRefused), itemId) != std::end(kRefused);
    if (refused) {
      ShowSystemNotice("此物無法放置"_b5, 1000);
      return;
    }
  }
  StoreSlot(itemId, slot, page, 1);
  if (page == Page) {
    // ShownPage tells DropIcon which page of the table the icon belongs to.
    HotKeySlots[static_cast<size_t>(slot)]->ShownPage = page;
    SetSlot(slot, 1, UseCounterOf(bagSlot), ItemPicture(itemId), itemId);
  }
  if (send) SendSlot(1, itemId, page, static_cast<uint8_t>(slot));
}

// Puts a skill on a slot. It is turned down only when both checks fail: the player doesn't have
// it, and none of the pets has it either. Plain attack and defend need no check.
void TSe_HotKeyForm::PutSkill(int slot, uint16_t skillId, uint8_t page, bool send) {
  if (page == kCurrentPage) page = Page;
  if (page < 1 || page > kPages || slot < 1 || slot > kSlots || g_Player == nullptr) return;
  if (skillId != kPlainAttackSkill && skillId != kDefendSkill) {
    if (IsRoleModelSkill(skillId)) skillId = kRoleModelSkillStandIn;
    int refusals = 0;
    const uint16_t key = FSkill ? FSkill->GetKey(skillId) : 0;
    // The key's range is tested first because it indexes SkillLevels; without a skill table the
    // key is 0 and this test fails.
    const bool inTable = key >= 1 && key <= kSkillKeys && g_Player->SkillLevels[key].Level != 0;
    if (!HasLearnedSkill(0, skillId) && !inTable) ++refusals;
    if (skillId == kRoleModelSkillStandIn) skillId = PlayerRoleModelSkill();
    int pets = 0;
    int misses = 0;
    for (int petKey = 1; petKey <= 4; ++petKey) {
      const TFollowNpc* pet = g_Player->Pet(g_Player->PetSlotByKey(petKey));
      if (pet == nullptr) continue;
      ++pets;
      bool found = pet->InnateSkillIndex(skillId) != 0;
      if (!found) {
        // A pet without the skill adds 3 here and 1 for each of six learned skills, 9 in all. A
        // match stops the count early: found as the second learned skill, it leaves 3 + 1 = 4.
        misses += 3;
        const auto& learned = pet->EquipSkills;
        for (size_t i = 1; i < learned.size() && i <= 6; ++i) {
          if (learned[i] == skillId) {
            found = true;
            break;
          }
          ++misses;
        }
      }
    }
    // Equal only if no pet has the skill: with two pets that is 18, while one match as above gives
    // 9 + 4 = 13. With no pets both sides are 0, so the player's own check decides.
    if (misses == 9 * pets) ++refusals;
    if (refusals == 2) return;
  }
  StoreSlot(skillId, slot, page, 2);
  if (page == Page) {
    HotKeySlots[static_cast<size_t>(slot)]->ShownPage = page;
    SetSlot(slot, 2, 0, SkillPicture(skillId, false), skillId);
  }
  if (send) SendSlot(2, skillId, page, static_cast<uint8_t>(slot));
}

// Repaints the slots from one page of the table. It doesn't change Page, so the page buttons set
// that first.
void TSe_HotKeyForm::RefreshButtons(uint8_t page) {
  if (page < 1 || page > kPages) return;
  for (int s = 1; s <= kSlots; ++s) {
    HotKeySlots[static_cast<size_t>(s)]->ShownPage = page;
    const TEntry e = PageTable[page][static_cast<size_t>(s)];
    if (e.Id == 0) {
      ClearSlot(s, page);
      continue;
    }
    const std::string picture = e.Kind == 1 ? ItemPicture(e.Id) : SkillPicture(e.Id, false);
    SetSlot(s, e.Kind, 0, picture, e.Id);
  }
}

// Runs before each drawing of the visible bar and looks at the current page only, so entries of
// other pages are checked once their page is shown.
void TSe_HotKeyForm::RefreshSlotStates() {
  for (int s = 1; s <= kSlots; ++s) {
    THotKeyImage& image = *HotKeySlots[static_cast<size_t>(s)];
    const TEntry e = PageTable[Page][static_cast<size_t>(s)];
    if (e.Id == 0) continue;
    if (e.Kind == 1) {
      const int bagSlot = BagSlotOf(e.Id);
      // The item has left the bag, so its entry goes from the image and the table; nothing is sent
      // to the server.
      if (bagSlot == 0) {
        ClearSlot(s, Page);
      } else if (e.Id == kLeaveFightItem) {
        image.UseCounter = UseCounterOf(bagSlot);
      }
      continue;
    }
    if (e.Kind != 2) continue;
    // Outside a fight a skill is never grey.
    bool grey = false;
    if (IsFighting(g_Player) && g_FightField) {
      const TFightHum* fighter = g_FightField->GetActingFighter();
      // A fighter with no HP left is passed over, and the player's own fighter is judged in its
      // place.
      if (fighter != nullptr && fighter->HP == 0) fighter = nullptr;
      if (fighter == nullptr) {
        const int own = g_FightField->FindFighter(g_Player->Id, kKindPlayer);
        fighter = own != 0 ? g_FightField->Fighter(own) : nullptr;
      }
      uint16_t id = IsRoleModelSkill(e.Id) ? kRoleModelSkillStandIn : e.Id;
      // The null test must stay first, as the other two use the fighter. With 10 SP and a cost of
      // 12 the icon is grey; with enough SP the usability check still has to pass.
      grey = fighter == nullptr || (FSkill && fighter->SP < FSkill->GetSpCost(e.Id)) ||
             CheckSkillUsable(*fighter, id, false) != kSkillUsable;
    }
    const int32_t pic = CachePicIndex(SkillPicture(e.Id, grey));
    // The picture is set only when it differs from the one shown, which spares the work on most
    // drawings.
    if (pic != image.PicIndex)
      image.SetPicture(SkillPicture(e.Id, grey), image.Left, image.Top, 24, 24, false, 0, 0, 0, 0);
  }
}

// Gives 0 for null and for a widget that isn't one of the bar's slots; DropIcon relies on both.
int TSe_HotKeyForm::SlotOf(const TSe_GrBasic* widget) const {
  for (int s = 1; s <= kSlots; ++s)
    if (HotKeySlots[static_cast<size_t>(s)] == widget) return s;
  return 0;
}

// Ends the drag of a slot's icon: dropped on nothing it empties the slot, on another slot it swaps
// the two entries, and anywhere else the icon goes back to its slot.
void TSe_HotKeyForm::DropIcon(TSe_DragItem& drag, TSe_GrBasic* target) {
  if (!drag.Dragging && drag.Source.get() == nullptr) return;
  const int source = SlotOf(drag.Source.get());
  if (source == 0) return;
  THotKeyImage& from = *HotKeySlots[static_cast<size_t>(source)];
  const TEntry moved = PageTable[from.ShownPage][static_cast<size_t>(source)];
  const int onto = SlotOf(target);
  if (target == nullptr) {
    ClearSlot(source, from.ShownPage);
    SendSlot(0, 0, from.ShownPage, static_cast<uint8_t>(source));
  } else if (onto != 0 && onto != source) {
    THotKeyImage& to = *HotKeySlots[static_cast<size_t>(onto)];
    // Both entries and the source's counter are read before anything is written, since the first
    // write below replaces the source's entry and counter.
    const TEntry there = PageTable[Page][static_cast<size_t>(onto)];
    const uint8_t counter = from.UseCounter;
    const std::string sourcePicture =
        there.Kind == 1 ? ItemPicture(there.Id) : SkillPicture(there.Id, false);
    const std::string targetPicture =
        moved.Kind == 1 ? ItemPicture(moved.Id) : SkillPicture(moved.Id, false);
    if (there.Id == 0) {
      ClearSlot(source, from.ShownPage);
    } else {
      SetAndStore(source, from.ShownPage, to.UseCounter, sourcePicture, there.Id, there.Kind);
    }
    SetAndStore(onto, Page, counter, targetPicture, moved.Id, moved.Kind);
    // The server gets both halves of the swap. If the target was empty, the first message carries
    // its empty entry and so clears the source.
    SendSlot(there.Kind, there.Id, from.ShownPage, static_cast<uint8_t>(source));
    SendSlot(moved.Kind, moved.Id, Page, static_cast<uint8_t>(onto));
  } else {
    // A skill dropped on some other widget is offered to the auto-play key; the answer isn't used,
    // and the slot keeps its entry either way.
    if (moved.Kind == 2) Ask(HotKeyNeighbours.DropOnAutoPlayKey, false, target, moved.Id);
    const std::string picture =
        moved.Kind == 1 ? ItemPicture(moved.Id) : SkillPicture(moved.Id, false);
    SetSlot(source, moved.Kind, from.UseCounter, picture, moved.Id);
  }
  drag.Source = nullptr;
}

// Empties a slot of the current page and reports it, except in the closed scene, where a notice is
// shown and nothing changes.
void TSe_HotKeyForm::RightClear(int slot) {
  if (slot < 1 || slot > kSlots) return;
  if (g_Player != nullptr && g_Player->SceneId == kClosedScene) {
    ShowSystemNotice(std::string(notice::kNotHere), notice::kQuickMs);
    return;
  }
  ClearSlot(slot, Page);
  SendSlot(0, 0, Page, static_cast<uint8_t>(slot));
}

// Arranges the bar as vertical (1) or horizontal (2); other values are ignored, as only
// ToggleMinimised sets 3.
void TSe_HotKeyForm::SetLayout(uint8_t layout) {
  if (layout != 1 && layout != 2) return;
  MinimiseButton->SetVisible(true);
  PrevPageButton->SetVisible(true);
  NextPageButton->SetVisible(true);
  for (int i = 1; i <= kSlots; ++i) HotKeySlots[static_cast<size_t>(i)]->SetVisible(true);
  if (Layout == 3) {
    // The button's screen position is read before the pictures below move it. The offsets match
    // its place in the new layout: a button at (500, 300) puts the vertical bar at (463, 300), and
    // 463 + 37 is 500 again.
    const TPoint button = MinimiseButton->GetScreenPos();
    if (layout == 1)
      SetPosition(button.X - 37, button.Y);
    else
      SetPosition(button.X - 255, button.Y - 38);
  }
  if (layout == 1) {
    SetPicture("Form_HotKey_V", Left, Top, 56, 274, false, 0, 0, 0, 0);
    for (int i = 1; i <= kSlots; ++i)
      HotKeySlots[static_cast<size_t>(i)]->SetPosition(23, 27 * i + 2);
    MinimiseButton->SetPicture("Btn_Minimize_1", 37, 0, 19, 18, false, 0, 0, 0, 0);
    PrevPageButton->SetPicture("Btn_ArrowL_3", 12, 248, 11, 9, false, 0, 0, 0, 0);
    NextPageButton->SetPicture("Btn_ArrowR_3", 36, 248, 11, 9, false, 0, 0, 0, 0);
    PagePicPos = {23, 245};
  } else {
    SetPicture("Form_HotKey_H", Left, Top, 274, 56, false, 0, 0, 0, 0);
    for (int i = 1; i <= kSlots; ++i)
      HotKeySlots[static_cast<size_t>(i)]->SetPosition(27 * i + 5, 23);
    MinimiseButton->SetPicture("Btn_Minimize_1", 255, 38, 19, 18, false, 0, 0, 0, 0);
    PrevPageButton->SetPicture("Btn_ArrowUp_2", 17, 12, 9, 11, false, 0, 0, 0, 0);
    NextPageButton->SetPicture("Btn_ArrowDn_2", 17, 36, 9, 11, false, 0, 0, 0, 0);
    PagePicPos = {15, 22};
  }
  // After a restore PrevLayout is therefore 3, and after a turn it is the other direction, which
  // MouseMove uses.
  PrevLayout = Layout;
  Layout = layout;
}

void TSe_HotKeyForm::ToggleMinimised() {
  if (Layout < 1 || Layout > 3) return;
  if (Layout == 3) {
    // While minimised, PrevLayout is 1 or 2, because the branch below stored it from one of those.
    SetLayout(PrevLayout);
  } else {
    const TPoint button = MinimiseButton->GetScreenPos();
    const int32_t centreX = button.X + MinimiseButton->Width / 2;
    const int32_t centreY = button.Y + MinimiseButton->Height / 2;
    // The small form is centred on the button, which then sits at (10, 10) in it and stays under
    // the mouse: a button at (500, 300) has its centre at (509, 309), so the form goes to (490,
    // 290).
    SetPicture("Form_HotKey_Mini", centreX - 39 / 2, centreY - 38 / 2, 39, 38, false, 0, 0, 0, 0);
    MinimiseButton->SetPicture("Btn_Window_1", 10, 10, 19, 18, false, 0, 0, 0, 0);
    PrevPageButton->SetVisible(false);
    NextPageButton->SetVisible(false);
    for (int i = 1; i <= kSlots; ++i) HotKeySlots[static_cast<size_t>(i)]->SetVisible(false);
    PrevLayout = Layout;
    Layout = 3;
  }
  // Needed after both branches, since the new size can reach past the limits. The inner max keeps
  // the upper bound from falling below 0, as clamp requires.
  SetPosition(std::clamp(Left, 0, std::max(0, kKeepRight - Width)),
              std::clamp(Top, 0, std::max(0, kKeepBottom - Height)));
}

void TSe_HotKeyForm::NextPage() {
  Page = Page >= kPages ? 1 : Page + 1;
  RefreshButtons(Page);
}

void TSe_HotKeyForm::PrevPage() {
  Page = Page <= 1 ? kPages : Page - 1;
  RefreshButtons(Page);
}

// Turns the dragged bar when the mouse nears an edge: upright at the sides, flat at the top and
// bottom. At most one turn is made per move.
void TSe_HotKeyForm::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseMove(Shift, X, Y);
  if (!Dragging || (Layout != 1 && Layout != 2)) return;
  const uint8_t before = Layout;
  // In a corner both kinds of edge apply. With the mouse at (10, 10) a horizontal bar turns
  // vertical, and the next move would turn it back; a vertical bar that was horizontal just before
  // is therefore left alone near a side.
  const bool nearSide = X <= 20 || X >= kHotKeyFormScreenWidth - 20;
  if (Layout == 2 && X <= 20) {
    SetLayout(1);
    SetPosition(0, Top);
  } else if (Layout == 2 && X >= kHotKeyFormScreenWidth - 20) {
    SetLayout(1);
    // The position comes after SetLayout because Width must already be that of the turned bar; the
    // same goes for Height below.
    SetPosition(kHotKeyFormScreenWidth - Width, Top);
  } else if (Layout == 1 && Y <= 20 && !(nearSide && PrevLayout == 2)) {
    SetLayout(2);
    SetPosition(Left, 0);
  } else if (Layout == 1 && Y >= kHotKeyFormScreenHeight - 60 && !(nearSide && PrevLayout == 2)) {
    SetLayout(2);
    SetPosition(Left, kHotKeyFormScreenHeight - Height - 50);
  }
  // The grab offsets swap so that the mouse stays on the turned bar.
  if (Layout != before) std::swap(GrabX, GrabY);
}

void TSe_HotKeyForm::Draw() {
  TSe_FixedForm::Draw();
  if (Layout == 1 || Layout == 2) {
    const TPoint at = GetScreenPos();
    // Drawn after the form so that the page number lies on top of its background; the minimised
    // bar shows none.
    DrawPicPiece(PagePics[Page], Bounds(0, 0, 64, 64), at.X + PagePicPos.X, at.Y + PagePicPos.Y);
  }
}

// A hidden bar does no work here, not even the slot checks.
void TSe_HotKeyForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  if (Dragging) {
    SetPosition(std::clamp(Left, 0, std::max(0, kKeepRight - Width)),
                std::clamp(Top, 0, std::max(0, kKeepBottom - Height)));
  }
  // Comes before the base call, so that the drawing already shows the new state.
  RefreshSlotStates();
  TSe_FixedForm::Render(Input);
}

// Only the bar's own visibility counts, so a minimised bar with hidden slots still passes the key
// on.
void TSe_HotKeyForm::UseHotKey(int slot) {
  if (!Visible || slot < 1 || slot > kSlots) return;
  HotKeySlots[static_cast<size_t>(slot)]->UseSlot();
}

// Removes a skill from each slot of the current page that holds it, without telling the server.
void TSe_HotKeyForm::ClearSkill(uint16_t skillId) {
  for (int s = 1; s <= kSlots; ++s) {
    const TEntry e = PageTable[Page][static_cast<size_t>(s)];
    if (e.Kind == 2 && e.Id == skillId) ClearSlot(s, Page);
  }
}
