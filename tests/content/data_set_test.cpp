// The generated data set read through the content readers: every file that
// res.xml declares opens (loose or from data.pak) and every font loads with
// the printable ASCII characters. Skipped when no data set was generated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/bm_font.h"
#include "content/data_file.h"
#include "content/res_manager.h"
#include "platform/system.h"
#include "platform/services.h"

using namespace velmora;

TEST(GeneratedDataSet, DeclaredFilesOpenAndFontsLoad) {
  const char* env = std::getenv("VELMORA_DATA_ROOT");
  std::string root = env && *env ? env : std::string(VELMORA_BINARY_DIR) + "/data";
  if (!std::filesystem::exists(root + "/res.xml")) GTEST_SKIP() << "no data set in " << root;
  SetHeadless(true);
  SetDataRoot(root);
  ResetResManager();
  std::vector<std::string> problems;
  SetServices({.MessageBox = [&](const std::string&, const std::string& t) { problems.push_back(t); }});
  int n = LoadResourceFile("res.xml");
  EXPECT_GT(n, 0);
  std::vector<std::string> missing;
  for (auto it = G_ResManager->Resources.begin(); it.Valid(); it.Next()) {
    if (!OpenDataFile(it->FileName)) missing.push_back(it->Name + ": " + it->FileName);
    if (it->Kind() != TResKind::FONT) continue;
    TBMFontRef f = TBMFont::Load(it->FileName);
    ASSERT_TRUE(f) << it->FileName;
    for (int c = 32; c < 127; ++c) EXPECT_TRUE(f->FindCode(static_cast<unsigned char>(c))) << it->Name << " " << c;
    for (size_t p = 0; p < f->Pages.size(); ++p) EXPECT_TRUE(f->Pages[p]) << it->Name << " page " << p;
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
  EXPECT_TRUE(problems.empty()) << problems.front();
  ResetServices();
  SetBMFont(nullptr);
  ResetResManager();
  SetDataRoot("");
}
