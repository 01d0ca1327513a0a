// The generated health icons: two square frames side by side, the normal face and the losing
// one, each drawn inside its own frame with a clear border, so that the game, which cuts the
// sheet at its middle and smooths it when it scales it, never shows a piece of one face in the
// other's frame.
#include "GeneratedAssets.h"
#include "platform/display/BitmapData.h"

TEST(HealthIcons, EachFaceStaysInsideItsFrameWithAClearBorder) {
    constexpr int kBorder = 2;
    std::vector<std::filesystem::path> icons;
    for (const auto& entry : std::filesystem::directory_iterator(content::shared("images/icons")))
        if (entry.path().extension() == ".png") icons.push_back(entry.path());
    ASSERT_FALSE(icons.empty());
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.filename().string());
        const rt::Ref<platform::BitmapData> sheet = platform::BitmapData::fromFile(icon.string());
        ASSERT_TRUE(sheet);
        const int size = sheet->height();
        ASSERT_EQ(sheet->width(), 2 * size);
        for (int frame = 0; frame < 2; ++frame) {
            int drawn = 0, onBorder = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    if (!(sheet->getPixel32(frame * size + x, y) >> 24)) continue;
                    ++drawn;
                    onBorder += x < kBorder || y < kBorder || x >= size - kBorder || y >= size - kBorder;
                }
            EXPECT_GT(drawn, size * size / 8) << "frame " << frame << " shows a face";
            EXPECT_EQ(onBorder, 0) << "frame " << frame;
        }
    }
}
