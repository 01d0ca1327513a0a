/*
 * Checks the chart editor's note sprites against the chart entries they stand for: a note shares
 * its entry array, so a new time, lane or sustain must show in both. Tests make most sprites
 * through the fixture's note() and marker(), which keep them in one list for teardown to destroy.
 * Type labels and colour palettes sit in static maps shared between notes, so teardown empties
 * these as well. Layout is checked by calling draw() by hand and reading where the tail or label
 * ended up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../GeneratedGame.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "objects/Note.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "states/editors/chart/EventMetaNote.h"
#include "states/editors/chart/MetaNote.h"

namespace {

// The editor's note sprites on the generated note skin.
class MetaNoteTest : public GeneratedGame {
protected:
    // The order matters: the notes go first because they point at the shared labels, then the
    // labels, and the base teardown last, once the sprites made on its game are destroyed.
    void TearDown() override {
        for (const rt::Ref<MetaNote>& note : made) note->destroy();
        made.clear();
        for (const auto& [num, label] : MetaNote::noteTypeTexts->entries())
            if (auto* text = label.as<OrbText>()) text->destroy();
        // The map is static and would carry destroyed labels into the next test;
        // NoteTypeLabelsAreSharedPerNumber also counts its entries and needs it to start empty.
        MetaNote::noteTypeTexts = rt::make<rt::IntMap>();
        Note::globalRgbShaders->items.clear();
        GeneratedGame::TearDown();
    }

    static rt::Ref<rt::Array> entry(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }

    // The lane is the chart's: the sprite gets it modulo 4 while the entry keeps it whole, so lane
    // 5 gives noteData 1 beside an entry of [time, 5, sustain]. The sustain goes into the entry
    // alone. The returned reference survives growth of the list, which moves the Refs and not the
    // note.
    MetaNote& note(double time, int32_t lane, double sustain = 0) {
        made.push_back(rt::make<MetaNote>(time, lane % 4, entry({time, lane, sustain})));
        return *made.back();
    }
    // An event entry has two elements, the time and the list of events, where a note's has three.
    // The list is held by reference, so a test can compare it with the sprite's own.
    EventMetaNote& marker(double time, rt::Ref<rt::Array> events) {
        auto made_ = rt::make<EventMetaNote>(time, entry({time, rt::Value(events)}));
        made.push_back(made_);
        return *made_;
    }
    static rt::Ref<rt::Array> event(const char* name, const char* value1 = "", const char* value2 = "") {
        return entry({name, value1, value2});
    }

    // Holds the sprites for teardown; one made outside note() and marker() has to be added by hand
    // to be destroyed.
    std::vector<rt::Ref<MetaNote>> made;
};

TEST_F(MetaNoteTest, ANewNoteHoldsItsVeryEntry) {
    auto data = entry({1500.0, 6, 0.0});
    // The sprite is given column 2 while the entry says lane 6, so the checks below can tell which
    // of the two each field was filled from.
    auto& sprite = *made.emplace_back(rt::make<MetaNote>(1500, 2, data));
    EXPECT_EQ(sprite.songData.get(), data.get()) << "held, not copied";
    EXPECT_EQ(sprite.chartNoteData, 6) << "the chart lane is the entry's";
    EXPECT_EQ(sprite.noteData, 2);
    EXPECT_DOUBLE_EQ(sprite.strumTime, 1500);
    EXPECT_FALSE(sprite.isEvent);
    // -1 marks a note whose tail has never been sized; the update methods do nothing to such a
    // note.
    EXPECT_DOUBLE_EQ(sprite._lastZoom, -1);

    sprite.setStrumTime(1750);
    EXPECT_DOUBLE_EQ(sprite.strumTime, 1750);
    EXPECT_DOUBLE_EQ(data->get(0).toFloat(), 1750);
}

TEST_F(MetaNoteTest, SustainsSnapToHalfStepsAndSizeTheTail) {
    // A 120 BPM section: 125 ms a step.
    const struct {
        // The sustain is the length rounded to half steps: 93 / 125 is 0.74 steps, nearest 0.5, so
        // 62.5 ms. The tail is steps * 40 * zoom - 20: 250 ms is 2 steps, 80 - 20 = 60, and at
        // zoom 2 it is 160 - 20 = 140. Half a step would leave 0 and comes out as 10, as does an
        // infinite zoom. 20000 ms is held to 128 steps, 16000 ms, while its tail measures all 160:
        // 6400 - 20 = 6380.
        double length, crochet, zoom, sustain, tail;  // tail < 0: no tail made
    } cases[] = {
        {250, 125, 1, 250, 60},       {30, 125, 1, 0, -1},     {100, 125, 1, 125, 20},
        {93, 125, 1, 62.5, 10},       {-40, 125, 1, 0, -1},    {20000, 125, 1, 16000, 6380},
        {250, 125, 2, 250, 140},      {187.5, 125, 1, 187.5, 40}, {300, 150, 0.5, 300, 20},
        {250, 0, 1, 0, -1},           {NAN, 125, 1, 0, -1},    {250, 125, INFINITY, 250, 10},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh note, because a tail once made stays made and would break the
        // null check of the later cases.
        MetaNote& sprite = note(0, 1);
        sprite.setSustainLength(c.length, c.crochet, c.zoom);
        const std::string where = std::to_string(c.length) + " at " + std::to_string(c.crochet) + " zoom " +
                                  std::to_string(c.zoom);
        EXPECT_DOUBLE_EQ(sprite.sustainLength, c.sustain) << where;
        EXPECT_DOUBLE_EQ(sprite.songData->get(2).toFloat(), c.sustain) << where;
        EXPECT_EQ(sprite.get_hasSustain(), c.sustain > 0) << where;
        if (c.tail < 0) {
            // A length that snaps to 0, a step of 0 and a NaN length all end here, with a sustain
            // of 0 and no tail sprite.
            EXPECT_EQ(sprite.sustainSprite, nullptr) << where;
            continue;
        }
        ASSERT_NE(sprite.sustainSprite, nullptr) << where;
        EXPECT_DOUBLE_EQ(sprite.sustainSprite->height, c.tail) << where;
        EXPECT_DOUBLE_EQ(sprite.sustainSprite->width, 8) << where;
        EXPECT_DOUBLE_EQ(sprite.sustainSprite->scrollFactor->x, 0) << where;
    }
}

TEST_F(MetaNoteTest, ATailIsLaidOutAgainOnlyForANewZoomOrStep) {
    MetaNote& sprite = note(0, 0, 250);
    // The entry already holds 250 ms, but neither the constructor nor this call reads it into
    // sustainLength.
    sprite.updateSustainToStepCrochet(125);
    EXPECT_EQ(sprite.sustainSprite, nullptr) << "never sized: nothing";
    EXPECT_DOUBLE_EQ(sprite.sustainLength, 0) << "the length comes only from setSustainLength";

    sprite.setSustainLength(250, 125, 2);
    // Squashes the tail to 1 pixel as a marker: if it is still 1 after the next update, the layout
    // was skipped; 60 shows that it ran again.
    sprite.sustainSprite->setGraphicSize(8, 1);
    sprite.sustainSprite->updateHitbox();
    sprite.updateSustainToZoom(125, 2);
    EXPECT_DOUBLE_EQ(sprite.sustainSprite->height, 1) << "the same zoom changes nothing";
    sprite.updateSustainToZoom(125, 1);
    EXPECT_DOUBLE_EQ(sprite.sustainSprite->height, 60);
    EXPECT_DOUBLE_EQ(sprite._lastZoom, 1);
    // A slower section's step (250 ms) re-snaps the 250 ms sustain to one step at the last zoom.
    sprite.updateSustainToStepCrochet(250);
    EXPECT_DOUBLE_EQ(sprite.sustainLength, 250);
    // One step at zoom 1: 40 - 20 = 20.
    EXPECT_DOUBLE_EQ(sprite.sustainSprite->height, 20);
    EXPECT_DOUBLE_EQ(sprite._lastZoom, 1);
}

TEST_F(MetaNoteTest, DrawingHangsTheTailFromTheHeadAndCentresTheLabel) {
    MetaNote& sprite = note(0, 1);
    // The tail and the label are made before the move, so their positions below can only come from
    // draw().
    sprite.setSustainLength(250, 125);
    sprite.findNoteTypeText(2);
    sprite.x = 300;
    sprite.y = 200;
    sprite.set_alpha(0.5);
    sprite.draw();
    const OrbSprite& tail = *sprite.sustainSprite;
    // Half the tail's 8 pixels is taken off to centre it on the head; its top starts at the head's
    // middle.
    EXPECT_DOUBLE_EQ(tail.x, 300 + sprite.width / 2 - 4);
    EXPECT_DOUBLE_EQ(tail.y, 200 + sprite.height / 2);
    EXPECT_DOUBLE_EQ(tail.alpha, 0.5);
    OrbText& label = *sprite._noteTypeText;
    EXPECT_DOUBLE_EQ(label.x, 300 + sprite.width / 2 - label.get_width() / 2);
    EXPECT_DOUBLE_EQ(label.y, 200 + sprite.height / 2 - label.get_height() / 2);
    EXPECT_DOUBLE_EQ(label.alpha, 0.5);

    // Snapped away, the tail stays made but is neither moved nor drawn.
    sprite.setSustainLength(30, 125);
    ASSERT_NE(sprite.sustainSprite, nullptr);
    EXPECT_FALSE(sprite.get_hasSustain());
    sprite.x = 500;
    sprite.draw();
    // Still measured from 300 although the head is at 500, which shows that draw() skipped the
    // tail.
    EXPECT_DOUBLE_EQ(tail.x, 300 + sprite.width / 2 - 4);
}

TEST_F(MetaNoteTest, NoteTypeLabelsAreSharedPerNumber) {
    MetaNote& first = note(0, 0);
    MetaNote& second = note(100, 5);
    // Finding a label also sets it as the note's own, which the _noteTypeText checks further down
    // rely on.
    const rt::Ref<OrbText> three = first.findNoteTypeText(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->text, "3");
    EXPECT_EQ(second.findNoteTypeText(3), three) << "one label per number";
    EXPECT_EQ(three->get_alignment(), "center");
    EXPECT_EQ(three->borderStyle, OrbTextBorderStyle::SHADOW);
    EXPECT_EQ(three->borderColor, 0xFF000000u);
    EXPECT_DOUBLE_EQ(three->get_fieldWidth(), 40);

    // A negative number stands for a type without a known number and gets a "?" label, kept in the
    // same map under -1.
    const rt::Ref<OrbText> unknown = second.findNoteTypeText(-1);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->text, "?");
    EXPECT_EQ(second._noteTypeText, unknown);
    // Type 0 returns null and also clears the label set just before; without that the note would
    // keep drawing the "?".
    EXPECT_EQ(second.findNoteTypeText(0), nullptr);
    EXPECT_EQ(second._noteTypeText, nullptr) << "the plain type has no label";
    EXPECT_EQ(first._noteTypeText, three);
    // The entries are 3 and -1: asking for 3 twice adds one label, and 0 adds none.
    EXPECT_EQ(MetaNote::noteTypeTexts->size(), 2u);
}

TEST_F(MetaNoteTest, ChangingTheLaneWritesTheEntryAndRecoloursTheNote) {
    MetaNote& sprite = note(0, 2);
    // Lane 5 is column 1 of the second group of four, hence noteData 1 and mustPress false; lanes
    // 0 to 3 set mustPress.
    sprite.changeNoteData(5);
    EXPECT_EQ(sprite.chartNoteData, 5);
    EXPECT_EQ(sprite.songData->get(1).toInt(), 5);
    EXPECT_EQ(sprite.noteData, 1);
    EXPECT_FALSE(sprite.mustPress);
    EXPECT_EQ(sprite.animation->get_name(), "blueScroll");
    EXPECT_EQ(sprite.rgbShader->parent.get(), Note::globalRgbShaders->get(1).as<RGBPalette>())
        << "the shared palette of the new colour lane";
    EXPECT_DOUBLE_EQ(std::max(sprite.width, sprite.height), 40) << "scaled to one cell";

    sprite.changeNoteData(3);
    EXPECT_TRUE(sprite.mustPress);
    EXPECT_EQ(sprite.animation->get_name(), "redScroll");

    // A note with a palette of its own keeps it.
    sprite.rgbShader->cloneOriginal();
    // Cloning gives the note a palette apart from the shared one. The pointer is kept to prove
    // that a lane change swaps the animation but leaves this palette in place.
    const RGBPalette* own = sprite.rgbShader->parent.get();
    sprite.changeNoteData(0);
    EXPECT_EQ(sprite.rgbShader->parent.get(), own);
    EXPECT_EQ(sprite.animation->get_name(), "purpleScroll");
}

// One event is written with its values, several as a count and their names, none as the failsafe
// text. The time is rounded down and not towards zero, which is why -0.5 reads as -1 ms.
TEST_F(MetaNoteTest, EventMarkersNameTheirEvents) {
    const struct {
        double time;
        std::vector<rt::Ref<rt::Array>> events;
        const char* text;
    } cases[] = {
        {1234.7, {event("Hey!", "BF", "0.6")}, "Event: Hey! (1234 ms)\nValue 1: BF\nValue 2: 0.6"},
        {500, {event("A"), event("B"), event("C")}, "3 Events (500 ms):\nA, B, C"},
        {500, {}, "ERROR FAILSAFE"},
        {-0.5, {event("X", "1", "2")}, "Event: X (-1 ms)\nValue 1: 1\nValue 2: 2"},
        {99.9, {event("X", "1", "2")}, "Event: X (99 ms)\nValue 1: 1\nValue 2: 2"},
    };
    for (const auto& c : cases) {
        auto list = rt::make<rt::Array>();
        for (const auto& e : c.events) list->push(rt::Value(e));
        EventMetaNote& sprite = marker(c.time, list);
        EXPECT_EQ(sprite.eventText->text, c.text);
        EXPECT_TRUE(sprite.isEvent);
        EXPECT_EQ(sprite.chartNoteData, -1);
        EXPECT_EQ(sprite.noteData, -1);
        // The same array and not a copy, so an edit made through the sprite reaches the chart
        // entry.
        EXPECT_EQ(sprite.events.get(), list.get());
    }
    // The editor edits the entry's events, then asks for the text again.
    EventMetaNote& edited = marker(10, rt::make<rt::Array>());
    // The list starts empty, so the text before the update is the failsafe one and the check below
    // cannot pass on a stale label.
    edited.events->push(rt::Value(event("Play Animation", "hey", "bf")));
    edited.updateEventText();
    EXPECT_EQ(edited.eventText->text, "Event: Play Animation (10 ms)\nValue 1: hey\nValue 2: bf");
}

TEST_F(MetaNoteTest, AnEventMarkerIsOneCellWideAndNeverHasATail) {
    auto list = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(event("A"))});
    EventMetaNote& sprite = marker(300, list);
    EXPECT_DOUBLE_EQ(sprite.width, 40) << "the icon, or the placeholder where it is missing";
    EXPECT_DOUBLE_EQ(sprite.eventText->get_fieldWidth(), 400);
    EXPECT_EQ(sprite.eventText->get_alignment(), "right");

    sprite.setSustainLength(1000, 125);
    EXPECT_EQ(sprite.sustainSprite, nullptr);
    EXPECT_FALSE(sprite.get_hasSustain());
    // A plain note stores its sustain at index 2, as the snapping test shows. On an event entry
    // that would add a third element and change its shape in the chart.
    EXPECT_EQ(sprite.songData->length(), 2) << "the entry gains no sustain element";

    // The label follows the marker's height and alpha, unless hidden.
    sprite.y = 100;
    sprite.set_alpha(0.25);
    sprite.draw();
    EXPECT_DOUBLE_EQ(sprite.eventText->y, 100 + sprite.height / 2 - sprite.eventText->get_height() / 2);
    EXPECT_DOUBLE_EQ(sprite.eventText->alpha, 0.25);
    sprite.eventText->visible = false;
    sprite.y = 400;
    sprite.draw();
    // The marker is at 400 by now, but a hidden label is not laid out and keeps the place it got
    // at 100.
    EXPECT_DOUBLE_EQ(sprite.eventText->y, 100 + sprite.height / 2 - sprite.eventText->get_height() / 2);
}

// A label drawn in a later frame than another takes that one's picture instead of making its
// own, and shows its own text in it; labels drawn in the same frame keep theirs.
TEST_F(MetaNoteTest, EventLabelsPassTheirPicturesOnFromFrameToFrame) {
    ASSERT_TRUE(OrbG::game);
    // The tick count tells the labels which frame they are drawn in. The test moves it by hand and
    // puts it back at the end.
    const int32_t ticks = OrbG::game->ticks;
    const auto single = [&](double time, const char* name) {
        return &marker(time, rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(event(name, "BF", "0.6"))}));
    };
    // The pixels of a marker's label, and of a label of the same text drawn into its own picture.
    const auto pixelsOf = [](OrbText& text) {
        // Forces any pending redraw first, so the pixels read belong to the label's present text.
        text.regenGraphic();
        const platform::BitmapData& b = *text.graphic->bitmap;
        std::vector<uint32_t> out;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, y));
        return out;
    };
    // Gives the reference picture: a new marker of the same time and name, whose label has not
    // taken over another's picture.
    const auto alone = [&](double time, const char* name) { return pixelsOf(*single(time, name)->eventText); };

    EventMetaNote* first = single(10, "Hey!");
    // The times differ so that the texts do, (10 ms) against (3010 ms); a picture handed on
    // without being redrawn would fail the pixel comparison.
    EventMetaNote* second = single(3010, "Hey!");
    OrbG::game->ticks = ticks + 100;
    first->draw();
    const rt::Ref<OrbGraphic> picture = first->eventText->graphic;
    ASSERT_TRUE(picture);

    OrbG::game->ticks = ticks + 200;
    second->draw();
    EXPECT_EQ(second->eventText->graphic, picture);
    EXPECT_EQ(pixelsOf(*second->eventText), alone(3010, "Hey!"));
    // The label that gave its picture away holds none until it is drawn again, so two labels never
    // show one picture at once.
    EXPECT_EQ(first->eventText->graphic, nullptr);

    // The first comes back: it takes the second's picture again, then a third label in the same
    // frame makes its own.
    OrbG::game->ticks = ticks + 300;
    first->draw();
    EXPECT_EQ(first->eventText->graphic, picture);
    EXPECT_EQ(pixelsOf(*first->eventText), alone(10, "Hey!"));
    EventMetaNote* third = single(6010, "Other");
    third->draw();
    ASSERT_TRUE(third->eventText->graphic);
    // The first label was drawn at this same tick, so its picture is in use and may not be taken.
    EXPECT_NE(third->eventText->graphic, picture);
    EXPECT_EQ(first->eventText->graphic, picture);
    EXPECT_EQ(pixelsOf(*third->eventText), alone(6010, "Other"));
    OrbG::game->ticks = ticks;
}

TEST_F(MetaNoteTest, ScriptsMakeAndDriveTheSpritesByName) {
    const rt::ClassInfo* meta = rt::ClassInfo::byName("states.editors.content.MetaNote");
    const rt::ClassInfo* event = rt::ClassInfo::byName("states.editors.content.EventMetaNote");
    ASSERT_NE(meta, nullptr);
    ASSERT_NE(event, nullptr);
    // Without an entry or a usable step the sprites still behave.
    const rt::Value nulls[] = {rt::Value(), rt::Value(), rt::Value()};
    const rt::Value bare = meta->construct(nulls);
    ASSERT_NE(bare.as<MetaNote>(), nullptr);
    // Made through the class and not the fixture, so it is added to the list here for teardown.
    made.emplace_back(bare.as<MetaNote>());
    const rt::Value lane[] = {rt::Value(1e308)};
    rt::callMethod(bare, "changeNoteData", lane);
    // Dividing such a length by such a step overflows to infinity, and the zoom is negative
    // besides. The calls only have to come back, with the script property and the C++ getter
    // agreeing on the result.
    const rt::Value sustain[] = {rt::Value(1e308), rt::Value(1e-308), rt::Value(-1e308)};
    rt::callMethod(bare, "setSustainLength", sustain);
    rt::callMethod(bare, "draw", {});
    EXPECT_EQ(rt::getProperty(bare, "hasSustain").toBool(), made.back()->get_hasSustain());

    const rt::Value marker = event->construct(nulls);
    ASSERT_NE(marker.as<EventMetaNote>(), nullptr);
    made.emplace_back(marker.as<EventMetaNote>());
    // A null entry has no event list and reads like an empty one.
    EXPECT_EQ(marker.as<EventMetaNote>()->eventText->text, "ERROR FAILSAFE");
}

}  // namespace
