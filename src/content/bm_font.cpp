/*
 * Loads XML bitmap-font descriptors into TBMFont, measures and draws text with them, and keeps the
 * process-wide current font. LoadFrom walks the root's children by tag, filling in metrics, page
 * images, character entries and kerning pairs. It then builds the byte-code index and makes the
 * font current through SetBMFont, which also passes it to the drawing layer with SetImageFont.
 * TextWidth and DrawText look up one byte at a time through FindCode and that index. Page images
 * come from G_FontPageLoaderHook when it is installed, otherwise from LoadImage2.
 */
#include "content/bm_font.h"

#include <algorithm>

#include "content/data_file.h"
#include "content/res_manager.h"
#include "content/xml.h"
#include "core/bytes.h"
#include "platform/system.h"

namespace velmora {

std::function<TImageRef(const std::string&, int)> G_FontPageLoaderHook;

namespace {
// The font behind DrawBMText, BMTextWidth and BMFontHeight; it is empty until SetBMFont or a
// successful load sets it.
TBMFontRef g_current;

// Limits on counts read from a descriptor: far above any real font, low
// enough that a corrupt count cannot exhaust memory.
constexpr int kMaxPages = 256;

// Returns the smallest power of two that is at least v, starting at 2 and capped at 1 << 30. For
// example 300 gives 512, 1 gives 2, and 0 or a negative value gives 2.
int NextPow2(int v) {
  int p = 2;
  while (p < v && p < (1 << 30)) p <<= 1;
  return p;
}

bool IsPow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

// "a,b": part before the first comma and part after it; no comma gives
// ("", whole text).
void SplitPair(const std::string& s, std::string& a, std::string& b) {
  // "2,1" gives a "2" and b "1"; "7" gives a "" and b "7".
  size_t c = s.find(',');
  if (c == std::string::npos) {
    a.clear();
    b = s;
  } else {
    a = s.substr(0, c);
    b = s.substr(c + 1);
  }
}

// Returns everything before the last slash or backslash, so "fonts/a.fnt" gives "fonts". A bare
// name gives "", and page files are then opened by their name alone.
std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}  // namespace

// A pixmap with power-of-two sides becomes an image as it is. Any other goes into frame 0 of a
// power-of-two image, so a 300x200 page gets a 512x256 image.
TImageRef LoadImage2(const std::string& path, int flags) {
  TStreamRef s = OpenDataFile(path);
  TPixmapRef pm = s ? TPixmap::Load(*s) : nullptr;
  if (!pm) {
    ResMessage("LoadImage2 failed");
    return nullptr;
  }
  if (IsPow2(pm->Width()) && IsPow2(pm->Height())) return TImage::FromPixmap(*pm, flags);
  TImageRef img = TImage::Create(NextPow2(pm->Width()), NextPow2(pm->Height()), 1, flags);
  if (!img) return nullptr;
  img->SetFramePixmap(0, *pm);
  return img;
}

// Walks the entries from last to first, so for a code listed twice the earlier entry ends up in
// the index. Ids outside 0..255 are never indexed and FindCode cannot find them.
void TBMFont::Reindex() {
  index_.fill(-1);
  for (int i = static_cast<int>(Chars.size()) - 1; i >= 0; --i)
    if (Chars[i].id >= 0 && Chars[i].id < 256) index_[Chars[i].id] = i;
}

TBMFontRef TBMFont::Load(const std::string& path) {
  TStreamRef s = OpenDataFile(path);
  if (!s) {
    ResMessage("Font not found: " + path);
    return nullptr;
  }
  return LoadFrom(*s, path);
}

TBMFontRef TBMFont::LoadFrom(TStream& stream, const std::string& path) {
  auto font = std::make_shared<TBMFont>();
  font->Path = path;
  // When parsing fails, root is empty and the loop does nothing. The font then has no pages or
  // characters but is still made current below.
  sdXMLnodeRef root = XmlLoad(stream);
  const std::string folder = Folder(path);
  for (sdXMLnode* e = root ? root->firstchild : nullptr; e; e = e->NextNode) {
    std::string tag = Lower(e->Tag);
    if (tag == "info") {
      font->Name = XmlAttrText(e, "face", "");
      font->StretchHeight = XmlAttrInt(e, "stretchh", 0);
      std::string a, b;
      SplitPair(XmlAttrText(e, "spacing", ""), a, b);
      font->Spacing = {XmlStrToInt(a), XmlStrToInt(b)};
      std::vector<std::string> parts = Split(XmlAttrText(e, "padding", ""), ',');
      // Missing padding values become 0: "1,2" gives up 1, right 2, down 0, left 0.
      for (int i = 0; i < 4; ++i) font->Padding[i] = i < static_cast<int>(parts.size()) ? XmlStrToInt(parts[i]) : 0;
    } else if (tag == "common") {
      font->PageWidth = XmlAttrInt(e, "scaleW", 0);
      font->PageHeight = XmlAttrInt(e, "scaleH", 0);
      // Pages is sized here, so "common" must come before "pages". Until then Pages is empty and
      // every page id is skipped, and a later "common" would clear the pages already loaded.
      font->PageCount = std::clamp(XmlAttrInt(e, "pages", 0), 0, kMaxPages);
      font->Height = XmlAttrInt(e, "lineHeight", 0);
      font->Pages.assign(font->PageCount, nullptr);
    } else if (tag == "pages") {
      for (sdXMLnode* p = e->firstchild; p; p = p->NextNode) {
        int id = XmlAttrInt(p, "id", 0);
        // Page ids outside the declared page count are ignored.
        if (id < 0 || id >= static_cast<int>(font->Pages.size())) continue;
        std::string file = XmlAttrText(p, "file", "");
        std::string pagePath = folder.empty() ? file : folder + "/" + file;
        int flags = IMAGEFLAG_FILTERED | IMAGEFLAG_MIPMAPPED;
        TImageRef img = G_FontPageLoaderHook ? G_FontPageLoaderHook(pagePath, flags) : LoadImage2(pagePath, flags);
        font->Pages[id] = img;
        if (img) {
          // The loaded image's real size replaces scaleW and scaleH; with several pages, the last
          // one loaded decides.
          font->PageWidth = img->Width();
          font->PageHeight = img->Height();
        }
      }
    } else if (tag == "chars") {
      // Entries beyond the declared count are ignored; a count larger than
      // the entries present is cut to them.
      int count = std::max(0, XmlAttrInt(e, "count", 0));
      font->Chars.clear();
      // The loop stops at whichever comes first, the declared count or the last child. A count of
      // 3 with 5 entries keeps the first 3.
      for (sdXMLnode* c = e->firstchild; c && static_cast<int>(font->Chars.size()) < count; c = c->NextNode) {
        TBMChar ch;
        ch.id = XmlAttrInt(c, "id", 0);
        ch.x = XmlAttrInt(c, "x", 0);
        ch.y = XmlAttrInt(c, "y", 0);
        ch.width = XmlAttrInt(c, "width", 0);
        ch.height = XmlAttrInt(c, "height", 0);
        ch.xoffset = XmlAttrInt(c, "xoffset", 0);
        ch.yoffset = XmlAttrInt(c, "yoffset", 0);
        ch.xadvance = XmlAttrInt(c, "xadvance", 0);
        ch.page = XmlAttrInt(c, "page", 0);
        ch.chnl = XmlAttrInt(c, "chnl", 0);
        font->Chars.push_back(ch);
      }
      font->CharCount = static_cast<int>(font->Chars.size());
    } else if (tag == "kernings") {
      int count = std::max(0, XmlAttrInt(e, "count", 0));
      font->Kernings.clear();
      for (sdXMLnode* k = e->firstchild; k && static_cast<int>(font->Kernings.size()) < count; k = k->NextNode)
        font->Kernings.push_back(
            TKerning::Create(XmlAttrInt(k, "first", 0), XmlAttrInt(k, "second", 0), XmlAttrInt(k, "amount", 0)));
      font->KerningCount = static_cast<int>(font->Kernings.size());
    }
  }
  // Reindex runs after all tags so the index matches the final Chars. Loading directly through
  // LoadFrom also makes the font current.
  font->Reindex();
  SetBMFont(font);
  return font;
}

const TBMChar* TBMFont::FindCode(unsigned char code) const {
  // The bounds check keeps an index that was not rebuilt after Chars was edited from reading past
  // the vector.
  int i = index_[code];
  return i >= 0 && i < static_cast<int>(Chars.size()) ? &Chars[i] : nullptr;
}

const TBMChar* TBMFont::FindChar(const std::string& text) const {
  return text.empty() ? nullptr : FindCode(static_cast<unsigned char>(text[0]));
}

int TBMFont::GetKerning(const TBMChar* a, const TBMChar* b) const {
  // A linear scan; the first pair whose ids both match gives the amount.
  if (!a || !b || Kernings.empty()) return 0;
  for (const auto& k : Kernings)
    if (k.first == a->id && k.second == b->id) return k.amount;
  return 0;
}

int TBMFont::TextWidth(const std::string& text) const {
  // Each known byte adds xadvance plus right and left padding, in a 64-bit sum clamped to int, and
  // unknown bytes add nothing. With xadvance 10, right padding 1 and left padding 2, "ab" measures
  // 26.
  int64_t w = 0;
  for (unsigned char c : text)
    if (const TBMChar* ch = FindCode(c)) w += static_cast<int64_t>(ch->xadvance) + Padding[1] + Padding[3];
  return static_cast<int>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

void TBMFont::DrawText(const std::string& text, float x, float y, bool centre, bool right) {
  float sx = 1, sy = 1;
  // The width is in font units and is multiplied by the horizontal scale. Centring halves it with
  // integer division, so a width of 25 shifts by 12 units.
  GetScale(sx, sy);
  if (centre || right) {
    int w = TextWidth(text);
    if (centre) x -= static_cast<float>(w / 2) * sx;
    if (right) x -= static_cast<float>(w) * sx;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const TBMChar* c = FindCode(static_cast<unsigned char>(text[i]));
    if (!c) continue;
    const TBMChar* next = i + 1 < text.size() ? FindCode(static_cast<unsigned char>(text[i + 1])) : nullptr;
    // A character on a page that did not load is not drawn, but keeps its place.
    if (c->page >= 0 && c->page < static_cast<int>(Pages.size()) && Pages[c->page] && c->width > 0 && c->height > 0) {
      // The glyph goes at the pen plus left padding and xoffset horizontally, and at y plus top
      // padding and yoffset vertically. It is taken from its x,y,width,height rectangle on its
      // page.
      DrawSubImageRect(Pages[c->page], x + static_cast<float>(Padding[3] + c->xoffset) * sx,
                       y + static_cast<float>(Padding[0] + c->yoffset) * sy, static_cast<float>(c->width),
                       static_cast<float>(c->height), static_cast<float>(c->x), static_cast<float>(c->y),
                       static_cast<float>(c->width), static_cast<float>(c->height), 0);
    }
    // Kerning uses the next byte's entry. The pen therefore moves by TextWidth's per-character
    // amount plus any kerning, so drawn width differs from TextWidth when kerning pairs apply.
    int k = next ? GetKerning(c, next) : 0;
    x += static_cast<float>(c->xadvance + Padding[3] + Padding[1] + k) * sx;
  }
}

// ---- Current font ----

TBMFontRef LoadBMFont(const std::string& path) {
  TBMFontRef f = TBMFont::Load(path);
  // Load has already made the font current. When it fails, the empty result passed here clears the
  // current font.
  SetBMFont(f);
  return f;
}

void SetBMFont(const TBMFontRef& font) {
  g_current = font;
  SetImageFont(font);
}

TBMFontRef GetCurrentBMFont() { return g_current; }

void DrawBMText(const std::string& text, float x, float y, bool centre, bool right) {
  // With no current font, drawing does nothing and the two queries below return 0.
  if (g_current) g_current->DrawText(text, x, y, centre, right);
}

int BMTextWidth(const std::string& text) { return g_current ? g_current->TextWidth(text) : 0; }

int BMFontHeight() { return g_current ? g_current->LineHeight() : 0; }

}  // namespace velmora
