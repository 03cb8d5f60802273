// velmora-pak: the data archive tool.
//
//   velmora-pak pack DIR OUT        every file under DIR, named by its path
//                                   relative to DIR ("data/img/x.png"),
//                                   sorted, into the archive OUT
//   velmora-pak unpack ARCHIVE DIR  every entry into DIR/<name>
//   velmora-pak list ARCHIVE        size, offset and name of every entry
//
// Names longer than 100 characters or with upper-case letters are refused:
// the game looks entries up lower-cased and cut to 100 characters, so such
// names would be unreachable or collide.
#include <cstdio>
#include <string>

#include "content/pak_format.h"
#include "core/stream.h"

using namespace velmora;

static int Usage() {
  std::fprintf(stderr,
               "usage: velmora-pak pack DIR OUT\n"
               "       velmora-pak unpack ARCHIVE DIR\n"
               "       velmora-pak list ARCHIVE\n");
  return 2;
}

static int Pack(const std::string& dir, const std::string& out) {
  std::string err;
  int n = PackFolder(dir, out, &err);
  if (n < 0) {
    std::fprintf(stderr, "velmora-pak: %s\n", err.c_str());
    return 1;
  }
  std::printf("packed %d files into %s\n", n, out.c_str());
  return 0;
}

static int Unpack(const std::string& archive, const std::string& dir) {
  std::string err;
  int n = UnpackArchive(archive, dir, &err);
  if (!err.empty()) std::fprintf(stderr, "velmora-pak: %s\n", err.c_str());
  if (n < 0) return 1;
  std::printf("unpacked %d files into %s\n", n, dir.c_str());
  return err.empty() ? 0 : 1;
}

static int List(const std::string& archive) {
  auto s = TFileStream::Open(archive);
  if (!s) {
    std::fprintf(stderr, "velmora-pak: cannot open %s\n", archive.c_str());
    return 1;
  }
  auto dir = ReadPakDirectory(*s);
  int64_t total = 0;
  for (const auto& e : dir) {
    std::printf("%10d %10d  %s\n", e.Size, e.Offset, PakDisplayName(e.FileName).c_str());
    total += e.Size;
  }
  std::printf("%zu entries, %lld bytes\n", dir.size(), static_cast<long long>(total));
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1];
  if (cmd == "pack" && argc == 4) return Pack(argv[2], argv[3]);
  if (cmd == "unpack" && argc == 4) return Unpack(argv[2], argv[3]);
  if (cmd == "list" && argc == 3) return List(argv[2]);
  return Usage();
}
