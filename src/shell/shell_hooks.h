// Calls the shell makes to the layers above it, and the few seams tests
// replace. Each names who installs it; left empty, the shell takes its plain
// path and never stalls. The clock, sounds, log, message box and random
// stream are services (platform/services.h), not hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/stream.h"
#include "platform/audio.h"
#include "platform/graphics.h"

namespace velmora {

class TImage;

// A cursor picture found by name: a still image, or an animation given as
// update and draw functions. Empty when the name is unknown.
struct TCursorPicture {
  std::shared_ptr<TImage> image;
  std::function<void(float dt)> update;
  std::function<void(float x, float y)> draw;
  bool Empty() const { return !image && !draw; }
};

// --- start-up (app.h) ---
// Later start-up steps after the display opened: resources, options,
// screens. Installed by the menus (startup.cpp) and the story
// (story_install.cpp), each calling the one before it.
extern std::function<void()> G_AfterStartHook;
// Loads the saved options into the option globals. Installed by the menus
// (options.cpp, startup.cpp); empty, the defaults stay.
extern std::function<void()> G_LoadOptionsHook;

// --- frame loop (frame.h) ---
// Runs at the top of every pass of the main loop. Installed by the demo
// scene (Escape ends it); empty in the game.
extern std::function<void()> G_EachFrameHook;
// Runs at the start of every frame before anything else. Installed by the
// test mode (scripted input, shell_wiring.cpp) and the automatic player
// (bot.cpp), which calls the one before it.
extern std::function<void()> G_FrameStartHook;
// Runs after the frame was presented. Installed by the test mode (grabs and
// probe lines), the automatic player and the start-up screens.
extern std::function<void()> G_FrameEndHook;
// Enters the current player's result into the score table and saves it; run
// by the exit sequence. Installed by the menus (complete_install.cpp).
extern std::function<void()> G_SubmitScoreHook;
// The text of the pause overlay. Installed by the shell's wiring (text 44 of
// the string table); empty, "Paused".
extern std::function<std::string()> G_PauseTextHook;
// The font of the pause overlay. Installed by the shell's wiring ("FONT_HI");
// empty, the built-in font.
extern std::function<TImageFontRef()> G_PauseFontHook;
// Ends the process with a status. Default: flushes output and ends at once;
// the test mode installs one that writes the last probe line first; tests
// replace it.
extern std::function<void(int)> G_ExitProcessHook;

// --- sound and music (sound.h) ---
// The sound of an identifier (none when unknown). Installed by the shell's
// wiring from the resource manager.
extern std::function<TSoundRef(const std::string& id)> G_SoundLookupHook;
// The music path of an identifier ("" when unknown). Installed by the
// shell's wiring from the resource manager.
extern std::function<std::string(const std::string& id)> G_MusicLookupHook;
// Opens a music path. Default: the data files (sound.cpp); tests replace it.
extern std::function<TStreamRef(const std::string& path)> G_MusicOpenHook;
// Starts a music stream on the mixer. Default: PlayMusicStream; tests
// replace it.
extern std::function<TChannel(const TStreamRef& stream, bool loop, bool paused)> G_MusicStartHook;

// --- pointer (mouse.h) ---
// Looks a cursor picture up by name. Installed by the shell's wiring from the
// resource manager, and by the demo scene.
extern std::function<TCursorPicture(const std::string& name)> G_CursorLookupHook;

}  // namespace velmora
