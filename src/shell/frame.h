// The frame loop: the game clock, frame pacing, the focus watch with its
// pause overlay, F12 screenshots and the exit sequence.
//
// All game logic runs in frame units: dt = 1 means one sixtieth of a second.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/list.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/timer.h"
#include "shell/shell_hooks.h"

namespace velmora {

class TFade;

// Frame-time factor for the current frame.
class TFrameSync {
 public:
  float dt = 1;
  int UpdTime = 0;
  int DataTime = 5000;
  int DelayTime = 200;
  int64_t InitTime = 0;
  float TargetFPS = 60;

  // Remembers the current time as the creation time.
  void Init();
  // dt = TargetFPS / G_FPSCounter.FPS, or 1 when FPS is 0.
  void Update();
};

// Frames per second: FPS is the rate of the last frame, averageFPS the frames
// counted in the last full second.
class TFPSCounter {
 public:
  int64_t FPS_time = 0;
  int FPS = 75;
  int FPS_counter = 0;
  int averageFPS = 0;
  int st = 0;

  // Counts one frame.
  void GetFPS();
};

extern TFrameSync G_FrameSync;
extern TFPSCounter G_FPSCounter;
extern TTimerRef G_FrameTimer;            // 55 Hz pacing
extern std::shared_ptr<TFade> G_Fade;     // black full-screen fade (pause, exit)
extern TImageRef G_SuspendImage;          // what frames show while suspended
extern TImageRef G_ResumeImage;           // the picture at the moment of suspension
extern int64_t G_FrameNumber;             // frames run so far (the first frame is 1)

// Every pass of RunMainLoop runs G_EachFrameHook, watches the focus
// (WatchFocus) and answers a close request with the exit sequence (ExitGame);
// the frame's own hooks are in shell_hooks.h.

// Runs frames until the process ends.
void RunMainLoop();
// One frame: clock, pacing, mouse, dt, widgets, cursor, events, F12, flip.
// Also called by modal waits, so the world keeps moving beneath a dialog.
void RunFrame();
// The exit sequence: fade out, log the play time, submit the score, close the
// log, end the process.
void ExitGame();
// The focus watch: suspends on focus loss or minimising, resumes on return.
void WatchFocus();
// 1: remember the time focus was lost, darken a still picture of the screen;
// 0: remove the suspended time from the clock and fade back.
void SuspendOverlay(int s);
// Writes the canvas to <screenshot folder>/N.bmp, N the smallest free number
// from 0. Returns the path written, "" when nothing was written.
std::string SaveScreenshot();
// The folder screenshots go to ("<user folder>/Screenshots").
extern std::string G_ScreenshotDir;

// True once the program should stop running frames (exit started). Modal
// waits stop waiting then.
bool FrameLoopShouldStop();

// Fixed-step clock for the test mode: every frame advances exactly 1000/60 ms
// and dt is exactly 1.
void SetFixedFrameTime(bool on);
bool FixedFrameTime();
// Test mode (--no-draw): frames run the logic, the input and the hooks but
// draw and present nothing (grabs then show an empty canvas).
void SetSkipDrawing(bool on);
bool SkipDrawing();

// Puts the frame-loop state back to its start (tests).
void ResetFrameLoop();

}  // namespace velmora
