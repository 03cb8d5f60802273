// Bodies built in code: the game's box body (the shape of
// "data/world/box.xml") for tests, benchmarks and the physics view.
#pragma once

#include "physics/phys_engine.h"

namespace velmora {

// The box body with its centre particle at (cx, cy): four corner particles
// of radius 16 on a 64-pixel square ("particle", "particle(2)",
// "particle(3)", "align" with mass 0.8), a centre particle of radius 48
// ("center"), friction 0.5, and a constraint between every pair.
TPhysGroupRef MakeBoxBody(TPhysEngine* engine, float cx, float cy);

// An open container of three statics: a floor from (x, floorY) to
// (x + width, floorY) and two walls of `height` rising from its ends.
void MakeContainer(TPhysEngine* engine, float x, float floorY, float width, float height);

}  // namespace velmora
