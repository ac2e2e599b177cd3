#pragma once
// The Top-100 ranking window: eight lists the server keeps (level, gold, quiz, two PK tabs,
// two event-PK tabs, damage), filled page by page on request (84/1 asked, 84/2 answered),
// the player's own ranks and damage record (84/3, 84/5) and the damage mode (84/4).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_UI.h"

class TFConnect;
class TMessageView;

inline constexpr uint8_t kTop100Major = 84;
inline constexpr int kTop100Kinds = 8;
// "Not ranked" as the server sends it for an own rank.
inline constexpr int32_t kTop100NotRanked = 2147483647;

// One stored row; each list keeps only the fields its kind carries.
struct TTop100Row {
  uint8_t Career = 0;
  uint16_t Level = 0;
  std::string Name;  // at most 14 bytes
  uint8_t Rank = 0;
  uint16_t Wins = 0;
  std::string ServerLabel;  // at most 10 bytes
  uint16_t Value = 0;
  uint32_t Damage = 0;
  int32_t SecondValue = 0;
  std::string SecondName;
};

// One drawn row's texts: the rank label, the name line and, for the first PK tab, the wins.
struct TTop100Line {
  std::string RankLabel;
  std::string Text;
  std::string Wins;
  TTop100Row Row;
};

// Rows a page and capacity of list kind 1..8 (0 for any other kind).
int Top100RowsPerPage(uint8_t kind);
int Top100Capacity(uint8_t kind);
// "第" + the rank right-aligned in three characters + "名".
std::string Top100RankLabel(int rank);
// The event-PK server label: the server list's name before "(" when it holds both brackets,
// else cut or padded with blanks to 8 bytes; cut to 10 bytes at a whole character.
std::string Top100ServerLabel(std::string_view serverName);

class TLD_Top100Form : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 356;
  static constexpr int32_t kHeight = 523;

  TLD_Top100Form();
  ~TLD_Top100Form() override;

  // Clears the lists when the server selection changed since the last show, then opens the
  // level list, or asks for the summary while the level or gold count is unknown.
  void Show() override;
  void Draw() override;

  // The lists, counts, own ranks and damage record emptied, mode 1 (the client reset).
  void Clear();
  // The values the server sends again at each entry: the own level and gold ranks, the
  // damage rank and this time's damage.
  void ClearPending();

  // The tabs: kinds 1, 2, 3 and 8 open their list; OpenPkTab and OpenEventTab the sub-tab
  // last chosen; OpenSubTab(4..7) a sub-tab.
  void OpenList(uint8_t kind);
  void OpenPkTab();
  void OpenEventTab();
  void OpenSubTab(uint8_t kind);
  // 1: the five ranking tabs and the level list; 2: the damage tab and its list.
  void SetMode(uint8_t mode);
  void ToggleMode();
  void PrevPage();
  void NextPage();
  // The event-PK tab's choice (6 or 7) for the next opening; other lists are ignored.
  void ChooseEventList(uint8_t list);

  // 84/2 read whole; a cut message changes nothing.
  void RevRanking(TMessageView& m);
  // 84/3, 84/4, 84/5.
  void RevDamageRecord(uint32_t best, int32_t rank, uint32_t thisTime);
  void RevDamageMode(bool damage);
  void RevThisDamage(uint32_t thisTime);

  int32_t Count(uint8_t kind) const;
  int PageCount() const;
  const TTop100Row* Entry(uint8_t kind, int entry) const;  // 1-based; null outside
  // The current page's rows as drawn, and the own lines under them.
  std::vector<TTop100Line> PageLines() const;
  std::vector<std::string> OwnLines() const;
  bool PageArrowsShown() const;

  uint8_t ListKind = 0;  // 0: the summary asked for
  uint8_t Page = 0;      // 1-based; 0 before any list was opened
  uint8_t Mode = 1;
  std::array<int32_t, kTop100Kinds + 1> Counts{};  // by kind
  int32_t OwnLevelRank = 0;
  int32_t OwnGoldRank = 0;
  uint32_t BestDamage = 0;
  int32_t DamageRank = 0;
  uint32_t ThisDamage = 0;
  uint8_t PkTab = 4;
  uint8_t EventTab = 6;
  uint8_t SeenSelection = 0;
  std::string Heading;
  bool HeadingShown = false;
  std::string Background = "Form_Top100_1";
  // Lists by kind, entry k at [k - 1], each at its capacity.
  std::array<std::vector<TTop100Row>, kTop100Kinds + 1> Lists;

  std::array<TSe_FixedButton*, 5> RankTabs{};
  TSe_FixedButton* DamageTab = nullptr;
  std::array<TSe_FixedButton*, 2> PkSubTabs{};
  std::array<TSe_FixedButton*, 2> EventSubTabs{};
  TSe_FixedButton* PrevArrow = nullptr;
  TSe_FixedButton* NextArrow = nullptr;
  TSe_FixedButton* CloseButton = nullptr;

 private:
  void PressTab(TSe_FixedButton* pressed);
  void SetBackground(const std::string& name);
  void Ask();
  bool MissingWithin(uint8_t kind, int first, int last) const;
};

extern TLD_Top100Form* LD_Top100Form;

void InstallTop100Form();
// Request 84/1 and server 84/1 to 84/5.
void InstallTop100Messages(TFConnect& connect);
