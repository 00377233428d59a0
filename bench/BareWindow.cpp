// The yardstick for start-up and memory: a bare SDL2 program that opens a window and its
// renderer, clears, presents once and exits. bench_targets starts it beside the game. With a
// FILE, a line is written there once the frame is presented (as the game's --frame-times does);
// with `software`, the renderer is SDL's software renderer on the window's own pixels.
//   bench_bare_window [WIDTHxHEIGHT [FILE [software]]]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    int width = 540, height = 960;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &width, &height);
    const bool software = argc > 3 && std::strcmp(argv[3], "software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 232, 244, 248, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (argc > 2)
        if (FILE* frames = std::fopen(argv[2], "w")) {
            std::fputs("1\n", frames);
            std::fclose(frames);
        }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
