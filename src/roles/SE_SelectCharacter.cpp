/*
 * Shows the account's roles and starts entering, creating or deleting one. RevRoleList fills
 * slots_ from the server's list, and ShowRolePreview carries each record over to the buttons,
 * icons, portrait and full figure that Draw puts on screen. A Level of 0 marks an empty slot, and
 * that decides both the picture drawn and what the second button does. Button tags lead to
 * ButtonClick, which enters a role at once or after its voice, or passes a deletion to the
 * password window. EnterRole only sends the request and starts a small step counter, which Process
 * advances from frame to frame.
 */
#include "roles/SE_SelectCharacter.h"

#include <functional>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/MainStatusDraw.h"
#include "characters/PlayerTurn.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/LookPreviews.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/RoleMessages.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_Game.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_IDPassored.h"
#include "sound/SoundManage.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/picture_button.h"
#include "ui/se_ImgListBox.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TSe_SelectCharacter* Se_SelectCharacter = nullptr;

namespace {

constexpr const char* kSESelectCharacterSkinFolder = "Menu\\Skins\\White\\";
constexpr const char* kCreatePicture = "Btn_CreateCharacter";
constexpr const char* kDeletePicture = "Btn_DeleteCharacter_1";
constexpr uint32_t kSESelectCharacterBlinkWaitMs = 6000;
constexpr uint32_t kSESelectCharacterBlinkRandomMs = 2000;
constexpr uint32_t kBlinkClosedMs = 50;
constexpr uint32_t kSoundStopDelayMs = 100;
constexpr uint32_t kChannelDelayMs = 50;
constexpr int kLocalChannel = 2;
constexpr uint8_t kPortraitFrame = 2;
constexpr uint8_t kStaffBodyLook = 206;
constexpr uint8_t kStaffSecondLook = 84;
// The slot tables are indexed by slot number, so entry 0 is a filler.
constexpr int32_t kSlotBaseX[3] = {0, 40, 420};
constexpr int32_t kSlotBaseY = 135;
constexpr int32_t kEmptyIconX[3] = {0, 166, 546};
constexpr int32_t kEmptyIconY = 296;
constexpr int32_t kArrowY = 390;

// One role entry of the list: the slot, then the record's fields in the message's order.
struct TRoleEntry {
  uint8_t Slot = 0;
  TRoleSlot Record;
  std::array<uint16_t, 6> Items{};
  // The reads must stay in this order, as each one moves the message on. The six items are bare
  // ids with no equipment slot, so they are kept apart until RevRoleList places them.
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Record.Name = std::string(CutBig5(m.ReadString(), TRoleSlot::kNameLimit));
    Record.Level = m.ReadByte();
    Record.Element = m.ReadByte();
    Record.MaxHP = m.ReadLong();
    Record.HP = m.ReadLong();
    Record.MaxSP = m.ReadLong();
    Record.SP = m.ReadLong();
    Record.Exp = m.ReadLong();
    Record.Value = m.ReadLong();
    Record.BodyType = m.ReadByte();
    Record.Look2 = m.ReadByte();
    Record.HeadLook = m.ReadByte();
    Record.BodyLook = m.ReadByte();
    Record.LookCode1 = m.ReadLong();
    Record.LookCode2 = m.ReadLong();
    Record.Rebirth = m.ReadByte();
    Record.Career = m.ReadByte();
    for (uint16_t& item : Items) item = m.ReadWord();
  }
};

// Id 0 stands for no item, and an index of 0 from the table means the id was not found.
bool ItemKnown(uint16_t item) {
  return item != 0 && FItem != nullptr && FItem->IndexOfId(item) != 0;
}

// The random part is drawn anew for each blink, so the two portraits do not keep blinking
// together.
uint32_t NextBlinkWait() {
  return kSESelectCharacterBlinkWaitMs +
         platform::GetClock().Random(kSESelectCharacterBlinkRandomMs);
}

}  // namespace

// All controls and figures are made once here; later role lists only change their pictures, looks
// and visibility.
TSe_SelectCharacter::TSe_SelectCharacter() {
  Name = "TSe_SelectCharacter";
  Draggable = false;
  PixelHit = false;
  SetPosition(0, 0);
  SetSize(800, 600);
  Visible = false;
  for (int i = 1; i <= 3; ++i) {
    auto* icon = Create<TRe_ElementIconPanel>(*this);
    // The slots are 380 apart: the icons stand at x 263, 643 and 1023.
    icon->SetPosition(380 * i - 117, 154);
    icon->SetSize(25, 25);
    icon->SetVisible(false);
    elementIcons_[static_cast<size_t>(i)] = icon;
  }
  // Every button made here reports its tag to ButtonClick, and is a third as high as its picture.
  auto button = [this](const std::string& picture, int32_t x, int32_t y, int32_t tag) {
    auto* b = Create<TSe_Button>(*this);
    const int32_t pic = CachePicIndex(picture);
    b->SetPicture(picture, x, y, CachePictureWidth(pic, 100), CachePictureHeight(pic, 23) / 3,
                  false, 0, 0, 0, 0);
    b->Tag = tag;
    b->OnMouseUpTag = [this](int32_t t) { ButtonClick(t); };
    return b;
  };
  for (int s = 1; s <= 2; ++s) {
    const int32_t x = s == 1 ? 311 : 691;
    // Slot s gets tag 2s - 1 for login and 2s for its second button, so slot 2 has 3 and 4.
    // ButtonClick relies on these numbers.
    loginButtons_[static_cast<size_t>(s)] = button("Btn_Login", x, 435, 2 * s - 1);
    loginButtons_[static_cast<size_t>(s)]->SetVisible(false);
    secondButtons_[static_cast<size_t>(s)] = button(kCreatePicture, x, 458, 2 * s);
    secondPictures_[static_cast<size_t>(s)] = kCreatePicture;
  }
  backButton_ = button("Btn_Prev_1", 370, 500, 0);
  // Tag 0 means nothing to ButtonClick, so the back button gets a handler of its own.
  backButton_->OnMouseUpTag = nullptr;
  backButton_->OnMouseUp = [this] { Back(); };
  constexpr int32_t kArrowX[5] = {0, 152, 249, 532, 629};
  for (int i = 1; i <= 4; ++i) {
    // Odd arrows turn left and even ones right; 1 and 2 belong to slot 1, 3 and 4 to slot 2.
    // TurnFigure decodes the tags the same way.
    const std::string picture = i % 2 == 1 ? "Btn_ArrowL_1" : "Btn_ArrowR_1";
    const int32_t pic = CachePicIndex(picture);
    auto* arrow = MakePictureButton(*this, picture, kArrowX[i], kArrowY, CachePictureWidth(pic, 24),
                                    CachePictureHeight(pic, 72) / 3);
    arrow->Tag = i;
    arrow->OnMouseUpTag = [this](int32_t t) { TurnFigure(t); };
    arrow->SetVisible(false);
    arrows_[static_cast<size_t>(i)] = arrow;
  }
  const bool expansion = ExpansionLevel != 0;
  // With the expansion, slot 1 uses the same right-hand pictures as slot 2.
  const std::string side1 = expansion ? "_R.jpg" : "_L.jpg";
  emptyPictures_[1] = std::string(kSESelectCharacterSkinFolder) + "Form_SelectRole_Empty" + side1;
  infoPictures_[1] = std::string(kSESelectCharacterSkinFolder) + "Form_SelectRole_Info" + side1;
  emptyPictures_[2] = std::string(kSESelectCharacterSkinFolder) + "Form_SelectRole_Empty_R.jpg";
  infoPictures_[2] = std::string(kSESelectCharacterSkinFolder) + "Form_SelectRole_Info_R.jpg";
  for (int s = 1; s <= 2; ++s) {
    // Slot s loads its empty picture at 2s - 2 and its info picture at 2s - 1, the indexes Draw
    // works out again.
    pictures_[static_cast<size_t>(2 * s - 2)].Load(emptyPictures_[static_cast<size_t>(s)]);
    pictures_[static_cast<size_t>(2 * s - 1)].Load(infoPictures_[static_cast<size_t>(s)]);
  }
  emptyPic_ = CachePicIndex("Icon_Empty");
  titlePic_ = expansion ? CachePicIndex("Icon_SelectRole_1") : -1;
  for (int s = 1; s <= 2; ++s) {
    for (auto* list : {&portraits_, &figures_}) {
      auto figure = std::make_unique<THuman>(-2);
      figure->Kind = 1;
      (*list)[static_cast<size_t>(s)] = std::move(figure);
    }
  }
  // The full figures stand at their screen places; their map places are the same, as a
  // figure at map (0, 0) counts as nowhere and is not drawn.
  figures_[1]->ScreenX = figures_[1]->PosX = 210;
  figures_[1]->ScreenY = figures_[1]->PosY = 425;
  portraits_[1]->ScreenX = 145;
  portraits_[1]->ScreenY = 205;
  figures_[2]->ScreenX = figures_[2]->PosX = 590;
  figures_[2]->ScreenY = figures_[2]->PosY = 425;
  portraits_[2]->ScreenX = 525;
  portraits_[2]->ScreenY = 205;
  // Comes last, since clearing a slot reaches into its buttons, arrows and icon, which must all
  // exist by now.
  ClearAllSlots();
}

TSe_SelectCharacter::~TSe_SelectCharacter() {
  // The pointer is cleared only while it still names this window, so one already set to another
  // window is left alone.
  if (Se_SelectCharacter == this) Se_SelectCharacter = nullptr;
}

// The name is stored beside the index so that SecondButtonPicture can tell which of the two
// pictures is up.
void TSe_SelectCharacter::SetSecondPicture(int Slot, const std::string& Picture) {
  TSe_Button* b = secondButtons_[static_cast<size_t>(Slot)];
  b->PicIndex = CachePicIndex(Picture);
  secondPictures_[static_cast<size_t>(Slot)] = Picture;
}

// Returns a slot to the look of an empty one, with the create button in place of delete. Numbers
// outside 1..3 are ignored.
void TSe_SelectCharacter::ClearSlot(int Slot) {
  if (Slot < 1 || Slot > 3) return;
  slots_[static_cast<size_t>(Slot)] = TRoleSlot{};
  // Slot 3 has a record but no buttons or arrows; going on would index past the end of those
  // arrays.
  if (Slot == 3) return;
  loginButtons_[static_cast<size_t>(Slot)]->SetVisible(false);
  SetSecondPicture(Slot, kCreatePicture);
  arrows_[static_cast<size_t>(2 * Slot - 1)]->SetVisible(false);
  arrows_[static_cast<size_t>(2 * Slot)]->SetVisible(false);
  elementIcons_[static_cast<size_t>(Slot)]->SetVisible(false);
}

void TSe_SelectCharacter::ClearAllSlots() {
  for (int s = 1; s <= 3; ++s) ClearSlot(s);
}

// Rebuilds the whole screen from one list. Everything is cleared first, so a slot the message does
// not mention ends up empty.
void TSe_SelectCharacter::RevRoleList(TMessageView& message) {
  ClearAllSlots();
  elementIcons_[1]->SetVisible(false);
  elementIcons_[2]->SetVisible(false);
  const bool staff = IsGameMasterLogin();
  while (message.cursor() <= message.size()) {
    TRoleEntry entry;
    entry.Read(message);
    // An entry cut by the end of the message is not applied, and nothing follows it.
    if (message.IsShort()) break;
    // The entry's bytes are already read at this point, so skipping a bad slot number leaves the
    // next entry in step.
    if (entry.Slot < 1 || entry.Slot > 3) continue;
    TRoleSlot& record = slots_[entry.Slot];
    // The fresh record also empties Equip, so no item of a former role in this slot remains.
    record = entry.Record;
    // A game master's roles get a fixed look in place of the one sent. Their body type 0 is
    // outside the 1..4 that item looks are stored for.
    if (staff) {
      record.BodyType = 0;
      record.BodyLook = kStaffBodyLook;
      record.Look2 = kStaffSecondLook;
    }
    for (uint16_t item : entry.Items) {
      if (!ItemKnown(item)) continue;
      // The item table, not the position in the message, decides the equipment slot. Of two items
      // for one slot the later wins.
      const uint8_t kind = FItem->GetEquipSlot(item);
      // Equipment slots are 0..6; an item of any other slot byte is left out.
      if (kind < record.Equip.size()) record.Equip[kind] = item;
    }
    // Set before the preview, which copies it into the figure's frame. 11 lies inside the 8..15
    // that TurnFigure cycles through.
    record.Facing = kFacingFilled;
    ShowRolePreview(entry.Slot);
  }
  // Show may decline while a server switch runs; the slots are filled and the login wait is
  // cleared all the same.
  Show();
  ClearLoginWait();
}

// Carries a filled record over to what is drawn. The portrait gets only the role's own look, while
// the full figure adds the equipment on top.
void TSe_SelectCharacter::ShowRolePreview(int Slot) {
  if (Slot < 1 || Slot > 3) return;
  const TRoleSlot& record = slots_[static_cast<size_t>(Slot)];
  TRe_ElementIconPanel* icon = elementIcons_[static_cast<size_t>(Slot)];
  icon->SetElement(record.Element, -1, -1, -1, -1, std::string(), 2, false);
  icon->SetVisible(true);
  // Slot 3 has only an element icon; the controls and figures below exist for slots 1 and 2.
  if (Slot == 3) return;
  loginButtons_[static_cast<size_t>(Slot)]->SetVisible(true);
  SetSecondPicture(Slot, kDeletePicture);
  arrows_[static_cast<size_t>(2 * Slot - 1)]->SetVisible(true);
  arrows_[static_cast<size_t>(2 * Slot)]->SetVisible(true);

  THuman& portrait = *portraits_[static_cast<size_t>(Slot)];
  portrait.BodyLook = 0;
  // The figures are reused from list to list, so the whole pattern is reset before the two look
  // codes are unpacked into it.
  portrait.LookPattern.fill(4);
  THumManage::SeparatePatt(portrait.LookPattern, record.LookCode1, 255, 1);
  THumManage::SeparatePatt(portrait.LookPattern, record.LookCode2, 255, 5);
  portrait.Frame = kPortraitFrame;
  portrait.BodyType = record.BodyType;
  portrait.HeadLook = record.HeadLook;
  portrait.ObjectNo = -2;
  blinks_[static_cast<size_t>(Slot)].Closed = false;

  THuman& figure = *figures_[static_cast<size_t>(Slot)];
  figure.BodyLook = 0;
  figure.BodyType = record.BodyType;
  figure.HeadLook = record.HeadLook;
  // Copied after the look codes are unpacked, so the figure starts from the role's finished
  // pattern and the items then change only their own parts.
  figure.LookPattern = portrait.LookPattern;
  figure.Frame = static_cast<uint8_t>(record.Facing);
  // The loop below skips empty places, so an item of the previous role would stay on without this.
  for (TEquip& equip : figure.Equip) equip.ItemId = 0;
  // A game master's figure wears no equipment.
  if (IsGameMasterLogin()) return;
  // Kind 0 may be filled in the record but is not put on the figure.
  for (size_t kind = 1; kind <= 6; ++kind) {
    const uint16_t item = record.Equip[kind];
    if (item == 0) continue;
    figure.Equip[kind].ItemId = item;
    // The item stays on the figure even when its pattern cannot be applied. The body type is
    // checked because it picks the row of Looks: type 3 with group 2 reads Looks[2][1].
    if (!ItemKnown(item) || record.BodyType < 1 || record.BodyType > 4) continue;
    const TItemRecord looks = FItem->Record(FItem->IndexOfId(item));
    const uint8_t part = looks.EquipSlot;
    for (int group = 1; group <= 4; ++group) {
      THumManage::SeparatePatt(figure.LookPattern,
                               static_cast<int32_t>(looks.Looks[record.BodyType - 1][group - 1]),
                               part, group);
    }
  }
}

// Opens the eyes and begins a full new wait, so a portrait does not blink the moment the window
// appears.
void TSe_SelectCharacter::StartBlink(int Slot) {
  TBlink& blink = blinks_[static_cast<size_t>(Slot)];
  blink.Closed = false;
  blink.Changed = platform::GetClock().GetTickCount();
  blink.Wait = NextBlinkWait();
}

void TSe_SelectCharacter::Show() {
  // While the server switch runs the window stays as it is, and the blink timers are not
  // restarted.
  if (RoleNeighbours.ServerSwitchRunning && RoleNeighbours.ServerSwitchRunning()) return;
  TSe_Form::Show();
  StartBlink(1);
  StartBlink(2);
}

// Makes at most one change a call. With a wait of 6500 begun at tick 10000, the eyes close on the
// first draw from 16500 on and open on the first draw at least 50 ms later, when a new wait is
// picked.
void TSe_SelectCharacter::BlinkStep(int Slot) {
  TBlink& blink = blinks_[static_cast<size_t>(Slot)];
  const uint32_t now = platform::GetClock().GetTickCount();
  const uint32_t since = platform::TickElapsed(now, blink.Changed);
  if (!blink.Closed && since >= blink.Wait) {
    blink.Closed = true;
    blink.Changed = now;
  } else if (blink.Closed && since >= kBlinkClosedMs) {
    blink.Closed = false;
    blink.Changed = now;
    blink.Wait = NextBlinkWait();
  }
  // The portrait's closed eyes are its second frame.
  portraits_[static_cast<size_t>(Slot)]->FrameIndex = blink.Closed ? 1 : 0;
}

void TSe_SelectCharacter::DrawSlot(int Slot, int32_t BaseX, int32_t BaseY) {
  const TRoleSlot& record = slots_[static_cast<size_t>(Slot)];
  THuman& portrait = *portraits_[static_cast<size_t>(Slot)];
  THuman& figure = *figures_[static_cast<size_t>(Slot)];
  // Must come before the portrait is drawn, as it sets the frame that shows open or closed eyes.
  BlinkStep(Slot);
  // Before login is complete, a game master's slot 1 takes the staff look from the record at each
  // draw, because ShowRolePreview leaves BodyLook at 0.
  if (Slot == 1 && (FCtrl == nullptr || FCtrl->LoggedIn == 0) && IsGameMasterLogin()) {
    portrait.BodyType = record.BodyType;
    portrait.Look2 = record.Look2;
    portrait.BodyLook = kStaffBodyLook;
    figure.BodyLook = record.BodyLook;
  }
  if (Slot == 2) {
    figure.BodyType = record.BodyType;
    figure.BodyLook = record.BodyLook;
  }
  // Read from the record at each draw, so TurnFigure needs to change only Facing.
  figure.Frame = static_cast<uint8_t>(record.Facing);
  DrawHumanLook(portrait);
  // Without a surface to draw on, the figure and the name are skipped for this frame.
  if (Twb_MemSur* back = DrawableBackSurface()) {
    // The full figure whole on the display surface: no pick, second layer, level 255.
    figure.Draw(*back, TFigureDrawOptions{0, 1, 0, 255});
    DrawText(*back, BaseX + 55, BaseY + 108, record.Name, TTextStyle{});
  }
  // Offsets count from the slot's panel: for slot 2 the level stands at 420 + 55 = 475 and 135 +
  // 135 = 270.
  main_status::DrawLevelNumber(record.Level, {BaseX + 55, BaseY + 135});
  if (record.Career != 0) DrawCachePicture(CachePicIndex("Icon_Career_2"), BaseX + 172, BaseY + 45);
  main_status::DrawCareerIcon(record.Career, {BaseX + 227, BaseY + 48});
  main_status::DrawHpNumbersFor(record.HP, record.MaxHP, {BaseX + 217, BaseY + 72});
  main_status::DrawSpNumbersFor(record.SP, record.MaxSP, {BaseX + 217, BaseY + 87});
  main_status::DrawExpPercentFor(record.Level, record.Exp, record.Rebirth,
                                 {BaseX + 217, BaseY + 104});
  main_status::DrawNumber(record.Value, {BaseX + 217, BaseY + 121});
}

void TSe_SelectCharacter::Draw() {
  TSe_Form::Draw();
  // Both panels go down first, as the figures, texts and icons drawn after them lie on top.
  for (int s = 1; s <= 2; ++s) {
    const bool filled = slots_[static_cast<size_t>(s)].Level != 0;
    // A filled slot 2 takes picture 2 * 2 - 2 + 1 = 3, its info panel.
    pictures_[static_cast<size_t>(2 * s - 2 + (filled ? 1 : 0))].Draw(kSlotBaseX[s], kSlotBaseY);
  }
  if (ExpansionLevel != 0) DrawCachePicture(titlePic_, 282, 80);
  for (int s = 1; s <= 2; ++s) {
    if (slots_[static_cast<size_t>(s)].Level != 0) {
      DrawSlot(s, kSlotBaseX[s], kSlotBaseY);
    } else {
      DrawCachePicture(emptyPic_, kEmptyIconX[s], kEmptyIconY);
    }
  }
}

void TSe_SelectCharacter::Process() {
  TSe_Form::Process();
  RunEnterSteps();
}

// The model is padded to two digits: model 7 with R 30 gives "1007_nm02". Of the numbers 1..100,
// ten lead to nm03, and 45 each to nm02 and nm01.
std::string TSe_SelectCharacter::RoleVoiceName(int Model, uint32_t R) {
  std::string name = "10";
  if (Model < 10) name += '0';
  name += std::to_string(Model);
  if (R <= 10) return name + "_nm03";
  if (R > 55) return name + "_nm01";
  return name + "_nm02";
}

// Returns true when a voice was started, which tells ButtonClick not to enter the role itself.
bool TSe_SelectCharacter::PlayRoleVoice(int Slot) {
  if (Slot < 1 || Slot > 2) return false;
  const TRoleSlot& record = slots_[static_cast<size_t>(Slot)];
  const int model = RoleModelIndex(record.BodyType, record.HeadLook);
  const uint32_t r = platform::GetClock().Random(100) + 1;
  const std::string file = "voice\\" + RoleVoiceName(model, r) + ".ogg";
  // Without the sound file nothing is left pending, and the caller enters at once.
  if (!platform::ResolvePath(file).found()) return false;
  PlaySoundFile(file);
  if (Form1) {
    // Leaves the entry to the main form: 3 stands for slot 1 and 4 for slot 2, with the start time
    // beside it.
    Form1->PendingSwitch = static_cast<uint8_t>(Slot == 1 ? 3 : 4);
    Form1->PendingSwitchTime = platform::GetClock().Now();
  }
  return true;
}

void TSe_SelectCharacter::ButtonClick(int32_t Tag) {
  switch (Tag) {
    case 1:
    case 3: {
      const int slot = Tag == 1 ? 1 : 2;
      if (slot == 2 && IsGameMasterLogin()) {
        ShowRoleMessage("GM不可登入第二隻角色"_b5, kGmNoticeMs);
        return;
      }
      // Either the voice plays and the entry follows later, or it happens now; the window hides in
      // both cases.
      if (!PlayRoleVoice(slot)) EnterRole(slot);
      Hide();
      return;
    }
    case 2:
    case 4: {
      const int slot = Tag == 2 ? 1 : 2;
      // The second button deletes a filled slot and asks to create in an empty one, matching the
      // picture it shows.
      if (slots_[static_cast<size_t>(slot)].Level != 0) {
        OpenDelete(slot);
      } else if (slot == 2 && IsGameMasterLogin()) {
        ShowRoleMessage("GM不可登入第二隻角色"_b5, kGmNoticeMs);
      } else if (FConnect) {
        // The same message EnterRole sends for a filled slot; here the slot is empty.
        FConnect->SedMessage(kRoleMajor, 2, slot);
      }
      return;
    }
    default:
      return;
  }
}

void TSe_SelectCharacter::OpenDelete(int Slot) {
  // Stored first, since the answer arrives later through the callbacks and DeleteConfirmed takes
  // the slot from here.
  DeleteSlot = static_cast<uint8_t>(Slot);
  if (Re_InputPwAndDarkPw) {
    Re_InputPwAndDarkPw->Prepare(
        2, [this] { DeleteConfirmed(); }, [this] { DeleteCancelled(); });
    Re_InputPwAndDarkPw->Show();
  }
  Hide();
}

// Runs when the password window is confirmed. A nonzero result from Check sends nothing and leaves
// that window open.
void TSe_SelectCharacter::DeleteConfirmed() {
  if (Re_InputPwAndDarkPw == nullptr) return;
  if (Re_InputPwAndDarkPw->Check(true) != 0) return;
  // Sent before the window hides, which empties the editors the request reads.
  if ((DeleteSlot == 1 || DeleteSlot == 2) && FConnect) FConnect->SedMessage(35, 2, DeleteSlot);
  Re_InputPwAndDarkPw->Hide();
  Show();
}

// Returns to the selection without sending anything.
void TSe_SelectCharacter::DeleteCancelled() {
  if (Re_InputPwAndDarkPw) Re_InputPwAndDarkPw->Hide();
  Show();
}

void TSe_SelectCharacter::EnterRole(int Slot) {
  // Checked here as well as in ButtonClick, because the main form's delayed entry calls this
  // method directly.
  if (Slot == 2 && IsGameMasterLogin()) {
    ShowRoleMessage("GM不可登入第二隻角色"_b5, kGmNoticeMs);
    return;
  }
  if (FConnect) FConnect->SedMessage(kRoleMajor, 2, Slot);
  // A role entered starts with no pet offered in a stall.
  if (g_Player) ClearPetStalls(*g_Player);
  Call(RoleNeighbours.ShowFriendPage);
  // The original waits here on the main thread; the frames keep running instead.
  enter_.Step = 1;
  // The steps are timed from here; entering again before they finish starts them over.
  enter_.Since = platform::GetClock().GetTickCount();
}

// Does at most one step a call. The sound stops 100 ms after the entry, and the chat channel is
// chosen 50 ms after that stop, so no sooner than 150 ms in all.
void TSe_SelectCharacter::RunEnterSteps() {
  if (enter_.Step == 0) return;
  const uint32_t now = platform::GetClock().GetTickCount();
  const uint32_t since = platform::TickElapsed(now, enter_.Since);
  if (enter_.Step == 1 && since >= kSoundStopDelayMs) {
    StopSoundEffect(0);  // slot 0: every effect
    // The second delay counts from the moment the sounds were really stopped, so a late frame does
    // not shorten it.
    enter_ = {2, now};
  } else if (enter_.Step == 2 && since >= kChannelDelayMs) {
    enter_.Step = 0;
    Call(RoleNeighbours.SelectChatChannel, kLocalChannel);
  }
}

// Turns a filled slot's figure by one of its eight facings; empty slots and unknown tags are
// ignored.
void TSe_SelectCharacter::TurnFigure(int32_t Tag) {
  if (Tag < 1 || Tag > 4) return;
  TRoleSlot& record = slots_[static_cast<size_t>(Tag <= 2 ? 1 : 2)];
  if (record.Level == 0) return;
  if (Tag % 2 == 1) {
    // The facings form a ring from 8 to 15: left from 11 gives 10, left from 8 gives 15, and right
    // from 15 gives 8.
    record.Facing = record.Facing <= 8 ? 15 : record.Facing - 1;
  } else {
    record.Facing = record.Facing >= 15 ? 8 : record.Facing + 1;
  }
}

// Drops the character ids held with the login, tells the server, and brings the account window
// back.
void TSe_SelectCharacter::Back() {
  Hide();
  PlayerLogin().CharacterId = 0;
  PlayerLogin().LoginRecordId = 0;
  if (FConnect) FConnect->SedMessage(kRoleMajor, 0, 0);
  if (Se_IDPassored) Se_IDPassored->Show();
}
