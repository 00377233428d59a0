#pragma once
// Records the drawing calls of one frame in order, each with a signature of everything it draws
// with, so the renderer can tell how much of a frame begins exactly like the frame before, keep
// the picture of that beginning and draw only the rest (a still world blurred behind a still
// panel costs one copy). Two steps mark what is not a call: the clear that starts the frame and
// the post effects applied to the world.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Painter.h"

namespace mz {

class FrameRecorder : public Painter {
public:
    struct Step {
        enum class Kind { Clear, Sprite, Text, Fill, RoundedFill, Stroke, Effects };
        Kind kind = Kind::Sprite;
        // The sprite's name or the text.
        std::string name;
        SpriteDraw sprite;
        TextDraw text;
        Rect rect;
        Color color{};
        // Corner radius or stroke width, pixels.
        float size = 0.0f;
        std::vector<Vec2> points;
        std::uint64_t signature = 0;
    };

    void Begin(Color background, int width, int height);
    void DrawSprite(const std::string& sprite, const SpriteDraw& how) override;
    void DrawText(const std::string& text, const Rect& dest, const TextDraw& how) override;
    void FillRect(const Rect& dest, Color color) override;
    void FillRoundedRect(const Rect& dest, float radius, Color color) override;
    void DrawStroke(const std::vector<Vec2>& points, float width, Color color) override;
    // The post effects, whose settings sign this step.
    void MarkEffects(std::uint64_t settings);

    std::size_t Count() const { return used; }
    const Step& At(std::size_t i) const { return steps[i]; }
    // How many steps from the first are the same in both recordings.
    std::size_t SamePrefix(const FrameRecorder& other) const;
    // Draws a call step (not Clear or Effects) with the painter.
    static void Play(const Step& step, Painter& painter);

private:
    Step& Add(Step::Kind kind);
    std::vector<Step> steps;
    std::size_t used = 0;
    // The screen being recorded for, in pixels (sprites wholly off it are left out).
    int width = 0;
    int height = 0;
};

} // namespace mz
