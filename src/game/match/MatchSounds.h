#pragma once

/// The events that the match plays from the sound banks.
namespace MatchSounds {

inline constexpr const char* kTouch = "event:/音效/战斗音效/碰撞";
inline constexpr const char* kFlash = "event:/音效/战斗音效/闪现";
inline constexpr const char* kJump = "event:/音效/战斗音效/起跳";
inline constexpr const char* kCharge = "event:/音效/战斗音效/蓄力";

}  // namespace MatchSounds
