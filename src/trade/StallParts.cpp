#include "trade/StallParts.h"

TSe_Editor* MakeStallPriceBox(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t width,
                              bool readOnly) {
  auto* box = TSe_GrBasic::Create<TSe_Editor>(owner);
  box->SetPosition(x, y);
  box->SetSize(width, 14);
  box->SetCharFilter(TSe_Editor::kDigitsOnly);
  box->SetAlignment(TSe_Editor::kAlignRight);
  box->SetMaxLength(kStallPriceDigits);
  box->SetText("0");
  box->ReadOnly = readOnly;
  return box;
}

std::optional<int64_t> StallBoxPrice(const TSe_Editor& box) {
  if (box.Text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : box.Text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return std::nullopt;
  }
  return value;
}
