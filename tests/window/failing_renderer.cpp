// Preloaded into camsim by the window test: SDL's renderer refuses every copy, as a lost device
// would, so that the host must give it up for the processor's way.
#include <SDL.h>

extern "C" int SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*) {
    return SDL_SetError("refused by the window test");
}
