/*
 * Converts a label's reference-pixel sizes to screen pixels with the context scale and hands the
 * painter one text draw; empty or fully transparent labels are skipped.
 */
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

namespace mz {

void Text::Draw(Painter& painter, const UiDrawContext& context) const {
    Color face = MultiplyColor(color, context.tint);
    if (text.empty() || face.a == 0) return;
    TextDraw how;
    how.pixelSize = fontSize * context.scale;
    how.bold = bold;
    how.color = face;
    how.anchor = alignment;
    how.wrap = wrap;
    // The shadow takes the same tint, so it dims together with the face.
    how.shadowColor = MultiplyColor(shadowColor, context.tint);
    how.shadowOffset = shadowOffset * context.scale;
    painter.DrawText(text, context.rect, how);
}

void Text::AddToDump(nlohmann::json& out) const {
    out["text"] = text;
    out["color"] = {color.r, color.g, color.b, color.a};
}

} // namespace mz
