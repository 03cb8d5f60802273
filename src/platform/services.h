// The few services every layer reaches: the game clock, playing a sound, the
// log, the message box and the random stream. They live here, in the lowest
// layer that needs them, so content, physics, effects and the shell all call
// the same functions. Each field has a working default; the shell installs
// the program's own once at start-up (SetServices), tests install theirs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velmora {

struct TServices {
  // The game clock in ms (G_Now once the shell runs). Default: 0, the clock
  // stands still.
  std::function<int()> Now{};
  // Plays a sound by identifier; `offset` is the stereo position (-1 left ..
  // 1 right), `overlap` lets it start again while it still plays. Default:
  // silence.
  std::function<void(const std::string& id, float offset, int overlap)> PlaySound{};
  // Records a problem line (bad files, failed device openings). Default:
  // one line on stderr.
  std::function<void(const std::string& text)> Log{};
  // Shows a modal message box. Default: the platform's box, or stderr when
  // none can show (headless runs). Whoever installs another also logs it.
  std::function<void(const std::string& title, const std::string& text)> MessageBox{};
  // The random stream every Rand/RndF draws from: 32 random bits a call.
  // Default: the seeded generator of random.h (SeedRnd).
  std::function<uint32_t()> Random{};
};

// The installed services; every field is callable.
const TServices& Services();
// Installs `services`; a field left empty takes its default.
void SetServices(TServices services);
// Puts every default back (tests).
void ResetServices();

// The defaults, for an installer that wraps one of them.
void NativeMessageBox(const std::string& title, const std::string& text);
uint32_t BuiltInRandom();

// Short forms of the calls above.
inline int ServiceNow() { return Services().Now(); }
inline void ServicePlaySound(const std::string& id, float offset = 0, int overlap = 1) {
  Services().PlaySound(id, offset, overlap);
}

}  // namespace velmora
