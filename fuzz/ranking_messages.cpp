// The ranking and title messages (84/1 to 84/5, 36/9, 36/10, 10/6, 10/7) as the program installs
// them, over the player, a world list, a scene figure, the title table, the title window, the
// contest ranking window and the Top-100 window. Input: repeated
// [selector][length][bytes]: the selector picks a message and the bytes follow its sub-code.
// The windows' lists, pages and choices stay within their bounds whatever comes.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "code_table.h"
#include "dispatch_rig.h"
#include "guild/LD_Top100Form.h"
#include "guild/NJ_PlayerTitle.h"
#include "guild/RE_GalaxyRankForm.h"
#include "hud/BK_ImgLists.h"

namespace {

// A selector is reduced modulo the ten rows, so 14 gives row 4, which is 84/1. 84/2 fills two rows
// and is picked twice as often as the others. Adding or moving rows changes which message an
// existing input reaches.
constexpr TFuzzCode kCodes[] = {{10, 6}, {10, 7}, {36, 9}, {36, 10}, {84, 1},
                                {84, 2}, {84, 2}, {84, 3}, {84, 4},  {84, 5}};
const TCodeTableClaim kClaim(__FILE__, kCodes,
                             {FUZZ_FAMILY(InstallPlayerTitleMessages),
                              FUZZ_FAMILY(InstallGalaxyRankMessages),
                              FUZZ_FAMILY(InstallTop100Messages)});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TPlayer player;
  player.Id = 1;
  g_Player = &player;
  TWHumManage world;
  WHumManage = &world;
  TJoinRecord record{};
  record.Id = 2;
  record.Name = "P2";
  // The listed player and the scene figure below share id 2, so a message naming that id can find
  // both.
  world.AddFromRecord(record);
  CreateHumManage();
  auto figure = std::make_unique<TPlayers>(1);
  figure->Id = 2;
  g_Humans[1] = std::move(figure);
  g_HumManage->UpdateTop();
  auto titles = std::make_unique<TNJ_PlayerTitleManager>();
  ParseTitleFile("1, t, one\n2, pic, two\n", titles->Titles);
  // The globals only borrow these objects; the unique_ptrs own them, so the windows must outlive
  // the message loop.
  NJ_PlayerTitleManager = titles.get();
  auto titleForm = std::make_unique<TNJ_PlayerTitleForm>();
  NJ_PlayerTitleForm = titleForm.get();
  auto galaxy = std::make_unique<TRE_GalaxyRankForm>();
  RE_GalaxyRankForm = galaxy.get();
  auto top100 = std::make_unique<TLD_Top100Form>();
  LD_Top100Form = top100.get();
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const TFuzzCode code = kCodes[selector % std::size(kCodes)];
    // The major is passed on its own, so the payload has to begin with the sub-code byte.
    rig.connect.RevMessage(code.major,
                           std::string(1, static_cast<char>(code.sub)) + std::string(bytes));
    TNJ_PlayerTitleForm& form = *titleForm;
    // Chosen may be 0, which is also the only value an empty list allows.
    if (form.Count() > 255 || form.Chosen < 0 || form.Chosen > form.Count()) __builtin_trap();
    if (form.Page < 1 || (form.Count() > 0 && form.Page > form.PageCount())) __builtin_trap();
    // These steps run after the page and choice checks, so a bad page or choice they leave is
    // caught only on the next record.
    form.PageRight();
    form.ApplyClick(1 + selector % kTitlesPerPage);
    // A picture title (TitlePic of 0 or more) and a text title exclude each other, including right
    // after the click.
    if (player.TitlePic >= 0 && !player.TitleText.empty()) __builtin_trap();
    TRE_GalaxyRankForm& g = *galaxy;
    // Pages and Entries run in parallel and must keep equal lengths.
    if (g.Pages.size() != g.Entries.size() || g.CurrentPage < 0 || g.CurrentPage > g.PageCount())
      __builtin_trap();
    if (g.List->GetCount() > kGalaxyMostEntries ||
        g.List->SecondColumn.size() != static_cast<size_t>(g.List->GetCount()))
      __builtin_trap();
    g.NextPage();
    TLD_Top100Form& t = *top100;
    // With ListKind 0 the page number is not checked.
    if (t.ListKind > kTop100Kinds || (t.ListKind != 0 && t.Page < 1) || t.Mode < 1 || t.Mode > 2)
      __builtin_trap();
    // Kinds count from 1, and each list keeps its full capacity however few rows a message fills.
    for (uint8_t kind = 1; kind <= kTop100Kinds; ++kind) {
      if (t.Lists[kind].size() != static_cast<size_t>(Top100Capacity(kind))) __builtin_trap();
      for (const TTop100Row& row : t.Lists[kind])
        if (row.Name.size() > 14 || row.ServerLabel.size() > 10) __builtin_trap();
    }
    if (t.PageLines().size() > 15) __builtin_trap();
    (void)t.OwnLines();
    if (selector & 1) t.NextPage();
    // The kind stays within 1 to kTop100Kinds, and the next record's message meets the list opened
    // here.
    if (selector & 2) t.OpenList(static_cast<uint8_t>(1 + selector % kTop100Kinds));
  });

  // Each global is cleared before its object goes, so no destructor can reach a dead window
  // through it.
  LD_Top100Form = nullptr;
  top100.reset();
  RE_GalaxyRankForm = nullptr;
  galaxy.reset();
  NJ_PlayerTitleForm = nullptr;
  titleForm.reset();
  NJ_PlayerTitleManager = nullptr;
  titles.reset();
  // g_Humans outlives this call, so a figure left in it would carry over into the next input.
  for (auto& slot : g_Humans) slot.reset();
  FreeHumManage();
  world.ClearAll();
  WHumManage = nullptr;
  g_Player = nullptr;
  return 0;
}
