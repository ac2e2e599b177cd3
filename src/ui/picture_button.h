#pragma once
// The picture button most windows make: a fixed button whose picture holds its states in rows
// of Width x Height under each other (up, hover, pressed; the button picks the row), placed at
// (Left, Top) of its owner. Windows share this one maker; a window that needs more of a
// button (a tag, a name, a caption) sets it on the button this answers.
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

// Made as a child of Owner. Click runs on a mouse-up over the button; the hint shows only
// when it is not empty.
TSe_FixedButton* MakePictureButton(TSe_GrBasic& Owner, const std::string& Picture, int32_t Left,
                                   int32_t Top, int32_t Width, int32_t Height,
                                   TNotifyEvent Click = nullptr, const std::string& Hint = {});
