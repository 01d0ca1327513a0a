#pragma once

// A content tree for the display objects: a game size of 1280 × 720 without a running game, the
// settings at their defaults, empty graphics caches, and small letter sheets and tables written
// under "mods/images/" as a test asks for them.

#include <string>
#include <utility>
#include <vector>

#include "../backend/ContentTree.h"
#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "objects/AlphaCharacter.h"
#include "objects/Alphabet.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Function.h"

// A frame of a fixture sheet: its name and size (frames are laid side by side).
struct SheetFrame {
    std::string name;
    int32_t width;
    int32_t height;
};

class ObjectsFixture : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        savedWidth = OrbG::width, savedHeight = OrbG::height;
        OrbG::width = 1280, OrbG::height = 720;
        ClientPrefs::data = rt::make<SaveVariables>();
        ClientPrefs::defaultData = rt::make<SaveVariables>();
        savedLetters = AlphaCharacter::allLetters;
        AlphaCharacter::allLetters = rt::make<rt::StringMap>();
        Alphabet::Y_PER_ROW = 85;
        // Warnings (a missing animation) are only logged.
        LogStyle::WARNING->throwException = false;
        clearCaches();
    }
    void TearDown() override {
        clearCaches();
        AlphaCharacter::allLetters = savedLetters;
        ClientPrefs::data = rt::make<SaveVariables>();
        ClientPrefs::defaultData = rt::make<SaveVariables>();
        OrbG::width = savedWidth, OrbG::height = savedHeight;
        ContentTree::TearDown();
    }

    static void clearCaches() {
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }

    // A sheet image with its Sparrow description under "mods/images/" + key.
    static void sheet(const std::string& key, const std::vector<SheetFrame>& frames) {
        std::string xml = "<TextureAtlas imagePath=\"" + key + ".png\">";
        int32_t at = 0;
        for (const SheetFrame& frame : frames) {
            xml += "<SubTexture name=\"" + frame.name + "\" x=\"" + std::to_string(at) + "\" y=\"0\" width=\"" +
                   std::to_string(frame.width) + "\" height=\"" + std::to_string(frame.height) + "\"/>";
            at += frame.width;
        }
        xml += "</TextureAtlas>";
        png("mods/images/" + key + ".png", 0xFFFFFFFF, std::max(at, 64));
        write("mods/images/" + key + ".xml", xml);
    }

    // The letter sheet "alphabet" of the tests: lower and upper a, b in two weights, a digit,
    // "_", two accented letters, the multiplication sign and both question marks.
    static void letterSheet() {
        sheet("alphabet", {{"a lowercase0000", 20, 40},
                           {"a uppercase0000", 24, 50},
                           {"a bold0000", 30, 60},
                           {"b lowercase0000", 18, 44},
                           {"b uppercase0000", 22, 52},
                           {"b bold0000", 28, 60},
                           {"1 normal0000", 16, 40},
                           {"_ normal0000", 22, 10},
                           {"\xC3\xA9 lowercase0000", 20, 46},
                           {"\xC3\xA9 uppercase0000", 24, 56},
                           {"\xC3\x97 normal0000", 18, 30},
                           {"question normal0000", 20, 48},
                           {"question bold0000", 26, 58}});
    }

    // The table "images/alphabet.json": a, b, 1, "_", é, ×, c (which the sheet lacks) and "?";
    // b is shifted.
    static void letterTable() {
        write("mods/images/alphabet.json",
              "{\"allowed\": \"ab1_\xC3\xA9\xC3\x97" "c?\", \"characters\": {"
              "\"b\": {\"normal\": [3, 5], \"bold\": [1, 2]}, \"?\": {\"animation\": \"question\"}}}");
    }

    // Sheet and table written and loaded.
    void letters() {
        letterSheet();
        letterTable();
        AlphaCharacter::loadAlphabetData();
    }

    static AlphaCharacter* letter(const Alphabet& text, int32_t index) { return text.letterAt(index); }
    static std::string animationOf(const AlphaCharacter* letter) {
        return letter && letter->animation ? letter->animation->get_name().value_or("") : "";
    }

    // A function value counting its calls.
    rt::Value counter(int& calls) {
        return rt::Value(rt::makeFunction("count", 0, [&calls](std::span<const rt::Value>) {
            ++calls;
            return rt::Value();
        }));
    }

private:
    int32_t savedWidth = 0, savedHeight = 0;
    rt::Ref<rt::StringMap> savedLetters;
};
