// The page's form of handing a scene's pictures over one by one: the page draws on one thread, so
// the pictures are drawn one after the other as RasteriseMany draws them, then handed over.
#include "platform/render/SvgLibrary.h"

namespace mz {

void SvgLibrary::RasteriseMany(const std::vector<Raster>& wanted, const std::function<void(std::size_t, Raster&)>& ready) {
    std::vector<Raster> made = RasteriseMany(wanted);
    for (std::size_t i = 0; i < made.size(); ++i) {
        ready(i, made[i]);
        std::vector<std::uint32_t>().swap(made[i].argb);
    }
}

} // namespace mz
