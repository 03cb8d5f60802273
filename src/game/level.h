// TLevel: level numbering, the description of the loaded level (G_Level)
// and the assembly of a stage from a level archive "data/levels/levelNNN.lvl".
//
// The archive's members are opened through TPak::PakSmall: a loose file (or
// an entry of the main archive) with the same path wins over the member.
// Every error is written to the log; a level whose files are missing or
// damaged is refused (Load returns 0 and LastError says why), never a crash.
#pragma once

#include <memory>
#include <string>

#include "core/stream.h"

namespace velmora {

class TLevel {
 public:
  std::string tileset = "Desert";
  int num = 1;
  int stage = 1;
  int time = 90000;
  int gametype = 1;
  int blocks = 50;
  int water = 0;
  int waterlevel = 100;
  int GenTime = 0;
  int parazite = 0;

  // The background picture of the level being played (set by SetLevel).
  std::string Background = "IMAGE_BACK";
  // Why the last Load refused the level ("" after a successful load).
  std::string LastError;

  // "data/levels/level007.lvl" and its base "data/levels/level007" (n is
  // written with three digits).
  static std::string FileName(int n);
  static std::string BaseName(int n);
  // The background identifier of level n.
  static std::string BackgroundOf(int n);

  // Counts the consecutive level files from level 1 and fills G_LevelInfo
  // for every existing level. Returns G_LevelCount (1 + levels found).
  static int CountLevels();
  // 1 desert, 2 snow, 0 unknown (level 32 is always 1).
  static int GetIsland(int n);
  // The stage of level n (see GetInfo for levels past the last).
  static int GetStage(int n);
  // Column 0: stage; column 1: island.
  static int GetInfo(int n, int column);
  // Makes n the level of G_Game: Level, Stage, Round, background.
  static void SetLevel(int n);
  static int NextLevel();
  // The first level of the current stage (custom: the current level).
  static int PrevLevel();

  // Reads a description (line form / tree form); 0 on a missing stream or a
  // wrong first tag (the fields keep their values).
  int LoadLevel(const TStreamRef& s);
  int LoadLevelNew(const TStreamRef& s);
  // Assembles the stage of level n. 1 when the stage is ready; 0 when the
  // level is refused (its archive, description, world or blocks missing or
  // damaged) and the stage is left empty.
  int Load(int n);
  // The same as Load (the name the session uses).
  int LoadLevel(int n) { return Load(n); }
};

}  // namespace velmora
