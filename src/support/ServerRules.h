#pragma once
// Rules that would depend on the game server: whether a scene or a server has a rule of its
// own, and a server's display name. This client knows no such rules, so every caller takes
// its ordinary path.
#include <cstdint>
#include <string>

// What every caller passes as `Context`; nothing changes it.
inline constexpr std::int32_t ServerRuleContext = 0;

// Always false: no scene has a server rule.
bool IsServerSceneRule(std::int32_t Context, std::uint16_t SceneId);
// Always false: no server has a rule (trading is never forbidden by the server number).
bool IsServerNumberRule(std::int32_t Context, std::uint16_t ServerNumber);
// Always empty: callers fall back to naming a server by its number.
std::string GetServerName(std::int32_t Context, std::int32_t ServerNumber, std::uint8_t NameKind);
