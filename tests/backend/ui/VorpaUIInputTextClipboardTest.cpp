// Copy, cut and paste through the system clipboard. SDL's offscreen driver has no system
// clipboard (SDL then keeps the text within the program, and where it cannot these cases skip);
// tests/CMakeLists.txt runs them again on an X display (Xvfb), through the real X selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventLog.h"
#include "backend/ui/VorpaUIInputText.h"
#include "platform/app/Clipboard.h"

namespace {

using Field = rt::Ref<VorpaUIInputText>;

class VorpaUIInputTextClipboardTest : public WidgetKeys {
protected:
    void SetUp() override {
        WidgetKeys::SetUp();
        if (!platform::Clipboard::setText("probe")) GTEST_SKIP() << "SDL has no clipboard here";
        VorpaUIInputText::focusOn = nullptr;
        state = enterState(rt::make<EventLogState>());
        field = rt::make<VorpaUIInputText>(100, 100, 200);
        state->add(field.get());
        click(int32_t(field->behindText->x + 150), int32_t(field->behindText->y + 3));
    }
    void TearDown() override {
        VorpaUIInputText::focusOn = nullptr;
        WidgetKeys::TearDown();
    }

    rt::Ref<EventLogState> state;
    Field field;
};

TEST_F(VorpaUIInputTextClipboardTest, SelectAllCopyThenPaste) {
    keys("abc<C-a><C-c>");
    EXPECT_EQ(platform::Clipboard::text(), "abc");
    EXPECT_EQ(field->selectIndex, 0);
    keys("<end><C-v>");
    EXPECT_EQ(field->text, "abcabc");
    EXPECT_EQ(field->caretIndex, 6);
}

TEST_F(VorpaUIInputTextClipboardTest, CutRemovesTheSelectionWithOneReport) {
    keys("hello<S-left><S-left>");
    const size_t before = state->ids.size();
    keys("<C-x>");
    EXPECT_EQ(platform::Clipboard::text(), "lo");
    EXPECT_EQ(field->text, "hel");
    EXPECT_EQ(state->ids.size(), before + 1);
    // A paste over a selection replaces it.
    keys("<S-home><C-v>");
    EXPECT_EQ(field->text, "lo");
    EXPECT_EQ(field->caretIndex, 2);
}

// A masked field's text stays off the clipboard: copy and cut leave it as it was, and the text too.
TEST_F(VorpaUIInputTextClipboardTest, AMaskedFieldIsNeverCopiedOrCut) {
    platform::Clipboard::setText("before");
    field->set_passwordMask(true);
    keys("secret<C-a><C-c>");
    EXPECT_EQ(platform::Clipboard::text(), "before");
    keys("<C-x>");
    EXPECT_EQ(platform::Clipboard::text(), "before");
    EXPECT_EQ(field->text, "secret");
}

TEST_F(VorpaUIInputTextClipboardTest, PasteGoesThroughFilterAndLimit) {
    field->set_filterMode(VorpaUIInputText::FILTER_DIGITS);
    ASSERT_TRUE(platform::Clipboard::setText("12a"));
    keys("<C-v>");
    EXPECT_EQ(field->text, "12");
    // The caret lands after what went in.
    EXPECT_EQ(field->caretIndex, 2);

    field->set_maxLength(5);
    ASSERT_TRUE(platform::Clipboard::setText("3456789"));
    keys("<home><C-v>");
    EXPECT_EQ(field->text, "34512");
    EXPECT_EQ(field->caretIndex, 3);
}

TEST_F(VorpaUIInputTextClipboardTest, EmptyClipboardPastesNothing) {
    keys("ab");
    ASSERT_TRUE(platform::Clipboard::setText(""));
    const size_t before = state->ids.size();
    keys("<C-v>");
    EXPECT_EQ(field->text, "ab");
    EXPECT_EQ(state->ids.size(), before);
}

// A megabyte pasted into a field without a limit of its own goes in up to the paste limit, so
// that the edits after it stay short; the caret stays inside the field, the text scrolled to it.
TEST_F(VorpaUIInputTextClipboardTest, MegabytePasteStopsAtThePasteLimit) {
    std::string big(1 << 20, 'x');
    for (size_t i = 0; i < big.size(); i += 97) big[i] = ' ';
    ASSERT_TRUE(platform::Clipboard::setText(big));
    keys("ab<left><C-v>");
    constexpr size_t limit = 32767;
    EXPECT_EQ(field->text, "a" + big.substr(0, limit - 2) + "b");
    EXPECT_EQ(field->caretIndex, int32_t(limit - 1));
    EXPECT_EQ(field->_boundaries.size(), limit);
    EXPECT_EQ(traces, std::vector<std::string>{"Pasted text cut to fit a text field of at most 32767 characters"});
    EXPECT_LE(field->caret->x, field->behindText->x + field->behindText->get_width());
    EXPECT_GE(field->caret->x, field->behindText->x);
    keys("<home><del>y");
    EXPECT_EQ(field->text.substr(0, 2), "y" + big.substr(0, 1));

    // With a limit of its own, only what fits goes in.
    field->set_text("");
    field->set_maxLength(10);
    keys("<C-v>");
    EXPECT_EQ(field->text, big.substr(0, 10));
}

}  // namespace
