// The data archive format, shared by the game and the velmora-pak tool.
//
// All integers are 32-bit signed little-endian:
//   0               entry count N
//   4 + 108*i       100 name bytes: the path lower-cased, padded with spaces
//                   (or cut) to 100 characters, each byte + PAK_NAME_OFFSET
//   4 + 108*i + 100 size of entry i
//   4 + 108*i + 104 offset of entry i from the archive's first byte
//   4 + 108*N       the bodies, unchanged, in directory order
// This file depends on core only, so the pack tool builds without the rest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/stream.h"

namespace velmora {

// Added to every name byte when writing, subtracted when reading (mod 256).
constexpr uint8_t PAK_NAME_OFFSET = 0x5A;
constexpr int PAK_NAME_LEN = 100;
constexpr int PAK_RECORD_SIZE = 108;

// One directory record. FileName is the 100-character descrambled name,
// padding included; Size and Offset are as stored.
struct TPakRecord {
  std::string FileName;
  int32_t Size = 0;
  int32_t Offset = 0;
};

// The lookup key of a path: lower-cased (ASCII), padded with spaces or cut
// to 100 characters. Backslashes are kept as they are.
std::string PakKey(std::string_view path);
// A stored name without its padding.
std::string PakDisplayName(std::string_view fileName);

// Reads the directory of an archive held in `s` (positions relative to the
// stream's start). A missing or short count gives an empty directory; the
// read stops at the end of the stream, and records whose body does not lie
// inside the stream are dropped.
std::vector<TPakRecord> ReadPakDirectory(TStream& s);

// One file to pack: its entry name (as the game asks for it) and its bytes.
struct TPakInput {
  std::string name;
  std::vector<uint8_t> data;
};
// Why a name cannot be stored, or "" when it can: longer than 100
// characters, upper-case letters, empty, or ending in a space.
std::string PakNameProblem(std::string_view name);
// Writes an archive of the files in the given order. False when a name is
// not storable, or the archive would pass 2 GiB, or the write fails.
bool WritePak(TStream& out, const std::vector<TPakInput>& files, std::string* error = nullptr);

// Packs every regular file under `dir`, named by its path relative to `dir`
// with forward slashes, sorted by name (the same folder always gives the
// same bytes), into the archive `out` (written atomically; `out` itself is
// never packed). Returns the number of files, or -1 with the reasons.
int PackFolder(const std::string& dir, const std::string& out, std::string* error = nullptr);
// Writes every entry of an archive to dir/<name>. Entry names that would
// leave `dir` (absolute, "..", ".", empty parts, backslashes) are skipped
// and reported in `error`. Returns the number of files written, -1 when the
// archive does not open.
int UnpackArchive(const std::string& archive, const std::string& dir, std::string* error = nullptr);
// True when an entry name stays inside the folder it is unpacked to.
bool PakSafeName(std::string_view name);

}  // namespace velmora
