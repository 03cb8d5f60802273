// Internal to the platform library: the live display shared by the drawing,
// image and input modules. Not for other subsystems.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/image.h"

namespace velmora {

// Per-image texture cache for one display generation.
struct TImageTextures {
  unsigned gen = 0;                  // display generation the textures belong to
  std::vector<SDL_Texture*> tex;     // one per frame
  std::vector<SDL_Texture*> mask;    // thresholded copies for MASK drawing
  std::vector<int> maskThreshold;    // alpha byte threshold of each mask copy
  void Release();                    // destroys textures of the live generation
};

namespace plat {

struct TDisplay {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* canvas = nullptr;
  SDL_Texture* white = nullptr;
  unsigned gen = 1;  // bumped whenever the renderer goes away
  int canvasW = 800, canvasH = 600;
  int presentX = 0, presentY = 0, presentW = 800, presentH = 600;
  bool fullscreen = false;
  bool software = false;  // SDL's software renderer is in use
};

TDisplay& Display();
// Recomputes the aspect-fit rectangle from the window's drawable size.
void UpdatePresentRect();
// Called by the input module on window events.
void OnWindowResized();

}  // namespace plat
}  // namespace velmora
