// The generated letters sit on one line: every capital's ink ends on the row's baseline, in the
// plain style (whose table shift a letter's lower case shares) and in the bold one.
#include <gtest/gtest.h>

#include <string>

#include "../states/GeneratedGame.h"
#include "objects/AlphaCharacter.h"
#include "objects/Alphabet.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/math/OrbRect.h"
#include "platform/display/BitmapData.h"

namespace {

class AlphabetBaselineTest : public GeneratedGame {};

// The screen row below the lowest inked pixel of the letter's frame.
double inkBottom(const AlphaCharacter& letter) {
    const OrbFrame& frame = *letter.frame;
    const OrbRect& rect = *frame.frame;
    const platform::BitmapData& bitmap = *frame.parent->bitmap;
    for (int32_t row = static_cast<int32_t>(rect.height) - 1; row >= 0; --row)
        for (int32_t column = 0; column < static_cast<int32_t>(rect.width); ++column)
            if ((bitmap.getPixel32(static_cast<int>(rect.x) + column, static_cast<int>(rect.y) + row) >> 24) > 0x80)
                return letter.y - letter.offset->y + (row + 1) * letter.scale->y;
    return 0;
}

TEST_F(AlphabetBaselineTest, CapitalsEndOnTheBaselineInBothStyles) {
    AlphaCharacter::loadAlphabetData();
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "plain");
        // H first, flat on the line; then capitals whose lower case leaves the line (g, p, y) or
        // overshoots it (a, b, c, d, e, o, s, u). Q and J are left out: their tails may descend.
        const std::string capitals = "HGPYABCDEOSU";
        const rt::Ref<Alphabet> text = rt::make<Alphabet>(0, 0, capitals, bold);
        const int32_t count = static_cast<int32_t>(capitals.size());
        ASSERT_EQ(text->letters->length(), count);
        const double baseline = inkBottom(*text->letterAt(0));
        for (int32_t i = 1; i < count; ++i) EXPECT_NEAR(inkBottom(*text->letterAt(i)), baseline, 2) << capitals[size_t(i)];
        text->destroy();
    }
}

}  // namespace
