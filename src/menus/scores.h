// The high-score tables (scores.dat) and the dialog that shows them.
//
// scores.dat holds 8 rows; each row the NORMAL name, the NORMAL score, the
// RELAXED name and the RELAXED score, every one written as a scrambled
// string (WriteString3), the scores as decimal text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "gui/button_widget.h"
#include "gui/dialog_static.h"

namespace velmora {

// The two tables: row 0..7, column 0 NORMAL, 1 RELAXED.
struct TScoreTable {
  static constexpr int kRows = 8;
  std::string name[kRows][2];
  std::string score[kRows][2];  // decimal text
  // The defaults: generated names, NORMAL 1000 down to 300, RELAXED 500 down to 150.
  static TScoreTable Defaults();
  // The score of a row as a number (0 for anything unreadable).
  int ScoreOf(int row, int column) const;
};

extern TScoreTable G_ScoreTable;

class TScores : public TDialogStatic {
 public:
  TImageRef Normal, Relaxed;  // title pictures
  int state = 0;              // table shown: 0 NORMAL, 1 RELAXED
  static constexpr int Button_OK_ID = 1, ArrowL_ID = 2, ArrowR_ID = 3;
  TButtonWidgetRef Button_OK, ArrowL, ArrowR;

  // --- scores.dat ---
  // Reads the tables. A missing file is created with the defaults first; a
  // damaged one is kept beside as "scores.dat.bad" and the defaults come back.
  static void ReadScores();
  // Writes the tables (through a temporary file). False when it failed (logged).
  static bool WriteScores();
  // A scrambled string: int32 length, then per character a mask byte 1..9 and
  // an int32 7 * code + 13 * mask.
  static void WriteString3(TStream& s, const std::string& text);
  // Reads one; false for a damaged string (bad length, mask or code).
  static bool ReadString3(TStream& s, std::string& out);
  static std::string FilePath();
  // Pure format (tests, fuzzing): false when the bytes are not a valid table.
  static bool ParseScores(const uint8_t* data, size_t n, TScoreTable& out);
  static std::vector<uint8_t> SerializeScores(const TScoreTable& t);

  void AddedToManager() override;
  void RemovedFromManager() override;
  void StartShow() override;
  void Draw() override;
  void DePress(int id) override;

 protected:
  void PlaceButtons() override;
  void HandleKeys() override;

 private:
  bool removed_ = false;
};

// Opens the high-score dialog (main menu's scores button).
std::shared_ptr<TScores> ShowScores();
// Enters the current player's saved score into the table of the current mode
// and writes the tables and the level records. Nothing without a player.
void SubmitScore();
// The entry rule on its own: name and score go above the first row of
// `column` with a lower score, rows below move down; nothing when the same
// name already stands there with the same score. True when the table changed.
bool InsertScore(TScoreTable& t, int column, const std::string& name, int score);

}  // namespace velmora
