/*
 * Checks the receptor arrows that notes travel towards: their skin, animations, palette, placement
 * and use from scripts. A receptor picks its texture from the chart and settings while it is
 * constructed, so each test writes the sheets and sets the chart, skin or stage style first. After
 * that playAnim switches the animation, re-centres the frame and turns the palette on or off,
 * while update runs the countdown that leads back to "static". The last tests let a note follow a
 * receptor and drive one by name.
 */
#include <gtest/gtest.h>

#include "NoteArtContent.h"
#include "backend/Conductor.h"
#include "objects/StrumNote.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"

namespace {

// Writes the two forms of receptor art, named frames and a plain grid, and reads back which
// animation and shader a receptor uses.
class StrumNoteTest : public NoteArtContent {
protected:
    // The receptor sheet: idle arrows 20 wide, press frames 24, confirm frames `confirmSize`.
    static void receptorSheet(const std::string& key, int32_t confirmSize = 30) {
        // The three frame sizes differ, so a wrong centring or a wrong animation shows up in the
        // measured offsets.
        std::vector<Frame> frames;
        for (const char* arrow : {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"})
            frames.push_back({std::string(arrow) + "0000", 20, 20});
        // Press and confirm get two frames each, which lets a test see an animation advance and
        // restart.
        for (const char* word : {"left", "down", "up", "right"})
            for (const char* n : {"0000", "0001"}) {
                frames.push_back({std::string(word) + " press" + n, 24, 24});
                frames.push_back({std::string(word) + " confirm" + n, confirmSize, confirmSize});
            }
        sheet(key, frames);
    }
    // The pixel sheet: a grid of 4 × 5 cells of 10 pixels.
    static void pixelSheet(const std::string& key) {
        folder("mods/images/pixelUI/noteSkins");
        // Four columns stand for the lanes. Cells are numbered row by row, so the cell below cell
        // n is n + 4.
        platform::BitmapData(40, 50, true, 0xFFFFFFFF).savePng("mods/images/pixelUI/" + key + ".png");
    }
    static std::string current(const StrumNote& s) { return s.animation->get_name().value_or("<none>"); }
    // Whether the receptor draws through its palette.
    static bool paletteOn(const StrumNote& s) { return s.shader && s.shader == s.rgbShader->parent->shader; }
};

TEST_F(StrumNoteTest, ThePaletteShowsWhileArrowsArePressedOrConfirmed) {
    receptorSheet("noteSkins/NOTE_assets");
    for (const bool disabled : {false, true}) {
        PlayState::SONG = chart({{"disableNoteRGB", disabled}});
        auto strum = rt::make<StrumNote>(0, 0, 1, 1);
        EXPECT_EQ(current(*strum), "static");
        EXPECT_FALSE(paletteOn(*strum));
        // "static" sits between two confirms so the palette is seen going off and coming back;
        // "missing" must keep the state left by the confirm before it.
        for (const char* anim : {"confirm", "pressed", "static", "confirm", "missing"}) {
            strum->playAnim(anim, true);
            const bool shown = std::string(anim) == "static" ? false : !disabled;
            EXPECT_EQ(paletteOn(*strum), shown) << anim << " disabled " << disabled;
        }
        EXPECT_EQ(current(*strum), "confirm");  // an unknown name changes nothing
    }
}

TEST_F(StrumNoteTest, EachAnimationIsCentredOnTheScaledIdleHitbox) {
    receptorSheet("noteSkins/NOTE_assets");
    auto strum = rt::make<StrumNote>(0, 0, 2, 0);
    EXPECT_DOUBLE_EQ(strum->scale->x, 0.7);
    // The hitbox is the 20 pixel idle frame at scale 0.7, which is 14.
    EXPECT_DOUBLE_EQ(strum->width, 14);
    EXPECT_EQ(strum->animation->getByName("static")->frames->length(), 1);
    EXPECT_EQ(strum->animation->getByName("confirm")->frameRate, 24);
    EXPECT_FALSE(strum->animation->getByName("confirm")->looped);
    struct Case {
        const char* anim;
        double offset, origin;
    };
    // The offset is half the difference between the unscaled frame and the 14 pixel hitbox: (20 -
    // 14) / 2 = 3, (24 - 14) / 2 = 5 and (30 - 14) / 2 = 8. The origin is half the frame.
    for (const Case& c : {Case{"static", 3, 10}, Case{"pressed", 5, 12}, Case{"confirm", 8, 15}}) {
        strum->playAnim(c.anim);
        EXPECT_DOUBLE_EQ(strum->offset->x, c.offset) << c.anim;
        EXPECT_DOUBLE_EQ(strum->offset->y, c.offset) << c.anim;
        EXPECT_DOUBLE_EQ(strum->origin->x, c.origin) << c.anim;
    }
    EXPECT_EQ(strum->scrollFactor->x, 0);
    EXPECT_EQ(strum->scrollFactor->y, 0);
}

TEST_F(StrumNoteTest, TheResetCountdownReturnsToStatic) {
    receptorSheet("noteSkins/NOTE_assets");
    auto strum = rt::make<StrumNote>(0, 0, 0, 0);
    strum->playAnim("confirm", true);
    strum->resetAnim = 0.1;
    strum->update(0.06);
    EXPECT_EQ(current(*strum), "confirm");
    EXPECT_NEAR(strum->resetAnim, 0.04, 1e-12);
    // 0.04 - 0.06 falls below zero, so the receptor returns to "static" and the countdown is set
    // to exactly 0 rather than left negative.
    strum->update(0.06);
    EXPECT_EQ(current(*strum), "static");
    EXPECT_EQ(strum->resetAnim, 0);
    EXPECT_FALSE(paletteOn(*strum));

    strum->playAnim("pressed");
    // A countdown that is not positive is off: 2.5 seconds of updates neither change it nor end
    // the animation.
    strum->resetAnim = -1;
    for (int i = 0; i < 5; ++i) strum->update(0.5);
    EXPECT_EQ(current(*strum), "pressed");
    EXPECT_EQ(strum->resetAnim, -1);
}

TEST_F(StrumNoteTest, ANewTextureReloadsAndRestartsTheAnimation) {
    receptorSheet("noteSkins/NOTE_assets");
    receptorSheet("custom/arrows", 40);
    auto strum = rt::make<StrumNote>(0, 0, 0, 0);
    strum->playAnim("confirm");
    // Just over one frame at 24 frames per second, which moves the animation to frame 1 and makes
    // a restart visible.
    strum->update(1.0 / 24 + 0.001);
    ASSERT_EQ(strum->animation->get_curAnim()->curFrame, 1);

    // Assigning the same name must not reload, so the running animation keeps its frame.
    strum->set_texture("noteSkins/NOTE_assets");
    EXPECT_EQ(strum->animation->get_curAnim()->curFrame, 1);

    // Writing the property by name goes through the setter. The reload keeps the animation's name
    // but starts it at frame 0, now with the 40 pixel frames of the other sheet.
    rt::setProperty(rt::Value(strum), "texture", "custom/arrows");
    EXPECT_EQ(strum->texture, "custom/arrows");
    EXPECT_EQ(current(*strum), "confirm");
    EXPECT_EQ(strum->animation->get_curAnim()->curFrame, 0);
    EXPECT_EQ(strum->frameWidth, 40);
}

TEST_F(StrumNoteTest, TheSkinComesFromTheChartAndTheNoteSkinSetting) {
    receptorSheet("noteSkins/NOTE_assets");
    receptorSheet("noteSkins/NOTE_assets-future", 32);
    receptorSheet("chart/arrows");
    struct Case {
        rt::Value arrowSkin;
        const char* noteSkin;
        const char* texture;
    };
    // A skin setting other than "Default" is trimmed, lower-cased and added as a suffix, so "
    // Future " gives "-future". The suffix applies just where such an image exists.
    const Case cases[] = {
        {rt::Value(), "Default", "noteSkins/NOTE_assets"},
        {"c", "Default", "noteSkins/NOTE_assets"},  // a single character is ignored
        {"chart/arrows", "Default", "chart/arrows"},
        {rt::Value(), " Future ", "noteSkins/NOTE_assets-future"},
        {"chart/arrows", "Future", "chart/arrows"},  // no suffixed image of that skin
    };
    for (const Case& c : cases) {
        // Both settings must be in place before the receptor is made, since it chooses its texture
        // then.
        ClientPrefs::data->noteSkin = c.noteSkin;
        PlayState::SONG = chart({{"arrowSkin", c.arrowSkin}});
        EXPECT_EQ(rt::make<StrumNote>(0, 0, 0, 0)->texture, c.texture) << c.arrowSkin.toString();
    }
}

TEST_F(StrumNoteTest, PixelSheetsAreCutIntoCellsAndEnlarged) {
    pixelSheet("noteSkins/NOTE_assets");
    PlayState::set_stageUI("pixel");
    for (int32_t lane = 0; lane < 4; ++lane) {
        auto strum = rt::make<StrumNote>(0, 0, lane, 0);
        EXPECT_FALSE(strum->antialiasing);
        EXPECT_DOUBLE_EQ(strum->scale->x, 6);
        // A 10 pixel cell enlarged six times.
        EXPECT_DOUBLE_EQ(strum->width, 60);
        EXPECT_EQ(strum->animation->frameIndex, lane);
        // Lane 2 confirms at half the rate of the other lanes.
        EXPECT_EQ(strum->animation->getByName("confirm")->frameRate, lane == 2 ? 12 : 24) << lane;
        // The pressed cells lie in the second and third rows of the lane's column; lane 1 gives
        // [5,9].
        EXPECT_EQ(rt::Value(strum->animation->getByName("pressed")->frames).toString(),
                  "[" + std::to_string(4 + lane) + "," + std::to_string(8 + lane) + "]");
        // The pixel palette comes from the pixel colour setting.
        const rt::Array& colors = *ClientPrefs::data->arrowRGBPixel->get(lane).asArray();
        // The setting holds colours as signed integers, while the palette holds them unsigned,
        // hence the cast.
        EXPECT_EQ(strum->rgbShader->r, uint32_t(colors.get(0).toInt()));
    }
}

TEST_F(StrumNoteTest, PlayerPositionLaysTheRowOut) {
    receptorSheet("noteSkins/NOTE_assets");
    struct Case {
        int32_t lane, player;
        double x;
        const char* staticFrame;
    };
    // Lanes are 112 apart, as (764 - 92) / 6 shows, and player 1 stands a further 640 to the
    // right: 92 + 3 × 112 + 640 = 1068. Lane 6 keeps its full distance but shows the art of lane
    // 2, so the picture repeats after four lanes.
    for (const Case& c : {Case{3, 1, 1068, "arrowRIGHT0000"}, Case{0, 0, 92, "arrowLEFT0000"},
                          Case{6, 0, 764, "arrowUP0000"}}) {
        auto strum = rt::make<StrumNote>(PlayState::STRUM_X, 50, c.lane, c.player);
        strum->playerPosition();
        EXPECT_DOUBLE_EQ(strum->x, c.x) << c.lane;
        EXPECT_EQ(strum->animation->get_frameName(), c.staticFrame);
    }
}

TEST_F(StrumNoteTest, LaneColoursFromTheSettingsGiveAPrivatePalette) {
    receptorSheet("noteSkins/NOTE_assets");
    // Made first, with unchanged settings, so that the lane's shared palette exists before the
    // colour is altered.
    auto shared = rt::make<StrumNote>(0, 0, 1, 0);
    EXPECT_EQ(shared->rgbShader->parent, Note::globalRgbShaders->get(1).as<RGBPalette>());
    // The lane's palette exists already; a receptor made after the setting changed gets its own.
    ClientPrefs::data->arrowRGB->get(1).asArray()->set(0, int32_t(0xFF123456));
    auto changed = rt::make<StrumNote>(0, 0, 1, 0);
    EXPECT_EQ(changed->rgbShader->r, 0xFF123456u);
    // With its own parent the new colour does not reach receptors that hold the shared palette.
    EXPECT_NE(changed->rgbShader->parent, Note::globalRgbShaders->get(1).as<RGBPalette>());
}

// Notes read the receptor's `direction` and `downScroll` by name.
TEST_F(StrumNoteTest, NotesFollowTheirReceptor) {
    receptorSheet("noteSkins/NOTE_assets");
    auto strum = rt::make<StrumNote>(100, 50, 0, 1);
    auto note = rt::make<Note>(1000, 0);
    const double savedPosition = Conductor::songPosition;
    // Puts the note 1000 ms ahead of the song. At 0.45 pixels per ms that is the 450 pixels
    // expected below; downScroll only flips its sign.
    Conductor::songPosition = 0;
    for (const bool down : {false, true}) {
        strum->downScroll = down;
        note->followStrumNote(strum.get(), 0, 1);
        EXPECT_NEAR(note->y, down ? 50 - 450 : 50 + 450, 1e-9) << down;
        EXPECT_NEAR(note->x, 100 + note->offsetX, 1e-9);
    }
    // The default direction of 90 degrees is vertical. At 0 the same 450 pixels lie along x
    // instead.
    strum->direction = 0;
    note->followStrumNote(strum.get(), 0, 1);
    EXPECT_NEAR(note->x, 100 + note->offsetX - 450, 1e-9);
    // The song position is static, so it is put back for whatever runs next.
    Conductor::songPosition = savedPosition;
    note->destroy();
}

TEST_F(StrumNoteTest, ScriptsCreateAndDriveReceptorsByName) {
    receptorSheet("noteSkins/NOTE_assets");
    // The arguments arrive as loose script values, with x and y given as an integer and a float.
    // Lane 3 of player 1 lands on the same 1068 as in the layout test.
    const rt::Value strum =
        rt::ClassInfo::byName("objects.StrumNote")->construct(std::vector<rt::Value>{42, 0.0, 3, 1});
    ASSERT_NE(strum.as<StrumNote>(), nullptr);
    rt::callMethod(strum, "playerPosition", {});
    EXPECT_EQ(rt::getField(strum, "x").toFloat(), 1068);
    rt::callMethod(strum, "playAnim", std::vector<rt::Value>{"confirm"});
    rt::setField(strum, "resetAnim", 0.01);
    // One step of 0.02 outlasts the 0.01 countdown, so a single update by name is enough to return
    // to "static".
    rt::callMethod(strum, "update", std::vector<rt::Value>{0.02});
    EXPECT_EQ(current(*strum.as<StrumNote>()), "static");
    EXPECT_EQ(rt::getField(strum, "player").toInt(), 1);
    EXPECT_TRUE(rt::getField(strum, "sustainReduce").toBool());
    EXPECT_EQ(rt::getField(strum, "direction").toFloat(), 90);
}

}  // namespace
