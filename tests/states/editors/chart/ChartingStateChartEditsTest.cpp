// Edits of the chart's fields through the pages and keys as undo steps: every control of the
// pages that changes the chart makes one step of its own name, a run of edits of one control
// makes one step, and undoing and redoing it brings the chart and what the page shows back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "ChartMenusGame.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Json.h"
#include "states/editors/content/Prompt.h"

namespace {

class ChartingStateChartEditsTest : public ChartMenusGame {
protected:
    // The generated song with two events in its second section, shown.
    void open() {
        Song::loadFromJson("nocturnal-protocol", "nocturnal-protocol");
        const auto entry = [](double time, const char* name, const char* value) {
            auto event = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(name), rt::Value(value), rt::Value("")});
            return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                rt::Value(time), rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(event)}))}));
        };
        rt::setField(PlayState::SONG, "events",
                     rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{entry(1875, "Hey!", "BF"), entry(2500, "Hey!", "GF")})));
        OrbTransitionableState::skipNextTransIn = true;
        OrbTransitionableState::skipNextTransOut = true;
        editor = enterState(rt::make<ChartingState>());
        frames(3);
        if (OrbSound* music = OrbG::sound->music.get()) music->set_time(editor->cachedSectionTimes->get(1).toFloat() + 1);
        editor->loadSection(1);
        frame();
    }
    // The chart as a save writes it.
    std::string chart() const {
        editor->updateChartData();
        return rt::Json::stringify(PlayState::SONG);
    }
    std::string output() const { return editor->outputTxt->text; }
    // The first shown note or event marker, the only one selected.
    void selectFirstShown(bool marker) {
        editor->resetSelectedNotes();
        for (const rt::Value& v : editor->curRenderedNotes->members->items)
            if (MetaNote* sprite = v.as<MetaNote>(); sprite && sprite->isEvent == marker) {
                editor->selectedNotes->push(v);
                break;
            }
        ASSERT_EQ(editor->selectedNotes->length(), 1);
        editor->onSelectNote();
        frame();
    }
    // Lets go of the keyboard with a click on the pages' empty lower corner.
    void unfocus() {
        VorpaUIBox& box = *editor->mainBox;
        click(static_cast<int32_t>(box.x + box.get_width() - 6), static_cast<int32_t>(box.y + box.get_height() - 6));
    }

    // What a control of the pages shows, and the edit a user makes with it: a stepper pressed
    // twice, a field typed into letter by letter, a box ticked, another entry of a list picked.
    struct Control {
        std::string name;
        std::function<std::string()> shown;
        std::function<void()> use;
    };
    std::vector<Control> controlsOf(const char* page) {
        std::vector<Control> found;
        for (const rt::Value& member : editor->mainBox->getTab(page)->menu->get_members()->items) {
            if (auto* stepper = member.as<VorpaUINumericStepper>()) {
                found.push_back({"stepper at " + at(*stepper), [stepper] { return rt::Value(stepper->value).toString(); }, [this, stepper] {
                                     pressPlus(*stepper);
                                     pressPlus(*stepper);
                                 }});
            } else if (auto* list = member.as<VorpaUIDropDownMenu>()) {
                found.push_back({"list at " + at(*list), [list] { return list->selectedLabel.value_or("-"); }, [this, list] {
                                     // The first entry the opened list shows that is not the picked one.
                                     clickOn(*list->button);
                                     for (const rt::Value& entry : list->_items->items) {
                                         auto* item = entry.as<VorpaUIDropDownItem>();
                                         if (!item || !item->visible || item->label.value_or("").empty() ||
                                             item->label == list->selectedLabel.value_or(""))
                                             continue;
                                         click(static_cast<int32_t>(item->x + 20), static_cast<int32_t>(item->y + 3));
                                         break;
                                     }
                                     unfocus();
                                 }});
            } else if (auto* field = member.as<VorpaUIInputText>()) {
                found.push_back({"field at " + at(*field), [field] { return field->text; }, [this, field] {
                                     click(static_cast<int32_t>(field->behindText->x + field->behindText->get_width() - 3),
                                           static_cast<int32_t>(field->behindText->y + 3));
                                     keys("ab");
                                     unfocus();
                                 }});
            } else if (auto* box = member.as<VorpaUICheckBox>()) {
                found.push_back({"box " + box->text->text, [box] { return std::string(box->checked ? "on" : "off"); },
                                 [this, box] { tick(*box); }});
            }
        }
        return found;
    }
    static std::string at(const OrbObject& widget) {
        return rt::Value(widget.x).toString() + "," + rt::Value(widget.y).toString();
    }
};

// Every control of every page, used as a user does: one that changes the chart makes one undo
// step of its own name, whose undo gives back the chart and what the page showed and whose redo
// makes the edit again; one that does not records nothing.
TEST_F(ChartingStateChartEditsTest, EveryControlThatEditsTheChartIsOneUndoStepOfItsOwnName) {
    struct Page {
        const char* name;
        std::function<void()> select;  // what the page's controls edit
    };
    const Page pages[] = {
        {"Charting", [] {}},
        {"Data", [] {}},
        {"Events", [this] { selectFirstShown(true); }},
        {"Note", [this] { selectFirstShown(false); }},
        {"Section", [] {}},
        {"Song", [] {}},
    };
    open();
    std::set<std::string> stepNames;
    for (const Page& page : pages) {
        page.select();
        openPage(page.name);
        int32_t editing = 0;
        for (const Control& control : controlsOf(page.name)) {
            SCOPED_TRACE(std::string(page.name) + ": " + control.name);
            const std::string before = chart(), shownBefore = control.shown();
            // The steps an edit keeps: those not undone.
            const int32_t steps = editor->undoActions->length() - editor->currentUndo;
            control.use();
            const std::string after = chart(), shownAfter = control.shown();
            if (after == before) {
                EXPECT_EQ(editor->undoActions->length() - editor->currentUndo, steps) << "nothing changed, nothing recorded";
                continue;
            }
            ++editing;
            ASSERT_EQ(editor->undoActions->length(), std::min(steps + 1, 15)) << "the whole edit is one step";
            keys("<C-z>");
            const std::string undone = output();
            ASSERT_EQ(undone.rfind("Undo #1: ", 0), 0u) << undone;
            EXPECT_TRUE(stepNames.insert(undone.substr(9)).second) << undone << " names another control's step too";
            EXPECT_EQ(chart(), before);
            EXPECT_EQ(control.shown(), shownBefore);
            keys("<C-y>");
            EXPECT_EQ(output(), "Redo #1: " + undone.substr(9));
            EXPECT_EQ(chart(), after);
            EXPECT_EQ(control.shown(), shownAfter);
            // Back to the chart as it was for the next control.
            keys("<C-z>");
            ASSERT_EQ(chart(), before);
        }
        EXPECT_EQ(editing > 0, std::string(page.name) != "Charting") << page.name << ": the controls that edit the chart";
    }
}

// Q and E change the selected sustains as the Note page's stepper does: a run of presses is one
// step, which the stepper's presses right after join.
TEST_F(ChartingStateChartEditsTest, SustainKeysAndTheStepperMakeOneStep) {
    open();
    selectFirstShown(false);
    openPage("Note");
    const std::string before = chart();
    const double length = editor->susLengthStepper->value;
    const int32_t steps = editor->undoActions->length();
    keys("eee");
    keys("q");
    pressPlus(*editor->susLengthStepper);
    const double edited = editor->susLengthStepper->value;
    EXPECT_GT(edited, length);
    EXPECT_EQ(editor->undoActions->length(), std::min(steps + 1, 15));
    keys("<C-z>");
    EXPECT_EQ(output(), "Undo #1: Sustain Length");
    EXPECT_EQ(chart(), before);
    EXPECT_EQ(editor->susLengthStepper->value, length);
    keys("<C-y>");
    EXPECT_EQ(editor->susLengthStepper->value, edited);
    EXPECT_NEAR(editor->selectedNotes->get(0).as<MetaNote>()->sustainLength, edited, 0.05) << "the remade note is the selected one";
}

// The Events page's "+" and "-" add an event to the selected marker and take one away, each one
// step; the marker is shown as the step leaves it.
TEST_F(ChartingStateChartEditsTest, AddingAndRemovingAMarkersEventsAreSteps) {
    open();
    selectFirstShown(true);
    openPage("Events");
    const auto pressed = [this](const char* label) {
        for (const rt::Value& v : editor->mainBox->getTab("Events")->menu->get_members()->items)
            if (auto* b = v.as<VorpaUIButton>(); b && b->label == label) clickOn(*b);
    };
    const std::string one = chart(), shownOne = editor->selectedEventText->text;
    pressed("+");
    const std::string two = chart(), shownTwo = editor->selectedEventText->text;
    ASSERT_NE(two, one);
    EXPECT_EQ(shownTwo, "Selected Event: 2 / 2");
    pressed("-");
    EXPECT_EQ(chart(), one);
    keys("<C-z>");
    EXPECT_EQ(output(), "Undo #1: Remove Event");
    EXPECT_EQ(chart(), two);
    keys("<C-z>");
    EXPECT_EQ(output(), "Undo #2: Add Event");
    EXPECT_EQ(chart(), one);
    EXPECT_EQ(editor->selectedEventText->text, shownOne);
    keys("<C-y>");
    EXPECT_EQ(chart(), two);
    EXPECT_TRUE(editor->selectedEventText->text.ends_with(" / 2")) << editor->selectedEventText->text;
}

// A change of tempo re-times the notes as one step and keeps the history before it: undone, the
// notes are back at their times and the earlier steps undo as they did.
TEST_F(ChartingStateChartEditsTest, ATempoStepKeepsTheHistoryBeforeIt) {
    open();
    const std::string original = chart();
    selectFirstShown(false);
    openPage("Note");
    pressPlus(*editor->susLengthStepper);
    const std::string sustained = chart();
    openPage("Song");
    pressPlus(*editor->bpmStepper);
    ASSERT_NE(chart(), sustained);
    keys("<C-z>");
    EXPECT_EQ(output(), "Undo #1: BPM");
    EXPECT_EQ(chart(), sustained);
    keys("<C-z>");
    EXPECT_EQ(output(), "Undo #2: Sustain Length");
    EXPECT_EQ(chart(), original);
}

// A tempo that makes the chart longer than its song would cut the sections past the song's end
// with their notes: the editor asks first. Cancel leaves the chart as it was; OK makes the cut one
// step, whose undo gives back every note and the view the edit was made in.
TEST_F(ChartingStateChartEditsTest, ATempoThatCutsNotesAsksFirstAndItsUndoBringsThemAllBack) {
    open();
    const std::string before = chart();
    const int32_t notes = editor->notes->length(), section = editor->curSec;
    const double position = Conductor::songPosition;
    const int32_t steps = editor->undoActions->length();
    openPage("Song");
    const auto typeTempo = [&] {
        retype(*editor->bpmStepper, "40");
        frames(10);
        ASSERT_NE(dynamic_cast<Prompt*>(editor->subState.get()), nullptr) << "the cut is asked about";
        EXPECT_TRUE(chart() == before) << "nothing is cut before the answer";
    };
    typeTempo();
    click(740, 400);  // Cancel
    frames(2);
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_TRUE(chart() == before);
    EXPECT_EQ(editor->bpmStepper->value, rt::getField(PlayState::SONG, "bpm").toFloat());
    EXPECT_EQ(editor->undoActions->length(), steps);

    typeTempo();
    click(540, 400);  // the cut
    frames(2);
    const std::string cut = chart();
    ASSERT_LT(editor->notes->length(), notes);
    EXPECT_EQ(editor->bpmStepper->value, 40);
    keys("<C-z>");
    EXPECT_EQ(output(), "Undo #1: BPM");
    EXPECT_TRUE(chart() == before);
    EXPECT_EQ(editor->notes->length(), notes);
    EXPECT_EQ(editor->curSec, section) << "the view is back where the edit was made";
    EXPECT_DOUBLE_EQ(Conductor::songPosition, position);
    frames(2);
    EXPECT_EQ(editor->curSec, section);
    keys("<C-y>");
    EXPECT_TRUE(chart() == cut);
    keys("<C-z>");
    EXPECT_TRUE(chart() == before);
}

}  // namespace
