/*
 * Takes a picture of the program's seams, the structs of hooks through which one feature answers
 * another's calls. TakeSeamCensus opens a block for each struct; the block's helper notes each
 * named field, whether it is filled and where, and on leaving the block adds a coverage record
 * that sets the fields named beside the fields the struct has. Click tools and item windows, which
 * are registered by key, go into a separate list of keys. No hook is called: only the state of the
 * moment is read, so the features must be installed and the form set up beforehand. The other
 * functions give fixed lists that go with the census.
 */
#include "app/SeamCensus.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PlayerMoney.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/WalkNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "fight/CommandNeighbours.h"
#include "fight/FightNeighbours.h"
#include "fight/SkillFormNeighbours.h"
#include "gm/GmNeighbours.h"
#include "graphics/DZ_Light.h"
#include "guild/OrganNeighbours.h"
#include "housing/HomeMaking.h"
#include "housing/UtensilManage.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/ChatNeighbours.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/HudNeighbours.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TH_SkinForms.h"
#include "hud/TradeLockForms.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/EquipNeighbours.h"
#include "items/GdThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/MakeThingNeighbours.h"
#include "quests/ActionListForm.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/CH_StarSystem.h"
#include "quests/DupMisForm.h"
#include "quests/TimeEffectStatusForm.h"
#include "roles/RoleMessages.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "shell/MiniGameNeighbours.h"
#include "social/MailBoxNeighbours.h"
#include "social/MailForms.h"
#include "social/Se_TeamForm.h"
#include "sound/MusicCenter.h"
#include "sound/Se_Mp3PlayerForm.h"
#include "sound/SoundManage.h"
#include "support/seam.h"
#include "trade/CY_Trade.h"
#include "ui/CJ_NewDialog.h"
#include "ui/Notices.h"
#include "ui/se_UI.h"
#include "world/MapNeighbours.h"

namespace {

// Answers any field type; only ever named in unevaluated braces.
struct AnyField {
  // Declared without a body because the conversion is only ever type-checked, never run. Being a
  // template it converts to whatever type a field has, so FieldCount can try an initialiser
  // without knowing the field types.
  template <typename T>
  operator T() const;
};

// The number of fields of an aggregate: the most initialisers its braces take.
template <typename S, typename... Given>
constexpr size_t FieldCount() {
  // Asks whether S accepts one more initialiser than the pack already holds. The expression sits
  // in a requires clause, so a failure gives false instead of a compile error and nothing is
  // constructed. S must be an aggregate: with a constructor of its own, the count would be that of
  // constructor arguments.
  if constexpr (requires { S{Given{}..., AnyField{}}; }) {
    // Each success adds one AnyField to the pack. For a struct of three fields the tests with one,
    // two and three initialisers succeed and the test with four fails, so the recursion ends with
    // a pack of three.
    return FieldCount<S, Given..., AnyField>();
  } else {
    // The pack holds exactly the initialisers that were accepted. A nested struct takes one of
    // them, because AnyField converts to it as a whole; that is why TStructCensus also notes a
    // nested struct as a single place.
    return sizeof...(Given);
  }
}

// A fill's place as the source tree names it ("src/hud/HotKeyUse.cpp:527"), with its kind.
std::string PlaceOfFill(const TSeamFill& fill) {
  // A view into the recorded path, shortened below without copying; the text is copied once, when
  // the result string is put together.
  std::string_view file = fill.Where.file_name();
  for (const std::string_view top : {"/src/", "/tests/", "/tools/"}) {
    // The markers are tried in this order and the first that occurs wins, even if another stands
    // further left or right in the path. rfind takes the last occurrence, so a checkout that
    // itself lies below a folder named src still gives the part from the inner src on.
    if (const size_t at = file.rfind(top); at != std::string_view::npos) {
      // Adding 1 drops the marker's leading slash but keeps the folder name:
      // "/work/src/hud/HotKeyUse.cpp" becomes "src/hud/HotKeyUse.cpp". A path with none of the
      // three markers stays whole.
      file.remove_prefix(at + 1);
      break;
    }
  }
  std::string place = std::string(file) + ":" + std::to_string(fill.Where.line());
  // The two marks are independent, so a fill can end in "(link) (over)". They are part of the
  // text, and a reader that wants only the file and line has to cut them off.
  if (fill.Link) place += " (link)";
  if (fill.OverFilled) place += " (over)";
  return place;
}

// One struct's entries and plain fields, each with its place in the struct; its coverage is
// counted when it goes.
template <typename S>
class TStructCensus {
 public:
  // Keeps references to the census and to the struct, and the bare pointer to the name. All three
  // must outlive the helper, which holds in TakeSeamCensus because they are declared before it or
  // are literals.
  TStructCensus(TSeamCensus& census, const char* name, const S& instance)
      : census_(census), name_(name), instance_(instance) {}
  // A copy would add a second coverage record for the same struct when it was destroyed, so
  // copying is ruled out.
  TStructCensus(const TStructCensus&) = delete;
  TStructCensus& operator=(const TStructCensus&) = delete;
  // Runs at the closing brace of the struct's block, when every field of the block has been named.
  // Doing the count here means that a block cannot forget to finish its record.
  ~TStructCensus() {
    // The set drops repeated offsets. With places 0, 32 and 32 it holds two values against three
    // in the list, and the record's last value becomes false.
    const std::set<ptrdiff_t> distinct(places_.begin(), places_.end());
    // Puts the number of fields the struct has beside the number named. A field added to the
    // struct but not to its block makes the two differ. The distinct flag covers the case the
    // numbers miss: one field named twice while another is forgotten gives equal counts.
    census_.Coverage.push_back(
        TSeamCoverage{name_, FieldCount<S>(), places_.size(), distinct.size() == places_.size()});
  }

  // Records one hook and its offset. The owner text is what the list expects; the fill places come
  // from the field itself, so the two can be compared by whoever reads the census. The field must
  // be passed by reference to the real member, because its address is used below.
  template <typename F>
  void Entry(const char* entry, const char* owner, const F& field, bool waiting) {
    TSeamEntry taken;
    taken.Struct = name_;
    taken.Name = entry;
    taken.Owner = owner;
    // Tests the hook for content without calling it, so a census has no effect on the game. The
    // answer holds for this moment only; a hook filled later still counts as empty here.
    taken.Filled = static_cast<bool>(field);
    taken.Waiting = waiting;
    // Chooses by what the field's type offers, at compile time. A type with Fills() lists its
    // fills, one with Owners() lists its listeners, and a type with neither, such as a plain
    // function object, leaves Recorded and the list of places as TSeamEntry starts them.
    if constexpr (requires { field.Fills(); }) {
      taken.Recorded = true;
      for (const TSeamFill& fill : field.Fills()) {
        taken.FilledBy.push_back(PlaceOfFill(fill));
        // Once one fill is marked as over another, the entry stays marked, whatever the later
        // fills say.
        taken.FilledTwice = taken.FilledTwice || fill.OverFilled;
      }
    } else if constexpr (requires { field.Owners(); }) {
      // A list of listeners: each listener by its owner, in the list's order.
      taken.Recorded = true;
      // Several listeners are the normal state of such a list, so FilledTwice is left alone here.
      // Each owner becomes one text, for example "chat (listener)".
      for (const std::string& listener : field.Owners())
        taken.FilledBy.push_back(listener + " (listener)");
    }
    // The entry is moved away, so taken must not be read after this. The offset is noted from
    // field, which the move does not touch.
    census_.Entries.push_back(std::move(taken));
    Place(field);
  }
  // A field that is no entry: a value, or a struct of entries taken on its own.
  template <typename F>
  void Plain(const F& field) {
    // Adds the offset and no entry. Without this call a value or a nested struct would be missing
    // from the number of named fields, and the coverage would look incomplete although nothing was
    // forgotten.
    Place(field);
  }

 private:
  template <typename F>
  void Place(const F& field) {
    // The distance in bytes from the start of the struct identifies the field, whatever its type.
    // It means something only when field is a member of instance_; a copy or a field of another
    // object would give an unrelated number.
    places_.push_back(reinterpret_cast<const char*>(&field) -
                      reinterpret_cast<const char*>(&instance_));
  }

  TSeamCensus& census_;
  const char* name_;
  const S& instance_;
  // One offset for each call of Entry or Plain, in call order and with repeats kept, because the
  // destructor needs the repeats to notice a field named twice.
  std::vector<ptrdiff_t> places_;
};

// An entry named once: the census's text is the field's name. An entry the running program
// fills names its owner; one left empty until a later feature fills it names what it waits
// for.
#define SEAM_ENTRY(field, owner) taken.Entry(#field, owner, s.field, false)
// Marks the entry as waiting but still tests it, so an entry that has been filled in the meantime
// shows as both filled and waiting. When a feature starts to fill such an entry, its line changes
// to SEAM_ENTRY with that feature as owner. Like its sisters, the macro needs locals named s and
// taken in the block.
#define SEAM_WAITING(field, waitsFor) taken.Entry(#field, waitsFor, s.field, true)
// Names a field so that it is counted, with no owner and no entry. Used for plain values and for
// nested structs or lists that are examined separately.
#define SEAM_PLAIN(field) taken.Plain(s.field)

// The click tools, each named with the owner that handles it or with what it waits for.
class TClickToolCensus {
 public:
  // Holds the registry by reference and only reads it; the tools must already be registered when
  // Tool is called.
  TClickToolCensus(TSeamCensus& census, const TClickTools& tools)
      : census_(census), tools_(tools) {}
  // As with TStructCensus, the destructor writes into the census, and a copy would write there
  // too.
  TClickToolCensus(const TClickToolCensus&) = delete;
  TClickToolCensus& operator=(const TClickToolCensus&) = delete;
  // Writes the totals when the block closes. There is one set of totals for the census, so a
  // second helper of this kind would overwrite the first one's numbers instead of adding to them.
  ~TClickToolCensus() {
    census_.ClickToolsNamed = named_.size();
    census_.ClickToolsDistinct =
        std::set<TClickTool>(named_.begin(), named_.end()).size() == named_.size();
  }
  // Notes one tool together with the owner the list expects. Unlike a hook, a tool is a key of a
  // registry and no struct field, so it has no offset; the enum value itself serves to notice a
  // tool named twice.
  void Tool(const char* name, TClickTool tool, const char* owner, bool waiting) {
    named_.push_back(tool);
    // The third value is the expected owner, the fourth the one the registry reports for the tool.
    // Keeping both lets a reader find a tool handled by another feature than the list says. The
    // reported owner is copied into a string, so the record does not depend on the registry later.
    census_.Keys.push_back(
        TRegistryKey{"click tool", name, owner, std::string(tools_.OwnerOf(tool)), waiting});
  }

 private:
  TSeamCensus& census_;
  const TClickTools& tools_;
  std::vector<TClickTool> named_;
};

// Uses the enumerator both as text and as value, so the name in the census cannot drift from the
// tool, and a name that is not an enumerator does not compile. Expects a local named tools.
#define CLICK_TOOL(tool, owner) tools.Tool(#tool, TClickTool::tool, owner, false)
#define CLICK_TOOL_WAITING(tool, waitsFor) tools.Tool(#tool, TClickTool::tool, waitsFor, true)

}  // namespace

// The owner labels that the entries and click tools below use. They are plain text on both sides,
// so the compiler does not tie them together: a new label has to be added here and spelt the same
// way at its entries. Some labels of the list are used by no entry of this census.
std::span<const char* const> SeamOwners() {
  static constexpr const char* kOwners[] = {
      "shell",               // start-up, frame loop, transport, login road
      "ui",                  // the widget toolkit, registry, router, cursor
      "sound",               // the sound manager
      "world",               // the map, doors and data tables
      "characters",          // figures, the player and the scene figure manager
      "items",               // the item table, the bag, the stores and the recipes
      "roles",               // the character selection and creation
      "hud",                 // talk boxes, closing prompt, menus, skin forms, options state
      "quests",              // the event manager, the talk table, the instance copies' scenes
      "actions",             // the player's poses and actions
      "double click",        // the scene's double click
      "event scripts",       // the event-script objects (scripted walks)
      "event windows",       // event dialogues, area answer, dialogue-busy state
      "expansion warnings",  // the warnings of missing expansion data
      "figure previews",     // the preview figures of the windows
      "gathering",           // gathering from NPCs
      "near marks",          // the marks of the near figures
      "screenshots",         // screenshots with their side file
      "seat items",          // the item table's seat test
      "chat",                // the chat window and its input bar
      "cut-scenes",          // the cut-scene player
      "fight",               // battles, fighters and the skill windows
      "gm",                  // GM and developer tools
      "housing",             // homes, furniture, utensils, tents
      "instance missions",   // the mission list window
      "item windows",        // the bag, character and item windows, ground items
      "main screen",         // status and button bars, hot keys, emotions
      "mini-games",          // mini-games, the quiz, the star-sky view
      "quiz event",          // the quiz event's window
      "mini-maps",           // the tile and world mini-maps
      "pets and mounts",     // pets, ridden pets, rider positions
      "number sprites",      // the number and letter sprite strips
      "options",             // the options window's own steps
      "organisation",        // armies, castles, sieges, the PK arena, titles
      "scene effects",       // effects, lights, clouds and wind
      "figure effects",      // the player's extra lights and objects, the centre effect
      "services",            // item services, careers, auto-play
      "social",              // team, friends, mail, the player window
      "teams",               // the team manager, its question boxes and the riding question
      "team panel",          // the team panel's frame, team section and pet rows
      "friends",             // the friends table and window, block list, blacklist, magnet
      "mail",                // the mail box, composer and readers, the friend statuses
      "marriage",            // the marriage windows, the couple card, the love flower
      "emotes and profile",  // the emote and set-up pages, the heart, the chat copy pop-up
      "home mailbox",        // the home mailbox's reading and writing windows
      "tasks",               // the task window and task marks
      "trade",               // trade, stalls, shops, the mall
      "item mall",           // the mall's lists, cart, window, corners and box contents
      "vehicles",            // vehicles, garage, teleports, GPS
      "volume window",       // the volume window
      "music centre",        // the music centre and its tracks
      "way mark",            // the way-mark sign
      "window groups",       // the manager that hides groups of windows
      "shared checks",       // the checks many windows share (the trade safety lock)
      "tests",               // what tests listen to; the program leaves it empty
      // Entries whose source nothing names (the detail option's switch, the state in which a
      // joining pet shows its light): they answer their default, as the README says.
      "left out",
      "player state",          // timed effects, buffs and state notices
      "trade safety lock",     // the lock windows and their answers
      "skill checks",          // whether a skill is usable now and learned
      "status bar",            // the main status bar and its pet panel
      "hot keys",              // the hot-key bar and the use of its entries
      "star sky",              // the star-sky view and the note book
      "GPS and teleporter",    // the GPS and teleporter windows and their effects
      "organisation manager",  // the organisation model, its emblems and messages
      "organisation pages",    // the social windows' organisation pages
      "player trade",          // the item, pet and utensil trades between players
      "NPC shops and boards",  // the NPC store, the sale window, the boards and NPC boxes
      "item stalls",           // the business menu, the item stalls and their windows
      "money services",        // the money account, the inn, the bank and cash machines
      // the pet and utensil stalls and the stall windows never shown
      "pet and utensil stalls",
      // Lost property, the paid extra bag and the web sale.
      "paid storage services",
      "paid services",  // the top-up, refill, exchange code, adventure and gift card windows
      "robot maid",     // the robot maid's dialogue and its messages
  };
  // The array is static, so the span stays valid after the function returns. A local array without
  // static would leave the caller with a view of dead storage.
  return kOwners;
}

// Each row is two numbers and an owner label, here the one that SeamOwners keeps for things whose
// source nothing names. As in SeamOwners, the rows have static storage and the span can be kept.
std::span<const TWaitingRequest> WaitingRequests() {
  static constexpr TWaitingRequest kWaiting[] = {
      {15, 1, "left out"},  // the pet team menu's join: the builder defines no such request
      {16, 2, "left out"},  // the GM question command: no request layout, its log line only
  };
  return kWaiting;
}

// Pairs the name of a window class with the reason it is not built. The names are text, so no
// class of that name has to be declared anywhere. A window that gets built should lose its row
// here, since nothing in this function checks the rows.
std::span<const TLeftOutWindow> LeftOutWindows() {
  static constexpr TLeftOutWindow kLeftOut[] = {
      {"TNoticeForm", "the common base of the notice post and reader windows, which are built"},
      {"TAC_ICQFuncJoin", "only its time stamp of an arrived mail is named, not the window"},
      {"TCY_FNpcManageMenu", "only its pet list's refresh is named, not the window"},
      {"TCY_EditNameMenu", "nothing in the game opens the pet rename window"},
      {"TCY_GarrisonMenu", "only named"},
      {"TCY_GoFightNpcMenu", "only its pet recall entry is named, not the window"},
      {"TFT_ChannelForm", "only its channel switches and block-list button are named"},
      {"TMR_partnerInfoForm",
       "only its toggling from the status window is named, not what it shows"},
      {"TSe_WeddingFriendList", "only its request is named; nothing opens it"},
      {"TSe_CoupleList", "only its request is named; nothing opens it"},
      {"TSe_CashGiftForm", "only its request is named; nothing opens it"},
      {"TSe_Invatation", "only named"},
  };
  return kLeftOut;
}

// Goes through the structs in turn, each in its own braces so that the names s and taken can be
// used again and the helper's destructor runs before the next struct starts. The form is needed
// because some hooks are members of the form or of parts of it; the others are globals. The
// structs are bound to const references, so the census changes none of them. To add a hook, name
// it in the block of its struct; to add a struct, add a block.
TSeamCensus TakeSeamCensus(TForm1& form) {
  TSeamCensus census;
  {
    // Taken through the form, so this is the set of hooks belonging to this form's toolkit and not
    // a global one. Most of the labels lead away from the toolkit, since the widgets ask other
    // features for nearly everything here; only UpdateCursor is answered by "ui".
    const TSe_UINeighbours& s = form.ToolkitNeighbours();
    TStructCensus taken(census, "TSe_UINeighbours", s);
    SEAM_ENTRY(PopupInfo, "hud");
    SEAM_ENTRY(MissionListHover, "instance missions");
    SEAM_ENTRY(LostPropertyInfo, "paid storage services");
    SEAM_ENTRY(UpdateCursor, "ui");
    SEAM_ENTRY(MemoryMode, "shell");
    SEAM_ENTRY(PlaySoundFile, "sound");
    SEAM_ENTRY(PlayerScene, "characters");
    SEAM_ENTRY(IsStallHeldItem, "pet and utensil stalls");
    SEAM_ENTRY(PickUpDragItem, "item windows");
    SEAM_ENTRY(HeldWalk, "shell");
    SEAM_ENTRY(InGame, "shell");
    SEAM_ENTRY(SceneReady, "characters");
    // How a preview figure is turned with the mouse is not described, only the flag.
    SEAM_WAITING(PreviewTurning, "left out");
    SEAM_ENTRY(PlayerOccupiesUtensil, "housing");
    SEAM_ENTRY(HomeOwnerOccupiesUtensil, "housing");
    SEAM_ENTRY(PlayerName, "characters");
    SEAM_ENTRY(CastleHolder, "organisation");
    SEAM_ENTRY(InFight, "characters");
    SEAM_ENTRY(CutSceneMode, "shell");
    SEAM_ENTRY(ClearRoleplayGround, "cut-scenes");
    SEAM_ENTRY(IsGroundItem, "item windows");
  }
  {
    // A small case to follow: three entries are named, so the helper holds three offsets, and the
    // coverage record carries FieldCount's number for the struct, then 3, then true because no
    // offset repeats.
    const TNoticeNeighbours& s = NoticeNeighbours;
    TStructCensus taken(census, "TNoticeNeighbours", s);
    SEAM_ENTRY(System, "hud");
    SEAM_ENTRY(Mid, "hud");
    SEAM_ENTRY(HideSystem, "hud");
  }
  {
    // Reached through a function, so the census describes whichever shell that call gives at this
    // moment.
    const TNewDialogShell& s = CurrentNewDialogShell();
    TStructCensus taken(census, "TNewDialogShell", s);
    SEAM_ENTRY(CanDraw, "shell");
    SEAM_ENTRY(Step, "shell");
  }
  {
    const TLightHooks& s = LightHooks;
    TStructCensus taken(census, "TLightHooks", s);
    SEAM_ENTRY(FightFieldOrigin, "fight");
  }
  {
    // Nine hooks and one nested struct are named, so ten places are counted while nine entries
    // appear in the census.
    const TFormHooks& s = form.Hooks;
    TStructCensus taken(census, "TFormHooks", s);
    SEAM_ENTRY(LeaveGame, "options");
    SEAM_ENTRY(QuitGame, "options");
    SEAM_ENTRY(EnterRole, "roles");
    SEAM_ENTRY(PlayerScene, "characters");
    SEAM_ENTRY(InitSound, "sound");
    SEAM_ENTRY(FreeSound, "sound");
    SEAM_ENTRY(StartLoginMusic, "sound");
    SEAM_ENTRY(CheckStartMusic, "sound");
    SEAM_ENTRY(MapView, "world");
    // Counted here as one field; the hooks inside it get a block of their own directly below.
    SEAM_PLAIN(TestDrawing);
  }
  {
    // The same object that was counted as one field above. Its offsets are measured from
    // TestDrawing itself and its coverage is a separate record, so the two blocks do not disturb
    // each other.
    const TTestDrawingHooks& s = form.Hooks.TestDrawing;
    TStructCensus taken(census, "TTestDrawingHooks", s);
    SEAM_ENTRY(MapTestView, "world");
    SEAM_ENTRY(PlayerAccountKind, "characters");
    SEAM_ENTRY(DrawMapTestViews, "world");
    SEAM_ENTRY(HideEventAreas, "shell");
    SEAM_ENTRY(DrawEventAreas, "quests");
  }
  {
    // The hooks that mouse and keyboard input go through, 73 of them here. They belong to the
    // form, so a feature fills them in a step that receives the form, not in an installer without
    // arguments.
    const TFormInputHooks& s = form.InputHooks;
    TStructCensus taken(census, "TFormInputHooks", s);
    SEAM_ENTRY(PlayerState, "characters");
    SEAM_ENTRY(StarSky, "star sky");
    SEAM_ENTRY(QuizVisible, "quiz event");
    SEAM_ENTRY(MallOrMaidOpen, "item mall");
    SEAM_ENTRY(BlockingWindowOpen, "window groups");
    SEAM_ENTRY(CommandMenuMove, "hud");
    SEAM_ENTRY(HomeMouseMove, "way mark");
    SEAM_ENTRY(MiniGameMouseMove, "mini-games");
    SEAM_ENTRY(ChatNameClick, "chat");
    SEAM_ENTRY(EmotePickerClick, "main screen");
    SEAM_ENTRY(EndSkillTarget, "fight");
    SEAM_ENTRY(LeaveVehicle, "vehicles");
    SEAM_ENTRY(TentRightPress, "housing");
    SEAM_ENTRY(UtensilRightPress, "housing");
    SEAM_ENTRY(WaymarkClick, "way mark");
    SEAM_ENTRY(ClickSelected, "characters");
    SEAM_ENTRY(RightClickVehicle, "vehicles");
    // Filled by SetUpFigureMessages with a call to LaunchArmedItem. The install step of the same
    // links cannot do it, because it has no form; a census taken between the two steps would show
    // this entry empty.
    SEAM_ENTRY(UseItemOfPendingKind, "characters");
    SEAM_ENTRY(PlayerInfoVisible, "hud");
    SEAM_ENTRY(FieldLeftClick, "fight");
    SEAM_ENTRY(FieldRightClick, "fight");
    SEAM_ENTRY(MiniGameMouseDown, "mini-games");
    SEAM_ENTRY(EventRuns, "quests");
    SEAM_ENTRY(ClickEventNpc, "quests");
    SEAM_ENTRY(EventDialogueOrTeamMenu, "event windows");
    SEAM_ENTRY(PillarPlaceClick, "housing");
    SEAM_ENTRY(MakingPauseQuestion, "housing");
    SEAM_ENTRY(WalkToMouse, "characters");
    SEAM_ENTRY(BuyVenderVisible, "pet and utensil stalls");
    SEAM_ENTRY(RefillVisible, "paid services");
    SEAM_ENTRY(ClickZone, "quests");
    SEAM_ENTRY(MallEndDrag, "item mall");
    SEAM_ENTRY(QuizMouseUp, "quiz event");
    SEAM_ENTRY(TakeSwallowRelease, "event windows");
    SEAM_ENTRY(PicnicRightRelease, "services");
    SEAM_ENTRY(SkillTargetRightRelease, "fight");
    SEAM_ENTRY(StarSkyRelease, "star sky");
    SEAM_ENTRY(MiniGameMouseUp, "mini-games");
    SEAM_ENTRY(FriendsShortcutDrop, "emotes and profile");
    SEAM_ENTRY(TradeRebuild, "player trade");
    // The login strip's web page would need the embedded browser, which is left out.
    SEAM_WAITING(ShowBrowserForm, "left out");
    SEAM_ENTRY(MiniGameClick, "mini-games");
    SEAM_ENTRY(MiniGameDblClick, "mini-games");
    SEAM_ENTRY(DblClickScene, "double click");
    SEAM_ENTRY(FieldDblClick, "fight");
    SEAM_ENTRY(ClearChatLines, "chat");
    SEAM_ENTRY(MiniGameKey, "mini-games");
    SEAM_ENTRY(DeveloperCutScene, "gm");
    // ChatNeighbours has a hook of the same name with another owner. The census keeps the struct's
    // name with each entry, and only that tells the two apart.
    SEAM_ENTRY(QuickPhrase, "chat");
    SEAM_ENTRY(ActionShortcut, "emotes and profile");
    SEAM_ENTRY(Screenshot, "screenshots");
    SEAM_ENTRY(AreaAnswerVisible, "quiz event");
    SEAM_ENTRY(QuitQuestionShown, "gm");
    SEAM_ENTRY(PianoVisible, "services");
    SEAM_ENTRY(PianoKeyDown, "services");
    SEAM_ENTRY(PianoKeyUp, "services");
    SEAM_ENTRY(PianoFocus, "services");
    SEAM_ENTRY(FriendsKey, "mail");
    SEAM_ENTRY(UseHotKey, "hot keys");
    SEAM_ENTRY(ToggleFriends, "mail");
    SEAM_ENTRY(ToggleMoneyMenu, "item stalls");
    SEAM_ENTRY(ToggleCharacter, "item windows");
    SEAM_ENTRY(HasTaskRecord, "tasks");
    SEAM_ENTRY(ToggleTaskWindow, "tasks");
    SEAM_ENTRY(ToggleSkill, "fight");
    SEAM_ENTRY(ToggleTeam, "team panel");
    SEAM_ENTRY(FocusForTyping, "chat");
    SEAM_ENTRY(SceneKind, "world");
    SEAM_ENTRY(KeyboardMakingQuestion, "housing");
    SEAM_ENTRY(KeyboardWalk, "characters");
    SEAM_ENTRY(HomeMaking, "housing");
    SEAM_ENTRY(NearFigures, "characters");
    SEAM_ENTRY(MarkFigure, "near marks");
  }
  {
    const TFormCloseHooks& s = form.Closing;
    TStructCensus taken(census, "TFormCloseHooks", s);
    SEAM_ENTRY(ClosingPromptExists, "hud");
    SEAM_ENTRY(ClearFishing, "characters");
    SEAM_ENTRY(HideQuitBox, "hud");
    SEAM_ENTRY(AbortExpress, "services");
    SEAM_ENTRY(ClearAutoGather, "characters");
    SEAM_ENTRY(ClearServerSwitch, "hud");
    SEAM_ENTRY(SaveChatSettings, "chat");
    SEAM_ENTRY(ClearPlayerActivities, "characters");
    // Marked as waiting on "tests", the label for hooks that the program itself leaves empty.
    // Being empty is the expected state here.
    SEAM_WAITING(DestroyTrace, "tests");
  }
  {
    // Eight places but six entries: the skin chooser and the teardown steps are counted as plain
    // fields and looked at separately.
    const TLoaderHooks& s = form.Loader;
    TStructCensus taken(census, "TLoaderHooks", s);
    SEAM_PLAIN(SkinChooser);
    SEAM_ENTRY(FigureManagers, "characters");
    SEAM_ENTRY(CreateRoleShows, "characters");
    SEAM_PLAIN(FreeRoleShows);
    // The teardown is an ordered list of steps and no single hook, so it is written out step by
    // step into FigureTeardown. Every step is listed, including one for which nothing is
    // registered.
    for (size_t i = 0; i < s.FreeRoleShows.Count(); ++i) {
      // Turns the running number into the step. This relies on the steps being numbered from 0
      // without gaps up to Count() minus 1: with a count of 3 the values 0, 1 and 2 are asked for.
      const auto step = static_cast<TFreeFiguresStep>(i);
      // The name is copied into a string of its own, and the pair is added in step order, so the
      // list in the census reads in the order of the enum.
      census.FigureTeardown.emplace_back(std::string(s.FreeRoleShows.Info(step).Name),
                                         s.FreeRoleShows.Calls(step));
    }
    SEAM_ENTRY(PreviewObjects, "figure previews");
    SEAM_ENTRY(CreateItemGrid, "items");
    SEAM_ENTRY(ShowServerSelection, "shell");
    // Another hook for tests to listen to; the program runs with it empty.
    SEAM_WAITING(WriteLog, "tests");
  }
  {
    // The nested struct that the loader block counted as one field, now with its own entries and
    // its own coverage record.
    const TSkinChooserSeam& s = form.Loader.SkinChooser;
    TStructCensus taken(census, "TSkinChooserSeam", s);
    SEAM_ENTRY(LoadSkinList, "hud");
    SEAM_ENTRY(SelectSkin, "hud");
    SEAM_ENTRY(Layout, "hud");
  }
  {
    // The transport must exist by now: the result of Transport() is followed at once, with no test
    // for null. This puts the census after the point where the form has made its transport.
    const TTransportHooks& s = form.Transport()->Hooks;
    TStructCensus taken(census, "TTransportHooks", s);
    SEAM_ENTRY(LoginWindowsVisible, "shell");
    SEAM_ENTRY(HideLoginWindows, "shell");
    SEAM_ENTRY(ClosingPromptVisible, "hud");
    SEAM_ENTRY(ShowClosingPrompt, "hud");
    SEAM_ENTRY(SetClosingButtons, "hud");
    SEAM_ENTRY(ServerSelectionVisible, "shell");
    SEAM_ENTRY(StartTransition, "shell");
  }
  {
    const TServerListHooks& s = ServerListHooks;
    TStructCensus taken(census, "TServerListHooks", s);
    SEAM_ENTRY(ShownGroup, "shell");
    SEAM_ENTRY(GroupRowCount, "shell");
    SEAM_ENTRY(SetRowStatus, "shell");
    SEAM_ENTRY(HideServerSelection, "shell");
    SEAM_ENTRY(ShowAccountWindow, "shell");
    SEAM_ENTRY(AdvanceBackgroundPicture, "shell");
  }
  {
    const TFlowNeighbours& s = FlowNeighbours;
    TStructCensus taken(census, "TFlowNeighbours", s);
    SEAM_ENTRY(AddTalkMsg, "chat");
    SEAM_ENTRY(RestartSceneMusic, "sound");
    SEAM_ENTRY(ClearPendingRequest, "hud");
    SEAM_ENTRY(SetSystemVolume, "shell");
  }
  {
    const TMiniGameNeighbours& s = MiniGameNeighbours;
    TStructCensus taken(census, "TMiniGameNeighbours", s);
    SEAM_ENTRY(RunningOp, "mini-games");
  }
  {
    // Many of these hooks concern the switch to another server, and they are answered by the HUD,
    // not by the login code. The role list and the selection windows come from "roles".
    const TLoginNeighbours& s = LoginNeighbours;
    TStructCensus taken(census, "TLoginNeighbours", s);
    SEAM_ENTRY(RevRoleList, "roles");
    SEAM_ENTRY(SelectionWindowsVisible, "roles");
    SEAM_ENTRY(HideSelectionWindows, "roles");
    SEAM_ENTRY(ShowSpeakerMessage, "hud");
    SEAM_ENTRY(AskChoice, "hud");
    SEAM_ENTRY(AskYesNo, "hud");
    SEAM_ENTRY(SwitchState, "hud");
    SEAM_ENTRY(SetSwitchTargetName, "hud");
    SEAM_ENTRY(SetSwitchTargetAddress, "hud");
    SEAM_ENTRY(SavedAccount, "hud");
    SEAM_ENTRY(SavedPassword, "hud");
    SEAM_ENTRY(SwitchedToGroup95, "hud");
    SEAM_ENTRY(IsPendingDue, "hud");
    SEAM_ENTRY(SwitchAddress, "hud");
    SEAM_ENTRY(SwitchStarted, "hud");
    SEAM_ENTRY(ReloginAfterRoleList, "options");
    SEAM_ENTRY(OpenUrlWithText, "hud");
    SEAM_ENTRY(OpenUrl, "hud");
    SEAM_ENTRY(ResetUtensilMarks, "housing");
  }
  {
    const TSystemFormNeighbours& s = SystemFormNeighbours;
    TStructCensus taken(census, "TSystemFormNeighbours", s);
    // EventNeighbours also has a HideMallForms, there under "item mall". They are separate fields
    // with separate fills, so a change to what one of them hides does not reach the other.
    SEAM_ENTRY(HideMallForms, "window groups");
    SEAM_ENTRY(RestoreTalkPanel, "window groups");
    SEAM_ENTRY(ToggleTradeLock, "trade safety lock");
    SEAM_ENTRY(ToggleTitleWindow, "organisation");
    SEAM_ENTRY(ToggleBlackList, "friends");
    SEAM_ENTRY(ToggleOnlineTips, "tasks");
    SEAM_ENTRY(ShowTopUp, "paid services");
    SEAM_ENTRY(ToggleExchangeCode, "paid services");
    SEAM_ENTRY(ToggleVip, "paid services");
    SEAM_ENTRY(ShowPaymentChoice, "paid services");
    SEAM_ENTRY(InHomeScene, "housing");
    SEAM_ENTRY(EventRunning, "event windows");
    SEAM_ENTRY(VehicleInUse, "vehicles");
    // Filled in InstallFigureMessageLinks with the same lambda as
    // ItemRuleNeighbours.AutoGathering. It answers true while the player's work is gathering or
    // AutoGather is not 0, and false when there is no player.
    SEAM_ENTRY(AutoGathering, "gathering");
    SEAM_ENTRY(TradeWindowsOpen, "player trade");
    SEAM_ENTRY(RecordPointSaved, "services");
    SEAM_ENTRY(IdleMode, "services");
    SEAM_ENTRY(CompoundChoice, "item windows");
  }
  {
    const TSoundNeighbours& s = SoundNeighbours;
    TStructCensus taken(census, "TSoundNeighbours", s);
    SEAM_ENTRY(SystemMusicSwitch, "options");
    SEAM_ENTRY(SystemSoundSwitch, "options");
    SEAM_ENTRY(ApplySoundSettings, "options");
    SEAM_ENTRY(MapExists, "world");
    SEAM_ENTRY(SceneMusicResume, "world");
    SEAM_ENTRY(BattleBackdrop, "fight");
    SEAM_ENTRY(PlayerMusic, "characters");
    SEAM_ENTRY(ClearVolumeFormFlag, "volume window");
    SEAM_ENTRY(SoundPointAt, "world");
  }
  {
    // Fifteen fields are named and three of them are plain, so this struct gives twelve entries.
    const TMapNeighbours& s = MapNeighbours;
    TStructCensus taken(census, "TMapNeighbours", s);
    SEAM_ENTRY(FloorState, "quests");
    SEAM_ENTRY(PuzzleActive, "mini-games");
    SEAM_ENTRY(SetTileMap, "mini-maps");
    SEAM_ENTRY(HideTileMap, "mini-maps");
    SEAM_ENTRY(ShowWorldScene, "mini-maps");
    SEAM_ENTRY(HideWorldMap, "mini-maps");
    SEAM_ENTRY(HideHouseForms, "window groups");
    SEAM_ENTRY(ResetFightCount, "fight");
    // The three Test fields hold values and no hooks. They are named only so that the number of
    // places can match the number of fields.
    SEAM_PLAIN(TestRed);
    SEAM_PLAIN(TestGreen);
    SEAM_PLAIN(TestBlue);
    SEAM_ENTRY(HasSnowUtensil, "housing");
    SEAM_ENTRY(SetLanded, "item windows");
    SEAM_ENTRY(FilmCamera, "cut-scenes");
    SEAM_ENTRY(FilmWash, "cut-scenes");
  }
  {
    const TStatusIconHooks& s = StatusIconHooks;
    TStructCensus taken(census, "TStatusIconHooks", s);
    SEAM_ENTRY(AutoPlayOn, "services");
    SEAM_ENTRY(ShowAutoPlay, "services");
    SEAM_ENTRY(StopAutoPlay, "services");
    SEAM_ENTRY(MercenaryOn, "services");
    SEAM_ENTRY(MemoryCardState, "services");
    SEAM_ENTRY(OpenMemoryCard, "services");
    SEAM_ENTRY(TransformState, "services");
    SEAM_ENTRY(EndTransform, "services");
    SEAM_ENTRY(ExpAutoUseOn, "services");
    SEAM_ENTRY(ToggleExpBox, "services");
    SEAM_ENTRY(ToggleExpAutoUse, "services");
    SEAM_ENTRY(DupState, "instance missions");
    SEAM_ENTRY(IsDupScene, "instance missions");
    SEAM_ENTRY(EnterDup, "instance missions");
    SEAM_ENTRY(LeaveDup, "instance missions");
    SEAM_ENTRY(CraftingItem, "housing");
    SEAM_ENTRY(OnHomeFloor, "housing");
    SEAM_ENTRY(OverlaysHidden, "mini-games");
    SEAM_ENTRY(TeamMemberOnly, "teams");
  }
  {
    // The largest struct of the census: a hundred fields, one of them plain. Figures are drawn and
    // moved by asking many features, which is why nearly every area appears among the owners.
    const TFigureNeighbours& s = FigureNeighbours;
    TStructCensus taken(census, "TFigureNeighbours", s);
    SEAM_ENTRY(PlaySound, "sound");
    SEAM_ENTRY(PlayVoice, "sound");
    SEAM_ENTRY(SoundOptionOn, "sound");
    SEAM_ENTRY(ShowSixthButton, "chat");
    SEAM_ENTRY(RefreshAttrRegress, "NPC shops and boards");
    SEAM_ENTRY(MarkLevelUp, "status bar");
    SEAM_ENTRY(ClearEquipFormBlock, "item windows");
    SEAM_ENTRY(StartMainButtonNotice, "main screen");
    SEAM_ENTRY(RefreshSkillWindow, "fight");
    SEAM_ENTRY(FollowFighter, "fight");
    SEAM_ENTRY(PlacedVehicle, "vehicles");
    SEAM_ENTRY(DrawPlacedVehicle, "vehicles");
    SEAM_ENTRY(RideVehicle, "vehicles");
    SEAM_ENTRY(DrawVehicleBreakdowns, "vehicles");
    SEAM_ENTRY(DrawEventNpcs, "vehicles");
    SEAM_ENTRY(UpdateVehicleLights, "vehicles");
    SEAM_ENTRY(SetVehicleIndex, "vehicles");
    SEAM_ENTRY(Tent, "housing");
    SEAM_ENTRY(DrawTent, "housing");
    SEAM_ENTRY(DrawTentName, "housing");
    SEAM_ENTRY(DrawHomeCoverings, "housing");
    SEAM_ENTRY(DrawFloorItems, "housing");
    SEAM_ENTRY(InBattle, "fight");
    SEAM_ENTRY(SetFightTarget, "fight");
    SEAM_ENTRY(QuizShown, "quiz event");
    SEAM_ENTRY(RidePetKind, "pets and mounts");
    SEAM_ENTRY(RidePetKeepsStill, "pets and mounts");
    SEAM_ENTRY(RiderOffset, "pets and mounts");
    SEAM_ENTRY(SecondRiderOffset, "pets and mounts");
    SEAM_ENTRY(VehicleSeat, "vehicles");
    SEAM_ENTRY(VehicleKind, "vehicles");
    // Passes the figure on to the function of the same name; the lambda around it is set in
    // InstallPlayerStateLinks.
    SEAM_ENTRY(MountSpeedBonus, "player state");
    SEAM_ENTRY(VehicleSpeedBonus, "vehicles");
    SEAM_ENTRY(ApplyVehiclePose, "vehicles");
    SEAM_ENTRY(ApplyRidePetPose, "pets and mounts");
    // Answered by MountFrameMs from the mount's look and NPC kind.
    SEAM_ENTRY(RiddenPetInterval, "player state");
    SEAM_ENTRY(ItemOf, "items");
    SEAM_ENTRY(IsSiegeOpponent, "organisation");
    SEAM_ENTRY(IsOtherTeamMember, "organisation");
    SEAM_ENTRY(HumInfoShown, "hud");
    SEAM_ENTRY(IsSpeaker, "hud");
    SEAM_ENTRY(ShowVipLight, "characters");
    SEAM_ENTRY(ShowEquipLight, "characters");
    SEAM_ENTRY(LightFighter, "fight");
    SEAM_ENTRY(DrawInVehicle, "vehicles");
    SEAM_ENTRY(UtensilItem, "housing");
    // The fill ignores all state and asks a static function of the item table class, so it works
    // even before the item table object exists.
    SEAM_ENTRY(IsSeatItem, "seat items");
    // True only while the bag stores exist and an item in them waits for its target. The Fishing
    // hook of the item rules reads the same flag, so clearing it affects both answers.
    SEAM_ENTRY(TargetItemPending, "items");
    // Left empty because nothing names its source, so the hook's default answer applies.
    SEAM_WAITING(DetailOption, "left out");
    SEAM_ENTRY(VehicleWayKind, "vehicles");
    SEAM_ENTRY(Resting, "money services");
    SEAM_ENTRY(StarSkyShown, "star sky");
    SEAM_ENTRY(HomeIndoorFloor, "housing");
    // The fill draws through the player object and does nothing without one, although the figure
    // it is given is a pet.
    SEAM_ENTRY(DrawMakeThingTimer, "player state");
    // The registry of click tools, counted here as one field. Its contents are listed near the end
    // by TClickToolCensus, with a record for each tool.
    SEAM_PLAIN(ClickTools);
    SEAM_ENTRY(PlayerBusy, "event windows");
    SEAM_ENTRY(Stalling, "item stalls");
    SEAM_ENTRY(RemoteControlling, "services");
    // Refuses when there is no player or the player is fighting. Otherwise the figure has to be
    // the very object that stands in one of the player's pet slots; a matching id alone does not
    // do.
    SEAM_ENTRY(MayRide, "pets and mounts");
    SEAM_ENTRY(IsFightingPet, "pets and mounts");
    SEAM_ENTRY(InOwnHouse, "housing");
    // The fill does not look at the figure it is asked about. The answer depends only on whether
    // equipment slot 6 holds a gathering tool, so every NPC gets the same answer at a given
    // moment.
    SEAM_ENTRY(CanGather, "gathering");
    SEAM_ENTRY(HasShop, "NPC shops and boards");
    SEAM_ENTRY(TeamMayUseVehicle, "teams");
    SEAM_ENTRY(PkMatching, "organisation");
    SEAM_ENTRY(CoopMatching, "organisation");
    SEAM_ENTRY(MarkRecordId, "tasks");
    SEAM_ENTRY(ShowSpeakerNotice, "tasks");
    SEAM_ENTRY(CareerTitle, "services");
    SEAM_ENTRY(StallSignPicture, "item stalls");
    SEAM_ENTRY(DrawVenderSign, "item stalls");
    SEAM_ENTRY(TransmitterFlag, "GPS and teleporter");
    SEAM_ENTRY(SetGpsValues, "GPS and teleporter");
    SEAM_ENTRY(GpsEffectPhase, "GPS and teleporter");
    SEAM_ENTRY(GpsEffectKind, "GPS and teleporter");
    SEAM_ENTRY(SetTransmitterFlag, "GPS and teleporter");
    SEAM_ENTRY(TransmitDestination, "GPS and teleporter");
    SEAM_ENTRY(HomeGrid, "housing");
    SEAM_ENTRY(HomeCellAt, "housing");
    SEAM_ENTRY(DrawHomePiece, "housing");
    SEAM_ENTRY(DrawHomePillar, "housing");
    SEAM_ENTRY(DrawSeatFront, "housing");
    SEAM_ENTRY(TrackHomeMouse, "housing");
    SEAM_ENTRY(DrawHomeDrag, "housing");
    SEAM_ENTRY(DrawHomeLabels, "housing");
    SEAM_ENTRY(PlayerNameMode, "options");
    SEAM_ENTRY(PetNameMode, "options");
    SEAM_ENTRY(SiegeStructureKind, "organisation");
    SEAM_ENTRY(SiegeLabel, "organisation");
    SEAM_ENTRY(DrawOrganEmblem, "organisation manager");
    SEAM_ENTRY(EachGroundItem, "item windows");
    SEAM_ENTRY(RenderGroundItem, "item windows");
    SEAM_ENTRY(UpdateGroundLights, "item windows");
    SEAM_ENTRY(FighterEmotion, "fight");
    SEAM_ENTRY(ShowsFigureInfo, "options");
    SEAM_ENTRY(NpcShopName, "NPC shops and boards");
    SEAM_ENTRY(DoubleClickPlayer, "fight");
    SEAM_ENTRY(MarkTeamPetRide, "team panel");
    SEAM_ENTRY(ClearTeamPetMarks, "team panel");
    SEAM_ENTRY(NewVehicleObject, "vehicles");
  }
  {
    const TFightNeighbours& s = FightNeighbours;
    TStructCensus taken(census, "TFightNeighbours", s);
    SEAM_ENTRY(ShowSpeakerLine, "hud");
    // The same name appears in FlowNeighbours and WorldPlayerNeighbours, each time under "chat".
    // These are three separate fields, and filling one leaves the others empty.
    SEAM_ENTRY(AddTalkMsg, "chat");
    SEAM_ENTRY(SetFightButtons, "chat");
    SEAM_ENTRY(ClearFightLock, "chat");
    SEAM_ENTRY(SetFightMode, "status bar");
    SEAM_ENTRY(DrawMemberPetPanel, "status bar");
    SEAM_ENTRY(MemberPetFramePos, "status bar");
    SEAM_ENTRY(HideSideForms, "window groups");
    SEAM_ENTRY(ShowEmotion, "main screen");
    SEAM_ENTRY(StoreArenaPlayer, "organisation");
    SEAM_ENTRY(HideFightSideWindows, "organisation");
    SEAM_ENTRY(ReopenPkForm, "organisation");
    SEAM_ENTRY(SetReopenPkForm, "organisation");
    SEAM_ENTRY(ShowPkForm, "organisation");
    SEAM_ENTRY(EventFightSlot, "quests");
    SEAM_ENTRY(EventFightMusic, "quests");
    SEAM_ENTRY(DropEventFight, "quests");
    SEAM_ENTRY(EndMiniGame, "mini-games");
    SEAM_ENTRY(CloseStarSky, "star sky");
    SEAM_ENTRY(ExpBoxAutoOff, "services");
    SEAM_ENTRY(HideDeveloperPanels, "gm");
    SEAM_ENTRY(CrossServerMode, "options");
    SEAM_ENTRY(DrawMissionStatus, "instance missions");
    SEAM_ENTRY(SpecSoundOn, "options");
    // Filled with the function itself and not with a lambda. The struct belongs to the fight but
    // the code lies with the figures, so the owner is "characters".
    SEAM_ENTRY(DrawFightHpBar, "characters");
    SEAM_ENTRY(CopyArenaPlayer, "organisation");
    SEAM_ENTRY(SiegeInCastle, "organisation");
    // MakeThingNeighbours has a Bathing too, under "housing". The label belongs to the single
    // field and not to the name, so a shared name does not mean a shared owner.
    SEAM_ENTRY(Bathing, "services");
    SEAM_ENTRY(FigureBusy, "services");
    SEAM_ENTRY(InTrainingScene, "services");
    SEAM_ENTRY(PkSwitchOff, "hud");
    SEAM_ENTRY(BattleRoyaleMap, "organisation");
  }
  {
    const TFightCommandNeighbours& s = FightCommandNeighbours;
    TStructCensus taken(census, "TFightCommandNeighbours", s);
    SEAM_ENTRY(CheckSkillUsable, "skill checks");
    SEAM_ENTRY(HasLearnedSkill, "skill checks");
    SEAM_ENTRY(DefenderSupportClosed, "organisation");
    SEAM_ENTRY(CastleCellHolds, "organisation");
    SEAM_ENTRY(SiegeItemRefusal, "organisation");
    // PoseNeighbours carries a hook of this name as well; a change of the signature or of the
    // owner has to be made in both.
    SEAM_ENTRY(SetWhisperTarget, "chat");
    SEAM_ENTRY(ShowStatusPet, "main screen");
    SEAM_ENTRY(HideStatusWindow, "main screen");
    SEAM_ENTRY(HideWorkWindows, "item windows");
    // Empty in the running program by intent, like the other hooks that wait for "tests".
    SEAM_WAITING(SoundPlayed, "tests");
  }
  {
    // Arriving in a scene touches many features at once, so this struct mixes questions, such as
    // EventHold, with orders, such as ResetVehicles. The census treats both alike and records only
    // whether a hook is filled.
    const TSceneNeighbours& s = SceneNeighbours;
    TStructCensus taken(census, "TSceneNeighbours", s);
    SEAM_ENTRY(DoAction, "actions");
    SEAM_ENTRY(TeleportEffect, "GPS and teleporter");
    SEAM_ENTRY(RefreshSocialLists, "friends");
    SEAM_ENTRY(SetEmotionTitle, "emotes and profile");
    SEAM_ENTRY(RefreshEmotionSettings, "emotes and profile");
    SEAM_ENTRY(EventHold, "quests");
    SEAM_ENTRY(SetEventHold, "quests");
    SEAM_ENTRY(SetEventDestination, "quests");
    SEAM_ENTRY(EventEnterScene, "quests");
    SEAM_ENTRY(EndRunningEvent, "quests");
    SEAM_ENTRY(SetSceneFlags, "quests");
    SEAM_ENTRY(SetHouseName, "quests");
    SEAM_ENTRY(ClearGroundItems, "item windows");
    SEAM_ENTRY(ResetVehicles, "vehicles");
    SEAM_ENTRY(CutSceneRequested, "cut-scenes");
    SEAM_ENTRY(ClearCutSceneRequest, "cut-scenes");
    SEAM_ENTRY(HideSceneWindows, "window groups");
    SEAM_ENTRY(UtensilOwnerId, "housing");
    SEAM_ENTRY(HideFurnitureButton, "housing");
    SEAM_ENTRY(HideRetainedFurniture, "housing");
    SEAM_ENTRY(SetWayMarkVisible, "way mark");
    SEAM_ENTRY(CheckHomeFloor, "housing");
    SEAM_ENTRY(CancelItemTarget, "items");
    SEAM_ENTRY(HomeArrival, "housing");
    SEAM_ENTRY(ClearWayMarkPending, "way mark");
  }
  {
    const TWalkNeighbours& s = WalkNeighbours;
    TStructCensus taken(census, "TWalkNeighbours", s);
    SEAM_ENTRY(ScriptedWalk, "event scripts");
    SEAM_ENTRY(ShowAllEventNpcs, "quests");
    SEAM_ENTRY(BattleRoyaleRunning, "organisation");
    SEAM_ENTRY(CancelPendingItemUses, "items");
    SEAM_ENTRY(HomeIndoor, "housing");
    SEAM_ENTRY(HomeFindPath, "housing");
    // The fill makes the player leave the seat and then closes the piano's window if that window
    // exists and is visible. A hidden window is left alone, so CloseForm is not called twice for
    // it.
    SEAM_ENTRY(LeaveUtensils, "housing");
    SEAM_ENTRY(WaterEdgeVehicle, "vehicles");
    SEAM_ENTRY(StarSystemRunning, "star sky");
  }
  {
    const TWorldItemFacts& s = WorldItemFacts;
    TStructCensus taken(census, "TWorldItemFacts", s);
    SEAM_ENTRY(EquipSlot, "items");
    SEAM_ENTRY(IconIndex, "items");
    SEAM_ENTRY(Looks, "items");
    SEAM_ENTRY(CostumeKind, "items");
    SEAM_ENTRY(ColumnPicture, "items");
  }
  {
    const TWorldPlayerNeighbours& s = WorldPlayerNeighbours;
    TStructCensus taken(census, "TWorldPlayerNeighbours", s);
    SEAM_ENTRY(AddTalkMsg, "chat");
    SEAM_ENTRY(WhisperPlayerLeft, "chat");
    SEAM_ENTRY(FriendLeft, "friends");
    SEAM_ENTRY(OrganMemberLeft, "organisation manager");
    SEAM_ENTRY(TeamMemberLeft, "teams");
    SEAM_ENTRY(SetFriendStatus, "mail");
    SEAM_ENTRY(SetRankLevel, "organisation");
    SEAM_ENTRY(EquipFighter, "fight");
    SEAM_ENTRY(EquipPetFighter, "fight");
    SEAM_ENTRY(PlaySceneMusic, "quests");
    SEAM_ENTRY(ChooseRankingList, "organisation");
    SEAM_ENTRY(ServerDate, "items");
  }
  {
    const TMailComposerNeighbours& s = MailComposerNeighbours;
    TStructCensus taken(census, "TMailComposerNeighbours", s);
    // A struct with a single hook still gets a full block, because its coverage record is what
    // would show a second field added later.
    SEAM_ENTRY(ContractPartner, "services");
  }
  {
    const TMailBoxNeighbours& s = MailBoxNeighbours;
    TStructCensus taken(census, "TMailBoxNeighbours", s);
    SEAM_ENTRY(OpenHomeMail, "home mailbox");
    SEAM_ENTRY(HomeMailShown, "home mailbox");
    SEAM_ENTRY(OpenHomeWriter, "home mailbox");
    SEAM_ENTRY(HideHomeWindows, "home mailbox");
    SEAM_ENTRY(PlaceHomeWindows, "home mailbox");
  }
  {
    const TRoleNeighbours& s = RoleNeighbours;
    TStructCensus taken(census, "TRoleNeighbours", s);
    SEAM_ENTRY(ClearMailStores, "mail");
    SEAM_ENTRY(DeleteHomeMailLog, "housing");
    SEAM_ENTRY(DeleteAutoPlaySettings, "services");
    SEAM_ENTRY(ShowFriendPage, "mail");
    SEAM_ENTRY(SelectChatChannel, "chat");
    SEAM_ENTRY(ServerSwitchRunning, "hud");
  }
  {
    // These hooks are answered by "roles" itself: the struct separates two parts of one feature,
    // and the label is therefore the same for all three.
    const TRoleRequestSources& s = RoleRequestSources;
    TStructCensus taken(census, "TRoleRequestSources", s);
    SEAM_ENTRY(CreateRequest, "roles");
    SEAM_ENTRY(TypedName, "roles");
    SEAM_ENTRY(DeletePasswords, "roles");
  }
  {
    const TClosingPromptNeighbours& s = ClosingPromptNeighbours;
    TStructCensus taken(census, "TClosingPromptNeighbours", s);
    SEAM_ENTRY(ResetSession, "shell");
    SEAM_ENTRY(CloseMainForm, "shell");
  }
  {
    const TPoseNeighbours& s = PoseNeighbours;
    TStructCensus taken(census, "TPoseNeighbours", s);
    SEAM_ENTRY(HomeCellOf, "housing");
    SEAM_ENTRY(FurnitureAt, "housing");
    SEAM_ENTRY(BattleRoyaleMode, "organisation");
    SEAM_ENTRY(AskRoyaleFight, "organisation");
    SEAM_ENTRY(SetWhisperTarget, "chat");
    SEAM_ENTRY(DblClickCamp, "housing");
    // Filled by the figure links, which start the figure manager's one point light at the given
    // position. Without a manager the call does nothing.
    SEAM_ENTRY(StartNpcLight, "figure effects");
    SEAM_ENTRY(RemoveSceneNpc, "quests");
  }
  {
    const TPetNeighbours& s = PetNeighbours;
    TStructCensus taken(census, "TPetNeighbours", s);
    // The fill refreshes the inn window if it is shown, through RefreshShownInnWindow.
    SEAM_ENTRY(RefreshPetViews, "pets and mounts");
    // The follower-pet menu it refreshes is named but never described: no window to refresh.
    SEAM_WAITING(RefreshPetMenu, "left out");
    SEAM_ENTRY(ShowStatusPet, "main screen");
    SEAM_ENTRY(ForgetPetInWindows, "item windows");
    SEAM_ENTRY(ClearTeamPetEntry, "team panel");
    SEAM_ENTRY(RefreshSkillWindow, "fight");
    SEAM_ENTRY(ClearSkillHotKeys, "hot keys");
    // Waiting on "left out" and not on a feature: no later install is expected to fill it.
    SEAM_WAITING(JoinLightState, "left out");
    SEAM_ENTRY(StartJoinLight, "figure effects");
    SEAM_ENTRY(CaptureItemChosen, "fight");
    SEAM_ENTRY(FighterNpc, "fight");
    SEAM_ENTRY(ActingFighterIsPet, "fight");
    SEAM_ENTRY(EndCommandInput, "fight");
    SEAM_ENTRY(ShowSpeakerLine, "hud");
    SEAM_ENTRY(PkListOwner, "organisation");
  }
  {
    const TCommandMenuNeighbours& s = CommandMenuNeighbours;
    TStructCensus taken(census, "TCommandMenuNeighbours", s);
    SEAM_ENTRY(TeamRole, "teams");
    SEAM_ENTRY(ClearTeam, "teams");
    SEAM_ENTRY(LeaderId, "teams");
  }
  {
    const TTalkBoxNeighbours& s = TalkBoxNeighbours;
    TStructCensus taken(census, "TTalkBoxNeighbours", s);
    SEAM_ENTRY(NpcRecordByte, "world");
    SEAM_ENTRY(NpcPortraitWord, "world");
    SEAM_ENTRY(RoleModelIndex, "world");
    SEAM_ENTRY(NpcVoiceNumber, "world");
    SEAM_ENTRY(NpcVoiceSet, "world");
    SEAM_ENTRY(VoicePackHas, "shell");
    SEAM_ENTRY(PlayVoice, "sound");
    SEAM_ENTRY(StopVoices, "sound");
    SEAM_ENTRY(DrawFigure, "characters");
    SEAM_ENTRY(RoleplayGround, "cut-scenes");
    SEAM_ENTRY(CutSceneActors, "cut-scenes");
    SEAM_ENTRY(MessageSkinFile, "shell");
  }
  {
    const TPictureViewerNeighbours& s = PictureViewerNeighbours;
    TStructCensus taken(census, "TPictureViewerNeighbours", s);
    SEAM_ENTRY(HideMainScreenBars, "window groups");
    SEAM_ENTRY(ViewerClosed, "star sky");
  }
  {
    const TEventNeighbours& s = EventNeighbours;
    TStructCensus taken(census, "TEventNeighbours", s);
    SEAM_ENTRY(TaskMark, "tasks");
    SEAM_ENTRY(SendTaskCheck, "tasks");
    SEAM_ENTRY(ClearCamps, "housing");
    SEAM_ENTRY(ReloadHouseUtensils, "housing");
    SEAM_ENTRY(PlaceWayMark, "way mark");
    SEAM_ENTRY(HideWayMark, "way mark");
    // The owner differs from the hook of this name in SystemFormNeighbours, where the manager of
    // window groups answers.
    SEAM_ENTRY(HideMallForms, "item mall");
    SEAM_ENTRY(TopUpShown, "paid services");
    SEAM_ENTRY(DoAction, "actions");
    SEAM_ENTRY(PlayFilm, "cut-scenes");
    SEAM_ENTRY(EndFilm, "cut-scenes");
    SEAM_ENTRY(HideInterForm, "NPC shops and boards");
    SEAM_ENTRY(SetShopMode, "NPC shops and boards");
    SEAM_ENTRY(AddShopItem, "NPC shops and boards");
    SEAM_ENTRY(ShowShopWindow, "NPC shops and boards");
    SEAM_ENTRY(ItemPrice, "NPC shops and boards");
    SEAM_ENTRY(SetMapNpcState, "teams");
    SEAM_ENTRY(AskPlayerLevelUp, "services");
    SEAM_ENTRY(AskPetLevelUp, "services");
    SEAM_ENTRY(ShowPetLevelRefusal, "services");
    SEAM_ENTRY(StarMapBusy, "star sky");
    SEAM_ENTRY(HomeOwnerId, "housing");
    SEAM_ENTRY(ResetMaidMenu, "robot maid");
    SEAM_ENTRY(HideBalloonWindow, "services");
  }
  {
    const TItemNeighbours& s = ItemNeighbours;
    TStructCensus taken(census, "TItemNeighbours", s);
    SEAM_ENTRY(AddChatLine, "chat");
    // Owned by "items", while the PlaySound of FigureNeighbours is owned by "sound". When tracing
    // a sound, check the struct first.
    SEAM_ENTRY(PlaySound, "items");
    SEAM_ENTRY(AddTreasureLight, "figure effects");
    SEAM_ENTRY(RefreshStallBuyer, "pet and utensil stalls");
    SEAM_ENTRY(RefreshRepairWindow, "services");
    SEAM_ENTRY(RefreshPlierWindow, "item windows");
    SEAM_ENTRY(HotKeyBagChanged, "hot keys");
    SEAM_ENTRY(AskYesNo, "hud");
    SEAM_ENTRY(AskTimed, "hud");
    SEAM_ENTRY(ReleaseBankWithdrawal, "services");
    SEAM_ENTRY(ReleaseBankStoring, "services");
    SEAM_ENTRY(ShowItemBankWindow, "services");
    SEAM_ENTRY(AddSpeakerChatLine, "chat");
    SEAM_ENTRY(PetInTrade, "player trade");
    SEAM_ENTRY(PetForaging, "pets and mounts");
    SEAM_ENTRY(ShowExpressWindow, "services");
    SEAM_ENTRY(ExpressStopAsked, "services");
    SEAM_ENTRY(ExpressStarted, "services");
    SEAM_ENTRY(ExpressEnded, "services");
    // TeamPanelNeighbours holds a hook of the same name and owner. They are two fields, so the
    // owner has to fill both.
    SEAM_ENTRY(ExpressPetId, "services");
  }
  {
    const TItemUseNeighbours& s = ItemUseNeighbours;
    TStructCensus taken(census, "TItemUseNeighbours", s);
    SEAM_ENTRY(OpenGpsForItem, "GPS and teleporter");
    SEAM_ENTRY(UseGpsItem, "GPS and teleporter");
    SEAM_ENTRY(UseChangeBody, "services");
    SEAM_ENTRY(UseRepair, "services");
    SEAM_ENTRY(UseChangeCamp, "services");
    SEAM_ENTRY(UseIndexedCampChange, "services");
    SEAM_ENTRY(UseMagicMap, "vehicles");
    SEAM_ENTRY(UseBodyOff, "services");
    SEAM_ENTRY(UseDye, "services");
    SEAM_ENTRY(StartForage, "pets and mounts");
    SEAM_ENTRY(OpenCapsule, "item windows");
    SEAM_ENTRY(OpenFurnitureCapsule, "item windows");
    SEAM_ENTRY(OpenPlier, "item windows");
    SEAM_ENTRY(UsePetCareer, "pets and mounts");
    SEAM_ENTRY(OpenTentItemId, "housing");
    SEAM_ENTRY(ExperienceAtLimit, "services");
    SEAM_ENTRY(CheckTradeSafetyLock, "shared checks");
    SEAM_ENTRY(GroundCount, "item windows");
    SEAM_ENTRY(ReleaseExpressSlot, "services");
    SEAM_ENTRY(SetBankMoving, "services");
    SEAM_ENTRY(AskQuestion, "hud");
  }
  {
    // 92 fields are named, three of them registries, which leaves 89 entries. The hooks ending in
    // Take, Put or Store hand an item to a window or container of another feature, so the item
    // rules need no knowledge of that window's class.
    const TItemRuleNeighbours& s = ItemRuleNeighbours;
    TStructCensus taken(census, "TItemRuleNeighbours", s);
    SEAM_ENTRY(ClearBankPending, "services");
    SEAM_ENTRY(CapsuleMachineFreeCell, "housing");
    SEAM_ENTRY(CapsuleMachineSelling, "housing");
    SEAM_ENTRY(CapsuleMachinePut, "housing");
    SEAM_ENTRY(BookCaseStore, "housing");
    SEAM_ENTRY(BookDeskStore, "housing");
    SEAM_ENTRY(CupboardFull, "housing");
    SEAM_ENTRY(CupboardStore, "housing");
    SEAM_ENTRY(CupboardHasRoom, "housing");
    SEAM_ENTRY(CarCaseFreeSlot, "vehicles");
    SEAM_ENTRY(CarCasePut, "vehicles");
    SEAM_ENTRY(ItemCapsuleTake, "item windows");
    SEAM_ENTRY(FurnitureCapsuleTake, "item windows");
    SEAM_ENTRY(CarParkFull, "vehicles");
    SEAM_ENTRY(CarParkPark, "vehicles");
    SEAM_ENTRY(VehicleRepairTake, "vehicles");
    SEAM_ENTRY(StallCaseTake, "housing");
    SEAM_ENTRY(PackingTake, "item windows");
    SEAM_ENTRY(MagicBoxTake, "item windows");
    SEAM_ENTRY(ReinforceTake, "item windows");
    SEAM_ENTRY(HighMagicBoxTake, "item windows");
    SEAM_ENTRY(IceBoxStore, "housing");
    SEAM_ENTRY(PledgeBoxStore, "housing");
    SEAM_ENTRY(StoreTankStore, "vehicles");
    SEAM_ENTRY(SewingKitStore, "item windows");
    SEAM_ENTRY(WarehouseOutOfRoom, "housing");
    SEAM_ENTRY(ExtraBagTakeOutOnly, "paid storage services");
    SEAM_ENTRY(PicnicStore, "services");
    SEAM_ENTRY(ExpBoxStore, "services");
    SEAM_ENTRY(HotKeySlotOf, "hot keys");
    SEAM_ENTRY(HotKeyPutItem, "hot keys");
    SEAM_ENTRY(AutoPlayKeyOf, "services");
    SEAM_ENTRY(AutoPlaySetItem, "services");
    SEAM_ENTRY(AutoPlayUnitOf, "services");
    SEAM_ENTRY(AutoPlaySetUseItem, "services");
    SEAM_ENTRY(IsRepairTarget, "services");
    SEAM_ENTRY(RepairTake, "services");
    SEAM_ENTRY(IsMaterialQueryTarget, "services");
    SEAM_ENTRY(MaterialQueryTake, "services");
    SEAM_ENTRY(IsStoreTankWindow, "services");
    SEAM_ENTRY(IsStoneTarget, "services");
    SEAM_ENTRY(StoneTake, "services");
    SEAM_ENTRY(IsStoneCrystalTarget, "services");
    SEAM_ENTRY(StoneSetCrystal, "services");
    SEAM_ENTRY(IsPlierTarget, "item windows");
    SEAM_ENTRY(PlierTake, "item windows");
    SEAM_ENTRY(IsForageTarget, "pets and mounts");
    SEAM_ENTRY(ForageTake, "pets and mounts");
    SEAM_ENTRY(VendingWindowTop, "housing");
    SEAM_ENTRY(VendingRowsFull, "housing");
    SEAM_ENTRY(OpenHouseStallEntry, "housing");
    SEAM_ENTRY(HomeFloorDrop, "housing");
    SEAM_ENTRY(ClearHomeHighlights, "housing");
    // The same question is also a field of SystemFormNeighbours and of EquipNeighbours. Housing
    // answers all three, each through its own fill.
    SEAM_ENTRY(InHomeScene, "housing");
    SEAM_ENTRY(InOwnHome, "housing");
    SEAM_ENTRY(Riding, "vehicles");
    SEAM_ENTRY(RiddenItemId, "vehicles");
    SEAM_ENTRY(InTeam, "teams");
    // Two states count as fishing: a rod that still waits for its target, and the player's Fishing
    // flag. With no item pending but the flag set the answer is still true; with neither stores
    // nor player it is false.
    SEAM_ENTRY(Fishing, "gathering");
    SEAM_ENTRY(Stalling, "item stalls");
    // Holds a copy of the lambda that SystemFormNeighbours got. Filling one of them anew later
    // would leave the other with the old answer.
    SEAM_ENTRY(AutoGathering, "gathering");
    SEAM_ENTRY(EventRunning, "event windows");
    SEAM_ENTRY(RestrictedScene, "organisation");
    SEAM_ENTRY(FightKind, "fight");
    SEAM_ENTRY(AutoFightControlled, "fight");
    SEAM_ENTRY(SiegeOnlooker, "organisation");
    SEAM_ENTRY(PlayerFighterInState2, "fight");
    SEAM_ENTRY(LeaderFallen, "fight");
    SEAM_ENTRY(ActingFighterCommanded, "fight");
    SEAM_ENTRY(FinishFighterInput, "fight");
    SEAM_ENTRY(AskVictoryMedal, "fight");
    SEAM_ENTRY(Married, "marriage");
    SEAM_ENTRY(ExpDoubling, "figure effects");
    SEAM_ENTRY(SubstitutionBusy, "services");
    SEAM_ENTRY(PetRideByte, "team panel");
    SEAM_ENTRY(TakeTentBack, "housing");
    SEAM_ENTRY(OpenRefill, "item windows");
    SEAM_ENTRY(UseVehicleItem, "vehicles");
    SEAM_ENTRY(MakingItem, "housing");
    SEAM_ENTRY(WaterWithin, "vehicles");
    SEAM_ENTRY(VehiclesInScene, "vehicles");
    SEAM_ENTRY(VehiclePlaced, "vehicles");
    SEAM_ENTRY(VehicleForbiddenHere, "vehicles");
    SEAM_ENTRY(FurniturePlaceFree, "housing");
    SEAM_ENTRY(PlaceVehicle, "vehicles");
    // Takes the bag slot of the rod and passes it to the function of the same name.
    SEAM_ENTRY(StartFishing, "gathering");
    SEAM_ENTRY(StartAutoPlay, "services");
    // The three registries map a number to a window and its owner. They are counted as plain
    // fields here, and their contents are written to the census's keys after the last of the
    // struct blocks that come before the click tools.
    SEAM_PLAIN(ItemWindows);
    SEAM_PLAIN(ItemKindWindows);
    SEAM_PLAIN(ItemCategoryWindows);
    SEAM_ENTRY(AskChoice, "item windows");
    SEAM_ENTRY(SkillsLostAtStats, "fight");
  }
  {
    const TItemWindowNeighbours& s = ItemWindowNeighbours;
    TStructCensus taken(census, "TItemWindowNeighbours", s);
    SEAM_ENTRY(FightUseItem, "fight");
    SEAM_ENTRY(HotKeyHoldItem, "hot keys");
    SEAM_ENTRY(StopAutoPlayWith, "services");
    SEAM_ENTRY(StopMagnet, "friends");
    SEAM_ENTRY(CrossServerLine, "options");
    SEAM_ENTRY(LoadCompoundSettings, "hud");
    SEAM_ENTRY(SaveCompoundSettings, "hud");
  }
  {
    const TMakeThingNeighbours& s = MakeThingNeighbours;
    TStructCensus taken(census, "TMakeThingNeighbours", s);
    SEAM_ENTRY(HomePiece, "housing");
    SEAM_ENTRY(HomePieceCount, "housing");
    SEAM_ENTRY(StorageFilled, "housing");
    SEAM_ENTRY(FirstStorageSlotsFilled, "housing");
    SEAM_ENTRY(HasBlockingTop, "housing");
    SEAM_ENTRY(ItemNear, "housing");
    SEAM_ENTRY(UtensilInUse, "housing");
    SEAM_ENTRY(UtensilFurnitureSlot, "housing");
    SEAM_ENTRY(MakingSlot, "housing");
    SEAM_ENTRY(FreeMakingSlot, "housing");
    SEAM_ENTRY(AskContinueMaking, "housing");
    SEAM_ENTRY(AbandonQuestionOpen, "housing");
    SEAM_ENTRY(MaterialStore, "housing");
    SEAM_ENTRY(TimedEffectBits, "housing");
    // Here housing answers, whereas the fight's hook of this name is answered by "services".
    SEAM_ENTRY(Bathing, "housing");
    SEAM_ENTRY(MakingBusy, "housing");
    SEAM_ENTRY(MakerId, "housing");
    SEAM_ENTRY(SetPartnerRecipe, "services");
    SEAM_ENTRY(ShowPartnerMaking, "services");
  }
  {
    const THomeMakingNeighbours& s = HomeMakingNeighbours;
    TStructCensus taken(census, "THomeMakingNeighbours", s);
    SEAM_ENTRY(ShowPartnerCrafting, "services");
    SEAM_ENTRY(HidePartnerCrafting, "services");
    SEAM_ENTRY(UnmarkGasWindow, "services");
    SEAM_ENTRY(ShowGasWindow, "services");
  }
  {
    const THomePianoNeighbours& s = HomePianoNeighbours;
    TStructCensus taken(census, "THomePianoNeighbours", s);
    SEAM_ENTRY(ShowPiano, "services");
    SEAM_ENTRY(HidePiano, "services");
  }
  {
    const TThrowThingNeighbours& s = ThrowThingNeighbours;
    TStructCensus taken(census, "TThrowThingNeighbours", s);
    SEAM_ENTRY(CharacterPage, "item windows");
    SEAM_ENTRY(WarehouseSlot, "item windows");
    SEAM_ENTRY(ExtraBagSlot, "paid storage services");
    SEAM_ENTRY(WarehouseTakeOut, "item windows");
    SEAM_ENTRY(WarehouseStore, "item windows");
    SEAM_ENTRY(WarehouseMove, "item windows");
    SEAM_ENTRY(ExtraBagTakeOut, "paid storage services");
    SEAM_ENTRY(ExtraBagStore, "paid storage services");
    SEAM_ENTRY(ExtraBagMove, "paid storage services");
    SEAM_ENTRY(StoreShown, "NPC shops and boards");
    SEAM_ENTRY(StorePurchase, "NPC shops and boards");
    SEAM_ENTRY(StallShown, "item stalls");
    SEAM_ENTRY(StallSelectedCount, "item stalls");
    SEAM_ENTRY(StallPurchase, "item stalls");
    SEAM_ENTRY(PointsShopShown, "services");
    SEAM_ENTRY(PointsShopPurchase, "services");
    SEAM_ENTRY(RecycleSource, "housing");
    SEAM_ENTRY(RememberRecycleCount, "housing");
    SEAM_ENTRY(ConfirmRecycle, "housing");
    SEAM_ENTRY(CancelRecycle, "housing");
  }
  {
    // The three hooks have two owners: the shop window's state comes from the NPC shops, the other
    // two from the money account.
    const TMoneyNeighbours& s = MoneyNeighbours;
    TStructCensus taken(census, "TMoneyNeighbours", s);
    SEAM_ENTRY(MoneyAccountShown, "money services");
    SEAM_ENTRY(InterFormShown, "NPC shops and boards");
    SEAM_ENTRY(RefreshMoneyAccount, "money services");
  }
  {
    const TWornEquipNeighbours& s = WornEquipNeighbours;
    TStructCensus taken(census, "TWornEquipNeighbours", s);
    SEAM_ENTRY(EquipItem, "items");
    SEAM_ENTRY(BlankEquipCell, "item windows");
    SEAM_ENTRY(RefreshEquipCell, "item windows");
    SEAM_ENTRY(EquipWindowShown, "item windows");
    SEAM_ENTRY(MirrorToFighter, "fight");
    SEAM_ENTRY(EmotionEquipChanged, "mail");
    // PetNeighbours has the same hook under the same owner, so the hot keys fill it in both
    // structs.
    SEAM_ENTRY(ClearSkillHotKeys, "hot keys");
  }
  {
    const TEquipNeighbours& s = EquipNeighbours;
    TStructCensus taken(census, "TEquipNeighbours", s);
    SEAM_ENTRY(BrowsedPage, "item windows");
    SEAM_ENTRY(ControlledPage, "item windows");
    SEAM_ENTRY(ShownPetState, "item windows");
    SEAM_ENTRY(TakeFighterCommand, "fight");
    SEAM_ENTRY(NoteBrokenEquipment, "fight");
    SEAM_ENTRY(SetShownPet, "main screen");
    SEAM_ENTRY(RefreshPartnerSkillTree, "services");
    SEAM_ENTRY(DropWindowCheckRefuses, "main screen");
    SEAM_ENTRY(GroundItemCount, "item windows");
    SEAM_ENTRY(InHomeScene, "housing");
    SEAM_ENTRY(PetOnSale, "pet and utensil stalls");
    SEAM_ENTRY(OnlineTimeDone, "services");
    SEAM_ENTRY(SelectChatChannel, "chat");
    SEAM_ENTRY(DrawLevelDigits, "status bar");
    SEAM_ENTRY(DrawCareerIcon, "status bar");
    SEAM_ENTRY(DrawRebirthMark, "status bar");
    // UseHeldOnSelf and UseHeldOnPet return in StatusWindowNeighbours. Both windows accept a held
    // item, and each asks through its own struct.
    SEAM_ENTRY(UseHeldOnSelf, "hot keys");
    SEAM_ENTRY(UseHeldOnPet, "hot keys");
  }
  {
    const TMusicCenterNeighbours& s = MusicCenterNeighbours;
    TStructCensus taken(census, "TMusicCenterNeighbours", s);
    SEAM_ENTRY(HouseTrack, "music centre");
    SEAM_ENTRY(SetHouseTrack, "music centre");
    SEAM_ENTRY(InsideHome, "music centre");
  }
  {
    const TMp3PlayerNeighbours& s = Mp3PlayerNeighbours;
    TStructCensus taken(census, "TMp3PlayerNeighbours", s);
    SEAM_ENTRY(DragItemMark, "item windows");
  }
  {
    const TChatNeighbours& s = ChatNeighbours;
    TStructCensus taken(census, "TChatNeighbours", s);
    SEAM_ENTRY(IsBlockedPlayer, "friends");
    SEAM_ENTRY(IsBlacklisted, "friends");
    SEAM_ENTRY(FriendsLoaded, "friends");
    SEAM_ENTRY(FriendById, "friends");
    SEAM_ENTRY(FriendByName, "friends");
    SEAM_ENTRY(OrgMemberById, "organisation pages");
    SEAM_ENTRY(OrgMemberByName, "organisation pages");
    SEAM_ENTRY(Spouse, "marriage");
    SEAM_ENTRY(ShowCopyPopup, "emotes and profile");
    SEAM_ENTRY(HideCopyPopup, "emotes and profile");
    SEAM_ENTRY(CopyPopupShown, "emotes and profile");
    SEAM_ENTRY(ShowMailBox, "mail");
    SEAM_ENTRY(TypeIntoMailMemo, "mail");
    SEAM_ENTRY(MailMemoFocused, "mail");
    SEAM_ENTRY(SetBlackListName, "friends");
    SEAM_ENTRY(ContractWindowOpen, "services");
    SEAM_ENTRY(SetContractName, "services");
    SEAM_ENTRY(ShowAutoPlay, "services");
    SEAM_ENTRY(AutoPlaySecond, "services");
    SEAM_ENTRY(HasOrganisation, "organisation manager");
    SEAM_ENTRY(HasAlliance, "organisation manager");
    SEAM_ENTRY(HomeTransceiver, "housing");
    SEAM_ENTRY(GmEarphone, "gm");
    SEAM_ENTRY(ShowRisingWord, "figure effects");
    SEAM_ENTRY(FightCounters, "fight");
    SEAM_ENTRY(Muted, "mail");
    // The form's input hooks have a QuickPhrase under "chat". This one leads on to "emotes and
    // profile".
    SEAM_ENTRY(QuickPhrase, "emotes and profile");
  }
  {
    const THudNeighbours& s = HudNeighbours;
    TStructCensus taken(census, "THudNeighbours", s);
    SEAM_ENTRY(TradeLockLoaded, "trade safety lock");
    SEAM_ENTRY(BlockingWindowShown, "window groups");
    SEAM_ENTRY(SetObjectSign, "quests");
    SEAM_ENTRY(FriendCount, "friends");
    SEAM_ENTRY(MallListReceived, "item mall");
    SEAM_ENTRY(ToggleMall, "item mall");
    SEAM_ENTRY(OnHomeSpecialFloor, "housing");
    SEAM_ENTRY(LotteryWindowShown, "instance missions");
    SEAM_ENTRY(LotteryCount, "instance missions");
    SEAM_ENTRY(ToggleActivityList, "instance missions");
    SEAM_ENTRY(ShowLottery, "instance missions");
    SEAM_ENTRY(TogglePkForm, "organisation");
    SEAM_ENTRY(WindowSlotRecord, "player trade");
    SEAM_ENTRY(IsStallPreviewIcon, "pet and utensil stalls");
    SEAM_ENTRY(ShowItemCompare, "services");
    SEAM_ENTRY(HideItemCompare, "services");
    SEAM_ENTRY(Item34649Count, "services");
    SEAM_ENTRY(RefillStore, "services");
    SEAM_ENTRY(SwitchOffExpAutoUse, "services");
    // Filled by InstallMapViews. The one hook covers two actions, the mini-maps and the way mark
    // indoors, though it is labelled with the mini-maps only.
    SEAM_ENTRY(ShowMapViews, "mini-maps");
  }
  {
    const TPetMessageNeighbours& s = PetMessageNeighbours;
    TStructCensus taken(census, "TPetMessageNeighbours", s);
    // The label names the feature that shows the line, but the fill itself is set in InstallPets,
    // which passes the text to the talk window. The recorded place of a fill can therefore lie in
    // the linking code and not in the owner's folder.
    SEAM_ENTRY(AddChatLine, "chat");
    SEAM_ENTRY(RefreshBedWindow, "housing");
    SEAM_ENTRY(RefreshPotentialWindows, "services");
    SEAM_ENTRY(ClearKeeperMark, "money services");
    SEAM_ENTRY(MaidFlag, "robot maid");
    SEAM_ENTRY(EndNpcEvent, "event windows");
    SEAM_ENTRY(PetInStall, "pet and utensil stalls");
    SEAM_ENTRY(PetMakingItems, "housing");
    SEAM_ENTRY(PetFighterEquipLight, "fight");
    SEAM_ENTRY(TeamPanelExists, "team panel");
    SEAM_ENTRY(TeamPanelPlace, "team panel");
    SEAM_ENTRY(AssignTeamPetState, "team panel");
    SEAM_ENTRY(TrainingAtHome, "housing");
    SEAM_ENTRY(ItemInUseSlot, "items");
    // Tests the item's stall flag. Without an item table the answer is false, which means
    // tradeable.
    SEAM_ENTRY(ItemUntradeable, "items");
    // The fill creates the panel under the given owner, stores the source and index in it and
    // hides it, so the caller has to make it visible.
    SEAM_ENTRY(MakePetPanel, "pets and mounts");
  }
  {
    const TGroundNeighbours& s = GroundNeighbours;
    TStructCensus taken(census, "TGroundNeighbours", s);
    SEAM_ENTRY(EventFigurePoint, "event scripts");
    SEAM_ENTRY(TradeLocked, "item stalls");
    SEAM_ENTRY(ShowOwnStall, "item stalls");
    // Nothing says which of the figure-information window's boxes hides the signs.
    SEAM_WAITING(StallSignsHidden, "left out");
  }
  {
    const TPlayerStateNeighbours& s = PlayerStateNeighbours;
    TStructCensus taken(census, "TPlayerStateNeighbours", s);
    // Gives an empty name when there is no item table.
    SEAM_ENTRY(ItemName, "player state");
    SEAM_ENTRY(AskTimed, "player state");
    SEAM_ENTRY(PointsShopTakesPoints, "services");
    SEAM_ENTRY(MallTakesPoints, "item mall");
    SEAM_ENTRY(MiniGameTakesPoints, "mini-games");
    SEAM_ENTRY(AdventureLevelChanged, "friends");
  }
  {
    const TTradeLockNeighbours& s = TradeLockNeighbours;
    TStructCensus taken(census, "TTradeLockNeighbours", s);
    SEAM_ENTRY(RefreshMallPages, "item mall");
  }
  {
    const TActivityNeighbours& s = ActivityNeighbours;
    TStructCensus taken(census, "TActivityNeighbours", s);
    SEAM_ENTRY(CooperateRewardPending, "organisation");
    SEAM_ENTRY(ShowCooperateChest, "organisation");
    SEAM_ENTRY(ShowCooperateFight, "organisation");
  }
  {
    const TFigureDataNeighbours& s = FigureDataNeighbours;
    TStructCensus taken(census, "TFigureDataNeighbours", s);
    // The client's movie mode is switched on only if the film could be played and the control
    // object exists; a film that does not start leaves the mode as it was.
    SEAM_ENTRY(PlayCutScene, "cut-scenes");
    SEAM_ENTRY(StarShowRunning, "star sky");
    SEAM_ENTRY(FightSideAttr, "fight");
    SEAM_ENTRY(PlayerLevelChanged, "friends");
    SEAM_ENTRY(IsBookItem, "items");
    SEAM_ENTRY(BooksChanged, "housing");
    SEAM_ENTRY(SetUtensilStallPrice, "items");
    // Its loop also covers slot 0 of the bag, unlike the loop behind ClearItemStallMarks, which
    // starts at slot 1.
    SEAM_ENTRY(ClearUtensilStallMarks, "items");
    SEAM_ENTRY(UtensilStallOpened, "pet and utensil stalls");
    SEAM_ENTRY(UtensilStallEmptied, "pet and utensil stalls");
    SEAM_ENTRY(UtensilBuyWindowSeller, "pet and utensil stalls");
    SEAM_ENTRY(CloseUtensilBuyWindow, "pet and utensil stalls");
    SEAM_ENTRY(SetRecipeProduct, "items");
    SEAM_ENTRY(HomeFurnitureItem, "housing");
    SEAM_ENTRY(InOwnHome, "housing");
    // This hook and the two after it ask static functions of the item class, so they need no
    // loaded item table object, in contrast to IsBookItem above.
    SEAM_ENTRY(ToolKind, "items");
    SEAM_ENTRY(WorkbenchBit, "items");
    SEAM_ENTRY(MaidLookCode, "items");
    SEAM_ENTRY(OwnLookChanged, "item windows");
    SEAM_ENTRY(AutoPlaySettings, "services");
    SEAM_ENTRY(ChannelName, "options");
    SEAM_ENTRY(MakingRecord, "housing");
    // Answers 0 both for a recipe that is not in the table and when there is no table, so a caller
    // cannot tell these from a recipe of 0 minutes.
    SEAM_ENTRY(RecipeMinutes, "player state");
  }
  {
    const TFigureMessageNeighbours& s = FigureMessageNeighbours;
    TStructCensus taken(census, "TFigureMessageNeighbours", s);
    // Slots outside 1 to kBagSlots are ignored by the fill, as is any call made before the bag
    // stores exist.
    SEAM_ENTRY(SetItemStallPrice, "items");
    SEAM_ENTRY(ClearItemStallMarks, "items");
    SEAM_ENTRY(ItemStallOpened, "item stalls");
    SEAM_ENTRY(ItemStallPricesUnlocked, "item stalls");
    SEAM_ENTRY(PetStallOpened, "pet and utensil stalls");
    SEAM_ENTRY(RefreshPetStallWindow, "pet and utensil stalls");
    SEAM_ENTRY(ItemBuyWindowSeller, "item stalls");
    SEAM_ENTRY(CloseItemBuyWindow, "item stalls");
    SEAM_ENTRY(PetBuyWindowSeller, "pet and utensil stalls");
    SEAM_ENTRY(ClosePetBuyWindow, "pet and utensil stalls");
    SEAM_ENTRY(CareerChanged, "friends");
    SEAM_ENTRY(LookNumberChanged, "friends");
    SEAM_ENTRY(ShowCareerWindow, "services");
    SEAM_ENTRY(ShowBeforeCareerWindow, "services");
    // The fill frees the bag cell only if its lock carries the target mark 9. A cell locked with
    // another code, say 3, keeps its lock, yet the target's mode, slot and pending flag are
    // cleared in either case.
    SEAM_ENTRY(DropItemTarget, "items");
    SEAM_ENTRY(OrganIndexOf, "organisation manager");
    SEAM_ENTRY(ShowStatusLevel, "item windows");
    // Receives a plain function pointer that turns one id into another and applies it to the
    // stored ids. A lambda passed here must not capture anything, since only one without captures
    // converts to such a pointer.
    SEAM_ENTRY(FoldStoredItemIds, "items");
    // The fill works through the pet status window: it selects the ridden pet's row and then gives
    // the order. With no player or no such window the pet stays ridden.
    SEAM_ENTRY(SendRiddenPetBack, "pets and mounts");
  }
  {
    const TDupMisNeighbours& s = DupMisNeighbours;
    TStructCensus taken(census, "TDupMisNeighbours", s);
    SEAM_ENTRY(ShowTeamPage, "team panel");
    SEAM_ENTRY(ShowOrgPage, "organisation pages");
  }
  {
    const TTeamPanelNeighbours& s = TeamPanelNeighbours;
    TStructCensus taken(census, "TTeamPanelNeighbours", s);
    SEAM_ENTRY(OwnMaking, "housing");
    SEAM_ENTRY(AskPetMaking, "housing");
    SEAM_ENTRY(ExpressPetId, "services");
    SEAM_ENTRY(HideItemBankWindow, "services");
  }
  {
    const THotKeyNeighbours& s = HotKeyNeighbours;
    TStructCensus taken(census, "THotKeyNeighbours", s);
    SEAM_ENTRY(MiniGameHoldsKeys, "mini-games");
    SEAM_ENTRY(OpenFoodBox, "services");
    // SkillFormNeighbours has this hook as well, for drops that start in the skill window.
    SEAM_ENTRY(DropOnAutoPlayKey, "services");
  }
  {
    const TMiniPetNeighbours& s = MiniPetNeighbours;
    TStructCensus taken(census, "TMiniPetNeighbours", s);
    // Answers the small panel for pets that are not out with the player. Source 2 reads an inn
    // record and source 4 a fallen partner; any other source, a bad index or an unknown NPC gives
    // no value.
    SEAM_ENTRY(StoredPet, "pets and mounts");
  }
  {
    const TSkillFormNeighbours& s = SkillFormNeighbours;
    TStructCensus taken(census, "TSkillFormNeighbours", s);
    SEAM_ENTRY(DropOnHotKey, "hot keys");
    SEAM_ENTRY(DropOnAutoPlayKey, "services");
  }
  {
    const TStatusWindowNeighbours& s = StatusWindowNeighbours;
    TStructCensus taken(census, "TStatusWindowNeighbours", s);
    SEAM_ENTRY(UseHeldOnSelf, "hot keys");
    SEAM_ENTRY(UseHeldOnPet, "hot keys");
    SEAM_ENTRY(ToggleDutyWindow, "organisation manager");
    SEAM_ENTRY(HasPartner, "friends");
    // What the partner window shows is not described: it is left out with its loader entry.
    SEAM_WAITING(TogglePartnerWindow, "left out");
    SEAM_WAITING(HidePartnerWindow, "left out");
    SEAM_ENTRY(ClearAttention, "status bar");
  }
  {
    const TStarSystemNeighbours& s = StarSystemNeighbours;
    TStructCensus taken(census, "TStarSystemNeighbours", s);
    SEAM_ENTRY(MaidBusy, "robot maid");
    SEAM_ENTRY(ToggleMonsterBook, "services");
  }
  // The item windows as the program registered them, by item id.
  for (const auto& [item, entry] : ItemRuleNeighbours.ItemWindows.Entries())
    census.Keys.push_back(
        TRegistryKey{"item window", std::to_string(item), entry.Owner, entry.Owner, false});
  // The same steps for windows registered by item kind. The key is a number, written as text, and
  // the first column keeps a kind 5 apart from an item with id 5.
  for (const auto& [kind, entry] : ItemRuleNeighbours.ItemKindWindows.Entries())
    census.Keys.push_back(
        TRegistryKey{"item kind window", std::to_string(kind), entry.Owner, entry.Owner, false});
  // And for those registered by category. The owner fills both owner columns in all three loops,
  // because this list is read from the registry and has no expected owner to set beside it.
  for (const auto& [category, entry] : ItemRuleNeighbours.ItemCategoryWindows.Entries())
    census.Keys.push_back(TRegistryKey{"item category window", std::to_string(category),
                                       entry.Owner, entry.Owner, false});
  {
    // Needs the tools registered with their owners. The list below is written by hand, so a new
    // enumerator has to be added here to be seen; the totals the helper leaves give the number of
    // tools named, not the number that exist.
    TClickToolCensus tools(census, FigureNeighbours.ClickTools);
    CLICK_TOOL(kSkillTarget, "fight");
    CLICK_TOOL(kTransmit, "GPS and teleporter");
    CLICK_TOOL(kHotKey, "hot keys");
    CLICK_TOOL(kPicnic, "services");
    CLICK_TOOL(kTrade, "player trade");
    CLICK_TOOL(kPetTrade, "player trade");
    CLICK_TOOL(kUtensilTrade, "player trade");
    CLICK_TOOL(kAddFriend, "friends");
    CLICK_TOOL(kGmTool1, "gm");
    CLICK_TOOL(kGmTool2, "gm");
    CLICK_TOOL(kGmTool3, "gm");
    CLICK_TOOL(kOrganInvite, "organisation manager");
    CLICK_TOOL(kPlayerHotKey, "hot keys");
    CLICK_TOOL(kTeamInvite, "teams");
    CLICK_TOOL(kTeamRequest, "teams");
    CLICK_TOOL(kFightRequest1, "fight");
    CLICK_TOOL(kFightRequest2, "fight");
    CLICK_TOOL(kFightRequest3, "fight");
    CLICK_TOOL(kEndSkillTarget, "fight");
    CLICK_TOOL(kFightManager, "fight");
    CLICK_TOOL(kTalk, "quests");
    // SetUpFigureMessages registers this tool with the owner text "gathering", the same text as
    // here. If the two were spelt differently, the key would show two different owners.
    CLICK_TOOL(kGather, "gathering");
    CLICK_TOOL(kShop, "NPC shops and boards");
    CLICK_TOOL(kRideMenu, "teams");
    CLICK_TOOL(kEnterTent, "housing");
  }
  {
    const TFNpcTeamMenuNeighbours& s = FNpcTeamMenuNeighbours;
    TStructCensus taken(census, "TFNpcTeamMenuNeighbours", s);
    SEAM_ENTRY(CheckNotSignedUp, "organisation");
  }
  {
    const TOrganNeighbours& s = OrganNeighbours;
    TStructCensus taken(census, "TOrganNeighbours", s);
    SEAM_ENTRY(ShowTeamPanelPages, "organisation pages");
    SEAM_ENTRY(SetOrgNotice, "organisation pages");
    SEAM_ENTRY(ResetOrgNoticePaging, "organisation pages");
    SEAM_ENTRY(RefreshOrganMail, "organisation pages");
    SEAM_ENTRY(WidenFriendsWindow, "organisation pages");
    SEAM_ENTRY(PlainFriendsWindow, "organisation pages");
    SEAM_ENTRY(RefreshOrganRows, "organisation pages");
    SEAM_ENTRY(ToggleOrganRows, "organisation pages");
    SEAM_ENTRY(SetOwnPresence, "friends");
  }
  {
    const TTradeNeighbours& s = TradeNeighbours;
    TStructCensus taken(census, "TTradeNeighbours", s);
    SEAM_ENTRY(PetOnExpress, "services");
    SEAM_ENTRY(PetMakingItem, "housing");
  }
  {
    const TGmNeighbours& s = GmNeighbours;
    TStructCensus taken(census, "TGmNeighbours", s);
    SEAM_ENTRY(ShowNoticeBoard, "social");
    SEAM_ENTRY(SetMailMuted, "mail");
    SEAM_ENTRY(AddTestMail, "mail");
  }
  {
    // Every owner is "housing": these hooks join parts of the same feature. They are listed all
    // the same, since an empty one would break a link just as silently as one between features.
    const THousingLinks& s = HousingLinks;
    TStructCensus taken(census, "THousingLinks", s);
    SEAM_ENTRY(RefreshRetained, "housing");
    SEAM_ENTRY(RefreshRecipe, "housing");
    SEAM_ENTRY(HouseSizeKinds, "housing");
    SEAM_ENTRY(TurnPiece, "housing");
    SEAM_ENTRY(PutAwayPiece, "housing");
    SEAM_ENTRY(BuyWindowShownFor, "housing");
    SEAM_ENTRY(HideBuyWindow, "housing");
    SEAM_ENTRY(CapsulePriceChanged, "housing");
  }
  // All helpers have been destroyed by now, and that matters: they write the coverage records and
  // click-tool totals in their destructors. A helper still alive at this point would finish its
  // record only after the result had been chosen for return.
  return census;
}

#undef SEAM_ENTRY
#undef SEAM_PLAIN
#undef CLICK_TOOL
#undef CLICK_TOOL_WAITING
