#pragma once

// Sprites in tile rendering with one default camera of 64×48 at no scroll; the graphics cache
// is emptied after each test. `window` adds an offscreen window showing the camera, for tests
// that read drawn pixels back.

#include <gtest/gtest.h>

#include <memory>

#include "../ManualWindow.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "platform/display/Graphics.h"

class SpriteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        savedCamera = OrbG::camera;
        savedDefaults = OrbCamera::_defaultCameras;
        // No game measures the window here: one stage pixel per game pixel.
        OrbG::scaleMode->scale->set(1, 1);
        camera = rt::make<OrbCamera>(0, 0, 64, 48);
        OrbG::camera = camera;
        OrbCamera::_defaultCameras = rt::make<rt::Array>();
        OrbCamera::_defaultCameras->items.push_back(rt::Value(camera));
    }
    void TearDown() override {
        camera->clearDrawStack();
        if (app) app->root().removeChild(camera->flashSprite.get());
        OrbG::camera = savedCamera;
        OrbCamera::_defaultCameras = savedDefaults;
        OrbG::bitmap->reset();
    }

    void window() {
        app = manualWindow(64, 48);
        app->root().addChild(camera->flashSprite);
    }
    // Draws the camera's stack over black and reads the frame back.
    rt::Ref<platform::BitmapData> rendered() {
        camera->canvas->graphics()->clear();
        camera->fill(0x000000, true, 1.0);
        camera->render();
        return app->readFrame();
    }
    // A sprite showing a solid graphic of its own.
    static rt::Ref<OrbSprite> solid(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF) {
        auto sprite = rt::make<OrbSprite>();
        sprite->makeGraphic(width, height, color, true);
        return sprite;
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbCamera> camera;
    rt::Ref<OrbCamera> savedCamera;
    rt::Ref<rt::Array> savedDefaults;
};
