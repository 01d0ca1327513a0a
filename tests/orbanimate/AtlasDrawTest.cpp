/*
 * Loads texture atlases from a folder or a zip package, plays and draws them, and checks the
 * result by reading pixels back from the rendered frame. A test puts its files in place, calls
 * serve(), and calls window() too when it is going to draw; then it builds an OrbAnimate from an
 * "atlas:" path, moves time with update() and looks at the picture through draw() and
 * renderedFrame(). Two pieces of state outlive a single sprite: the list of package members in
 * OrbAnimateFrames::zip and the global OrbG::mouse. The package tests read the first right after
 * loading, and the button test swaps the second and puts it back.
 */
#include <gtest/gtest.h>

#include "AtlasFixture.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orbanimate/OrbAnimate.h"
#include "orbanimate/frames/OrbAnimateFrames.h"
#include "orbanimate/zip/Zip.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace {

class AtlasDraw : public AtlasFixture {
protected:
    // The colour inside the drawn 8×8 box, and just outside it.
    std::pair<uint32_t, uint32_t> probe(OrbAnimate& sprite) {
        // Drawing does not advance time, so a test can probe as often as it likes between updates.
        // Both pixels come from the same frame: x 4 lies inside columns 0 to 7 of the box, x 9
        // just past its right edge.
        sprite.draw();
        const rt::Ref<platform::BitmapData> frame = renderedFrame();
        return {frame->getPixel32(4, 4), frame->getPixel32(9, 4)};
    }
};

// Colours are 0xAARRGGBB. Comparisons go through nearColor because blending rounds: half of 255 is
// 127.5, written as 0x80 in the tinted values.
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t BLUE = 0xFF0000FF;
// Half way from red or blue to green.
constexpr uint32_t RED_TINTED = 0xFF808000;
constexpr uint32_t BLUE_TINTED = 0xFF008080;
constexpr uint32_t BLACK = 0xFF000000;

TEST_F(AtlasDraw, TimelinePlaysWithLabelsLoopsAndTint) {
    serve();
    window();
    auto sprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:short"));
    OrbAnim& anim = *sprite->anim;
    ASSERT_EQ(anim.get_length(), 4);
    EXPECT_DOUBLE_EQ(anim.framerate, 10);
    int completes = 0;
    std::vector<int32_t> steps;
    // The callbacks capture locals of this test by reference, so they are valid only while its
    // body runs.
    anim.onComplete->add(rt::Value(rt::makeFunction("complete", 0, [&](std::span<const rt::Value>) {
        ++completes;
        return rt::Value();
    })));
    anim.onFrame->add(rt::Value(rt::makeFunction("frame", 1, [&](std::span<const rt::Value> args) {
        steps.push_back(args[0].toInt());
        return rt::Value();
    })));
    int tintedLabel = 0;
    ASSERT_TRUE(anim.addCallbackTo("tinted", rt::Value(rt::makeFunction("label", 0, [&](std::span<const rt::Value>) {
        ++tintedLabel;
        return rt::Value();
    }))));
    anim.play();

    struct Step {
        double elapsed;
        int32_t frame;
        uint32_t inside;
    };
    // 0.07 s steps at 10 frames a second: ticks 0.07, 0.14 (a frame, 0.04 left), 0.11 (a frame),
    // 0.08, 0.15 (a frame), 0.12 (a frame, back to 0). The render update runs before the step,
    // so the picture shows the frame from before each update's step.
    const Step steps4[] = {
        {0, 0, RED}, {0.07, 0, RED}, {0.07, 1, RED}, {0.07, 2, BLUE},
        {0.07, 2, RED_TINTED}, {0.07, 3, RED_TINTED}, {0.07, 0, BLUE_TINTED},
    };
    // The frame number is checked straight after the update and the colour after a draw, and the
    // two differ on purpose. In the fourth row curFrame is already 2 while the picture is still
    // the blue of frame 1; the next update, which does not step, brings up the tinted red of frame
    // 2.
    for (const Step& step : steps4) {
        sprite->update(step.elapsed);
        EXPECT_EQ(anim.get_curFrame(), step.frame) << "after " << step.elapsed;
        const auto [inside, outside] = probe(*sprite);
        EXPECT_TRUE(nearColor(inside, step.inside)) << "frame " << step.frame << ": " << std::hex << inside;
        EXPECT_TRUE(nearColor(outside, BLACK)) << std::hex << outside;
    }
    // The callback gets the number of the frame just entered, so the starting frame 0 is missing
    // and the 0 at the end is the loop. Six steps of 0.07 s make 0.42 s, which is four frames with
    // 0.02 s left over.
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 0}));
    EXPECT_EQ(tintedLabel, 1);
    // The end frame showed for one update.
    EXPECT_EQ(completes, 1);
    EXPECT_DOUBLE_EQ(sprite->get_width(), 8);
    EXPECT_DOUBLE_EQ(sprite->get_height(), 8);

    anim.goToFrameLabel("tinted");
    EXPECT_EQ(anim.get_curFrame(), 2);
    // The jump changes curFrame at once, but the picture follows only in an update. Passing 0
    // refreshes it without adding time, so the timeline stays on frame 2.
    sprite->update(0);
    EXPECT_TRUE(nearColor(probe(*sprite).first, RED_TINTED));
    EXPECT_EQ(tintedLabel, 1) << "jumping to a label fires nothing";
}

TEST_F(AtlasDraw, SpriteTransformAndColourApplyToTheWholeTree) {
    serve();
    window();
    auto sprite = rt::make<OrbAnimate>(10, 20, std::string("atlas:short"));
    // The first four arguments multiply red, green, blue and alpha, the last four are added. Red
    // 0xFF0000 plus 255 of green gives the yellow 0xFFFF00 expected below.
    sprite->setColorTransform(1, 1, 1, 1, 0, 255, 0, 0);  // green added
    sprite->scale->set(2, 2);
    sprite->draw();
    const rt::Ref<platform::BitmapData> frame = renderedFrame();
    // At scale 2 the 8×8 box grows right and down from (10, 20) to 16×16, covering x 10 to 25 and
    // y 20 to 35. This is its last pixel; the next two probes lie just left of it and just beyond
    // its lower right corner.
    EXPECT_TRUE(nearColor(frame->getPixel32(25, 35), 0xFFFFFF00));
    EXPECT_TRUE(nearColor(frame->getPixel32(9, 20), BLACK));
    EXPECT_TRUE(nearColor(frame->getPixel32(27, 37), BLACK));
    EXPECT_DOUBLE_EQ(sprite->relativeX, 0);
    EXPECT_DOUBLE_EQ(sprite->get_width(), 16);
}

TEST_F(AtlasDraw, LayersDrawBackToFrontAndHiddenOrClearOnesAreSkipped) {
    // Layer "top" (front, first in the file) shows red over the left 4×4 pixels at scale 2;
    // "bottom" shows blue over 8×8 at scale 4.
    const auto sprite = [](const char* name, int scale) {
        // The scale goes into the first and sixth of the sixteen matrix values, the x and y
        // factors. The sheet's sprites are 2×2 pixels, so scale 2 covers 4×4 and scale 4 covers
        // 8×8.
        return std::string(R"({"ASI":{"N":")") + name + R"(","M3D":[)" + std::to_string(scale) + ",0,0,0,0," +
               std::to_string(scale) + ",0,0,0,0,1,0,0,0,0,1]}}";
    };
    write("layers/Animation.json",
          std::string(R"({"AN":{"N":"n","SN":"main","TL":{"L":[{"LN":"top","FR":[{"I":0,"DU":1,"E":[)") +
              sprite("red", 2) + R"(]}]},{"LN":"bottom","FR":[{"I":0,"DU":1,"E":[)" + sprite("blue", 4) +
              R"(]}]}]}},"MD":{"FRT":10}})");
    write("layers/spritemap.json", spriteMapJson());
    const std::vector<uint8_t> png = sheetPng(folder / "scratch.png");
    write("layers/sheet.png", std::string(png.begin(), png.end()));
    serve();
    window();
    auto atlas = rt::make<OrbAnimate>(0, 0, std::string("atlas:layers"));
    atlas->draw();
    rt::Ref<platform::BitmapData> frame = renderedFrame();
    // Pixel (1, 1) lies in both boxes, so red there shows that the layer listed first is painted
    // last. Pixel (6, 6) is covered by the blue box alone.
    EXPECT_TRUE(nearColor(frame->getPixel32(1, 1), RED)) << std::hex << frame->getPixel32(1, 1);
    EXPECT_TRUE(nearColor(frame->getPixel32(6, 6), BLUE));

    atlas->anim->get_curSymbol()->hideLayer("top");
    atlas->draw();
    frame = renderedFrame();
    EXPECT_TRUE(nearColor(frame->getPixel32(1, 1), BLUE)) << "a hidden layer of the main symbol is not drawn";

    // The fourth argument is the alpha multiplier. With "top" hidden and "bottom" now fully clear,
    // nothing is left to give the atlas a size.
    atlas->setColorTransform(1, 1, 1, 0);
    atlas->draw();
    frame = renderedFrame();
    EXPECT_TRUE(nearColor(frame->getPixel32(6, 6), BLACK));
    EXPECT_DOUBLE_EQ(atlas->get_width(), 0) << "a clear limb does not count in the bounds";
}

TEST_F(AtlasDraw, ButtonSymbolFollowsTheMouse) {
    // A button stage instance over a symbol whose frames 0, 1, 2 show red, blue and red again.
    const auto keyframe = [](int index, const char* name) {
        return std::string(R"({"I":)") + std::to_string(index) + R"(,"DU":1,"E":[{"ASI":{"N":")" + name +
               R"(","M3D":[4,0,0,0,0,4,0,0,0,0,1,0,0,0,0,1]}}]})";
    };
    write("button/Animation.json",
          std::string(R"({"AN":{"N":"n","SN":"main","STI":{"SI":{"SN":"main","ST":"B","TRP":{"x":0,"y":0},"M3D":[1,0,0,0,0,1]}},)") +
              R"("TL":{"L":[{"LN":"l","FR":[)" + keyframe(0, "red") + "," + keyframe(1, "blue") + "," +
              keyframe(2, "red") + R"(]}]}},"MD":{"FRT":10}})");
    write("button/spritemap.json", spriteMapJson());
    const std::vector<uint8_t> png = sheetPng(folder / "scratch.png");
    write("button/sheet.png", std::string(png.begin(), png.end()));
    serve();
    window();
    // The mouse is a global shared with other code, so it is kept here and restored at the end.
    // Use only EXPECT checks in between: a failing ASSERT returns from the test at once and would
    // leave the replacement mouse in place.
    const rt::Ref<OrbMouse> savedMouse = OrbG::mouse;
    OrbG::mouse = rt::make<OrbMouse>(rt::make<platform::Sprite>());
    auto atlas = rt::make<OrbAnimate>(0, 0, std::string("atlas:button"));
    int clicks = 0, releases = 0;
    const auto counter = [](int& count) {
        return rt::Value(rt::makeFunction("count", 0, [&count](std::span<const rt::Value>) {
            ++count;
            return rt::Value();
        }));
    };
    // The callbacks are registered under the symbol's name, which has to match the "SN" of the
    // stage instance written above.
    atlas->setButtonPack("main", rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                                     {"OnClick", counter(clicks)}, {"OnRelease", counter(releases)}})));
    OrbMouseButton& left = *OrbG::mouse->_leftButton;
    struct Step {
        const char* name;
        int x;
        int press;  // 1 press, -1 release, 0 nothing
        uint32_t shown;
    };
    // Off the button shows frame 0, over it frame 1, pressed over it frame 2. "held" calls press()
    // a second time without a new click, and dragging outside returns to frame 0 without a
    // release. The last step moves back over the button and lets go, which gives the single
    // release.
    const Step steps[] = {
        {"outside", 40, 0, RED},          {"over", 4, 0, BLUE},          {"pressed over", 4, 1, RED},
        {"held", 4, 1, RED},              {"held outside", 40, 0, RED},  {"released over", 4, -1, BLUE},
    };
    for (const Step& step : steps) {
        // Position and button are set before the draw inside probe(). No update() is called in
        // this test, so the button has to pick up the mouse from drawing alone.
        OrbG::mouse->setGlobalScreenPositionUnsafe(step.x, 4);
        if (step.press > 0) left.press();
        if (step.press < 0) left.release();
        const auto [inside, outside] = probe(*atlas);
        (void)outside;

        EXPECT_TRUE(nearColor(inside, step.shown)) << step.name << ": " << std::hex << inside;
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(atlas->pressed);
    OrbG::mouse = savedMouse;
}

TEST_F(AtlasDraw, ZipPackageLoadsTheSameFramesAsTheFolder) {
    serve();
    window();
    auto folderSprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:short"));
    auto packageSprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:package.zip"));
    ASSERT_TRUE(packageSprite->frames);
    ASSERT_EQ(packageSprite->frames->frames.size(), 2u);
    for (const char* name : {"red", "blue"}) {
        const rt::Ref<OrbFrame> fromFolder = folderSprite->frames->getByName(name);
        const rt::Ref<OrbFrame> fromPackage = packageSprite->frames->getByName(name);
        ASSERT_TRUE(fromFolder && fromPackage) << name;
        // Flattening the rectangle into a vector lets one check compare all four numbers and print
        // them when they differ.
        const auto box = [](const OrbRect& r) { return std::vector<double>{r.x, r.y, r.width, r.height}; };
        EXPECT_EQ(box(*fromFolder->frame), box(*fromPackage->frame)) << name;
    }
    // The animation file is taken out of the members left to the frame readers.
    for (const ZipEntry& entry : OrbAnimateFrames::zip) EXPECT_EQ(entry.fileName.find("Animation.json"), std::string::npos);
    for (auto* anim : {folderSprite->anim.get(), packageSprite->anim.get()}) anim->play();
    // Each 0.11 s update passes the 0.1 s of one frame and leaves 0.01 s more each time, 0.04 s
    // after four, so it moves exactly one frame. Both sprites get the same updates and stay in
    // step.
    for (int step = 0; step < 4; ++step) {
        const auto fromFolder = probe(*folderSprite);
        const auto fromPackage = probe(*packageSprite);
        EXPECT_TRUE(nearColor(fromFolder.first, fromPackage.first)) << "frame " << step;
        folderSprite->update(0.11);
        packageSprite->update(0.11);
    }
}

// Every member named like the animation file leaves the package's list; the last one is the text.
TEST_F(AtlasDraw, PackageAnimationFileIsTheLastOfItsName) {
    const std::vector<uint8_t> package =
        zipPackage({{"anim/Animation.json", "first"}, {"Animation.json", "second"}, {"notes.txt", "kept"}});
    write("two.zip", std::string(package.begin(), package.end()));
    serve();
    auto sprite = rt::make<OrbAnimate>();
    // The text comes back as it is, without being parsed: "second" is not valid JSON. The call
    // also fills the static member list checked next.
    EXPECT_EQ(sprite->atlasSetting("atlas:two.zip"), "second");
    ASSERT_EQ(OrbAnimateFrames::zip.size(), 1u);
    EXPECT_EQ(OrbAnimateFrames::zip[0].fileName, "notes.txt");
    EXPECT_EQ(OrbAnimateFrames::zip[0].data->toString(), "kept");
}

TEST_F(AtlasDraw, BadPackagesAreRefused) {
    const std::vector<uint8_t> good = zipPackage({{"Animation.json", "{}"}});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Cut inside the first member's name.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
    std::vector<uint8_t> corrupt = zipPackage({{"Animation.json", std::string(64, 'a')}});
    // A local header has 30 fixed bytes and "Animation.json" takes 14, so data starts at 44 and
    // this flips its sixth byte. The 64 bytes of content keep the offset inside the data.
    corrupt[30 + 14 + 5] ^= 0xFF;  // a byte of the stored data: the check sum no longer matches
    // A member that claims to inflate to 200 MB, in its local header and the central directory.
    std::vector<uint8_t> inflated = zipPackage({{"Animation.json", std::string(64, 'a')}});
    // Looks for header signatures byte by byte instead of parsing the package. The uncompressed
    // size sits 22 bytes into a local header and 24 into a central directory record, and the run
    // of 'a' bytes cannot be mistaken for either signature.
    for (size_t at = 0; at + 4 <= inflated.size(); ++at) {
        // The cast keeps the top byte unsigned; without it the byte would be promoted to int and
        // shifted into the sign bit.
        const uint32_t signature = inflated[at] | inflated[at + 1] << 8 | inflated[at + 2] << 16 | uint32_t(inflated[at + 3]) << 24;
        const size_t sizeField = signature == 0x04034B50 ? 22 : signature == 0x02014B50 ? 24 : 0;
        if (sizeField == 0) continue;
        const uint32_t claimed = 200u << 20;
        // Zip numbers are little-endian: 200 << 20 is 0x0C800000 and is written as 00 00 80 0C.
        for (int i = 0; i < 4; ++i) inflated[at + sizeField + i] = uint8_t(claimed >> (8 * i));
    }
    std::vector<uint8_t> encrypted = good, imploded = good;
    // Offsets 6 and 8 count from the start of the package, so only the first local header changes
    // and the central directory keeps its old values.
    encrypted[6] |= 1;  // general-purpose flag bit 0: encryption
    imploded[8] = 6;    // compression method 6: implode
    const Case cases[] = {
        {"empty", {}, "Unexpected end of data"},
        {"declared size lies", inflated, "package"},
        {"truncated", truncated, "Unexpected end of data"},
        {"not a zip", std::vector<uint8_t>(100, 7), "Invalid Zip Data"},
        {"encrypted", encrypted, "Unsupported flags 1"},
        {"imploded", imploded, "Unsupported compression 6"},
        {"parent folder", zipPackage({{"../x", "escape"}}), "leaves the package"},
        {"nested parent folder", zipPackage({{"a/../../x", "escape"}}), "leaves the package"},
        {"absolute", zipPackage({{"/etc/x", "escape"}}), "leaves the package"},
        {"damaged data", corrupt, "damaged"},
    };
    // Reading and unpacking share one try block, since a package may be refused by either call.
    // ADD_FAILURE does not leave the test, so the remaining cases still run, and the message is
    // searched for the reason so that a refusal on other grounds does not pass.
    for (const Case& c : cases) {
        try {
            std::vector<ZipEntry> entries = Zip::readZip(c.bytes);
            Zip::unzip(entries);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const rt::Error& error) {
            EXPECT_NE(error.value().toString().find(c.reason), std::string::npos) << c.name << ": " << error.value().toString();
        }
    }
    // A refused package reaches the caller of loadAtlas and loads nothing.
    write("bad.zip", std::string(1, 'x'));
    serve();
    auto sprite = rt::make<OrbAnimate>();
    EXPECT_THROW(sprite->loadAtlas("atlas:bad.zip"), rt::Error);
    // The sprite was made without a path, so a current instance could only have come from the
    // refused load.
    EXPECT_FALSE(sprite->anim->curInstance);
}

}  // namespace
