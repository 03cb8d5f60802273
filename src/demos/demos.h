// The developer views: small interactive scenes started from the command
// line (velmora --demo, --physics-demo, --effects-demo, --gui-demo). Each
// returns the process exit status. `args` are the words after the option.
#pragma once

#include <string>
#include <vector>

namespace velmora {

int RunDemoScene(const std::vector<std::string>& args);
int RunPhysicsDemo(const std::vector<std::string>& args);
int RunEffectsDemo(const std::vector<std::string>& args);
int RunGuiDemo(const std::vector<std::string>& args);

}  // namespace velmora
