/*
 * Keeps the two high-score tables in G_ScoreTable, stores them in scores.dat and shows them in a
 * modal dialog. Reading parses the whole file into a separate table before replacing the live one,
 * so a damaged file never leaves half a table in memory. Each string on disk is a length followed
 * by per-character mask and encoded value pairs, which WriteString3 and ReadString3 mirror.
 * SubmitScore re-reads the file, enters the player's saved score with InsertScore and writes the
 * file back, and the dialog re-reads the file each time it opens.
 */
#include "menus/scores.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "content/draw_helpers.h"
#include "content/log.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "gui/gui_faces.h"
#include "gui/message_box.h"
#include "menus/complete_install.h"
#include "menus/level_record.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/text_wrap.h"

namespace velmora {

TScoreTable G_ScoreTable;

namespace {

// A score text is 1 to 10 decimal digits with a value that fits an int.
bool ValidScoreText(const std::string& s) {
  // At most 10 digits, so v stays far inside long long; "2147483648" passes the digit checks but
  // fails the INT_MAX test.
  if (s.empty() || s.size() > 10) return false;
  long long v = 0;
  for (unsigned char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v <= INT_MAX;
}

}  // namespace

TScoreTable TScoreTable::Defaults() {
  TScoreTable t;
  // Row i gets NORMAL 1100 - 100i and RELAXED 550 - 50i: i = 1 gives 1000 and 500, i = 8 gives 300
  // and 150.
  for (int i = 1; i <= kRows; ++i) {
    t.name[i - 1][0] = DefaultScoreName();
    t.score[i - 1][0] = std::to_string(1100 - 100 * i);
    t.name[i - 1][1] = DefaultScoreName();
    t.score[i - 1][1] = std::to_string(550 - 50 * i);
  }
  return t;
}

int TScoreTable::ScoreOf(int row, int column) const {
  if (row < 0 || row >= kRows || column < 0 || column > 1) return 0;
  const std::string& s = score[row][column];
  // The check comes before std::stoi, which would otherwise throw on text that is empty,
  // non-numeric or out of range.
  return ValidScoreText(s) ? std::stoi(s) : 0;
}

// --- scores.dat ---------------------------------------------------------------

std::string TScores::FilePath() {
  // With no data folder set, the file lands in the working directory.
  std::string dir = G_UserDataDir.empty() ? std::string(".") : G_UserDataDir;
  if (dir.back() != '/') dir += '/';
  return dir + "scores.dat";
}

void TScores::WriteString3(TStream& s, const std::string& text) {
  // Longer text is cut to 255 characters, the most ReadString3 accepts.
  const size_t n = std::min<size_t>(text.size(), 255);
  s.WriteInt((int32_t)n);
  for (size_t i = 0; i < n; ++i) {
    const int mask = Rand(1, 9);
    s.WriteByte((uint8_t)mask);
    // For 'A' (65) with mask 3 this writes 7*65 + 13*3 = 494.
    s.WriteInt(7 * (int)(unsigned char)text[i] + 13 * mask);
  }
}

bool TScores::ReadString3(TStream& s, std::string& out) {
  out.clear();
  const int32_t n = s.ReadInt();
  if (s.Failed() || n < 0 || n > 255) return false;
  const int64_t left = s.Size() - s.Pos();
  // Each character takes 5 bytes (mask byte plus int32), so a length the remaining bytes cannot
  // hold fails before anything is reserved.
  if ((int64_t)n * 5 > left) return false;
  out.reserve((size_t)n);
  for (int32_t i = 0; i < n; ++i) {
    const int mask = s.ReadByte();
    const int32_t v = s.ReadInt();
    if (s.Failed() || mask < 1 || mask > 9) return false;
    // Undoes the encoding: 494 with mask 3 gives 455, which divides by 7 to 65; a remainder or a
    // result above 255 marks damage.
    const int64_t code7 = (int64_t)v - 13 * mask;
    if (code7 < 0 || code7 % 7 != 0 || code7 / 7 > 255) return false;
    out.push_back((char)(unsigned char)(code7 / 7));
  }
  return true;
}

bool TScores::ParseScores(const uint8_t* data, size_t n, TScoreTable& out) {
  TMemoryStream s(data, n);
  TScoreTable t;
  // The order here (row, then column, then name before score) must match SerializeScores exactly.
  for (int r = 0; r < TScoreTable::kRows; ++r) {
    for (int c = 0; c < 2; ++c) {
      if (!ReadString3(s, t.name[r][c])) return false;
      if (!ReadString3(s, t.score[r][c]) || !ValidScoreText(t.score[r][c])) return false;
    }
  }
  // `out` is only assigned once every string has parsed.
  out = t;
  return true;
}

std::vector<uint8_t> TScores::SerializeScores(const TScoreTable& t) {
  TMemoryStream s;
  for (int r = 0; r < TScoreTable::kRows; ++r) {
    for (int c = 0; c < 2; ++c) {
      WriteString3(s, t.name[r][c]);
      WriteString3(s, t.score[r][c]);
    }
  }
  return s.Data();
}

bool TScores::WriteScores() {
  const auto bytes = SerializeScores(G_ScoreTable);
  // The folder is created first so a first run can write the file.
  if (!G_UserDataDir.empty()) CreateDir(G_UserDataDir);
  const std::string path = FilePath();
  if (!WriteFileAtomic(path, bytes.data(), bytes.size())) {
    LogWrite("Cannot write " + path + "; the previous high scores are kept", LOG_ERROR);
    return false;
  }
  return true;
}

void TScores::ReadScores() {
  const std::string path = FilePath();
  // Anything other than FileType 1 takes the missing-file path: defaults, then an attempt to write
  // them.
  if (FileType(path) != 1) {
    G_ScoreTable = TScoreTable::Defaults();
    WriteScores();  // when this fails the defaults stay in memory
    return;
  }
  std::vector<uint8_t> bytes;
  TScoreTable t;
  // A table is a few hundred bytes; anything far larger is not ours.
  const bool read = ReadFileBytes(path, bytes) && bytes.size() <= (1u << 16);
  if (read && ParseScores(bytes.data(), bytes.size(), t)) {
    G_ScoreTable = t;
    return;
  }
  LogWrite("scores.dat is damaged; it is kept as scores.dat.bad and the default high scores come back", LOG_ERROR);
  const std::string bad = path + ".bad";
  // std::rename over an existing file is implementation-defined, so any earlier .bad is deleted
  // first.
  std::remove(bad.c_str());
  if (std::rename(path.c_str(), bad.c_str()) != 0) LogWrite("Cannot keep " + bad, LOG_ERROR);
  G_ScoreTable = TScoreTable::Defaults();
  WriteScores();
}

bool InsertScore(TScoreTable& t, int column, const std::string& name, int score) {
  // An out-of-range column falls back to NORMAL.
  if (column < 0 || column > 1) column = 0;
  const std::string text = std::to_string(std::max(score, 0));
  for (int r = 0; r < TScoreTable::kRows; ++r)
    if (t.name[r][column] == name && t.score[r][column] == text) return false;
  // Equal scores go below the existing row. Example: a column of 1000 down to 300 and score 650
  // lands in row 4 (old 600), rows 4..6 move to 5..7 and 300 drops off. A negative score is never
  // entered, since ScoreOf never returns below 0.
  for (int r = 0; r < TScoreTable::kRows; ++r) {
    if (t.ScoreOf(r, column) < score) {
      for (int k = TScoreTable::kRows - 1; k > r; --k) {
        t.name[k][column] = t.name[k - 1][column];
        t.score[k][column] = t.score[k - 1][column];
      }
      t.name[r][column] = name;
      t.score[r][column] = text;
      return true;
    }
  }
  return false;
}

void SubmitScore() {
  if (!complete::HasCurrentPlayer()) return;
  TGameData* data = complete::CurrentPlayerData();
  if (!data) return;
  // Re-reading first means the entry goes into the table as stored on disk, not a stale copy in
  // memory.
  TScores::ReadScores();
  const int column = (G_Game && G_Game->GameMode == RELAXED) ? 1 : 0;
  // The saved score both chooses the row and is entered, so the table stays
  // in order whatever the live score of an unfinished level is.
  InsertScore(G_ScoreTable, column, complete::CurrentPlayerName(), data->Scores);
  TScores::WriteScores();
  TLevelRecord::Save();
}

// --- the dialog -------------------------------------------------------------------

namespace {

// Layout on the panel (our panel is 330 wide; rows sit inside its frame).
constexpr int kTitleY = 62;
// Eight rows between the title and the OK button (the last row used to sit
// under the button).
constexpr int kRowY0 = 68, kRowStep = 32;
// On a 330-wide panel the score box starts at x 190, leaving names 130 pixels.
constexpr int kRankX = 32, kNameX = 52, kScoreRight = 30, kScoreBox = 110;

}  // namespace

std::shared_ptr<TScores> ShowScores() {
  complete::EnsureResources();
  auto d = std::make_shared<TScores>();
  TImageRef panel = GuiImage("IMAGE_SCORES_FRAME");
  d->SetImage(panel ? panel : MakePanel(330, 450));
  d->Fadeable = 1;
  d->Modal = 1;
  d->SlideSound = 1;
  // Starts just above the screen, horizontally centred, so it slides down into view.
  d->SetPosition((float)(G_VirtualCentreX - d->_width / 2), (float)-d->_height);
  G_WidgetManager.AddWidget(d);
  d->StartShow();
  return d;
}

void TScores::StartShow() {
  // Each opening shows the tables as currently stored.
  ReadScores();
  TDialogStatic::StartShow();
}

void TScores::AddedToManager() {
  TWidgetRef self = shared_from_this();
  Button_OK = CreateStripButton("IMAGE_GUI_BT_OK", Button_OK_ID, self);
  auto arrow = [&](const char* img, const char* over, int id) {
    TImageRef face = GuiImage(img);
    // A missing arrow picture falls back to a blank 40 by 40 panel so the button still exists.
    if (!face) face = MakePanel(40, 40);
    auto b = CreateButton(0, 0, face, "", id, self, 2, 2);
    b->OverImage = GuiImage(over);
    return b;
  };
  ArrowL = arrow("IMAGE_GUI_ARROWL", "IMAGE_GUI_ARROWL_ON", ArrowL_ID);
  ArrowR = arrow("IMAGE_GUI_ARROWR", "IMAGE_GUI_ARROWR_ON", ArrowR_ID);
  G_WidgetManager.AddWidget(Button_OK);
  G_WidgetManager.AddWidget(ArrowL);
  G_WidgetManager.AddWidget(ArrowR);
  Normal = GuiImage("IMAGE_SCORES_Normal");
  Relaxed = GuiImage("IMAGE_SCORES_Relaxed");
  PlaceButtons();
}

void TScores::PlaceButtons() {
  // Positions are cut to whole pixels; OK is centred 22 pixels above the panel's bottom, the
  // arrows sit outside its left and right edges.
  if (Button_OK) Button_OK->SetPosition((float)(int)(_x + (_width - Button_OK->_width) / 2), (float)(int)(_y + _height - Button_OK->_height - 22));
  if (ArrowL) ArrowL->SetPosition((float)(int)(_x - 45), (float)(int)(_y + 200));
  if (ArrowR) ArrowR->SetPosition((float)(int)(_x + _width + 5), (float)(int)(_y + 200));
}

void TScores::HandleKeys() {
  if (KeyHit(KEY_ESCAPE)) DePress(Button_OK_ID);
}

void TScores::DePress(int id) {
  if (closed_) return;
  if (id == ArrowL_ID || id == ArrowR_ID) {
    // The arrows toggle between the tables without closing the dialog.
    state = 1 - state;
    return;
  }
  // Presses during the hide animation are ignored so it cannot close twice.
  if (Updater && Updater->IsHiding()) return;
  TDialogStatic::DePress(id);
}

void TScores::RemovedFromManager() {
  // removed_ makes a repeated removal a no-op; closed_ stops later presses reaching DePress.
  if (removed_) return;
  removed_ = true;
  closed_ = true;
  RemoveControl(Button_OK);
  RemoveControl(ArrowL);
  RemoveControl(ArrowR);
  FlushKeys();
  G_Mouse.Flush();
}

void TScores::Draw() {
  TGraphicsStateGuard guard;
  DrawImage(Image, 0, 0);
  const TImageRef title = state == 0 ? Normal : Relaxed;
  if (title) {
    // A title without a centred handle is centred here.
    const float hx = title->HandleX(), hy = title->HandleY();
    DrawImage(title, _width / 2.0f - title->Width() / 2.0f + hx, kTitleY - title->Height() / 2.0f + hy);
  }
  TImageFontRef font = GuiFont("FONT_HIGH_SCORES");
  SetImageFont(font);
  if (IsFallbackFont(font)) SetColor(0x4A, 0x35, 0x20);
  const float scoreX = (float)(_width - kScoreRight - kScoreBox);
  for (int i = 1; i <= TScoreTable::kRows; ++i) {
    // Row i sits at 68 + 32i: 100 for the first, 324 for the eighth.
    const float y = (float)(kRowY0 + kRowStep * i);
    const int row = i - 1;
    DrawText(std::to_string(i), (float)kRankX - TextWidth(std::to_string(i)) / 2, y);
    std::string name = G_ScoreTable.name[row][state];
    // Keep long names clear of the score column.
    while (name.size() > 1 && TextWidth(name) > scoreX - kNameX - 8) name.pop_back();
    DrawText(name, (float)kNameX, y);
    // ScoreOf shows 0 for unreadable text instead of failing.
    DrawTextWrapped(scoreX, y, FormatThousands(G_ScoreTable.ScoreOf(row, state)), (float)kScoreBox, 2, 1);
  }
}

}  // namespace velmora
