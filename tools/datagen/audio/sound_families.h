// Every sound effect belongs to one loudness family; the sounds of a family
// are matched on their loudest 400 ms window (K-weighted, see loudness.h)
// to the family's target, so that a click never jumps out over another
// click and a big event always stands above the game's own noises.
// Header-only: the generator matches with it, the media test checks with it.
#pragma once

#include <map>
#include <string>

namespace velmora::datagen {

enum class SoundFamily { Interface, GameEvent, BigEvent };

// The loudest-window level every sound of a family is matched to (LUFS).
inline double FamilyTargetLufs(SoundFamily f) {
  switch (f) {
    case SoundFamily::Interface: return -19.0;
    case SoundFamily::GameEvent: return -15.0;
    case SoundFamily::BigEvent: return -12.0;
  }
  return -15.0;
}

inline const char* FamilyName(SoundFamily f) {
  switch (f) {
    case SoundFamily::Interface: return "interface";
    case SoundFamily::GameEvent: return "game event";
    case SoundFamily::BigEvent: return "big event";
  }
  return "?";
}

// How far a sound may sit from its family's target (dB).
constexpr double kFamilyToleranceDb = 2.0;

// Laptop speakers give little below a few hundred hertz: at least this share
// of every sound's energy lies at or above kAudibleFromHz.
constexpr double kAudibleFromHz = 500.0;
constexpr double kAudibleShareFloor = 0.25;

// The family of every sound id (without the "SOUND_" prefix).
inline const std::map<std::string, SoundFamily>& SoundFamilies() {
  using F = SoundFamily;
  static const std::map<std::string, SoundFamily> table = {
      // Interface clicks, slides and text.
      {"BT_CLICK", F::Interface},
      {"COMICS_CLICK", F::Interface},
      {"DIALOG_PRINT", F::Interface},
      {"FLYING_TEXT", F::Interface},
      {"SCORE_COUNT", F::Interface},
      {"SLIDE_IN", F::Interface},
      {"SLIDE_OUT", F::Interface},
      // Game events: what the pile, the crane and the village do.
      {"BLOCK_ARMOR", F::GameEvent},
      {"BLOCK_ICE", F::GameEvent},
      {"BLOCK_RELEASE", F::GameEvent},
      {"BLOCK_REMOVE_01", F::GameEvent},
      {"BLOCK_REMOVE_02", F::GameEvent},
      {"BLOCK_REMOVE_03", F::GameEvent},
      {"BLOCK_REMOVE_04", F::GameEvent},
      {"BONUS_RESIZE", F::GameEvent},
      {"BRICK_FALL", F::GameEvent},
      {"BUILD_ROAD", F::GameEvent},
      {"BUILD_START", F::GameEvent},
      {"CHEST", F::GameEvent},
      {"CHEST_COINS", F::GameEvent},
      {"CLOCK_WARNING", F::GameEvent},
      {"COMICS_STONE_01", F::GameEvent},
      {"COMICS_STONE_02", F::GameEvent},
      {"COMPLETE_CLOCK", F::GameEvent},
      {"COMPLETE_COINS", F::GameEvent},
      {"FLOOR", F::GameEvent},
      {"PARAZITE_CAPTURE", F::GameEvent},
      {"PARAZITE_CLICK", F::GameEvent},
      {"PARAZITE_REMOVE", F::GameEvent},
      {"PARAZITE_REMOVE_VILLAGE", F::GameEvent},
      {"PUSHER", F::GameEvent},
      {"RAY", F::GameEvent},
      {"RAY_END", F::GameEvent},
      {"RAY_START", F::GameEvent},
      {"RED_LINE", F::GameEvent},
      {"REDLINE_WARNING", F::GameEvent},
      {"THERMOMETER", F::GameEvent},
      {"TROLLEY_OUT", F::GameEvent},
      // Big events: explosions, bosses, portals, rewards.
      {"BONUS_EXPLOSION", F::BigEvent},
      {"BONUS_PARABOMB", F::BigEvent},
      {"BOSS", F::BigEvent},
      {"BRICK_EXPLOSION", F::BigEvent},
      {"COMICS_EXPLOSION", F::BigEvent},
      {"COMPLETE_STARS", F::BigEvent},
      {"PORTAL", F::BigEvent},
      {"TROPHY", F::BigEvent},
  };
  return table;
}

}  // namespace velmora::datagen
