/*
 * Builds and runs the emotion page: a grid of emotes, a grid of actions, a bar of slots filled
 * from them, and quick phrases. A click on a grid icon plays it and leaves it pending; a later
 * release goes through ImageReleased, which puts the pending icon, or a slot being moved, into the
 * bar slot under the pointer and saves the file. Meanwhile the shared drag item may carry the
 * icon's picture, and RestoreIcon gives it back when the drag ends. BuildEmotionPage has to run
 * first, since SetBarSlot and the file methods use its widgets without a null test.
 */
#include "social/Emotes.h"

#include <string>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureEmotions.h"
#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/PlayerSettings.h"
#include "hud/Se_InputBar.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/FightState.h"
#include "social/EmotionForm.h"
#include "social/ProfileMessages.h"
#include "support/geometry.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"

namespace {

constexpr uint32_t kHoverFill = 16105353;  // as 0x00BBGGRR
constexpr uint8_t kHoverAlpha = 80;
constexpr uint16_t kPhraseColor = 2113;
constexpr int kDefaultAction = 13;
constexpr uint8_t kNearUseRefused = 3;
constexpr uint16_t kRefusingUtensils[] = {39105, 39100};

// Indexed by the action number itself, so entry 0 is padding: action 2 gives pose 8, and action
// 13, the default bar action, gives 46.
constexpr uint8_t kActionPoses[kEmoteCount + 1] = {
    0, 0, 8, 16, 26, 28, 30, 32, 34, 36, 38, 40, 42, 46, 54, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0};

std::string EmotePicture(int32_t code) {
  return "E" + std::to_string(code + 100);
}

std::string ActionPicture(int32_t code) {
  return "btn_Action_" + std::to_string(code);
}

int32_t PictureIndex(const std::string& name) {
  return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
}

// The grids' places, four icons a row.
int32_t EmoteX(int n) {
  // Icons count from 1, hence the n - 1: icon 5 starts the second row at x 37, y 180 + 34 = 214.
  return 37 + 34 * ((n - 1) % 4);
}
int32_t ActionX(int n) {
  return 180 + 34 * ((n - 1) % 4);
}
int32_t GridY(int n) {
  return 180 + 34 * ((n - 1) / 4);
}

// The player's states that refuse an action: sitting on a seat, fishing, gathering, a home
// utensil in use. (Pose group 8 is the figures' standing group here, so the sitting player is
// the seated one.)
bool ActionRefusedByState(const TPlayer& p) {
  return p.Seated || p.OwnSeatUtensil != 0 || p.Fishing != 0 || p.AutoGather != 0;
}

bool InputLocked(const TPlayer& p) {
  return p.HoldStill != 0;
}

// The utensil the player stands at refuses the bar's actions: near-use kind 3, or one of the
// two utensils that hold the figure.
bool UtensilRefusesBarAction(const TPlayer& p) {
  if (p.UseUtensil == 0) return false;
  bool facesRight = false;
  const uint16_t item = Ask(FigureNeighbours.UtensilItem, uint16_t{0}, p, facesRight);
  if (item == 0) return false;
  for (const uint16_t refused : kRefusingUtensils)
    if (item == refused) return true;
  return TFItem::GetNearUseUtensilKind(item) == kNearUseRefused;
}

// The call carries no emote code, so callers set LastEmoteCode before it.
void SendEmote() {
  if (FConnect) FConnect->SedMessage(kEmoteMajor, kEmoteShow, 0);
}

}  // namespace

uint8_t ActionPose(int action) {
  return action >= 1 && action <= kEmoteCount ? kActionPoses[action] : 0;
}

// --- TAnimateImage ------------------------------------------------------------------------

TAnimateImage::TAnimateImage() {
  Name = "TAnimateImage";
  HoverFill = false;
}

// Frames lie below one another, each as tall as the picture is wide: 32 by 96 holds 3. A width of
// 0 or a picture wider than tall counts as 1, so the result is never below 1.
int32_t TAnimateImage::FrameCount() const {
  if (PicIndex == -1 || !CachePicDB) return 1;
  const int w = CachePicDB->GetPicWidth(PicIndex);
  const int h = CachePicDB->GetPicHeight(PicIndex);
  return w > 0 && h / w > 0 ? h / w : 1;
}

void TAnimateImage::Render(TSe_HInputDevice& Input) {
  TSe_ItemImage::Render(Input);
  const bool under = Input.FStopObject.get() == this;
  const int32_t frames = FrameCount();
  // Away from the pointer an icon rests on its third frame. Strips of one or two frames have none,
  // so the next line keeps them on the first, pointed at or not.
  if (!under) Frame = 2;
  if (frames <= 2) Frame = 0;
  // Leaving the image also clears Pressed, so a press released elsewhere does not reach the base
  // class as a click; while the pointer stays, state 2 lasts until MouseUp.
  if (!under || IsBlockedByModal()) {
    State = 0;
    Pressed = false;
  } else if (State != 2) {
    State = 1;
  }
}

void TAnimateImage::Draw() {
  if ((PicIndex == -1 && SecondPic == -1) || !CachePicDB) return;
  const TPoint pos = GetScreenPos();
  Twb_MemSur* surface = DrawableBackSurface();
  if (Hovered) {
    if (surface)
      AlphaFillRect(*surface, Bounds(pos.X, pos.Y, Width, Height), kHoverFill, kHoverAlpha);
    const double now = platform::GetClock().GetTickCount();
    if (now > LastFrameTime + FrameInterval) {
      ++Frame;
      if (Frame >= FrameCount()) Frame = 0;
      LastFrameTime = now;
    }
  }
  // The picture may have changed to a shorter strip since Frame was set; a stale frame would read
  // below the picture.
  if (Frame >= FrameCount()) Frame = 0;
  if (SecondPic != -1) CachePicDB->DrawPic(SecondPic, pos.X, pos.Y, true, 0);
  if (PicIndex == -1) return;
  // The step is the widget's Height, while FrameCount divides by the picture's width; the two
  // agree only when a strip is as wide as the widget is high. At 32, frame 2 starts 64 below SrcY.
  if (UseSrcRect) {
    CachePicDB->DrawPicRect(PicIndex, pos.X, pos.Y,
                            Bounds(SrcX, SrcY + Frame * Height, Width, Height), true, 0);
  } else {
    CachePicDB->DrawPic(PicIndex, pos.X, pos.Y, true, 0);
  }
}

void TAnimateImage::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  if (PicIndex == -1 && SecondPic == -1) return;
  TSe_ItemImage::MouseDown(Shift, X, Y);
  // The drag item carries the icon: the cell shows nothing until the drop gives it back.
  if (DragItem && DragItem->Source.get() == this) {
    SecondPic = -1;
    if (OnPickedUp) OnPickedUp(*this);
  }
  if (!IsBlockedByModal() && HitTest(X, Y)) {
    Pressed = true;
    State = 2;
  }
}

void TAnimateImage::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  // The release handler may destroy this image, so a reference is taken first and tested before
  // any field is touched.
  const TSe_WidgetRef<> self(this);
  if (OnRelease && !OnRelease(X, Y)) return;
  if (self == nullptr) return;
  if ((PicIndex != -1 || SecondPic != -1) && !IsBlockedByModal() && Pressed) {
    Pressed = false;
    TSe_ItemImage::MouseUp(Shift, X, Y);
    State = 1;
  }
}

// --- The emotion page ---------------------------------------------------------------------

void TSe_EmotiomForm::PlaceIcon(TAnimateImage& image, const std::string& picture, int32_t x,
                                int32_t y) {
  image.SetPicture(picture, x, y, 32, 32, true, 0, 0, 32, 32);
  // Without its own picture the cell gets no backing tile either, and then Draw and MouseDown
  // ignore it.
  image.SecondPic = image.PicIndex != -1 ? PictureIndex("btn_blank4") : -1;
}

void TSe_EmotiomForm::BuildEmotionPage() {
  const auto release = [this](int32_t x, int32_t y) { return ImageReleased(x, y); };
  const auto pickedUp = [this](TAnimateImage& image) { ArmDrop(image); };
  const auto place = [&](TAnimateImage& image, const std::string& picture, int32_t x, int32_t y,
                         int tag) {
    PlaceIcon(image, picture, x, y);
    image.Tag = tag;
    image.OnRelease = release;
    image.OnPickedUp = pickedUp;
  };
  for (int n = 1; n <= kEmoteCount; ++n) {
    TEmotionImage* e = Create<TEmotionImage>(*this);
    e->Code = n;
    place(*e, EmotePicture(n), EmoteX(n), GridY(n), n);
    e->OnMouseUpTag = [this](int32_t tag) { EmoteClick(tag); };
    emotes_[static_cast<size_t>(n)] = e;
    TActionImage* a = Create<TActionImage>(*this);
    a->Code = n;
    place(*a, ActionPicture(n), ActionX(n), GridY(n), n);
    a->OnMouseUpTag = [this](int32_t tag) { ActionClick(tag); };
    actions_[static_cast<size_t>(n)] = a;
  }
  for (int i = 1; i <= kEmoteBarSlots; ++i) {
    TEmotionImage* slot = Create<TEmotionImage>(*this);
    place(*slot, "btn_blank4", kBarX[static_cast<size_t>(i)], kBarY, i);
    slot->OnMouseUpTag = [this](int32_t tag) { UseBarSlot(tag); };
    barSlots_[static_cast<size_t>(i)] = slot;
  }
  for (int k = 1; k <= kQuickPhrases; ++k) {
    TSe_Editor* editor = Create<TSe_Editor>(*this);
    editor->SetPosition(77, 74 + 20 * (k - 1));
    editor->SetSize(239, 17);
    editor->InputColor = kPhraseColor;
    editor->SetMaxLength(static_cast<int32_t>(kQuickPhraseBytes));
    // Each edit saves the whole page at once. While the program itself sets the phrases the flag
    // holds this back; a save halfway would overwrite the file with a half-filled page.
    editor->OnChange = [this] {
      if (!loadingFile_) SaveHotkeyFile();
    };
    phrases_[static_cast<size_t>(k)] = editor;
    phraseButtons_[static_cast<size_t>(k)] = MakePictureButton(
        *this, "Btn_ctrl" + std::to_string(k) + "_1", 34, 74 + 20 * (k - 1), 42, 16, [k] {
          if (Se_InputBar) Se_InputBar->UseQuickPhrase(k);
        });
  }
  // Ten shortcut images that no page shows; their tags go to the settings file.
  for (int n = 0; n < 10; ++n) {
    TShortCutImage* s = Create<TShortCutImage>(*this);
    s->SetPicture(std::to_string(n), (n % 5) * 36 + 25, (n / 5) * 59 + 288, 32, 32, true, 0, 0, 32,
                  32);
    s->Tag = -1;
    s->SetVisible(false);
    shortcuts_[static_cast<size_t>(n)] = s;
  }
  SetBarSlot(1, kDefaultAction, kBarAction);
  ShowEmotionWidgets(false);
}

void TSe_EmotiomForm::ShowEmotionWidgets(bool shown) {
  for (int n = 1; n <= kEmoteCount; ++n) {
    emotes_[static_cast<size_t>(n)]->SetVisible(shown);
    actions_[static_cast<size_t>(n)]->SetVisible(shown);
  }
  for (int i = 1; i <= kEmoteBarSlots; ++i) barSlots_[static_cast<size_t>(i)]->SetVisible(shown);
  for (int k = 1; k <= kQuickPhrases; ++k) {
    phrases_[static_cast<size_t>(k)]->SetVisible(shown);
    phraseButtons_[static_cast<size_t>(k)]->SetVisible(shown);
  }
}

void TSe_EmotiomForm::ShowEmotionPage() {
  ShowFriendWidgets(false);
  ShowSetupWidgets(false);
  ProfileDirty = 0;
  for (size_t k = 0; k < tabs_.size(); ++k)
    if (tabs_[k]) tabs_[k]->Down = k == 1;
  Page = kEmotionPage;
  Show();
  SetPicture("Form_Emotion_1", Left, Top, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  ShowEmotionWidgets(true);
}

void TSe_EmotiomForm::SetBarSlot(int i, int32_t code, int32_t kind) {
  if (i < 1 || i > kEmoteBarSlots) return;
  TEmotionImage& slot = *barSlots_[static_cast<size_t>(i)];
  const int32_t x = kBarX[static_cast<size_t>(i)];
  // Code is stored for an empty slot too; the kind alone decides whether the slot does anything.
  slot.Code = code;
  BarKind[static_cast<size_t>(i)] = kind;
  if (kind == kBarEmote)
    slot.SetPicture(EmotePicture(code), x, kBarY, 32, 32, true, 0, 0, 32, 32);
  else if (kind == kBarAction)
    slot.SetPicture(ActionPicture(code), x + 1, kBarY + 1, 32, 32, true, 0, 0, 32, 32);
  else
    slot.SetPicture("btn_blank4", x, kBarY, 32, 32, true, 0, 0, 32, 32);
  slot.SecondPic = slot.PicIndex != -1 ? PictureIndex("btn_blank4") : -1;
}

TBarSlot TSe_EmotiomForm::BarSlot(int i) const {
  if (i < 1 || i > kEmoteBarSlots) return {};
  return {barSlots_[static_cast<size_t>(i)]->Code, BarKind[static_cast<size_t>(i)]};
}

const TEmotionImage* TSe_EmotiomForm::BarImage(int i) const {
  return i >= 1 && i <= kEmoteBarSlots ? barSlots_[static_cast<size_t>(i)] : nullptr;
}

TSe_Editor* TSe_EmotiomForm::PhraseEditor(int k) const {
  return k >= 1 && k <= kQuickPhrases ? phrases_[static_cast<size_t>(k)] : nullptr;
}

void TSe_EmotiomForm::EmoteClick(int n) {
  if (n < 1 || n > kEmoteCount || !g_Player) return;
  // Remembered for ImageReleased, which puts this emote on the bar if a later release lands on a
  // slot.
  PendingEmote = n;
  EmotePending = 1;
  LastEmoteCode = static_cast<uint8_t>(n + 100);
  ShowEmotionOf(g_Player->Id, LastEmoteCode);
  SendEmote();
}

void TSe_EmotiomForm::ActionClick(int n) {
  if (n < 1 || n > kEmoteCount || !g_Player) return;
  TPlayer& p = *g_Player;
  if (ActionRefusedByState(p)) return;
  // Marked pending before the next test: at a utensil or with input locked the action is not
  // performed, yet it can still be placed on the bar.
  PendingAction = n;
  ActionPending = 1;
  if (p.UseUtensil != 0 || InputLocked(p)) return;
  p.DoAction(ActionPose(n), kNoFrame, kNoFrame);
}

void TSe_EmotiomForm::UseBarSlot(int i) {
  if (i < 1 || i > kEmoteBarSlots || !g_Player) return;
  TPlayer& p = *g_Player;
  // Armed even for an empty slot or a refused action, so the slot can be moved whatever its use
  // comes to.
  BarMoveSource = i;
  BarMovePending = 1;
  const TBarSlot slot = BarSlot(i);
  if (slot.Kind == kBarEmote) {
    LastEmoteCode = static_cast<uint8_t>(slot.Code + 100);
    ShowEmotionOf(p.Id, LastEmoteCode);
    SendEmote();
    return;
  }
  if (slot.Kind != kBarAction) return;
  // Fighting refuses here, though not in the grid. A utensil, on the other hand, refuses only when
  // its item does, where the grid performs nothing at any utensil.
  if (ActionRefusedByState(p) || InputLocked(p) || UtensilRefusesBarAction(p) || IsFighting(&p))
    return;
  p.DoAction(ActionPose(slot.Code), kNoFrame, PoseDirection(p.Frame));
}

int TSe_EmotiomForm::BarSlotAt(int32_t x, int32_t y) const {
  const TPoint at = GetScreenPos();
  // Both bounds are exclusive: a slot whose left edge is 100 takes 101 to 133. A result of 0 means
  // no slot.
  if (!(at.Y + kBarY < y && y < at.Y + kBarY + 34)) return 0;
  for (int i = 1; i <= kEmoteBarSlots; ++i) {
    const int32_t left = at.X + kBarX[static_cast<size_t>(i)];
    if (left < x && x < left + 34) return i;
  }
  return 0;
}

bool TSe_EmotiomForm::ImageReleased(int32_t x, int32_t y) {
  const int target = BarSlotAt(x, y);
  if (BarMovePending == 1) {
    const int source = BarMoveSource;
    // Let go over its own slot: nothing moves or is saved, and false stops MouseUp before the base
    // class sees the release.
    if (target != 0 && target == source) {
      BarMovePending = 0;
      return false;
    }
    // The content is read before either slot changes. It replaces what the target held, with no
    // swap, and a release off the bar just empties the source, which is how a slot is cleared.
    const TBarSlot moved = BarSlot(source);
    if (target != 0 && moved.Kind != kBarEmpty) SetBarSlot(target, moved.Code, moved.Kind);
    SetBarSlot(source, 0, kBarEmpty);
  }
  BarMovePending = 0;
  // Off the bar the pending icon is dropped. With an emote and an action both pending, the action
  // is placed second and keeps the slot.
  if (EmotePending == 1) {
    if (target != 0) SetBarSlot(target, PendingEmote, kBarEmote);
    EmotePending = 0;
  }
  if (ActionPending == 1) {
    if (target != 0) SetBarSlot(target, PendingAction, kBarAction);
    ActionPending = 0;
  }
  SaveHotkeyFile();
  return true;
}

void TSe_EmotiomForm::ArmDrop(TAnimateImage& image) {
  // A drag still holding another icon (its drop never came) gives that one back first.
  if (held_ && held_ != &image) RestoreIcon(*held_);
  held_ = &image;
  if (DragItem)
    DragItem->OnRelease = [this](TSe_DragItem& drag, TSe_GrBasic* target) {
      ImageDropped(drag, target);
    };
}

void TSe_EmotiomForm::ImageDropped(TSe_DragItem& drag, TSe_GrBasic* target) {
  // A null target fails the cast like any other widget, so only a visible drag over a shortcut
  // image copies its picture and tag.
  if (auto* shortcut = dynamic_cast<TShortCutImage*>(target); shortcut && drag.Visible) {
    shortcut->PicIndex = drag.PicIndex;
    shortcut->Hint = drag.Hint;
    shortcut->Tag = drag.Tag;
  }
  // The icon returns to its cell whether or not something took it; drags copy, and moves between
  // bar slots are done by ImageReleased.
  if (held_) RestoreIcon(*held_);
  held_ = nullptr;
  drag.Source = nullptr;
}

void TSe_EmotiomForm::DropHeldShortcut() {
  // Still held: the drag goes on (another button was let go of).
  if (!held_ || (DragItem && DragItem->Source.get() == held_)) return;
  // Source no longer names the held icon, so its drag ended without ImageDropped giving it back.
  RestoreIcon(*held_);
  held_ = nullptr;
}

// Finds the cell by address and rebuilds it. A bar slot is drawn from its current Code and kind,
// so one that was changed or emptied during the drag shows the new content.
void TSe_EmotiomForm::RestoreIcon(TAnimateImage& image) {
  for (int n = 1; n <= kEmoteCount; ++n) {
    if (&image == emotes_[static_cast<size_t>(n)])
      return PlaceIcon(image, EmotePicture(n), EmoteX(n), GridY(n));
    if (&image == actions_[static_cast<size_t>(n)])
      return PlaceIcon(image, ActionPicture(n), ActionX(n), GridY(n));
  }
  for (int i = 1; i <= kEmoteBarSlots; ++i) {
    if (&image == barSlots_[static_cast<size_t>(i)])
      return SetBarSlot(i, barSlots_[static_cast<size_t>(i)]->Code,
                        BarKind[static_cast<size_t>(i)]);
  }
}

std::string TSe_EmotiomForm::TakeQuickPhrase(int k) {
  TSe_Editor* editor = PhraseEditor(k);
  if (!editor || editor->Text.empty()) return {};
  QuickPhraseText[static_cast<size_t>(k)] = editor->Text;
  return editor->Text;
}

void TSe_EmotiomForm::ClearEmoteBar() {
  for (int i = 1; i <= kEmoteBarSlots; ++i) {
    const int32_t code = barSlots_[static_cast<size_t>(i)]->Code;
    SetBarSlot(i, code, kBarEmpty);
  }
  // Nothing here saves: clearing the page leaves the player's file as it was.
  loadingFile_ = true;
  for (int k = 1; k <= kQuickPhrases; ++k) phrases_[static_cast<size_t>(k)]->SetText({});
  loadingFile_ = false;
}

void TSe_EmotiomForm::ApplyHotkeyFile(const THotkeyFile& file) {
  for (int i = 1; i <= kEmoteBarSlots; ++i) {
    const TBarSlot& slot = file.Slots[static_cast<size_t>(i - 1)];
    SetBarSlot(i, slot.Code, slot.Kind);
  }
  loadingFile_ = true;
  for (int k = 1; k <= kQuickPhrases; ++k)
    phrases_[static_cast<size_t>(k)]->SetText(file.Phrases[static_cast<size_t>(k - 1)]);
  loadingFile_ = false;
  // A file without this value leaves the current setting.
  if (file.HeartOn) SetHeartOn(*file.HeartOn);
}

void TSe_EmotiomForm::LoadHotkeyFile() {
  if (Page == kSetupPage) TakeProfileSnapshot();
  if (!g_Player) return;
  THotkeyFile file;
  switch (ReadHotkeyFile(g_Player->Id, file)) {
    case THotkeyRead::kRead:
      ApplyHotkeyFile(file);
      break;
    case THotkeyRead::kMissing:
      // Only slot 1 is set; the others keep what they hold.
      SetBarSlot(1, kDefaultAction, kBarAction);
      break;
    case THotkeyRead::kUnreadable:
      break;
  }
}

void TSe_EmotiomForm::ReloadHotkeyFile() {
  if (Page == kSetupPage) TakeProfileSnapshot();
  if (!g_Player || g_Player->Id == 0) return;
  THotkeyFile file;
  // Unlike in LoadHotkeyFile, a missing file changes nothing here, so no default is put over the
  // bar.
  if (ReadHotkeyFile(g_Player->Id, file) == THotkeyRead::kRead) ApplyHotkeyFile(file);
}

void TSe_EmotiomForm::SaveHotkeyFile() {
  // Files are kept by player id, and id 0 gets none.
  if (!g_Player || g_Player->Id == 0) return;
  THotkeyFile file;
  for (int i = 1; i <= kEmoteBarSlots; ++i) file.Slots[static_cast<size_t>(i - 1)] = BarSlot(i);
  for (int k = 1; k <= kQuickPhrases; ++k)
    file.Phrases[static_cast<size_t>(k - 1)] = phrases_[static_cast<size_t>(k)]->Text;
  file.HeartOn = HeartOn != 0 ? 1 : 0;
  WriteHotkeyFile(g_Player->Id, file);
}

void TSe_EmotiomForm::SaveShortcutTags() const {
  if (!g_Player || g_Player->Id == 0) return;
  // Read first so that the file's other lines are written back along with the tags.
  TSettingsLines lines;
  // A file that is there but cannot be read is left alone.
  if (ReadSettingsFile(g_Player->Id, lines) == TSettingsRead::kUnreadable) return;
  for (int n = 0; n < 10; ++n)
    lines.Set("emotion" + std::to_string(n), shortcuts_[static_cast<size_t>(n)]->Tag);
  WriteSettingsFile(g_Player->Id, lines);
}
