/*
 * Drives a text field with simulated clicks and key scripts, then reads back its text, caret,
 * selection anchor, drawn parts and reports. The usual path is to add a field to the logging
 * state, click it so that it takes the keyboard, send keys and compare the public members. Which
 * field has the keyboard is one static, `focusOn`, shared by all fields, so the fixture clears it
 * before and after each test. Carets and anchors count characters, and an anchor of -1 means that
 * nothing is selected. Later tests leave the keyboard aside and set members directly or by name,
 * as scripts do, with values outside the normal range.
 */
#include "backend/ui/VorpaUIInputText.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "EventLog.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

// Gives the logging state a class name in the runtime and makes its `UIEvent` callable by that
// name.
RT_REFLECT(EventLogState, "tests.EventLogState", OrbState) {
    r.method("UIEvent", &EventLogState::UIEvent);
}

namespace {

using Field = rt::Ref<VorpaUIInputText>;

// Holds the state that the fields are added to; the same state records the ids and senders of the
// events they send.
class VorpaUIInputTextTest : public WidgetKeys {
protected:
    // The state is entered last, once the base fixture is up and no field has the keyboard, so a
    // test starts with an empty event log and no focus.
    void SetUp() override {
        WidgetKeys::SetUp();
        VorpaUIInputText::focusOn = nullptr;
        state = enterState(rt::make<EventLogState>());
    }
    // Assigning the static directly, not through `set_focusOn`, drops the last field without the
    // reset and the `unfocus` call that a real change of focus brings.
    void TearDown() override {
        VorpaUIInputText::focusOn = nullptr;
        WidgetKeys::TearDown();
    }

    // The field is not focused yet: a test that types has to call `focus` first, or the keys reach
    // nothing. Text passed here is in place before that click, which then puts the caret behind
    // it.
    Field addField(double x = 100, double y = 100, int32_t width = 200, const std::string& text = "") {
        auto field = rt::make<VorpaUIInputText>(x, y, width, text);
        state->add(field.get());
        return field;
    }
    // A click inside the inner box, right of its text: the caret goes to the end.
    void focus(const Field& field) {
        // With the default width of 200 the press lands 197 pixels into the inner box and 3 below
        // its top. The text has to end before that point, or the click would set the caret between
        // letters.
        click(int32_t(field->behindText->x + field->behindText->get_width() - 3), int32_t(field->behindText->y + 3));
    }

    rt::Ref<EventLogState> state;
};

// One key script and the state it must leave behind. `setup` runs before the field is focused, so
// the caret starts at the end of a preset text. In `script`, names in angle brackets are special
// keys, with `C-` for Control held and `S-` for Shift held. `anchor` is where the selection began,
// while `caret` is its moving end.
struct KeyCase {
    const char* name;
    std::function<void(VorpaUIInputText&)> setup;
    const char* script;
    std::string text;
    int32_t caret;
    int32_t anchor;
};

// Takes code points, not bytes: 225 becomes the two bytes C3 A1 in the string, yet the caret
// counts it as one character. That is why the cases expect caret 1 after a single accented letter.
std::string latin1(std::initializer_list<int> codes) {
    std::string out;
    for (const int c : codes) rt::appendUtf8(out, uint32_t(c));
    return out;
}

// Setup for the cases that start from an empty field with default settings.
void none(VorpaUIInputText&) {}

// Selection and caret move separately. In "hello", two Shift+Left presses take the caret from 5 to
// 3 and leave the anchor at 5. A plain Left then clears the anchor and still steps one further, to
// 2, instead of stopping at an edge of the selection.
TEST_F(VorpaUIInputTextTest, KeystrokesEditTextCaretAndSelection) {
    // The inner lambda keeps the pointer, not a copy of the characters, so it may only be given
    // strings that outlive the table, as literals do.
    const auto withText = [](const char* t) { return [t](VorpaUIInputText& f) { f.set_text(t); }; };
    // An accent key types nothing by itself and waits for the next key that types. If the two
    // combine, one letter comes out: acute and a give 225. If not, the accent's own sign goes in
    // first, so acute and b give 180 and then b, while a space is used up and leaves just the
    // sign. Word jumps differ by direction: in "one two three", Control+Left stops at word starts
    // (8, then 4) and Control+Right at word ends (3, then 7). Control+Delete from 3 removes up to
    // 7, which leaves "one three".
    const KeyCase cases[] = {
        {"typing", none, "hello", "hello", 5, -1},
        {"shift types capitals and symbols", none, "<S-h>i<S-1>", "Hi!", 3, -1},
        {"acute then a", none, "<acute>a", latin1({225}), 1, -1},
        {"shift acute then a", none, "<S-acute>a", latin1({224}), 1, -1},
        {"tilde then a", none, "<tilde>a", latin1({227}), 1, -1},
        {"shift tilde then a", none, "<S-tilde>a", latin1({226}), 1, -1},
        {"tilde then n", none, "<tilde>n", latin1({241}), 1, -1},
        {"acute then capital o", none, "<acute><S-o>", latin1({211}), 1, -1},
        {"acute then u", none, "<acute>u", latin1({250}), 1, -1},
        {"tilde then e types both", none, "<tilde>e", "~e", 2, -1},
        {"acute then space", none, "<acute><space>", latin1({180}), 1, -1},
        {"acute twice", none, "<acute><acute>", latin1({180, 180}), 2, -1},
        {"acute then b", none, "<acute>b", latin1({180}) + "b", 2, -1},
        {"accent waits across a caret move", none, "x<acute><left>a", latin1({225}) + "x", 1, -1},
        {"accent waits across a key that types nothing", none, "<acute><alt><f1>a", latin1({225}), 1, -1},
        {"accent then a key that types nothing then space", none, "<acute><alt><space>", latin1({180}), 1, -1},
        {"cedilla", none, "<cedilla><S-cedilla>", latin1({231, 199}), 2, -1},
        {"control left", withText("one two three"), "<C-left>", "one two three", 8, -1},
        {"control left twice", withText("one two three"), "<C-left><C-left>", "one two three", 4, -1},
        {"control right", withText("one two three"), "<home><C-right>", "one two three", 3, -1},
        {"control right twice", withText("one two three"), "<home><C-right><C-right>", "one two three", 7, -1},
        {"shift left selects", withText("hello"), "<S-left><S-left>", "hello", 3, 5},
        {"left drops the selection", withText("hello"), "<S-left><S-left><left>", "hello", 2, -1},
        {"shift home selects to the start", withText("hello"), "<S-home>", "hello", 0, 5},
        {"typing replaces the selection", withText("hello"), "<S-left><S-left>y", "hely", 4, -1},
        {"backspace", withText("abc"), "<bs>", "ab", 2, -1},
        {"backspace at the start", withText("abc"), "<home><bs>", "abc", 0, -1},
        {"backspace of a selection ending at the start", withText("abc"), "<S-home><bs>", "", 0, -1},
        {"delete", withText("abc"), "<home><del>", "bc", 0, -1},
        {"delete in the middle", withText("abc"), "<left><left><del>", "ac", 1, -1},
        {"delete at the end", withText("abc"), "<del>", "abc", 3, -1},
        {"delete a selection", withText("abcd"), "<S-left><S-left><del>", "ab", 2, -1},
        {"control backspace after a space", withText("one two "), "<C-bs>", "one ", 4, -1},
        {"control backspace after a word", withText("one two"), "<C-bs>", "one ", 4, -1},
        {"control backspace of the only word", withText("onetwo"), "<C-bs>", "", 0, -1},
        {"control delete at the start", withText("one two three"), "<home><C-del>", " two three", 0, -1},
        {"control delete after spaces", withText("one two three"), "<home><right><right><right><C-del>", "one three",
         3, -1},
        {"insert mode replaces", withText("abc"), "<home><ins>x", "xbc", 1, -1},
        {"insert mode appends at the end", withText("ab"), "<ins>c", "abc", 3, -1},
        {"control a then type", withText("abc"), "<C-a>z", "z", 1, -1},
        {"control a on empty text", none, "<C-a>", "", 0, -1},
        {"escape is ignored", withText("abc"), "<esc>x", "abcx", 4, -1},
        {"enter leaves the field", withText("ab"), "<enter>c", "ab", 0, -1},
        {"digits filter", [](VorpaUIInputText& f) { f.set_filterMode(VorpaUIInputText::FILTER_DIGITS); }, "a1b2",
         "12", 2, -1},
        {"letters filter", [](VorpaUIInputText& f) { f.set_filterMode(VorpaUIInputText::FILTER_LETTERS); }, "a1-b",
         "ab", 2, -1},
        {"hex filter", [](VorpaUIInputText& f) { f.set_filterMode(VorpaUIInputText::FILTER_HEX); }, "xyzabc0g",
         "abc0", 4, -1},
        {"custom filter",
         [](VorpaUIInputText& f) { f.set_customFilterPattern(rt::make<rt::EReg>("[aeiou]", "g")); }, "banana",
         "bnn", 3, -1},
        {"forced upper case with letters",
         [](VorpaUIInputText& f) {
             // Both settings act on the same keystroke: a and b come out as capitals, and the 1 is
             // dropped without moving the caret, which therefore ends at 2 after three keys.
             f.set_forceCase(VorpaUIInputText::CASE_UPPER);
             f.set_filterMode(VorpaUIInputText::FILTER_LETTERS);
         },
         "a1b", "AB", 2, -1},
        {"forced lower case", [](VorpaUIInputText& f) { f.set_forceCase(VorpaUIInputText::CASE_LOWER); },
         "<S-a>b", "ab", 2, -1},
        {"forced upper case of an accented letter",
         [](VorpaUIInputText& f) { f.set_forceCase(VorpaUIInputText::CASE_UPPER); }, "<acute>e<tilde>n<cedilla>",
         latin1({201, 209, 199}), 3, -1},
        {"forced lower case of an accented capital",
         [](VorpaUIInputText& f) { f.set_forceCase(VorpaUIInputText::CASE_LOWER); }, "<S-acute><S-a><S-cedilla>",
         latin1({224, 231}), 2, -1},
        {"max length stops typing", [](VorpaUIInputText& f) { f.set_maxLength(3); }, "abcdef", "abc", 3, -1},
        {"a full field still deletes the selection", [](VorpaUIInputText& f) { f.set_maxLength(3); }, "abc<S-left>z",
         "abz", 3, -1},
        {"password mask keeps the text", [](VorpaUIInputText& f) { f.set_passwordMask(true); }, "abc", "abc", 3, -1},
    };
    // Each case gets a field of its own in the same place, so an accent still waiting, insert mode
    // or a filter cannot carry over into the next case.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Field field = addField();
        c.setup(*field);
        focus(field);
        // An assertion, not an expectation: without the keyboard the script would go nowhere, and
        // the failures after it would say nothing about the keys.
        ASSERT_EQ(VorpaUIInputText::focusOn, field);
        keys(c.script);
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(field->caretIndex, c.caret);
        EXPECT_EQ(field->selectIndex, c.anchor);
        // Has to come after the checks, because a field that loses the keyboard resets its caret
        // to 0 and its anchor to -1.
        VorpaUIInputText::set_focusOn(nullptr);
        // The field is destroyed and taken out of the state before the next one appears at the
        // same spot, so that the next click meets just one field.
        field->destroy();
        state->remove(field.get());
    }
}

// Setting a forced case rewrites the text already there, beyond ASCII too: the accented έ becomes
// Έ, while the comma, space and digit stay. The earlier case is not remembered, so the Ω that
// began as a capital comes back as a small ω.
TEST_F(VorpaUIInputTextTest, ForcedCaseMapsEveryLetter) {
    Field field = addField();
    field->set_text("Ωμέγα é, ok 1");
    field->set_forceCase(VorpaUIInputText::CASE_UPPER);
    EXPECT_EQ(field->text, "ΩΜΈΓΑ É, OK 1");
    field->set_forceCase(VorpaUIInputText::CASE_LOWER);
    EXPECT_EQ(field->text, "ωμέγα é, ok 1");
}

// The fields sit 100 pixels apart vertically, so each click falls inside one of them and moves the
// keyboard there.
TEST_F(VorpaUIInputTextTest, KeysReachOnlyTheFocusedField) {
    Field first = addField(100, 100);
    Field second = addField(100, 200);
    focus(first);
    keys("ab");
    focus(second);
    keys("cd");
    EXPECT_EQ(first->text, "ab");
    EXPECT_EQ(second->text, "cd");
    // A press outside both takes the keyboard away.
    click(900, 600);
    // With no field focused the key is dropped, and the field that had the keyboard last keeps
    // "cd".
    keys("x");
    EXPECT_EQ(VorpaUIInputText::focusOn, nullptr);
    EXPECT_EQ(second->text, "cd");
}

// The outer box is one pixel larger than the inner one on each side: a width of 100 gives 102
// outside and 100 inside, and the text starts at x 101. The height follows the text object, again
// with 2 added for the outer box.
TEST_F(VorpaUIInputTextTest, LayoutOfBoxesTextAndPasswordMask) {
    Field field = addField(100, 100, 100, "abc");
    EXPECT_EQ(field->bg->get_width(), 102);
    EXPECT_EQ(field->behindText->get_width(), 100);
    EXPECT_EQ(field->behindText->get_height(), field->textObj->get_height());
    EXPECT_EQ(field->bg->get_height(), field->textObj->get_height() + 2);
    EXPECT_EQ(field->textObj->x, 101);
    // There is one entry per character, its right edge, so three for "abc". The size is asserted
    // because the lines below index into it.
    ASSERT_EQ(field->_boundaries.size(), 3u);
    EXPECT_LT(field->_boundaries[0], field->_boundaries[1]);

    // The mask changes what is drawn and measured, not what is stored: the edges now belong to
    // asterisks, while `text` keeps the letters.
    field->set_passwordMask(true);
    EXPECT_EQ(field->textObj->text, "***");
    EXPECT_EQ(field->text, "abc");
    // Every asterisk is as wide as the next.
    EXPECT_DOUBLE_EQ(field->_boundaries[1] - field->_boundaries[0], field->_boundaries[2] - field->_boundaries[1]);

    field->set_passwordMask(false);
    // A line break is drawn as a space, which keeps the field on one line, and stays a line break
    // in `text`.
    field->set_text("a\nb");
    EXPECT_EQ(field->textObj->text, "a b");
    EXPECT_EQ(field->text, "a\nb");
}

// Four equal letters make one width valid for all of them. A press in the left half of a letter
// puts the caret before it, one in the right half puts it after.
TEST_F(VorpaUIInputTextTest, ClickPlacesTheCaretByCharacterHalves) {
    Field field = addField(100, 100, 200, "wwww");
    // The x where the first letter is drawn on screen. The entries of `_boundaries` are measured
    // from here, so the first of them is also the width of one letter.
    const double left = field->textObj->x + field->textObj->textField->caretX(0);
    const double w = field->_boundaries[0];
    const int32_t y = int32_t(field->behindText->y + 3);
    click(int32_t(left + 0.3 * w), y);
    EXPECT_EQ(field->caretIndex, 0);
    click(int32_t(left + 0.7 * w), y);
    EXPECT_EQ(field->caretIndex, 1);
    // Twenty pixels past the last letter there is no character to halve, so the caret takes the
    // end of the text, 4.
    click(int32_t(left + field->_boundaries[3] + 20), y);
    EXPECT_EQ(field->caretIndex, 4);

    // Shift+click keeps the old caret as the anchor; a drag with the button held selects nothing.
    sdlKey(true, SDLK_LSHIFT, KMOD_LSHIFT);
    // The caret stood at 4 after the click before, so 4 becomes the anchor, and the press at 0.7
    // of the first letter moves the caret to 1.
    click(int32_t(left + 0.7 * w), y);
    // Shift has to be up before the drag, whose press would otherwise extend the selection instead
    // of clearing it.
    sdlKey(false, SDLK_LSHIFT);
    EXPECT_EQ(field->selectIndex, 4);
    EXPECT_EQ(field->caretIndex, 1);
    // The press at 0.3 of the first letter clears the anchor and sets the caret to 0; moving on to
    // the end of the fourth letter changes neither.
    drag(int32_t(left + 0.3 * w), y, int32_t(left + field->_boundaries[3]), y);
    EXPECT_EQ(field->selectIndex, -1);
    EXPECT_EQ(field->caretIndex, 0);
}

// Leaving a field calls its `unfocus` once and puts its caret and anchor back to 0 and -1.
TEST_F(VorpaUIInputTextTest, FocusMovesAndTheLeftFieldResets) {
    Field first = addField(100, 100, 200, "hello");
    Field second = addField(100, 200, 200);
    int32_t unfocused = 0;
    first->unfocus = rt::Value(rt::makeFunction("unfocus", 0, [&](std::span<const rt::Value>) {
        ++unfocused;
        return rt::Value();
    }));
    focus(first);
    // Makes a visible selection first, so that the checks after the move have something to see
    // disappear.
    keys("<S-left>");
    EXPECT_TRUE(first->selection->visible);
    focus(second);
    EXPECT_EQ(unfocused, 1);
    EXPECT_EQ(first->caretIndex, 0);
    EXPECT_EQ(first->selectIndex, -1);
    // The two indices are right as soon as the click is done; what is drawn is checked after one
    // more frame.
    frame();
    EXPECT_FALSE(first->selection->visible);
    EXPECT_FALSE(first->caret->visible);

    // The caret blinks with a period of one second while the field has the keyboard.
    int32_t shown = 0;
    // Adds 1 for each frame that shows the caret. Half of the 60 frames would be 30, and the
    // bounds of 20 and 40 leave room for where in its blink the caret starts. A caret that stayed
    // on or off would give 60 or 0.
    for (int32_t i = 0; i < 60; ++i, frame()) shown += second->caret->visible;
    EXPECT_GT(shown, 20);
    EXPECT_LT(shown, 40);
}

// A focused field whose `unfocus` a script set to something other than a function is destroyed
// without an error, and the keyboard goes with it.
TEST_F(VorpaUIInputTextTest, ADestroyWithAnUncallableUnfocusRaisesNothing) {
    Field field = addField(100, 100, 200, "hello");
    focus(field);
    EXPECT_THROW(rt::setProperty(rt::Value(field), "unfocus", 5), rt::Error) << "a callback field takes only a function";
    // Assigning the C++ member goes past the type check that setting by name has just applied, and
    // so leaves a value that cannot be called for `destroy` to meet.
    field->unfocus = rt::Value(5);
    EXPECT_NO_THROW(rt::callMethod(rt::Value(field), "destroy", {}));
    EXPECT_EQ(VorpaUIInputText::focusOn, nullptr);
}

// For each edit `onChange` runs first, with the old and the new text, and the event follows.
TEST_F(VorpaUIInputTextTest, EditsReportChangesThenEvents) {
    Field field = addField();
    std::vector<std::string> changes;
    field->onChange = rt::Value(rt::makeFunction("onChange", 2, [&](std::span<const rt::Value> a) {
        // The number after the @ is how many events the state had when the callback ran. The first
        // edit shows 0, which proves that its own event had not been sent yet.
        changes.push_back(a[0].toString() + ">" + a[1].toString() + "@" + std::to_string(state->ids.size()));
        return rt::Value();
    }));
    focus(field);
    keys("ab<bs><home><bs><del>");
    // Backspace at the start and Delete at the end report nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{">a@0", "a>ab@1", "ab>a@2", "a>@3"}));
    EXPECT_EQ(state->ids, std::vector<std::string>(4, VorpaUIInputText::CHANGE_EVENT));
    EXPECT_EQ(state->senders.back().as<VorpaUIInputText>(), field.get());

    // Every assignment of the limit reports, cut or not.
    changes.clear();
    // Setting the text from code reports nothing: the first entry in the list below comes from the
    // limit and still counts 4 events.
    field->set_text("abcdef");
    field->set_maxLength(3);
    // A higher limit does not bring back what the lower one cut, so this reports "abc" to "abc".
    field->set_maxLength(10);
    // A negative limit is stored as 0, which means no limit: "abc" stays whole.
    field->set_maxLength(-4);
    EXPECT_EQ(changes, (std::vector<std::string>{"abcdef>abc@4", "abc>abc@5", "abc>abc@6"}));
    EXPECT_EQ(field->maxLength, 0);

    // Turns off the event alone. The typed x still reaches `onChange`, the fourth entry since the
    // list was cleared, while the state stays at 7 events.
    field->broadcastInputTextEvent = false;
    keys("x");
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(state->ids.size(), 7u);
}

TEST_F(VorpaUIInputTextTest, FilterChangesRefilterAndBadModesRaise) {
    Field field = addField(100, 100, 200, "a1B2");
    // The pattern names the characters to remove, not those to keep: of "a1B2" the digits go and
    // "aB" stays. Setting it also switches the filter mode to custom and filters the present text
    // at once.
    field->set_customFilterPattern(rt::make<rt::EReg>("[0-9]", "g"));
    EXPECT_EQ(field->filterMode, VorpaUIInputText::FILTER_CUSTOM);
    EXPECT_EQ(field->text, "aB");
    EXPECT_THROW(field->set_filterMode(9), rt::Error);

    // By name, as scripts reach it: odd values raise script errors at worst.
    const rt::Value self(field);
    field->set_filterMode(0);
    // 1e308 is far beyond a 32-bit integer, so the conversion itself must cope with it.
    EXPECT_NO_THROW(rt::setProperty(self, rt::Name("caretIndex"), rt::Value(1e308)));
    EXPECT_NO_THROW(rt::setProperty(self, rt::Name("selectIndex"), rt::Value(-5)));
    // The code passed here lies above 0x10FFFF, the highest Unicode code point, and has no UTF-8
    // form.
    EXPECT_NO_THROW(rt::callMethod(self, rt::Name("_typeLetter"), std::array<rt::Value, 1>{rt::Value(0x7FFFFFFF)}));
    EXPECT_NO_THROW(rt::callMethod(self, rt::Name("deleteSelection"), {}));
    // Null counts as empty text.
    EXPECT_NO_THROW(rt::setProperty(self, rt::Name("text"), rt::Value()));
    EXPECT_EQ(field->text, "");
    field->onChange = rt::Value(42);
    // Unlike `unfocus` during a destroy, an `onChange` that cannot be called does raise an error,
    // because each assignment of the limit reports to it.
    EXPECT_THROW(field->set_maxLength(1), rt::Error);
    field->destroy();
    // A script may still hold a field after destroying it, so setting its text and updating its
    // caret then must not throw.
    EXPECT_NO_THROW(field->set_text("after"));
    EXPECT_NO_THROW(field->updateCaret());
}

// Carets and anchors that scripts put anywhere edit at the text's ends.
TEST_F(VorpaUIInputTextTest, KeysAfterCaretsOutsideTheText) {
    Field field = addField(100, 100, 200, "one two");
    focus(field);
    // One step beyond either extreme does not fit the type, and 99 is simply past the seven
    // characters.
    for (const int32_t caret : {INT32_MIN, -3, 99, INT32_MAX}) {
        SCOPED_TRACE(caret);
        for (const char* key : {"<left>", "<right>", "<bs>", "<C-bs>", "<C-del>", "<C-left>", "<C-right>", "x"}) {
            // Set again before each key, since the key before may have brought the caret back into
            // the text.
            field->caretIndex = caret;
            // For caret 99 the anchor goes far below 0, so the selection is out of range at both
            // ends; the other carets have none.
            field->selectIndex = caret == 99 ? INT32_MIN : -1;
            EXPECT_NO_THROW(keys(key)) << key;
        }
    }
    EXPECT_LE(field->caretIndex, int32_t(field->text.size()));
}

// A script that points a field's part at the field itself, or at a field whose part leads back
// to it, gets the field's other parts sized once instead of a recursion without end.
TEST_F(VorpaUIInputTextTest, PartsLeadingBackToTheFieldAreSizedOnce) {
    // The drop-down's button picture.
    knowWidgetImages();
    // `innerWidth` is what the inner box must measure after the widget is sized to 100 by 20: 98
    // once the border is taken off, and 30 less for the stepper, whose buttons take their share.
    struct Case {
        const char* className;
        double innerWidth;
    };
    for (const auto& [className, innerWidth] : {Case{"backend.ui.VorpaUIInputText", 98},
                                                Case{"backend.ui.VorpaUIDropDownMenu", 98},
                                                Case{"backend.ui.VorpaUINumericStepper", 68}}) {
        SCOPED_TRACE(className);
        const rt::ClassInfo& info = rt::deref(rt::ClassInfo::byName(className));
        const rt::Value field = info.construct({});
        const rt::Value other = info.construct({});
        // Builds two loops: the field is its own `bg`, and its `caret` is a second widget whose
        // `bg` is the field again. The sizing calls below walk these parts.
        rt::setProperty(field, "bg", field);
        rt::setProperty(field, "caret", other);
        rt::setProperty(other, "bg", field);
        rt::callMethod(field, "setGraphicSize", std::array{rt::Value(100), rt::Value(20)});
        rt::callMethod(field, "updateHitbox", {});
        // The inner box is not in either loop, so its width shows that the remaining parts were
        // still sized.
        EXPECT_DOUBLE_EQ(rt::deref(field.as<VorpaUIInputText>()->behindText).get_width(), innerWidth);
        // With both `bg` links cut, only the field's `caret` still points at the other widget, and
        // no path leads back when they are destroyed.
        rt::setProperty(field, "bg", rt::Value());
        rt::setProperty(other, "bg", rt::Value());
        for (const rt::Value& made : {field, other}) rt::callMethod(made, "destroy", {});
    }
}

TEST_F(VorpaUIInputTextTest, ReachableByNameWithEveryStatic) {
    const rt::ClassInfo* info = rt::ClassInfo::byName("backend.ui.VorpaUIInputText");
    ASSERT_NE(info, nullptr);
    // The list mixes constants, the focus variable and functions, because scripts look all of them
    // up the same way.
    for (const char* name : {"CHANGE_EVENT", "focusOn", "KEY_TILDE", "KEY_ACUTE", "onKeyDown_ignore",
                             "getAccentCharCode", "FILTER_CUSTOM", "ACCENT_TILDE", "CASE_LOWER"})
        EXPECT_NE(info->findStatic(rt::Name(name)), nullptr) << name;
    // 94 is the ASCII code of ^. An accent that does not exist gives 0 rather than an error.
    EXPECT_EQ(VorpaUIInputText::getAccentCharCode(VorpaUIInputText::ACCENT_CIRCUMFLEX), 94);
    EXPECT_EQ(VorpaUIInputText::getAccentCharCode(7), 0);
}

}  // namespace
