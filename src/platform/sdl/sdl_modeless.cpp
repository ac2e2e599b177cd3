/*
 * Draws visible registered forms, each in an SDL window with its own renderer, ImGui context and
 * font atlas. HandleEvent finds the window by the event's id and lets it note the mouse and keys;
 * Draw drops and opens windows, renders a frame of each and then runs what the user did. Clicks,
 * typing and choices are queued as acts while drawing, because a handler may change or destroy the
 * form whose controls are being walked; only the active tab is written to the model at once.
 * HandleEvent and Draw put back the ImGui context they found.
 */
#include "platform/sdl/sdl_modeless.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/sdl/sdl_imgui.h"
#include "platform/sdl/sdl_input.h"
#include "support/utf8_bridge.h"

namespace platform {

std::string FormTextShown(std::string_view big5) {
  return codepage::Big5ToUtf8(big5);
}

std::string FormTextTyped(std::string_view utf8) {
  return codepage::Utf8ToBig5(utf8);
}

namespace {

constexpr float kSdlModelessFontPixels = 16.0f;
constexpr float kEditWidth = 220.0f;
constexpr float kMemoHeight = 110.0f;
constexpr float kGridHeight = 150.0f;
// The size counts the closing zero, so an edit shows and takes at most 1023 bytes of UTF-8.
constexpr size_t kEditBytes = 1024;
// The shift bits of the toolkit: shift, alt, ctrl, then the left, right and middle buttons.
constexpr int kShiftBit = 1, kAltBit = 2, kCtrlBit = 4, kLeftBit = 8;

// Compares pointers without following them, so it can be asked about a form that has already been
// destroyed.
bool Registered(const ModelessForm* form) {
  const auto& forms = ModelessForms();
  return std::find(forms.begin(), forms.end(), form) != forms.end();
}

// The code points of UTF-8 text that ImGui's 16-bit glyph table can hold.
template <class Each>
void EachCodePoint(const std::string& utf8, Each each) {
  // The lead byte gives the length and the top bits, and each following byte adds six more: E4 B8
  // AD goes 0x4, 0x138, 0x4E2D.
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = 1;
    unsigned value = lead;
    if (lead >= 0xF0) {
      length = 4;
      value = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      value = lead & 0x1F;
    }
    // A sequence cut off by the end of the text ends the walk, so nothing is read past the string.
    if (i + static_cast<size_t>(length) > utf8.size()) return;
    for (int k = 1; k < length; ++k) {
      value = (value << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    }
    // ASCII is left out because the default ranges BuildFont adds already hold it.
    if (value >= 0x80 && value <= 0xFFFF) each(static_cast<ImWchar>(value));
    i += static_cast<size_t>(length);
  }
}

}  // namespace

// One form's window. It borrows the form and owns the SDL and ImGui objects. Handle and Frame need
// the context that Open makes, so Draw keeps a window only when Open succeeded.
class SdlModelessForms::Window {
 public:
  explicit Window(ModelessForm* form) : form_(form) {}
  // Each member is checked because Open can stop half way. The backend shuts down while its
  // context is current and still exists, and the texture goes before the renderer, which would
  // free it as well, and the renderer before its window.
  ~Window() {
    if (context_) {
      ImGuiContext* previous = ImGui::GetCurrentContext();
      ImGui::SetCurrentContext(context_);
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext(context_);
      // When this window's context was the current one, null is set, since the pointer just saved
      // now leads to a destroyed context.
      ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
    }
    if (fontTexture_) SDL_DestroyTexture(fontTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const ModelessForm* Form() const { return form_; }
  SDL_Window* Sdl() const { return window_; }
  Uint32 Id() const { return id_; }

  // Makes the window, renderer, context and font in that order and stops at the first failure;
  // what exists by then stays in the members for the destructor. It leaves its own context
  // current, and Draw restores the earlier one.
  bool Open() {
    const FormRect& bounds = form_->bounds;
    // A form placed at the desktop's corner has no place of its own: the desktop's middle.
    const bool placed = bounds.left != 0 || bounds.top != 0;
    // The size has a floor: a form of 0 by 0 still opens as 100 by 60.
    window_ = SDL_CreateWindow(
        FormTextShown(form_->caption).c_str(), placed ? bounds.left : SDL_WINDOWPOS_CENTERED,
        placed ? bounds.top : SDL_WINDOWPOS_CENTERED, std::max(bounds.width, 100),
        std::max(bounds.height, 60), SDL_WINDOW_RESIZABLE);
    if (!window_) return false;
    id_ = SDL_GetWindowID(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    context_ = ImGui::CreateContext();
    // CreateContext leaves an already current context in place, so the new one is set here;
    // otherwise the settings below would land in the other context.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither reads nor writes its layout file.
    io.IniFilename = nullptr;
    // The game's own cursor stays the desktop's cursor.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsLight();
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    std::error_code error;
    const std::string file = FormFontFile();
    // An empty name tells BuildFont to use ImGui's built-in font. The error_code form reports a
    // bad path as false instead of throwing.
    fontFile_ = std::filesystem::is_regular_file(file, error) ? file : std::string();
    CollectGlyphs();
    return BuildFont();
  }

  // The event of this window; its context is made current.
  void Handle(const SDL_Event& event) {
    ImGui::SetCurrentContext(context_);
    switch (event.type) {
      case SDL_MOUSEMOTION:
        mouse_ = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        mouseSeen_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        mouse_ = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        mouseSeen_ = true;
        const int button = SdlButtonIndex(event.button.button);
        // A button without an index changes no state here, but the break leaves only the switch,
        // so the backend still gets the event.
        if (button < 0) break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        held_[button] = down;
        // A press and its release within one frame still make a click.
        if (down) pressed_[button] = true;
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) mouseSeen_ = false;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The release may go to another window once the focus is lost, and a button still marked
          // as held would then stay down.
          std::fill(std::begin(held_), std::end(held_), false);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // The grid last clicked has the keyboard; its key handlers hear every key.
        if (keyControl_ >= 0) {
          acts_.push_back({Act::kKey,
                           keyControl_,
                           event.type == SDL_KEYDOWN ? 1 : 0,
                           ShiftOf(event.key.keysym.mod),
                           {}});
        }
        break;
      default:
        break;
    }
    // The backend sees the event as well, since keys and typed text reach ImGui through it.
    ImGui_ImplSDL2_ProcessEvent(&event);
  }

  // One frame of the form, then its acts on the model (the form may be gone after any).
  void Frame() {
    ImGui::SetCurrentContext(context_);
    // Shown asked for these characters during the last frame. The atlas may not change between
    // NewFrame and Render, so it is rebuilt here, before the frame starts.
    if (glyphsMissing_) {
      glyphsMissing_ = false;
      BuildFont();
    }
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The backend asks the desktop for the focused window's mouse, which may be the game's;
    // this window's own events count.
    io.MousePos = mouseSeen_ ? mouse_ : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int i = 0; i < 3; ++i) {
      io.MouseDown[i] = held_[i] || pressed_[i];
      // Clearing the press here makes a quick click read as down in this frame and up in the next,
      // which ImGui needs to see a click.
      pressed_[i] = false;
    }
    ImGui::NewFrame();
    shown_.clear();
    // A control that is not drawn keeps this rectangle of no size, which DrawnRect answers with
    // false.
    drawn_.assign(form_->Controls().size(), FormRect{});
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // The ImGui window starts at 0, 0 and fills the SDL window, so the recorded rectangles are
    // already in window coordinates.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
    ImGui::Begin("##modeless", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    // Controls that lie directly on the form have -1 as their parent.
    DrawChildren(-1);
    ImGui::End();
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer_, 240, 240, 240, 255);
    SDL_RenderClear(renderer_);
    RenderDrawData(renderer_, ImGui::GetDrawData());
    SDL_RenderPresent(renderer_);
  }

  // What the user did in the last frame and events, handed to the model in order. Each act
  // may close or destroy the form, or another one: the form is looked for again before each.
  void RunActs() {
    // The list is taken out first, because a handler that runs a modal loop can bring new events
    // to this window; their acts go into acts_ for a later run and do not disturb this loop. A
    // nested Draw returns at once, so it cannot erase this window meanwhile.
    std::vector<Act> acts = std::move(acts_);
    acts_.clear();
    for (Act& act : acts) {
      if (!Registered(form_)) return;
      switch (act.kind) {
        case Act::kClick:
          form_->ClickAt(act.index);
          break;
        case Act::kRow:
          form_->ClickRowAt(act.index, act.value);
          break;
        case Act::kText:
          form_->SetTextAt(act.index, std::move(act.text));
          break;
        case Act::kKey:
          form_->KeyAt(act.index, act.value != 0, act.shift);
          break;
        case Act::kChoose:
          // An earlier act may have changed the list of controls, so the index is checked again.
          // The choice is stored before the click, so that the click handler finds the new item.
          if (act.index >= 0 && static_cast<size_t>(act.index) < form_->Controls().size()) {
            form_->At(act.index).itemIndex = act.value;
            form_->ClickAt(act.index);
          }
          break;
      }
    }
  }

  bool DrawnRect(int index, FormRect& rect) const {
    // An index out of range leaves rect untouched; a control that was not drawn sets it to zeros
    // and still gives false.
    if (index < 0 || static_cast<size_t>(index) >= drawn_.size()) return false;
    rect = drawn_[static_cast<size_t>(index)];
    return rect.width > 0 && rect.height > 0;
  }

 private:
  // One thing the user did. It holds an index and copied values, not pointers into the form,
  // because the controls may change before it is run.
  struct Act {
    enum Kind { kClick, kRow, kText, kKey, kChoose } kind;
    int index;
    int value;  // the row, the chosen item, or 1 for a key going down
    int shift;
    std::string text;
  };

  // Joins the key modifiers with the mouse buttons held in this window: ctrl with button index 1
  // down gives 4 | (8 << 1) = 20.
  int ShiftOf(Uint16 mod) const {
    int shift = 0;
    if (mod & KMOD_SHIFT) shift |= kShiftBit;
    if (mod & KMOD_ALT) shift |= kAltBit;
    if (mod & KMOD_CTRL) shift |= kCtrlBit;
    for (int i = 0; i < 3; ++i) {
      if (held_[i]) shift |= kLeftBit << i;
    }
    return shift;
  }

  // Every text the form holds now, so that the first frame has its glyphs.
  void CollectGlyphs() {
    auto add = [this](const std::string& big5) {
      EachCodePoint(FormTextShown(big5), [this](ImWchar c) { glyphs_.insert(c); });
    };
    add(form_->caption);
    // Hidden controls and closed pages are included, so showing them later needs no new atlas for
    // these texts.
    for (const FormControl& control : form_->Controls()) {
      add(control.caption);
      add(control.hint);
      add(control.text);
      for (const std::string& line : control.lines) add(line);
      for (const auto& row : control.cells) {
        for (const std::string& cell : row) add(cell);
      }
    }
  }

  // Only the characters the form has shown go into the font atlas: a whole CJK range would
  // take seconds and megabytes. It is made again when new ones come.
  bool BuildFont() {
    ImGuiIO& io = ImGui::GetIO();
    // This works on the current context's atlas, so the caller makes this window's context current
    // first.
    io.Fonts->Clear();
    bool loaded = false;
    if (!fontFile_.empty()) {
      ImFontGlyphRangesBuilder builder;
      builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
      for (ImWchar c : glyphs_) builder.AddChar(c);
      ranges_.clear();
      // ImGui keeps the pointer to the ranges and reads them when the atlas is built, so they live
      // in a member and not in a local.
      builder.BuildRanges(&ranges_);
      loaded = io.Fonts->AddFontFromFileTTF(fontFile_.c_str(), kSdlModelessFontPixels, nullptr,
                                            ranges_.Data) != nullptr;
    }
    if (!loaded) {
      // Dropping the name makes the fallback last: Shown then asks for no more characters, which
      // the built-in font could not supply anyway.
      fontFile_.clear();
      io.Fonts->AddFontDefault();
    }
    if (fontTexture_) SDL_DestroyTexture(fontTexture_);
    fontTexture_ = MakeFontTexture(renderer_);
    return fontTexture_ != nullptr;
  }

  // A Big5 text as this frame shows it; a character the font lacks is asked for the next.
  const char* Shown(const std::string& big5) {
    // The returned pointer holds until the next frame clears the list. A deque does not move its
    // elements when one is added, so pointers handed out earlier in the frame hold too.
    shown_.push_back(FormTextShown(big5));
    const std::string& text = shown_.back();
    if (!fontFile_.empty()) {
      const ImFont* font = ImGui::GetFont();
      EachCodePoint(text, [this, font](ImWchar c) {
        // The insert succeeds only the first time, so a character the font file itself lacks
        // causes one rebuild and not one in every frame.
        if (!font->FindGlyphNoFallback(c) && glyphs_.insert(c).second) glyphsMissing_ = true;
      });
    }
    return text.c_str();
  }

  // Measures the item ImGui handled last, so it has to follow the control directly, before
  // anything else is drawn.
  void Record(int index) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    drawn_[static_cast<size_t>(index)] =
        FormRect{static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x - min.x),
                 static_cast<int>(max.y - min.y)};
  }

  void Hint(const FormControl& control) {
    if (!control.hint.empty() && ImGui::IsItemHovered()) {
      // The "%s" keeps a percent sign in the hint from being read as a format.
      ImGui::SetTooltip("%s", Shown(control.hint));
    }
  }

  // Buttons and check boxes run on in a line while they fit, as a form's rows of buttons.
  void Flow(float width) {
    // With the last item ending at 200, a spacing of 8 and the right edge at 400, a control up to
    // 192 wide stays on the line.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    if (flowing_ && flowRight_ + ImGui::GetStyle().ItemSpacing.x + width <= right) {
      ImGui::SameLine();
    }
  }
  // Passing false makes the next button or check box start a line of its own; passing true notes
  // where the item just drawn ends.
  void EndFlow(bool flowing) {
    flowing_ = flowing;
    if (flowing) flowRight_ = ImGui::GetItemRectMax().x;
  }

  // Draws the visible direct children of a control in the model's order; groups and page controls
  // come back here for their own children. Pages are skipped because DrawPages draws them under
  // their tabs.
  void DrawChildren(int parent) {
    const auto& controls = form_->Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
      const FormControl& control = controls[i];
      if (control.parent != parent || !control.visible || control.kind == ControlKind::kPage) {
        continue;
      }
      // The index as id keeps controls apart that share a caption or a fixed label such as
      // "##text".
      ImGui::PushID(static_cast<int>(i));
      DrawControl(static_cast<int>(i));
      ImGui::PopID();
    }
  }

  void DrawControl(int index) {
    FormControl& control = form_->At(index);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Buttons and check boxes are handled first and return, because they may join the current
    // line; every other kind ends the line before it is drawn.
    switch (control.kind) {
      case ControlKind::kButton: {
        const char* caption = Shown(control.caption);
        // The width has to be known before the button exists, so it is worked out as ImGui does:
        // the text plus the padding on both sides.
        Flow(ImGui::CalcTextSize(caption).x + style.FramePadding.x * 2);
        if (ImGui::Button(caption)) acts_.push_back({Act::kClick, index, 0, 0, {}});
        Record(index);
        Hint(control);
        EndFlow(true);
        return;
      }
      case ControlKind::kCheckBox: {
        const char* caption = Shown(control.caption);
        Flow(ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + ImGui::CalcTextSize(caption).x);
        // ImGui flips this copy, not the model; the change reaches the form as a click once the
        // frame is done.
        bool checked = control.checked;
        if (ImGui::Checkbox(caption, &checked)) acts_.push_back({Act::kClick, index, 0, 0, {}});
        Record(index);
        Hint(control);
        EndFlow(true);
        return;
      }
      default:
        break;
    }
    EndFlow(false);
    switch (control.kind) {
      case ControlKind::kPageControl:
        DrawPages(index);
        break;
      case ControlKind::kLabel:
        ImGui::TextUnformatted(Shown(control.caption));
        Record(index);
        Hint(control);
        break;
      case ControlKind::kEdit:
        DrawEdit(index, control);
        break;
      case ControlKind::kComboBox:
        DrawEdit(index, control);
        ImGui::SameLine(0, 0);
        // The edit shows the text and this adds only the arrow beside it. A picked item is queued
        // with its own Big5 bytes, so it does not pass through UTF-8 and back.
        if (ImGui::BeginCombo("##items", nullptr, ImGuiComboFlags_NoPreview)) {
          for (const std::string& item : control.lines) {
            if (ImGui::Selectable(Shown(item))) acts_.push_back({Act::kText, index, 0, 0, item});
          }
          ImGui::EndCombo();
        }
        break;
      case ControlKind::kMemo:
        DrawMemo(index, control);
        break;
      case ControlKind::kGrid:
        DrawGrid(index, control);
        break;
      case ControlKind::kRadioGroup:
      case ControlKind::kTree: {
        const bool radio = control.kind == ControlKind::kRadioGroup;
        // The group turns the whole list into one item, so that Record and Hint cover all its
        // lines.
        ImGui::BeginGroup();
        if (radio) ImGui::TextUnformatted(Shown(control.caption));
        for (size_t k = 0; k < control.lines.size(); ++k) {
          ImGui::PushID(static_cast<int>(k));
          const bool chosen = control.itemIndex == static_cast<int>(k);
          const char* item = Shown(control.lines[k]);
          if (radio ? ImGui::RadioButton(item, chosen) : ImGui::Selectable(item, chosen)) {
            acts_.push_back({Act::kChoose, index, static_cast<int>(k), 0, {}});
          }
          ImGui::PopID();
        }
        // An empty tree would have no size and count as not drawn, so it gets a thin placeholder.
        if (!radio && control.lines.empty()) ImGui::Dummy(ImVec2(kEditWidth, style.FramePadding.y));
        ImGui::EndGroup();
        Record(index);
        Hint(control);
        break;
      }
      case ControlKind::kGroup:
        ImGui::Separator();
        ImGui::TextUnformatted(Shown(control.caption));
        // The rectangle kept for a group is that of its caption, without the children.
        Record(index);
        ImGui::Indent();
        DrawChildren(index);
        ImGui::Unindent();
        EndFlow(false);
        ImGui::Separator();
        break;
      default:
        break;
    }
  }

  // The active page is the model's item index; the user's choice of tab is written back. A
  // page the owner made active is selected until the tab bar shows it.
  void DrawPages(int index) {
    FormControl& pages = form_->At(index);
    const std::vector<int> children = form_->PagesOf(index);
    auto [shown, added] = shownPage_.try_emplace(index, -1);
    // A page is forced when the model's index differs from the page last seen open. If the model
    // goes from 0 to 2, forced is 2 until tab 2 opens; then both are 2 and forced is -1 again,
    // which lets the user's clicks through.
    const int forced = pages.itemIndex != shown->second ? pages.itemIndex : -1;
    if (!ImGui::BeginTabBar("##pages")) return;
    for (size_t k = 0; k < children.size(); ++k) {
      const FormControl& page = form_->At(children[k]);
      // Hidden pages are passed over but still counted by k, so itemIndex stays a position among
      // all the pages.
      if (!page.visible) continue;
      ImGui::PushID(children[k]);
      const ImGuiTabItemFlags flags =
          static_cast<int>(k) == forced ? ImGuiTabItemFlags_SetSelected : 0;
      const bool open = ImGui::BeginTabItem(Shown(page.caption), nullptr, flags);
      Record(children[k]);
      if (open) {
        // ImGui may still open the old tab in the frame that asks for a new one; without this test
        // the old index would overwrite the owner's choice.
        if (forced < 0 || forced == static_cast<int>(k)) {
          form_->At(index).itemIndex = static_cast<int>(k);
          shownPage_[index] = static_cast<int>(k);
        }
        // The line of buttons is ended before and after the page, so a button inside it never
        // joins one outside.
        EndFlow(false);
        DrawChildren(children[k]);
        EndFlow(false);
        ImGui::EndTabItem();
      }
      ImGui::PopID();
    }
    ImGui::EndTabBar();
    Record(index);
  }

  void DrawEdit(int index, const FormControl& control) {
    // The buffer is filled from the model in every frame. While the field is being edited ImGui
    // works on its own copy, so typing is not lost.
    const std::string shown = Shown(control.text);
    char buffer[kEditBytes] = {};
    // A text longer than the box is cut before a whole character.
    size_t length = std::min(shown.size(), kEditBytes - 1);
    // Bytes of the form 10xxxxxx continue a character. If a three-byte character starts at 1022,
    // byte 1023 is such a byte, so the length goes back to 1022 and the whole character is left
    // out.
    if (length < shown.size()) {
      while (length > 0 && (static_cast<unsigned char>(shown[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(buffer, shown.data(), length);
    ImGui::SetNextItemWidth(kEditWidth);
    if (ImGui::InputText("##text", buffer, sizeof(buffer))) {
      acts_.push_back({Act::kText, index, 0, 0, FormTextTyped(buffer)});
    }
    Record(index);
    Hint(control);
  }

  void DrawMemo(int index, const FormControl& control) {
    ImGui::BeginChild("##memo", ImVec2(-1, kMemoHeight), true);
    // Only the lines in view are converted and drawn, which keeps a long memo cheap. The clipper
    // takes all lines to be equally high.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(control.lines.size()));
    while (clipper.Step()) {
      for (int line = clipper.DisplayStart; line < clipper.DisplayEnd; ++line) {
        ImGui::TextUnformatted(Shown(control.lines[static_cast<size_t>(line)]));
      }
    }
    ImGui::EndChild();
    // After EndChild the last item is the box itself and not a line within it.
    Record(index);
  }

  void DrawGrid(int index, const FormControl& control) {
    // ImGui does not accept a table without columns, so a grid with none is drawn with one; cells
    // past the 64th column are not shown.
    const int columns = std::clamp(control.columns, 1, 64);
    if (!ImGui::BeginTable(
            "##grid", columns,
            ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY,
            ImVec2(-1, kGridHeight))) {
      // EndTable may only follow a BeginTable that returned true. The grid then counts as not
      // drawn in this frame.
      return;
    }
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(control.cells.size()));
    // The first click on a grid adds its entry after this lookup, so the highlight shows from the
    // next frame on; adding to a map does not invalidate the iterator.
    const auto selected = selectedRow_.find(index);
    while (clipper.Step()) {
      for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
        const auto& cells = control.cells[static_cast<size_t>(row)];
        ImGui::TableNextRow();
        ImGui::PushID(row);
        for (int column = 0; column < columns; ++column) {
          ImGui::TableSetColumnIndex(column);
          const std::string empty;
          // A row may hold fewer cells than the grid has columns; the rest are drawn empty.
          const std::string& cell = static_cast<size_t>(column) < cells.size()
                                        ? cells[static_cast<size_t>(column)]
                                        : empty;
          if (column > 0) {
            ImGui::TextUnformatted(Shown(cell));
            continue;
          }
          const bool isSelected = selected != selectedRow_.end() && selected->second == row;
          // A row's first cell spans the row, so a click anywhere on it picks the row. The
          // cell is drawn as plain text: a server's "##" in it is no label syntax.
          if (ImGui::Selectable("##row", isSelected, ImGuiSelectableFlags_SpanAllColumns)) {
            // The highlight belongs to this window and follows the row's number, not its content;
            // the model only hears of the click.
            selectedRow_[index] = row;
            keyControl_ = index;
            acts_.push_back({Act::kRow, index, row, 0, {}});
          }
          ImGui::SameLine(0, 0);
          ImGui::TextUnformatted(Shown(cell));
        }
        ImGui::PopID();
      }
    }
    ImGui::EndTable();
    Record(index);
  }

  // Not owned, and it may outlive the form it points to: Draw and RunActs ask Registered before
  // they use it.
  ModelessForm* form_;
  SDL_Window* window_ = nullptr;
  Uint32 id_ = 0;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* fontTexture_ = nullptr;
  ImGuiContext* context_ = nullptr;
  std::string fontFile_;
  ImVector<ImWchar> ranges_;
  // The set only grows, so a rebuilt atlas keeps the characters of earlier texts.
  std::set<ImWchar> glyphs_;
  bool glyphsMissing_ = false;
  ImVec2 mouse_;
  bool mouseSeen_ = false;
  bool held_[3] = {};
  bool pressed_[3] = {};
  // The grid last clicked, which hears the keys (-1: none).
  int keyControl_ = -1;
  std::map<int, int> shownPage_;
  std::map<int, int> selectedRow_;
  bool flowing_ = false;
  float flowRight_ = 0;
  // The texts of this frame, alive until it is drawn.
  std::deque<std::string> shown_;
  std::vector<FormRect> drawn_;
  std::vector<Act> acts_;
};

SdlModelessForms::SdlModelessForms() {
  // SDL counts the starts of a subsystem, so the matching quit in the destructor ends only this
  // object's use of it. If the start fails, Draw does nothing.
  video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SdlModelessForms::~SdlModelessForms() {
  // The windows go first, since their renderers and textures need the video subsystem still
  // running.
  windows_.clear();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlModelessForms::HandleEvent(const SDL_Event& event) {
  const Uint32 id = EventWindowId(event);
  if (id == 0) return false;
  for (auto& window : windows_) {
    if (window->Id() != id) continue;
    // The window hands out its form as const, so the list gives the pointer that Close needs; it
    // stays null when the form is gone.
    ModelessForm* form = nullptr;
    for (ModelessForm* registered : ModelessForms()) {
      if (registered == window->Form()) form = registered;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      // The window goes at the next frame, when the form is no longer shown.
      if (form) form->Close();
      return true;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    window->Handle(event);
    ImGui::SetCurrentContext(previous);
    return true;
  }
  return false;
}

void SdlModelessForms::Draw() {
  // A handler that runs a modal form draws frames inside this one: those leave the forms
  // alone.
  if (drawing_ || !video_) return;
  drawing_ = true;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  // Registered is asked first, so Visible is not called on a form that no longer exists.
  std::erase_if(windows_, [](const std::unique_ptr<Window>& window) {
    return !Registered(window->Form()) || !window->Form()->Visible();
  });
  std::erase_if(failed_,
                [](const ModelessForm* form) { return !Registered(form) || !form->Visible(); });
  const std::vector<ModelessForm*> forms = ModelessForms();
  for (ModelessForm* form : forms) {
    if (!form->Visible() || WindowOf(form) ||
        std::find(failed_.begin(), failed_.end(), form) != failed_.end()) {
      continue;
    }
    auto window = std::make_unique<Window>(form);
    if (window->Open()) {
      windows_.push_back(std::move(window));
    } else {
      // The window object ends with this pass of the loop, and its destructor frees whatever Open
      // had made.
      failed_.push_back(form);
    }
  }
  for (size_t i = 0; i < windows_.size(); ++i) {
    Window& window = *windows_[i];
    // A handler run for an earlier window may have closed or destroyed this form. Its window is
    // skipped now and removed at the next Draw.
    if (!Registered(window.Form()) || !window.Form()->Visible()) continue;
    window.Frame();
    window.RunActs();
  }
  ImGui::SetCurrentContext(previous);
  drawing_ = false;
}

SDL_Window* SdlModelessForms::WindowOf(const ModelessForm* form) const {
  for (const auto& window : windows_) {
    if (window->Form() == form) return window->Sdl();
  }
  return nullptr;
}

bool SdlModelessForms::DrawnRect(const ModelessForm* form, int index, FormRect& rect) const {
  for (const auto& window : windows_) {
    if (window->Form() == form) return window->DrawnRect(index, rect);
  }
  return false;
}

}  // namespace platform
