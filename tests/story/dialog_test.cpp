// Dialog scripts and the typewriter: the script reader on good and broken
// files, the phrase splitter, the printer's timing, markup and layout, and
// the two-speaker dialog's hand-over rules.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "content/bm_font.h"
#include "content/text_tables.h"
#include "core/stream.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/ingame_interface.h"
#include "game/red_line.h"
#include "game/thermometer.h"
#include "platform/graphics.h"
#include "shell/globals.h"
#include "shell/text_layout.h"
#include "shell/text_wrap.h"
#include "story/dialog.h"
#include "story/dialog_printer.h"
#include "story/dialog_script.h"
#include "gui/tutorial_pointer.h"

using namespace velmora;

namespace {

// A font with fixed widths per character that records what is drawn.
class RecordingFont : public TImageFont {
 public:
  struct Glyph {
    std::string text;
    float x, y;
  };
  std::vector<Glyph> drawn;
  void DrawString(const std::string& text, float x, float y) override { drawn.push_back({text, x, y}); }
  float StringWidth(const std::string& text) override {
    float w = 0;
    for (unsigned char c : text) w += c == ' ' ? 4 : (c == 'm' || c == 'w') ? 11 : (c == 'i' || c == 'l') ? 3 : 7;
    return w;
  }
  float StringHeight(const std::string&) override { return 18; }
};

std::vector<std::string> ReadScript(const std::string& text) {
  auto s = TextFileReader::CreateStream(std::make_shared<TMemoryStream>(text.data(), text.size()), 1, 0);
  std::vector<std::string> out;
  ReadDialogScript(*s, out);
  return out;
}

TDialogPhraseRef Phrase(const std::string& content) { return TDialogPhrase::Create(content, "Redrice"); }

}  // namespace

TEST(DialogScript, ReadsDialogsIntoTheirSlotsAndSurvivesBrokenFiles) {
  struct Case {
    const char* name;
    std::string file;
    std::map<int, std::string> expect;  // dialog -> text ("" = empty slot)
    size_t size;                        // table size
  } cases[] = {
      {"two dialogs, comments, lines joined without separator",
       "comment\n<Dialog id=1001>\n<Ello>a</Ello>\n<Ello>b</Ello>\n</Dialog>\nnote\n<Dialog id=1003>\nx\n</Dialog>\n",
       {{1001, "<Ello>a</Ello><Ello>b</Ello>"}, {1002, ""}, {1003, "x"}}, 3},
      {"quoted id is tolerated", "<Dialog id=\"1002\">\nq\n</Dialog>\n", {{1002, "q"}}, 2},
      {"id below 1001 and unreadable ids are skipped",
       "<Dialog id=5>\nbad\n</Dialog>\n<Dialog id=abc>\nbad\n</Dialog>\n<Dialog id=1001\nbad\n</Dialog>\n"
       "<Dialog id=1001>\ngood\n</Dialog>\n",
       {{1001, "good"}}, 1},
      {"a smaller id later never shortens the table",
       "<Dialog id=1004>\nd\n</Dialog>\n<Dialog id=1002>\nb\n</Dialog>\n", {{1002, "b"}, {1004, "d"}}, 4},
      {"an unclosed last dialog is dropped", "<Dialog id=1001>\na\n</Dialog>\n<Dialog id=1002>\nno end\n",
       {{1001, "a"}}, 1},
      {"text after the open tag and before the close tag is dropped",
       "<Dialog id=1001> ignored\nkept\nlost </Dialog>\n", {{1001, "kept"}}, 1},
      {"CR and NUL end lines", std::string("<Dialog id=1001>\r\nab\r\n</Dialog>\0junk\n", 34), {{1001, "ab"}}, 1},
      {"empty file", "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = ReadScript(c.file);
    EXPECT_EQ(table.size(), c.size);
    for (auto& [id, text] : c.expect) {
      ASSERT_LT(size_t(id - 1001), table.size());
      EXPECT_EQ(table[size_t(id - 1001)], text);
    }
  }
  G_DialogsDat = {"one"};
  EXPECT_EQ(DialogText(1001), "one");
  EXPECT_EQ(DialogText(1000), "");
  EXPECT_EQ(DialogText(5000), "");
  G_DialogsDat.clear();
}

TEST(DialogScript, SplitsPhrasesOfKnownSpeakersOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> expect;  // "Speaker:content"
  } cases[] = {
      {"two speakers, text outside ignored", "hi<Redrice>One</Redrice> mid <Ello>Two</Ello>tail",
       {"Redrice:One", "Ello:Two"}},
      {"unknown speaker never shown", "<Orbus>Hidden</Orbus><Ello>Seen</Ello>", {"Ello:Seen"}},
      {"unclosed phrase dropped", "<Redrice>ok</Redrice><Ello>never closed", {"Redrice:ok"}},
      {"other speaker's closing tag is text", "<Ello>a</Redrice>b</Ello>", {"Ello:a</Redrice>b"}},
      {"markup stays in the content", "<Redrice><Red>x</Red><Pause></Redrice>", {"Redrice:<Red>x</Red><Pause>"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto phrases = SplitDialogPhrases(c.text, LevelSpeakers());
    ASSERT_EQ(phrases.size(), c.expect.size());
    for (size_t i = 0; i < phrases.size(); ++i) {
      EXPECT_EQ(phrases[i]->Author + ":" + phrases[i]->Content, c.expect[i]);
      EXPECT_EQ(phrases[i]->id, int(i) + 1);
    }
  }
  auto village = SplitDialogPhrases("<Orbus>Hello</Orbus>", VillageSpeakers());
  ASSERT_EQ(village.size(), 1u);
  EXPECT_EQ(village[0]->Author, "Orbus");
}

TEST(DialogPrinter, TimesCharactersAndPhraseWithPausesAndColours) {
  G_Now = 5000;
  G_PlayerNameHook = nullptr;
  auto font = std::make_shared<RecordingFont>();
  // Ten characters, a pause before "f" and a red span: 70 x 11 + 800 + 1000.
  auto p = Phrase("ab<Red>cde</Red><Pause>fghij");
  auto pr = TDialogPrinter::Create(0, 0, p, 500, 0, 1, font, 0);
  EXPECT_EQ(p->Content, "abcdefghij ");
  EXPECT_EQ(p->Time, 2570);
  ASSERT_EQ(pr->chars.size(), 11u);
  const int expect[] = {40, 80, 120, 160, 200, 1040, 1080, 1120, 1160, 1200, 1240};
  for (size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(pr->chars[i].time, expect[i]) << i;
    EXPECT_EQ(pr->chars[i].id, int(i) + 1);
  }
  ASSERT_EQ(pr->tags.size(), 2u);
  EXPECT_EQ(pr->tags[0].mode, 2);
  EXPECT_EQ(pr->tags[0].pos_in, 3);
  EXPECT_EQ(pr->tags[0].pos_out, 6);
  EXPECT_EQ(pr->tags[1].mode, DIALOG_PAUSE);
  EXPECT_EQ(pr->tags[1].pos_in, 6);

  // A speaker change delays by 300; forced breaks count one character each.
  auto q = Phrase("ab\\ncd");
  auto pq = TDialogPrinter::Create(0, 0, q, 500, 0, 1, font, 300);
  EXPECT_EQ(q->Time, 70 * 6 + 1000);
  ASSERT_EQ(pq->chars.size(), 5u);  // the break is not typed
  EXPECT_EQ(pq->chars[0].time, 340);
  EXPECT_EQ(pq->chars[2].y, 18);    // "c" on the second line
  EXPECT_EQ(pq->chars[2].id, 4);

  // Typing: a character shows once G_Now is past its moment; Hurry quarters the rest.
  G_Now = 5000 + 200;
  pr->Update(1);
  int shown = 0;
  for (auto& ch : pr->chars) shown += ch.visible;
  EXPECT_EQ(shown, 4);  // 40, 80, 120, 160 < 200
  EXPECT_EQ(pr->done, 0);
  pr->Hurry();
  EXPECT_EQ(pr->chars[5].time, 260);
  G_Now = 5000 + 311;
  pr->Update(1);
  EXPECT_EQ(pr->done, 1);
}

TEST(DialogPrinter, NameWithoutAProfileReadsAsFriend) {
  for (auto hook : std::vector<std::function<std::string()>>{nullptr, [] { return std::string(); },
                                                              [] { return std::string("  "); }}) {
    G_PlayerNameHook = hook;
    auto p = Phrase("Go, <Name>!");
    TDialogPrinter::Create(0, 0, p, 800, 0, 1, std::make_shared<RecordingFont>(), 0);
    EXPECT_EQ(p->Content, "Go, friend! ");
  }
  G_PlayerNameHook = [] { return std::string("Mo"); };
  auto p = Phrase("Go, <Name>!");
  TDialogPrinter::Create(0, 0, p, 800, 0, 1, std::make_shared<RecordingFont>(), 0);
  EXPECT_EQ(p->Content, "Go, Mo! ");
  G_PlayerNameHook = nullptr;
}

TEST(DialogPrinter, DrawsColoursWithoutMarkupAndAnUnclosedSpanRunsToTheEnd) {
  G_Now = 100;
  G_PlayerNameHook = [] { return std::string("<Red>Zed"); };
  auto font = std::make_shared<RecordingFont>();
  auto p = Phrase("<Blue>Hi</Blue> <Name>, <Green>go<Red>x</Red></Green>! <Yellow>on and on");
  auto pr = TDialogPrinter::Create(0, 0, p, 800, 0, 1, font, 0);
  // The name is taken literally; the nested <Red> and the stray </Red> are dropped.
  EXPECT_EQ(p->Content, "Hi <Red>Zed, gox! on and on ");
  for (auto& ch : pr->chars) ch.visible = 1;
  pr->Draw();
  std::string drawn;
  for (auto& g : font->drawn) drawn += g.text;
  EXPECT_EQ(drawn, "Hi<Red>Zed,gox!onandon");
  // The colour of each drawn character, through the colour walk.
  std::vector<int> modes;
  for (auto& ch : pr->chars) {
    int m = 0;
    for (auto& t : pr->tags)
      if (t.mode >= 1 && t.mode <= 8 && t.pos_in <= ch.id && ch.id < t.pos_out) m = t.mode;
    modes.push_back(m);
  }
  EXPECT_EQ(modes[0], 1);   // H blue
  EXPECT_EQ(modes[3], 0);   // the name's "<" default
  EXPECT_EQ(modes[13], 8);  // g green
  EXPECT_EQ(modes[15], 8);  // x stays green (the nested red was dropped)
  EXPECT_EQ(modes[16], 0);  // ! default
  EXPECT_EQ(modes.back(), 3);  // the open yellow span runs to the end
  G_PlayerNameHook = nullptr;
}

// The printer and DrawTextWrapped break a phrase at the same characters and
// place them at the same points (left and centred).
TEST(DialogPrinter, WrapsExactlyLikeDrawTextWrapped) {
  SetBMFont(nullptr);
  auto font = std::make_shared<RecordingFont>();
  SetImageFont(font);
  const char* texts[] = {
      "Move the mouse and click to drop the block where you want it to land.",
      "Three or more blocks of one colour that touch are free at once!\\nWell done.",
      "Supercalifragilisticexpialidocious words stay whole on their own line",
      "a b c d e f g h i j k l m n o p q r s t u v w x y z",
  };
  for (const char* t : texts)
    for (int align : {0, 1})
      for (float width : {120.0f, 220.0f, 340.0f}) {
        SCOPED_TRACE(std::string(t) + " width " + std::to_string(width) + " align " + std::to_string(align));
        font->drawn.clear();
        DrawTextWrapped(10, 20, t, width, align, 1);
        auto expected = font->drawn;
        auto pr = TDialogPrinter::Create(10, 20, Phrase(t), width, align, 1, font, 0);
        for (auto& ch : pr->chars) ch.visible = 1;
        font->drawn.clear();
        pr->Draw();
        ASSERT_EQ(font->drawn.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
          EXPECT_EQ(font->drawn[i].text, expected[i].text);
          EXPECT_EQ(font->drawn[i].x, expected[i].x) << i;
          EXPECT_EQ(font->drawn[i].y, expected[i].y) << i;
        }
      }
  SetImageFont(nullptr);
}

// Dialog flow over a fixture script.
class DialogFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    G_Now = 1000;
    G_StoryPointer = TTutorialPointer();
    G_DialogsDat.assign(10, "");
  }
  void TearDown() override {
    G_StoryPointer = TTutorialPointer();
    G_DialogsDat.clear();
  }
  struct Point {
    int x, y, circle;
  };
  std::vector<Point> pointed;
  int seenPoints = 0;
  // Notes where the pointer was sent since the last look.
  void Look() {
    if (G_StoryPointer.points != seenPoints) {
      seenPoints = G_StoryPointer.points;
      pointed.push_back({G_StoryPointer.x, G_StoryPointer.y, G_StoryPointer.circle});
    }
  }
  // Runs frames until the current phrase changes or the dialog ends.
  void RunUntilNext(TDialog_& d, int maxFrames = 2000) {
    auto start = d.Phrase;
    for (int f = 0; f < maxFrames && d.Phrase == start && !d.Death; ++f) {
      G_Now += 17;
      d.Update(1);
    }
  }
};

TEST_F(DialogFlow, SameSpeakerSwitchesAtOnceAndASpeakerChangeFadesTheCloud) {
  G_DialogsDat[0] = "<Redrice>One.</Redrice><Redrice>Two.</Redrice><Ello>Three.</Ello>";
  auto d = TDialog_::Create(1001, std::make_shared<RecordingFont>(), 45, 145, 300);
  d->NextPhrase();
  EXPECT_EQ(d->alpha, 0);  // first phrase: a new speaker
  EXPECT_EQ(d->PhrasePrinter->chars.front().time, 340);
  EXPECT_EQ(d->Anchor(), 45);
  RunUntilNext(*d);
  ASSERT_TRUE(d->Phrase);
  EXPECT_EQ(d->Phrase->id, 2);
  EXPECT_EQ(d->alpha, 1);  // same speaker: no fade
  EXPECT_EQ(d->PhrasePrinter->chars.front().time, 40);
  // The cloud fades out before Ello's phrase comes up 300 ms late.
  float lowest = 1;
  auto second = d->Phrase;
  for (int f = 0; f < 2000 && d->Phrase == second; ++f) {
    G_Now += 17;
    d->Update(1);
    if (d->Phrase == second) lowest = std::min(lowest, d->alpha);
  }
  EXPECT_LT(lowest, 0.1f);
  ASSERT_TRUE(d->Phrase);
  EXPECT_EQ(d->Phrase->Author, "Ello");
  EXPECT_EQ(d->Anchor(), 145);
  EXPECT_EQ(d->PhrasePrinter->chars.front().time, 340);
  RunUntilNext(*d);
  EXPECT_TRUE(d->Death);
}

TEST_F(DialogFlow, StageOneTutorialPointsAndRelaxedSkipsTheTimePhrase) {
  std::string eight;
  for (int i = 1; i <= 8; ++i) eight += std::string(i % 2 ? "<Redrice>" : "<Ello>") + "P" + std::to_string(i) + (i % 2 ? "</Redrice>" : "</Ello>");
  G_DialogsDat[3] = eight;
  G_Game->Stage = 1;
  G_Game->Round = 1;
  for (int mode : {NORMAL, RELAXED}) {
    SCOPED_TRACE(mode == NORMAL ? "normal" : "relaxed");
    G_Game->GameMode = mode;
    pointed.clear();
    auto d = TDialog_::Create(1004, std::make_shared<RecordingFont>(), 45, 145, 300);
    std::vector<int> seen;
    while (!d->Death) {
      d->NextPhrase();
      Look();
      if (d->Phrase) seen.push_back(d->Phrase->id);
    }
    std::vector<int> expect = {1, 2, 3, 4, 5, 6, 7, 8};
    if (mode == RELAXED) expect.erase(expect.begin() + 4);
    EXPECT_EQ(seen, expect);
    std::vector<std::tuple<int, int, int>> got;
    for (auto& p : pointed) got.emplace_back(p.x, p.y, p.circle);
    std::vector<std::tuple<int, int, int>> want;
    for (const TPointerTarget& t : {kPointCrane, kPointClock, kPointJar, kPointRedLine}) want.emplace_back(t.x, t.y, t.circle);
    if (mode == RELAXED) want.erase(want.begin() + 1);
    EXPECT_EQ(got, want);
  }
  // Round 2 has no pointer; stage 17 points once, on phrase 6.
  pointed.clear();
  G_Game->Round = 2;
  auto d2 = TDialog_::Create(1004, nullptr, 45, 145, 300);
  while (!d2->Death) {
    d2->NextPhrase();
    Look();
  }
  EXPECT_TRUE(pointed.empty());
  G_Game->Round = 1;
  G_Game->Stage = 17;
  auto d3 = TDialog_::Create(1004, nullptr, 45, 145, 300);
  while (!d3->Death) {
    d3->NextPhrase();
    Look();
  }
  ASSERT_EQ(pointed.size(), 1u);
  EXPECT_EQ(pointed[0].x, kPointChute.x);
  EXPECT_EQ(pointed[0].y, kPointChute.y);
}

// The pointer lands on the things the tutorial speaks of, where the level
// screen really draws them.
TEST(TutorialPointer, TargetsSitOnTheLevelLayout) {
  // The clock of the left panel, pointed at from its right (mirrored).
  EXPECT_EQ(-kPointClock.x, TInGameInterface::ClockX);
  EXPECT_EQ(kPointClock.y, TInGameInterface::ClockY);
  // The jar's tube: 12 px wide, 14 px in from the thermometer's left, rising
  // 325 px from its bottom.
  TThermometer jar;
  jar.Init();
  EXPECT_EQ(kPointJar.x, jar.x + 14);
  EXPECT_GT(kPointJar.y, jar.lowy - 325);
  EXPECT_LT(kPointJar.y, jar.lowy);
  // The holder of the red line: a 64 px creature centred 26 px right of the
  // line's pivot, 6 px above the line.
  const int holderX = TRedLine::PIVOT_X + 26, holderY = 200 - 6;
  EXPECT_EQ(kPointRedLine.x, holderX - 32);
  EXPECT_EQ(kPointRedLine.y, holderY);
  // The chute's mouth is where its chain of lights ends (602, 235).
  EXPECT_NEAR(kPointChute.x, 602, 12);
  EXPECT_NEAR(kPointChute.y, 235, 12);
}

TEST_F(DialogFlow, SkipHurriesThenAdvancesAndCloseRunsTheCallbackOnce) {
  G_DialogsDat[0] = "<Ello>A rather long phrase to type.</Ello><Ello>Second.</Ello>";
  int closed = 0;
  auto g = TDialogGame::Create(1001, 0, 0, [&] { ++closed; });
  g->Update(1);
  ASSERT_TRUE(g->Dialog->Phrase);
  EXPECT_FALSE(g->Dialog->PrinterDone());
  int lastBefore = g->Dialog->PhrasePrinter->chars.back().time;
  g->DePress(TDialogGame::ButtonSkip_ID);
  EXPECT_EQ(g->Dialog->PhrasePrinter->chars.back().time, int(lastBefore * 0.25));
  EXPECT_EQ(g->Dialog->Phrase->id, 1);
  G_Now += lastBefore;
  g->Update(1);
  EXPECT_TRUE(g->Dialog->PrinterDone());
  g->DePress(TDialogGame::ButtonSkip_ID);
  ASSERT_TRUE(g->Dialog->Phrase);
  EXPECT_EQ(g->Dialog->Phrase->id, 2);
  g->DePress(TDialogGame::ButtonClose_ID);
  g->DePress(TDialogGame::ButtonClose_ID);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(G_WidgetManager.Contains(g.get()));
  EXPECT_FALSE(CurrentStoryDialog());
  G_WidgetManager.Reset();
}
