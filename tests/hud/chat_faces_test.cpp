// The speakers' faces in the chat list: the looks come from the first source that knows the
// speaker (the player, the world list, a reachable friend), drawn from the body's portrait
// set beside the line; the face under the mouse names its speaker.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "chat_fixture.h"
#include "items/LookPreviews.h"

namespace chat_faces_test {
namespace {

using namespace chat_testing;

constexpr int32_t kFriendId = 700001;

// Swaps the global LookDrawer for a recorder, so a test can check which portrait was asked for and
// where, without reading pixels. Each call adds one string holding the set's name, the picture
// number and the figure's screen position; the returned mouseOver stands for the mouse being on
// the face.
class ChatFacesTest : public ChatTest {
 protected:
  ChatFacesTest() {
    CreateRoleShows(0, 0);
    LookDrawer = [this](Trole_show& set, int32_t picture, uint8_t, uint8_t, uint8_t,
                        THuman& figure) {
      drawn.push_back(set.Name() + " " + std::to_string(picture) + " " +
                      std::to_string(figure.ScreenX) + "," + std::to_string(figure.ScreenY));
      return mouseOver;
    };
  }
  // The recorder captures this, so the stock drawer must be back before the fixture goes away, or
  // a later draw would call into a dead object.
  ~ChatFacesTest() override {
    LookDrawer = DrawWithRoleShow;
    FreeRoleShows();
  }

  std::vector<std::string> drawn;
  bool mouseOver = false;
};

// The expected strings follow from body and look: the set number is the body plus one, and the
// picture is that number times 1000, plus 600, plus the look plus one. Body 2 with look 1 gives
// 003f and 3000 + 600 + 2 = 3602.
TEST_F(ChatFacesTest, AFaceIsDrawnFromTheFirstSourceThatKnowsTheSpeaker) {
  player.BodyType = 2;
  player.HeadLook = 1;
  TJoinRecord bob{};
  bob.Id = kOtherId;
  bob.Name = "Bob";
  bob.BodyType = 4;
  bob.Look2 = 3;
  humans.AddFromRecord(bob);
  TChatContact pal{kFriendId, "Pal", 0, 3, 2, 0};
  ChatNeighbours.FriendsLoaded = [] { return true; };
  // Captures pal by reference, so the State each case writes below is what the lookup returns.
  ChatNeighbours.FriendById = [&pal](int32_t id) -> std::optional<TChatContact> {
    if (id == kFriendId) return pal;
    return std::nullopt;
  };
  struct Case {
    const char* what;
    int32_t speaker;
    uint8_t kind;
    uint8_t friendState;
    std::string set;  // empty: no face
  } cases[] = {
      {"the player", kOwnId, kChatLocal, 0, "003f 3602"},
      {"a listed player", kOtherId, kChatLocal, 0, "005f 5604"},
      {"a friend", kFriendId, kChatLocal, 0, "004f 4603"},
      {"an unreachable friend", kFriendId, kChatLocal, 3, ""},
      {"nobody knows him", 12345, kChatLocal, 0, ""},
      {"a plain line", kOwnId, kChatPlain, 0, ""},
  };
  for (const Case& c : cases) {
    // Otherwise the previous case's line would stay in the list and could add its own face.
    window.ClearLines();
    pal.State = c.friendState;
    const std::string text = c.kind == kChatPlain ? "(plain)" : "hi";
    window.AddTalkMsg(c.speaker, text, c.kind, kColourByKind);
    drawn.clear();
    h.Frame();
    if (c.set.empty()) {
      EXPECT_TRUE(drawn.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u) << c.what;
    const int32_t y = window.List->LineScreenY(window.List->GetCount() - 1);
    EXPECT_EQ(drawn[0], c.set + " " + std::to_string(window.List->GetScreenPos().X - 10) + "," +
                            std::to_string(y + 10))
        << c.what;
  }
}

TEST_F(ChatFacesTest, ALookWithoutARoleModelDrawsNoFaceAndTheHoveredFaceNamesItsSpeaker) {
  player.BodyType = 1;
  player.HeadLook = 5;  // no such model
  window.AddTalkMsg(kOwnId, "hi", kChatLocal, kColourByKind);
  h.Frame();
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(window.List->FaceSpeaker, 0);
  // The line is not added again: the list takes the look when it draws.
  player.HeadLook = 0;
  mouseOver = true;
  h.Frame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(window.List->FaceSpeaker, kOwnId);
  mouseOver = false;
  h.Frame();
  EXPECT_EQ(window.List->FaceSpeaker, 0);
}

}  // namespace
}  // namespace chat_faces_test
