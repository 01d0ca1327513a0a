// The chart editor's selection and the Note and Events pages that show it.
#include <gtest/gtest.h>

#include "ChartEditorGame.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "platform/geom/ColorTransformObject.h"
#include "runtime/Json.h"

namespace {

rt::Ref<rt::Array> list(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }

class ChartingStateSelection : public ChartEditorGame {
protected:
    void SetUp() override {
        ChartEditorGame::SetUp();
        PlayState::SONG = rt::Json::parse(kFourSections);
        editor = open(rt::make<ChartingState>());
        ASSERT_NE(editor, nullptr);
        // The inspector's widgets, as the Note and Events pages make them.
        editor->strumTimeStepper = standIn<VorpaUINumericStepper>(0, 0, 1, 0, -99999, 99999, 3);
        editor->susLengthStepper = standIn<VorpaUINumericStepper>(0, 0, 1, 0, 0, 4800, 3);
        editor->noteTypes = list({"", "Alt Animation", "Hurt Note"});
        editor->noteTypeDropDown = standIn<VorpaUIDropDownMenu>(0, 0, editor->noteTypes);
        editor->eventsList = ChartingState::defaultEvents;
        auto eventNames = rt::make<rt::Array>();
        for (const rt::Value& pair : editor->eventsList->items) eventNames->push(pair.asArray()->get(0));
        editor->eventDropDown = standIn<VorpaUIDropDownMenu>(0, 0, eventNames);
        editor->value1InputText = standIn<VorpaUIInputText>();
        editor->value2InputText = standIn<VorpaUIInputText>();
        editor->selectedEventText = standIn<OrbText>();
    }
    MetaNote* noteAt(double time) const {
        for (const rt::Value& item : editor->notes->items)
            if (MetaNote* note = item.as<MetaNote>(); note->strumTime == time) return note;
        return nullptr;
    }
    EventMetaNote* marker() const { return editor->events->get(0).as<EventMetaNote>(); }
    void select(std::initializer_list<MetaNote*> sprites) {
        editor->selectedNotes = rt::make<rt::Array>();
        for (MetaNote* sprite : sprites) editor->selectedNotes->push(sprite);
        editor->forceDataUpdate = false;
        editor->onSelectNote();
    }
    ChartingState* editor = nullptr;
};

TEST_F(ChartingStateSelection, OneNoteFillsTheNotePage) {
    select({noteAt(3000)});
    EXPECT_EQ(editor->strumTimeStepper->value, 3000);
    EXPECT_EQ(editor->noteTypeDropDown->selectedIndex, 2);
    EXPECT_TRUE(editor->forceDataUpdate);
    noteAt(2399)->set_noteType("Not Listed");
    select({noteAt(2399)});
    EXPECT_EQ(editor->susLengthStepper->value, 300);
    EXPECT_EQ(editor->susLengthLastVal, 300);
    EXPECT_EQ(editor->noteTypeDropDown->selectedIndex, 0) << "a type missing from the list selects the first";
}

TEST_F(ChartingStateSelection, SeveralSpritesEmptyTheFields) {
    editor->value1InputText->set_text("a");
    editor->eventDropDown->set_selectedIndex(3);
    select({noteAt(600), noteAt(2399)});
    EXPECT_EQ(editor->susLengthStepper->min, -4800);
    EXPECT_EQ(editor->susLengthStepper->value, 0);
    EXPECT_EQ(editor->susLengthLastVal, 0);
    EXPECT_EQ(editor->strumTimeStepper->value, 600);
    // Both lists begin with the empty name, which is what they show now.
    EXPECT_EQ(editor->noteTypeDropDown->text, "");
    EXPECT_EQ(editor->eventDropDown->text, "");
    EXPECT_EQ(editor->value1InputText->text, "");
    EXPECT_EQ(editor->value2InputText->text, "");
}

TEST_F(ChartingStateSelection, AMarkerShowsItsSelectedEvent) {
    struct Case {
        int32_t selected;
        int32_t clamped;
        std::string line;
        std::string name;
        std::string value1;
    };
    for (const Case& c : {Case{7, 1, "Selected Event: 2 / 2", "Set GF Speed", "2"},
                          Case{-4, 0, "Selected Event: 1 / 2", "Hey!", "BF"}}) {
        editor->curEventSelected = c.selected;
        select({marker()});
        EXPECT_EQ(editor->curEventSelected, c.clamped);
        EXPECT_EQ(editor->selectedEventText->text, c.line);
        EXPECT_TRUE(editor->selectedEventText->visible);
        EXPECT_EQ(*editor->eventDropDown->selectedLabel, c.name);
        EXPECT_EQ(editor->value1InputText->text, c.value1);
        EXPECT_EQ(editor->strumTimeStepper->value, 1200);
    }
}

TEST_F(ChartingStateSelection, AnEmptyOrUnknownEventLeavesTheFields) {
    marker()->events->items.clear();
    editor->value1InputText->set_text("kept");
    select({marker()});
    EXPECT_EQ(editor->curEventSelected, -1);
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: 0 / 0");
    EXPECT_EQ(editor->value1InputText->text, "kept");

    marker()->events->push(list({"Made Up", "v1", "v2"}));
    editor->curEventSelected = 0;
    editor->eventDropDown->set_selectedIndex(5);
    select({marker()});
    EXPECT_EQ(editor->eventDropDown->selectedIndex, 5);
    EXPECT_EQ(editor->value1InputText->text, "v1");
    EXPECT_EQ(editor->value2InputText->text, "v2");
}

TEST_F(ChartingStateSelection, TheEventLineHidesForAnythingButOneMarker) {
    select({marker()});
    ASSERT_TRUE(editor->selectedEventText->visible);
    for (const auto& sprites : {std::vector<MetaNote*>{noteAt(600)}, std::vector<MetaNote*>{marker(), noteAt(600)},
                                std::vector<MetaNote*>{}}) {
        editor->selectedEventText->set_visible(true);
        editor->selectedNotes = rt::make<rt::Array>();
        for (MetaNote* sprite : sprites) editor->selectedNotes->push(sprite);
        editor->updateSelectedEventText();
        EXPECT_FALSE(editor->selectedEventText->visible) << sprites.size();
    }
}

TEST_F(ChartingStateSelection, ClearingRestoresTheLookAndSkipsDestroyedSprites) {
    MetaNote* kept = noteAt(600);
    MetaNote* gone = noteAt(2400);
    // Never tinted: its colour transform may not be made yet.
    MetaNote* plain = noteAt(3000);
    kept->colorTransform->redMultiplier = kept->colorTransform->greenMultiplier = 0.5;
    select({kept, gone, plain});
    gone->destroy();
    plain->dirty = false;
    editor->forceDataUpdate = false;
    editor->resetSelectedNotes();
    EXPECT_EQ(editor->selectedNotes->length(), 0);
    EXPECT_EQ(kept->colorTransform->redMultiplier, 1);
    EXPECT_EQ(kept->colorTransform->greenMultiplier, 1);
    EXPECT_TRUE(plain->dirty);
    EXPECT_EQ(plain->useColorTransform, plain->alpha != 1 || plain->color != 0xFFFFFF);
    EXPECT_EQ(plain->colorTransform->redMultiplier, 1);
    EXPECT_TRUE(editor->forceDataUpdate);
}

TEST_F(ChartingStateSelection, SelectedSpritesPulseEachFrame) {
    select({noteAt(600), marker()});
    frame();
    EXPECT_GT(editor->noteSelectionSine, 0);
    const double m = noteAt(600)->colorTransform->redMultiplier;
    EXPECT_LT(m, 1);
    EXPECT_GE(m, 0.5);
    EXPECT_EQ(marker()->colorTransform->blueMultiplier, m);
    editor->resetSelectedNotes();
    frame();
    EXPECT_EQ(editor->noteSelectionSine, 0);
}

}  // namespace
