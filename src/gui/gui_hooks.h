// What the GUI controls need from the menus above them. The menus install
// these at start-up; every hook may be left empty (then the box does the
// least: nothing is created, no list reopens).
#pragma once

#include <functional>
#include <string>

namespace velmora {

// Opens the player list dialog (after a message box with options 1, and
// when an input box closes).
extern std::function<void()> G_OpenPlayerListHook;
// True when a profile named `name` exists already (any letter case).
extern std::function<bool(const std::string& name)> G_ProfileExistsHook;
// Creates and selects the profile `name` (always a safe name of 1 to 8
// letters and digits) and greets the player on the main menu.
extern std::function<void(const std::string& name)> G_NewProfileHook;
// The new-player name box has gone: the main menu takes input again.
extern std::function<void()> G_NameBoxClosedHook;
// Text number `n` of the string table ("" when unknown); when empty, the
// loaded string table G_StringDat is read.
extern std::function<std::string(int n)> G_GuiTextHook;

// Text #n through G_GuiTextHook, else G_StringDat, else `fallback`.
std::string GuiText(int n, const std::string& fallback);

// Puts every hook back to empty (tests).
void ResetGuiHooks();

}  // namespace velmora
