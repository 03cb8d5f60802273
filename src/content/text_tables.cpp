/*
 * Reads text files from the data folder and turns them into the game's string tables.
 * TextFileReader looks for a byte-order mark, skips it and wraps the stream in a TTextStream. The
 * TTextStream reads 16 KiB blocks, decodes one character at a time and returns lines whose
 * characters are single bytes. ReadNumberedTable puts each line into the slot named by its leading
 * number, and TStrings keeps every line of its phrase files to pick from at random. The results
 * sit in the globals G_StringDat, G_TrophyDat, G_UpgradesDat and G_Strings, filled by
 * LoadNumberedTexts and LoadStrings and emptied by ResetTextTables.
 */
#include "content/text_tables.h"

#include "content/data_file.h"
#include "content/log.h"
#include "content/xml.h"
#include "core/bytes.h"
#include "platform/random.h"

namespace velmora {

std::vector<std::string> G_StringDat;
std::vector<std::string> G_TrophyDat;
std::vector<std::string> G_UpgradesDat;
// Starts as an empty object, so G_Strings is not null before LoadStrings runs; ResetTextTables
// swaps in a fresh one, and code still holding the old pointer keeps the old lists.
TStringsRef G_Strings = std::make_shared<TStrings>();

void ResetTextTables() {
  G_StringDat.clear();
  G_TrophyDat.clear();
  G_UpgradesDat.clear();
  G_Strings = std::make_shared<TStrings>();
}

// ---- Decoding ----

TTextStream::TTextStream(TStreamRef stream, int encoding) : s_(std::move(stream)), encoding_(encoding) {}

int TTextStream::NextByte() {
  if (pos_ >= buf_.size()) {
    if (!s_) return -1;
    // A block of up to 16 KiB is read at once; resizing to the count actually read keeps pos_
    // inside the real data, and a zero count marks the end.
    buf_.resize(16 * 1024);
    size_t n = s_->Read(buf_.data(), buf_.size());
    buf_.resize(n);
    pos_ = 0;
    if (n == 0) return -1;
  }
  return buf_[pos_++];
}

int32_t TTextStream::NextChar() {
  int b0 = NextByte();
  if (b0 < 0) return -1;
  switch (encoding_) {
    case ENC_UTF16BE:
    case ENC_UTF16LE: {
      int b1 = NextByte();
      if (b1 < 0) return '?';  // odd final byte
      // Example: bytes 00 E9 in ENC_UTF16BE give 0xE9 (233), which ReadLine stores as that byte; a
      // code such as 0x4E2D is above 255 and becomes '?'.
      int32_t u = encoding_ == ENC_UTF16BE ? (b0 << 8 | b1) : (b1 << 8 | b0);
      if (u >= 0xD800 && u <= 0xDBFF) {
        // A high surrogate: the pair is one character above 255; a lone
        // surrogate is one unknown character. Either way "?".
        return '?';
      }
      if (u >= 0xDC00 && u <= 0xDFFF) return -2;  // low half of a pair already reported
      return u;
    }
    case ENC_UTF8: {
      if (b0 < 0x80) return b0;
      // The lead byte sets the continuation count: 110xxxxx one, 1110xxxx two, 11110xxx three; a
      // stray continuation byte (0x80-0xBF) gives -1 and so '?'.
      int extra = b0 >= 0xF0 && b0 < 0xF8 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
      if (extra < 0 || b0 >= 0xF8) return '?';
      // Keeps only the lead byte's payload bits: 0x1F, 0x0F or 0x07. Example: C3 A9 gives 0x03,
      // then (0x03 << 6) | 0x29 = 0xE9.
      int32_t u = b0 & (0x3F >> extra);
      for (int i = 0; i < extra; ++i) {
        if (pos_ >= buf_.size()) {
          // Refill without losing the lead byte's context.
          int b = NextByte();
          if (b < 0) return '?';
          --pos_;
        }
        int b = buf_[pos_];
        if ((b & 0xC0) != 0x80) return '?';  // a broken sequence: the byte starts the next character
        ++pos_;
        u = (u << 6) | (b & 0x3F);
      }
      return u;
    }
    default:
      return b0;
  }
}

bool TTextStream::ReadLine(std::string& line) {
  line.clear();
  int32_t c = NextChar();
  // An empty stream reads as no line at all, but a stream holding just a line feed yields one
  // empty line.
  if (c == -1) return false;
  for (; c != -1; c = NextChar()) {
    // -2 is the low half of a UTF-16 pair whose '?' was already given, so skipping it leaves one
    // '?' per pair.
    if (c == -2 || c == '\r') continue;
    if (c == '\n' || c == 0) break;
    line.push_back(c > 255 ? '?' : static_cast<char>(c));
  }
  return true;
}

int TextFileReader::EncodingDetector(TStream& s) {
  uint8_t b[3] = {0, 0, 0};
  // The position is restored after peeking, so the same stream can then be handed on for reading.
  int64_t keep = s.Pos();
  size_t n = s.Read(b, 3);
  s.Seek(keep);
  if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) return ENC_UTF16BE;
  if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) return ENC_UTF16LE;
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return ENC_UTF8;
  return ENC_LATIN1;
}

int TextFileReader::EncodingDetector(const std::string& path) {
  auto f = TFileStream::Open(DataPath(path));
  return f ? EncodingDetector(*f) : ENC_LATIN1;
}

TTextStreamRef TextFileReader::CreateStream(TStreamRef stream, int flag, int encoding) {
  if (!stream) return nullptr;
  int detected = EncodingDetector(*stream);
  // With flag set, the caller's encoding is ignored; otherwise a mark that disagrees with the
  // requested encoding is not skipped and is decoded as content.
  if (flag) encoding = detected;
  // The mark is dropped when the stream is read in the encoding it marks.
  int skip = 0;
  if (detected == encoding) skip = encoding == ENC_UTF8 ? 3 : (encoding == ENC_UTF16BE || encoding == ENC_UTF16LE) ? 2 : 0;
  // The skip is taken from the current position, not from 0, so a stream already advanced keeps
  // that offset.
  if (skip) stream->Seek(stream->Pos() + skip);
  return std::make_shared<TTextStream>(std::move(stream), encoding);
}

TTextStreamRef TextFileReader::CreateStream(const std::string& path, int flag, int encoding) {
  auto f = TFileStream::Open(DataPath(path));
  if (!f) return nullptr;
  return CreateStream(TStreamRef(f), flag, encoding);
}

// ---- Numbered tables ----

std::vector<std::string> ReadNumberedTable(TTextStream& in) {
  std::vector<std::string> table;
  std::string line;
  while (in.ReadLine(line)) {
    if (Trim(line).empty()) continue;
    // The number is read from the first three characters through XmlStrToInt, so leading blanks, a
    // sign, '$' hex and '%' binary are accepted, and a line with no digit there lands in slot 0.
    // Example: "012 Hello" sets slot 12 to "Hello" and grows the table to 13 entries.
    int n = XmlStrToInt(std::string_view(line).substr(0, 3));
    if (n < 0) continue;  // would address a slot before the first
    // A line of four characters or fewer, such as "007", sets its slot to an empty text.
    std::string text = line.size() > 4 ? Trim(std::string_view(line).substr(4)) : std::string();
    if (static_cast<size_t>(n) >= table.size()) table.resize(static_cast<size_t>(n) + 1);
    table[static_cast<size_t>(n)] = std::move(text);
  }
  return table;
}

std::vector<std::string> LoadNumberedTable(const std::string& path) {
  // flag 1 takes the encoding from the mark, so the 0 passed here is unused.
  TTextStreamRef s = TextFileReader::CreateStream(path, 1, 0);
  if (!s) {
    LogWrite("Text table not found: " + path, LOG_ERROR);
    return {};
  }
  return ReadNumberedTable(*s);
}

void LoadNumberedTexts() {
  G_StringDat = LoadNumberedTable("data/lang/String.dat");
  G_TrophyDat = LoadNumberedTable("data/lang/Trophy.dat");
  G_UpgradesDat = LoadNumberedTable("data/lang/Upgrades.dat");
}

const std::string& TableText(const std::vector<std::string>& table, int n) {
  // A static empty string, so the returned reference stays valid for out-of-range requests.
  static const std::string empty;
  return n >= 0 && static_cast<size_t>(n) < table.size() ? table[static_cast<size_t>(n)] : empty;
}

// ---- Phrase lists ----

void TStrings::Load(std::vector<std::string>& array, const std::string& name) {
  std::string path = "data\\lang\\" + name + ".dat";
  TTextStreamRef s = TextFileReader::CreateStream(path, 1, 0);
  if (!s) {
    LogWrite("Phrase list not found: " + path, LOG_ERROR);
    return;
  }
  std::string line;
  while (s->ReadLine(line)) array.push_back(line);
}

void TStrings::LoadStrings() {
  Load(RedArray, "reds");
  Load(YellowArray, "yellows");
  Load(BlueArray, "blues");
  Load(GreenArray, "greens");
  Load(PurpleArray, "purples");
  Load(BrownArray, "browns");
  Load(SkyArray, "skyes");
  Load(HappyArray, "happy");
  Load(UnhappyArray, "unhappy");
  Load(HomeArray, "home");
  Load(SleepArray, "sleep");
  Load(TreesArray, "trees");
  Load(BeerArray, "beer");
  Load(EmptyArray, "empty");
  Load(LoadArray, "load");
  Load(QuestArray, "quest");
  Load(MagicArray, "magic");
  Load(SchoolArray, "school");
  Load(TelescopeArray, "telescope");
  Load(MarketArray, "market");
  Load(SnowballArray, "yeti");
  Load(NamesArray, "names");
}

std::string TStrings::Pick(const std::vector<std::string>& list) {
  if (list.empty()) return "";
  return list[static_cast<size_t>(Rand(0, static_cast<int>(list.size()) - 1))];
}

std::string TStrings::GetLoad() { return Pick(LoadArray); }

std::string TStrings::GetThought(int kind) {
  // Array position is the thought kind, in the order the header numbers them.
  const std::vector<std::string>* lists[] = {&EmptyArray,   &HappyArray,  &HomeArray,   &QuestArray, &BeerArray,
                                             &TreesArray,   &UnhappyArray, &MarketArray, &SchoolArray,
                                             &TelescopeArray, &MagicArray, &SnowballArray, &SleepArray};
  if (kind < 0 || kind > 12) return "";
  return Pick(*lists[kind]);
}

std::string TStrings::GetName(int colour) {
  const std::vector<std::string>* lists[] = {&RedArray,   &GreenArray, &BlueArray, &YellowArray,
                                             &PurpleArray, &BrownArray, &SkyArray};
  if (colour < 1 || colour > 7) return "";
  // Colours start at 1, so colour 1 (red) reads lists[0].
  return Pick(*lists[colour - 1]);
}

std::string TStrings::GetScoresName() { return Pick(NamesArray); }

}  // namespace velmora
