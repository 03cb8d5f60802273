/*
 * Turns data paths into readable streams: a loose file under the data root first, otherwise an
 * entry of the main archive, plus member lookup in the current level archive. All state lives in
 * one function-local TDataFiles. The main directory is read lazily on the first OpenDataFile or
 * MainDirectory call, and level directories are cached per level path. SetDataRoot,
 * SetMainArchivePath and SetMainArchiveStream all drop the cached directories. Archive entries are
 * handed out as buffered TEntryStream views that share the archive's stream.
 */
#include "content/data_file.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/bytes.h"

namespace velmora {

namespace {

struct TDataFiles {
  std::string root;
  std::string archivePath = "data/data.pak";
  bool mainRead = false;
  std::vector<TPakFile> mainDir;
  TStreamRef mainStream;  // shared by every view over the main archive
  std::string levelPath;
  // Level directories keyed by level archive path, filled only by TPak::Init.
  std::map<std::string, std::vector<TPak>> levelDirs;
};

TDataFiles& State() {
  static TDataFiles s;
  return s;
}

// A bounded view over [base, base + size) of a parent stream, like
// TSubStream, with a read buffer so that byte-wise readers (lines, XML) do
// not seek the parent for every byte.
class TEntryStream : public TStream {
 public:
  // Clamps the window to the parent's size. With a 1000-byte parent, base 900 and size 500 give a
  // 100-byte view, and a null parent gives an empty view.
  TEntryStream(TStreamRef parent, int64_t base, int64_t size) : parent_(std::move(parent)), base_(base), size_(size) {
    int64_t psize = parent_ ? parent_->Size() : 0;
    if (base_ < 0) base_ = 0;
    if (base_ > psize) base_ = psize;
    if (size_ < 0) size_ = 0;
    if (size_ > psize - base_) size_ = psize - base_;
  }
  // Copies from the buffer while the position lies inside it and refills it when the position
  // leaves. A short count means the view has ended or the parent read gave nothing.
  size_t Read(void* buf, size_t n) override {
    uint8_t* out = static_cast<uint8_t*>(buf);
    size_t done = 0;
    while (done < n && pos_ < size_) {
      if (pos_ < bufStart_ || pos_ >= bufStart_ + static_cast<int64_t>(buf_.size())) {
        if (!Fill()) break;
      }
      size_t at = static_cast<size_t>(pos_ - bufStart_);
      size_t k = std::min(n - done, buf_.size() - at);
      std::memcpy(out + done, buf_.data() + at, k);
      done += k;
      pos_ += static_cast<int64_t>(k);
    }
    return done;
  }
  bool Seek(int64_t pos) override {
    // Seek always succeeds by clamping: seeking to 5000 in a 100-byte view lands at 100.
    pos_ = std::clamp<int64_t>(pos, 0, size_);
    return true;
  }
  int64_t Pos() const override { return pos_; }
  int64_t Size() const override { return size_; }

 private:
  // Reads up to 16 KiB at base + pos, then restores the parent's position. This lets views that
  // share one parent read in turn without moving each other's place. Getting zero bytes ends the
  // Read loop.
  bool Fill() {
    constexpr int64_t kChunk = 16 * 1024;
    int64_t want = std::min(kChunk, size_ - pos_);
    buf_.resize(static_cast<size_t>(want));
    int64_t keep = parent_->Pos();
    size_t got = 0;
    if (parent_->Seek(base_ + pos_)) got = parent_->Read(buf_.data(), buf_.size());
    parent_->Seek(keep);
    buf_.resize(got);
    bufStart_ = pos_;
    return got > 0;
  }
  TStreamRef parent_;
  int64_t base_, size_, pos_ = 0;
  std::vector<uint8_t> buf_;
  int64_t bufStart_ = 0;
};

// Only a leading slash or backslash counts as absolute.
bool IsAbsolute(const std::string& p) { return !p.empty() && (p[0] == '/' || p[0] == '\\'); }

void ReadMainDirectory() {
  TDataFiles& st = State();
  // mainRead is set before opening, so a missing archive is not retried on every open. It stays an
  // empty directory until a reset.
  st.mainRead = true;
  st.mainDir.clear();
  st.mainStream = TFileStream::Open(DataPath(st.archivePath));
  if (!st.mainStream) return;
  for (auto& r : ReadPakDirectory(*st.mainStream)) st.mainDir.push_back({std::move(r.FileName), r.Size, r.Offset});
}

}  // namespace

void SetDataRoot(const std::string& dir) {
  State().root = dir;
  ResetDataFiles();
}

const std::string& DataRoot() { return State().root; }

// With root "game" or "game/", "a.txt" becomes "game/a.txt".
std::string DataPath(const std::string& path) {
  const std::string& root = State().root;
  if (root.empty() || IsAbsolute(path)) return path;
  if (root.back() == '/') return root + path;
  return root + "/" + path;
}

void SetMainArchivePath(const std::string& path) {
  State().archivePath = path;
  ResetDataFiles();
}

void SetMainArchiveStream(TStreamRef stream) {
  // Resets first, then sets mainRead so the archive path is never opened afterwards and the given
  // stream stays the main archive.
  ResetDataFiles();
  TDataFiles& st = State();
  st.mainRead = true;
  st.mainStream = std::move(stream);
  if (!st.mainStream) return;
  for (auto& r : ReadPakDirectory(*st.mainStream)) st.mainDir.push_back({std::move(r.FileName), r.Size, r.Offset});
}

void ResetDataFiles() {
  TDataFiles& st = State();
  st.mainRead = false;
  st.mainDir.clear();
  st.mainStream.reset();
  st.levelDirs.clear();
}

const std::vector<TPakFile>& MainDirectory() {
  if (!State().mainRead) ReadMainDirectory();
  return State().mainDir;
}

TStreamRef OpenDataFile(const std::string& path) {
  TDataFiles& st = State();
  if (!st.mainRead) ReadMainDirectory();
  std::string loose = DataPath(path);
  // A loose file wins over an archive entry of the same path. If it exists but does not open, the
  // archive is still tried.
  if (FileType(loose) == 1) {
    if (auto f = TFileStream::Open(loose)) return f;
  }
  if (!st.mainStream || st.mainDir.empty()) return nullptr;
  // Names are compared after PakKey, and the first matching entry is used.
  std::string key = PakKey(path);
  for (const auto& e : st.mainDir)
    if (e.FileName == key) return std::make_shared<TEntryStream>(st.mainStream, e.Offset, e.Size);
  return nullptr;
}

std::string TPak::ReadString2(TStream& s) {
  std::string raw = s.ReadString(PAK_NAME_LEN);
  // Each byte is shifted down by PAK_NAME_OFFSET with 8-bit wraparound.
  for (auto& c : raw) c = static_cast<char>(static_cast<uint8_t>(static_cast<uint8_t>(c) - PAK_NAME_OFFSET));
  return raw;
}

void TPak::SetLevelPath(const std::string& path) { State().levelPath = path; }

const std::string& TPak::LevelPath() { return State().levelPath; }

void TPak::Init() {
  TDataFiles& st = State();
  // A path already in levelDirs is not read again. A path whose archive does not open is not
  // cached, so it is tried again on the next call.
  if (st.levelDirs.count(st.levelPath)) return;
  TStreamRef s = OpenDataFile(st.levelPath);
  if (!s) return;
  std::vector<TPak> dir;
  for (auto& r : ReadPakDirectory(*s)) {
    TPak p;
    p.FileName = std::move(r.FileName);
    p.Size = r.Size;
    p.Offset = r.Offset;
    dir.push_back(std::move(p));
  }
  st.levelDirs[st.levelPath] = std::move(dir);
}

std::vector<TPak> TPak::Directory() {
  Init();
  auto it = State().levelDirs.find(State().levelPath);
  // Returns a copy, so callers cannot change the cache.
  return it == State().levelDirs.end() ? std::vector<TPak>() : it->second;
}

TStreamRef TPak::PakSmall(const std::string& path) {
  TDataFiles& st = State();
  Init();
  // Loose files and main-archive entries are checked before the level archive.
  if (TStreamRef direct = OpenDataFile(path)) return direct;
  auto it = st.levelDirs.find(st.levelPath);
  if (it == st.levelDirs.end()) return nullptr;
  std::string key = PakKey(path);
  for (const auto& e : it->second) {
    if (e.FileName != key) continue;
    // Offsets count from the level archive's first byte, which is the
    // start of its own (possibly nested) view.
    TStreamRef archive = OpenDataFile(st.levelPath);
    if (!archive) return nullptr;
    return std::make_shared<TEntryStream>(archive, e.Offset, e.Size);
  }
  return nullptr;
}

}  // namespace velmora
