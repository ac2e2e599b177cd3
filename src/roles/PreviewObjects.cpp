/*
 * Owns the shared preview figures and role images and publishes them through plain global
 * pointers. The globals only borrow: the unique pointers behind Owned hold the objects until
 * FreePreviewObjects.
 */
#include "roles/PreviewObjects.h"

#include <memory>

#include "characters/DZ_Human.h"
#include "roles/JK_RoleImage.h"

THuman* ShowHuman1 = nullptr;
THuman* ShowHuman2 = nullptr;
THuman* ShowHuman3 = nullptr;
TJK_RoleImage* ShowRoleImage1 = nullptr;
TJK_RoleImage* ShowRoleImage2 = nullptr;

namespace {

constexpr int32_t kPreviewObject = -1;

struct TPreviewObjects {
  std::unique_ptr<THuman> Humans[3];
  std::unique_ptr<TJK_RoleImage> Images[2];
};

TPreviewObjects& Owned() {
  static TPreviewObjects objects;
  return objects;
}

}  // namespace

void CreatePreviewObjects() {
  TPreviewObjects& owned = Owned();
  THuman** humans[] = {&ShowHuman1, &ShowHuman2, &ShowHuman3};
  for (int i = 0; i < 3; ++i) {
    // A filled global is left alone, so a repeated call keeps the pointers other code already
    // holds.
    if (*humans[i]) continue;
    owned.Humans[i] = std::make_unique<THuman>(kPreviewObject);
    *humans[i] = owned.Humans[i].get();
  }
  TJK_RoleImage** images[] = {&ShowRoleImage1, &ShowRoleImage2};
  for (int i = 0; i < 2; ++i) {
    if (*images[i]) continue;
    owned.Images[i] = std::make_unique<TJK_RoleImage>();
    *images[i] = owned.Images[i].get();
  }
}

void FreePreviewObjects() {
  // The globals are cleared before the objects die, so none points at a destroyed figure. A later
  // create call can then fill them again.
  ShowHuman1 = ShowHuman2 = ShowHuman3 = nullptr;
  ShowRoleImage1 = ShowRoleImage2 = nullptr;
  Owned() = TPreviewObjects{};
}
