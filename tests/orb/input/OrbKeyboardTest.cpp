/*
 * Tests the keyboard inside a running headless game. Key events sent to the stage reach the
 * keyboard's keys at once, and the steps that follow age their states from just pressed to pressed
 * and from just released to released. The tests read those states by key, through the four status
 * lists, by script property and by array query. Others cover the correction of platform codes,
 * stopped events, disabling, reset, recording and destruction. The order of events and steps
 * matters throughout, since a just state is visible for one step only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/OrbState.h"
#include "runtime/ClassInfo.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/replay/CodeValuePair.h"
#include "platform/display/Stage.h"
#include "runtime/Error.h"

namespace {

constexpr int32_t JR = OrbInput::JUST_RELEASED, R = OrbInput::RELEASED, P = OrbInput::PRESSED,
                  JP = OrbInput::JUST_PRESSED;

// Builds the runtime array that the keyboard's array queries, preventDefaultKeys and playback
// take.
rt::Ref<rt::Array> codes(std::initializer_list<rt::Value> items) {
    auto array = rt::make<rt::Array>();
    for (const rt::Value& v : items) array->push(v);
    return array;
}

class OrbKeyboardTest : public HeadlessGame {
protected:
    OrbKeyboard& keys() { return *OrbG::keys; }
    // The code must have a key: getKey gives null for ANY, NONE and a destroyed keyboard, and the
    // result is dereferenced here.
    int32_t state(int32_t code) { return keys().getKey(code)->current; }
    // What the four lists answer for a key, in the order pressed, justPressed, released,
    // justReleased.
    std::vector<bool> lists(int32_t code) {
        return {keys().pressed->check(code), keys().justPressed->check(code), keys().released->check(code),
                keys().justReleased->check(code)};
    }
};

TEST_F(OrbKeyboardTest, KeyEventsBecomeStatesOfTheFollowingSteps) {
    struct Case {
        const char* events;  // 'd' key-down, 'u' key-up, '.' a step
        int32_t state;
    };
    // In "d.u." the key-up after the first step makes the key JR, and the second step's update
    // keeps it so; one more step gives R. In "du." press and release fall before the same step, so
    // that step sees JR and the press itself goes unseen. "dd." gives P at once, because a
    // repeated key-down counts as a second press.
    const Case cases[] = {
        {"d.", JP}, {"d..", P},  {"d.u.", JR}, {"d.u..", R}, {"du.", JR},
        {"dd.", P}, {"d.d.", P}, {"u.", R},    {"d.u.d.", JP},
    };
    for (const Case& c : cases) {
        OrbG::inputs->reset();
        // Two steps are needed: reset leaves a held key just released, and only the second update
        // makes it released. After one step the next case would start from JR.
        step();
        step();
        for (const char* e = c.events; *e; ++e) {
            if (*e == 'd') keyDown(OrbKey::SPACE);
            if (*e == 'u') keyUp(OrbKey::SPACE);
            if (*e == '.') step();
        }
        EXPECT_EQ(state(OrbKey::SPACE), c.state) << c.events;
    }
}

TEST_F(OrbKeyboardTest, ListsAnswerByKeyAndForAnyKey) {
    // A key at rest counts as released but not as justReleased. For the whole list, get_ANY asks
    // whether some key matches and get_NONE whether no key does.
    EXPECT_EQ(lists(OrbKey::SPACE), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(keys().released->get_ANY());
    EXPECT_TRUE(keys().pressed->get_NONE());
    keyDown(OrbKey::SPACE);
    step();
    EXPECT_EQ(lists(OrbKey::SPACE), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(keys().justPressed->get_ANY());
    EXPECT_FALSE(keys().justPressed->get_NONE());
    step();
    EXPECT_EQ(lists(OrbKey::SPACE), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(keys().justPressed->get_ANY());
    keyUp(OrbKey::SPACE);
    step();
    // A just released key answers in both lists, released and justReleased.
    EXPECT_EQ(lists(OrbKey::SPACE), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(keys().firstJustReleased(), OrbKey::SPACE);

    // Every key held: nothing is released.
    for (const OrbKey::Row& row : OrbKey::ROWS) keyDown(row.code);
    step();
    EXPECT_FALSE(keys().released->get_ANY());
    EXPECT_TRUE(keys().released->get_NONE());

    // A status outside the four states tests nothing; 2 answers as justPressed.
    rt::setField(rt::Value(keys().released), "status", rt::Value(5));
    EXPECT_FALSE(keys().released->check(OrbKey::SPACE));
    EXPECT_TRUE(keys().released->get_NONE());
}

TEST_F(OrbKeyboardTest, ScriptsReadKeyNamesAsPropertiesOnly) {
    keyDown(OrbKey::SPACE);
    step();
    const rt::Value list(keys().justPressed);
    EXPECT_EQ(rt::getProperty(list, "SPACE"), rt::Value(true));
    EXPECT_EQ(rt::getProperty(list, "A"), rt::Value(false));
    // Key names are computed properties, so getField, which reads stored fields, finds nothing,
    // while getProperty and the getter get_SPACE answer. Unlike OrbKey::fromString, the property
    // name must match in case.
    EXPECT_TRUE(rt::getField(list, "SPACE").isNull());
    EXPECT_TRUE(rt::getProperty(list, "space").isNull());
    EXPECT_EQ(rt::callMethod(list, "get_SPACE", {}), rt::Value(true));
    const rt::Value space(32), unnamed(91);
    EXPECT_EQ(rt::callMethod(list, "check", {&space, 1}), rt::Value(true));
    // A code without a key makes check throw rather than answer false.
    EXPECT_THROW(rt::callMethod(list, "check", {&unnamed, 1}), rt::Error);
    // Walks the path a script would write as OrbG.keys.justPressed.SPACE.
    const rt::Value byPath = rt::getProperty(rt::getProperty(rt::getProperty(rt::Value(rt::ClassInfo::byName("orb.OrbG")), "keys"), "justPressed"), "SPACE");
    EXPECT_EQ(byPath, rt::Value(true));
}

TEST_F(OrbKeyboardTest, PlatformCodesAreCorrected) {
    struct Case {
        int32_t charCode, keyCode;
        int32_t counted;  // the key that goes down; -1 for none
    };
    // Character and key code choose the key together. Key code 65 is A with character 97,
    // NUMPADONE with 49 and END with 0. The pair 0 and 69 is corrected to no key, so nothing goes
    // down.
    const Case cases[] = {
        {0, 64, OrbKey::INSERT}, {0, 65, OrbKey::END}, {97, 65, OrbKey::A}, {47, 79, OrbKey::SLASH},
        {0, 69, -1},             {49, 65, OrbKey::NUMPADONE}, {0, 123, OrbKey::F12},
    };
    for (const Case& c : cases) {
        OrbG::inputs->reset();
        step();
        step();
        keyDown(c.keyCode, c.charCode);
        step();
        EXPECT_EQ(keys().firstJustPressed(), c.counted) << c.charCode << "_" << c.keyCode;
        // The key-up carries the same pair as the key-down, so it is corrected to the same key.
        keyUp(c.keyCode, c.charCode);
    }
    EXPECT_EQ(keys()._nativeCorrection->size(), 45u);
    // One fewer than the 100 names in OrbKey, because ANY has a name but no key of its own.
    EXPECT_EQ(keys()._keyListArray->length(), 99);
    EXPECT_FALSE(keys().getKey(OrbKey::ANY));
    EXPECT_FALSE(keys().getKey(OrbKey::NONE));
}

TEST_F(OrbKeyboardTest, QueriesByCodeAndArray) {
    // With no key held, ANY fails for P and NONE holds.
    EXPECT_FALSE(keys().checkStatus(OrbKey::ANY, P));
    EXPECT_TRUE(keys().checkStatus(OrbKey::NONE, P));
    EXPECT_EQ(keys().firstPressed(), -1);
    keyDown(OrbKey::LEFT);
    step();
    struct Case {
        rt::Ref<rt::Array> keys;
        bool pressed, justPressed, justReleased;
    };
    // An array matches when one of its entries does: A is up but LEFT is down, so the fourth row
    // answers true. Null arrays, null entries and unknown codes such as 999 match nothing and do
    // not throw.
    const Case cases[] = {
        {nullptr, false, false, false},
        {codes({}), false, false, false},
        {codes({rt::Value(), rt::Value(OrbKey::A)}), false, false, false},
        {codes({rt::Value(OrbKey::A), rt::Value(OrbKey::LEFT)}), true, true, false},
        {codes({rt::Value(OrbKey::ANY)}), true, true, false},
        {codes({rt::Value(999)}), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys().anyPressed(c.keys), c.pressed);
        EXPECT_EQ(keys().anyJustPressed(c.keys), c.justPressed);
        EXPECT_EQ(keys().anyJustReleased(c.keys), c.justReleased);
    }
    EXPECT_TRUE(keys().checkStatus(OrbKey::ANY, P));
    EXPECT_FALSE(keys().checkStatus(OrbKey::ANY, 5));
    EXPECT_FALSE(keys().checkStatus(999, P));
    // Unlike checkStatus, which answers false for 999 just above, the unsafe form throws for a
    // code without a key.
    EXPECT_THROW(keys().checkStatusUnsafe(999, P), rt::Error);
    EXPECT_EQ(keys().firstPressed(), OrbKey::LEFT);
    EXPECT_EQ(keys().getIsDown()->length(), 1);
    auto event = rt::make<platform::KeyboardEvent>("keyDown", true, false, 0, OrbKey::B);
    // Here ANY matches whatever key the event carries; the event is only inspected and not sent to
    // the stage.
    EXPECT_TRUE(keys().inKeyArray(codes({rt::Value(OrbKey::ANY)}), event.get()));
    EXPECT_TRUE(keys().inKeyArray(codes({rt::Value(OrbKey::B)}), event.get()));
    EXPECT_FALSE(keys().inKeyArray(codes({}), event.get()));
}

TEST_F(OrbKeyboardTest, ListedKeysStopTheirEventsEvenWhileDisabled) {
    // Counts the key-down and the key-up that get past the keyboard, so 2 means both were let
    // through and 0 that both were stopped.
    int heard = 0;
    app->stage().addEventListener("keyDown", platform::EventListener::make([&](platform::Event&) { ++heard; }));
    app->stage().addEventListener("keyUp", platform::EventListener::make([&](platform::Event&) { ++heard; }));
    struct Case {
        rt::Value listed;
        bool enabled;
        int heard;
    };
    // ANY is no wildcard in preventDefaultKeys: with it listed, both TAB events still get through.
    const Case cases[] = {
        {rt::Value(OrbKey::TAB), true, 0}, {rt::Value(OrbKey::TAB), false, 0},
        {rt::Value(OrbKey::ANY), true, 2}, {rt::Value(OrbKey::A), true, 2},
    };
    for (const Case& c : cases) {
        heard = 0;
        keys().preventDefaultKeys = codes({c.listed});
        keys().enabled = c.enabled;
        keyDown(OrbKey::TAB);
        keyUp(OrbKey::TAB);
        EXPECT_EQ(heard, c.heard) << c.listed.toString() << c.enabled;
    }
}

TEST_F(OrbKeyboardTest, DisabledKeyboardKeepsTheStateItHad) {
    keyDown(OrbKey::A);
    step();
    keys().enabled = false;
    // Events that arrive while disabled are lost, not queued. A still reads as pressed after
    // enabling although its key-up was sent, and B stays released.
    keyUp(OrbKey::A);
    keyDown(OrbKey::B);
    step();
    keys().enabled = true;
    step();
    EXPECT_EQ(state(OrbKey::A), P);
    EXPECT_EQ(state(OrbKey::B), R);
}

TEST_F(OrbKeyboardTest, ResetAndFocusLossReleaseHeldKeysThroughJustReleased) {
    for (bool focus : {false, true}) {
        keyDown(OrbKey::A);
        step();
        focus ? keys().onFocusLost() : keys().reset();
        EXPECT_EQ(state(OrbKey::A), JR);
        // update is called directly, so the state ages without a whole game step: the first call
        // keeps JR, the second gives R, just as after a real key-up.
        keys().update();
        EXPECT_EQ(state(OrbKey::A), JR);
        keys().update();
        EXPECT_EQ(state(OrbKey::A), R);
    }
    keyDown(OrbKey::A);
    step();
    // Gaining focus, unlike losing it, leaves held keys as they are.
    keys().onFocus();
    EXPECT_EQ(state(OrbKey::A), JP);
}

TEST_F(OrbKeyboardTest, RecordAndPlayback) {
    // With every key released there is nothing to record, and the result is null rather than an
    // empty array.
    EXPECT_FALSE(keys().record());
    keyDown(OrbKey::A);
    step();
    // The second step ages A to P before SPACE goes down, so the record holds one key in each
    // pressed state.
    step();
    keyDown(OrbKey::SPACE);
    step();
    const rt::Ref<rt::Array> records = keys().record();
    ASSERT_EQ(records->length(), 2);
    const auto* first = records->get(0).as<CodeValuePair>();
    const auto* second = records->get(1).as<CodeValuePair>();
    EXPECT_EQ(std::pair(first->code, first->value), std::pair(int32_t(OrbKey::A), P));
    EXPECT_EQ(std::pair(second->code, second->value), std::pair(int32_t(OrbKey::SPACE), JP));

    keys().playback(codes({rt::Value(rt::make<CodeValuePair>(OrbKey::B, JP))}));
    EXPECT_EQ(state(OrbKey::B), JP);
    // Playback sets current but not last, which still holds R.
    EXPECT_EQ(keys().getKey(OrbKey::B)->last, R);
    EXPECT_THROW(keys().playback(codes({rt::Value(rt::make<CodeValuePair>(91, JP))})), rt::Error);
    EXPECT_THROW(keys().playback(nullptr), rt::Error);
}

TEST_F(OrbKeyboardTest, DestroyedKeyboardIgnoresEventsAndFindsNoKey) {
    keys().destroy();
    keyDown(OrbKey::A);
    step();
    // After destroy the direct queries still answer, with false, -1 or null, while the four lists
    // throw.
    EXPECT_FALSE(keys().checkStatus(OrbKey::A, JP));
    EXPECT_EQ(keys().firstPressed(), -1);
    EXPECT_FALSE(keys().getKey(OrbKey::A));
    EXPECT_THROW(keys().pressed->get_ANY(), rt::Error);
    EXPECT_THROW(keys().pressed->check(OrbKey::A), rt::Error);
}

TEST_F(OrbKeyboardTest, KeyHeldAcrossAStateSwitchReadsAsJustReleasedOnce) {
    keyDown(OrbKey::A);
    step();
    // No key-up is sent: the switch itself lets the held key go, by way of JR as reset does.
    OrbG::switchState(NextState(rt::make<OrbState>()));
    step();
    EXPECT_EQ(state(OrbKey::A), JR);
    step();
    EXPECT_EQ(state(OrbKey::A), R);
}

}  // namespace
