// The screen registry: a switch puts the new screen in the old one's place
// (dialogs stay on top), a kept instance is shown again, and a screen that
// is not installed or cannot be made leaves everything where it was.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/screens.h"
#include "shell/widget.h"

namespace velmora {
namespace {

class ScreensTest : public ::testing::Test {
 public:
  void SetUp() override {
    G_WidgetManager.Reset();
    ResetScreens();
  }
  void TearDown() override {
    ResetScreens();
    G_WidgetManager.Reset();
  }
  static std::vector<const TWidget*> Order() {
    std::vector<const TWidget*> v;
    for (auto it = G_WidgetManager.WidgetsList.begin(); it.Valid(); it.Next()) v.push_back(&*it);
    return v;
  }
};

TEST_F(ScreensTest, SwitchTakesThePlaceOfTheOldScreen) {
  auto menu = std::make_shared<TWidget>();
  auto map = std::make_shared<TWidget>();
  InstallScreen(TScreen::MainMenu, [menu] { return menu; });
  InstallScreen(TScreen::Map, [map] { return map; });
  ASSERT_TRUE(ShowScreen(TScreen::MainMenu));
  auto dialog = std::make_shared<TWidget>();
  G_WidgetManager.AddWidget(dialog);
  ASSERT_TRUE(ShowScreen(TScreen::Map));
  EXPECT_EQ(Order(), (std::vector<const TWidget*>{map.get(), dialog.get()})) << "the dialog stays on top";
  EXPECT_EQ(CurrentScreen(), map);
  EXPECT_EQ(CurrentScreenKind(), TScreen::Map);
  EXPECT_FALSE(menu->Visible);
  // The kept instance comes back, shown, once.
  ASSERT_TRUE(ShowScreen(TScreen::MainMenu));
  ASSERT_TRUE(ShowScreen(TScreen::MainMenu));
  EXPECT_EQ(Order(), (std::vector<const TWidget*>{menu.get(), dialog.get()}));
  EXPECT_TRUE(menu->Visible);
}

TEST_F(ScreensTest, AScreenThatCannotBeShownChangesNothing) {
  auto menu = std::make_shared<TWidget>();
  InstallScreen(TScreen::MainMenu, [menu] { return menu; });
  InstallScreen(TScreen::Credits, [] { return std::shared_ptr<TWidget>(); });
  InstallScreen(TScreen::Comics, [] { return std::make_shared<TWidget>(); });
  InstallScreen(TScreen::Comics, nullptr);  // uninstalled again
  ASSERT_TRUE(ShowScreen(TScreen::MainMenu));
  for (TScreen s : {TScreen::Village, TScreen::Credits, TScreen::Comics}) {
    EXPECT_FALSE(ShowScreen(s)) << int(s);
    EXPECT_EQ(CurrentScreen(), menu);
    EXPECT_EQ(CurrentScreenKind(), TScreen::MainMenu);
    EXPECT_EQ(Order(), std::vector<const TWidget*>{menu.get()});
  }
  EXPECT_FALSE(ScreenInstalled(TScreen::Comics));
  EXPECT_TRUE(ScreenInstalled(TScreen::Credits));
}

}  // namespace
}  // namespace velmora
