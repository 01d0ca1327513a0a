#pragma once

// Tile rendering, a 1280×720 game at 60 steps per second and no stage scale; the camera front end's
// list is emptied before and after each test. `window` opens an offscreen window of the camera's
// size showing it, for tests that read pixels back.

#include <gtest/gtest.h>

#include <memory>

#include "../ManualWindow.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "platform/display/BitmapData.h"

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        saved = {OrbG::width, OrbG::height, OrbG::updateFramerate};
        savedScaleMode = OrbG::scaleMode;
        savedCamera = OrbG::camera;
        OrbG::scaleMode = nullptr;
        OrbG::width = 1280;
        OrbG::height = 720;
        OrbG::updateFramerate = 60;
        clearCameras();
    }
    void TearDown() override {
        if (app)
            while (app->root().numChildren() > 0) app->root().removeChildAt(0);
        clearCameras();
        OrbG::width = saved[0];
        OrbG::height = saved[1];
        OrbG::updateFramerate = saved[2];
        OrbG::scaleMode = savedScaleMode;
        OrbG::camera = savedCamera;
        OrbCamera::_defaultCameras = OrbG::cameras->defaults;
    }
    static void clearCameras() {
        OrbG::cameras->list->items.clear();
        OrbG::cameras->defaults->items.clear();
        OrbG::cameras->cameraAdded->removeAll();
        OrbG::cameras->cameraRemoved->removeAll();
        OrbG::cameras->cameraResized->removeAll();
    }
    // An offscreen window showing the camera at the stage's top-left corner.
    void window(const rt::Ref<OrbCamera>& camera) {
        app = manualWindow(camera->width, camera->height);
        app->root().addChild(camera->flashSprite);
    }
    // Draws one frame of the camera as the front end does (background, stack, overlays) and reads
    // it back.
    rt::Ref<platform::BitmapData> frame(OrbCamera& camera) {
        camera.canvas->graphics()->clear();
        camera.fill(camera.bgColor & 0xFFFFFF, true, (camera.bgColor >> 24) / 255.0);
        camera.render();
        camera.drawFX();
        return app->readFrame();
    }

    std::unique_ptr<platform::Application> app;
    std::array<int32_t, 3> saved{};
    rt::Ref<BaseScaleMode> savedScaleMode;
    rt::Ref<OrbCamera> savedCamera;
};
