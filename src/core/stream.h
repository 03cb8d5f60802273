// Byte streams: files, memory and bounded views over another stream.
//
// Every reader of data (images, sounds, XML, line files, archives) takes a
// TStream, so data can come from a loose file, from memory or from an entry
// of an archive. Integers and floats are little-endian.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to n bytes; returns how many were read.
  virtual size_t Read(void* buf, size_t n) = 0;
  // Writes n bytes; returns how many were written (0 for read-only streams).
  virtual size_t Write(const void* buf, size_t n) { return 0; }
  // Moves to an absolute position (clamped to 0 .. Size()); returns success.
  virtual bool Seek(int64_t pos) = 0;
  virtual int64_t Pos() const = 0;
  virtual int64_t Size() const = 0;
  virtual bool Eof() const { return Pos() >= Size(); }
  virtual bool Flush() { return true; }

  // Little-endian helpers; a short read gives 0 and sets Failed().
  uint8_t ReadByte();
  int16_t ReadShort();
  int32_t ReadInt();
  float ReadFloat();
  // Reads exactly n bytes as a string (shorter at the end of the stream).
  std::string ReadString(size_t n);
  // Reads one line; "\n", "\r\n" and a lone "\r" end it; the end is not kept.
  // Returns false at the end of the stream with nothing read.
  bool ReadLine(std::string& line);
  bool WriteByte(uint8_t v);
  bool WriteShort(int16_t v);
  bool WriteInt(int32_t v);
  bool WriteFloat(float v);
  bool WriteString(const std::string& s);
  // Writes s followed by "\r\n" when crlf, else "\n".
  bool WriteLine(const std::string& s, bool crlf = false);
  // The whole rest of the stream.
  std::vector<uint8_t> ReadAll();

  bool Failed() const { return failed_; }

 protected:
  bool failed_ = false;
};

using TStreamRef = std::shared_ptr<TStream>;

// A stream over a file on disk. Backslashes in the path become slashes.
class TFileStream : public TStream {
 public:
  enum Mode { READ, WRITE, APPEND, READ_WRITE };
  static std::shared_ptr<TFileStream> Open(const std::string& path, Mode mode = READ);
  ~TFileStream() override;
  size_t Read(void* buf, size_t n) override;
  size_t Write(const void* buf, size_t n) override;
  bool Seek(int64_t pos) override;
  int64_t Pos() const override;
  int64_t Size() const override;
  bool Flush() override;
  void Close();

 private:
  FILE* f_ = nullptr;
};

// A stream over bytes in memory (read and write).
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
  TMemoryStream(const void* p, size_t n) : data_((const uint8_t*)p, (const uint8_t*)p + n) {}
  size_t Read(void* buf, size_t n) override;
  size_t Write(const void* buf, size_t n) override;
  bool Seek(int64_t pos) override;
  int64_t Pos() const override { return pos_; }
  int64_t Size() const override { return (int64_t)data_.size(); }
  const std::vector<uint8_t>& Data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

// A read-only view of [base, base + size) of another stream; it ends at the
// end of that range whatever follows in the parent. Positions are relative
// to base. The parent's position is restored on each read, so several views
// may share one parent.
class TSubStream : public TStream {
 public:
  TSubStream(TStreamRef parent, int64_t base, int64_t size);
  size_t Read(void* buf, size_t n) override;
  bool Seek(int64_t pos) override;
  int64_t Pos() const override { return pos_; }
  int64_t Size() const override { return size_; }
  int64_t Base() const { return base_; }
  const TStreamRef& Parent() const { return parent_; }

 private:
  TStreamRef parent_;
  int64_t base_, size_, pos_ = 0;
};

// Whole-file helpers.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
// Writes to a temporary file in the same folder, flushes it and renames it
// over `path`, so a crash never leaves a half-written file.
bool WriteFileAtomic(const std::string& path, const void* data, size_t n);
// 0 nothing, 1 file, 2 directory (backslashes become slashes).
int FileType(const std::string& path);
// Creates a directory with its missing parents; true when it exists after.
bool CreateDir(const std::string& path);
bool CopyFile(const std::string& from, const std::string& to);
// Turns backslashes into slashes.
std::string LoosePath(const std::string& path);

}  // namespace velmora
