// The check of the shipped dialog script: every number the game opens is
// there, in order and closed, with phrases of the speakers each screen knows,
// the phrase counts the story hooks need, known markup only, and every phrase
// fitting its cloud, frame or comic band when laid out by the printer with
// the real fonts. Used by the data tests.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// Character widths (codes 0..255) of FONT_COMIC and FONT_COMICS; none skips
// the fit checks.
struct TDialogLintFonts {
  const float* comic = nullptr;
  const float* comics = nullptr;
};

// Dialogs shown in levels (TDialogGame), by the comic, and in the village.
const std::vector<int>& LevelDialogIds();
const std::vector<int>& ComicDialogIds();
const std::vector<int>& VillageDialogIds();

// Problems found in the script bytes, one line each ("1004: ..."); empty
// when the script is fine.
std::vector<std::string> LintDialogScript(const std::string& bytes, const TDialogLintFonts& fonts);

}  // namespace velmora
