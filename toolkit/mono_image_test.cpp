/*
 * Tests PlaceMonoImage against a table of images and client sizes, checks that IsDark answers
 * false outside the image, and checks through the in-memory backend that only a MonoImage control
 * keeps the image given to SetImage.
 */
#include "toolkit/mono_image.h"

#include <gtest/gtest.h>

#include "toolkit/dialog.h"
#include "toolkit/memory/memory_backend.h"

namespace zelvin::tk {
namespace {

// Only the diagonal is dark, so IsDark has a known answer for every module.
MonoImage Square(int side, int margin) {
    MonoImage image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side, 0), margin};
    for (int i = 0; i < side; ++i) image.dark[static_cast<std::size_t>(i) * side + i] = 1;  // a diagonal
    return image;
}

TEST(MonoImagePlacement, WholePixelsPerModuleCentredWithTheMargin) {
    struct Case {
        const char* name;
        MonoImage image;
        int width, height;
        MonoImagePlacement expected;
    };
    // Worked example, "wide client": 21 + 2 x 4 = 29 modules fit twice into the 58 px height, so
    // the scale is 2. The picture is 58 px across, so left = (300 - 58) / 2 = 121 = 150 - 29, plus
    // the 8 px margin. "no margin" gives 35 / 10 = 3 px, with 5 px spare, split as 2. "modules
    // missing" holds 15 bytes for 16 modules, so scale is 0.
    const Case cases[] = {
        // 21 modules + 2 x 4 margin = 29: 200 / 29 = 6 px, 174 px used, 13 px spare each side.
        {"square fit", Square(21, 4), 200, 200, {6, 13 + 24, 13 + 24}},
        {"exact fit", Square(21, 4), 29, 29, {1, 4, 4}},
        {"wide client centres across", Square(21, 4), 300, 58, {2, 150 - 29 + 8, 8}},
        {"tall client centres down", Square(21, 4), 58, 300, {2, 8, 150 - 29 + 8}},
        {"no margin", Square(10, 0), 35, 35, {3, 2, 2}},
        {"too small for one pixel each", Square(21, 4), 28, 200, {}},
        {"empty image", MonoImage{}, 100, 100, {}},
        {"modules missing", MonoImage{4, 4, std::vector<std::uint8_t>(15), 0}, 100, 100, {}},
        {"negative margin", MonoImage{2, 2, std::vector<std::uint8_t>(4), -1}, 100, 100, {}},
    };
    // Streaming the name identifies which row failed.
    for (const Case& c : cases) EXPECT_EQ(PlaceMonoImage(c.image, c.width, c.height), c.expected) << c.name;
}

TEST(MonoImagePlacement, IsDarkStaysInsideTheImage) {
    const MonoImage image = Square(3, 0);
    EXPECT_TRUE(image.IsDark(1, 1));
    EXPECT_FALSE(image.IsDark(1, 0));
    EXPECT_FALSE(image.IsDark(-1, -1));
    // (3, 3) is one past the last module, so the bounds test answers before any index is read.
    EXPECT_FALSE(image.IsDark(3, 3));
}

enum { kPicture = 10, kLabel };

TEST(MonoImageControl, OnlyAnImageControlKeepsTheModules) {
    MemoryBackend backend;
    // The dialog is created through the current backend, which is reset at the end so it does not
    // point at this local backend afterwards.
    SetCurrentBackend(&backend);
    DialogLayout layout;
    layout.cx = 100;
    layout.cy = 100;
    layout.Add(kPicture, ControlKind::MonoImage, "", 0, 0, 80, 80).Add(kLabel, ControlKind::Static, "x", 0, 82, 80, 8);
    Dialog dialog(layout);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    const MonoImage image = Square(5, 2);
    dialog.Item(kPicture).SetImage(image);
    // The label is a Static control, so it keeps no modules and Image() comes back empty.
    dialog.Item(kLabel).SetImage(image);
    EXPECT_EQ(dialog.Item(kPicture).Image(), image);
    EXPECT_TRUE(dialog.Item(kLabel).Image().IsEmpty());
    dialog.DestroyWindow();
    SetCurrentBackend(nullptr);
}

}  // namespace
}  // namespace zelvin::tk
