/*
 * Checks how Alphabet turns a string into placed letters: rows, gaps, line breaks, styles,
 * alignment, scale and menu movement. SetUp supplies a table and sheet with known sizes, and the
 * expected numbers follow from them: a plain a is 20 wide and a plain b 18, a bold a is 30, and a
 * space adds 28. Text is laid out on construction and again through set_text, while alignment and
 * scale changes act on the letters already there. Y_PER_ROW is static and read at layout time.
 */
#include <cmath>

#include "ObjectsFixture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace {

class AlphabetTest : public ObjectsFixture {
protected:
    // The base fixture has to be set up before letters() can supply the table and sheet that the
    // texts below are built from.
    void SetUp() override {
        ObjectsFixture::SetUp();
        letters();
    }
    static rt::Ref<Alphabet> plain(const std::string& text, double x = 0, double y = 0) {
        return rt::make<Alphabet>(x, y, text, false);
    }
    // One animation name per letter made, so characters that make no letter, such as spaces, do
    // not show up in the list.
    static std::vector<std::string> animations(const Alphabet& text) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < text.letters->length(); ++i) out.push_back(animationOf(text.letterAt(i)));
        return out;
    }
};

TEST_F(AlphabetTest, ALineFeedStartsASecondRow85TimesTheScaleBelow) {
    // The second string holds a backslash and an n as two characters; it is turned into a real
    // line feed before layout.
    for (const char* text : {"a\nb", "a\\nb"}) {
        const rt::Ref<Alphabet> alphabet = plain(text, 100, 50);
        EXPECT_EQ(alphabet->text, "a\nb");
        ASSERT_EQ(alphabet->letters->length(), 2);
        EXPECT_EQ(alphabet->rows, 2);
        EXPECT_DOUBLE_EQ(letter(*alphabet, 0)->y, 50);
        EXPECT_DOUBLE_EQ(letter(*alphabet, 1)->y, 50 + 85);
        EXPECT_DOUBLE_EQ(letter(*alphabet, 1)->x, 100);
        EXPECT_EQ(letter(*alphabet, 1)->row, 1);
    }

    const rt::Ref<Alphabet> half = plain("");
    // Set while the text is still empty: the scale has to be kept and applied to letters made
    // later, giving a row distance of 42.5.
    half->setScale(0.5);
    half->set_text("a\nb");
    EXPECT_EQ(half->rows, 2);
    EXPECT_DOUBLE_EQ(letter(*half, 1)->y - letter(*half, 0)->y, 85 * 0.5);
    EXPECT_DOUBLE_EQ(letter(*half, 1)->scale->y, 0.5);

    // Rows follow Y_PER_ROW as it stands when the text is laid out.
    Alphabet::Y_PER_ROW = 100;
    EXPECT_DOUBLE_EQ(letter(*plain("a\nb"), 1)->y, 100);
}

TEST_F(AlphabetTest, RowsCountLineFeedsAndLettersOnly) {
    const rt::Ref<Alphabet> empty = plain("");
    EXPECT_EQ(empty->letters->length(), 0);
    // In these cases rows is the number of line feeds, plus one if letters were made: 0 for an
    // empty text, 2 for two feeds alone, 1 for "ab".
    EXPECT_EQ(empty->rows, 0);
    const rt::Ref<Alphabet> feeds = plain("\n\n");
    EXPECT_EQ(feeds->letters->length(), 0);
    EXPECT_EQ(feeds->rows, 2);
    EXPECT_EQ(plain("ab")->rows, 1);
}

TEST_F(AlphabetTest, SpacesWidenTheGapBeforeTheNextLetter) {
    // a is 20 wide and advances 2 more in plain text; three spaces add 84.
    const rt::Ref<Alphabet> spaced = plain("a   b");
    ASSERT_EQ(spaced->letters->length(), 2);
    EXPECT_DOUBLE_EQ(letter(*spaced, 1)->x, 22 + 84);

    // Spaces before a line feed shift the first letter of the next row; trailing ones do nothing.
    const rt::Ref<Alphabet> before = plain("a  \nb   ");
    // Two spaces of 28 are carried over the line feed, so b starts at 56 and not at the left edge.
    EXPECT_DOUBLE_EQ(letter(*before, 1)->x, 56);
    EXPECT_EQ(before->letters->length(), 2);

    // A character outside the table makes no letter and no gap.
    EXPECT_DOUBLE_EQ(letter(*plain("a\xE2\x82\xAC" "b"), 1)->x, 22);
}

TEST_F(AlphabetTest, PlainTextBreaksAtARunOfSpacesPast65PercentOfTheWidth) {
    // 22 + 30 × 28 = 862 ≥ 832.
    const rt::Ref<Alphabet> wrapped = plain("a" + std::string(30, ' ') + "b");
    EXPECT_EQ(wrapped->rows, 2);
    // Unlike spaces before a line feed, the run that caused the break does not indent the new row.
    EXPECT_DOUBLE_EQ(letter(*wrapped, 1)->x, 0);
    EXPECT_DOUBLE_EQ(letter(*wrapped, 1)->y, 85);
    // The spaces count in the width of the row before.
    EXPECT_DOUBLE_EQ(letter(*wrapped, 0)->rowWidth, 862);

    // 22 + 29 × 28 = 834 also breaks; 22 + 28 × 28 = 806 does not.
    EXPECT_EQ(plain("a" + std::string(29, ' ') + "b")->rows, 2);
    // One space fewer leaves the position at 806, below the limit of 832, so b stays on the first
    // row.
    EXPECT_EQ(plain("a" + std::string(28, ' ') + "b")->rows, 1);

    // Bold text never breaks, and a long word never does.
    const rt::Ref<Alphabet> bold = rt::make<Alphabet>(0, 0, "a" + std::string(40, ' ') + "b", true);
    EXPECT_EQ(bold->rows, 1);
    // 30 + 1120 = 1150 lies well past 832, yet b stays on the same row.
    EXPECT_DOUBLE_EQ(letter(*bold, 1)->x, 30 + 40 * 28);
    // Sixty letters of 22 reach 1320, but with no space among them there is no place to break.
    EXPECT_EQ(plain(std::string(60, 'a'))->rows, 1);
}

TEST_F(AlphabetTest, UnderscoreIsASpaceInBoldAndALetterInPlainText) {
    const rt::Ref<Alphabet> bold = rt::make<Alphabet>(0, 0, "a_b", true);
    ASSERT_EQ(bold->letters->length(), 2);
    // Bold letters advance by their width alone; the underscore adds 28.
    EXPECT_DOUBLE_EQ(letter(*bold, 1)->x, 30 + 28);

    const rt::Ref<Alphabet> plainText = plain("a_b");
    ASSERT_EQ(plainText->letters->length(), 3);
    // Characters in the table that are not letters of the alphabet use the "normal" style, with
    // neither upper nor lower case.
    EXPECT_EQ(animationOf(letter(*plainText, 1)), "_ normal");
    EXPECT_DOUBLE_EQ(letter(*plainText, 1)->x, 22);
}

TEST_F(AlphabetTest, StylesFollowCaseAndWeight) {
    EXPECT_EQ(animations(*plain("Aa1?")),
              (std::vector<std::string>{"a uppercase", "a lowercase", "1 normal", "question normal"}));
    // Bold has a single form, so A and a share one animation.
    EXPECT_EQ(animations(*rt::make<Alphabet>(0, 0, "Aa", true)), (std::vector<std::string>{"a bold", "a bold"}));
    // É is a letter of the alphabet (201), × (215) is not.
    EXPECT_EQ(animations(*plain("\xC3\x89\xC3\xA9\xC3\x97")),
              (std::vector<std::string>{"\xC3\xA9 uppercase", "\xC3\xA9 lowercase", "\xC3\x97 normal"}));
    // The animation is looked up under the lower-case é, but the letter still keeps the character
    // it was given.
    EXPECT_EQ(letter(*plain("\xC3\x89"), 0)->character, "\xC3\x89");
}

TEST_F(AlphabetTest, ALetterMissingFromTheSheetShowsTheQuestionMarkOfItsWeight) {
    // c has to be in the table here, since a character outside it would make no letter at all.
    // What is lacking is its picture in the sheet, and "?" takes its place.
    EXPECT_EQ(animations(*plain("c")), (std::vector<std::string>{"question normal"}));
    EXPECT_EQ(animations(*rt::make<Alphabet>(0, 0, "c", true)), (std::vector<std::string>{"question bold"}));
}

TEST_F(AlphabetTest, LettersShareABaselineAndTakeTheirTableShift) {
    const rt::Ref<Alphabet> text = plain("ab");
    AlphaCharacter* a = letter(*text, 0);
    AlphaCharacter* b = letter(*text, 1);
    // Bottom edges 110 below the row's top, less the letter's own y shift (b: 5).
    EXPECT_DOUBLE_EQ(a->y - a->offset->y + a->get_height(), 110);
    // The offset is subtracted from the position, so the table's y shift of 5 lifts the bottom
    // edge from 110 to 105.
    EXPECT_DOUBLE_EQ(b->y - b->offset->y + b->get_height(), 105);
    EXPECT_DOUBLE_EQ(b->offset->x, 3);
    // b advances by its width plus its x shift plus 2.
    EXPECT_DOUBLE_EQ(plain("ba")->letterAt(1)->x, 18 + 3 + 2);

    const rt::Ref<Alphabet> bold = rt::make<Alphabet>(0, 0, "ab", true);
    AlphaCharacter* boldB = letter(*bold, 1);
    EXPECT_EQ(boldB->letterOffset->get(0).toFloat(), 1);
    // Bold text has its own baseline, 70 below the top, and its own shift for b, here 2 upwards.
    EXPECT_DOUBLE_EQ(boldB->y - boldB->offset->y + boldB->get_height(), 70 - 2);
    // a has no record: its shift stays 0, 0.
    EXPECT_EQ(letter(*bold, 0)->letterOffset->get(1).toFloat(), 0);
}

TEST_F(AlphabetTest, EachRowAlignsOnItsOwn) {
    // Row widths: a 22; b 18 + 3 + 2 = 23.
    const rt::Ref<Alphabet> text = plain("a\nb");
    EXPECT_DOUBLE_EQ(letter(*text, 0)->rowWidth, 22);
    EXPECT_DOUBLE_EQ(letter(*text, 1)->rowWidth, 23);
    text->set_alignment(Alignment::CENTERED);
    // Centring shifts by half the row width, 22 / 2 = 11. The shift is added to the offset, which
    // moves the letter left.
    EXPECT_DOUBLE_EQ(letter(*text, 0)->offset->x, 11);
    // b keeps its table shift of 3 on top of half its row, 23 / 2 = 11.5. Alignment must add to
    // that shift, not overwrite it.
    EXPECT_DOUBLE_EQ(letter(*text, 1)->offset->x, 3 + 11.5);
    // Surrounding spaces and case are ignored in the name.
    text->setAlignmentFromString("  RIGHT ");
    EXPECT_EQ(text->alignment, Alignment::RIGHT);
    EXPECT_DOUBLE_EQ(letter(*text, 0)->offset->x, 22);
    EXPECT_DOUBLE_EQ(letter(*text, 1)->offset->x, 3 + 23);
    text->setAlignmentFromString("center");
    EXPECT_EQ(text->alignment, Alignment::CENTERED);
    // An unknown name selects LEFT; it does not keep the centring set just before. The offsets
    // then fall back to the bare table shifts.
    text->setAlignmentFromString("middle");
    EXPECT_EQ(text->alignment, Alignment::LEFT);
    EXPECT_DOUBLE_EQ(letter(*text, 0)->offset->x, 0);
    EXPECT_DOUBLE_EQ(letter(*text, 1)->offset->x, 3);

    // A new text keeps the alignment.
    text->set_alignment(Alignment::RIGHT);
    text->set_text("ab");
    // Both letters now share one row of 22 + 23 = 45, and each is shifted by that whole width.
    EXPECT_DOUBLE_EQ(letter(*text, 0)->offset->x, 22 + 23);
}

TEST_F(AlphabetTest, ScalingReplacesTheLettersAroundThePosition) {
    const rt::Ref<Alphabet> text = plain("a b", 10, 20);
    EXPECT_DOUBLE_EQ(letter(*text, 1)->x, 10 + 22 + 28);
    text->setScale(2);
    EXPECT_EQ(text->scaleX, 2);
    EXPECT_EQ(text->scaleY, 2);
    // Distances from the text's own x are scaled, not x itself: 10 + 2 × 50 = 110, where scaling
    // the position would give 120.
    EXPECT_DOUBLE_EQ(letter(*text, 1)->x, 10 + 2 * (22 + 28));
    EXPECT_DOUBLE_EQ(letter(*text, 1)->scale->x, 2);
    EXPECT_DOUBLE_EQ(letter(*text, 0)->get_width(), 40);

    // The same value changes nothing.
    const double before = letter(*text, 1)->x;
    text->set_scaleX(2);
    EXPECT_DOUBLE_EQ(letter(*text, 1)->x, before);

    // The two axes are independent: a new y scale leaves the x scale and the x positions as they
    // were.
    text->set_scaleY(1);
    EXPECT_DOUBLE_EQ(letter(*text, 1)->scale->y, 1);
    EXPECT_DOUBLE_EQ(letter(*text, 1)->scale->x, 2);
    EXPECT_DOUBLE_EQ(letter(*text, 1)->x, before);

    // By name through the property path the setter runs.
    rt::setProperty(rt::Value(text), "scaleX", 1.0);
    EXPECT_DOUBLE_EQ(letter(*text, 1)->x, 10 + 22 + 28);
}

TEST_F(AlphabetTest, MenuItemsGlideToTheirSlot) {
    const rt::Ref<Alphabet> item = plain("a", 30, 40);
    item->isMenuItem = true;
    item->targetY = 2;
    // Five seconds of frames. The remaining distance shrinks exponentially, so after this long it
    // is far below the tolerance.
    for (int i = 0; i < 300; ++i) item->update(1.0 / 60);
    EXPECT_NEAR(item->x, 30 + 40, 1e-6);
    // Slot 2 lies 2 × 156 = 312 below the start position.
    EXPECT_NEAR(item->y, 40 + 312, 1e-6);
    // The letters have to move with the text, since each holds its own screen position.
    EXPECT_NEAR(letter(*item, 0)->x, 70, 1e-6);

    // One frame of 1/60 s covers about 15 % of the way.
    const rt::Ref<Alphabet> still = plain("a");
    still->isMenuItem = true;
    // Without changeX the item moves down but keeps its x of 0.
    still->changeX = false;
    still->targetY = 1;
    still->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(still->x, 0);
    // The step is 1 - e^(-9.6 × 1/60), about 0.148, so the first frame covers roughly 23 of the
    // 156. Taking the elapsed time in the exponent keeps the speed independent of the frame rate.
    EXPECT_NEAR(still->y, 156 * (1 - std::exp(-9.6 / 60)), 1e-9);
    // Jumps the rest of the way at once, without further updates.
    still->snapToPosition();
    EXPECT_DOUBLE_EQ(still->y, 156);
}

TEST_F(AlphabetTest, ClearingDropsEveryLetterFromTheGroup) {
    const rt::Ref<Alphabet> text = plain("ab");
    // This reference keeps the old letter alive so that its exists flag can be read after set_text
    // has dropped it.
    const rt::Ref<AlphaCharacter> first(letter(*text, 0));
    text->set_text("b");
    EXPECT_EQ(text->letters->length(), 1);
    EXPECT_FALSE(first->exists);
    int32_t members = 0;
    // The group's list may hold empty slots, so the members are counted and the length of the list
    // is not used.
    for (const rt::Value& member : text->get_members()->items) members += member.isNull() ? 0 : 1;
    EXPECT_EQ(members, 1);
    text->clearLetters();
    EXPECT_EQ(text->rows, 0);
    EXPECT_EQ(text->letters->length(), 0);
}

TEST_F(AlphabetTest, ByNameTheTextIsBoldUnlessToldAndTheSetterRebuilds) {
    const rt::ClassInfo* info = rt::ClassInfo::byName("objects.Alphabet");
    ASSERT_NE(info, nullptr);
    // The fourth argument, bold, is left out, so its default of true applies.
    const rt::Value made = info->construct(std::vector<rt::Value>{0.0, 0.0, "a"});
    auto* alphabet = made.as<Alphabet>();
    ASSERT_NE(alphabet, nullptr);
    EXPECT_TRUE(alphabet->bold);
    EXPECT_EQ(animationOf(alphabet->letterAt(0)), "a bold");

    rt::setProperty(made, "text", "ab");
    EXPECT_EQ(alphabet->letters->length(), 2);
    // A plain write only stores.
    rt::setField(made, "text", "abc");
    // setField bypasses the setter: the stored text is now "abc" while the letters are still those
    // of "ab".
    EXPECT_EQ(alphabet->letters->length(), 2);

    const std::vector<std::string> fields = rt::fieldNames(made);
    // The order of the field names is checked as well, not just their presence.
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 3),
              (std::vector<std::string>{"text", "bold", "letters"}));
    EXPECT_EQ(rt::Value(rt::EnumInfo::byName("objects.Alignment")->value("CENTERED")).toString(), "CENTERED");
}

}  // namespace
