// Reads a QR code back with an independent decoder (zbarimg, from the
// zbar-tools package): the symbol is drawn into a greyscale image with its
// quiet zone, and the decoder's text is what a phone's camera would see.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/qr_code.h"

namespace qr_testing {

inline constexpr int kQuietZoneModules = 4;

// The decoder's full path: the first zbarimg on PATH; empty when none.
inline std::string FindZbarImg() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/usr/local/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty() || folder.front() != '/') continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / "zbarimg";
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
    return {};
}

inline constexpr const char* kZbarMissing =
    "zbarimg was not found on PATH: install the zbar-tools package (scripts/install-deps.sh does)";

// A binary greyscale image: dark modules black, light ones and the quiet
// zone white, `scale` pixels per module.
inline bool WritePgm(const qr::QrCode& code, const std::filesystem::path& file, int scale = 4) {
    const int side = (code.size + 2 * kQuietZoneModules) * scale;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * side, 255);
    for (int y = 0; y < code.size; ++y) {
        for (int x = 0; x < code.size; ++x) {
            if (!code.IsDark(x, y)) continue;
            for (int py = 0; py < scale; ++py) {
                const int row = (y + kQuietZoneModules) * scale + py;
                for (int px = 0; px < scale; ++px) {
                    pixels[static_cast<std::size_t>(row) * side + (x + kQuietZoneModules) * scale + px] = 0;
                }
            }
        }
    }
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << side << ' ' << side << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

// The text of the one symbol zbarimg finds in an image file, as bytes;
// nothing when it finds none or cannot run.
inline std::optional<std::string> DecodeImage(const std::string& zbarimg, const std::filesystem::path& image) {
    // Binary output keeps the payload's bytes as they are, without any
    // guess at their character set.
    const std::string command = "'" + zbarimg + "' --raw -q -Sbinary '" + image.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string text;
    char buffer[512];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    const int status = pclose(pipe);
    if (status != 0 || text.empty()) return std::nullopt;
    return text;
}

// Draws `code` into a file in `folder` and decodes it.
inline std::optional<std::string> Decode(const std::string& zbarimg, const qr::QrCode& code,
                                         const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path image = folder / (name + ".pgm");
    if (!WritePgm(code, image)) return std::nullopt;
    return DecodeImage(zbarimg, image);
}

// A folder for the images: ZELVIN_TEST_TMP when set, else the system's.
inline std::filesystem::path ImageFolder(const std::string& leaf) {
    const char* tmp = std::getenv("ZELVIN_TEST_TMP");
    std::filesystem::path base = tmp != nullptr && *tmp != '\0' ? std::filesystem::path(tmp)
                                                                 : std::filesystem::temp_directory_path();
    return base / leaf;
}

}  // namespace qr_testing
