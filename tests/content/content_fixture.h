// A temporary game folder set as the data root for one test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/data_file.h"
#include "content/pak_format.h"
#include "core/stream.h"

// Gives each test its own empty folder under the system temp directory, with a data subfolder, and
// makes it the data root. TearDown clears the data root and level path, then deletes the folder.
// WriteFile and WriteBytes create parent folders as needed, and WritePakFile packs entries with
// WritePak before calling ResetDataFiles so that the next lookup reads the new archive.
class ContentDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // The process id plus a counter that rises on each SetUp keeps folders apart across concurrent
    // test binaries and across successive tests.
    dir_ = (fs::temp_directory_path() /
            ("velmora_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++)))
               .string();
    fs::remove_all(dir_);
    fs::create_directories(dir_ + "/data");
    velmora::SetDataRoot(dir_);
  }
  void TearDown() override {
    velmora::SetDataRoot("");
    velmora::TPak::SetLevelPath("");
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& rel) const { return dir_ + "/" + rel; }
  void WriteFile(const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << bytes;
  }
  void WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes) {
    WriteFile(rel, std::string(bytes.begin(), bytes.end()));
  }
  // Writes an archive and forgets the directories read so far.
  void WritePakFile(const std::string& rel, const std::vector<velmora::TPakInput>& files) {
    velmora::TMemoryStream m;
    ASSERT_TRUE(velmora::WritePak(m, files));
    WriteBytes(rel, m.Data());
    velmora::ResetDataFiles();
  }
  std::string dir_;
  static inline int counter_ = 0;
};
