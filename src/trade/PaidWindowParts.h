#pragma once
// Small drawing and building helpers the paid services' windows share.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/se_UI.h"

class TSe_Editor;

// The picture's cache index, loaded from the archive on first use; -1 when there is none.
int32_t PaidPicture(std::string_view name);
// Draws a picture whole at (x, y) of the screen; nothing when it is missing.
void PaidDrawPicture(std::string_view name, int32_t x, int32_t y);
// Text at (x, y) of the window, in the colour given (RGB 565).
void PaidDrawText(const TSe_GrBasic& window, int32_t x, int32_t y, std::string_view text,
                  uint16_t colour);
// Text right-aligned at `right` of the window (8-pixel cells).
void PaidDrawTextRight(const TSe_GrBasic& window, int32_t right, int32_t y, std::string_view text,
                       uint16_t colour);
// A picture button named after its picture.
TSe_FixedButton* PaidButton(TSe_GrBasic& owner, const std::string& picture, int32_t x, int32_t y,
                            int32_t w, int32_t h, std::function<void()> click);
// Places a window of the given size in the middle of the screen, hidden.
void PaidCentre(TSe_GrBasic& window, const char* picture, int32_t width, int32_t height);
// A one-line editor of ASCII letters and digits, at most `most` characters.
TSe_Editor* PaidField(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, int32_t h, int32_t most,
                      bool masked);
// A text the state wiped is wiped from the editor too.
void PaidWipeIfCleared(TSe_Editor* field, const std::string& state);
// The text cut at `most` bytes, never inside a double-byte character.
std::string PaidCut(const std::string& text, size_t most);
// The item's icon picture name (its icon number in decimal); empty for an unknown item.
std::string PaidItemIcon(uint16_t itemId);
