/*
 * Gathers every picture, loose picture, effect, extra file and media record that the declare
 * functions add to a Manifest, orders them by scope, and writes the data set. Records puts entries
 * into the fixed scope order and then by kind. ResXml prints that order as res.xml. GenerateArt
 * first refuses to write anything if declaring logged faults, if an identifier repeats, or if a
 * path has upper case. It then renders pictures on several threads and writes the effects, files,
 * res.xml and icon.
 */
#include "manifest.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "art.h"
#include "levels/campaign.h"
#include "media.h"
#include "village/village.h"

namespace velmora::datagen {

// This order sets the order of Records and of res.xml; an entry whose scope is missing from this
// list never appears in either.
const char* const kScopes[7] = {"Init", "Menu", "Map", "Village", "Village2", "Music", "Comics"};

// Frames go in rows at most 2048 px wide: w 300 with 10 frames gives 2048/300 = 6 columns and 2
// rows, and a frame wider than 2048 still gets one column.
int Pic::Columns() const {
  if (frames <= 1) return 1;
  return std::max(1, std::min(frames, 2048 / std::max(1, w)));
}
int Pic::Rows() const {
  int c = Columns();
  return frames <= 1 ? 1 : (frames + c - 1) / c;
}

// Each frame gets its own context, clipped to its cell and translated, so paint always draws from
// 0,0; frames of 0 or 1 paint one cell. The caller destroys the surface.
cairo_surface_t* Pic::Render() const {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SheetWidth(), SheetHeight());
  int n = std::max(1, frames), cols = Columns();
  for (int f = 0; f < n; ++f) {
    cairo_t* cr = cairo_create(s);
    int cx = (f % cols) * w, cy = (f / cols) * h;
    cairo_rectangle(cr, cx, cy, w, h);
    cairo_clip(cr);
    cairo_translate(cr, cx, cy);
    if (paint) paint(cr, f, w, h);
    cairo_destroy(cr);
  }
  return s;
}

// The returned reference points into pics, so use it before declaring another picture, since
// growing the vector may move its elements.
Pic& Manifest::Image(const std::string& id, const std::string& scope, const std::string& path, int w,
                     int h) {
  Pic p;
  p.id = id;
  p.scope = scope;
  p.path = path;
  p.w = w;
  p.h = h;
  pics.push_back(std::move(p));
  return pics.back();
}

// Loose pictures carry no id or scope, so they are rendered but never listed in res.xml or checked
// for duplicates.
Pic& Manifest::Loose(const std::string& path, int w, int h) {
  Pic p;
  p.path = path;
  p.w = w;
  p.h = h;
  loose_pics.push_back(std::move(p));
  return loose_pics.back();
}

EffectDef& Manifest::Effect(const std::string& id, const std::string& scope, const std::string& path,
                            const std::string& xml) {
  effects.push_back({id, scope, path, xml});
  return effects.back();
}

void Manifest::File(const std::string& path, const std::string& bytes) { files.push_back({path, bytes}); }

// Linear search; the first picture with the id wins.
const Pic* Manifest::FindPic(const std::string& id) const {
  for (const auto& p : pics)
    if (p.id == id) return &p;
  return nullptr;
}

// frames of 1 or more makes an animimage, even a single frame; midhandle overrides an explicit
// handle, and a handle of 0,0 writes no attribute.
static ResEntry PicRecord(const Pic& p) {
  ResEntry e;
  e.kind = p.frames >= 1 ? "animimage" : "image";
  e.id = p.id;
  e.scope = p.scope;
  e.path = p.path;
  if (p.frames >= 1) {
    e.attrs.push_back({"width", std::to_string(p.w)});
    e.attrs.push_back({"height", std::to_string(p.h)});
    e.attrs.push_back({"frames", std::to_string(p.frames)});
    if (p.animspeed > 0) e.attrs.push_back({"animspeed", std::to_string(p.animspeed)});
  }
  if (p.midhandle) {
    e.attrs.push_back({"midhandle", "1"});
  } else if (p.hx || p.hy) {
    e.attrs.push_back({"handlex", std::to_string(p.hx)});
    e.attrs.push_back({"handley", std::to_string(p.hy)});
  }
  return e;
}

std::vector<ResEntry> Manifest::Records() const {
  // Within a scope: pictures first (effects take their pictures when they
  // load), then fonts, effects in declaration order (children before their
  // parents), sounds and music.
  std::vector<ResEntry> out;
  for (const char* scope : kScopes) {
    for (const auto& p : pics)
      if (p.scope == scope) out.push_back(PicRecord(p));
    // Media pictures and fonts join the pictures before effects, and every other media kind comes
    // after them.
    for (const char* kind : {"image", "animimage", "bmfont"})
      for (const auto& e : media)
        if (e.scope == scope && e.kind == kind) out.push_back(e);
    for (const auto& e : effects)
      if (e.scope == scope) out.push_back({"effect", e.id, e.scope, e.path, {}});
    for (const auto& e : media)
      if (e.scope == scope && e.kind != "image" && e.kind != "animimage" && e.kind != "bmfont")
        out.push_back(e);
  }
  return out;
}

// A scope without records gets no resources element at all.
std::string Manifest::ResXml() const {
  std::string x;
  x += "<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n";
  x += "<!-- Velmora resources, made by tools/datagen: every identifier with its scope and file. -->\n";
  x += "<resmanager>\n";
  auto recs = Records();
  for (const char* scope : kScopes) {
    bool any = false;
    for (const auto& r : recs)
      if (r.scope == scope) any = true;
    if (!any) continue;
    x += std::string("  <resources id=\"") + scope + "\">\n";
    for (const auto& r : recs) {
      if (r.scope != scope) continue;
      x += "    <" + r.kind + " id=\"" + r.id + "\" path=\"" + r.path + "\"";
      for (const auto& [k, v] : r.attrs) x += " " + k + "=\"" + v + "\"";
      x += "/>\n";
    }
    x += "  </resources>\n";
  }
  x += "</resmanager>\n";
  return x;
}

Manifest BuildManifest() {
  Manifest m;
  DeclareInterface(m);
  DeclareGame(m);
  DeclareVillage(m);
  village::DeclareSites(m);
  DeclareMenus(m);
  DeclareCredits(m);
  DeclareComics(m);
  DeclareEffects(m);
  DeclarePolyAnims(m);
  DeclareExtras(m);
  DeclareCrane(m);
  DeclareMenuWorld(m);
  DeclareLevels(m);
  DeclareMedia(m.media);
  return m;
}

// True when every cell of the sheet shows something (no empty frame).
static bool EveryCellPainted(const Pic& p, cairo_surface_t* s) {
  cairo_surface_flush(s);
  const uint8_t* d = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s), cols = p.Columns();
  for (int f = 0; f < std::max(1, p.frames); ++f) {
    int x0 = (f % cols) * p.w, y0 = (f / cols) * p.h;
    bool any = false;
    for (int y = y0; y < y0 + p.h && !any; ++y)
      for (int x = x0; x < x0 + p.w && !any; ++x)
        any = (*reinterpret_cast<const uint32_t*>(d + size_t(y) * stride + x * 4) >> 24) != 0;
    if (!any) return false;
  }
  return true;
}

// A sheet with an empty frame is reported and nothing is written. For a masked JPEG the mask goes
// beside the picture with "_" before the extension, so "a/b.jpg" gets "a/b_.jpg".
static bool WritePic(const Pic& p, const std::string& root) {
  cairo_surface_t* s = p.Render();
  std::string path = root + "/" + p.path;
  if (!EveryCellPainted(p, s)) {
    std::fprintf(stderr, "datagen: %s has an empty frame\n", p.id.empty() ? p.path.c_str() : p.id.c_str());
    cairo_surface_destroy(s);
    return false;
  }
  bool ok = false;
  switch (p.format) {
    case Format::Png: ok = WritePng(s, path); break;
    case Format::Jpeg: ok = WriteJpeg(s, path, p.quality); break;
    case Format::JpegMasked: {
      std::string companion = path;
      size_t dot = companion.rfind('.');
      companion.insert(dot, "_");
      ok = WriteJpeg(s, path, p.quality) && WriteJpegMask(s, companion, 92);
      break;
    }
  }
  cairo_surface_destroy(s);
  if (!ok) std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
  return ok;
}

// Identifiers are compared in upper case across all scopes, so "Rock" and "ROCK" count as declared
// twice.
bool GenerateArt(const Manifest& m, const std::string& root, int jobs) {
  // Sanity: no faults found while declaring, unique identifiers and
  // lower-case paths.
  std::set<std::string> seen;
  bool ok = true;
  for (const auto& f : m.faults) {
    std::fprintf(stderr, "datagen: %s\n", f.c_str());
    ok = false;
  }
  for (const auto& r : m.Records()) {
    std::string key = r.id;
    std::transform(key.begin(), key.end(), key.begin(), ::toupper);
    if (!seen.insert(key).second) {
      std::fprintf(stderr, "datagen: identifier declared twice: %s\n", r.id.c_str());
      ok = false;
    }
    for (char c : r.path)
      if (c >= 'A' && c <= 'Z') {
        std::fprintf(stderr, "datagen: path not lower case: %s\n", r.path.c_str());
        ok = false;
        break;
      }
  }
  if (!ok) return false;

  // Largest pictures first, so the threads finish together.
  std::vector<const Pic*> order;
  for (const auto& p : m.pics) order.push_back(&p);
  for (const auto& p : m.loose_pics) order.push_back(&p);
  // Sorting by sheet area in descending order starts the largest jobs first.
  std::stable_sort(order.begin(), order.end(), [](const Pic* a, const Pic* b) {
    return int64_t(a->SheetWidth()) * a->SheetHeight() > int64_t(b->SheetWidth()) * b->SheetHeight();
  });
  std::atomic<size_t> next{0};
  std::atomic<bool> all_ok{true};
  // Each thread takes the next index from the shared atomic counter, so every picture is written
  // exactly once whatever the thread count.
  auto worker = [&] {
    for (size_t i; (i = next++) < order.size();)
      if (!WritePic(*order[i], root)) all_ok = false;
  };
  std::vector<std::thread> threads;
  // Starts jobs - 1 extra threads; the calling thread works too.
  for (int t = 1; t < std::max(1, jobs); ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
  ok = all_ok;

  // Text files are still written after a picture failure, and ok collects every result.
  for (const auto& e : m.effects) ok &= WriteTextFile(root + "/" + e.path, e.xml);
  for (const auto& f : m.files) ok &= WriteTextFile(root + "/" + f.path, f.bytes);
  ok &= WriteTextFile(root + "/res.xml", m.ResXml());
  ok &= WriteIcon(root + "/Velmora.ico");
  return ok;
}

}  // namespace velmora::datagen
