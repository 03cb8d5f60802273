// The test mode of one run: the scripted input, the grabs and the probe
// file. StartShell sets it up from the command line; the frame loop runs its
// two frame hooks.
#pragma once

#include <string>

namespace velmora {

// Reads and parses the script file `path`; relative grab files are taken
// from the script's folder. False with a message in `error`.
bool LoadTestScript(const std::string& path, std::string& error);
// Scripted input due at the start of the frame, and the close request of
// --frames.
void TestModeFrameStart();
// The grabs of the frame, then a probe line (every --probe-every frames).
void TestModeFrameEnd();
// Forgets the script, the pending releases, the grabs and the close request.
void ResetTestMode();

// Opens the probe file (one JSON line of state per frame); false when it
// cannot be written.
bool OpenProbe(const std::string& path);
// Writes one probe line, with "event" first when given; nothing without a
// probe file.
void WriteProbe(const char* event);
// Writes the "exit" line and closes the probe file (nothing when none is open).
void CloseProbe();

// Installs the services and the lower layers' hooks of the program
// (shell_wiring.cpp).
void InstallShellServices();

}  // namespace velmora
