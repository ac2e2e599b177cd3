#pragma once
// The contest ranking window: the rankings of the contests fought between servers, one page
// per contest and mode (36/9), shown by 36/10. It only shows; it sends nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_UI.h"

class TBK_BiImgList;
class TFConnect;
class TSe_ScrollButton;

inline constexpr size_t kGalaxyEntryBytes = 72;
inline constexpr int kGalaxyMostEntries = 101;
inline constexpr int kGalaxyShownRows = 5;

struct TGalaxyRankEntry {
  uint8_t ServerNo = 0;
  std::string Name;  // at most 14 bytes
  uint8_t Rank = 0;
  std::string Bytes;  // the 72 bytes as they came
};

struct TGalaxyRankPageInfo {
  uint8_t Contest = 0;
  uint8_t Mode = 0;
  uint8_t Count = 0;
  std::string Title;
};

// "[鬥陣擂台一]  團P比賽" and the like: the contest's label, the mode's word, "比賽".
std::string GalaxyPageTitle(uint8_t contest, uint8_t mode);
// One 72-byte entry: the server number, the name (its length byte above 14 reads 14, cut at
// a whole character) and the rank.
TGalaxyRankEntry ReadGalaxyEntry(std::string_view bytes);

class TRE_GalaxyRankForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 390;
  static constexpr int32_t kHeight = 360;
  static constexpr int32_t kRowHeight = 40;

  TRE_GalaxyRankForm();
  ~TRE_GalaxyRankForm() override;

  void Show() override;
  void Draw() override;
  // The ranks of the visible rows, in front of them (drawn over the list).
  void DrawRanks();
  // 36/9: a page added, or the page of the same contest and mode replaced in place.
  void RevRankPage(uint8_t contest, uint8_t mode, std::vector<TGalaxyRankEntry> entries);
  void NextPage();
  void PrevPage();
  int PageCount() const { return static_cast<int>(Pages.size()); }
  // The title line: the current page's title, or the words for no page.
  std::string TitleLine() const;

  std::vector<TGalaxyRankPageInfo> Pages;
  std::vector<std::vector<TGalaxyRankEntry>> Entries;  // one list per page
  int CurrentPage = 0;                                 // 1-based; 0 none
  TBK_BiImgList* List = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_FixedButton* PrevButton = nullptr;
  TSe_FixedButton* NextButton = nullptr;

 private:
  void FillList(int page);
};

extern TRE_GalaxyRankForm* RE_GalaxyRankForm;

void InstallGalaxyRankForm();
// 36/9 and 36/10.
void InstallGalaxyRankMessages(TFConnect& connect);
