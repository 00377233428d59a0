// The yardstick for start-up and memory: a bare SDL2 program that opens a window and its
// renderer, clears, presents once and exits. bench_targets starts it beside the game.
//   bench_bare_window [WIDTHxHEIGHT]
#include <SDL2/SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
    int width = 540, height = 960;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &width, &height);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 232, 244, 248, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
