/*
 * Reads and writes the data archive: a count, one fixed 108-byte record per entry with a
 * scrambled, space-padded name, then the bodies. ReadPakDirectory parses the records and drops any
 * whose body would not lie inside the stream. WritePak checks every name and works out every
 * offset before it writes a byte, then writes the count, the records and the bodies in that order.
 * PackFolder gathers and sorts the files under a folder, builds the archive in memory and writes
 * it atomically. UnpackArchive reads the directory back and writes each entry whose name passes
 * PakSafeName.
 */
#include "content/pak_format.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/bytes.h"

namespace velmora {

// The path is cut before lower-casing, then padded, so every key is exactly 100 bytes. For
// example, "Gfx/A.png" becomes "gfx/a.png" followed by 91 spaces.
std::string PakKey(std::string_view path) {
  std::string key = Lower(path.substr(0, std::min<size_t>(path.size(), PAK_NAME_LEN)));
  key.resize(PAK_NAME_LEN, ' ');
  return key;
}

// Only trailing spaces are removed. A name that really ended in spaces would lose them, which is
// why PakNameProblem refuses such names.
std::string PakDisplayName(std::string_view fileName) {
  size_t e = fileName.size();
  while (e > 0 && fileName[e - 1] == ' ') --e;
  return std::string(fileName.substr(0, e));
}

std::vector<TPakRecord> ReadPakDirectory(TStream& s) {
  std::vector<TPakRecord> dir;
  const int64_t total = s.Size();
  // A stream shorter than 4 bytes cannot hold the count, and a failed seek gives the same empty
  // result.
  if (total < 4 || !s.Seek(0)) return dir;
  int32_t n = s.ReadInt();
  // Zero or negative counts give an empty directory.
  if (s.Failed() || n <= 0) return dir;
  // Never more records than the stream can hold.
  int64_t fit = (total - 4) / PAK_RECORD_SIZE;
  // For example, a 328-byte stream has fit = (328 - 4) / 108 = 3, so a stored count of 10 reads
  // only 3 records.
  int64_t count = std::min<int64_t>(n, fit);
  dir.reserve(static_cast<size_t>(count));
  uint8_t rec[PAK_RECORD_SIZE];
  for (int64_t i = 0; i < count; ++i) {
    // Each record is sought by its index. A failed seek or short read ends the loop but keeps the
    // records read so far.
    if (!s.Seek(4 + PAK_RECORD_SIZE * i) || s.Read(rec, sizeof rec) != sizeof rec) break;
    TPakRecord r;
    r.FileName.resize(PAK_NAME_LEN);
    // Undoes the writer's scrambling; the uint8_t cast makes the subtraction wrap modulo 256.
    for (int k = 0; k < PAK_NAME_LEN; ++k) r.FileName[k] = static_cast<char>(static_cast<uint8_t>(rec[k] - PAK_NAME_OFFSET));
    // Assembles the value from four bytes, lowest first, so the result does not depend on the
    // host's byte order.
    auto le = [&](int at) {
      return static_cast<int32_t>(static_cast<uint32_t>(rec[at]) | static_cast<uint32_t>(rec[at + 1]) << 8 |
                                  static_cast<uint32_t>(rec[at + 2]) << 16 | static_cast<uint32_t>(rec[at + 3]) << 24);
    };
    r.Size = le(100);
    r.Offset = le(104);
    // A body lies after the directory and inside the stream; anything else
    // (the count or a record read as file data) is refused.
    const int64_t dirEnd = 4 + PAK_RECORD_SIZE * count;
    // The sum is taken in 64 bits so that a large Offset plus Size cannot overflow. A bad record
    // is skipped with continue, and later records are still read.
    if (r.Size < 0 || r.Offset < dirEnd || static_cast<int64_t>(r.Offset) + r.Size > total) continue;
    dir.push_back(std::move(r));
  }
  return dir;
}

// Checks run in this order and the first failing one is returned. Only ASCII A-Z counts as upper
// case, because PakKey lower-cases only those bytes and an upper-case name would not come back
// unchanged.
std::string PakNameProblem(std::string_view name) {
  if (name.empty()) return "empty name";
  if (name.size() > static_cast<size_t>(PAK_NAME_LEN)) return "name longer than 100 characters";
  for (unsigned char c : name)
    if (c >= 'A' && c <= 'Z') return "name has upper-case letters";
  // A trailing space would be taken for padding and lost by PakDisplayName.
  if (name.back() == ' ') return "name ends in a space";
  return "";
}

bool WritePak(TStream& out, const std::vector<TPakInput>& files, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The first body starts right after the directory. With two files that is 4 + 2 * 108 = 220.
  int64_t pos = 4 + static_cast<int64_t>(PAK_RECORD_SIZE) * static_cast<int64_t>(files.size());
  std::vector<int32_t> offsets;
  // This first pass validates every name and fixes every offset before anything is written, so a
  // refused name or an oversize archive leaves `out` untouched. For sizes 10 and 5 the offsets are
  // 220 and 230, and pos ends at 235.
  for (const auto& f : files) {
    std::string p = PakNameProblem(f.name);
    if (!p.empty()) return fail(f.name + ": " + p);
    offsets.push_back(static_cast<int32_t>(pos));
    pos += static_cast<int64_t>(f.data.size());
    // Checking after each body keeps every offset, and the archive's end, within int32_t.
    if (pos > std::numeric_limits<int32_t>::max()) return fail("archive larger than 2 GiB");
  }
  if (!out.WriteInt(static_cast<int32_t>(files.size()))) return fail("write failed");
  for (size_t i = 0; i < files.size(); ++i) {
    std::string key = PakKey(files[i].name);
    uint8_t rec[PAK_NAME_LEN];
    // Scrambles each key byte by adding PAK_NAME_OFFSET, wrapping modulo 256; the reader subtracts
    // it again.
    for (int k = 0; k < PAK_NAME_LEN; ++k) rec[k] = static_cast<uint8_t>(static_cast<uint8_t>(key[k]) + PAK_NAME_OFFSET);
    // The record is the name, then the size at byte 100, then the offset at byte 104, which
    // matches ReadPakDirectory.
    if (out.Write(rec, sizeof rec) != sizeof rec || !out.WriteInt(static_cast<int32_t>(files[i].data.size())) ||
        !out.WriteInt(offsets[i]))
      return fail("write failed");
  }
  // Bodies go out in the same order the offsets were computed. Empty files add no bytes. A failure
  // here leaves a partly written archive in `out`.
  for (const auto& f : files)
    if (!f.data.empty() && out.Write(f.data.data(), f.data.size()) != f.data.size()) return fail("write failed");
  return true;
}

int PackFolder(const std::string& dir, const std::string& out, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return -1;
  };
  std::error_code ec;
  // The error_code overloads are used so that filesystem problems return -1 with a message instead
  // of throwing.
  if (!fs::is_directory(dir, ec)) return fail(dir + " is not a folder");
  // The output path is made canonical so it can be compared with each file found. This keeps an
  // archive written inside `dir` out of itself.
  fs::path outAbs = fs::weakly_canonical(fs::path(out), ec);
  std::vector<std::string> names;
  // The loop stops at the first iteration error, which is reported after the loop.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Only regular files are packed; folders and other entries are skipped.
    if (!it->is_regular_file()) continue;
    std::error_code ec2;
    if (fs::weakly_canonical(it->path(), ec2) == outAbs) continue;
    // generic_string gives forward slashes on every platform, matching the names the game asks
    // for.
    names.push_back(fs::relative(it->path(), dir).generic_string());
  }
  if (ec) return fail("cannot read " + dir + ": " + ec.message());
  // Sorting makes the archive's order, and so its bytes, independent of the order in which the
  // folder is listed.
  std::sort(names.begin(), names.end());
  std::string problems;
  // Every bad name is collected, one per line, before any file is read, so a single run reports
  // them all.
  for (const auto& n : names) {
    std::string why = PakNameProblem(n);
    if (!why.empty()) problems += (problems.empty() ? "" : "\n") + n + ": " + why;
  }
  if (!problems.empty()) return fail(problems);
  std::vector<TPakInput> files;
  files.reserve(names.size());
  for (const auto& n : names) {
    TPakInput in;
    in.name = n;
    if (!ReadFileBytes((fs::path(dir) / n).string(), in.data)) return fail("cannot read " + n);
    files.push_back(std::move(in));
  }
  // The whole archive is built in memory first, so any failure up to here leaves `out` as it was.
  TMemoryStream mem;
  std::string err;
  if (!WritePak(mem, files, &err)) return fail(err);
  // Errors from creating the folders are not reported; the write below decides the result.
  if (fs::path(out).has_parent_path()) fs::create_directories(fs::path(out).parent_path(), ec);
  if (!WriteFileAtomic(out, mem.Data().data(), mem.Data().size())) return fail("cannot write " + out);
  return static_cast<int>(files.size());
}

bool PakSafeName(std::string_view name) {
  // Rejects an empty name, a leading slash and any backslash. The loop then splits on '/' and
  // rejects empty, "." and ".." parts. For example, "a//b", "a/" and "../x" are refused, while
  // "gfx/x.png" is accepted.
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t p = name.find('/', start);
    std::string_view part = name.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (p == std::string_view::npos) return true;
    start = p + 1;
  }
}

int UnpackArchive(const std::string& archive, const std::string& dir, std::string* error) {
  namespace fs = std::filesystem;
  auto s = TFileStream::Open(archive);
  if (!s) {
    if (error) *error = "cannot open " + archive;
    return -1;
  }
  std::string problems;
  int count = 0;
  // ReadPakDirectory has already dropped records whose body lies outside the file, so each Seek
  // and read below stays within the archive.
  for (const auto& e : ReadPakDirectory(*s)) {
    // The padding is trimmed before the safety check, so the check and the target path both use
    // the name without spaces.
    std::string name = PakDisplayName(e.FileName);
    if (!PakSafeName(name)) {
      problems += (problems.empty() ? "" : "\n") + std::string("skipped unsafe entry name \"") + name + "\"";
      continue;
    }
    fs::path target = fs::path(dir) / name;
    std::error_code ec;
    // Errors from creating the folders are ignored here; a failed write is reported below.
    fs::create_directories(target.parent_path(), ec);
    s->Seek(e.Offset);
    std::string body = s->ReadString(static_cast<size_t>(e.Size));
    if (!WriteFileAtomic(target.string(), body.data(), body.size())) {
      problems += (problems.empty() ? "" : "\n") + std::string("cannot write ") + target.string();
      continue;
    }
    ++count;
  }
  // `error` is always overwritten, even with "". The count is returned whether or not there were
  // problems; -1 means only that the archive did not open.
  if (error) *error = problems;
  return count;
}

}  // namespace velmora
