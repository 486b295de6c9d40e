// The anchor of the window's start-up: an empty SDL2 window of the game's
// default size, shown at once, open until it is closed.
#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, 0);
    if (!window) return 1;
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {}
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
