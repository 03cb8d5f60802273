// The automatic player: plays one level through the same pointer and button
// input a person gives (scripted input, never by moving the crane or the
// blocks itself), and ends the program when the level ends.
//
//   --bot win|idle|stack   the strategy
//   --level N --mode normal|relaxed
//   --max-minutes M        game minutes before giving up (default 10)
//   --record FILE          writes the run's input as a --script file
//
// Exit status: 0 won, 1 lost, 2 neither within the time, 3 the level could
// not be loaded. One JSON line on stdout: frames, game time, score,
// removals, best combo and the reason.
#pragma once

#include <string>

namespace velmora {

struct TAppOptions;

// Registers --max-minutes and --record (before the command line is read).
void InstallBot();
// True when the command line asks for the automatic player.
bool BotRequested(const TAppOptions& opts);
// Starts the level, plays it and returns the exit status (after the shell
// started).
int RunBot(const TAppOptions& opts);

// --- the decision of one frame (exposed for tests) ---
struct TBotInput {
  int dx = 0;         // pointer motion this frame
  int press1 = 0;     // button 1 goes down this frame
  int hold1 = 0;      // button 1 stays down (the ray)
  int press2 = 0;     // a right click
};
// The strategy's input for the current game state ("win", "idle", "stack").
TBotInput BotDecide(const std::string& strategy);
// Forgets the strategy's memory (waits, last drop).
void BotReset();
// The pointer motion that brings the connector at x with speed v toward
// target t (accelerating control).
int BotSteer(float x, float v, float t);

}  // namespace velmora
