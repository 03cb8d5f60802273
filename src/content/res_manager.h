// The resource manager: every image, animation strip, bitmap font, particle
// effect, sound and music track is declared once in "res.xml" under an
// identifier and a scope, loaded and unloaded a scope at a time, and looked
// up by identifier (letter case ignored). Only loaded records are visible.
//
// Fonts and effects are made through loader hooks, so this file stands
// below the font code and the effects subsystem: the effects subsystem
// installs G_EffectLoaderHook; fonts default to TBMFont::Load.
//
// A file that cannot be loaded gives a message box "<file> not found"
// (stderr and the log in headless runs) and an error entry in the event
// log; the record stays unloaded and the game goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "content/content_hooks.h"
#include "core/list.h"
#include "core/stream.h"
#include "platform/audio.h"
#include "platform/image.h"

namespace velmora {

class TBMFont;
using TBMFontRef = std::shared_ptr<TBMFont>;
// The particle effect description of the effects subsystem.
class TEffect;
using TEffectRef = std::shared_ptr<TEffect>;

// What a record holds once loaded: nothing, an image (single or strip), a
// font, an effect, a sound, or (music) the file path.
using TResData = std::variant<std::monostate, TImageRef, TBMFontRef, TEffectRef, TSoundRef, std::string>;

enum class TResKind { IMAGE, ANIMIMAGE, FONT, EFFECT, SOUND, MUSIC };

class TRes {
 public:
  virtual ~TRes() = default;
  TResData Data;
  std::string FileName;  // lower-cased
  std::string Name;      // lower-cased identifier
  std::string Mask;      // alpha mask path ("...0" without extension: none)
  std::string Scope;     // lower-cased
  int MidHandle = 0;
  int HandleX = 0, HandleY = 0;
  int Mipmapped = 0;
  int Size = 0;

  virtual TResKind Kind() const = 0;
  virtual void Load() {}
  void UnLoad() { Data = std::monostate(); }
  bool Loaded() const { return !std::holds_alternative<std::monostate>(Data); }
};
using TResRef = std::shared_ptr<TRes>;

class TResImage : public TRes {
 public:
  TResKind Kind() const override { return TResKind::IMAGE; }
  void Load() override;
};

class TResImageFont : public TRes {
 public:
  TResKind Kind() const override { return TResKind::FONT; }
  void Load() override;
};

class TResEffect : public TRes {
 public:
  TResKind Kind() const override { return TResKind::EFFECT; }
  void Load() override;
};

class TResAnimImage : public TRes {
 public:
  int FrameWidth = 0, FrameHeight = 0, FramesNum = 0;
  int AnimSpeed = -1;      // milliseconds per frame, -1 when not given
  TImageRef MirrorImage;   // mirrored copy, made on first demand
  TResKind Kind() const override { return TResKind::ANIMIMAGE; }
  void Load() override;
};

class TResSound : public TRes {
 public:
  int Loop = 0;
  TResKind Kind() const override { return TResKind::SOUND; }
  void Load() override;
};

class TResMusic : public TRes {
 public:
  TResKind Kind() const override { return TResKind::MUSIC; }
  void Load() override;
};

class TResManager {
 public:
  TList<TRes> Resources;  // every declared record, in declaration order
  float LoadingPos = 0;   // progress in percent
  int LoadingMax = 0;     // records the loading panel expects
  // Progress callback, called with LoadingPos before each record loads;
  // empty means none.
  std::function<int(float)> DrawLoading;

  void ResetLoadingPanel();
  void LoadingPanelAddScope(const std::string& scope);
  // Stores the texts lower-cased in the record and appends it, unless a
  // loaded record with the same identifier exists (then it is dropped).
  // Returns the record when it was added.
  TResRef ResAddData(const std::string& file, const std::string& id, TResRef rec, const std::string& scope);
  // Loads every record of the scope in order (again, if already loaded),
  // advancing LoadingPos and calling DrawLoading, then logs
  // 'load scope  "<scope>" finished. ' and fills the bound slots.
  void LoadScope(const std::string& scope);
  // Unloads every record of the scope, empties its bound slots and logs
  // 'unload scope  "<scope>" finished. '.
  void UnLoadScope(const std::string& scope);

  // The data of a loaded record with this identifier; with several, one at
  // random. None (and "Not found <id>" on stdout) when there is none.
  TResData GetData(const std::string& id);
  // The first loaded record with this identifier, or none.
  TResRef GetRes(const std::string& id);

  // The Declare* functions only add a record of that kind to its scope (no file
  // is read); LoadScope loads it later.
  TResRef DeclareImage(const std::string& path, const std::string& id, const std::string& scope, int midhandle,
                       int handlex, int handley, const std::string& mask, int mipmapped);
  TResRef DeclareImageFont(const std::string& path, const std::string& id, const std::string& scope, int size);
  TResRef DeclareEffect(const std::string& path, const std::string& id, const std::string& scope);
  TResRef DeclareAnimImage(const std::string& path, const std::string& id, int width, int height, int frames,
                           int animspeed, int midhandle, const std::string& scope, int handlex, int handley,
                           int mipmapped);
  TResRef DeclareSound(const std::string& path, const std::string& id, int loop, const std::string& scope);
  TResRef DeclareMusic(const std::string& path, const std::string& id, const std::string& scope);

  // Typed lookups: none (or "") when the identifier is unknown, unloaded or
  // of another kind. GetImage serves single images and strips.
  TImageRef GetImage(const std::string& id);
  TBMFontRef GetBMFont(const std::string& id);
  TSoundRef GetSound(const std::string& id);
  TEffectRef GetEffect(const std::string& id);
  std::string GetMusic(const std::string& id);
  // The strip record of an identifier (none when it is not a loaded strip).
  std::shared_ptr<TResAnimImage> GetAnimRes(const std::string& id);

  // Binding: a named slot (a global handle) is registered once with the
  // scope after which it is filled; LoadScope fills every slot of the scope
  // with GetImage / GetBMFont, UnLoadScope empties them. The slot must
  // outlive the manager or be unbound.
  void BindImage(const std::string& scope, const std::string& id, TImageRef* slot);
  void BindFont(const std::string& scope, const std::string& id, TBMFontRef* slot);
  void Unbind(void* slot);
  // Fills the slots of a scope now (LoadScope does it too).
  void BindScope(const std::string& scope);

  // Number of records of a scope (lower-cased compare).
  int CountScope(const std::string& scope) const;

 private:
  struct TBinding {
    std::string scope, id;
    TImageRef* image = nullptr;
    TBMFontRef* font = nullptr;
  };
  std::vector<TBinding> bindings_;
  std::unordered_map<std::string, std::vector<TResRef>> index_;  // Name -> records in order
};
using TResManagerRef = std::shared_ptr<TResManager>;

// The one manager of the run (created on first use of the header's users;
// ResetResManager replaces it with an empty one).
extern TResManagerRef G_ResManager;
void ResetResManager();

// Reads a resource list ("res.xml", from the data root, not through the
// archive) into G_ResManager. Returns the number of records declared.
int LoadResourceFile(const std::string& path);
// The same from bytes or a stream (tools, fuzzing).
int LoadResourceXml(TStream& stream, TResManager& manager);

// Images whose alpha comes from a second picture: new alpha = colour alpha
// XOR 255 XOR the mask's blue channel (white opaque, black transparent).
// Mask pixels outside the mask count as black. None when an input is
// missing (with the message box of each).
TImageRef LoadMaskedImage(const std::string& colourPath, const std::string& maskPath);
TImageRef LoadMaskedImageAnim(const std::string& colourPath, const std::string& maskPath, int cellW, int cellH,
                              int first, int count);
// The companion mask path of an image: "dir/name.png" -> "dir/name_.png";
// "" when the file has no extension.
std::string CompanionMaskPath(const std::string& path);

// Reports a load failure: the message-box service (services.h) with title
// "Error" and `text`; the program's box also writes the event log, tests
// install their own to collect the reports.
void ResError(const std::string& text);
// The same box (the masked-image and font-page messages).
void ResMessage(const std::string& text);

}  // namespace velmora
