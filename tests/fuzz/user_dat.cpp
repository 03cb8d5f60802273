// Fuzz target: user.dat and the profile folder. The bytes are written as
// user.dat and as a profile file; listing the folder must never crash, never
// list more than the one file, never change either file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/stream.h"
#include "menus/profile.h"
#include "shell/app.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string dir = [] {
    char tmpl[] = "/tmp/velmora-fuzz-user-XXXXXX";
    std::string d = mkdtemp(tmpl) ? tmpl : "/tmp";
    CreateDir(d + "/data");
    return d;
  }();
  G_UserDir = dir;
  G_UserDataDir = dir + "/data";
  WriteFileAtomic(dir + "/data/user.dat", data, size);
  WriteFileAtomic(dir + "/p.dat", data, size);
  ResetProfiles();
  TProfile::LoadProfiles();
  Check(G_Profiles.size() <= 1);
  if (!G_Profiles.empty()) Check(G_Profiles[0]->path == dir + "/p.dat" && CurrentProfile() == G_Profiles[0]);
  std::vector<uint8_t> back;
  Check(ReadFileBytes(dir + "/p.dat", back) && back == std::vector<uint8_t>(data, data + size));
  Check(ReadFileBytes(dir + "/data/user.dat", back) && back == std::vector<uint8_t>(data, data + size));
  return 0;
}
