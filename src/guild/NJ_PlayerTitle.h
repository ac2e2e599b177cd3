#pragma once
// Player titles: the title table read once from `data\PlayerTitleData.txt` (a text or a
// picture "Title_<n>" per title number 0..255), the title a player carries (10/6) drawn over
// the figure, and the title window that lists the titles the player owns (10/7) and applies
// one (10/5).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_UI.h"

class TFConnect;

inline constexpr int kTitleCount = 256;
inline constexpr int kTitlesPerPage = 5;
inline constexpr const char* kTitleFile = "data\\PlayerTitleData.txt";

struct rTitleInfo {
  uint8_t PicFlag = 0;  // 1: drawn as the picture "Title_" + number
  std::string Text;
};

using TTitleTable = std::array<rTitleInfo, kTitleCount>;

// The title file's lines read into `table` (left as it is where no line fills an entry).
// Blanks around a line are dropped; a "//" line is a comment; fields are split at commas
// outside quotes, their leading blanks skipped and empty ones dropped, a field beginning with
// "//" skipped. Field 1 is the number (a first field that is not a number ends the file; a
// number of 256 or more skips its line), field 2 "pic" for a picture title, and each later
// field the text, cut before an end-of-line "//" and trimmed (the last one stays).
void ParseTitleFile(std::string_view bytes, TTitleTable& table);

class TNJ_PlayerTitleManager {
 public:
  TNJ_PlayerTitleManager();

  // Reads the title file of the program folder; a missing file leaves every title empty.
  void LoadTitles();
  // Empty, or 0, for a number outside the table.
  std::string GetTitleText(int number) const;
  uint8_t GetTitleFlag(int number) const;
  // 10/6: the player, or else its world-list entry and its scene figure, carries title n.
  void RevPlayerTitle(int32_t playerId, uint8_t number);

  TTitleTable Titles{};
};

class TNJ_PlayerTitleForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 236;
  static constexpr int32_t kHeight = 280;

  TNJ_PlayerTitleForm();
  ~TNJ_PlayerTitleForm() override;

  void Show() override;
  void Draw() override;
  void Toggle();
  // The owned list, its page and the choice emptied (the reset after a disconnect).
  void Clear();
  // 10/7: the owned list replaced.
  void RevTitleList(const std::vector<uint8_t>& numbers);
  // After the player's own 10/6: the last owned entry of that number is the choice.
  void ChooseTitle(uint8_t number);
  // Apply button k (1..5) of the current page: the choice taken off when it is this entry,
  // else this entry; 10/5 sent with the chosen title's number.
  void ApplyClick(int k);
  void PageLeft();
  void PageRight();
  void RefreshButtons();
  int PageCount() const { return (Count() + kTitlesPerPage - 1) / kTitlesPerPage; }
  int Count() const { return static_cast<int>(Owned.size()); }
  // The title number of owned entry 1..count; 0 for any other entry.
  uint8_t OwnedTitle(int entry) const;

  std::vector<uint8_t> Owned;  // entry k is Owned[k - 1]
  int Page = 1;
  int Chosen = 0;  // 1-based; 0 none
  uint8_t Payload = 0;
  std::array<TSe_FixedButton*, kTitlesPerPage + 1> ApplyButtons{};  // 1..5
  TSe_FixedButton* ArrowLeft = nullptr;
  TSe_FixedButton* ArrowRight = nullptr;
};

extern TNJ_PlayerTitleManager* NJ_PlayerTitleManager;
extern TNJ_PlayerTitleForm* NJ_PlayerTitleForm;

// The manager's creation entry, the window's maker, its reset step and the system window's
// title button.
void InstallPlayerTitles();
// Request 10/5; 10/6 and 10/7.
void InstallPlayerTitleMessages(TFConnect& connect);
