#include "NoteFixture.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"

namespace {

using NoteSetup = NoteFixture;

std::string animationName(const Note& n) { return n.animation->get_name().value_or("<none>"); }

TEST_F(NoteSetup, ConstructionPlacesTheNoteOnItsLaneWithItsLook) {
    ClientPrefs::data->noteOffset = 25;
    auto n = note(1000, 2);
    EXPECT_DOUBLE_EQ(n->strumTime, 1025);
    EXPECT_DOUBLE_EQ(n->x, PlayState::STRUM_X + 50 + Note::swagWidth * 2);
    EXPECT_DOUBLE_EQ(n->y, -2000);
    EXPECT_EQ(animationName(*n), "greenScroll");
    EXPECT_EQ(n->texture, "");
    EXPECT_EQ(n->prevNote, n);
    EXPECT_EQ(n->nextNote, n);
    EXPECT_DOUBLE_EQ(n->width, 28);  // the 40-pixel head at 0.7
    EXPECT_EQ(n->shader, Note::globalRgbShaders->get(2).as<RGBPalette>()->shader);
    EXPECT_EQ(n->rgbShader->parent, Note::globalRgbShaders->get(2).as<RGBPalette>());
    EXPECT_FALSE(n->moves);
    EXPECT_DOUBLE_EQ(rt::getField(rt::Value(n->noteSplashData), "a").toFloat(), 0.6);
    EXPECT_DOUBLE_EQ(note(1000, 2, nullptr, false, true)->strumTime, 1000);  // editors add no offset

    // Without a lane: no palette, skin or animation.
    auto bare = note(0, -1);
    EXPECT_EQ(bare->rgbShader, nullptr);
    EXPECT_EQ(bare->frames, nullptr);
    EXPECT_FALSE(bare->texture.has_value());

    // A chart that switches the recolouring off leaves notes and their splashes uncoloured.
    PlayState::SONG = rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"disableNoteRGB", true}}));
    auto plain = note(0, 1);
    EXPECT_FALSE(plain->rgbShader->enabled);
    EXPECT_EQ(plain->shader, nullptr);
    EXPECT_FALSE(rt::getField(rt::Value(plain->noteSplashData), "useRGBShader").toBool());
}

// A trail: each new piece turns the one before it into a stretched middle piece; `multSpeed`
// stretches middle pieces only.
// A note's extra data and sustain list, made when first used, read as made with the note: empty,
// the same each time, and what was stored there stays (null included). A note made by name
// without its constructor reads them so too, and its motion points null, as before.
TEST_F(NoteSetup, ExtraDataAndTailReadAsMadeWithTheNote) {
    for (const rt::Value n : {rt::Value(note(0, 1)), rt::ClassInfo::byName("objects.Note")->createEmpty()}) {
        const rt::StringMap* extra = rt::getField(n, "extraData").asStringMap();
        const rt::Array* tail = rt::getField(n, "tail").asArray();
        ASSERT_TRUE(extra && tail);
        EXPECT_EQ(extra->size(), 0u);
        EXPECT_EQ(tail->length(), 0);
        EXPECT_EQ(rt::getField(n, "extraData").rawObject(), extra);
        EXPECT_EQ(rt::getField(n, "tail").rawObject(), tail);
        rt::setField(n, "tail", rt::Value());
        EXPECT_TRUE(rt::getField(n, "tail").isNull());
    }
    const rt::Value empty = rt::ClassInfo::byName("objects.Note")->createEmpty();
    for (const char* name : {"velocity", "acceleration", "drag", "maxVelocity", "_matrix", "_scaledOrigin"})
        EXPECT_TRUE(rt::getField(empty, name).isNull()) << name;
}

// A chart editor's note makes its drawn frame only when it is first drawn or read; read, it is
// the copy of the frame the note shows, as a game note's, which is made with the note.
TEST_F(NoteSetup, AnEditorNoteReadsTheDrawnFrameOfAGameNote) {
    const rt::Ref<Note> game = note(0, 2);
    const rt::Ref<Note> editor = note(0, 2, nullptr, false, true);
    EXPECT_TRUE(game->_frame);
    EXPECT_FALSE(editor->_frame);
    const rt::Value read = rt::getField(rt::Value(editor), "_frame");
    const OrbFrame* drawn = read.as<OrbFrame>();
    ASSERT_TRUE(drawn && editor->frame);
    EXPECT_NE(drawn, editor->frame.get());
    EXPECT_EQ(drawn->name, editor->frame->name);
    EXPECT_EQ(drawn->name, game->drawnFrame()->name);
    EXPECT_EQ(drawn->frame->x, game->drawnFrame()->frame->x);
    EXPECT_EQ(drawn->sourceSize->x, game->drawnFrame()->sourceSize->x);
    // Destroyed before its first draw, it leaves nothing owed.
    editor->set_frame(editor->frames->frames.front());
    editor->destroy();
    EXPECT_FALSE(editor->drawnFrame());
}

TEST_F(NoteSetup, SustainTrailsStretchTheirMiddlePieces) {
    const rt::Value chartSpeed(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"songSpeed", 2.0}}));
    auto head = note(0, 3, nullptr, false, false, chartSpeed);
    auto first = note(Conductor::stepCrochet, 3, head, true, false, chartSpeed);
    EXPECT_EQ(animationName(*first), "redholdend");
    EXPECT_DOUBLE_EQ(first->alpha, 0.6);
    EXPECT_TRUE(first->hitsoundDisabled);
    EXPECT_FALSE(first->copyAngle);
    EXPECT_DOUBLE_EQ(first->earlyHitMult, 0);
    const double endScale = first->scale->y;
    auto second = note(2 * Conductor::stepCrochet, 3, first, true, false, chartSpeed);
    EXPECT_EQ(head->nextNote, first);
    EXPECT_EQ(first->nextNote, second);
    EXPECT_EQ(animationName(*first), "redhold");
    EXPECT_DOUBLE_EQ(first->scale->y, endScale * Conductor::stepCrochet / 100 * 1.05 * 2.0);
    // Centred on the lane: half the head's width plus half the piece's own.
    EXPECT_DOUBLE_EQ(second->x, head->x - head->offsetX + second->offsetX);

    const double middleHeight = first->height, endHeight = second->height;
    rt::setProperty(rt::Value(first), "multSpeed", rt::Value(2.0));
    rt::setProperty(rt::Value(second), "multSpeed", rt::Value(2.0));
    EXPECT_NEAR(first->height, middleHeight * 2, 1e-9);
    EXPECT_DOUBLE_EQ(second->height, endHeight);
    EXPECT_DOUBLE_EQ(second->multSpeed, 2.0);
}

TEST_F(NoteSetup, HurtNotesIgnoreHitsAndShowTheirColours) {
    auto player = note(0, 0);
    player->mustPress = true;
    rt::setProperty(rt::Value(player), "noteType", rt::Value("Hurt Note"));
    EXPECT_TRUE(player->ignoreNote);
    EXPECT_EQ(player->rgbShader->r, 0xFF101010u);
    EXPECT_EQ(player->rgbShader->parent->r, 0xFF101010u);
    EXPECT_EQ(player->rgbShader->g, 0xFFFF0000u);
    EXPECT_EQ(player->rgbShader->b, 0xFF990022u);
    EXPECT_DOUBLE_EQ(player->missHealth, 0.1);
    EXPECT_TRUE(player->hitCausesMiss);
    EXPECT_TRUE(player->lowPriority);
    EXPECT_EQ(player->hitsound, "cancelMenu");
    EXPECT_FALSE(player->hitsoundChartEditor);
    EXPECT_EQ(player->noteType, "Hurt Note");
    const rt::Value splash(player->noteSplashData);
    EXPECT_EQ(uint32_t(rt::getField(splash, "r").toInt()), 0xFFFF0000u);
    EXPECT_EQ(rt::getField(splash, "texture").toString(), "noteSplashes/noteSplashes-electric");
    // The lane's shared palette keeps its colours.
    EXPECT_NE(Note::globalRgbShaders->get(0).as<RGBPalette>()->r, 0xFF101010u);

    // The same type again only puts the lane colours and the splash texture back.
    player->set_noteType("Hurt Note");
    EXPECT_EQ(player->rgbShader->r, Note::globalRgbShaders->get(0).as<RGBPalette>()->r);
    EXPECT_EQ(rt::getField(splash, "texture").toString(), "noteSplashes/noteSplashes");
    EXPECT_TRUE(player->ignoreNote);

    auto opponent = note(0, 1);
    opponent->set_noteType("Hurt Note");
    EXPECT_FALSE(opponent->ignoreNote);
    auto piece = note(10, 1, opponent, true);
    piece->set_noteType("Hurt Note");
    EXPECT_DOUBLE_EQ(piece->missHealth, 0.25);

    const struct {
        const char* type;
        std::string Note::*text;
        bool Note::*flag;
    } builtIns[] = {{"Alt Animation", &Note::animSuffix, nullptr}, {"GF Sing", nullptr, &Note::gfNote},
                    {"No Animation", nullptr, &Note::noAnimation}};
    for (const auto& c : builtIns) {
        auto n = note(0, 2);
        n->set_noteType(c.type);
        if (c.text) {
            EXPECT_EQ((*n).*c.text, "-alt");
        } else {
            EXPECT_TRUE((*n).*c.flag) << c.type;
        }
    }
}

TEST_F(NoteSetup, HitsoundVolumeFollowsTheSettingThenTheForcedOwnVolume) {
    auto n = note(0, 0);
    n->hitsoundVolume = 0.4;
    const rt::Value byName(n);
    EXPECT_DOUBLE_EQ(rt::getProperty(byName, "hitsoundVolume").toFloat(), 0);
    EXPECT_DOUBLE_EQ(rt::getField(byName, "hitsoundVolume").toFloat(), 0.4);
    n->hitsoundForce = true;
    EXPECT_DOUBLE_EQ(n->get_hitsoundVolume(), 0.4);
    ClientPrefs::data->hitsoundVolume = 0.7;
    EXPECT_DOUBLE_EQ(n->get_hitsoundVolume(), 0.7);
}

TEST_F(NoteSetup, SkinsFollowTextureChartAndSkinSetting) {
    writeNoteSkin("mods/images/custom", 0xFF00FF00);
    auto n = note(0, 1);
    const rt::Ref<OrbFramesCollection> defaultFrames = n->frames;
    n->set_texture("");
    EXPECT_EQ(n->frames, defaultFrames);  // the same texture again reloads nothing
    n->set_texture("custom");
    EXPECT_NE(n->frames, defaultFrames);
    EXPECT_FALSE(n->rgbShader->enabled);
    EXPECT_EQ(n->shader, nullptr);
    EXPECT_EQ(animationName(*n), "blueScroll");  // kept playing through the reload

    // The skin setting's suffixed image is used when it exists.
    writeNoteSkin("mods/images/noteSkins/NOTE_assets-chip", 0xFF0000FF);
    ClientPrefs::data->noteSkin = "Chip";
    auto chip = note(0, 0);
    EXPECT_EQ(Note::_lastValidChecked, "noteSkins/NOTE_assets-chip");
    ClientPrefs::data->noteSkin = "Missing";
    auto fallback = note(0, 0);
    EXPECT_EQ(Note::_lastValidChecked, "noteSkins/NOTE_assets-chip");
    EXPECT_NE(fallback->frames, nullptr);
    chip->destroy();
    EXPECT_EQ(Note::_lastValidChecked, "");
}

// The sheet a note loads: the texture given with the postfix given, else the chart's skin, else
// the default skin with the postfix given; then that name with the skin setting's suffix when its
// image exists.
TEST_F(NoteSetup, TheSheetComesFromTextureChartOrDefaultWithTheSettingsSuffix) {
    for (const char* sheet : {"charted", "charted-chip", "custom-b", "noteSkins/NOTE_assets-b",
                              "noteSkins/NOTE_assets-b-chip"})
        writeNoteSkin(std::string("mods/images/") + sheet);
    const struct {
        const char* arrowSkin;
        const char* texture;
        const char* postfix;
        const char* setting;
        const char* sheet;
    } cases[] = {
        {nullptr, "", "", "Default", "noteSkins/NOTE_assets"},
        {"charted", "", "-b", "Default", "charted"},
        {"charted", "", "", "Chip", "charted-chip"},
        {"", "", "-b", "Default", "noteSkins/NOTE_assets-b"},
        {"", "", "-b", "Chip", "noteSkins/NOTE_assets-b-chip"},
        {"charted", "custom", "-b", "Default", "custom-b"},
        {nullptr, "custom", "-b", "Chip", "custom-b"},
    };
    for (const auto& c : cases) {
        PlayState::SONG = c.arrowSkin ? rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                                            {rt::Name("arrowSkin"), rt::Value(c.arrowSkin)}}))
                                      : rt::Value();
        ClientPrefs::data->noteSkin = c.setting;
        Note::_lastValidChecked.reset();
        auto n = note(0, 1);
        n->reloadNote(c.texture, c.postfix);
        ASSERT_TRUE(n->graphic && n->graphic->key) << c.sheet;
        EXPECT_TRUE(n->graphic->key->ends_with(std::string("images/") + c.sheet + ".png"))
            << c.sheet << " <- " << *n->graphic->key;
        EXPECT_EQ(animationName(*n), "blueScroll") << c.sheet;
    }
}

// Pixel skins are cut from a grid; a missing image is reported and the note takes the standard
// cell size; reloading a sustain piece twice keeps its offset.
TEST_F(NoteSetup, PixelNotesUseGridCellsOrTheDefaultCell) {
    PlayState::set_stageUI("pixel");
    png("mods/images/pixelUI/noteSkins/NOTE_assets.png", 0xFFFF0000, 80);
    png("mods/images/pixelUI/noteSkins/NOTE_assetsENDS.png", 0xFFFF0000, 28);
    auto head = note(0, 1);
    EXPECT_EQ(head->frameWidth, 20);
    EXPECT_EQ(head->frameHeight, 16);
    EXPECT_DOUBLE_EQ(head->width, 20 * PlayState::daPixelZoom);
    EXPECT_FALSE(head->antialiasing);
    EXPECT_EQ(head->animation->frameIndex, 5);  // second row, lane 1

    auto piece = note(10, 1, head, true);
    EXPECT_EQ(piece->frameWidth, 7);
    EXPECT_DOUBLE_EQ(piece->originalHeight, 14);
    const double offsetX = piece->offsetX;
    piece->reloadNote("");
    piece->reloadNote("");
    EXPECT_DOUBLE_EQ(piece->offsetX, offsetX);

    traces.clear();
    ClientPrefs::data->noteSkin = "Default";
    auto missing = note(0, 2);
    missing->reloadNote("nowhere");
    EXPECT_EQ(missing->frameWidth, 17);
    EXPECT_EQ(missing->frameHeight, 17);
    EXPECT_DOUBLE_EQ(missing->width, 17 * PlayState::daPixelZoom);
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces.back(), "Pixel note image not found: images/pixelUI/nowhere.png");
}

// An empty colour entry would draw the lane black: it is reported and the lane keeps its defaults.
TEST_F(NoteSetup, AnEmptyLaneColourListFallsBackToTheDefaults) {
    ClientPrefs::data->arrowRGB->set(0, rt::make<rt::Array>());
    traces.clear();
    const rt::Ref<RGBPalette> palette = Note::initializeGlobalRGBShader(0);
    EXPECT_EQ(palette->r, 0xFFFF0000u);
    EXPECT_EQ(palette->g, 0xFF00FF00u);
    EXPECT_EQ(palette->b, 0xFF0000FFu);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0], "Note colours of lane 0 are empty; using the defaults");
}

TEST_F(NoteSetup, ScriptsCreateAndDriveNotesByName) {
    const rt::Value args[] = {rt::Value(300.0), rt::Value(1), rt::Value(), rt::Value(false), rt::Value(true)};
    const rt::Value made = rt::ClassInfo::byName("objects.Note")->construct(args);
    Note* n = made.as<Note>();
    ASSERT_NE(n, nullptr);
    this->made.push_back(rt::Ref<Note>(n));
    EXPECT_EQ(rt::getField(made, "strumTime").toFloat(), 300.0);
    EXPECT_EQ(rt::getField(made, "rating").toString(), "unknown");
    rt::setField(made, "noteType", rt::Value("Hurt Note"));  // a plain write stores only
    EXPECT_EQ(n->noteType, "Hurt Note");
    EXPECT_FALSE(n->hitCausesMiss);
    rt::setProperty(made, "noteType", rt::Value("GF Sing"));
    EXPECT_TRUE(n->gfNote);
    const rt::Value ratio[] = {rt::Value(2.0)};
    rt::callMethod(made, "resizeByRatio", ratio);  // a head note is not resized
    EXPECT_DOUBLE_EQ(n->scale->x, n->scale->y);
    EXPECT_THROW(rt::setField(made, "noSuchField", rt::Value(1)), rt::Error);

    const rt::Value empty = rt::ClassInfo::byName("objects.Note")->createEmpty();
    ASSERT_NE(empty.as<Note>(), nullptr);
    EXPECT_EQ(empty.as<Note>()->rgbShader, nullptr);
}

}  // namespace
