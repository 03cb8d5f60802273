// Every sound effect belongs to one loudness family; the sounds of a family
// are matched on their short-term level, the loudest 50 ms RMS (see
// loudness.h), to the family's target, so that a click never jumps out over
// another click and a big event stands a little above the game's own
// noises, while the whole set stays within kSetSpreadDb.
// Header-only: the generator matches with it, the media test checks with it.
#pragma once

#include <map>
#include <set>
#include <string>

namespace velmora::datagen {

enum class SoundFamily { Interface, GameEvent, BigEvent };

// The loudest 50 ms RMS every sound of a family is matched to (dBFS).
inline double FamilyTargetRmsDb(SoundFamily f) {
  switch (f) {
    case SoundFamily::Interface: return -15.0;
    case SoundFamily::GameEvent: return -12.5;
    case SoundFamily::BigEvent: return -10.5;
  }
  return -17.0;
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
constexpr double kFamilyToleranceDb = 1.0;
// The widest spread of the loudest 50 ms RMS over the whole set (dB).
constexpr double kSetSpreadDb = 8.0;

// Laptop speakers give little below a few hundred hertz: at most this share
// of a sound's energy lies below kLowBelowHz, except for the sounds meant to
// rumble.
constexpr double kLowBelowHz = 500.0;
constexpr double kLowShareCeiling = 0.60;

// The sounds whose weight is the point (the boss's roar, the explosion of
// the story's comic): they may keep more of their energy low.
inline bool IsMeantToRumble(const std::string& id) {
  static const std::set<std::string> rumble = {"BOSS", "COMICS_EXPLOSION"};
  return rumble.count(id) != 0;
}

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
