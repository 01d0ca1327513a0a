#include <array>
#include <string>
#include <vector>

#include "../SilentAudio.h"
#include "../input/HeadlessGame.h"
#include "orb/addons/text/OrbTypeText.h"
#include "orb/addons/text/TypeSound.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A game on the manual clock: each `frame` runs one game step (keys and sounds) and then the
// typing text's own update of one sixtieth of a second.
class TypeText : public HeadlessGame {
protected:
    void SetUp() override {
        useSilentAudio();
        HeadlessGame::SetUp();
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
    }
    void TearDown() override {
        OrbG::bitmap->reset();
        HeadlessGame::TearDown();
    }

    rt::Ref<OrbTypeText> make(const std::string& text, int32_t width = 0) {
        return rt::make<OrbTypeText>(0, 0, width, text, 16);
    }
    // The shown text after each of `count` frames.
    std::vector<std::string> frames(OrbTypeText& t, int count) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            step();
            t.update(kFrame);
            shown.push_back(t.text);
        }
        return shown;
    }
    rt::Value counter(int& calls) {
        return rt::Value(rt::makeFunction("count", 0, [&calls](std::span<const rt::Value>) { return ++calls, rt::Value(); }));
    }
    static rt::Ref<rt::Array> keys(std::initializer_list<rt::Value> codes) { return rt::make<rt::Array>(codes); }
};

using Shown = std::vector<std::string>;

TEST_F(TypeText, TypesAtTheDelay) {
    auto t = make("abcd");
    int completed = 0;
    t->start(std::nullopt, false, false, nullptr, counter(completed));
    EXPECT_EQ(frames(*t, 9), (Shown{"", "", "a", "a", "a", "ab", "ab", "ab", "abc"}));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(frames(*t, 3), (Shown{"abc", "abc", "abcd"}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->_typing);
    EXPECT_EQ(frames(*t, 3), (Shown{"abcd", "abcd", "abcd"}));
    EXPECT_EQ(completed, 1);

    // One long frame types several characters; a new start without a restart goes on from there.
    t->resetText("abcdefgh");
    t->start();
    t->update(0.2);
    EXPECT_EQ(t->text, "abcd");
    t->start(0.1);
    EXPECT_EQ(t->text, "abcd");
    t->update(0.1);
    EXPECT_EQ(t->text, "abcde");
    // A start without a callback keeps the previous one; a forced restart empties the text first.
    t->start(std::nullopt, true);
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(t->_length, 0);
    t->update(10);
    EXPECT_EQ(t->text, "abcdefgh");
    EXPECT_EQ(completed, 2);

    // Characters, not bytes, are typed.
    t->resetText("\xC3\xA9\xE2\x82\xAC!");
    t->start(0.05);
    t->update(0.05);
    EXPECT_EQ(t->text, "\xC3\xA9");
    t->update(0.05);
    EXPECT_EQ(t->text, "\xC3\xA9\xE2\x82\xAC");
}

TEST_F(TypeText, SkipEraseAndWait) {
    auto t = make("hello");
    int completed = 0, erased = 0;
    t->start(std::nullopt, false, false, keys({OrbKey::SPACE}), counter(completed));
    frames(*t, 3);
    EXPECT_EQ(t->text, "h");
    // A skip key shows the whole text, completing in the same frame.
    keyDown(OrbKey::SPACE);
    EXPECT_EQ(frames(*t, 1), (Shown{"hello"}));
    EXPECT_EQ(completed, 1);
    keyUp(OrbKey::SPACE);

    // Erasing at its own delay (1/50 s: one character most frames), calling back when empty.
    t->erase(std::nullopt, false, nullptr, counter(erased));
    EXPECT_EQ(frames(*t, 7), (Shown{"hello", "hell", "hel", "he", "h", "h", ""}));
    EXPECT_EQ(erased, 1);
    EXPECT_FALSE(t->_erasing);

    // Auto-erase without a wait starts erasing in the frame that completes, after the callback.
    bool erasingAtCallback = true;
    t->start(std::nullopt, true, true, nullptr,
             rt::Value(rt::makeFunction("done", 0, [&](std::span<const rt::Value>) {
                 erasingAtCallback = t->_erasing;
                 return rt::Value();
             })));
    t->waitTime = 0;
    t->skip();
    t->update(kFrame);
    EXPECT_EQ(t->text, "hello");
    EXPECT_FALSE(erasingAtCallback);
    EXPECT_TRUE(t->_erasing);
    // Erase without a callback clears the old one: emptying calls nothing.
    t->erase();
    t->skip();
    t->update(kFrame);
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(erased, 1);

    // Skipping during the wait clears the text and leaves the object idle, without a callback.
    t->eraseCallback = counter(erased);
    t->waitTime = 1;
    t->start(std::nullopt, true, true);
    t->update(10);
    EXPECT_TRUE(t->_waiting);
    t->update(0.5);
    EXPECT_TRUE(t->_waiting);
    t->skip();
    t->update(kFrame);
    EXPECT_EQ(t->text, "");
    EXPECT_FALSE(t->_waiting || t->_typing || t->_erasing);
    EXPECT_EQ(erased, 1);
    // Paused, nothing moves; the wait runs out into erasing otherwise.
    t->start(std::nullopt, true, true);
    t->paused = true;
    t->update(10);
    EXPECT_EQ(t->text, "");
    t->paused = false;
    t->update(10);
    t->update(0.99);
    EXPECT_TRUE(t->_waiting);
    t->update(0.02);
    EXPECT_TRUE(t->_erasing);

    // An empty text with no prefix never completes.
    auto empty = make("");
    int never = 0;
    empty->start(std::nullopt, false, false, nullptr, counter(never));
    empty->update(1);
    EXPECT_EQ(never, 0);
}

TEST_F(TypeText, CursorBlinks) {
    auto t = make("ab\ncd");
    t->showCursor = true;
    t->prefix = "> ";
    t->start();
    t->skip();
    struct Case {
        double elapsed;
        const char* shown;
    };
    // Blink period 0.5 s: hidden up to a quarter second, shown up to a half, then again.
    for (const Case& c : {Case{0.2, "> ab\ncd"}, Case{0.1, "> ab\ncd|"}, Case{0.25, "> ab\ncd|"},
                          Case{0.1, "> ab\ncd"}, Case{0.2, "> ab\ncd|"}}) {
        t->update(c.elapsed);
        EXPECT_EQ(t->text, c.shown) << c.elapsed;
    }
    // No cursor before a line break; only the first character of a longer cursor; none of "".
    t->_length = 2;
    t->_cursorTimer = 0.3;
    t->update(0);
    EXPECT_EQ(t->text, "> ab");
    t->_length = 1;
    t->cursorCharacter = "\xC3\xA9x";
    t->_cursorTimer = 0.3;
    t->update(0);
    EXPECT_EQ(t->text, "> a\xC3\xA9");
    t->cursorCharacter = "";
    t->_cursorTimer = 0.3;
    t->update(0);
    EXPECT_EQ(t->text, "> a");
}

TEST_F(TypeText, VariationBreakLinesAndMarkup) {
    auto t = make("abc");
    t->setTypingVariation(2);
    EXPECT_EQ(t->_typeVarPercent, 1);
    t->setTypingVariation(-1, false);
    EXPECT_EQ(t->_typeVarPercent, 0);
    EXPECT_FALSE(t->_typingVariation);
    t->setTypingVariation(0);
    t->start();
    t->update(0.07);
    EXPECT_EQ(t->text, "a");
    EXPECT_EQ(t->_timer, 0);  // a variation of 0 drops the rest
    // The pace varies within a quarter of the delay either way.
    t->setTypingVariation(0.5);
    for (int i = 0; i < 20; ++i) {
        t->_timer = 0.06;
        t->_length = 0;
        t->update(0);
        EXPECT_LE(std::abs(t->_timer), 0.05 * 0.25 + 1e-12);
    }

    // A field a little wider than the first word wraps at the space.
    auto probe = rt::make<OrbText>(0, 0, 0, std::string("wrapped"), 16);
    auto narrow = rt::make<OrbTypeText>(0, 0, int32_t(probe->textField->textWidth()) + 10, "wrapped words", 16);
    narrow->start();
    EXPECT_EQ(narrow->_finalText, "wrapped\nwords");
    auto wide = rt::make<OrbTypeText>(0, 0, 400, "wrapped words", 16);
    wide->start();
    EXPECT_EQ(wide->_finalText, "wrapped words");

    auto marked = make("");
    auto bold = rt::make<OrbTextFormat>(0xFF0000);
    marked->set_text("old");
    marked->applyMarkup("a*bc*d", {rt::make<OrbTextFormatMarkerPair>(bold, "*")});
    EXPECT_EQ(marked->text, "");
    EXPECT_EQ(marked->_finalText, "abcd");
    ASSERT_EQ(marked->_formatRanges.size(), 1u);
    EXPECT_EQ(std::make_pair(marked->_formatRanges[0]->start(), marked->_formatRanges[0]->end()), std::make_pair(1, 3));
    marked->start();
    marked->update(0.1);
    EXPECT_EQ(marked->text, "ab");
}

TEST_F(TypeText, TypingSounds) {
    auto clicks = rt::make<rt::Array>();
    for (int i = 0; i < 2; ++i) clicks->push(rt::Value(OrbG::sound->load(rt::Value(rt::make<TypeSound>()))));
    auto playing = [&] {
        int n = 0;
        for (const rt::Value& s : clicks->items) n += s.as<OrbSound>()->get_playing();
        return n;
    };
    auto t = make("abc");
    t->sounds = clicks;
    t->start();
    EXPECT_EQ(playing(), 0);
    t->update(0.05);
    EXPECT_EQ(playing(), 1);  // the others are stopped before each pick
    t->update(0.05);
    EXPECT_EQ(playing(), 1);
    t->update(0.05);  // complete: every typing sound stops
    EXPECT_EQ(playing(), 0);

    // The built-in click: loaded by start, played by each step.
    auto own = make("ab");
    own->useDefaultSound = true;
    own->sounds = clicks;
    own->start();
    ASSERT_TRUE(own->_sound);
    EXPECT_FALSE(own->_sound->get_playing());
    own->update(0.05);
    EXPECT_TRUE(own->_sound->get_playing());
    EXPECT_EQ(playing(), 0);
}

TEST_F(TypeText, ReachableByName) {
    const rt::Value t = rt::ClassInfo::byName("orb.addons.text.OrbTypeText")
                            ->construct(std::array{rt::Value(0), rt::Value(0), rt::Value(0), rt::Value("ab")});
    rt::callMethod(t, "start", std::array{rt::Value(0.5)});
    rt::callMethod(t, "update", std::array{rt::Value(1.0)});
    EXPECT_EQ(rt::getProperty(t, "text"), rt::Value("ab"));
    EXPECT_EQ(rt::getField(t, "delay"), rt::Value(0.5));
    EXPECT_EQ(rt::getProperty(t, "size"), rt::Value(8));
}

}  // namespace
