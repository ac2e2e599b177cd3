/*
 * Carries chat between the server and the chat window, mainly as messages of major code 2.
 * Incoming bodies are decoded into the small structs here; players' lines then pass the channel
 * switches and the blacklist, while system lines go straight to AddLine or a notice. Outgoing text
 * is taken from the input bar by the builders TextRequest makes. For players' lines the sub-code
 * is also the line's kind, which selects its switches and colour.
 */
#include "hud/ChatMessages.h"

#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "hud/ChatNeighbours.h"
#include "hud/ChatText.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"

namespace {

constexpr uint8_t kChatMajor = 2;
// The experience line's name and words take at most this many bytes.
constexpr size_t kExperienceHead = 29;

struct TSpokenLine {
  int32_t Speaker = 0;
  std::string Text;
  // The reads follow the order of the message. ReadRest takes everything left, so the text has to
  // be read last.
  void Read(TMessageView& m) {
    Speaker = m.ReadLong();
    Text = std::string(m.ReadRest());
  }
};

struct TTextOnly {
  std::string Text;
  void Read(TMessageView& m) { Text = std::string(m.ReadRest()); }
};

struct TCrossServerLine {
  int32_t Speaker = 0;
  std::string Name;
  uint8_t Colour = 0;
  std::string Text;
  void Read(TMessageView& m) {
    Speaker = m.ReadLong();
    // The name needs a length because more fields follow it: a length of 4 takes four bytes as the
    // name, the next byte is the colour and the remainder is the text.
    const uint8_t length = m.ReadByte();
    Name = std::string(m.ReadBytes(length));
    Colour = m.ReadByte();
    Text = std::string(m.ReadRest());
  }
};

struct TExperienceFields {
  uint8_t Kind = 0;
  int32_t Experience = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Experience = m.ReadLong();
  }
};

void AddLine(int32_t speaker, const std::string& text, uint8_t kind, uint8_t colour) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, kind, colour);
}

// The index is not checked against the array; the callers here pass 1..6.
bool SecondSwitchOn(int index) {
  return FT_ChannelForm.Switches[static_cast<size_t>(index)] != 0;
}

// Whether a player line of sub-code `sub` passes the channel switches.
bool SwitchesLetThrough(uint8_t sub) {
  // A line needs both its channel switch and its second switch on. The two numberings differ:
  // sub-code 1 uses 5 and 6, while 6 and 7 share channel switch 4 but have second switches 4 and
  // 5. A sub-code not listed is dropped.
  switch (sub) {
    case 1: {
      const int32_t own = g_Player ? g_Player->Id : 0;
      // This tests the local player, not the line's speaker: a GM receives these lines only while
      // the GmEarphone answer is there and true.
      if (IsGmSpeaker(own) && !(ChatNeighbours.GmEarphone && ChatNeighbours.GmEarphone())) {
        return false;
      }
      return ChannelSwitchOn(5) && SecondSwitchOn(6);
    }
    case 2:
      return ChannelSwitchOn(1) && SecondSwitchOn(1);
    case 3:
      return ChannelSwitchOn(2) && SecondSwitchOn(2);
    case 5:
      return ChannelSwitchOn(3) && SecondSwitchOn(3);
    case 6:
      return ChannelSwitchOn(4) && SecondSwitchOn(4);
    case 7:
      return ChannelSwitchOn(4) && SecondSwitchOn(5);
    default:
      return false;
  }
}

// The options window's channel (1 local .. 5 all-server) of a line's kind.
int OptionChannelOfKind(uint8_t kind) {
  // 0 means that the kind has no colour option; sub-code 7 ends there, so its lines leave the
  // channel colours untouched.
  switch (kind) {
    case 1:
      return 5;
    case 2:
      return 1;
    case 3:
      return 2;
    case 5:
      return 3;
    case 6:
      return 4;
    default:
      return 0;
  }
}

// The tests run from the switches to the blacklist to the sender's listing, and a line that fails
// one vanishes without a notice. The name found here serves only the blacklist test; AddLine gets
// the speaker's id.
void RevPlayerLine(uint8_t sub, const TSpokenLine& line) {
  if (!SwitchesLetThrough(sub)) return;
  std::string name = GetPlayerDisplayName(line.Speaker);
  // For sub-code 6 the member record's name replaces the display name, so the blacklist is matched
  // against that one.
  if (sub == 6 && ChatNeighbours.OrgMemberById) {
    if (const auto member = ChatNeighbours.OrgMemberById(line.Speaker)) name = member->Name;
  }
  if (ChatNeighbours.IsBlacklisted && ChatNeighbours.IsBlacklisted(line.Speaker, name)) return;
  const bool gm = IsGmSpeaker(line.Speaker);
  // A GM's text is shown at full length; everyone else's goes through CutChatText.
  const std::string text = gm ? line.Text : CutChatText(line.Text);
  if (sub == 5) {
    // A line of sub-code 5 is kept only from the player himself or from someone in the world list
    // whose name is known. Speaker 0 never counts as the player, even when the player's own id is
    // still 0.
    const bool own = g_Player && line.Speaker == g_Player->Id && line.Speaker != 0;
    const TWorldPlayer* listed = WHumManage ? WHumManage->FindById(line.Speaker) : nullptr;
    if (!own && (!listed || listed->Name.empty())) return;
  }
  if (const int option = OptionChannelOfKind(sub); option != 0 && TalkMsgForm) {
    // Set before the line is added, so that a colour taken by kind is already the one chosen in
    // the options.
    TalkMsgForm->SetChannelColour(sub, OptionColourNumber(option));
  }
  AddLine(line.Speaker, text, sub, kColourByKind);
}

void RevCrossServer(const TCrossServerLine& line) {
  if (ChatNeighbours.IsBlacklisted && ChatNeighbours.IsBlacklisted(line.Speaker, line.Name)) return;
  // Colour 1 also decides the form: name A with text hi gives "(跨)A:hi", the text being cut, while
  // any other colour gives "A:hi" with the text whole. The name is written into the line itself,
  // and no channel switch is asked.
  const std::string text = line.Colour == 1 ? "(跨)"_b5 + line.Name + ":" + CutChatText(line.Text)
                                            : line.Name + ":" + line.Text;
  AddLine(line.Speaker, text, kChatPlain, line.Colour);
}

std::string ChannelClosedText(uint8_t channel) {
  // The number is a message sub-code, not an option channel. Codes without a text, such as 4 and
  // 7, give an empty string, which the caller must be ready for.
  switch (channel) {
    case 1:
      return "您關閉全頻，無法全頻發話"_b5;
    case 2:
      return "您關閉輕頻，無法輕頻發話"_b5;
    case 3:
      return "您關閉密頻，無法密頻發話"_b5;
    case 5:
      return "您關閉隊頻，無法隊頻發話"_b5;
    case 6:
      return "您關閉組頻，無法組頻發話"_b5;
    default:
      return {};
  }
}

void RevExperience(const TMessageContext& context, const TExperienceFields& fields) {
  if (fields.Kind != 1 || !Need(context, g_Player, "player")) return;
  // Only the name and words are cut, and the number is added afterwards, so it always shows whole.
  // The words take 12 bytes in Big5, leaving 17 of the 29 for the name; a longer name costs the
  // end of the words, not digits.
  const std::string head(CutBig5(g_Player->Name + " 得到經驗值:"_b5, kExperienceHead));
  AddLine(g_Player->Id, head + std::to_string(fields.Experience), kChatReminder, kColourByKind);
  if (ChatNeighbours.ShowRisingWord) ChatNeighbours.ShowRisingWord("ExpUP");
}

// A text request: the bar's pending text behind the head, after the builder's own switch
// test (option channel 0: none).
TMessageBuilder TextRequest(int optionChannel, bool withTarget) {
  // The channel and target choice are fixed at registration, but the bar's text and whisper target
  // are read when the request is built, so both must be set before it is sent.
  return [optionChannel, withTarget](TMessageWriter& message, uint8_t sub, int32_t) {
    if (!Se_InputBar) return false;
    // Only the channel switch is tested here, not the second switch that incoming lines also need.
    if (optionChannel != 0 && !ChannelSwitchOn(optionChannel)) {
      ShowSystemNotice(ChannelClosedText(sub), 2000);
      return false;
    }
    // The target's id goes ahead of the text, which is written without a length.
    if (withTarget) message.Long(Se_InputBar->WhisperTarget);
    message.Bytes(Se_InputBar->PendingText);
    return true;
  };
}

}  // namespace

void InstallChatMessages(TFConnect& connect) {
  // The first argument is the option channel, not the sub-code: all-server talk is sub-code 1 but
  // channel 5. Sub-codes 4 and 7 pass 0 and are sent whatever the switches say, and only 3 carries
  // a target.
  connect.RegisterBuilder(kChatMajor, 1, TextRequest(5, false));
  connect.RegisterBuilder(kChatMajor, 2, TextRequest(1, false));
  connect.RegisterBuilder(kChatMajor, 3, TextRequest(2, true));
  connect.RegisterBuilder(kChatMajor, 4, TextRequest(0, false));
  connect.RegisterBuilder(kChatMajor, 5, TextRequest(3, false));
  connect.RegisterBuilder(kChatMajor, 6, TextRequest(4, false));
  connect.RegisterBuilder(kChatMajor, 7, TextRequest(0, false));
  // This request has no body, so its builder writes nothing and just agrees to the sending.
  connect.RegisterBuilder(23, 77, [](TMessageWriter&, uint8_t, int32_t) { return true; });

  connect.RegisterHandler(kChatMajor, 0,
                          Decoded<TSpokenLine>([](const TMessageContext&, const TSpokenLine& line) {
                            if (!line.Text.empty()) {
                              AddLine(line.Speaker, line.Text, kChatReminder, kColourByKind);
                            }
                          }));
  // Sub-code 4 is left out because its own handler below adds the line with no switch or blacklist
  // test. Each handler captures its sub by value, since the loop variable is gone by the time a
  // message arrives.
  for (uint8_t sub : {1, 2, 3, 5, 6, 7}) {
    connect.RegisterHandler(
        kChatMajor, sub,
        Decoded<TSpokenLine>(
            [sub](const TMessageContext&, const TSpokenLine& line) { RevPlayerLine(sub, line); }));
  }
  connect.RegisterHandler(kChatMajor, 4,
                          Decoded<TSpokenLine>([](const TMessageContext&, const TSpokenLine& line) {
                            AddLine(line.Speaker, line.Text, kChatGm, kColourByKind);
                          }));
  connect.RegisterHandler(kChatMajor, 8, [](const TMessageContext&, TMessageView&) {
    if (Se_InputBar) Se_InputBar->PauseLocalForAnnouncement();
  });
  connect.RegisterHandler(
      kChatMajor, 10,
      Decoded<TCrossServerLine>(
          [](const TMessageContext&, const TCrossServerLine& line) { RevCrossServer(line); }));
  connect.RegisterHandler(kChatMajor, 11,
                          Decoded<TSpokenLine>([](const TMessageContext&, const TSpokenLine& line) {
                            // Speaker 0 and GMs keep their full text; an announcement from an
                            // ordinary player is cut like his chat.
                            const bool cut = line.Speaker != 0 && !IsGmSpeaker(line.Speaker);
                            AddLine(line.Speaker, cut ? CutChatText(line.Text) : line.Text,
                                    kChatAnnouncement, kColourByKind);
                          }));
  connect.RegisterHandler(kChatMajor, 12,
                          Decoded<TTextOnly>([](const TMessageContext&, const TTextOnly& line) {
                            AddLine(0, line.Text, kChatReminder, kColourByKind);
                          }));
  connect.RegisterHandler(kChatMajor, 13,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& field) {
                            // The byte uses the same sub-code numbering as the requests; one
                            // without a text shows nothing.
                            const std::string text = ChannelClosedText(field.Value);
                            if (!text.empty()) ShowSystemNotice(text, 2000);
                          }));
  connect.RegisterHandler(kChatMajor, 14,
                          Decoded<TSpokenLine>([](const TMessageContext&, const TSpokenLine& line) {
                            AddLine(line.Speaker, line.Text, kChatReminder, kColourByKind);
                          }));
  connect.RegisterHandler(kChatMajor, 15, [](const TMessageContext&, TMessageView& message) {
    // The bytes are handed on undecoded, so their layout is the chat window's concern.
    if (TalkMsgForm) TalkMsgForm->ShowPrizeNotice(message.bytes());
  });
  connect.RegisterHandler(kChatMajor, 16,
                          Decoded<TSpokenLine>([](const TMessageContext&, const TSpokenLine& line) {
                            // Shown as a notice and not added to the chat lines; an empty text
                            // shows nothing.
                            if (!line.Text.empty()) ShowSystemNotice(line.Text, 2000);
                          }));
  connect.RegisterHandler(89, 1,
                          Decoded<TExperienceFields>(
                              [](const TMessageContext& context, const TExperienceFields& fields) {
                                RevExperience(context, fields);
                              }));
}
