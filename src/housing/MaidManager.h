#pragma once
// The robot maid: a utensil of the own home that, when used, talks with the player in the
// maid's dialogue box (`HL_TalkMsgFormPlus_1`) — a greeting, a menu of the item bank, the pet
// storage and a change of outfit, short voiced answers — and drives the messages of major 76.
// `THL_MaidManager` is a hidden window made once at start-up; it draws nothing. While its
// dialogue is active, world clicks and keyboard walking are ignored and utensil drops refused.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/se_UI.h"

class TFConnect;
class THuman;

// One line of the outfit pages: its text, the outfit item that must be in the bag and the
// look item the maid becomes (both 0 for the page and closing lines).
struct TMaidOutfitLine {
  const char* Text;
  uint16_t OutfitItem;
  uint16_t LookItem;
};

class THL_MaidManager : public TSe_Form {
 public:
  static constexpr uint8_t kMajor = 76;
  static constexpr uint8_t kItemBankSub = 1;
  static constexpr uint8_t kPetStorageSub = 2;
  static constexpr uint8_t kOutfitSub = 3;
  static constexpr uint8_t kDoneSub = 250;
  static constexpr uint16_t kDefaultLook = 39096;
  static constexpr int kPages = 4;
  static constexpr int kLinesPerPage = 5;
  static constexpr int kOutfitLines = 18;
  // The speaker figure's place on the screen.
  static constexpr int32_t kSpeakerX = 180;
  static constexpr int32_t kSpeakerY = 568;

  THL_MaidManager();
  ~THL_MaidManager() override;

  // A maid utensil used in the own home (its utensil number): the dialogue starts with the
  // greeting.
  void Start(uint16_t slot);
  // Page 1, no slot, inactive, no pending body and no voice.
  void ResetState();
  // The dialogue ends: inactive, no slot (the page and texts stay until the next reset).
  void EndDialogue();
  bool Active() const { return ActiveFlag != 0; }
  // Every frame, shown or not: a dialogue whose box went away while it waited for the player
  // (a window sweep hides the box without its answers) ends, so the world does not stay deaf.
  void Process() override;
  // The dialogue ends when it waits for the player and her box is no longer shown.
  void NoticeBoxGone();
  // Whether the dialogue goes on, asked between frames too (a window sweep's own hide steps
  // ask it): a box gone since the last frame has ended it already.
  bool DialogueGoesOn();

  // The steps of the dialogue.
  void Greet();
  void ShowMainMenu();
  void AskOutfit();
  void ShowOutfitList();
  void MainChoice(int32_t line);
  void OutfitChoice(int32_t line);

  // Server major 76; `message` starts with the sub byte.
  void RevMaidMessage(std::string_view message);

  // The lines the outfit list of `page` offers (page 4: three lines); a page outside 1..4
  // counts as 1.
  static std::string_view PageLines(int page, int& first, int& count);
  // The item id of the active maid's utensil record (0 when there is none).
  uint16_t MaidLookItem() const;

  int32_t ActiveSlot = 0;  // the maid utensil's number; 0 none
  uint8_t ActiveFlag = 0;
  uint8_t Page = 1;
  // A request of major 76 went out: the server's answer, not the box, carries the dialogue on
  // (the bank or the inn window may be up meanwhile).
  bool AwaitingServer = false;
  // What 76/3 carries after the slot byte: the outfit line and the bag slot.
  std::string PendingBody;
  // The voice line playing, without its extension; empty when none.
  std::string VoiceName;
  // The speaker the box shows: an item figure of the maid's look.
  std::unique_ptr<THuman> Speaker;

 private:
  // Shows `text` in the maid box with the maid as speaker, modal, until it is closed; then
  // `then` runs (nothing when empty).
  void Say(const std::string& text, TNotifyEvent then);
  // A voice line by the random bands (r at most 10, 11..55, above 55) of three names.
  void PlayBandVoice(const char* low, const char* mid, const char* high);
  // Stops the line playing and plays `name` (".ogg" added); `checked` plays only an existing
  // file and otherwise clears the name.
  void PlayVoice(const std::string& name, bool checked);
  void StopVoice();
  // The look code of the active maid decides between her two ways of answering.
  bool Winks() const;
  void SendRequest(uint8_t sub);
};

extern THL_MaidManager* HL_MaidManager;

// The outfit table, by line number (page line + (page - 1) x 5).
const std::array<TMaidOutfitLine, THL_MaidManager::kOutfitLines>& MaidOutfits();

// The manager made in the creation table, its scene and reset steps and the seams it fills.
void InstallMaidManager();
// The builder of every request of major 76 and the handler of the server's major 76.
void InstallMaidMessages(TFConnect& connect);
