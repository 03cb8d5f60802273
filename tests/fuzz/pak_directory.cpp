// Fuzz target: the archive directory and lookups. The input is the main
// archive; a level archive may be stored inside it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/data_file.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

// A null stream is skipped. Otherwise the size must fit the container, and ReadAll must return
// exactly Size bytes. After seeking to the midpoint the rest must be the other part: a size of 7
// seeks to 3 and leaves 4.
static void CheckStream(const TStreamRef& s, int64_t container) {
  if (!s) return;
  Check(s->Size() >= 0 && s->Size() <= container);
  auto all = s->ReadAll();
  Check(static_cast<int64_t>(all.size()) == s->Size());
  s->Seek(s->Size() / 2);
  auto rest = s->ReadAll();
  Check(static_cast<int64_t>(rest.size()) == s->Size() - s->Size() / 2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    // Set once per process, the data root names a folder that does not exist.
    SetDataRoot("/nonexistent-velmora-fuzz-root");
    return true;
  }();
  (void)init;
  auto mem = std::make_shared<TMemoryStream>(data, size);
  SetMainArchiveStream(mem);
  const int64_t total = static_cast<int64_t>(size);
  for (const auto& e : MainDirectory()) {
    // Offset plus size is summed in 64 bits, so each directory entry must end inside the input
    // even when its offset is large.
    Check(e.Size >= 0 && e.Offset >= 0 && static_cast<int64_t>(e.Offset) + e.Size <= total);
  }
  // An uppercase spelling and the empty name go through the same stream checks as the plain names.
  static const char* names[] = {"data/a.xml", "data/levels/level001.lvl", "data/levels/level001.xml",
                                "data/levels/level001_world.xml", "DATA/A.XML", ""};
  for (const char* n : names) CheckStream(OpenDataFile(n), total);
  // Every entry by its own name.
  for (const auto& e : MainDirectory()) CheckStream(OpenDataFile(e.FileName), total);
  // Setting this entry as the level path makes PakSmall look inside a level archive stored in the
  // main one. Its streams are still bounded by the whole input size.
  TPak::SetLevelPath("data/levels/level001.lvl");
  for (const char* n : names) CheckStream(TPak::PakSmall(n), total);
  for (const auto& p : TPak::Directory()) CheckStream(TPak::PakSmall(p.FileName), total);
  TPak::SetLevelPath("");
  // The memory stream points at data, which is valid only during this call, so the archive stream
  // is cleared before returning.
  SetMainArchiveStream(nullptr);
  return 0;
}
