/*
 * Fits a MonoImage plus its margin into a client area at the largest whole scale, centred.
 */
#include "toolkit/mono_image.h"

#include <algorithm>

namespace zelvin::tk {

MonoImagePlacement PlaceMonoImage(const MonoImage& image, int clientWidth, int clientHeight) {
    if (image.IsEmpty() || image.margin < 0 ||
        image.dark.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return {};
    }
    const long spanX = static_cast<long>(image.width) + 2L * image.margin;
    const long spanY = static_cast<long>(image.height) + 2L * image.margin;
    // Example: 21x21 with margin 4 in a 100x80 client gives span 29, scale min(3, 2) = 2, left
    // (100-58)/2+8 = 29, top (80-58)/2+8 = 19.
    const long scale = std::min(clientWidth / spanX, clientHeight / spanY);
    if (scale <= 0) return {};
    const long left = (clientWidth - spanX * scale) / 2 + image.margin * scale;
    const long top = (clientHeight - spanY * scale) / 2 + image.margin * scale;
    return {static_cast<int>(scale), static_cast<int>(left), static_cast<int>(top)};
}

}  // namespace zelvin::tk
