/*
 * Presses keys in a running game and checks what Controls answers for the actions bound to them. A
 * key event takes effect at the next step, so the tests step before querying. Bindings come from
 * ClientPrefs::keyBinds, which some tests edit directly.
 */
#include "ServicesGame.h"
#include "orb/input/keyboard/OrbKey.h"
#include "runtime/ClassInfo.h"

namespace {

class ControlsTest : public ServicesGame {
protected:
    void SetUp() override {
        // The base sets up the game and its services before the controls are created.
        ServicesGame::SetUp();
        controls = rt::make<Controls>();
    }
    // Reads through the getter by name instead of calling it directly.
    bool property(const char* name) { return rt::getProperty(rt::Value(controls), name).toBool(); }

    rt::Ref<Controls> controls;
};

TEST_F(ControlsTest, ActionsFollowTheKeyFromDownToUp) {
    keyDown(OrbKey::LEFT);
    step();
    EXPECT_TRUE(controls->get_NOTE_LEFT_P());
    EXPECT_TRUE(controls->get_NOTE_LEFT());
    EXPECT_TRUE(controls->get_UI_LEFT_P());
    EXPECT_FALSE(controls->get_NOTE_LEFT_R());
    EXPECT_FALSE(controls->get_NOTE_RIGHT());
    // With the key still down, the second step ends "just pressed" but not "held".
    step();
    EXPECT_FALSE(controls->get_NOTE_LEFT_P());
    EXPECT_TRUE(controls->get_NOTE_LEFT());
    keyUp(OrbKey::LEFT);
    step();
    EXPECT_TRUE(controls->get_NOTE_LEFT_R());
    EXPECT_FALSE(controls->get_NOTE_LEFT());

    // One key may serve several actions: ENTER answers both ACCEPT and PAUSE.
    keyDown(OrbKey::ENTER);
    step();
    EXPECT_TRUE(property("ACCEPT"));
    EXPECT_TRUE(property("PAUSE"));
    EXPECT_FALSE(property("BACK"));
    EXPECT_FALSE(controls->justPressed("no_such_action"));
}

TEST_F(ControlsTest, KeyboardAnswerClearsControllerModeAndFalseAnswersKeepIt) {
    controls->controllerMode = true;
    // A query that finds nothing must leave controller mode on; only a keyboard hit switches it
    // off.
    EXPECT_FALSE(controls->pressed("debug_1"));
    EXPECT_TRUE(controls->controllerMode);
    keyDown(OrbKey::SEVEN);
    step();
    EXPECT_TRUE(controls->justPressed("debug_1"));
    EXPECT_FALSE(controls->controllerMode);
    EXPECT_FALSE(controls->_myGamepadPressed(rt::make<rt::Array>()));
    EXPECT_FALSE(controls->_myGamepadPressed(nullptr));
}

TEST_F(ControlsTest, ClearedSlotsBindNoKey) {
    // The empty slot comes first, so it must neither answer for an idle keyboard nor hide the J
    // after it.
    ClientPrefs::keyBinds->set("note_left", rt::make<rt::Array>(std::initializer_list<rt::Value>{OrbKey::NONE, OrbKey::J}));
    step();
    EXPECT_FALSE(controls->get_NOTE_LEFT());
    EXPECT_FALSE(controls->get_NOTE_LEFT_R());
    keyDown(OrbKey::J);
    step();
    EXPECT_TRUE(controls->get_NOTE_LEFT_P());
}

TEST_F(ControlsTest, BindingsChangedInPlaceCountFromTheNextQuery) {
    rt::Value(ClientPrefs::keyBinds->get("reset")).asArray()->set(0, OrbKey::T);
    keyDown(OrbKey::T);
    step();
    EXPECT_TRUE(controls->get_RESET());
    // Emptied while T is still down and without another step: the answer changes at once, so the
    // list is read at each query.
    rt::Value(ClientPrefs::keyBinds->get("reset")).asArray()->items.clear();
    EXPECT_FALSE(controls->get_RESET());
}

}  // namespace
