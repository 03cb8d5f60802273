// scores.dat: any bytes either parse into a table whose every score reads as
// a number, or are refused; a parsed table writes back to bytes that parse
// to the same table.
#include <cstdint>
#include <cstdlib>

#include "menus/scores.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TScoreTable t;
  if (!TScores::ParseScores(data, size, t)) return 0;
  for (int r = 0; r < TScoreTable::kRows; ++r)
    for (int c = 0; c < 2; ++c) {
      if (t.name[r][c].size() > 255 || t.score[r][c].empty() || t.score[r][c].size() > 10) std::abort();
      if (t.ScoreOf(r, c) < 0) std::abort();
    }
  const auto bytes = TScores::SerializeScores(t);
  TScoreTable back;
  if (!TScores::ParseScores(bytes.data(), bytes.size(), back)) std::abort();
  for (int r = 0; r < TScoreTable::kRows; ++r)
    for (int c = 0; c < 2; ++c)
      if (back.name[r][c] != t.name[r][c] || back.score[r][c] != t.score[r][c]) std::abort();
  InsertScore(back, 0, "Fuzz", 12345);
  return 0;
}
