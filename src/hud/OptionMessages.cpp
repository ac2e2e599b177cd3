// The options window's messages: the switch requests and states (major 33), the points and
// billing (34), the server move and its notices (87/1, 87/2), and the requests of the
// return to town or a rebirth point, the team leave before it and the log-out.
#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "fight/FightNeighbours.h"
#include "hud/ChatText.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/PlayerSettings.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/ItemWindowNeighbours.h"
#include "items/RE_CompoundForm.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_SelectServer.h"
#include "sound/JK_sound_vol.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/jo_Cursor.h"

namespace {

constexpr uint8_t kSwitchMajor = 33;
constexpr uint8_t kPointsMajor = 34;
constexpr uint8_t kMoveMajor = 87;
// The date of the billing answer is a short text; more than this is no date.
constexpr size_t kMaxDateBytes = 32;

uint8_t SwitchOf(int Position) {
  return Se_SystemForm ? Se_SystemForm->Switch(Position) : 0;
}

std::string SwitchRefusal(uint8_t Reason) {
  switch (Reason) {
    case 1:
      return "對方未開 PK 開關"_b5;
    case 2:
      return "對方未開參戰開關"_b5;
    case 3:
      return "北斗星君問答中無法觀戰"_b5;
    case 4:
      return "特殊戰鬥不能參戰"_b5;
    case 5:
      return "城門戰,不同盟不能參戰"_b5;
    case 6:
      return "城門戰,不同團不能參戰"_b5;
    case 7:
      return "該玩家目前在住宿中"_b5;
    case 8:
      return "對方忙碌中"_b5;
    case 9:
      return "此戰鬥禁止參戰"_b5;
    case 10:
      return "對方未開組隊開關"_b5;
    default:
      return {};
  }
}

std::string MoveRefusal(uint8_t Reason) {
  switch (Reason) {
    case 2:
      return "zu伺服器無法使用該功能"_b5;
    case 3:
      return "zuPK賽活動時間為: "_b5 + "\r" + "每週六下午3:00至5:00"_b5 + "\r" +
             "每週日下午3:00至5:00"_b5;
    case 4:
      return "本日zu活動暫停一次"_b5;
    default:
      return "伺服器忙碌中, 請稍後再試"_b5;
  }
}

struct TSwitchStates {
  uint8_t Pk = 0, Battle = 0, Trade = 0, Team = 0, Channels = 0, Title = 0;
  void Read(TMessageView& m) {
    Pk = m.ReadByte();
    Battle = m.ReadByte();
    Trade = m.ReadByte();
    Team = m.ReadByte();
    Channels = m.ReadByte();
    // The sixth field was meant for the title window, which has no use for it; it is
    // still read, so that a message without it stays a cut one.
    Title = m.ReadByte();
  }
};

struct TPointsField {
  uint16_t Points = 0;
  void Read(TMessageView& m) { Points = m.ReadWord(); }
};

struct TChargeFields {
  uint8_t State = 0;
  uint16_t Points = 0;
  std::string Date;
  void Read(TMessageView& m) {
    State = m.ReadByte();
    Points = m.ReadWord();
    const std::string_view rest = m.ReadRest();
    // A longer text is no date: its lines are left out.
    if (rest.size() <= kMaxDateBytes) Date = std::string(rest);
  }
};

void Send(TFConnect& connect, uint8_t Major, uint8_t Sub, TMessageBuilder Builder) {
  connect.RegisterBuilder(Major, Sub, std::move(Builder));
}

}  // namespace

void InstallOptionMessages(TFConnect& connect) {
  const struct {
    uint8_t sub;
    int position;
  } switchRequests[] = {{1, 1}, {2, 2}, {4, 6}, {5, 10}, {6, 11}};
  for (const auto& r : switchRequests) {
    const int position = r.position;
    Send(connect, kSwitchMajor, r.sub, [position](TMessageWriter& m, uint8_t, int32_t) {
      m.Byte(SwitchOf(position));
      return true;
    });
  }
  Send(connect, kSwitchMajor, 3, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Byte(TH_channelForm ? TH_channelForm->SentMask : 0x1F);
    return true;
  });
  Send(connect, kPointsMajor, 1, [](TMessageWriter& m, uint8_t, int32_t variant) {
    m.Byte(static_cast<uint8_t>(variant));
    return true;
  });
  Send(connect, kPointsMajor, 2, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  Send(connect, 5, 8, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  Send(connect, 5, 17, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Byte(Se_SystemForm ? Se_SystemForm->ReturnPoint : 1);
    return true;
  });
  Send(connect, 13, 4, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Long(g_Player ? g_Player->TeamLeaderId : 0);
    return true;
  });
  Send(connect, 23, 52, [](TMessageWriter&, uint8_t, int32_t) { return true; });

  connect.RegisterHandler(kSwitchMajor, 1,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            const std::string text = SwitchRefusal(f.Value);
                            if (!text.empty()) ShowSystemNotice(text, 2000);
                            if (MouseInfo) MouseInfo->SetCursorState(0);
                          }));
  connect.RegisterHandler(
      kSwitchMajor, 2, Decoded<TSwitchStates>([](const TMessageContext&, const TSwitchStates& s) {
        if (Se_SystemForm) {
          Se_SystemForm->SetSwitch(1, s.Pk);
          Se_SystemForm->SetSwitch(2, s.Battle);
          Se_SystemForm->SetSwitch(6, s.Trade);
          Se_SystemForm->SetSwitch(10, s.Team);
        }
        if (TH_channelForm) TH_channelForm->SetMask(s.Channels);
      }));
  connect.RegisterHandler(
      kPointsMajor, 1, Decoded<TPointsField>([](const TMessageContext&, const TPointsField& f) {
        ShowSystemNotice("您新星砂秘域剩餘點數: "_b5 + "\r" + std::to_string(f.Points) + "點"_b5,
                         2000);
      }));
  connect.RegisterHandler(
      kPointsMajor, 2, Decoded<TChargeFields>([](const TMessageContext&, const TChargeFields& f) {
        if (jo_Charge) jo_Charge->RevCharge(f.State, f.Points, f.Date);
      }));
  connect.RegisterHandler(kMoveMajor, 1,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (Se_SystemForm) Se_SystemForm->RevServerMove(f.Value);
                          }));
  connect.RegisterHandler(kMoveMajor, 2,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            ShowSystemNotice(MoveRefusal(f.Value), 2000);
                          }));
}

namespace {

int32_t SettingsPlayerId() {
  if (g_Player != nullptr && g_Player->Id != 0) return g_Player->Id;
  return PlayerLogin().CharacterId;
}

// The compound window keeps its two choices in this player's settings file, whose line
// rules are the options window's; the options save writes them beside its own keys.
void JoinCompoundSettings() {
  ItemWindowNeighbours.LoadCompoundSettings = [](uint8_t& middleUse, uint8_t& highLevel) {
    TSettingsLines lines;
    if (ReadSettingsFile(SettingsPlayerId(), lines) != TSettingsRead::kRead) return false;
    TCompoundSettings settings;
    LoadCompoundSettings(&lines, SettingsPlayerId(), settings);
    middleUse = settings.MiddleCompoundUse;
    highLevel = settings.HighCompoundUse;
    return true;
  };
  ItemWindowNeighbours.SaveCompoundSettings = [](uint8_t middleUse, uint8_t highLevel) {
    SaveCompoundSettingsFile(SettingsPlayerId(), TCompoundSettings{middleUse, highLevel});
  };
  SystemFormNeighbours.CompoundChoice = [] {
    TCompoundSettings settings;
    if (RE_CompoundForm != nullptr && RE_CompoundForm->SettingsKnown) {
      settings.MiddleCompoundUse = RE_CompoundForm->UseMiddle ? 1 : 0;
      settings.HighCompoundUse = RE_CompoundForm->HighLevel;
    } else {
      LoadCompoundSettingsFile(SettingsPlayerId(), settings);
    }
    return settings;
  };
}

// What the figures show follows the options: the figure-information boxes 1..8 (each kind of
// `TFigureInfo` is its box's number), the name modes of switches 4 and 5, and the channel
// name of the overlay line.
void JoinOptionsToFigures() {
  FigureNeighbours.ShowsFigureInfo = [](TFigureInfo info) {
    const size_t box = static_cast<size_t>(info);
    return !TH_HuminfoForm || box >= TH_HuminfoForm->Boxes.size() ||
           TH_HuminfoForm->Boxes[box] == 1;
  };
  const auto nameMode = [](int position) {
    const uint8_t mode = SwitchOf(position);
    return mode >= 1 && mode <= 5 ? mode : uint8_t{1};
  };
  FigureNeighbours.PlayerNameMode = [nameMode] { return nameMode(4); };
  FigureNeighbours.PetNameMode = [nameMode] { return nameMode(5); };
  FigureDataNeighbours.ChannelName = [] {
    return Se_SelectServer ? Se_SelectServer->ChosenServerName() : std::string();
  };
}

// On the cross server the fighters' names carry their server number, and the hot keys and
// item windows refuse the items the cross server blocks.
void JoinCrossServerMode() {
  FightNeighbours.CrossServerMode = [] { return CrossServerMode(); };
  ItemWindowNeighbours.CrossServerLine = [] { return CrossServerMode(); };
}

}  // namespace

void InstallSystemForm() {
  SetWindowMaker("TSe_SystemForm", Se_SystemForm);
  SetWindowMaker("TTH_channelForm", TH_channelForm);
  SetWindowMaker("TTH_HuminfoForm", TH_HuminfoForm);
  SetWindowMaker("Tjo_Charge", jo_Charge);
  SoundNeighbours.SystemMusicSwitch = [] {
    return Se_SystemForm ? Se_SystemForm->Switch(7) : uint8_t{1};
  };
  SoundNeighbours.SystemSoundSwitch = [] {
    return Se_SystemForm ? Se_SystemForm->Switch(8) : uint8_t{1};
  };
  // Casts speak with the caster's wave voice while the special-sound switch is on.
  FightNeighbours.SpecSoundOn = [] { return Se_SystemForm && Se_SystemForm->Switch(9) == 1; };
  SoundNeighbours.ApplySoundSettings = [] {
    if (Se_SystemForm) {
      Se_SystemForm->ApplySoundSettings();
    } else {
      DefaultApplySoundSettings();
    }
  };
  JoinCompoundSettings();
  JoinOptionsToFigures();
  JoinCrossServerMode();
}

void SetUpSystemForm(TForm1& form) {
  form.Hooks.LeaveGame = [] {
    if (Se_SystemForm) Se_SystemForm->LeaveGame();
  };
  form.Hooks.QuitGame = [] {
    if (Se_SystemForm) Se_SystemForm->QuitGame();
  };
}
