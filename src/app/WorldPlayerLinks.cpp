/*
 * Fills callback slots in WorldPlayerNeighbours and WorldItemFacts with functions that reach the
 * chat, the input bar, the scene music, the player stores and the item table. The pointers they
 * use are tested at call time, so installing needs none of those objects to exist yet. When one is
 * missing, the call does nothing or answers 0.0 or -1.
 */
#include "app/WorldPlayerLinks.h"

#include <string>

#include "characters/DZ_WHumManage.h"
#include "characters/WorldPlayerNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/ChatText.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "quests/BK_EventManage.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace {

constexpr uint8_t kWhisperChannel = 3;

// The chat says so when the player whispered to the one who left, and forgets the name.
void WhisperPlayerLeft(int32_t id, const std::string& name) {
  if (!Se_InputBar) return;
  if (Se_InputBar->Channel == kWhisperChannel && Se_InputBar->NameEditor && !name.empty() &&
      Se_InputBar->NameEditor->Text == name && TalkMsgForm) {
    TalkMsgForm->AddTalkMsg(id, "密語對象 "_b5 + name + " 離線"_b5, kChatPlain, kColourByKind);
  }
  // Runs even when no chat line was shown, since the name may be remembered without being the one
  // typed now.
  Se_InputBar->RemoveWhisperName(name);
}

}  // namespace

void InstallWorldPlayerLinks() {
  TWorldPlayerNeighbours& n = WorldPlayerNeighbours;
  n.AddTalkMsg = [](int32_t speaker, const std::string& text, uint8_t kind) {
    if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, kind, kColourByKind);
  };
  n.WhisperPlayerLeft = WhisperPlayerLeft;
  n.PlaySceneMusic = [] { PlaySceneMusic(); };
  n.ServerDate = [] { return PlayerStores ? PlayerStores->ServerTimeRef : 0.0; };
  WorldItemFacts.ColumnPicture = [](uint16_t itemId, uint8_t column) -> int32_t {
    // Index 0 stands for no such item. Columns count from 1 and FigureWords from 0, so column 4
    // reads FigureWords[3].
    const uint16_t index = FItem ? FItem->IndexOfId(itemId) : 0;
    if (index == 0 || column < 1 || column > 4 || !CachePicDB) return -1;
    const uint16_t picture = FItem->Record(index).FigureWords[static_cast<size_t>(column - 1)];
    return CachePicDB->GetPicIndex(std::to_string(picture));
  };
}
