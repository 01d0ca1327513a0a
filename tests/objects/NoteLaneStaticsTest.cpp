/*
 * Checks the note statics that work without a note: the skin postfix, the per-lane palettes and
 * access by name. Palettes are built from the current settings and stage and kept in one shared
 * list, so a test must change either before it first asks for a lane.
 */
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "objects/Note.h"
#include "runtime/ClassInfo.h"
#include "states/PlayState.h"

namespace {

class NoteLaneStatics : public ::testing::Test {
protected:
    // Palettes left by an earlier test would be handed back as they are, and would throw off the
    // length checks.
    void SetUp() override { Note::globalRgbShaders->items.clear(); }
    void TearDown() override {
        Note::globalRgbShaders->items.clear();
        ClientPrefs::data = rt::make<SaveVariables>();
        PlayState::set_stageUI("normal");
    }
};

TEST_F(NoteLaneStatics, SkinPostfixFollowsTheSetting) {
    // " Future Notes " loses its outer spaces, is lowercased, has its inner space turned into an
    // underscore and gains a leading hyphen; "Default" gives no postfix.
    const struct {
        std::optional<std::string> setting;
        const char* postfix;
    } cases[] = {{"Default", ""}, {" Future Notes ", "-future_notes"}, {"Chip", "-chip"}};
    for (const auto& c : cases) {
        ClientPrefs::data->noteSkin = c.setting;
        EXPECT_EQ(Note::getNoteSkinPostfix(), c.postfix) << c.setting.value_or("null");
    }
}

TEST_F(NoteLaneStatics, LanePalettesComeFromTheSettingsOnceEach) {
    const rt::Ref<RGBPalette> lane2 = Note::initializeGlobalRGBShader(2);
    EXPECT_EQ(Note::initializeGlobalRGBShader(2), lane2);
    // The list is indexed by lane, so asking for lane 2 first makes it three long, not one.
    EXPECT_EQ(Note::globalRgbShaders->length(), 3);
    EXPECT_EQ(lane2->r, 0xFF12FA05u);
    EXPECT_EQ(lane2->g, 0xFFFFFFFFu);
    EXPECT_EQ(lane2->b, 0xFF0A4447u);

    // Pixel stages take the pixel colours; an entry of two colours leaves b at 0.
    PlayState::set_stageUI("pixel");
    // Read as unsigned 32-bit colours, -1 is 0xFFFFFFFF and 5 stays 5.
    ClientPrefs::data->arrowRGBPixel->set(0, rt::make<rt::Array>(std::initializer_list<rt::Value>{-1, 5}));
    const rt::Ref<RGBPalette> lane0 = Note::initializeGlobalRGBShader(0);
    EXPECT_EQ(lane0->r, 0xFFFFFFFFu);
    EXPECT_EQ(lane0->g, 5u);
    EXPECT_EQ(lane0->b, 0u);
}

TEST_F(NoteLaneStatics, ALanePastTheGameLanesGetsAPaletteOfItsOwnNotKept) {
    // Lane 3 is the game's last: it is kept, and the list grows to it. Lanes past the settings'
    // get pure red, green and blue, on a palette the shared list does not keep, however far.
    EXPECT_EQ(Note::initializeGlobalRGBShader(3), Note::initializeGlobalRGBShader(3));
    for (const int32_t lane : {4, 7, 1 << 22}) {
        const rt::Ref<RGBPalette> palette = Note::initializeGlobalRGBShader(lane);
        EXPECT_EQ(palette->r, 0xFFFF0000u) << lane;
        EXPECT_EQ(palette->g, 0xFF00FF00u) << lane;
        EXPECT_EQ(palette->b, 0xFF0000FFu) << lane;
        // The first palette is still held here, so the second cannot reuse its address and pass
        // for the same object.
        EXPECT_NE(Note::initializeGlobalRGBShader(lane), palette) << lane;
        // The four entries come from the lane 3 request above.
        EXPECT_EQ(Note::globalRgbShaders->length(), 4) << lane;
    }
}

TEST_F(NoteLaneStatics, ScriptsReachTheStaticsByName) {
    const rt::Value cls(Note::staticClass());
    EXPECT_EQ(rt::getField(cls, "swagWidth").toFloat(), 112.0);
    EXPECT_EQ(rt::getField(cls, "SUSTAIN_SIZE").toInt(), 44);
    EXPECT_EQ(rt::getField(cls, "colArray").toString(), "[purple,blue,green,red]");
    // The list opens with an empty name, hence the leading comma.
    EXPECT_EQ(rt::getField(cls, "defaultNoteTypes").toString(),
              "[,Alt Animation,Hey!,Hurt Note,GF Sing,No Animation]");
    EXPECT_EQ(rt::getField(cls, "defaultNoteSkin").toString(), "noteSkins/NOTE_assets");
    EXPECT_TRUE(rt::getField(cls, "_lastValidChecked").isNull());
    const rt::Value lane[] = {rt::Value(1)};
    EXPECT_NE(rt::callMethod(cls, "initializeGlobalRGBShader", lane).as<RGBPalette>(), nullptr);
    EXPECT_EQ(rt::callMethod(cls, "getNoteSkinPostfix", {}).toString(), "");
}

}  // namespace
