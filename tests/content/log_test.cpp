// The event log: layout, sections, escaping, flushing and failure handling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/log.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// ResetLog runs in both SetUp and TearDown so the log's global state never carries from one test
// into another; each test gets a folder named after itself.
class LogTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    ResetLog();
    dir = fs::temp_directory_path() /
          ("velmora_log_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    ResetLog();
    fs::remove_all(dir);
  }
  std::string Read() {
    std::ifstream f(dir / "log.xml", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // The lines after the three header lines, without their CR LF.
  std::vector<std::string> Body() {
    std::vector<std::string> out;
    std::string all = Read();
    size_t pos = 0;
    int n = 0;
    // Splits on CR LF, fails the test on a line without it, and keeps only lines after the third.
    while (pos < all.size()) {
      size_t e = all.find("\r\n", pos);
      EXPECT_NE(e, std::string::npos) << "every line ends in CR LF";
      if (e == std::string::npos) break;
      if (++n > 3) out.push_back(all.substr(pos, e - pos));
      pos = e + 2;
    }
    return out;
  }
};

TEST_F(LogTest, HeaderAndClosingLines) {
  // With or without a trailing separator, the folder gets log.xml.
  LogOpen(dir.string() + "/");
  ASSERT_TRUE(LogIsOpen());
  LogClose();
  EXPECT_EQ(Read(),
            "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\r\n"
            "<?xml-stylesheet type=\"text/xsl\" href=\"log.xsl\"?>\r\n"
            "<log>\r\n"
            "</log>\r\n");
  EXPECT_FALSE(LogIsOpen());
}

TEST_F(LogTest, SectionRulesTable) {
  struct Step {
    const char* text;
    int kind;
    const char* section;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> expect;  // body lines after LogClose
  };
  // Each case reopens the log; the expected bodies show that each open starts the file afresh.
  std::vector<Case> cases = {
      {"entry without a section stands under log",
       {{"hello", LOG_MESSAGE, ""}},
       {"\t\t<message>hello</message>", "</log>"}},
      {"two entries of one section, then a new section",
       {{"Game Mode", LOG_DIVIDER, "ingame"}, {"again", LOG_DIVIDER, "ingame"}, {"bad", LOG_ERROR, "resources"}},
       {"\t<ingame>", "\t\t<divider>Game Mode</divider>", "\t\t<divider>again</divider>", "\t</ingame>",
        "\t<resources>", "\t\t<error>bad</error>", "\t</resources>", "</log>"}},
      {"an entry with section \"\" goes into the open section",
       {{"start", LOG_DIVIDER, "ingame"}, {"round", LOG_WARNING, ""}},
       {"\t<ingame>", "\t\t<divider>start</divider>", "\t\t<warning>round</warning>", "\t</ingame>", "</log>"}},
      {"section names become well-formed element names",
       {{"a", LOG_MESSAGE, "gui demo"}, {"b", LOG_MESSAGE, "gui demo"}, {"c", LOG_MESSAGE, "1st<x>&"}},
       {"\t<gui_demo>", "\t\t<message>a</message>", "\t\t<message>b</message>", "\t</gui_demo>",
        "\t<_1st_x__>", "\t\t<message>c</message>", "\t</_1st_x__>", "</log>"}},
      {"kinds outside 0..3 are messages",
       {{"odd", 7, ""}, {"neg", -1, ""}},
       {"\t\t<message>odd</message>", "\t\t<message>neg</message>", "</log>"}},
      {"entry texts are escaped",
       {{"Save file version(3) <> game version (4) & more", LOG_ERROR, ""}},
       {"\t\t<error>Save file version(3) &lt;&gt; game version (4) &amp; more</error>", "</log>"}},
  };
  for (const Case& c : cases) {
    ResetLog();
    LogOpen(dir.string());
    for (const Step& s : c.steps) LogWrite(s.text, s.kind, s.section);
    LogClose();
    EXPECT_EQ(Body(), c.expect) << c.what;
  }
}

TEST_F(LogTest, EndSectionWithoutSectionWritesNothing) {
  LogOpen(dir.string());
  // With no section open, neither this call nor the repeated one after "mainmenu" closes writes
  // anything.
  LogEndSection();
  LogBeginSection("mainmenu");
  LogEndSection();
  LogEndSection();
  LogClose();
  EXPECT_EQ(Body(), (std::vector<std::string>{"\t<mainmenu>", "\t</mainmenu>", "</log>"}));
}

TEST_F(LogTest, EveryLineIsOnDiskAtOnce) {
  LogOpen(dir.string());
  LogWrite("first", LOG_MESSAGE, "resources");
  // Read while the log is still open: nothing may wait in a buffer.
  std::string now = Read();
  EXPECT_NE(now.find("\t\t<message>first</message>\r\n"), std::string::npos);
  EXPECT_EQ(now.find("</log>"), std::string::npos);
}

TEST_F(LogTest, ClosedLogIgnoresCallsAndEarlyEntriesAreKept) {
  // The entry written before LogOpen still appears; the one after LogClose and the section begun
  // then do not.
  LogWrite("before open", LOG_WARNING, "");  // kept until the log opens
  LogOpen(dir.string());
  LogClose();
  LogWrite("after close", LOG_ERROR, "");  // dropped
  LogBeginSection("x");
  LogClose();
  EXPECT_EQ(Body(), (std::vector<std::string>{"\t\t<warning>before open</warning>", "</log>"}));
}

TEST_F(LogTest, UncreatableFileLeavesTheLogClosed) {
  // LogOpen does not create missing folders, so the log stays closed and later calls are no-ops.
  LogOpen((dir / "no" / "such" / "folder").string());
  EXPECT_FALSE(LogIsOpen());
  LogWrite("x");  // must not crash
  LogClose();
  EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(LogTest, StylesheetIsCopiedBesideTheLog) {
  fs::path cwd = fs::current_path();
  fs::path src = dir / "game";
  fs::create_directories(src);
  { std::ofstream(src / "log.xsl") << "<xsl/>"; }
  fs::path out = dir / "user";
  fs::create_directories(out);
  // log.xsl is found relative to the working directory during LogOpen; the directory is restored
  // right after so other tests are not affected.
  fs::current_path(src);
  LogOpen(out.string());
  fs::current_path(cwd);
  LogClose();
  EXPECT_TRUE(fs::exists(out / "log.xsl"));
  EXPECT_TRUE(fs::exists(out / "log.xml"));
}

}  // namespace
}  // namespace velmora
