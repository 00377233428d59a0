// The box a turned picture needs: the same for the desktop's and the page's picture library.
#include <algorithm>
#include <cmath>

#include "platform/render/SvgLibrary.h"

namespace mz {

void SvgLibrary::TurnedBox(int width, int height, float angle, int& outWidth, int& outHeight) {
    double r = angle * 3.14159265358979 / 180.0;
    double c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    outWidth = std::max(1, static_cast<int>(std::ceil(width * c + height * s - 1e-6)));
    outHeight = std::max(1, static_cast<int>(std::ceil(width * s + height * c - 1e-6)));
}

} // namespace mz
