#pragma once
// Draws nothing: it folds every drawing call it is given (picture, place, tint, turn, text,
// colour) into one number, so two frames whose calls are all the same have the same signature.
// The renderer uses it to tell that the world behind a panel has not changed since it was last
// blurred, and reuses that blurred picture instead of blurring again.
#include <cstdint>

#include "platform/render/Painter.h"

namespace mz {

class SignaturePainter : public Painter {
public:
    void DrawSprite(const std::string& sprite, const SpriteDraw& how) override;
    void DrawText(const std::string& text, const Rect& dest, const TextDraw& how) override;
    void FillRect(const Rect& dest, Color color) override;
    void FillRoundedRect(const Rect& dest, float radius, Color color) override;
    void DrawStroke(const std::vector<Vec2>& points, float width, Color color) override;

    void Add(const void* data, std::size_t size);
    void Add(float v) { Add(&v, sizeof v); }
    void Add(int v) { Add(&v, sizeof v); }
    void Add(const std::string& s);
    void Add(const Rect& r);
    void Add(Color c);
    void Add(Vec2 v);

    std::uint64_t Value() const { return value; }
    int Calls() const { return calls; }

private:
    std::uint64_t value = 1469598103934665603ull;
    int calls = 0;
};

} // namespace mz
