// The resource manager: the declaration pass over res.xml, scopes, lookups,
// masked images, strips, loader hooks, progress and binding.
#include <gtest/gtest.h>

#include <set>

#include "content/bm_font.h"
#include "content/res_manager.h"
#include "content_fixture.h"
#include "platform/system.h"
#include "platform/services.h"

using namespace velmora;

namespace velmora {
// Stand-in for the effects subsystem's effect description.
class TEffect {
 public:
  std::string source;
};
}  // namespace velmora

namespace {

class ResTest : public ContentDirTest {
 protected:
  void SetUp() override {
    ContentDirTest::SetUp();
    SetHeadless(true);
    ResetResManager();
    // Only the second argument of the message box, its text, is kept, so the tests can compare the
    // exact messages in the order they were raised.
    SetServices({.MessageBox = [this](const std::string&, const std::string& t) { boxes.push_back(t); }});
    // A lookup that finds no loaded entry reports here with the name lowercased, e.g. "Not found
    // a" for a miss on A.
    G_ResNotFoundHook = [this](const std::string& l) { notFound.push_back(l); };
  }
  // The hooks capture this fixture, so they are cleared before it goes away; the manager and the
  // font are reset so that no state reaches the next test.
  void TearDown() override {
    ResetServices();
    G_ResNotFoundHook = nullptr;
    G_EffectLoaderHook = nullptr;
    ResetResManager();
    SetBMFont(nullptr);
    ContentDirTest::TearDown();
  }
  // A w x h PNG filled with one colour.
  void Png(const std::string& rel, int w, int h, uint32_t argb) {
    auto p = TPixmap::Create(w, h);
    p->Fill(argb);
    WriteBytes(rel, p->EncodePNG());
  }
  // Runs the declaration pass over XML text held in memory and returns the number of entries it
  // declared.
  int Declare(const std::string& xml) {
    TMemoryStream s(xml.data(), xml.size());
    return LoadResourceXml(s, *G_ResManager);
  }
  std::vector<std::string> boxes, notFound;
};

}  // namespace

TEST_F(ResTest, DeclarationPass) {
  int n = Declare(
      "<root>\n"
      " <Resources id=\"Init\">\n"
      "  <image id=\"IMAGE_A\" path=\"a.png\"/>\n"                         // no prefix yet
      "  <SetDefaults path=\"data/img/\" idprefix=\"IMAGE_\"/>\n"
      "  <image id=\"B\" path=\"b.png\" midhandle=\"1\" handlex=\"$10\" handley=\"3.7\" mipmapped=\"1\"/>\n"
      "  <setdefaults idprefix=\"SOUND_\"/>\n"                              // path prefix kept
      "  <sound id=\"C\" path=\"c.wav\" loop=\"1\"/>\n"
      "  <setdefaults path=\"\"/>\n"                                       // path prefix reset to empty
      "  <music id=\"D\" path=\"d.ogg\"/>\n"
      "  <unknown id=\"X\" path=\"x\"/>\n"
      " </Resources>\n"
      " <other><image id=\"NOT_DECLARED\" path=\"n.png\"/></other>\n"
      " <resources id=\"Menu\">\n"
      "  <animimage id=\"STRIP\" path=\"s.png\" width=\"8\" height=\"4\" frames=\"3\"/>\n"
      "  <bmfont id=\"FONT_X\" path=\"f.xml\"/>\n"
      "  <effect id=\"EFFECT_Y\" path=\"e.xml\"/>\n"
      "  <image id=\"IMAGE_MASKED\" path=\"Data/M.png\" mask=\"m_mask.png\"/>\n"
      " </resources>\n"
      "</root>\n");
  // Eight entries: four in Init and four in Menu. The SetDefaults elements, the unknown element
  // and the image inside the other element declare nothing.
  EXPECT_EQ(n, 8);
  auto& list = G_ResManager->Resources;
  ASSERT_EQ(list.Count(), 8u);
  // Names, scopes and file names come out lowercased. Names carry the current idprefix and file
  // names carry the current path prefix, so B becomes image_b with file data/img/b.png. The music
  // D keeps the SOUND_ prefix that is still set, and the Menu group starts with neither prefix.
  struct Row {
    const char* name;
    const char* file;
    const char* scope;
    TResKind kind;
  } rows[] = {
      {"image_a", "a.png", "init", TResKind::IMAGE},
      {"image_b", "data/img/b.png", "init", TResKind::IMAGE},
      {"sound_c", "data/img/c.wav", "init", TResKind::SOUND},
      {"sound_d", "d.ogg", "init", TResKind::MUSIC},
      {"strip", "s.png", "menu", TResKind::ANIMIMAGE},
      {"font_x", "f.xml", "menu", TResKind::FONT},
      {"effect_y", "e.xml", "menu", TResKind::EFFECT},
      {"image_masked", "data/m.png", "menu", TResKind::IMAGE},
  };
  for (size_t i = 0; i < 8; ++i) {
    auto r = list.At(i);
    EXPECT_EQ(r->Name, rows[i].name);
    EXPECT_EQ(r->FileName, rows[i].file);
    EXPECT_EQ(r->Scope, rows[i].scope);
    EXPECT_EQ(r->Kind(), rows[i].kind);
  }
  auto b = list.At(1);
  EXPECT_EQ(b->MidHandle, 1);
  // handlex "$10" is read as hex, giving 16, and handley "3.7" is truncated to 3.
  EXPECT_EQ(b->HandleX, 16);
  EXPECT_EQ(b->HandleY, 3);
  EXPECT_EQ(b->Mipmapped, 1);
  EXPECT_EQ(b->Mask, "data/img/0");  // the default mask: the prefix and "0"
  EXPECT_EQ(std::static_pointer_cast<TResSound>(list.At(2))->Loop, 1);
  auto strip = std::static_pointer_cast<TResAnimImage>(list.At(4));
  EXPECT_EQ(strip->FrameWidth, 8);
  EXPECT_EQ(strip->FramesNum, 3);
  // The strip element gives no animation speed, so the entry holds -1.
  EXPECT_EQ(strip->AnimSpeed, -1);
  // The font element names no size, and its entry holds 12.
  EXPECT_EQ(list.At(5)->Size, 12);
  // Scope names compare without case, so MENU counts the four Menu entries.
  EXPECT_EQ(G_ResManager->CountScope("MENU"), 4);
}

TEST_F(ResTest, ScopesLoadInOrderWithProgressAndUnload) {
  Png("data/img/a.png", 4, 4, 0xFF0000FF);
  Png("data/img/b.png", 6, 2, 0xFF00FF00);
  Png("data/img/c.png", 2, 2, 0xFFFFFFFF);
  WriteFile("data/music/m.ogg", "not decoded at load");
  Declare(
      "<r><resources id=\"Menu\"><setdefaults path=\"data/img/\"/>"
      "<image id=\"A\" path=\"a.png\" midhandle=\"1\"/><image id=\"B\" path=\"b.png\" handlex=\"1\" handley=\"2\"/>"
      "<music id=\"MUSIC_M\" path=\"../music/m.ogg\"/></resources>"
      "<resources id=\"Comics\"><image id=\"C\" path=\"data/img/c.png\"/></resources></r>");
  auto m = G_ResManager;
  // A declared but unloaded entry gives nullptr and also reports to the not-found hook, so these
  // two lookups produce the two messages checked next.
  EXPECT_EQ(m->GetImage("A"), nullptr);  // declared, not loaded
  EXPECT_EQ(m->GetMusic("MUSIC_M"), "");
  ASSERT_EQ(notFound.size(), 2u);
  EXPECT_EQ(notFound[0], "Not found a");

  std::vector<float> progress;
  m->DrawLoading = [&](float p) {
    progress.push_back(p);
    return 0;
  };
  m->ResetLoadingPanel();
  m->LoadingPanelAddScope("menu");
  m->LoadingPanelAddScope("COMICS");
  // Four entries across both scopes: three in Menu and one in Comics.
  EXPECT_EQ(m->LoadingMax, 4);
  m->LoadScope("Menu");
  // Each loaded entry adds 100 / 4 = 25, so the three Menu entries draw at 25, 50 and 75.
  EXPECT_EQ(progress, (std::vector<float>{25, 50, 75}));
  TImageRef a = m->GetImage("image_not_there");
  EXPECT_EQ(a, nullptr);
  a = m->GetImage("a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Width(), 4);
  // midhandle puts the handle at the centre: 4 / 2 = 2.
  EXPECT_FLOAT_EQ(a->HandleX(), 2);  // centred
  TImageRef b = m->GetImage("B");
  ASSERT_TRUE(b);
  EXPECT_FLOAT_EQ(b->HandleX(), 1);
  EXPECT_FLOAT_EQ(b->HandleY(), 2);
  // Music is not decoded at load; the lookup returns the joined path with the ".." left as
  // written.
  EXPECT_EQ(m->GetMusic("music_m"), "data/img/../music/m.ogg");
  EXPECT_EQ(m->GetSound("A"), nullptr);  // another kind
  EXPECT_EQ(m->GetImage("C"), nullptr);  // comics not loaded yet

  m->LoadScope("Comics");
  EXPECT_TRUE(m->GetImage("C"));
  // Unloading drops only the Comics entries and accepts the scope name in any case.
  m->UnLoadScope("COMICS");
  EXPECT_EQ(m->GetImage("C"), nullptr);
  EXPECT_TRUE(m->GetImage("A"));  // other scopes stay
  EXPECT_TRUE(boxes.empty());

  // Loading a scope with no panel set up advances nothing (no division by 0).
  m->ResetLoadingPanel();
  m->LoadScope("Comics");
  EXPECT_EQ(m->LoadingPos, 0.0f);
}

TEST_F(ResTest, MissingFilesReportAndTheGameGoesOn) {
  Png("data/img/ok.png", 2, 2, 0xFFFFFFFF);
  Declare(
      "<r><resources id=\"Init\">"
      "<image id=\"GONE\" path=\"data/img/gone.png\"/>"
      "<image id=\"OK\" path=\"data/img/ok.png\"/>"
      "<animimage id=\"NOSIZE\" path=\"data/img/ok.png\"/>"
      "<bmfont id=\"FONT_GONE\" path=\"data/fonts/gone.xml\"/>"
      "<effect id=\"EFFECT_GONE\" path=\"data/fx/gone.xml\"/>"
      "<sound id=\"SOUND_GONE\" path=\"data/snd/gone.wav\"/>"
      "<image id=\"MASKGONE\" path=\"data/img/ok.png\" mask=\"data/img/nomask.png\"/>"
      "</resources></r>");
  // Loading goes on past each failure, and the messages arrive in declaration order. The font and
  // the image whose mask is missing each raise two messages.
  G_ResManager->LoadScope("init");
  EXPECT_TRUE(G_ResManager->GetImage("OK"));
  EXPECT_EQ(G_ResManager->GetImage("GONE"), nullptr);
  // NOSIZE gives no width, height or frames, so its strip is refused and no image is stored.
  EXPECT_EQ(G_ResManager->GetImage("NOSIZE"), nullptr);
  std::vector<std::string> expect = {
      "data/img/gone.png not found",
      "data/img/ok.png: invalid animation strip (width, height and frames must be positive)",
      "Font not found: data/fonts/gone.xml",
      "data/fonts/gone.xml not found",
      "data/fx/gone.xml not found",
      "data/snd/gone.wav not found",
      "LoadMaskedImage failed: mask not found",
      "data/img/ok.png not found",
  };
  // For the masked image whose mask file is missing, the mask failure comes first and then its own
  // path is reported, even though the colour file exists.
  EXPECT_EQ(boxes, expect);
}

TEST_F(ResTest, MaskedImagesTakeAlphaFromTheMask) {
  // Colour: opaque red 4 x 2. Companion mask: left half white, right half
  // black, but only 3 columns wide (outside the mask counts as black).
  Png("data/img/pic.png", 4, 2, 0xFFFF0000);
  // Mask columns: column 0 is white, column 1 is grey 0x80 and column 2 is black; the picture's
  // column 3 has no mask column.
  auto mask = TPixmap::Create(3, 2);
  mask->Fill(0xFF000000);
  for (int y = 0; y < 2; ++y) {
    mask->WritePixel(0, y, 0xFFFFFFFF);
    mask->WritePixel(1, y, 0xFF808080);
  }
  // pic_.png is the companion name built from pic.png, so PIC needs no mask attribute.
  WriteBytes("data/img/pic_.png", mask->EncodePNG());
  // A second picture with a mask attribute only, and a third whose
  // companion wins over its mask attribute.
  Png("data/img/other.png", 2, 1, 0xFF00FF00);
  Png("data/img/white.png", 2, 1, 0xFFFFFFFF);
  Png("data/img/black.png", 2, 1, 0xFF000000);
  Png("data/img/both.png", 2, 1, 0xFF0000FF);
  Png("data/img/both_.png", 2, 1, 0xFF000000);
  Declare(
      "<r><resources id=\"Init\"><setdefaults path=\"data/img/\"/>"
      "<image id=\"PIC\" path=\"pic.png\"/>"
      "<image id=\"OTHER\" path=\"other.png\" mask=\"white.png\"/>"
      "<image id=\"BOTH\" path=\"both.png\" mask=\"white.png\"/>"
      "<animimage id=\"STRIP\" path=\"pic.png\" width=\"2\" height=\"2\" frames=\"2\"/>"
      "</resources></r>");
  G_ResManager->LoadScope("Init");
  TImageRef pic = G_ResManager->GetImage("PIC");
  ASSERT_TRUE(pic);
  const TPixmap* p = pic->Pixmap(0);
  EXPECT_EQ(p->ReadPixel(0, 0), 0xFFFF0000u);  // white: opaque, colour kept
  // The mask's grey 0x80 becomes alpha 0x80 while the red colour stays.
  EXPECT_EQ(p->ReadPixel(1, 1), 0x80FF0000u);  // grey: half
  EXPECT_EQ(p->ReadPixel(2, 0), 0x00FF0000u);  // black: transparent
  EXPECT_EQ(p->ReadPixel(3, 1), 0x00FF0000u);  // outside the mask: transparent
  EXPECT_EQ(PixelA(G_ResManager->GetImage("OTHER")->Pixmap(0)->ReadPixel(1, 0)), 255);
  // both_.png is black and the companion wins over the white mask attribute, so the alpha is 0.
  EXPECT_EQ(PixelA(G_ResManager->GetImage("BOTH")->Pixmap(0)->ReadPixel(0, 0)), 0);
  // The strip cuts the combined picture into cells.
  TImageRef strip = G_ResManager->GetImage("STRIP");
  ASSERT_TRUE(strip);
  // Two cells of width 2. Cell 0 takes columns 0-1 (white mask, alpha 255 at its first pixel) and
  // cell 1 takes columns 2-3 (black mask and outside, alpha 0).
  EXPECT_EQ(strip->Frames(), 2);
  EXPECT_EQ(strip->Width(), 2);
  EXPECT_EQ(PixelA(strip->Pixmap(0)->ReadPixel(0, 0)), 255);
  EXPECT_EQ(PixelA(strip->Pixmap(1)->ReadPixel(0, 0)), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ResTest, DuplicateIdentifiersGiveRandomVariantsButGetResTheFirst) {
  Png("data/one.png", 1, 1, 0xFFFFFFFF);
  Png("data/two.png", 2, 2, 0xFFFFFFFF);
  Declare(
      "<r><resources id=\"Init\"><image id=\"V\" path=\"data/one.png\"/><image id=\"v\" path=\"data/two.png\"/>"
      "</resources></r>");
  G_ResManager->LoadScope("Init");
  std::set<int> widths;
  // Names compare without case, so V and v are variants of one name; 64 random picks are expected
  // to hit both widths, 1 and 2.
  for (int i = 0; i < 64; ++i) widths.insert(G_ResManager->GetImage("V")->Width());
  EXPECT_EQ(widths, (std::set<int>{1, 2}));
  // GetRes does not pick at random: on all eight calls it gives the first declared entry,
  // data/one.png.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(G_ResManager->GetRes("V")->FileName, "data/one.png");
  // While one is loaded, a further declaration of the name is dropped.
  EXPECT_EQ(G_ResManager->ResAddData("data/three.png", "V", std::make_shared<TResImage>(), "Init"), nullptr);
  EXPECT_EQ(G_ResManager->Resources.Count(), 2u);
}

TEST_F(ResTest, FontsEffectsAndSoundsThroughTheirLoaders) {
  Png("data/fonts/f_0.png", 4, 4, 0xFFFFFFFF);
  WriteFile("data/fonts/f.xml",
            "<font><common lineHeight=\"9\" pages=\"1\"/><pages><page id=\"0\" file=\"f_0.png\"/></pages></font>");
  WriteFile("data/fx/e.xml", "<effect/>");
  Declare(
      "<r><resources id=\"Init\"><bmfont id=\"FONT_F\" path=\"data/fonts/f.xml\"/>"
      "<effect id=\"EFFECT_E\" path=\"data/fx/e.xml\"/><effect id=\"EFFECT_NOHOOK\" path=\"data/fx/e.xml\"/>"
      "</resources></r>");
  // The hook is set after the declaration pass but before LoadScope, so loading calls it rather
  // than declaring. It receives the opened stream and the path, and copies the stream's bytes into
  // source.
  G_EffectLoaderHook = [](const TStreamRef& s, const std::string& path) -> TEffectRef {
    if (path.find("nohook") != std::string::npos) return nullptr;
    auto e = std::make_shared<TEffect>();
    auto b = s->ReadAll();
    e->source = std::string(b.begin(), b.end());
    return e;
  };
  // EFFECT_NOHOOK2 goes into scope Other, which LoadScope("Init") does not load.
  G_ResManager->DeclareEffect("data/fx/e.xml", "EFFECT_NOHOOK2", "Other");
  G_ResManager->LoadScope("Init");
  TBMFontRef f = G_ResManager->GetBMFont("font_f");
  ASSERT_TRUE(f);
  // The font's lineHeight of 9 becomes Height; its page file f_0.png is written beside f.xml.
  EXPECT_EQ(f->Height, 9);
  TEffectRef e = G_ResManager->GetEffect("EFFECT_E");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->source, "<effect/>");
}

TEST_F(ResTest, BindingFillsAndEmptiesNamedSlots) {
  Png("data/a.png", 3, 3, 0xFFFFFFFF);
  Declare("<r><resources id=\"Menu\"><image id=\"IMAGE_A\" path=\"data/a.png\"/></resources></r>");
  TImageRef slot, missing;
  // Binding only records the slot, which stays nullptr until its scope loads.
  G_ResManager->BindImage("Menu", "IMAGE_A", &slot);
  // An unknown name can be bound too, but its slot is never filled.
  G_ResManager->BindImage("Menu", "IMAGE_NONE", &missing);
  EXPECT_EQ(slot, nullptr);
  G_ResManager->LoadScope("menu");
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->Width(), 3);
  EXPECT_EQ(missing, nullptr);
  // Unloading the scope empties every slot bound to it.
  G_ResManager->UnLoadScope("Menu");
  EXPECT_EQ(slot, nullptr);
  // After Unbind, later loads leave the slots alone, so the slot stays nullptr.
  G_ResManager->Unbind(&slot);
  G_ResManager->Unbind(&missing);
  G_ResManager->LoadScope("Menu");
  EXPECT_EQ(slot, nullptr);
}

TEST_F(ResTest, ResourceFileIsReadFromTheFolder) {
  Png("data/a.png", 1, 1, 0xFFFFFFFF);
  WriteFile("res.xml", "<r><resources id=\"Init\"><image id=\"A\" path=\"data/a.png\"/></resources></r>");
  // The return value is the number of entries declared: here one image. A missing file gives 0 and
  // one message box.
  EXPECT_EQ(LoadResourceFile("res.xml"), 1);
  EXPECT_EQ(LoadResourceFile("nothing.xml"), 0);
  EXPECT_EQ(boxes, (std::vector<std::string>{"nothing.xml not found"}));
  // The companion path puts "_" before the extension. When the last path part has no dot, as in
  // data/img.d/x, the result is empty.
  EXPECT_EQ(CompanionMaskPath("data/img/x.png"), "data/img/x_.png");
  EXPECT_EQ(CompanionMaskPath("data/img.d/x"), "");
}

TEST_F(ResTest, AnElementWithoutAFileIsNamedAndSkipped) {
  // The file ends in the middle of the second element.
  int n = Declare(
      "<root>\n"
      " <resources id=\"Init\">\n"
      "  <image id=\"IMAGE_A\" path=\"a.png\"/>\n"
      "  <image id=\"IMAGE_CUT\" pa");
  // The entry before the cut is kept, and the cut element is named by its id in one message box.
  EXPECT_EQ(n, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("IMAGE_CUT"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("names no file"), std::string::npos) << boxes[0];
}
