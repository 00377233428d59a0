#pragma once
// Drawing in software, where SDL's own copy is slow: a picture blended with a fading or a tint
// (alpha or colour modulation), which SDL does a channel at a time through its generic blitter
// (a fading full-screen wipe cost 8 ms a frame at 1080 x 1920). The same arithmetic as SDL's,
// so every pixel comes out as SDL would draw it, eight channels at a time.
// Pictures made for a software renderer are made readable (streaming) so their pixels can be
// read here; a software renderer keeps them in memory either way, so that costs nothing.
#include <cstdint>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;

namespace mz {

// The renderer draws in software (SDL's software renderer).
bool DrawsInSoftware(SDL_Renderer* renderer);
// The pixels are 32-bit xRGB or ARGB in memory, as the blends here need.
bool Blendable(const SDL_Surface* target);

// A picture of 32-bit ARGB pixels (pitch in bytes) as a texture of the renderer, blended.
SDL_Texture* UploadPicture(SDL_Renderer* renderer, const void* argb, int width, int height, int pitch);

// Blends `texture` at its own size into `target` (32-bit xRGB or ARGB) at (x, y), cut to `clip`
// (null: the whole target), its pixels multiplied by `tint`, exactly as SDL's software renderer
// blends such a copy. False, with nothing drawn, when this cannot be done here (a texture not
// readable, another pixel format); the caller then draws the usual way.
bool BlendTinted(SDL_Texture* texture, SDL_Surface* target, int x, int y, const SDL_Rect* clip, Color tint);

// Draws `part` of `texture` (null: all of it) stretched over the rectangle `dest`, mirrored as
// asked, then turned `angle` degrees counter-clockwise on screen about `pivot` (relative to the
// rectangle's top-left corner) into `target`, cut to `clip`, multiplied by `tint`; each pixel
// sampled between the four texels around it with their colours weighed by their alpha (no dark
// fringe at the edges). SDL's software renderer makes a turned copy of the picture and blends it
// on every call; this does it in one pass. False, with nothing drawn, when it cannot be done here.
bool BlendTurned(SDL_Texture* texture, const SDL_Rect* part, float destX, float destY, float destW, float destH, float pivotX, float pivotY,
                 float angle, bool flipX, bool flipY, SDL_Surface* target, const SDL_Rect* clip, Color tint);

// The rows themselves: w x h pixels, pitches in pixels. The target's alpha is blended as SDL
// blends it when it has one, and left 0 as SDL leaves it when it has none.
void BlendTintedRows(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h, Color tint, bool targetHasAlpha);

} // namespace mz
