// velmora-dev: developer views of the content readers.
//
//   velmora-dev xml-dump FILE                  the tree the XML reader builds
//   velmora-dev font-info FONT TEXT OUT.png    a font's summary, and TEXT
//                                              drawn in it to a PNG
//   --data-dir DIR (before the command)        the game folder; FILE and FONT
//                                              are opened like the game does
//                                              (loose first, then data.pak)
#include <algorithm>
#include <cstdio>
#include <string>

#include "content/bm_font.h"
#include "content/data_file.h"
#include "content/xml.h"
#include "platform/graphics.h"
#include "platform/system.h"

using namespace velmora;

// Escapes a string for one-line output. Quotes and backslashes get a backslash in front. Any byte
// outside printable ASCII (32 to 126) becomes \xNN, so a newline prints as \x0a. Iterating as
// unsigned char makes bytes of 128 and up compare as large values.
static std::string Show(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Returns 1 only when the file cannot be opened. A file that yields no root element still returns
// 0. Each node prints indented two spaces per level, followed by its attributes and then its value
// if that is non-empty.
static int XmlDump(const std::string& file) {
  TStreamRef s = OpenDataFile(file);
  if (!s) {
    std::fprintf(stderr, "velmora-dev: cannot open %s\n", file.c_str());
    return 1;
  }
  sdXMLnodeRef root = XmlLoad(s);
  if (!root) {
    std::printf("(no element)\n");
    return 0;
  }
  // Depth-first without recursion: deep files must not overflow the stack.
  const sdXMLnode* n = root.get();
  int depth = 0;
  // This is a pre-order walk that uses only the firstchild, NextNode and parent links, with depth
  // tracking the indentation.
  while (n) {
    std::string pad(static_cast<size_t>(depth) * 2, ' ');
    std::printf("%s<%s> path=\"%s\" endtag=\"%s\" children=%d attrs=%d\n", pad.c_str(), Show(n->Tag).c_str(),
                Show(n->path()).c_str(), Show(n->endtag).c_str(), n->childcount, n->attrcount);
    for (const sdXMLattr* a = n->firstattr; a; a = a->sibattr)
      std::printf("%s  @%s=\"%s\"\n", pad.c_str(), Show(a->name).c_str(), Show(a->Value).c_str());
    if (!n->Value.empty()) std::printf("%s  value=\"%s\"\n", pad.c_str(), Show(n->Value).c_str());
    if (n->firstchild) {
      n = n->firstchild;
      ++depth;
      continue;
    }
    // Climbs until it reaches an ancestor that has a next sibling. Stopping at the root keeps the
    // walk inside the root's subtree, so the root's own siblings are never visited.
    while (n && !n->NextNode && n != root.get()) {
      n = n->parent;
      --depth;
    }
    // Reaching the root means every descendant has been printed. A null node means the parent
    // chain ended before the root was reached.
    if (!n || n == root.get()) break;
    n = n->NextNode;
  }
  return 0;
}

static int FontInfo(const std::string& file, const std::string& text, const std::string& out) {
  SetHeadless(true);
  TBMFontRef f = TBMFont::Load(file);
  if (!f) return 1;
  std::printf("font      %s\nface      \"%s\"\nline      %d (+ padding: %d)\n", file.c_str(), Show(f->Name).c_str(),
              f->Height, f->LineHeight());
  std::printf("padding   up %d right %d down %d left %d\nspacing   %d, %d\n", f->Padding[0], f->Padding[1],
              f->Padding[2], f->Padding[3], f->Spacing[0], f->Spacing[1]);
  std::printf("pages     %d (%d x %d)\n", f->PageCount, f->PageWidth, f->PageHeight);
  for (size_t i = 0; i < f->Pages.size(); ++i)
    std::printf("  page %zu %s\n", i, f->Pages[i] ? "loaded" : "MISSING");
  std::printf("chars     %d\nkernings  %d\n", f->CharCount, f->KerningCount);
  std::string missing;
  // Each byte of TEXT is looked up on its own. A byte that appears several times and is missing
  // from the font is listed once per occurrence.
  for (unsigned char c : text)
    if (!f->FindCode(c)) missing += static_cast<char>(c);
  std::printf("text      \"%s\" width %d", Show(text).c_str(), f->TextWidth(text));
  if (!missing.empty()) std::printf(" (not in the font: \"%s\")", Show(missing).c_str());
  std::printf("\n");
  // The 8 extra pixels, with the text drawn at (4, 4), leave a 4-pixel margin on every side. For
  // example, an empty TEXT with a line height of 20 gives an 8 x 28 canvas.
  int w = std::max(1, f->TextWidth(text) + 8), h = std::max(1, f->LineHeight() + 8);
  if (!Graphics(w, h, 0)) {
    std::fprintf(stderr, "velmora-dev: no display: %s\n", GraphicsError().c_str());
    return 1;
  }
  SetClsColor(0, 0, 0);
  Cls();
  ResetDrawState();
  f->DrawText(text, 4, 4);
  TPixmapRef grab = GrabCanvas();
  // Short-circuit evaluation means SavePNG is only called on a non-null grab.
  if (!grab || !grab->SavePNG(out)) {
    std::fprintf(stderr, "velmora-dev: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote     %s (%d x %d)\n", out.c_str(), w, h);
  CloseGraphics();
  return 0;
}

static int Usage() {
  std::fprintf(stderr,
               "usage: velmora-dev [--data-dir DIR] xml-dump FILE\n"
               "       velmora-dev [--data-dir DIR] font-info FONT TEXT OUT.png\n");
  return 2;
}

// --data-dir is recognised only as the first argument and only when a value follows it. argc - i
// counts the command plus its arguments. For example, "--data-dir D xml-dump f" gives i = 3, argc
// = 5, and a count of 2.
int main(int argc, char** argv) {
  int i = 1;
  if (i + 1 < argc && std::string(argv[i]) == "--data-dir") {
    SetDataRoot(argv[i + 1]);
    i += 2;
  }
  if (i >= argc) return Usage();
  std::string cmd = argv[i];
  if (cmd == "xml-dump" && argc - i == 2) return XmlDump(argv[i + 1]);
  if (cmd == "font-info" && argc - i == 4) return FontInfo(argv[i + 1], argv[i + 2], argv[i + 3]);
  return Usage();
}
