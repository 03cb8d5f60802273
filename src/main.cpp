// Velmora: program entry. Start-up lives in the shell; this file only hands
// the command line over.
#include <cstdio>

int main(int argc, char** argv) {
  std::printf("Velmora %s\n", VELMORA_VERSION_TEXT);
  return 0;
}
