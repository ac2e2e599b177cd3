/*
 * Connects the profile and emote messages to the client's copies of a player. Builders write
 * outgoing bodies from g_Player and EmotionForm. A received name or nickname goes to the world
 * entry, which then refreshes the scene figure, and to the friend and member records; a heart
 * number goes to the scene figure alone. The world entry, friend and member are looked up
 * separately, so a player missing from one is still updated in the others.
 */
#include "social/ProfileMessages.h"

#include <cstddef>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "guild/CY_Organ.h"
#include "net/DZ_Connect.h"
#include "social/AC_ICQList.h"
#include "social/EmotionForm.h"
#include "support/big5_chars.h"

namespace {

constexpr size_t kListNameBytes = 14;  // friends and members keep 14 bytes of a name

// Position 2: the player id; 6: a length byte and the text.
struct TIdAndText {
  int32_t Id = 0;
  std::string Text;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Text = std::string(m.ReadString());
  }
};

struct TIdAndHeart {
  int32_t Id = 0;
  uint8_t Heart = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Heart = m.ReadByte();
  }
};

std::string Cut(const std::string& text, size_t bytes) {
  return std::string(CutBig5(text, bytes));
}

TPlayers* SceneFigureOf(int32_t id) {
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

// Id 0 is turned away before the search; a result of 0 or less means no friend, so the list is
// used from index 1.
TFriendRecord* FriendOf(int32_t id) {
  if (!FriendsWindow || id == 0) return nullptr;
  const int k = FriendsWindow->Friends.FindFriendById(id);
  return k > 0 ? &FriendsWindow->Friends.FriendList[static_cast<size_t>(k)] : nullptr;
}

TOrgMemberRec* MemberOf(int32_t id) {
  if (!CY_OrganManage) return nullptr;
  const int k = CY_OrganManage->IndexOfMember(id);
  return k > 0 ? &CY_OrganManage->OrgMemberList[static_cast<size_t>(k)] : nullptr;
}

void RefreshSceneFigure(int32_t id) {
  if (TPlayers* figure = SceneFigureOf(id); figure && WHumManage)
    WHumManage->CopyToHuman(id, *figure);
}

void RevNickname(const TMessageContext&, const TIdAndText& f) {
  const std::string nickname = Cut(f.Text, kWorldNicknameBytes);
  if (TWorldPlayer* entry = WHumManage ? WHumManage->FindById(f.Id) : nullptr) {
    entry->Nickname = nickname;
    // The entry is changed before the refresh, since the scene figure is filled through
    // WHumManage.
    RefreshSceneFigure(f.Id);
  }
  if (TFriendRecord* record = FriendOf(f.Id)) record->Nickname = Cut(nickname, kListNameBytes);
  if (TOrgMemberRec* member = MemberOf(f.Id)) member->Title = Cut(nickname, kListNameBytes);
}

// A figure that is not in the scene is skipped, and the number is not kept for later.
void RevHeart(const TMessageContext&, const TIdAndHeart& f) {
  if (TPlayers* figure = SceneFigureOf(f.Id)) figure->DisplayByte = f.Heart;
}

void RevRenamed(const TMessageContext&, const TIdAndText& f) {
  const std::string name = Cut(f.Text, kWorldNameBytes);
  // The player's own name changes too, but an id of 0 must not match a player record whose id is
  // still 0.
  if (g_Player && f.Id != 0 && g_Player->Id == f.Id) g_Player->Name = name;
  if (TWorldPlayer* entry = WHumManage ? WHumManage->FindById(f.Id) : nullptr) {
    entry->Name = name;
    RefreshSceneFigure(f.Id);
  }
  if (TFriendRecord* record = FriendOf(f.Id)) record->Name = Cut(name, kListNameBytes);
  if (TOrgMemberRec* member = MemberOf(f.Id)) member->Name = Cut(name, kListNameBytes);
}

}  // namespace

void InstallProfileMessages(TFConnect& connect) {
  connect.RegisterBuilder(kProfileMajor, kProfileData, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!g_Player) return false;
    // The body is the heart number, then the Emotions bytes in index order; SaveProfile fills both
    // before it sends.
    m.Byte(g_Player->DisplayByte);
    for (const uint8_t value : g_Player->Emotions) m.Byte(value);
    return true;
  });
  connect.RegisterBuilder(kProfileMajor, kProfileSaved,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(kEmoteMajor, kEmoteShow, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!EmotionForm || EmotionForm->LastEmoteCode == 0) return false;
    m.Byte(EmotionForm->LastEmoteCode);
    return true;
  });
  connect.RegisterHandler(kProfileMajor, kProfileNickname, Decoded<TIdAndText>(RevNickname));
  // Outgoing, these two differ, as kProfileSaved has no body; incoming, both are read as an id and
  // a heart number.
  connect.RegisterHandler(kProfileMajor, kProfileData, Decoded<TIdAndHeart>(RevHeart));
  connect.RegisterHandler(kProfileMajor, kProfileSaved, Decoded<TIdAndHeart>(RevHeart));
  connect.RegisterHandler(kProfileMajor, kProfileRenamed, Decoded<TIdAndText>(RevRenamed));
}
