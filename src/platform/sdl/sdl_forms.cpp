/*
 * Shows a form as a modal window drawn with Dear ImGui over an SDL renderer, and answers with the
 * index of the button pressed or kFormClosed. ShowSdlForm passes message boxes on; for other forms
 * it opens a FormWindow, whose Run repeats events, idle work and one DrawForm until something
 * answers. The form stays the caller's, and its callbacks run inside that loop. Several ImGui
 * contexts can be alive at once, so FormWindow makes its own current again before using it.
 */
#include "platform/sdl/sdl_forms.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>
#include <system_error>

#include "platform/sdl/sdl_imgui.h"
#include "platform/sdl/sdl_message_box.h"

namespace platform {
namespace {

constexpr ImU32 kMemoBackground = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kMemoText = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kLinkText = IM_COL32(0, 0, 200, 255);
constexpr float kFontPixels = 16.0f;

// Only the characters the form shows go into the font atlas: a whole CJK range would take
// seconds and megabytes.
void LoadFont(const OrdinaryForm& form, ImVector<ImWchar>& ranges) {
  ImGuiIO& io = ImGui::GetIO();
  const std::string file = FormFontFile();
  std::error_code error;
  // Without a usable font file the form still opens, in ImGui's built-in font.
  if (!std::filesystem::is_regular_file(file, error)) {
    io.Fonts->AddFontDefault();
    return;
  }
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  builder.AddText(form.caption.c_str());
  builder.AddText(form.linkText.c_str());
  for (const std::string& line : form.memoLines) builder.AddText(line.c_str());
  for (const FormButton& button : form.buttons) builder.AddText(button.caption.c_str());
  // ImGui keeps a pointer to these ranges until the atlas is built, so the caller owns the vector
  // and must keep it alive past this function.
  builder.BuildRanges(&ranges);
  if (!io.Fonts->AddFontFromFileTTF(file.c_str(), kFontPixels, nullptr, ranges.Data)) {
    io.Fonts->AddFontDefault();
  }
}

// Positions count from the ImGui window's corner; DrawForm puts that at 0,0, so form coordinates
// are window coordinates.
void Place(const FormRect& r) {
  ImGui::SetCursorPos(ImVec2(static_cast<float>(r.left), static_cast<float>(r.top)));
}

ImVec2 Size(const FormRect& r) {
  return ImVec2(static_cast<float>(r.width), static_cast<float>(r.height));
}

// One frame of the form; the index of a button pressed in it, else kFormClosed.
int DrawForm(OrdinaryForm& form, int width, int height) {
  int pressed = kFormClosed;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
  ImGui::Begin("##form", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  if (form.memo.width > 0 && form.memo.height > 0) {
    Place(form.memo);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, kMemoBackground);
    ImGui::PushStyleColor(ImGuiCol_Text, kMemoText);
    ImGui::BeginChild("##memo", Size(form.memo), true);
    // The "%s" keeps percent signs in a line from being read as formats.
    for (const std::string& line : form.memoLines) ImGui::TextWrapped("%s", line.c_str());
    ImGui::EndChild();
    ImGui::PopStyleColor(2);
  }
  if (form.link.width > 0 && !form.linkText.empty()) {
    Place(form.link);
    ImGui::PushStyleColor(ImGuiCol_Text, kLinkText);
    // A click on the link runs its callback in the middle of the frame and leaves the form open.
    if (ImGui::Selectable(form.linkText.c_str(), false, 0, Size(form.link)) && form.onLink) {
      form.onLink();
    }
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImGui::PopStyleColor();
  }
  for (size_t i = 0; i < form.buttons.size(); ++i) {
    const FormButton& button = form.buttons[i];
    Place(button.bounds);
    // ImGui tells widgets apart by label; the index keeps two buttons with the same caption
    // distinct.
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Button(button.caption.c_str(), Size(button.bounds))) pressed = static_cast<int>(i);
    ImGui::PopID();
  }
  ImGui::End();
  return pressed;
}

// Owns one form's window, renderer, font texture and ImGui context. Open must succeed before Run;
// after a failed Open the destructor releases just what was made.
class FormWindow {
 public:
  ~FormWindow() {
    if (context_) {
      // The backend's shutdown works on the current context, which may by now be another window's.
      ImGui::SetCurrentContext(context_);
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext(context_);
    }
    if (fontTexture_) SDL_DestroyTexture(fontTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(OrdinaryForm& form) {
    // SDL counts these starts, so the destructor's matching quit leaves video running for other
    // holders.
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!video_) return false;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (form.stayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const int x = form.centred ? SDL_WINDOWPOS_CENTERED : form.bounds.left;
    const int y = form.centred ? SDL_WINDOWPOS_CENTERED : form.bounds.top;
    window_ =
        SDL_CreateWindow(form.caption.c_str(), x, y, form.bounds.width, form.bounds.height, flags);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    // Its own context made current: the modeless forms' windows have theirs.
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    // Stops ImGui from writing its window settings to a file.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    // The fonts have to be in the atlas before its texture is made.
    LoadFont(form, ranges_);
    fontTexture_ = MakeFontTexture(renderer_);
    return fontTexture_ != nullptr;
  }

  // Blocks until a button is pressed, the window is closed or a quit arrives; the last two answer
  // kFormClosed.
  int Run(OrdinaryForm& form) {
    const Uint32 id = SDL_GetWindowID(window_);
    bool quit = false;
    int answer = kFormClosed;
    bool answered = false;
    while (!answered) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
          quit = true;
          answered = true;
          // The queue is still drained after an answer, and the check below then skips the last
          // frame.
          continue;
        }
        if (EventWindowId(event) != id) continue;  // the game's window waits behind a modal form
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
          answered = true;
          continue;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            form.onResize) {
          // The handler may change the form's bounds, which Apply then carries over to the window.
          form.onResize(form);
          Apply(form.bounds);
        }
        TrackMouse(event);
        ImGui::SetCurrentContext(context_);
        ImGui_ImplSDL2_ProcessEvent(&event);
      }
      if (answered) break;
      RunModalIdle();
      // The frames behind the form draw the modeless forms, each in its own context.
      ImGui::SetCurrentContext(context_);
      ImGui_ImplSDL2_NewFrame();
      // The backend asks the desktop for the focused window's mouse; with several windows of
      // ours that may be another one, so the position of this window's own events counts.
      if (mouseSeen_) ImGui::GetIO().MousePos = mouse_;
      ImGui::NewFrame();
      int width = 0, height = 0;
      // Window units, not renderer pixels, since the mouse events use them too.
      SDL_GetWindowSize(window_, &width, &height);
      const int pressed = DrawForm(form, width, height);
      ImGui::Render();
      SDL_SetRenderDrawColor(renderer_, 240, 240, 240, 255);
      SDL_RenderClear(renderer_);
      RenderDrawData(renderer_, ImGui::GetDrawData());
      SDL_RenderPresent(renderer_);
      if (pressed != kFormClosed) {
        answer = pressed;
        answered = true;
      } else {
        // Caps the loop at about 66 turns a second (1000 / 15) instead of keeping a processor
        // busy.
        SDL_Delay(15);
      }
    }
    // A quit request (Ctrl+C, the session ending) answers the form as a close and is still
    // there for the program's own window afterwards.
    if (quit) {
      // Pushed only after the loop, where the polling above can no longer take it back out.
      SDL_Event again{};
      again.type = SDL_QUIT;
      SDL_PushEvent(&again);
    }
    return answer;
  }

 private:
  // Remembers the pointer from this window's own events; once it leaves, the backend's position
  // counts again.
  void TrackMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
      mouse_ = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      mouseSeen_ = true;
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
      mouse_ = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      mouseSeen_ = true;
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
      mouseSeen_ = false;
    }
  }

  // Sets only what differs, so bounds that already match ask for no further move or resize.
  void Apply(const FormRect& bounds) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    if (x != bounds.left || y != bounds.top)
      SDL_SetWindowPosition(window_, bounds.left, bounds.top);
    if (w != bounds.width || h != bounds.height) {
      SDL_SetWindowSize(window_, bounds.width, bounds.height);
    }
  }

  bool video_ = false;
  ImGuiContext* context_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* fontTexture_ = nullptr;
  // Lives as long as the window because the font atlas refers to it.
  ImVector<ImWchar> ranges_;
  ImVec2 mouse_;
  bool mouseSeen_ = false;
};

}  // namespace

int ShowSdlForm(OrdinaryForm& form) {
  if (form.messageBox) return ShowSdlMessageBox(form);
  FormWindow window;
  // A form that cannot open answers just as one the user closed.
  if (!window.Open(form)) return kFormClosed;
  return window.Run(form);
}

DesktopMode SdlDesktopMode() {
  // These values stand when video cannot start or the desktop's mode cannot be read.
  DesktopMode mode{800, 600, 60, 16};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return mode;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    mode.width = desktop.w;
    mode.height = desktop.h;
    mode.refresh = desktop.refresh_rate;
    // SDL counts the bits in use: an XRGB8888 desktop gives 24, an ARGB8888 one 32.
    mode.bits = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return mode;
}

}  // namespace platform
