// A black-and-white picture made of square modules (a QR code, say), and
// where a control draws it: whole pixels per module, so every edge stays
// sharp, with a light margin of whole modules around it, centred.
#pragma once

#include <cstdint>
#include <vector>

namespace zelvin::tk {

struct MonoImage {
    int width = 0;   // modules
    int height = 0;
    std::vector<std::uint8_t> dark;  // row by row, 1 dark
    int margin = 0;  // light modules drawn on every side

    bool IsDark(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const MonoImage&) const = default;
};

// Pixels per module and the top left corner of the first module (inside the
// margin) in a client area; scale 0 when the image and its margin do not fit
// at one pixel per module, or when the image is empty or malformed.
struct MonoImagePlacement {
    int scale = 0;
    int left = 0;
    int top = 0;
    bool operator==(const MonoImagePlacement&) const = default;
};
MonoImagePlacement PlaceMonoImage(const MonoImage& image, int clientWidth, int clientHeight);

}  // namespace zelvin::tk
