// TTrolley: a bin on rails built from three static lines. Trolleys roll in
// from the left with their creatures, stand under a clock for their stay and
// roll out to the right, taking whatever is still inside. The level's
// trolleys come in file order, then copies of the second to the last repeat.
#pragma once

#include <memory>
#include <string>

#include "core/list.h"
#include "core/stream.h"
#include "core/vector.h"

namespace velmora {

class TBlock;
class TImpulse;
class TImage;
class TSectorImage;
class TLight;
class TPhysEngine_Static;
struct TBodySnapshot;

class TTrolley : public std::enable_shared_from_this<TTrolley> {
 public:
  TList<TBlock> Blocks;  // creatures in the bin
  float angle = 0;       // wheel rotation, degrees
  std::shared_ptr<TImpulse> Impulse;  // the bounce on arrival
  TList<TPhysEngine_Static> Static;   // the bin's three lines
  std::shared_ptr<TPhysEngine_Static> TrolleyFloor;
  float x = 0, y = 0;  // distance moved since placement
  float dx = 0, dy = 0, _dx = 0, _dy = 0;  // placement
  TVector velocity, accel;
  int state = -1;  // -1 parked, 0 rolling in, 1 standing, 2 rolling out, 3 gone
  int hided = 0;
  int ID = 0;
  int InTime = 0, OutTime = 0;
  int StayTime = 10000;
  int dust = 0, dust_time = 0;
  std::shared_ptr<TImage> Clock;
  std::shared_ptr<TSectorImage> ClockShadow;
  std::shared_ptr<TImage> ClockPip, ClockArrow;
  float ClockAngle = 0;  // elapsed share of the stay, 0..360
  std::shared_ptr<TLight> ClockLight;

  TTrolley() = default;
  ~TTrolley();
  TTrolley(const TTrolley&) = delete;
  TTrolley& operator=(const TTrolley&) = delete;

  // --- class-wide ---
  // A new parked trolley at the end of G_Trolleys (ID = the next number).
  static std::shared_ptr<TTrolley> Create(const std::string& name = "");
  static std::shared_ptr<TTrolley> Search(int id);
  static void UpdateTrolley(float dt);
  static void DrawTrolleyBack();
  static void DrawTrolleyFront();
  // The stage's trolley file (line form / tree form); false on a bad file.
  static bool LoadTrolley(const TStreamRef& s);
  static bool LoadTrolleyNew(const TStreamRef& s);
  // The ID of the trolley holding `block`, or 0.
  static int TrolleyBlock(const std::shared_ptr<TBlock>& block);
  // After a stage loads: copies of trolleys 2..n appended, all hidden, the
  // first one started.
  static void Reset();
  // Starts the hidden trolley `id` rolling in; it becomes the current one.
  static void Set(int id);
  static void AddTrolleyBlock(int id, const std::shared_ptr<TBlock>& block);
  // Deletes every trolley and resets the class-wide state.
  static void Clear();
  // The unloading trolley (the one rolling in or standing), or none.
  static std::shared_ptr<TTrolley> Current();
  // A block released by the crane joins the current trolley's list.
  static void TakeReleased(const std::shared_ptr<TBlock>& block);
  // A block that leaves the stage by other means leaves every bin's list.
  static void ForgetBlock(const std::shared_ptr<TBlock>& block);
  // Some trolley is standing (state 1) after the last UpdateTrolley.
  static bool AnyStanding();
  static int Counter();

  // --- per trolley ---
  std::shared_ptr<TTrolley> Copy();
  void del();
  void hide();
  void unhide();
  // Builds the bin relative to (x, y).
  void Load(float x, float y);
  void Add(float x1, float y1, float x2, float y2);
  void AddBlock(const std::shared_ptr<TBlock>& block);
  void Move(float dx, float dy);
  void Update(float dt);
  void DrawBack();
  void DrawFront();

 private:
  // Bodies of the blocks while the trolley is hidden (out of the world).
  std::vector<std::shared_ptr<TBodySnapshot>> hiddenBodies_;
  struct Line {
    float x1, y1, x2, y2, friction, radius;
  };
  std::vector<Line> hiddenLines_;
  bool hasBounce_ = false;
};

}  // namespace velmora
