/*
 * Drives an options page with a single key-binding row through simulated key presses and checks
 * what each press leaves in the binding record and in the row's text. The row reads and writes the
 * record through two closures, so the test can compare the stored key with the shown one directly.
 */
#include "../states/MenuGame.h"
#include "backend/InputFormatter.h"
#include "options/BaseOptionsMenu.h"
#include "runtime/Function.h"

namespace {

// A page with one key-binding row whose binding record lives in the page.
class KeyPage : public BaseOptionsMenu {
public:
    KeyPage() {
        binding->set("keyboard", rt::Value("SPACE"));
        binding->set("gamepad", rt::Value("A"));
        auto row = rt::make<Option>("Dodge", "Dodges.", "dodgeKey", OptionType::KEYBIND);
        // Both closures capture the page by plain pointer, so the row's getter and setter must not
        // be called once the page is gone.
        row->getValue = rt::Value(rt::makeFunction("get", 0, [this](std::span<const rt::Value>) {
            return binding->get("keyboard");
        }));
        row->setValue = rt::Value(rt::makeFunction("set", 1, [this](std::span<const rt::Value> args) {
            binding->set("keyboard", args[0]);
            return rt::Value();
        }));
        addOption(row);
        build();
    }
    // Member initializers run before the constructor body, so the record exists when the
    // constructor fills it, although it is declared further down.
    rt::Ref<rt::Record> binding = rt::make<rt::Record>();
};

class BaseOptionsMenuTest : public MenuGame {};

TEST_F(BaseOptionsMenuTest, AKeyBindingRowTakesTheNextKeyAndHoldsCancelOrErase) {
    auto holder = enter(rt::make<MusicBeatState>());
    auto page = rt::make<KeyPage>();
    holder->openSubState(page);
    step();
    const Option& row = *page->curOption;
    EXPECT_EQ(row.child->text, InputFormatter::getKeyName(OrbKey::SPACE));
    // Lets the opening frames pass, during which the page ignores accept; otherwise the first
    // ENTER would be lost.
    for (int i = 0; i < 5; ++i) step();

    press(OrbKey::ENTER);
    ASSERT_TRUE(page->bindingKey);
    press(OrbKey::K);
    EXPECT_FALSE(page->bindingKey);
    EXPECT_EQ(page->binding->get("keyboard").toString(), "K");
    EXPECT_EQ(rt::getField(row.keys, "keyboard").toString(), "K");
    EXPECT_EQ(row.child->text, InputFormatter::getKeyName(OrbKey::K));

    // Holding BACKSPACE past half a second erases; a tap of ESCAPE binds ESCAPE.
    press(OrbKey::ENTER);
    keyDown(OrbKey::BACKSPACE);
    for (int i = 0; i < 40; ++i) step();
    keyUp(OrbKey::BACKSPACE);
    step();
    EXPECT_EQ(page->binding->get("keyboard").toString(), "NONE");
    EXPECT_EQ(page->curOption->child->text, "---");
    press(OrbKey::ENTER);
    press(OrbKey::ESCAPE);
    EXPECT_EQ(page->binding->get("keyboard").toString(), "ESCAPE");
    EXPECT_FALSE(page->bindingKey);
    // Each of the three rebinds replaces the row's text instead of adding another to the group.
    EXPECT_EQ(page->grpTexts->length, 1);
}

}  // namespace
