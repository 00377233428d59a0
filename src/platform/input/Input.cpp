/*
 * Collects pointer and back key events as pending flags, which BeginFrame turns into the state
 * that game code reads for one frame. The position is the exception: it changes as soon as it is
 * fed.
 */
#include "platform/input/Input.h"

namespace mz {

void Input::FeedPointerDown(Vec2 screen) {
    position = screen;
    pendingDown = true;
    pendingHeld = true;
}

void Input::FeedPointerMove(Vec2 screen) { position = screen; }

void Input::FeedPointerUp(Vec2 screen) {
    position = screen;
    pendingUp = true;
    pendingHeld = false;
}

void Input::FeedBackKey() { pendingBack = true; }

void Input::BeginFrame() {
    downThisFrame = pendingDown;
    upThisFrame = pendingUp;
    backThisFrame = pendingBack;
    // A press and release fed within one frame still reads as held in that frame.
    held = pendingHeld || (pendingDown && pendingUp);
    // pendingHeld is not cleared, so a press without a release stays held over later frames.
    pendingDown = pendingUp = pendingBack = false;
    if (!pendingHeld) held = held && downThisFrame && upThisFrame;
}

void Input::Reset() {
    position = {};
    held = downThisFrame = upThisFrame = backThisFrame = backIgnored = false;
    pendingDown = pendingUp = pendingBack = pendingHeld = false;
}

} // namespace mz
