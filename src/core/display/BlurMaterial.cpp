/*
 * Passes the four-tap draw on to the destination buffer, which does the averaging.
 */
#include "core/display/BlurMaterial.h"


namespace mz {

void BlurMaterial::FourTap(const PixelBuffer& source, PixelBuffer& dest, const std::array<Vec2, 4>& offsets) const {
    dest.DrawAveraged(source, offsets);
}

} // namespace mz
