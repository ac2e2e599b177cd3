#pragma once
// The resource loader's data: the game windows it creates in their fixed order (each
// window's own unit fills in its maker; until then its entry is empty and nothing is made),
// the seams of the steps whose subsystems come later, and the picture index tables it fills.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/DZ_Ctrl.h"
#include "support/seam.h"
#include "ui/se_UI.h"

// How an entry of the creation list is treated besides being made and registered.
enum TLoaderFlag : uint16_t {
  kMadeAtSkinStep = 1,   // made and registered by the skin step, before the list
  kNotRegistered = 2,    // an object the maker keeps itself; no window
  kSetsMailKind = 4,     // the maker sets the mail-box kind: the instance number
  kNotModal = 8,         // the maker makes the box not modal before registration
  kMadeByTalkBox = 16,   // made by the talk box's constructor, not by the list
  kThreeGlobals = 32,    // the one instance is kept in three globals
  kNotInShortMode = 64,  // neither made nor registered in the short memory mode
  kStepAfter = 128,      // one loading-screen step after its registration
};

struct TLoaderWindow {
  std::string_view ClassName;
  uint8_t Group = 0;      // 1..11; the group's progress text is logged after its last entry
  uint8_t Instances = 1;  // made one after the other
  uint16_t Flags = 0;
};

// Every entry in creation order (the initial z-order: the last lies on top).
std::span<const TLoaderWindow> LoaderWindows();
// The progress text logged after a group (Big5; none after group 11).
std::string_view LoaderGroupText(int group);

// What a maker is asked to make.
struct TLoaderSlot {
  const TLoaderWindow* Entry = nullptr;
  int Instance = 0;    // 0-based within the entry
  int Occurrence = 0;  // 0-based among the entries of the same class
};

struct TLoaderMaker {
  // Makes one instance and sets its global: the window to register, or null for an
  // object the maker keeps itself (kNotRegistered).
  std::function<TSe_Owned<>(const TLoaderSlot& slot)> Make;
  // Frees what Make kept itself; registered windows go with the registry.
  std::function<void()> Free;
};

// Fills in (or replaces) the maker of every entry of `className`.
void SetLoaderMaker(std::string_view className, TLoaderMaker maker);
// The maker of a window kept in one global: the window is made, its global set, and the
// global cleared when the loader frees its objects.
template <class T>
void SetWindowMaker(std::string_view ClassName, T*& Global) {
  SetLoaderMaker(ClassName, TLoaderMaker{[&Global](const TLoaderSlot&) -> TSe_Owned<> {
                                           auto window = std::make_unique<T>();
                                           Global = window.get();
                                           return window;
                                         },
                                         [&Global] { Global = nullptr; }});
}
// Removes every maker (tests; the program sets them once).
void ClearLoaderMakers();
const TLoaderMaker* FindLoaderMaker(std::string_view className);
// The classes of the list that have no maker yet, in list order, each once.
std::vector<std::string> MissingLoaderMakers();

// The skin chooser as the loader uses it; an empty function does nothing (the default
// skin stays).
struct TSkinChooserSeam {
  // Reads a skin list file; the folder line of every entry, in order (none when the file
  // is missing or unreadable).
  TSeam<std::vector<std::string>(std::string_view listFile)> LoadSkinList;
  // Selects the entry at `index` of the list read last.
  TSeam<void(int index)> SelectSkin;
  TSeam<void()> Layout;
};

// The freeing of the figures at the main form's destruction, in its order: the preview
// figures and the equipment point into the sprite sets and the figure managers, so they go
// first whatever order their subsystems were installed in.
enum class TFreeFiguresStep : uint8_t {
  kPreviewObjects,  // the preview figures of the role screens
  kEquipment,       // the equipment manager
  kRoleShows,       // the sprite sets
  kFigureManagers,  // the figure managers
};
inline constexpr TFlowStepInfo kFreeFiguresSteps[] = {
    {"preview objects"}, {"equipment"}, {"role shows"}, {"figure managers"}};

// The loader's steps that belong to subsystems built later; each does nothing until its
// subsystem fills it in.
struct TLoaderHooks {
  TSkinChooserSeam SkinChooser;
  // The figure managers and the equipment manager (the selected object cleared).
  TSeam<void()> FigureManagers;
  TSeam<void()> CreateRoleShows;
  // Frees the figures step by step; the main form's destruction runs it.
  TFlowSteps<TFreeFiguresStep> FreeRoleShows{kFreeFiguresSteps};
  // The preview objects, each only when its global is still empty.
  TSeam<void()> PreviewObjects;
  TSeam<void()> CreateItemGrid;
  // Shows the server selection (which reads SERVER.INI and activates it on top).
  TSeam<void()> ShowServerSelection;
  // The main form's progress log; its texts go nowhere unless a test listens.
  TSeam<void(std::string_view text)> WriteLog;
};

inline constexpr const char* kSkinListFile = "menu\\skins\\Skins.Flst";
inline constexpr const char* kWhiteSkinFolder = "menu\\Skins\\white\\";
// The index of the white skin's folder line (letter case ignored); -1 when there is none.
int FindWhiteSkin(const std::vector<std::string>& folderLines);

// The picture cache's index tables of the item-grid frames ("3x2Grid", "3x2Grid_2") and of
// the element icons ("Icon_Element_<n>_1"); nothing without a cache.
void FillGridPicIndex();
void FillElementIconIndex();

// The shell's own windows' makers (the in-game agreement window).
void InstallShellWindows();
