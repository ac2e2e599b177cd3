#pragma once
// The role preview of the character creation: a player figure walking on the spot, its
// body, look layer and worn equipment drawn in layers from the role sprite sets, and a
// second figure drawn as a portrait when asked.
#include <cstdint>
#include <memory>

#include "ui/se_UI.h"

class THuman;

class TJK_RoleImage : public TSe_GrBasic {
 public:
  TJK_RoleImage();
  ~TJK_RoleImage() override;

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  THuman& Main() { return *main_; }
  THuman& Second() { return *second_; }

  uint8_t MouseOver = 0;
  uint8_t PortraitFlag = 0;

 private:
  std::unique_ptr<THuman> main_;
  std::unique_ptr<THuman> second_;
};
