/*
 * Checks that typed text reveals its letters at the pace of its delay, reports its end once and
 * can be typed again. The tests build a silent text through the fixture, drive it with update or
 * finishText, and compare the number of visible letters with what the timing predicts. Two tests
 * also reach the class by name through reflection, the way a script does, to cover values and
 * defaults that typed callers would not exercise.
 */
#include "ObjectsFixture.h"

#include <array>
#include <limits>

#include "objects/TypedAlphabet.h"
#include "runtime/ClassInfo.h"

namespace {

class TypedAlphabetTest : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        letters();
    }
    // Silent typing: the sound front end is not part of these tests.
    static rt::Ref<TypedAlphabet> typed(const std::string& text, double delay = 0.05) {
        // The text goes in last, so that the sound set here is already in place when the letters
        // of that text are made.
        auto typedText = rt::make<TypedAlphabet>(0, 0, "", delay);
        typedText->sound = "";
        typedText->set_text(text);
        return typedText;
    }
    static int32_t visibleLetters(const TypedAlphabet& text) {
        int32_t count = 0;
        for (int32_t i = 0; i < text.letters->length(); ++i) count += text.letterAt(i)->visible ? 1 : 0;
        return count;
    }
};

TEST_F(TypedAlphabetTest, FinishingTwiceCallsOnFinishOnce) {
    const rt::Ref<TypedAlphabet> text = typed("ab\nba");
    int calls = 0;
    text->onFinish = counter(calls);
    EXPECT_EQ(visibleLetters(*text), 0);
    text->finishText();
    text->finishText();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(text->finishedText);
    // The line break makes no letter of its own: five characters give four letters.
    EXPECT_EQ(visibleLetters(*text), 4);
    // A step far longer than the delay must not fire the callback again once the text is finished.
    text->update(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TypedAlphabetTest, OneLetterPerReachedDelayWithTheRestDropped) {
    const rt::Ref<TypedAlphabet> text = typed("abab");
    int calls = 0;
    text->onFinish = counter(calls);
    std::vector<int32_t> shown;
    for (int frame = 0; frame < 12; ++frame) {
        // The third frame brings the wait to 0.06, which passes 0.05; one letter shows and the
        // wait restarts from zero. If the spare 0.01 were carried over, the third letter would
        // already show on frame 8, at 0.16 s, instead of on frame 9.
        text->update(0.02);
        shown.push_back(visibleLetters(*text));
    }
    // Every third frame of 0.02 s (0.06 s, not 0.05 on average).
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4}));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(text->finishedText);
    // The index of the last letter shown, so four letters end at 3.
    EXPECT_EQ(text->_curLetter, 3);
}

TEST_F(TypedAlphabetTest, ShortAndEmptyTextsFinishOnTheFirstReachedDelay) {
    const rt::Ref<TypedAlphabet> one = typed("a");
    int calls = 0;
    one->onFinish = counter(calls);
    // A step equal to the delay is enough: the delay has to be reached, not exceeded.
    one->update(0.05);
    EXPECT_TRUE(one->finishedText);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(visibleLetters(*one), 1);

    const rt::Ref<TypedAlphabet> empty = typed("");
    int emptyCalls = 0;
    empty->onFinish = counter(emptyCalls);
    // Finishing waits for the delay here too: 0.04 falls short, and the next step makes it 0.06.
    empty->update(0.04);
    EXPECT_FALSE(empty->finishedText);
    empty->update(0.02);
    EXPECT_TRUE(empty->finishedText);
    EXPECT_EQ(emptyCalls, 1);
}

TEST_F(TypedAlphabetTest, NoDelayShowsEverythingInOneUpdate) {
    const rt::Ref<TypedAlphabet> text = typed("abab", 0);
    int calls = 0;
    text->onFinish = counter(calls);
    text->update(0.001);
    EXPECT_EQ(visibleLetters(*text), 4);
    EXPECT_EQ(calls, 1);
}

TEST_F(TypedAlphabetTest, ANewTextTypesFromItsFirstLetterAgain) {
    const rt::Ref<TypedAlphabet> text = typed("ab");
    text->finishText();
    text->set_text("ba");
    EXPECT_FALSE(text->finishedText);
    // -1 stands for no letter typed yet, so the next one shown is index 0.
    EXPECT_EQ(text->_curLetter, -1);
    EXPECT_EQ(visibleLetters(*text), 0);
    text->update(0.05);
    EXPECT_EQ(visibleLetters(*text), 1);
    EXPECT_TRUE(text->letterAt(0)->visible);
}

// Whatever typed letter and end a script gives, showing ends within the text's letters.
TEST_F(TypedAlphabetTest, ShowingUpToAnyLetterByNameEndsWithinTheText) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t curLetter, upTo, shown;
    };
    // The range includes both ends and is cut to the four letters: from 2 it shows letters 2 and
    // 3, and from the lowest value up to 1 it shows letters 0 and 1. The extreme values would
    // overflow an index that is stepped or compared before it is clamped.
    for (const auto& [curLetter, upTo, shown] : {Case{-1, kMax, 4}, Case{kMin, 1, 2}, Case{2, kMax, 2},
                                                 Case{kMax, kMax, 0}, Case{-1, kMin, 0}}) {
        SCOPED_TRACE(testing::Message() << curLetter << " to " << upTo);
        // Each case needs a new text, since letters shown by an earlier case would stay in the
        // count.
        const rt::Ref<TypedAlphabet> text = typed("abab");
        const rt::Value self(text);
        rt::setProperty(self, "_curLetter", rt::Value(curLetter));
        rt::callMethod(self, "showCharacterUpTo", std::array{rt::Value(upTo)});
        EXPECT_EQ(visibleLetters(*text), shown);
    }
}

TEST_F(TypedAlphabetTest, ByNameItIsPlainTextTypedAtTheDefaultPace) {
    const std::vector<rt::Value> args{1.0, 2.0, "Ab"};
    const rt::Value made = rt::ClassInfo::byName("objects.TypedAlphabet")->construct(args);
    // A plain pointer into the object that made holds, so it is valid only as long as made is.
    auto* text = made.as<TypedAlphabet>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->bold);
    EXPECT_DOUBLE_EQ(text->delay, 0.05);
    EXPECT_EQ(text->sound, "dialogue");
    EXPECT_DOUBLE_EQ(text->volume, 1);
    EXPECT_EQ(animationOf(text->letterAt(0)), "a uppercase");
    EXPECT_EQ(visibleLetters(*text), 0);
    // The callback field is reachable by name but is no listed field.
    const std::vector<std::string> fields = rt::fieldNames(made);
    EXPECT_EQ(std::find(fields.begin(), fields.end(), "onFinish"), fields.end());
    EXPECT_TRUE(rt::hasField(made, "onFinish"));
}

}  // namespace
