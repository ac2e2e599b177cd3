#pragma once
// The frame step's phases, in the order one frame runs them: the common start, then either
// the login screens or the game screens. The shell puts its own calls into its phases and
// every feature adds its calls to the phase of its step, so the loop itself never changes.
// A call may end its phase (the rest of that phase is skipped: an "else" of the step) or
// the whole frame (nothing after it runs, not even the flip).
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

enum class TFramePhase : uint8_t {
  // Every frame.
  kPendingSwitch,     // a pending leave, quit or entry; leave and quit end the frame
  kTrimPictureCache,  // the picture cache's trimming
  kFrameTime,         // the frame's date-time
  kSendAndReceive,    // one send, the dispatch of received messages, the entry timer
  kServerSwitchWait,  // the server switch's loading screen, which ends the frame
  kAutoUse,           // automatic potions and experience items
  kScreenStart,       // black back surface, the frame stamp, no object under the mouse
  kStartAgeing,       // the picture cache ages its surface slots, once a frame
  // Login screens.
  kLoginScreen,      // music, the login background, the login time-out
  kLoginTransition,  // the running transition
  kLoginWebStrip,    // the web button strip
  kLoginWindows,     // every window's step and drawing
  kLoginSound,       // ambient sound and the cursor
  kLoginPresent,     // the flip; the login frame ends here
  // Game screens.
  kGameTimers,         // volumes, event ticks, countdowns
  kCutScene,           // a held or playing cut-scene, which ends the frame
  kWorldUpdate,        // figures, ground items, mini-games, home pillars, PK arena
  kStillPicture,       // while StillShown: the battle or the still picture
  kWorldDraw,          // otherwise: the world drawn into FrameBuffer
  kWorldFront,         // with it: what lies over the figures (door lights, front effects)
  kWorldMarks,         // with it, over all of it: the mini-games' drawing, the click marker
  kTransition,         // the running transition
  kSleepingPlayer,     // the inn's sleeping player
  kBattleBookkeeping,  // a running or ended battle
  kEffects,            // centre effect, organisation step, fireworks
  kWindowSteps,        // every window's step, keyboard walking
  kFrameOverlay,       // the figure-information overlay on the frame
  kFrameToScreen,      // the frame (or the zoomed view) onto the back surface
  kOverlays,           // furniture, test drawing, figure overlays, battle, hints
  kWindows,            // window drawing, profile refresh, the dragged item
  kAmbientSound,       // ambient sound
  kLateSteps,          // event triggers, sliding menus, task view, inn timer
  kCursor,             // the cursor
  kPresent,            // the flip
};

inline constexpr size_t kFramePhaseCount = static_cast<size_t>(TFramePhase::kPresent) + 1;

// What a call asks of the loop.
enum class TFrameFlow : uint8_t {
  kGoOn,
  kEndPhase,  // skip the rest of this phase's calls
  kEndFrame,  // end the frame here
};

class TFrameLoop {
 public:
  using Call = std::function<TFrameFlow()>;

  // Appends a call to `phase`; AddFirst puts it before the calls already there. A call
  // that returns nothing always goes on. Calls are added at start-up, not while a frame
  // runs (a call added meanwhile stays where it is put, but may run in this frame).
  template <typename Fn>
  void Add(TFramePhase phase, Fn&& call) {
    Calls(phase).push_back(Wrap(std::forward<Fn>(call)));
  }
  template <typename Fn>
  void AddFirst(TFramePhase phase, Fn&& call) {
    Calls(phase).push_front(Wrap(std::forward<Fn>(call)));
  }
  // A phase runs only while its condition holds (checked when the phase begins).
  void SetCondition(TFramePhase phase, std::function<bool()> condition);

  // Runs the phases from `first` to `last` in order; false when a call ended the frame.
  bool Run(TFramePhase first, TFramePhase last);

  static std::string_view Name(TFramePhase phase);

 private:
  struct Phase {
    std::deque<Call> calls;  // never moves a call that runs
    std::function<bool()> condition;
  };
  std::deque<Call>& Calls(TFramePhase phase) { return phases_[static_cast<size_t>(phase)].calls; }
  template <typename Fn>
  static Call Wrap(Fn&& call) {
    if constexpr (std::is_same_v<std::invoke_result_t<Fn&>, TFrameFlow>) {
      return Call(std::forward<Fn>(call));
    } else {
      return [call = std::forward<Fn>(call)]() mutable {
        call();
        return TFrameFlow::kGoOn;
      };
    }
  }

  std::array<Phase, kFramePhaseCount> phases_;
};
