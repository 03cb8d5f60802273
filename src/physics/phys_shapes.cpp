/*
 * Builds code-made test bodies in a physics engine. MakeBoxBody creates a group, places five
 * particles around a centre point from a fixed table, and joins every pair with a constraint.
 * MakeContainer adds three static segments: a floor and two walls.
 */
#include "physics/phys_shapes.h"

namespace velmora {

TPhysGroupRef MakeBoxBody(TPhysEngine* engine, float cx, float cy) {
  auto g = TPhysEngine_Group::Create(engine);
  if (!g) return nullptr;
  struct P {
    const char* name;
    float dx, dy, mass, radius;
  };
  static const P kParts[] = {{"particle", -32, -32, 1.0f, 16},  {"particle(2)", 32, -32, 1.0f, 16},
                             {"particle(3)", -32, 32, 1.0f, 16}, {"align", 32, 32, 0.8f, 16},
                             {"center", 0, 0, 1.0f, 48}};
  TPhysParticleRef parts[5];
  for (int i = 0; i < 5; ++i) {
    // Each offset in the table is added to (cx, cy), so the corners sit 32 pixels from the centre
    // along both axes.
    parts[i] = TPhysEngine_Particle::Create(g, cx + kParts[i].dx, cy + kParts[i].dy, engine);
    parts[i]->name = kParts[i].name;
    parts[i]->mass = kParts[i].mass;
    parts[i]->radius = kParts[i].radius;
    parts[i]->friction = 0.5f;
  }
  // Each unordered pair is joined once, giving 5·4/2 = 10 constraints for the five particles.
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) TPhysEngine_Constraint::Create(g, parts[i], parts[j], engine);
  return g;
}

void MakeContainer(TPhysEngine* engine, float x, float floorY, float width, float height) {
  TPhysEngine_Static::Create(x, floorY, x + width, floorY, 1.0f, 1.0f, 1, engine);
  TPhysEngine_Static::Create(x, floorY - height, x, floorY, 1.0f, 1.0f, 1, engine);
  TPhysEngine_Static::Create(x + width, floorY - height, x + width, floorY, 1.0f, 1.0f, 1, engine);
}

}  // namespace velmora
