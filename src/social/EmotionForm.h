#pragma once
// The friends-and-emote window `TSe_EmotiomForm` (one instance, `EmotionForm`): a frame of
// four pages chosen by tabs (emotes, friends, set-up, the couple card), opened and closed with
// Ctrl+E. The friend page shows the friends five to a page with their statuses, a mail icon
// to write to one and a check box for group mail and group delete. The window keeps the
// friends' statuses (from 14/9 while the server's flag is set) and their own state bytes
// (5/8). The emote and set-up pages come with their own features; the couple card is the
// marriage's.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "social/AC_ICQ.h"
#include "social/HotkeyFile.h"
#include "ui/se_UI.h"

class THuman;
class TSe_Editor;
class TSe_FixedButton;
class TSe_panel;
class TActionImage;
class TAnimateImage;
class TSe_DragItem;
class TEmotionImage;
class TShortCutImage;

inline constexpr uint8_t kFriendOffline = 3;

class TSe_EmotiomForm : public TSe_FixedForm {
 public:
  static constexpr int kRows = 5;
  static constexpr int32_t kWidth = 356;
  static constexpr int32_t kHeight = 493;
  static constexpr int32_t kEmotionPage = 1, kFriendPage = 2, kSetupPage = 3, kCouplePage = 4;

  TSe_EmotiomForm();
  ~TSe_EmotiomForm() override;

  // Every status and own state back to off line.
  void ResetFriendStatuses();
  // 14/9: the bytes after the sub-code, five to an entry (id, status); ids that are not
  // friends are passed over.
  void RevFriendStatuses(std::string_view entries);
  // Friend record `record` of the `last` records left the table: the statuses and own states
  // after it move up with their records, and the old last record's become off line and 0.
  void RemoveFriendStatus(int record, int last);
  // Record 1..FriendCount of the friend with the id; 0 for 0, a negative id or none.
  int FriendIndexById(int32_t id) const;
  // The five row check boxes unchecked.
  void ResetCheckBoxes();
  void ToggleShow();

  // Switches to the friend page (the window stays as shown or hidden).
  void ShowFriendPage();
  // The couple tab: the couple card takes the window's place and asks for the spouse (45/4).
  void ShowCoupleCard();
  // The rows of the current page from the friends table; every drawn frame runs it.
  void FriendPagePass();
  void PrevPageClick();
  void NextPageClick();
  void CheckBoxClick(int row);
  void MailIconClick(int row);
  void MailCheckedClick();
  void DeleteCheckedClick();
  void DeleteCheckedConfirmed();
  // The friends table's record shown in row k (1..5), -1 for none.
  int RecordOfRow(int row) const;
  bool CheckBoxShown(int row) const;
  bool MailIconShown(int row) const;
  bool CoupleTabShown() const;
  // A row's career icon: its picture and hint while shown, empty else.
  std::string CareerIconHint(int row) const;
  std::string ElementIconPicture(int row) const;
  // The preview figure of row 1..5 as the last pass dressed it; null before.
  const THuman* RowFigure(int row) const;
  // A double click at a point relative to the window: on a row's portrait, the row's friend
  // becomes the whisper target unless off line or a game master.
  void DblClickAt(int32_t x, int32_t y);

  void Draw() override;
  void DblClick() override;
  // Showing re-reads the hot-key file; hiding writes the shortcut tags.
  void Show() override;
  void Hide() override;

  // --- The emotion page (Emotes.cpp) ---
  static constexpr int32_t kBarY = 403;
  static constexpr std::array<int32_t, kEmoteBarSlots + 1> kBarX = {0,   36,  71,  106, 141,
                                                                    175, 211, 246, 281};
  void ShowEmotionPage();
  // Shows emote n (1..24) on the player and arms its assignment to a bar slot.
  void EmoteClick(int n);
  // Plays action n (1..24) on the player and arms its assignment.
  void ActionClick(int n);
  // Bar slot i (1..8), also from Alt+1..8: shows or plays what it holds and arms a move.
  void UseBarSlot(int i);
  // The assign-and-move rule of a release at the screen point; false: same slot, the release
  // ends there (nothing saved, no click).
  bool ImageReleased(int32_t x, int32_t y);
  // A press on an icon of the page gave it to the drag item: the drop gives it back.
  void ArmDrop(TAnimateImage& image);
  // The drag item's release: a hidden shortcut image under the mouse takes a copy; the icon
  // goes back to its cell.
  void ImageDropped(TSe_DragItem& drag, TSe_GrBasic* target);
  // The main form's release, after the windows had theirs: an icon the drag took and never
  // gave back (the window was hidden during the drag, so the drop called nobody) gets its
  // picture again.
  void DropHeldShortcut();
  // The icon the drag item holds, null for none.
  const TAnimateImage* HeldShortcut() const { return held_; }
  // Quick phrase k (1..5) as the chat bar takes it: remembered in QuickPhraseText.
  std::string TakeQuickPhrase(int k);
  void ClearEmoteBar();
  // Entering the game: the file, or the default bar (slot 1 action 13) without one.
  void LoadHotkeyFile();
  // Show's reading: nothing when the file is missing or not whole.
  void ReloadHotkeyFile();
  void SaveHotkeyFile();
  void SaveShortcutTags() const;
  TBarSlot BarSlot(int i) const;
  const TEmotionImage* BarImage(int i) const;
  TSe_Editor* PhraseEditor(int k) const;

  int32_t PendingEmote = 0;
  uint8_t EmotePending = 0;
  uint8_t BarMovePending = 0;
  int32_t BarMoveSource = 0;
  int32_t PendingAction = 0;
  uint8_t ActionPending = 0;
  std::array<int32_t, kEmoteBarSlots + 1> BarKind{};           // 1..8
  std::array<std::string, kQuickPhrases + 1> QuickPhraseText;  // 1..5

  // --- The set-up page: the personal profile and the heart (Profile.cpp) ---
  void ShowSetupPage();
  // The profile stored in the player record into the editors and boxes; the snapshot too.
  void LoadProfile();
  // The nickname from the own-player message: the editor and the snapshot.
  void SetNickname(const std::string& nickname);
  void BirthDateChange();
  // Keeps the date editors within a valid, not future date (today from the clock).
  void ClampBirthDate();
  void ComputeSunSign();
  void BloodTypeClick(int k);
  void HeartSwitchClick();
  void SetHeartOn(uint8_t on);
  void ProfileOkClick();
  void SaveProfile();
  void ProfileCancelClick();
  void RevertProfile();
  void TakeProfileSnapshot();
  // Every frame while HeartOn: the heart number, the scan of the scene and the blink.
  void UpdateHeartIndicator();
  void StateOption1Click();
  void StateOption2Click();
  void SetFriendState(int n);
  // The close buttons: the star sign to the star sky (not in the short memory mode), then
  // the window hides.
  void CloseClick();
  TSe_Editor* NicknameEditor() const { return nicknameEdit_; }
  TSe_Editor* DateEditor(int k) const;  // 1 year, 2 month, 3 day
  bool ProfileButtonsShown() const;

  std::array<uint8_t, 3> OptionState{0, 1, 0};  // 1..2
  std::array<uint8_t, 5> BloodChecked{};        // 1..4
  uint8_t BloodType = 0;
  uint8_t HeartOn = 0;
  uint8_t SunSign = 0;
  uint8_t Heart = 0;
  uint8_t ProfileDirty = 0;
  std::string SavedNickname, SavedYear, SavedMonth, SavedDay;
  uint8_t SavedBloodType = 0;
  uint8_t HeartActive = 0;
  int32_t HeartPicture = -1;
  int32_t HeartFrameWidth = 0;
  int32_t HeartFrameHeight = 0;
  int32_t HeartPhase = 0;
  double HeartTick = 0;
  // Whether the last heart update drew the heart.
  bool HeartDrawn = false;

  std::array<uint8_t, kRows + 1> RowChecked{};  // rows 1..5
  int32_t CheckedCount = 0;
  int32_t Page = kEmotionPage;
  int32_t PageNo = 1;
  int32_t PageCount = 1;
  std::array<int32_t, kRows + 1> RowStatus{};
  int32_t MailBlinkCount = 0;
  int32_t MailBlinkPhase = 0;
  std::array<uint8_t, kMaxFriends + 1> FriendStatus{};
  std::array<uint8_t, kMaxFriends + 1> FriendOwnState{};
  // The emote last shown: its number + 100, sent in 32/1.
  uint8_t LastEmoteCode = 0;

 private:
  void BuildEmotionPage();
  void BuildSetupPage();
  void ShowSetupWidgets(bool shown);
  void ShowFriendWidgets(bool shown);
  void ShowBloodType();
  void ShowHeartSwitch();
  void ShowEmotionWidgets(bool shown);
  void SetBarSlot(int i, int32_t code, int32_t kind);
  void ApplyHotkeyFile(const THotkeyFile& file);
  // An icon's picture at its place, over the "btn_blank4" background when the picture is there.
  void PlaceIcon(TAnimateImage& image, const std::string& picture, int32_t x, int32_t y);
  // The icon's picture and background as the page shows it (its emote, action or slot).
  void RestoreIcon(TAnimateImage& image);
  // The bar slot 1..8 under the screen point, 0 for none.
  int BarSlotAt(int32_t x, int32_t y) const;
  void SetCheckPicture(int row, bool checked);
  uint8_t StatusOfRecord(int record) const;

  std::array<TSe_FixedButton*, kRows + 1> mailIcons_{};
  std::array<TSe_FixedButton*, kRows + 1> checkBoxes_{};
  std::array<TSe_panel*, kRows + 1> careerIcons_{};
  std::array<TSe_panel*, kRows + 1> elementIcons_{};
  std::array<std::string, kRows + 1> elementPictures_{};
  std::array<std::unique_ptr<THuman>, kRows + 1> rowFigures_{};
  std::array<TSe_FixedButton*, 4> tabs_{};
  std::array<TEmotionImage*, kEmoteBarSlots + 1> barSlots_{};
  std::array<TEmotionImage*, kEmoteCount + 1> emotes_{};
  std::array<TActionImage*, kEmoteCount + 1> actions_{};
  std::array<TShortCutImage*, 10> shortcuts_{};
  std::array<TSe_Editor*, kQuickPhrases + 1> phrases_{};
  std::array<TSe_FixedButton*, kQuickPhrases + 1> phraseButtons_{};
  bool loadingFile_ = false;
  // The icon given to the drag item, until the drop gives it back.
  TAnimateImage* held_ = nullptr;
  std::vector<TSe_GrBasic*> friendWidgets_;
  TSe_Editor* nicknameEdit_ = nullptr;
  std::array<TSe_Editor*, 4> dateEdits_{};  // 1..3
  std::array<TSe_FixedButton*, 3> stateOptions_{};
  std::array<TSe_FixedButton*, 5> stateButtons_{};
  std::array<TSe_FixedButton*, 5> bloodBoxes_{};
  TSe_FixedButton* heartSwitch_ = nullptr;
  TSe_FixedButton* okButton_ = nullptr;
  TSe_FixedButton* cancelButton_ = nullptr;
  TSe_FixedButton* closeButton_ = nullptr;
  TSe_GrBasic* signPanel_ = nullptr;
};

// The birth date's editors as texts; ClampBirthDateTexts keeps them within a valid date not
// after today (today's parts 0 when the date could not be read).
struct TBirthDateTexts {
  std::string Year, Month, Day;
  bool operator==(const TBirthDateTexts&) const = default;
};
void ClampBirthDateTexts(TBirthDateTexts& date, int todayYear, int todayMonth, int todayDay);
// Star sign 1..12 of a month and day; 0 when either is 0.
uint8_t SunSignOf(int month, int day);
// The star sky's constellation of a sign; 0 for 0.
uint8_t StarCodeOfSign(uint8_t sign);
// The heart number 0..9 of a profile (255 for a year before 1900).
uint8_t HeartNumberOf(int year, int month, int day, uint8_t bloodType, int32_t playerId,
                      size_t nameBytes);

extern TSe_EmotiomForm* EmotionForm;
