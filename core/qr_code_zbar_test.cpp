#include "core/qr_code.h"

#include <gtest/gtest.h>

#include <string>
#include <random>

#include "core/testing/qr_reader.h"

namespace {

// An independent decoder reads back every version, full to its capacity,
// and every mask: data placement, block layout and version bits all count.
TEST(QrEncode, ZbarReadsBackEveryVersionAndMask) {
    const std::string zbarimg = qr_testing::FindZbarImg();
    ASSERT_FALSE(zbarimg.empty()) << qr_testing::kZbarMissing;
    const std::filesystem::path folder = qr_testing::ImageFolder("qr_code_" + std::to_string(std::random_device{}()));
    for (int version = qr::kMinVersion; version <= qr::kMaxVersion; ++version) {
        std::string text;
        for (int i = 0; i < qr::ByteCapacity(version); ++i) text.push_back(static_cast<char>(' ' + (i * 37 + version) % 95));
        const int mask = version % qr::kMaskCount;
        const std::optional<qr::QrCode> code = qr::EncodeBytesWith(text, version, mask);
        ASSERT_TRUE(code.has_value()) << version;
        EXPECT_EQ(qr_testing::Decode(zbarimg, *code, folder, "v" + std::to_string(version)), text)
            << "version " << version << " mask " << mask;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
