// Start-up of the story: the dialog script, the level dialogs the session
// asks for (G_GameHooks.ShowStoryDialog / StoryDialogOpen), the comic screen
// (TScreen::Comics) and the developer option "--comic".
#pragma once

namespace velmora {

// Installs the story's hooks and screen. Call once before the command line
// is read. The dialog script is read on first use.
void InstallStory();

// Reads data/lang/Dialogs.dat unless it was read already (or `force`).
void EnsureDialogsLoaded(bool force = false);

}  // namespace velmora
