/*
 * Asks the player whether a map NPC may join as a pet. OfferNpcPartner checks the selected object
 * and calls Offer, which keeps the NPC's index in AskedIndex, writes the question and raises
 * MenuOpen. Both buttons end in Hide, which lowers MenuOpen again, and only an accepted question
 * sends 15/1.
 */
#include "hud/CY_FNpcTeamMenu.h"

#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "hud/DZ_WillCloseForm1.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

TFNpcTeamMenuNeighbours FNpcTeamMenuNeighbours;
TCY_FNpcTeamMenu* CY_FNpcTeamMenu = nullptr;

namespace {

constexpr uint16_t kWhite = 0xFFFF;
constexpr int32_t kButtonWidth = 50;
constexpr int32_t kButtonHeight = 20;
constexpr int32_t kButtonsTop = 70;

// A check that nobody has filled counts as free. Passing true lets the check show its own notice,
// so JoinClick can refuse without a word.
bool PlayerFree() {
  const auto& check = FNpcTeamMenuNeighbours.CheckNotSignedUp;
  return !check || check(true);
}

}  // namespace

TCY_FNpcTeamMenu::TCY_FNpcTeamMenu() {
  Name = "TCY_FNpcTeamMenu";
  SetVisible(false);
  SetPicture("form_module", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  JoinButton = MakeModuleButton(*this, "加入"_b5, 10, kButtonsTop, kButtonWidth, kButtonHeight,
                                [this] { JoinClick(); });
  NoButton = MakeModuleButton(*this, "否"_b5, 120, kButtonsTop, kButtonWidth, kButtonHeight,
                              [this] { NoClick(); });
  QuestionEditor = Create<TSe_Editor>(*this);
  QuestionEditor->SetPicture("editorBG", 10, 25, 160, 22, true, 0, 0, 50, 20);
  QuestionEditor->InputColor = kWhite;
  // The question is the system's, not the player's to edit.
  QuestionEditor->ReadOnly = true;
}

TCY_FNpcTeamMenu::~TCY_FNpcTeamMenu() {
  // Cleared only while it still points here, so destroying an older menu cannot null the pointer
  // to a newer one.
  if (CY_FNpcTeamMenu == this) CY_FNpcTeamMenu = nullptr;
}

// In Big5 the opening takes 6 bytes, which leaves 17 of the 23 for the name; the closing words
// take 5, and 23 + 5 = 28, so a long name is shortened but the closing words always fit.
std::string TCY_FNpcTeamMenu::QuestionFor(const std::string& npcName) {
  const std::string head(CutBig5(std::string("是否讓"_b5) + npcName, kHeadLimit));
  return std::string(CutBig5(head + std::string("加入?"_b5), kQuestionLimit));
}

void TCY_FNpcTeamMenu::Offer(int32_t index, const std::string& npcName) {
  AskedIndex = index;
  QuestionEditor->SetText(QuestionFor(npcName));
  JoinButton->SetVisible(true);
  NoButton->SetVisible(true);
  Show();
  MenuOpen = 1;
}

void TCY_FNpcTeamMenu::Hide() {
  TSe_Form::Hide();
  MenuOpen = 0;
}

void TCY_FNpcTeamMenu::JoinClick() {
  // A player who is signed up keeps the question open and can answer again later.
  if (!PlayerFree()) return;
  Hide();
  // The pet count is tested again because it may have grown since the offer; with four pets the
  // menu just closes and nothing is sent.
  if (g_Player && g_Player->PetCount < kMaxPets && FConnect) FConnect->SedMessage(15, 1, 0);
}

void TCY_FNpcTeamMenu::NoClick() {
  Hide();
}

void OfferNpcPartner() {
  if (!CY_FNpcTeamMenu || !g_Player || !g_HumManage) return;
  const TPickedObject& selected = g_HumManage->Selected;
  // The kind must be tested before the index is used, as the index is looked up among the map
  // NPCs.
  if (selected.Flag == 0 || selected.Kind != kObjectMapNpc) return;
  const TMapNpc* npc = MapNpc(selected.Index);
  if (!npc) return;
  if (g_Player->PetCount >= TCY_FNpcTeamMenu::kMaxPets || g_Player->PetSlotById(npc->Id) != 0)
    return;
  CY_FNpcTeamMenu->Offer(selected.Index, npc->Name);
}

void InstallFNpcTeamMenu() {
  SetWindowMaker("TCY_FNpcTeamMenu", CY_FNpcTeamMenu);
}
