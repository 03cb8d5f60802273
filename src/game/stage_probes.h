// Probe fields of the stage (test mode): the released-creature goal, the
// wall and obstacle counts, the colour census and every block.
#pragma once

#include <string>

namespace velmora {

// Registers the stage's probe fields (once; later calls do nothing).
void RegisterStageProbes();
// The "block_list" probe value: a JSON array with one object per block.
std::string StageBlocksJson();

}  // namespace velmora
