// Calls the story layer makes to the layers above it. Each is installed once
// by InstallStory (story_install.cpp), which keeps one a test has set; left
// empty, the story falls back as said beside it.
#pragma once

#include <functional>
#include <string>

namespace velmora {

// The current player's name for <Name> in dialogs. Installed by:
// InstallStory (the current profile's name). Empty, or a blank name: the
// default name (kDialogDefaultName in dialog_script.h).
extern std::function<std::string()> G_PlayerNameHook;

// Where a comic leads when it closes. Installed by: InstallStory
// (ComicsFinished: the village when it exists, else level 1 of the campaign).
// Empty: the comic just closes.
extern std::function<void()> G_ComicsFinishedHook;

}  // namespace velmora
