/*
 * Hands the sprite to the painter with its horizontal flip set and the object's own rotation,
 * drawing nothing for an empty sprite or a fully transparent tint.
 */
#include "ui/frontend/MirroredImage.h"

#include "platform/render/Palette.h"

namespace mz {

void MirroredImage::Draw(Painter& painter, const UiDrawContext& context) const {
    Color tint = MultiplyColor(color, context.tint);
    if (tint.a == 0 || sprite.empty()) return;
    SpriteDraw how;
    how.dest = context.rect;
    how.tint = tint;
    how.angle = gameObject->transform.Rotation();
    how.flipX = true;
    painter.DrawSprite(sprite, how);
}

} // namespace mz
