/*
 * TStream builds little-endian integer, float, string and line helpers on the virtual Read, Write
 * and Seek of its subclasses. TFileStream, TMemoryStream and TSubStream supply those over a stdio
 * file, a growable byte vector and a window of a parent stream. The whole-file helpers combine
 * them: ReadFileBytes and CopyFile read through TFileStream, and WriteFileAtomic writes a
 * temporary file and renames it into place.
 */
#include "core/stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace velmora {

uint8_t TStream::ReadByte() {
  uint8_t b = 0;
  if (Read(&b, 1) != 1) failed_ = true;
  return b;
}

int16_t TStream::ReadShort() {
  uint8_t b[2] = {0, 0};
  if (Read(b, 2) != 2) {
    failed_ = true;
    return 0;
  }
  // Low byte first: bytes 0x34, 0x12 give 0x1234.
  return static_cast<int16_t>(b[0] | (b[1] << 8));
}

int32_t TStream::ReadInt() {
  uint8_t b[4] = {0, 0, 0, 0};
  if (Read(b, 4) != 4) {
    failed_ = true;
    return 0;
  }
  return static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
}

float TStream::ReadFloat() {
  int32_t i = ReadInt();
  float f;
  // The int's bits are copied unchanged, so the float comes back exactly as stored; memcpy avoids
  // reading an int through a float pointer.
  std::memcpy(&f, &i, 4);
  return f;
}

std::string TStream::ReadString(size_t n) {
  std::string s(n, '\0');
  size_t got = n ? Read(s.data(), n) : 0;
  if (got != n) failed_ = true;
  // A short read keeps only the bytes that arrived and sets the failure flag.
  s.resize(got);
  return s;
}

bool TStream::ReadLine(std::string& line) {
  line.clear();
  if (Eof()) return false;
  char c;
  bool any = false;
  while (Read(&c, 1) == 1) {
    any = true;
    if (c == '\n') return true;
    // A lone carriage return ends the line too: the next byte is peeked and, when it is not a
    // newline, the position goes back, so "a\rb" yields "a" and the next call starts at "b".
    if (c == '\r') {
      int64_t p = Pos();
      char d;
      if (Read(&d, 1) == 1 && d != '\n') Seek(p);
      return true;
    }
    line.push_back(c);
  }
  // A last line with no line end still counts as a line.
  return any;
}

bool TStream::WriteByte(uint8_t v) { return Write(&v, 1) == 1; }
bool TStream::WriteShort(int16_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(uint16_t(v) >> 8)};
  return Write(b, 2) == 2;
}
bool TStream::WriteInt(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  return Write(b, 4) == 4;
}
bool TStream::WriteFloat(float v) {
  int32_t i;
  std::memcpy(&i, &v, 4);
  return WriteInt(i);
}
bool TStream::WriteString(const std::string& s) { return s.empty() || Write(s.data(), s.size()) == s.size(); }
bool TStream::WriteLine(const std::string& s, bool crlf) { return WriteString(s) && WriteString(crlf ? "\r\n" : "\n"); }

std::vector<uint8_t> TStream::ReadAll() {
  std::vector<uint8_t> out;
  // The remaining size only presizes the buffer; reading goes on until Read returns 0.
  int64_t rest = Size() - Pos();
  if (rest > 0) out.reserve(static_cast<size_t>(rest));
  uint8_t buf[65536];
  size_t n;
  while ((n = Read(buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  return out;
}

std::string LoosePath(const std::string& path) {
  std::string p = path;
  for (auto& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::shared_ptr<TFileStream> TFileStream::Open(const std::string& path, Mode mode) {
  const char* m = mode == READ ? "rb" : mode == WRITE ? "wb" : mode == APPEND ? "ab" : "r+b";
  std::string p = LoosePath(path);
  // Read mode requires a regular file, so a directory or a missing path gives none before fopen is
  // tried.
  if (mode == READ && FileType(p) != 1) return nullptr;
  FILE* f = std::fopen(p.c_str(), m);
  if (!f) return nullptr;
  auto s = std::shared_ptr<TFileStream>(new TFileStream());
  s->f_ = f;
  return s;
}

TFileStream::~TFileStream() { Close(); }

void TFileStream::Close() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
}

size_t TFileStream::Read(void* buf, size_t n) { return f_ ? std::fread(buf, 1, n, f_) : 0; }
size_t TFileStream::Write(const void* buf, size_t n) { return f_ ? std::fwrite(buf, 1, n, f_) : 0; }
bool TFileStream::Seek(int64_t pos) {
  if (!f_) return false;
  if (pos < 0) pos = 0;
  return fseeko(f_, pos, SEEK_SET) == 0;
}
int64_t TFileStream::Pos() const { return f_ ? ftello(f_) : 0; }
int64_t TFileStream::Size() const {
  if (!f_) return 0;
  struct stat st;
  // Buffered writes are flushed first so the size includes them.
  std::fflush(f_);
  if (fstat(fileno(f_), &st) != 0) return 0;
  return st.st_size;
}
bool TFileStream::Flush() { return f_ && std::fflush(f_) == 0; }

size_t TMemoryStream::Read(void* buf, size_t n) {
  if (pos_ >= data_.size()) return 0;
  size_t k = std::min(n, data_.size() - pos_);
  std::memcpy(buf, data_.data() + pos_, k);
  pos_ += k;
  return k;
}
size_t TMemoryStream::Write(const void* buf, size_t n) {
  // Writing past the end grows the vector: size 4, position 2, writing 5 bytes gives size 7.
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  if (n) std::memcpy(data_.data() + pos_, buf, n);
  pos_ += n;
  return n;
}
bool TMemoryStream::Seek(int64_t pos) {
  if (pos < 0) pos = 0;
  if (pos > (int64_t)data_.size()) pos = (int64_t)data_.size();
  pos_ = static_cast<size_t>(pos);
  return true;
}

TSubStream::TSubStream(TStreamRef parent, int64_t base, int64_t size) : parent_(std::move(parent)), base_(base), size_(size) {
  if (base_ < 0) base_ = 0;
  if (size_ < 0) size_ = 0;
  // The window is clamped to the parent: with parent size 100, base 90 and size 20 leave size 10,
  // and base 150 becomes 100 with size 0; without a parent the view is empty.
  if (parent_) {
    int64_t psize = parent_->Size();
    if (base_ > psize) base_ = psize;
    if (base_ + size_ > psize) size_ = psize - base_;
  } else {
    size_ = 0;
  }
}
size_t TSubStream::Read(void* buf, size_t n) {
  if (!parent_ || pos_ >= size_) return 0;
  size_t k = static_cast<size_t>(std::min<int64_t>((int64_t)n, size_ - pos_));
  // The parent's position is saved and restored around the read, so several views can share one
  // parent.
  int64_t keep = parent_->Pos();
  if (!parent_->Seek(base_ + pos_)) return 0;
  size_t got = parent_->Read(buf, k);
  parent_->Seek(keep);
  pos_ += (int64_t)got;
  return got;
}
bool TSubStream::Seek(int64_t pos) {
  if (pos < 0) pos = 0;
  if (pos > size_) pos = size_;
  pos_ = pos;
  return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  auto f = TFileStream::Open(path);
  if (!f) return false;
  out = f->ReadAll();
  return true;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t n) {
  std::string p = LoosePath(path);
  std::string tmp = p + ".tmp" + std::to_string(::getpid());
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = (n == 0 || std::fwrite(data, 1, n, f) == n);
  // Each step runs before its result is combined with ok, so the file is closed even after a
  // failed write; fsync pushes the data to disk before the rename makes it visible.
  ok = (std::fflush(f) == 0) && ok;
  ok = (::fsync(fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), p.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

int FileType(const std::string& path) {
  struct stat st;
  std::string p = LoosePath(path);
  if (p.empty() || ::stat(p.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  if (S_ISREG(st.st_mode)) return 1;
  return 0;
}

bool CreateDir(const std::string& path) {
  std::error_code ec;
  std::string p = LoosePath(path);
  // The error code is ignored; success is judged by whether a directory exists afterward, which
  // also covers one that already existed.
  std::filesystem::create_directories(p, ec);
  return FileType(p) == 2;
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(from, bytes)) return false;
  return WriteFileAtomic(to, bytes.data(), bytes.size());
}

}  // namespace velmora
