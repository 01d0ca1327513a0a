/*
 * Exercises the global list of cameras through OrbG::cameras: adding, removing and resetting, the
 * choice of default draw targets, effects sent to the listed cameras, and the lock, render, unlock
 * frame cycle. An ID is the camera's place in the list, so a removal renumbers those behind it.
 * The fixture can log the added and removed signals as one string, which lets a test check their
 * order and the state a listener sees. The last test reaches the post process class by name, the
 * way a script would.
 */
#include <string>

#include "CameraFixture.h"
#include "orb/effects/postprocess/PostProcess.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {

// Adds a log of the camera signals to the shared fixture; it stays empty unless a test calls
// watch.
class CameraFrontEndTest : public CameraFixture {
protected:
    // Records "+ID" for each added and "-ID" for each removed camera, in order.
    void watch() {
        OrbG::cameras->cameraAdded->add(rt::Value(rt::makeFunction("added", 1, [this](std::span<const rt::Value> a) {
            events += "+" + std::to_string(a[0].as<OrbCamera>()->ID);
            return rt::Value();
        })));
        OrbG::cameras->cameraRemoved->add(rt::Value(rt::makeFunction("removed", 1, [this](std::span<const rt::Value> a) {
            const auto* camera = a[0].as<OrbCamera>();
            // A trailing "d" tells that the camera was already destroyed when the signal was sent.
            events += "-" + std::to_string(camera->ID) + (camera->exists ? "" : "d");
            return rt::Value();
        })));
    }
    // Takes the camera out of a script array as a counted reference, so it can be compared with
    // other references and outlive its entry.
    static rt::Ref<OrbCamera> at(const rt::Array& array, size_t i) {
        return rt::Ref<OrbCamera>(array.items.at(i).as<OrbCamera>());
    }
    std::string events;
};

TEST_F(CameraFrontEndTest, AddRemoveAndResetKeepListsIdsAndSignalsInOrder) {
    CameraFrontEnd& cameras = *OrbG::cameras;
    watch();
    auto a = rt::make<OrbCamera>(), b = rt::make<OrbCamera>(), c = rt::make<OrbCamera>();
    cameras.add(a);
    // The second argument keeps this camera out of the defaults, though it still gets ID 1 and a
    // signal.
    cameras.add(b, false);
    cameras.add(c);
    EXPECT_EQ(events, "+0+1+2");
    EXPECT_EQ(cameras.defaults->length(), 2);
    // Compares references: both names must lead to the same array, not to two equal ones.
    EXPECT_EQ(OrbCamera::_defaultCameras, cameras.defaults);

    cameras.remove(b, false);
    EXPECT_EQ(events, "+0+1+2-1");
    EXPECT_TRUE(b->exists) << "kept usable";
    // The camera behind the removed one moves up from 2 to 1.
    EXPECT_EQ(c->ID, 0 + 1);
    cameras.remove(b);  // no longer listed: a warning only
    EXPECT_EQ(cameras.list->length(), 2);

    OrbG::camera = a;
    // Removal destroys by default, hence the "d" in the log.
    cameras.remove(a);
    EXPECT_EQ(events, "+0+1+2-1-0d");
    EXPECT_EQ(OrbG::camera, a) << "only reset sets the main camera";
    EXPECT_EQ(c->ID, 0);

    events.clear();
    cameras.add(b);
    // Removal goes from the front. The first camera leaves as 0, the second has moved up by then
    // and leaves as 0 too, and the new one is added as 0.
    cameras.reset();
    EXPECT_EQ(events, "+1-0d-0d+0");
    ASSERT_EQ(cameras.list->length(), 1);
    const auto fresh = at(*cameras.list, 0);
    EXPECT_EQ(OrbG::camera, fresh);
    EXPECT_EQ(fresh->width, 1280);
    EXPECT_EQ(cameras.defaults->length(), 1);

    // Resetting to a camera that is still listed keeps it alive.
    cameras.reset(fresh);
    // Removal destroys by default, so the camera passed in has to be spared when the old list is
    // emptied.
    EXPECT_TRUE(fresh->exists);
    EXPECT_EQ(at(*cameras.list, 0), fresh);
}

TEST_F(CameraFrontEndTest, DefaultDrawTargetsChangeOnlyForListedCameras) {
    CameraFrontEnd& cameras = *OrbG::cameras;
    auto a = rt::make<OrbCamera>(), b = rt::make<OrbCamera>(), stranger = rt::make<OrbCamera>();
    cameras.add(a);
    cameras.add(b, false);
    cameras.setDefaultDrawTarget(b, true);
    // Repeated on purpose: the second call must not enter the camera twice.
    cameras.setDefaultDrawTarget(b, true);
    EXPECT_EQ(cameras.defaults->length(), 2);
    cameras.setDefaultDrawTarget(a, false);
    cameras.setDefaultDrawTarget(a, false);
    EXPECT_EQ(cameras.defaults->length(), 1);
    // A camera that was never added must not slip into the defaults.
    cameras.setDefaultDrawTarget(stranger, true);
    EXPECT_EQ(cameras.defaults->length(), 1);
}

TEST_F(CameraFrontEndTest, BackgroundColourAndForwardedEffects) {
    CameraFrontEnd& cameras = *OrbG::cameras;
    // With no main camera the getter answers opaque black.
    OrbG::camera = nullptr;
    EXPECT_EQ(cameras.get_bgColor(), 0xFF000000u);
    auto a = rt::make<OrbCamera>(), b = rt::make<OrbCamera>();
    cameras.add(a);
    cameras.add(b, false);
    // The getter reads the main camera while the setter writes to the whole list, so a, which is
    // not the main one, changes too.
    OrbG::camera = b;
    cameras.set_bgColor(0xFF123456);
    EXPECT_EQ(a->bgColor, 0xFF123456u);
    EXPECT_EQ(cameras.get_bgColor(), 0xFF123456u);
    cameras.flash(0xFFFF0000);
    cameras.shake(0.1, 1, {}, true, 0x01);
    // The second camera is no default draw target, which shows that effects follow the full list.
    for (const auto& camera : {a, b}) {
        EXPECT_EQ(camera->_fxFlashAlpha, 1);
        EXPECT_EQ(camera->_fxShakeAxes, 0x01);
    }
}

// What a script puts in the lists that is no camera (null, a number, the front end itself) is
// left out of everything sent to the cameras, and a reset takes it out with them, leaving the new
// camera the only one and the only default.
TEST_F(CameraFrontEndTest, EntriesThatAreNoCameraAreLeftOutAndResetTakesThemOut) {
    CameraFrontEnd& cameras = *OrbG::cameras;
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    cameras.add(camera);
    // Pushed straight into the arrays, past the checks that add would make.
    for (const rt::Value& junk : {rt::Value(), rt::Value(5), rt::Value(OrbG::cameras)}) {
        cameras.list->push(junk);
        cameras.defaults->push(junk);
    }
    // From here to unlock, each call that loops over the cameras meets the junk entries once.
    cameras.set_bgColor(0xFF123456);
    cameras.flash(0xFFFF0000);
    cameras.fade();
    cameras.shake();
    cameras.resize();
    cameras.update(0.1);
    cameras.lock();
    cameras.render();
    cameras.unlock();
    EXPECT_EQ(camera->bgColor, 0xFF123456u);
    // The flash lasts one second by default, so a step of 0.1 takes it from 1 to 0.9.
    EXPECT_NEAR(camera->_fxFlashAlpha, 0.9, 1e-9) << "flashed, then stepped a tenth of the flash";

    cameras.reset();
    ASSERT_EQ(cameras.list->length(), 1);
    EXPECT_EQ(at(*cameras.list, 0), OrbG::camera);
    ASSERT_EQ(cameras.defaults->length(), 1);
    EXPECT_EQ(at(*cameras.defaults, 0), OrbG::camera);
    EXPECT_FALSE(camera->exists);
}

// Over a red background: an invisible camera is not cleared, rendered or overlaid; an inactive one
// is drawn but not stepped.
TEST_F(CameraFrontEndTest, PerFrameStepsSkipInvisibleAndInactiveCameras) {
    CameraFrontEnd& cameras = *OrbG::cameras;
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    camera->bgColor = 0xFFFF0000;
    cameras.add(camera);
    window(camera);
    cameras.lock();
    cameras.render();
    cameras.unlock();
    EXPECT_EQ(app->readFrame()->getPixel32(10, 10), 0xFFFF0000u);

    camera->flash(0xFF0000FF, 1);
    camera->active = false;
    // An active camera would have dropped to half the flash here; at full strength the blue hides
    // the red completely.
    cameras.update(0.5);
    EXPECT_EQ(camera->_fxFlashAlpha, 1);
    // No render between the two: clearing and overlaying are enough to show the flash.
    cameras.lock();
    cameras.unlock();
    EXPECT_EQ(app->readFrame()->getPixel32(10, 10), 0xFF0000FFu);

    camera->set_visible(false);
    camera->set_visible(true);
    camera->visible = false;  // the sprite stays shown: the stale drawing proves nothing ran
    // With the flash gone, a lock that still ran would bring back the red background.
    camera->stopFX();
    cameras.lock();
    cameras.unlock();
    EXPECT_EQ(app->readFrame()->getPixel32(10, 10), 0xFF0000FFu);
}

TEST_F(CameraFrontEndTest, PostProcessIsInertAndReachableByName) {
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    camera->bgColor = 0xFF00FF00;
    window(camera);
    // Taken before the object exists, as the reference for the last check.
    const uint32_t before = frame(*camera)->getPixel32(5, 5);

    const rt::Value post = rt::ClassInfo::byName("orb.effects.postprocess.PostProcess")->construct(
        std::vector<rt::Value>{rt::Value(std::string("shader.frag"))});
    ASSERT_FALSE(post.isNull());
    for (const char* name : {"enable", "capture", "rebuild"}) rt::callMethod(post, name, {});
    rt::callMethod(post, "update", std::vector<rt::Value>{rt::Value(0.5)});
    rt::callMethod(post, "setUniform", std::vector<rt::Value>{rt::Value(std::string("time")), rt::Value(1.0)});
    // The object is set as its own successor, which must neither fail nor loop.
    rt::setProperty(post, "to", post);
    EXPECT_TRUE(rt::callMethod(post, "set_to", std::vector<rt::Value>{post}).isNull());
    EXPECT_EQ(frame(*camera)->getPixel32(5, 5), before);
}

}  // namespace
