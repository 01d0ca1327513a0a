#pragma once

// A content tree for receptors and splashes: sprite sheets written under "mods/images/" as the
// tests need them, and the settings, chart, stage style, lane palettes and graphics cache put
// back around each test.

#include <string>
#include <utility>
#include <vector>

#include "../backend/ContentTree.h"
#include "backend/ClientPrefs.h"
#include "objects/Note.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Record.h"
#include "states/PlayState.h"

class NoteArtContent : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        savedWidth = OrbG::width;
        OrbG::width = 1280;
        reset();
    }
    void TearDown() override {
        reset();
        OrbG::width = savedWidth;
        ContentTree::TearDown();
    }
    static void reset() {
        ClientPrefs::data = rt::make<SaveVariables>();
        ClientPrefs::defaultData = rt::make<SaveVariables>();
        PlayState::SONG = rt::Value();
        PlayState::set_stageUI("normal");
        Note::globalRgbShaders = rt::make<rt::Array>();
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }

    struct Frame {
        std::string name;
        int32_t width, height;
    };
    // A sheet "mods/images/<key>.png" with its Sparrow description, the frames side by side.
    static void sheet(const std::string& key, const std::vector<Frame>& frames) {
        std::string xml = "<TextureAtlas imagePath=\"x.png\">";
        int32_t x = 0, height = 1;
        for (const Frame& f : frames) {
            xml += "<SubTexture name=\"" + f.name + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
                   std::to_string(f.width) + "\" height=\"" + std::to_string(f.height) + "\"/>";
            x += f.width;
            height = std::max(height, f.height);
        }
        write("mods/images/" + key + ".xml", xml + "</TextureAtlas>");
        platform::BitmapData(std::max(x, 1), height, true, 0xFFFF0000).savePng("mods/images/" + key + ".png");
    }
    // A chart record with the given fields.
    static rt::Value chart(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
        auto song = rt::make<rt::Record>();
        for (const auto& [name, value] : fields) song->set(name, value);
        return song;
    }

private:
    int32_t savedWidth = 0;
};
