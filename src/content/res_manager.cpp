/*
 * Registry of the named game resources declared in the resource list XML. Each Declare call
 * creates a typed record and registers it by lower-cased id and scope through ResAddData.
 * LoadScope calls each record's Load, which either stores the loaded object in Data or empties
 * Data and reports an error. The Get calls return data only from loaded records, choosing at
 * random when several share an id. Bindings write data into caller-owned variables when their
 * scope loads and reset them when it unloads. G_ResManager is the shared instance.
 */
#include "content/res_manager.h"

#include <cstdio>

#include "content/bm_font.h"
#include "content/data_file.h"
#include "content/log.h"
#include "content/xml.h"
#include "core/bytes.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/system.h"

namespace velmora {

// ResetResManager replaces the instance as a whole, dropping every record and every binding at
// once.
TResManagerRef G_ResManager = std::make_shared<TResManager>();
// When no hook is set, every effect record fails to load.
std::function<TEffectRef(const TStreamRef&, const std::string&)> G_EffectLoaderHook;
// When no hook is set, missing ids are printed to stdout instead.
std::function<void(const std::string&)> G_ResNotFoundHook;

void ResetResManager() { G_ResManager = std::make_shared<TResManager>(); }

// The program's message-box service writes every box to the log as well:
// one entry per error, never two.
void ResError(const std::string& text) { ShowMessageBox("Error", text); }

void ResMessage(const std::string& text) { ResError(text); }

static void NotFound(const std::string& id) {
  std::string line = "Not found " + id;
  if (G_ResNotFoundHook) {
    G_ResNotFoundHook(line);
  } else {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  }
}

// True when the last path component has a dot.
static bool HasExtension(const std::string& path) {
  // Both separators are checked, so a dot in a folder name does not count: "gfx/a.png" has an
  // extension, "gfx.d/a" does not.
  size_t slash = path.find_last_of("/\\");
  size_t dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Inserts "_" before the extension: "gfx/tree.png" gives "gfx/tree_.png". A path without an
// extension gives "".
std::string CompanionMaskPath(const std::string& path) {
  if (!HasExtension(path)) return "";
  size_t dot = path.rfind('.');
  return path.substr(0, dot) + "_" + path.substr(dot);
}

// Null when the data file does not open or the pixmap loader gives none.
static TPixmapRef LoadPixmapData(const std::string& path) {
  TStreamRef s = OpenDataFile(path);
  return s ? TPixmap::Load(*s) : nullptr;
}

// Combines colour and mask into a new pixmap (see LoadMaskedImage).
static TPixmapRef CombineMask(const TPixmap& c, const TPixmap& m) {
  // The output takes the colour picture's size, and the mask is read at the same coordinates.
  TPixmapRef out = TPixmap::Create(c.Width(), c.Height());
  if (!out) return nullptr;
  for (int y = 0; y < c.Height(); ++y) {
    const uint32_t* cr = c.Row(y);
    uint32_t* o = out->Row(y);
    // The top byte of the result is the colour's alpha XOR 0xFF XOR the mask pixel's low byte. For
    // an opaque colour the alpha becomes the mask value: 0xFF102030 with a mask of 0x80 gives
    // 0x80102030.
    for (int x = 0; x < c.Width(); ++x) o[x] = cr[x] ^ 0xFF000000u ^ (m.ReadPixel(x, y) << 24);
  }
  return out;
}

// Both pictures must load; if either is missing it is reported once and null is returned.
TImageRef LoadMaskedImage(const std::string& colourPath, const std::string& maskPath) {
  TPixmapRef c = LoadPixmapData(colourPath);
  if (!c) {
    ResMessage("LoadMaskedImage failed: color not found");
    return nullptr;
  }
  TPixmapRef m = LoadPixmapData(maskPath);
  if (!m) {
    ResMessage("LoadMaskedImage failed: mask not found");
    return nullptr;
  }
  TImageRef img = TImage::Create(c->Width(), c->Height(), 1, IMAGEFLAG_DEFAULT);
  TPixmapRef combined = CombineMask(*c, *m);
  // Failing to create the image or the combined pixmap returns null without a message.
  if (!img || !combined) return nullptr;
  img->SetFramePixmap(0, *combined);
  return img;
}

TImageRef LoadMaskedImageAnim(const std::string& colourPath, const std::string& maskPath, int cellW, int cellH,
                              int first, int count) {
  TPixmapRef c = LoadPixmapData(colourPath);
  if (!c) {
    ResMessage("LoadMaskedImageAnim failed: color not found");
    return nullptr;
  }
  TPixmapRef m = LoadPixmapData(maskPath);
  if (!m) {
    ResMessage("LoadMaskedImageAnim failed: mask not found");
    return nullptr;
  }
  TPixmapRef combined = CombineMask(*c, *m);
  if (!combined) return nullptr;
  // The mask is combined over the whole strip before the strip is cut into cells, so every frame
  // gets its own part of the mask.
  return TImage::FromPixmapStrip(*combined, cellW, cellH, first, count, IMAGEFLAG_DEFAULT);
}

// ---- Records ----

static void PlaceHandle(TRes& r, const TImageRef& img) {
  // A non-zero MidHandle centres the handle, and HandleX and HandleY are then ignored.
  if (r.MidHandle) {
    img->MidHandle();
  } else {
    img->SetHandle(static_cast<float>(r.HandleX), static_cast<float>(r.HandleY));
  }
}

static void LoadFailed(TRes& r) {
  // Emptying Data means a failed record yields nothing through the Get calls until it loads
  // successfully.
  r.Data = std::monostate();
  ResError(r.FileName + " not found");
}

// A picture record: its alpha from the companion file next to it when there
// is one, else from `mask` when that names a file, else the plain file.
// `masked(maskPath)` and `plain(stream)` load the record's kind of picture.
template <class Masked, class Plain>
static void LoadPicture(TRes& r, const std::string& mask, Masked masked, Plain plain) {
  TImageRef img;
  std::string companion = CompanionMaskPath(r.FileName);
  // The companion file is checked first and wins over `mask`. The stream opened here serves only
  // to test that the file exists.
  if (!companion.empty() && OpenDataFile(companion)) {
    img = masked(companion);
  } else if (HasExtension(mask)) {
    img = masked(mask);
  } else if (TStreamRef s = OpenDataFile(r.FileName)) {
    img = plain(*s);
  }
  // Every kind of failure ends in the same single "not found" report.
  if (!img) return LoadFailed(r);
  PlaceHandle(r, img);
  r.Data = img;
}

void TResImage::Load() {
  LoadPicture(
      *this, Mask, [this](const std::string& mask) { return LoadMaskedImage(FileName, mask); },
      [this](TStream& s) { return TImage::Load(s, IMAGEFLAG_FILTERED | (Mipmapped ? IMAGEFLAG_MIPMAPPED : 0)); });
}

void TResAnimImage::Load() {
  // Checked before any file is opened, so a bad declaration gives this message and not "not
  // found".
  if (FrameWidth <= 0 || FrameHeight <= 0 || FramesNum <= 0) {
    // A strip without a cell size or frame count cannot be cut.
    Data = std::monostate();
    ResError(FileName + ": invalid animation strip (width, height and frames must be positive)");
    return;
  }
  // Strips take no mask of their own: the companion file only.
  LoadPicture(
      *this, "",
      [this](const std::string& mask) {
        return LoadMaskedImageAnim(FileName, mask, FrameWidth, FrameHeight, 0, FramesNum);
      },
      [this](TStream& s) { return TImage::LoadAnim(s, FrameWidth, FrameHeight, 0, FramesNum, IMAGEFLAG_DEFAULT); });
}

void TResImageFont::Load() {
  TBMFontRef f = LoadBMFont(FileName);
  if (!f) {
    Data = std::monostate();
    ResError(FileName + " not found");
    return;
  }
  Data = f;
}

void TResEffect::Load() {
  TEffectRef e;
  if (TStreamRef s = OpenDataFile(FileName)) {
    // An effect needs both its file and the loader hook; without either, the record fails.
    if (G_EffectLoaderHook) e = G_EffectLoaderHook(s, FileName);
  }
  if (!e) return LoadFailed(*this);
  Data = e;
}

void TResSound::Load() {
  // Unlike the other kinds, a loaded sound is not reloaded, and a failed load leaves Data as it
  // was. Only a Loop value of exactly 1 makes the sound loop.
  if (Loaded()) return;
  TSoundRef snd;
  if (TStreamRef s = OpenDataFile(FileName)) snd = TSound::Load(*s, Loop == 1);
  if (!snd) {
    ResError(FileName + " not found");
    return;
  }
  Data = snd;
}

void TResMusic::Load() {
  if (Loaded()) return;
  // Music keeps only its file name; nothing is read here.
  Data = FileName;
}

// ---- Manager ----

void TResManager::ResetLoadingPanel() {
  LoadingPos = 0;
  LoadingMax = 0;
}

int TResManager::CountScope(const std::string& scope) const {
  // Records are stored with lower-cased scopes, so the query is lower-cased the same way.
  std::string s = Lower(scope);
  int n = 0;
  for (auto it = Resources.begin(); it.Valid(); it.Next())
    if (it->Scope == s) ++n;
  return n;
}

// Counts add up across scopes. For example, scopes with 30 and 20 records give LoadingMax 50, so
// each LoadScope step is 2 and the bar reaches 100 after both.
void TResManager::LoadingPanelAddScope(const std::string& scope) { LoadingMax += CountScope(scope); }

TResRef TResManager::ResAddData(const std::string& file, const std::string& id, TResRef rec, const std::string& scope) {
  if (!rec) return nullptr;
  rec->FileName = Lower(file);
  rec->Name = Lower(id);
  rec->Scope = Lower(scope);
  // operator[] creates an empty list for a new id.
  auto& same = index_[rec->Name];
  // A new record is refused while any record with the same id is loaded. The Declare calls below
  // ignore this result, so a refused record is still returned and filled in but is in neither
  // index_ nor Resources.
  for (const auto& r : same)
    if (r->Loaded()) return nullptr;
  // Several unloaded records may share an id; GetData later chooses among the ones that loaded.
  same.push_back(rec);
  Resources.AddLast(rec);
  return rec;
}

void TResManager::LoadScope(const std::string& scope) {
  std::string s = Lower(scope);
  // No records expected (the start-up scope, comics): no progress step.
  float step = LoadingMax > 0 ? 100.0f / static_cast<float>(LoadingMax) : 0.0f;
  for (auto it = Resources.begin(); it.Valid(); it.Next()) {
    if (it->Scope != s) continue;
    // Progress moves before each Load, so the callback can show the record about to load.
    LoadingPos += step;
    if (DrawLoading) DrawLoading(LoadingPos);
    it->Load();
  }
  LogWrite("load scope  \"" + s + "\" finished. ", LOG_MESSAGE);
  // Bindings are filled only after every record of the scope has loaded, so each bound variable
  // sees the final data.
  BindScope(s);
}

void TResManager::UnLoadScope(const std::string& scope) {
  std::string s = Lower(scope);
  for (auto it = Resources.begin(); it.Valid(); it.Next())
    if (it->Scope == s) it->UnLoad();
  for (auto& b : bindings_) {
    if (b.scope != s) continue;
    // Bound variables are reset so they stop holding the unloaded objects.
    if (b.image) b.image->reset();
    if (b.font) b.font->reset();
  }
  LogWrite("unload scope  \"" + s + "\" finished. ", LOG_MESSAGE);
}

TResData TResManager::GetData(const std::string& id) {
  std::string name = Lower(id);
  auto it = index_.find(name);
  // Only the first two loaded records are remembered, but count covers all of them.
  TRes* found[2] = {nullptr, nullptr};
  int count = 0;
  if (it != index_.end()) {
    for (const auto& r : it->second) {
      if (!r->Loaded()) continue;
      if (count < 2) found[count] = r.get();
      ++count;
    }
  }
  if (count == 0) {
    NotFound(name);
    return std::monostate();
  }
  if (count == 1) return found[0]->Data;
  // The second pass walks to the pick-th loaded record. If pick matches none, the first loaded
  // record is returned.
  int pick = Rand(0, count - 1);
  for (const auto& r : it->second) {
    if (!r->Loaded()) continue;
    if (pick-- == 0) return r->Data;
  }
  return found[0]->Data;
}

TResRef TResManager::GetRes(const std::string& id) {
  std::string name = Lower(id);
  auto it = index_.find(name);
  if (it != index_.end())
    for (const auto& r : it->second)
      if (r->Loaded()) return r;
  NotFound(name);
  return nullptr;
}

template <class T>
static T DataAs(const TResData& d) {
  // Data of another kind gives a default value (null or "") without any message; only a missing id
  // reports "Not found".
  if (auto p = std::get_if<T>(&d)) return *p;
  return T();
}

TImageRef TResManager::GetImage(const std::string& id) { return DataAs<TImageRef>(GetData(id)); }
TBMFontRef TResManager::GetBMFont(const std::string& id) { return DataAs<TBMFontRef>(GetData(id)); }
TSoundRef TResManager::GetSound(const std::string& id) { return DataAs<TSoundRef>(GetData(id)); }
TEffectRef TResManager::GetEffect(const std::string& id) { return DataAs<TEffectRef>(GetData(id)); }
std::string TResManager::GetMusic(const std::string& id) { return DataAs<std::string>(GetData(id)); }

std::shared_ptr<TResAnimImage> TResManager::GetAnimRes(const std::string& id) {
  // Null both for a missing id and for a record that is not an animation strip.
  return std::dynamic_pointer_cast<TResAnimImage>(GetRes(id));
}

TResRef TResManager::DeclareImage(const std::string& path, const std::string& id, const std::string& scope,
                                  int midhandle, int handlex, int handley, const std::string& mask, int mipmapped) {
  auto r = std::make_shared<TResImage>();
  ResAddData(path, id, r, scope);
  // The fields are set after registration; the record holds its declared values before it is ever
  // loaded.
  r->MidHandle = midhandle;
  r->Mask = mask;
  r->HandleX = handlex;
  r->HandleY = handley;
  r->Mipmapped = mipmapped;
  return r;
}

TResRef TResManager::DeclareImageFont(const std::string& path, const std::string& id, const std::string& scope,
                                      int size) {
  auto r = std::make_shared<TResImageFont>();
  ResAddData(path, id, r, scope);
  r->Size = size;
  return r;
}

TResRef TResManager::DeclareEffect(const std::string& path, const std::string& id, const std::string& scope) {
  auto r = std::make_shared<TResEffect>();
  ResAddData(path, id, r, scope);
  return r;
}

TResRef TResManager::DeclareAnimImage(const std::string& path, const std::string& id, int width, int height,
                                      int frames, int animspeed, int midhandle, const std::string& scope,
                                      int handlex, int handley, int mipmapped) {
  auto r = std::make_shared<TResAnimImage>();
  ResAddData(path, id, r, scope);
  r->FrameWidth = width;
  r->FrameHeight = height;
  r->FramesNum = frames;
  r->AnimSpeed = animspeed;
  r->MidHandle = midhandle;
  r->HandleX = handlex;
  r->HandleY = handley;
  r->Mipmapped = mipmapped;
  return r;
}

TResRef TResManager::DeclareSound(const std::string& path, const std::string& id, int loop,
                                  const std::string& scope) {
  auto r = std::make_shared<TResSound>();
  ResAddData(path, id, r, scope);
  r->Loop = loop;
  return r;
}

TResRef TResManager::DeclareMusic(const std::string& path, const std::string& id, const std::string& scope) {
  auto r = std::make_shared<TResMusic>();
  ResAddData(path, id, r, scope);
  return r;
}

void TResManager::BindImage(const std::string& scope, const std::string& id, TImageRef* slot) {
  // The caller owns the slot, and it must outlive its binding because BindScope and UnLoadScope
  // write through it. Unbinding first keeps each slot bound only once.
  if (!slot) return;
  Unbind(slot);
  bindings_.push_back({Lower(scope), Lower(id), slot, nullptr});
}

void TResManager::BindFont(const std::string& scope, const std::string& id, TBMFontRef* slot) {
  if (!slot) return;
  Unbind(slot);
  bindings_.push_back({Lower(scope), Lower(id), nullptr, slot});
}

void TResManager::Unbind(void* slot) {
  // Matches by address, so one call removes the slot whether it was bound as an image or as a
  // font.
  std::erase_if(bindings_, [&](const TBinding& b) {
    return static_cast<void*>(b.image) == slot || static_cast<void*>(b.font) == slot;
  });
}

void TResManager::BindScope(const std::string& scope) {
  std::string s = Lower(scope);
  for (auto& b : bindings_) {
    if (b.scope != s) continue;
    // GetImage reports "Not found" for an id that did not load and stores null in the slot.
    if (b.image) *b.image = GetImage(b.id);
    if (b.font) *b.font = GetBMFont(b.id);
  }
}

// ---- The resource list ----

static int DeclareFromTree(const sdXMLnodeRef& root, TResManager& m) {
  if (!root) return 0;
  int count = 0;
  // Only children tagged "resources" (in any case) are read, and each one's id attribute is the
  // scope of its elements.
  for (sdXMLnode* group = root->firstchild; group; group = group->NextNode) {
    if (Lower(group->Tag) != "resources") continue;
    std::string scope = XmlAttrText(group, "id", "");
    // Prefixes reset at each group and apply only to the elements that follow a setdefaults in
    // that group.
    std::string prefix, idprefix;
    for (sdXMLnode* e = group->firstchild; e; e = e->NextNode) {
      std::string tag = Lower(e->Tag);
      std::string id = idprefix + XmlAttrText(e, "id", "");
      std::string path = prefix + XmlAttrText(e, "path", "");
      if (tag == "setdefaults") {
        // "#NONE#" tells a missing attribute from an empty one, so path="" clears the prefix while
        // leaving the attribute out keeps it.
        std::string p = XmlAttrText(e, "path", "#NONE#");
        std::string ip = XmlAttrText(e, "idprefix", "#NONE#");
        if (p != "#NONE#") prefix = p;
        if (ip != "#NONE#") idprefix = ip;
        continue;
      }
      const bool isResource = tag == "image" || tag == "animimage" || tag == "bmfont" || tag == "effect" ||
                              tag == "sound" || tag == "music";
      // The raw attribute is tested, so a prefix alone does not make an element valid.
      if (isResource && XmlAttrText(e, "path", "").empty()) {
        // A damaged or cut-off element: say which one, instead of a nameless
        // "not found" when its scope loads.
        ResError("res.xml: <" + tag + (id.empty() ? std::string() : " id=\"" + id + "\"") +
                 "> names no file (damaged or cut-off element)");
        continue;
      }
      if (tag == "image") {
        // The mask gets the path prefix too, so a mask without an extension stays a non-file and
        // the plain picture is used.
        m.DeclareImage(path, id, scope, XmlAttrInt(e, "midhandle", 0), XmlAttrInt(e, "handlex", 0),
                       XmlAttrInt(e, "handley", 0), prefix + XmlAttrText(e, "mask", "0"),
                       XmlAttrInt(e, "mipmapped", 0));
      } else if (tag == "animimage") {
        m.DeclareAnimImage(path, id, XmlAttrInt(e, "width", 0), XmlAttrInt(e, "height", 0),
                           XmlAttrInt(e, "frames", 0), XmlAttrInt(e, "animspeed", -1), XmlAttrInt(e, "midhandle", 0),
                           scope, XmlAttrInt(e, "handlex", 0), XmlAttrInt(e, "handley", 0),
                           XmlAttrInt(e, "mipmapped", 0));
      } else if (tag == "bmfont") {
        m.DeclareImageFont(path, id, scope, XmlStrToInt(XmlAttrText(e, "size", "12")));
      } else if (tag == "effect") {
        m.DeclareEffect(path, id, scope);
      } else if (tag == "sound") {
        m.DeclareSound(path, id, XmlAttrInt(e, "loop", 0), scope);
      } else if (tag == "music") {
        m.DeclareMusic(path, id, scope);
      } else {
        // Unknown tags are skipped and not counted.
        continue;
      }
      // Every element passed to a Declare call is counted, including those ResAddData refuses.
      ++count;
    }
  }
  return count;
}

int LoadResourceXml(TStream& stream, TResManager& manager) { return DeclareFromTree(XmlLoad(stream), manager); }

int LoadResourceFile(const std::string& path) {
  // The list is opened as a file through DataPath, not through OpenDataFile. The result is the
  // number of elements declared; 0 both for an empty list and for a missing file.
  auto f = TFileStream::Open(DataPath(path));
  if (!f) {
    ResError(path + " not found");
    return 0;
  }
  return LoadResourceXml(*f, *G_ResManager);
}

}  // namespace velmora
