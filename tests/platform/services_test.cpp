/*
 * Checks the replaceable set of services that supplies the clock, sound, log, message box and
 * random numbers. With nothing installed, each call answers with a default. Installing a set
 * replaces the whole set, and any field left empty keeps its default. ResetServices brings back
 * all the defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/services.h"
#include "platform/system.h"

namespace velmora {
namespace {

class ServicesTest : public ::testing::Test {
 protected:
  // Tests install their own services and reseed, so teardown restores the defaults and a fixed
  // seed so that later tests start from the same random sequence.
  void TearDown() override {
    ResetServices();
    SeedRnd(0x56656C6Dull);
  }
};

TEST_F(ServicesTest, DefaultsWorkWithNothingInstalled) {
  ResetServices();
  // The default clock reads 0.
  EXPECT_EQ(ServiceNow(), 0);
  ServicePlaySound("SOUND_NONE");  // silence, no crash
  ::testing::internal::CaptureStderr();
  PlatformLog("bad file");
  // The default log writes the text and a newline to stderr.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "bad file\n");
  // The default stream is the seeded generator.
  SeedRnd(7);
  // RandU32 draws from the default stream, which must be the seeded generator itself: after
  // reseeding with 7, BuiltInRandom returns the same two values.
  uint32_t a = RandU32(), b = RandU32();
  SeedRnd(7);
  EXPECT_EQ(BuiltInRandom(), a);
  EXPECT_EQ(BuiltInRandom(), b);
}

TEST_F(ServicesTest, AFieldLeftEmptyKeepsItsDefault) {
  std::vector<std::string> played;
  SetServices({.Now = [] { return 1234; },
               .PlaySound = [&](const std::string& id, float, int overlap) {
                 played.push_back(id + ":" + std::to_string(overlap));
               }});
  EXPECT_EQ(ServiceNow(), 1234);
  ServicePlaySound("SOUND_A");
  ServicePlaySound("SOUND_B", 0.5f, 0);
  // A call without volume and overlap reaches the hook with overlap 1.
  EXPECT_EQ(played, (std::vector<std::string>{"SOUND_A:1", "SOUND_B:0"}));
  // Log, message box and random were not given: their defaults answer.
  ::testing::internal::CaptureStderr();
  PlatformLog("still logged");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("still logged"), std::string::npos);
  SeedRnd(3);
  uint32_t expect = BuiltInRandom();
  SeedRnd(3);
  EXPECT_EQ(RandU32(), expect);
  // A later install replaces the whole set; a reset brings the defaults back.
  SetServices({});
  EXPECT_EQ(ServiceNow(), 0);
  SetServices({.Now = [] { return 5; }});
  ResetServices();
  EXPECT_EQ(ServiceNow(), 0);
}

TEST_F(ServicesTest, AnInstalledRandomStreamDrivesEveryDraw) {
  uint32_t next = 0;
  SetServices({.Random = [&] { return next; }});
  next = 0;
  // A raw value of 0 maps to the low end and 0xFFFFFFFF to the high end. So Rand includes both
  // bounds in either order, while RndF stays below its upper bound.
  EXPECT_EQ(Rand(5, 9), 5);
  EXPECT_EQ(RndF(2.0f, 4.0f), 2.0f);
  next = 0xFFFFFFFFu;
  EXPECT_EQ(Rand(5, 9), 9);
  EXPECT_EQ(Rand(9, 5), 9);
  EXPECT_LT(RndF(2.0f, 4.0f), 4.0f);
}

TEST_F(ServicesTest, MessageBoxesAndProblemLinesReachTheInstalledServices) {
  std::vector<std::string> got;
  SetServices({.Log = [&](const std::string& t) { got.push_back("log " + t); },
               .MessageBox = [&](const std::string& title, const std::string& text) {
                 got.push_back("box " + title + "|" + text);
               }});
  ::testing::internal::CaptureStderr();
  ShowMessageBox("Velmora", "Font not found");
  PlatformLog("no audio device");
  // Nothing reaches stderr, so the installed hooks replace the default output, and the calls
  // arrive in the order they were made.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(got, (std::vector<std::string>{"box Velmora|Font not found", "log no audio device"}));
}

}  // namespace
}  // namespace velmora
