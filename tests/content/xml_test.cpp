// The XML tree reader, its lookups and conversions, and the line tag reader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/xml.h"

using namespace velmora;

namespace {

sdXMLnodeRef Parse(const std::string& s) { return XmlLoadBytes(s.data(), s.size()); }

// Checks the links of a whole tree: counts equal chain lengths, prev/next
// agree, parents and paths are consistent.
void CheckTree(const sdXMLnode* n) {
  int count = 0;
  const sdXMLnode* prev = nullptr;
  for (const sdXMLnode* c = n->firstchild; c; c = c->NextNode) {
    EXPECT_EQ(c->parent, n);
    EXPECT_EQ(c->PrevNode, prev);
    EXPECT_EQ(c->path(), n->path() + n->Tag + "/");
    prev = c;
    ++count;
    CheckTree(c);
  }
  EXPECT_EQ(n->lastchild, prev);
  EXPECT_EQ(n->childcount, count);
  int ac = 0;
  for (const sdXMLattr* a = n->firstattr; a; a = a->sibattr) {
    EXPECT_EQ(a->parent, n);
    ++ac;
  }
  EXPECT_EQ(n->attrcount, ac);
}

}  // namespace

TEST(XmlTree, BuildsLinkedTreeSkippingDeclarationAndComment) {
  auto root = Parse("<?xml version=\"1.0\"?>\n<!-- a comment -->\n<world a=\"1\" b=\"two\">\n"
                    "  <group name=\"g1\"><p x=\"1\"/><p x=\"2\"/></group>\n  <group name=\"g2\"/>\n</world>\n");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Tag, "world");
  EXPECT_EQ(root->path(), "/");
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(root->childcount, 2);
  EXPECT_EQ(root->firstchild->path(), "/world/");
  EXPECT_EQ(root->firstchild->firstchild->path(), "/world/group/");
  EXPECT_EQ(XmlAttrText(root, "B"), "two");  // names ignore case
  CheckTree(root.get());
  // Every node of one load shares the stamp.
  EXPECT_EQ(root->firstchild->firstchild->fileid, root->fileid);
}

// The reader's documented quirks, one row each.
TEST(XmlTree, TrickyInputs) {
  struct Case {
    const char* doc;
    const char* tag;
    const char* attr;      // attribute to look up ("" none)
    const char* value;     // expected value (nullptr: attribute missing)
    const char* text;      // expected Value of the root
    const char* endtag;
  };
  const Case cases[] = {
      {"<a x=\"1\"/>", "a", "x", "1", "", "/"},
      {"<a/>", "a", "", nullptr, "", "a"},
      {"<a></a>", "a", "", nullptr, "", "/a"},
      {"<a x=1 >", "a", "x", "1", "", ""},
      // An unquoted value runs up to the next space, ">" included.
      {"<a x=1>hello there", "a", "x", "1>hello", "", ""},
      // Spaces around "=" become part of the name; the value is empty.
      {"<a x = \"1\">", "a", "x", nullptr, "", ""},
      {"<a x = \"1\">", "a", "x ", "", "", ""},
      // Line breaks become spaces; nothing is trimmed.
      {"<a>\n  hello\n</a>", "a", "", nullptr, "   hello ", "/a"},
      // Line breaks inside a quoted value too.
      {"<a t=\"one\ntwo\"/>", "a", "t", "one two", "", "/"},
      // Byte 255 ends the document: the element read so far is returned.
      {"<a x=\"1\">abc\xff<b/>", "a", "x", "1", "abc", ""},
      // Bytes >= 128 are characters, not control codes.
      {"<a t=\"\xe9t\xe9\"/>", "a", "t", "\xe9t\xe9", "", "/"},
      // Any closing mark closes the current element; text after a child is lost.
      {"<a>one<b/>two</zzz>", "a", "", nullptr, "one", "/zzz"},
      // Single quotes are not quotes.
      {"<a x='1' >", "a", "x", "'1'", "", ""},
      // Entities are not decoded.
      {"<a x=\"&amp;\"/>", "a", "x", "&amp;", "", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    auto root = Parse(c.doc);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Tag, c.tag);
    EXPECT_EQ(root->Value, c.text);
    EXPECT_EQ(root->endtag, c.endtag);
    if (*c.attr) {
      sdXMLattr* a = XmlAttribute(root, c.attr);
      if (c.value) {
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Value, c.value);
      } else {
        EXPECT_EQ(a, nullptr);
      }
    }
    CheckTree(root.get());
  }
}

TEST(XmlTree, LastTopLevelElementIsTheRootAndStrayClosingMarksAreIgnored) {
  auto r = Parse("<first/><second/>");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Tag, "second");
  // Closing marks with nothing open must not fail.
  for (const char* doc : {"</a></b>", "</a><b/></c></d>", "<a></a></a></a><c x=\"1\"/>", "<", "<a x=\"", "<a x=", ""}) {
    SCOPED_TRACE(doc);
    auto t = Parse(doc);
    if (t) CheckTree(t.get());
  }
  EXPECT_EQ(Parse("</a></b>"), nullptr);
  EXPECT_EQ(Parse("</a><b/></c>")->Tag, "b");
}

TEST(XmlTree, DeepNestingLoadsAndFreesWithoutRecursion) {
  std::string doc;
  for (int i = 0; i < 200000; ++i) doc += "<a>";
  auto root = Parse(doc);
  ASSERT_TRUE(root);
  const sdXMLnode* n = root.get();
  int depth = 1;
  while (n->firstchild) {
    n = n->firstchild;
    ++depth;
  }
  EXPECT_EQ(depth, 200000);
  std::string path;
  for (int i = 0; i < 200000; ++i) path += "a/";
  EXPECT_EQ(XmlFindPath(root, path), n);
}

TEST(XmlTree, StreamStopsAtItsEnd) {
  // A stream over part of a buffer: the second element lies outside it.
  std::string bytes = "<font a=\"1\"/><other/>";
  auto mem = std::make_shared<TMemoryStream>(bytes.data(), bytes.size());
  auto sub = std::make_shared<TSubStream>(mem, 0, 13);
  auto root = XmlLoad(sub);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Tag, "font");
  EXPECT_EQ(XmlLoad(TStreamRef()), nullptr);
  EXPECT_EQ(XmlLoad(std::string("no/such/file.xml")), nullptr);
}

TEST(XmlLookup, PathSearchBacktracksOverSameNamedSiblings) {
  auto root = Parse(
      "<effects>"
      "<emitter id=\"1\"><Life v=\"10\"/></emitter>"
      "<emitter id=\"2\"><Heritage v=\"7\"/></emitter>"
      "<other><Heritage v=\"99\"/></other>"
      "</effects>");
  ASSERT_TRUE(root);
  sdXMLnode* e1 = root->firstchild;
  // The first emitter has no Heritage: its later same-named sibling's is found.
  EXPECT_EQ(XmlChildAttrInt(e1, "Heritage/", "v", -1), 7);
  EXPECT_EQ(XmlChildAttrInt(e1, "life/", "v", -1), 10);  // case ignored
  EXPECT_EQ(XmlChildAttrInt(e1->NextNode, "Life/", "v", -1), -1);  // no backtracking to earlier ones
  EXPECT_EQ(XmlChild(e1, "Heritage"), nullptr);  // no trailing slash: nothing
  EXPECT_EQ(XmlFindPath(root, "effects/emitter/Life/")->Tag, "Life");
  EXPECT_EQ(XmlFindPath(root, "effects/"), root.get());
  EXPECT_EQ(XmlFindPath(root, ""), nullptr);
  EXPECT_EQ(XmlFindPath(root, "effects/nothing/"), nullptr);
  EXPECT_EQ(XmlChild(nullptr, "a/"), nullptr);
  EXPECT_EQ(XmlChildAttrText(root, "missing/", "v", "dflt"), "dflt");
  EXPECT_FLOAT_EQ(XmlChildAttrFloat(e1, "Heritage/", "v", 0), 7.0f);
}

TEST(XmlLookup, AttributeGettersAndDefaults) {
  auto root = Parse("<a f=\"3.9\" e=\"\" h=\"$1F\" b=\"%101\" n=\" -12xyz\" x=\"1\" x=\"2\"/>");
  ASSERT_TRUE(root);
  EXPECT_EQ(XmlAttrInt(root, "f", 5), 3);
  EXPECT_EQ(XmlAttrInt(root, "e", 5), 0);  // present but empty: 0, not the default
  EXPECT_EQ(XmlAttrInt(root, "missing", 5), 5);
  EXPECT_EQ(XmlAttrText(root, "e", "d"), "");
  EXPECT_EQ(XmlAttrText(root, "missing", "d"), "d");
  EXPECT_EQ(XmlAttrInt(root, "x", 0), 1);  // duplicates: the first wins
  EXPECT_EQ(root->attrcount, 7);
  EXPECT_FLOAT_EQ(XmlAttrFloat(root, "f", 0), 3.9f);
  EXPECT_FLOAT_EQ(XmlAttrFloat(root, "missing", 2.5f), 2.5f);
  EXPECT_EQ(XmlAttribute(nullptr, "x"), nullptr);
}

TEST(XmlConvert, TextToInt) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"42", 42}, {"  -7", -7}, {"+8", 8}, {"007", 7}, {"3.9", 3}, {"12abc", 12}, {"", 0}, {"abc", 0},
      {"$ff", 255}, {"$FF", 255}, {"-$10", -16}, {"%101", 5}, {"%102", 2}, {"$", 0}, {"%", 0}, {"\t\n5", 5},
      // Overflow wraps like a 32-bit value instead of being undefined.
      {"$FFFFFFFF", -1}, {"$FFFFFFFFFF", -1}, {"4294967296", 0}, {"2147483648", INT32_MIN},
      {"%1111111111111111111111111111111111111111", -1}, {"999999999999", -727379969},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlStrToInt(c.text), c.value) << c.text;
}

TEST(XmlConvert, TextToFloat) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {
      {"1.5", 1.5f}, {" -0.25", -0.25f}, {"+2", 2.0f}, {".5", 0.5f}, {"5.", 5.0f}, {"1e3", 1000.0f},
      {"1E-2", 0.01f}, {"2e", 2.0f}, {"3.5abc", 3.5f}, {"", 0.0f}, {"abc", 0.0f}, {"-", 0.0f},
      {"inf", 0.0f}, {"nan", 0.0f}, {"0x10", 0.0f}, {"1,5", 1.0f}, {"1e-400", 0.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(XmlStrToFloat(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(XmlStrToFloat("1e400")));
  EXPECT_TRUE(std::isinf(XmlStrToFloat("1e39")));  // beyond float, not undefined
  EXPECT_LT(XmlStrToFloat("-1e400"), 0.0f);
}

TEST(LineReader, ReadTagLineSkipsBlankCommentAndClosingLines) {
  std::string text =
      "<level id=\"1\">\r\n"
      "\n"
      "   \t  \n"
      "<!-- one-line comment -->\n"
      "   <!-- indented comment -->  \n"
      "<!-- a comment\n"
      "spanning lines -->\n"
      "  </group>\n"
      "\t<static x=\"1\"/>   \n"
      "</level>\n"
      "<last/>";
  TMemoryStream s(text.data(), text.size());
  EXPECT_EQ(ReadTagLine(s), "<level id=\"1\">");
  // The first line of a multi-line comment does not end with "-->".
  EXPECT_EQ(ReadTagLine(s), "<!-- a comment");
  EXPECT_EQ(ReadTagLine(s), "spanning lines -->");
  EXPECT_EQ(ReadTagLine(s), "<static x=\"1\"/>");
  EXPECT_EQ(ReadTagLine(s), "<last/>");
  EXPECT_EQ(ReadTagLine(s), "");
  EXPECT_EQ(ReadTagLine(TStreamRef()), "");
}

TEST(LineReader, TagName) {
  struct Case {
    const char* line;
    const char* name;
  } cases[] = {
      {"<Level id=\"1\">", "level"}, {"<params/>", "params/"}, {"<a>", "a"}, {"<a/ x=\"1\">", "a/"},
      {"<a>b c>", "a"}, {"<>", ""}, {"a>", ""}, {"<a", ""}, {"", ""}, {"<world x=1>", "world"},
  };
  for (const auto& c : cases) EXPECT_EQ(TagName(c.line), c.name) << c.line;
}

TEST(LineReader, TagAttr) {
  struct Case {
    const char* line;
    const char* name;
    const char* value;
  } cases[] = {
      {"<a x=\"1\" y=\"2\"/>", "x", "1"},
      {"<a x=\"1\" y=\"2\"/>", "y", "2"},
      {"<a Y=\"2\" y=\"3\">", "y", "2"},  // keys ignore case
      {"<a x=\"1\" y=\"2\">", "Y", ""},   // but the substring test does not
      {"<a x=\"1\" />", "x", "1"},        // last field "/" lies after the last quote: skipped
      {"<a x = \"1\">", "x", ""},
      {"<a max=\"5\">", "x", ""},         // substring found, no key matches
      {"<a x=\"1\"  y=\"2\">", "y", ""},  // two spaces: the key becomes " y"
      {"<a x=\"1\">", "z", ""},
      {"a x=\"1\"", "x", ""},             // not a tag line
      {"<a x=\"\">", "x", ""},
      {"<a x=>", "x", ""},
      {"<a x=\"1\" y=\"two words\">", "y", "tw"},  // values cannot hold spaces
      {"<a  x=\"1\">", "x", ""},
      {"<a>", "a", ""},
      {"<a x=\"1\" y=\"2\" z=\"3\"/>", "z", "3"},
  };
  for (const auto& c : cases) EXPECT_EQ(TagAttr(c.line, c.name), c.value) << c.line << " " << c.name;
}
