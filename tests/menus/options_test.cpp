// options.dat (15 bytes, defaults, the older 14-byte form, damaged files)
// and the options dialog's Cancel, which puts every setting back.
#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "menus/options.h"
#include "profile_fixture.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/widget.h"

namespace velmora {
namespace {

// Each float goes out as its four raw bits, lowest byte first, so 0.8f (bits 0x3F4CCCCD) becomes
// CD CC 4C 3F and 0.5f becomes 00 00 00 3F, the same layout as the defaults file below.
std::vector<uint8_t> F32(float a, float b, float c) {
  std::vector<uint8_t> out;
  for (float f : {a, b, c}) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
  }
  return out;
}

class OptionsTest : public UserFolderTest {
 protected:
  void SetUp() override {
    // Shell globals are reset after the folder fixture so each case starts from the same volume,
    // screen and cursor values.
    UserFolderTest::SetUp();
    ResetShellGlobals();
  }
  void TearDown() override {
    ResetShellGlobals();
    UserFolderTest::TearDown();
  }
  std::string Path() { return G_UserDataDir + "/options.dat"; }
};

TEST_F(OptionsTest, AFreshFolderGetsTheDefaultsByteForByte) {
  TOptions::LoadOptions();
  // Read in order: sound 0.8, music 0.5, sensitivity 0.5, then the bytes full screen 1, wide
  // screen 1, custom cursor 0.
  std::vector<uint8_t> want = {0xCD, 0xCC, 0x4C, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00,
                               0x00, 0x3F, 0x01, 0x01, 0x00};
  EXPECT_EQ(Bytes(Path()), want);
  EXPECT_FLOAT_EQ(G_SoundVolume, 0.8f);
  EXPECT_EQ(G_FullScreen, 1);
  EXPECT_EQ(G_CustomCursor, 0);
}

TEST_F(OptionsTest, FilesOfEveryShape) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    TOptionsValues want;
    std::vector<uint8_t> after;  // the file after loading
  };
  std::vector<uint8_t> full = F32(0.25f, 1.0f, 0.0f);
  // After the three floats come the byte settings: full screen, wide screen, custom cursor.
  full.insert(full.end(), {0, 1, 1});
  std::vector<uint8_t> old = F32(0.25f, 1.0f, 0.0f);
  old.insert(old.end(), {0, 1});
  // A NaN sound volume falls back to 0.8, 7 and -3 clamp to 1 and 0, and wide screen 9 reads as 1;
  // the file itself is left as it was.
  std::vector<uint8_t> wild = F32(NAN, 7.0f, -3.0f);
  wild.insert(wild.end(), {0, 9, 1});
  std::vector<uint8_t> defaults = SerializeOptions(TOptionsValues());
  std::vector<uint8_t> upgraded = old;
  // The 14-byte form lacks the cursor byte; loading writes it back with the running value, which
  // the loop sets to 1 before each load.
  upgraded.push_back(1);  // the cursor setting of the running game (1 here)
  Case cases[] = {
      {"15 bytes", full, {0.25f, 1.0f, 0.0f, 0, 1, 1}, full},
      {"older 14 bytes", old, {0.25f, 1.0f, 0.0f, 0, 1, 1}, upgraded},
      {"out of range", wild, {0.8f, 1.0f, 0.0f, 0, 1, 1}, wild},
      {"13 bytes", std::vector<uint8_t>(13, 0), TOptionsValues(), defaults},
      {"empty", {}, TOptionsValues(), defaults},
  };
  for (const Case& c : cases) {
    Put(Path(), c.bytes);
    // Set before every load so the upgraded file's last byte is known and the short and empty
    // cases visibly return the cursor to its default 0.
    G_CustomCursor = 1;
    TOptions::LoadOptions();
    TOptionsValues got{G_SoundVolume, G_MusicVolume, G_MouseSensitivity, G_FullScreen, G_WideScreen, G_CustomCursor};
    EXPECT_EQ(got, c.want) << c.what;
    EXPECT_EQ(Bytes(Path()), c.after) << c.what;
  }
}

TEST_F(OptionsTest, SomethingElseInThePlaceOfTheFileIsLeftAlone) {
  // A folder in the file's place: loading falls back to the defaults in memory and leaves the
  // folder standing (FileType 2).
  ASSERT_EQ(mkdir(Path().c_str(), 0755), 0);
  G_SoundVolume = 0.1f;
  TOptions::LoadOptions();
  EXPECT_FLOAT_EQ(G_SoundVolume, 0.8f);  // the defaults, in memory
  EXPECT_EQ(FileType(Path()), 2);
  ASSERT_EQ(rmdir(Path().c_str()), 0);
  // A FIFO with no writer would stall a plain blocking open for reading.
  ASSERT_EQ(mkfifo(Path().c_str(), 0644), 0);
  TOptions::LoadOptions();  // must not block
  // Saving may fail here, but if it reports success the path must now be a regular file.
  EXPECT_FALSE(TOptions::SaveOptions() && FileType(Path()) != 1);
}

TEST_F(OptionsTest, CancelPutsEverySettingBack) {
  G_WidgetManager.Reset();
  G_SoundVolume = 0.3f;
  G_MusicVolume = 0.4f;
  G_MouseSensitivity = 0.2f;
  G_CustomCursor = 1;
  G_FullScreen = 1;
  G_WideScreen = 1;
  TOptionsRef dlg = ShowOptions(0);
  dlg->ScrollBarChanged(dlg->Scroll_SOUND_ID, 0.9f);
  dlg->ScrollBarChanged(dlg->Scroll_MUSIC_ID, 0.0f);
  dlg->ScrollBarChanged(dlg->Scroll_SENS_ID, 1.0f);
  // A slider at 1.0 gives a mouse speed of 1.5 and, after Cancel, 0.2 gives 0.7; both fit the
  // slider value plus 0.5.
  EXPECT_FLOAT_EQ(G_Mouse.sensivity, 1.5f);
  dlg->CheckBoxChecked(dlg->CB_CustomCursor_ID, 0);
  EXPECT_EQ(dlg->Scroll_Sens->Locked, 1);
  dlg->CheckBoxChecked(dlg->CB_FullScreen_ID, 0);
  dlg->DePress(dlg->Button_CANCEL_ID);
  // The dialog closes over several updates; the 600-tick bound turns a dialog that never closes
  // into a failed assert instead of a hang.
  for (int i = 0; i < 600 && !dlg->Closed(); ++i) G_WidgetManager.Update(1);
  ASSERT_TRUE(dlg->Closed());
  EXPECT_FLOAT_EQ(G_SoundVolume, 0.3f);
  EXPECT_FLOAT_EQ(G_MusicVolume, 0.4f);
  EXPECT_FLOAT_EQ(G_MouseSensitivity, 0.2f);
  EXPECT_FLOAT_EQ(G_Mouse.sensivity, 0.7f);
  EXPECT_EQ(G_CustomCursor, 1);
  EXPECT_EQ(G_FullScreen, 1);
  EXPECT_EQ(G_WideScreen, 1);  // the option, not the display state
  EXPECT_EQ(FileType(Path()), 0);  // Cancel saves nothing
  EXPECT_EQ(G_WidgetManager.WidgetsList.Count(), 0);
  G_WidgetManager.Reset();
}

TEST_F(OptionsTest, OkSavesAndSlidersLockWithoutSound) {
  G_WidgetManager.Reset();
  G_SoundOn = 0;
  // With sound off both volume sliders are locked; opening with 1 also locks the credits button.
  TOptionsRef dlg = ShowOptions(1);
  EXPECT_EQ(dlg->Scroll_Music->Locked, 1);
  EXPECT_EQ(dlg->Scroll_Sound->Locked, 1);
  EXPECT_EQ(dlg->BUTTON_CREDITS->locked, 1);  // from the game: no credits
  dlg->ScrollBarChanged(dlg->Scroll_SENS_ID, 0.75f);
  dlg->DePress(dlg->Button_OK_ID);
  for (int i = 0; i < 600 && !dlg->Closed(); ++i) G_WidgetManager.Update(1);
  ASSERT_TRUE(dlg->Closed());
  TOptionsValues v;
  std::vector<uint8_t> b = Bytes(Path());
  // Reading the saved bytes back is the only proof that OK wrote the new sensitivity.
  ASSERT_EQ(ParseOptions(b.data(), b.size(), v, 0), TOptionsParse::OK);
  EXPECT_FLOAT_EQ(v.sens, 0.75f);
  G_WidgetManager.Reset();
}

}  // namespace
}  // namespace velmora
