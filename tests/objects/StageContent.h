#pragma once

// A content tree for the stage and HUD sprites: settings at their defaults, empty graphics
// caches, one 64×48 default camera to draw on (shown in an offscreen window by `window`), the song clock at 100 BPM from 0, and helpers
// that write sprite sheets, images, texture atlases and character files under "mods/".

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../backend/AtlasContent.h"
#include "../backend/ContentTree.h"
#include "../orb/ManualWindow.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "platform/display/Graphics.h"

class StageContent : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        ClientPrefs::data = rt::make<SaveVariables>();
        ClientPrefs::defaultData = rt::make<SaveVariables>();
        // Warnings (a missing animation) are only logged.
        LogStyle::WARNING->throwException = false;
        clearCaches();
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        // No game measures the window here: one stage pixel per game pixel.
        OrbG::scaleMode->scale->set(1, 1);
        savedCamera = OrbG::camera;
        savedDefaults = OrbCamera::_defaultCameras;
        camera = rt::make<OrbCamera>(0, 0, 64, 48);
        OrbG::camera = camera;
        OrbCamera::_defaultCameras = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camera)});
        Conductor::set_bpm(100);
        Conductor::songPosition = 0;
    }
    void TearDown() override {
        camera->clearDrawStack();
        if (app) app->root().removeChild(camera->flashSprite.get());
        app.reset();
        OrbG::camera = savedCamera;
        OrbCamera::_defaultCameras = savedDefaults;
        Conductor::songPosition = 0;
        clearCaches();
        ClientPrefs::data = rt::make<SaveVariables>();
        ClientPrefs::defaultData = rt::make<SaveVariables>();
        ContentTree::TearDown();
    }
    static void clearCaches() {
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }

    // "mods/images/<key>.png" with its Sparrow description: for each (prefix, count), frames
    // named prefix + "0000", "0001" ... of 8×8 pixels, side by side.
    static void sheet(const std::string& key, const std::vector<std::pair<std::string, int32_t>>& prefixes) {
        std::string xml = "<TextureAtlas imagePath=\"" + key + ".png\">";
        int32_t x = 0;
        for (const auto& [prefix, count] : prefixes)
            for (int32_t i = 0; i < count; ++i, x += 8) {
                char number[12];
                std::snprintf(number, sizeof number, "%04d", i);
                xml += "<SubTexture name=\"" + prefix + number + "\" x=\"" + std::to_string(x) +
                       "\" y=\"0\" width=\"8\" height=\"8\"/>";
            }
        image("mods/images/" + key + ".png", std::max(x, 8), 8);
        write("mods/images/" + key + ".xml", xml + "</TextureAtlas>");
    }
    static void image(const std::string& path, int32_t width, int32_t height) {
        folder(std::filesystem::path(path).parent_path().string());
        platform::BitmapData(width, height, true, 0xFFFFFFFF).savePng(path);
    }
    // A texture-atlas folder "mods/images/<key>/".
    static void atlas(const std::string& key) {
        const std::string base = "mods/images/" + key + "/";
        folder(base);
        AtlasTexts::sheetPng(base + "spritemap.png");
        write(base + "spritemap.json", AtlasTexts::spriteMapJson());
        write(base + "Animation.json", AtlasTexts::animationJson(false));
    }

    void window() {
        app = manualWindow(64, 48);
        app->root().addChild(camera->flashSprite);
    }
    // Draws the camera's stack over the background colour and reads the frame back.
    rt::Ref<platform::BitmapData> rendered(uint32_t background) {
        camera->canvas->graphics()->clear();
        camera->fill(background, true, 1.0);
        camera->render();
        return app->readFrame();
    }

    rt::Ref<OrbCamera> camera;
    std::unique_ptr<platform::Application> app;

private:
    rt::Ref<OrbCamera> savedCamera;
    rt::Ref<rt::Array> savedDefaults;
};
