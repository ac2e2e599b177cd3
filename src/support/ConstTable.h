#pragma once
// Bounds-checked reading of the built-in constant tables. Their indexes often come from
// server messages and data files (career numbers, skill kinds, prize numbers, revive
// classes); an index outside a table yields the all-zero record or the empty text, the
// same "none" that index 0 of most tables stands for, instead of a read past the end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

template <typename T, std::size_t N>
constexpr T TableEntry(const T (&table)[N], std::int64_t index) {
  return index >= 0 && static_cast<std::uint64_t>(index) < N ? table[index] : T{};
}

template <typename T, std::size_t N>
constexpr T TableEntry(const std::array<T, N>& row, std::int64_t index) {
  return index >= 0 && static_cast<std::uint64_t>(index) < N ? row[index] : T{};
}

// A copy of a text table's entry; empty outside the table.
template <std::size_t N>
std::string TableText(const std::string_view (&table)[N], std::int64_t index) {
  return std::string(TableEntry(table, index));
}
