/*
 * Checks the base object's identity counter, life flags, debug text and camera lookup, first
 * through C++ calls and then by name. Camera lookup reads the object's own list when that has
 * entries and otherwise the shared OrbCamera::_defaultCameras. Tests that replace this global list
 * run in a fixture that puts it back, since later tests in the process would see the change.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "orb/OrbBasic.h"
#include "orb/OrbCamera.h"
#include "runtime/ClassInfo.h"

namespace {

rt::Ref<rt::Array> cameraList(std::initializer_list<rt::Ref<OrbCamera>> cams) {
    auto list = rt::make<rt::Array>();
    for (const auto& c : cams) list->push(rt::Value(c));
    return list;
}

// Restores the default camera list a test replaced.
struct DefaultCameras : ::testing::Test {
    // Taken before the test body runs. Holding a reference keeps the original list alive while a
    // test has another one, or null, in its place.
    rt::Ref<rt::Array> saved = OrbCamera::_defaultCameras;
    ~DefaultCameras() override { OrbCamera::_defaultCameras = saved; }
};

// The threadsafe style runs the test binary anew for the child, so its ID counter starts from 0
// whatever ran before in the parent. The child reports through its exit code: 0 when the IDs are 0
// and 1.
TEST(OrbBasic, FirstObjectOfTheRunHasIdZeroAndIdsCount) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process, so no object was made before.
    EXPECT_EXIT(
        {
            OrbBasic a;
            OrbBasic b;
            std::exit(a.ID == 0 && b.ID == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(OrbBasic, KillReviveAndDestroyTouchOnlyTheirFlags) {
    auto b = rt::make<OrbBasic>();
    b->active = false;
    b->visible = false;
    b->kill();
    EXPECT_FALSE(b->alive);
    EXPECT_FALSE(b->exists);
    b->revive();
    EXPECT_TRUE(b->alive && b->exists);
    // The two flags were cleared beforehand so that a revive which wrongly set them would show.
    EXPECT_FALSE(b->active || b->visible);
    b->_cameras = rt::make<rt::Array>();
    b->kill();
    b->revive();
    b->destroy();
    // Killing clears both alive and exists, whereas destroy clears exists, drops the camera list
    // and leaves alive as it was.
    EXPECT_TRUE(b->alive);
    EXPECT_FALSE(b->exists);
    EXPECT_FALSE(b->_cameras);
}

TEST(OrbBasic, DebugTextListsTheFourFlags) {
    auto b = rt::make<OrbBasic>();
    EXPECT_EQ(b->toString(), "(active: true | visible: true | alive: true | exists: true)");
    b->kill();
    // The wrapped value must give the text of the object's own toString.
    EXPECT_EQ(rt::Value(b).toString(), "(active: true | visible: true | alive: false | exists: false)");
}

TEST_F(DefaultCameras, CameraFollowsOwnListOrTheDefaults) {
    auto d = rt::make<OrbCamera>(), c1 = rt::make<OrbCamera>(), c2 = rt::make<OrbCamera>(), n = rt::make<OrbCamera>();
    OrbCamera::_defaultCameras = cameraList({d});
    auto b = rt::make<OrbBasic>();
    EXPECT_EQ(b->get_camera(), d);
    EXPECT_EQ(b->get_cameras(), OrbCamera::_defaultCameras);

    b->set_cameras(cameraList({c1, c2}));
    // Replaces the first entry of the object's own list: the length stays 2, and the first camera
    // is now n.
    b->set_camera(n);
    EXPECT_EQ(b->get_cameras()->length(), 2);
    EXPECT_EQ(b->get_camera(), n);

    b->set_cameras(rt::make<rt::Array>());
    EXPECT_EQ(b->get_camera(), d);  // an empty own list reads the defaults
    // The own list is empty here, so there is no entry to replace and the camera is added, giving
    // length 1.
    b->set_camera(n);
    EXPECT_EQ(b->_cameras->length(), 1);

    // Null removes the own list, so the lookup returns to the defaults.
    b->set_cameras(nullptr);
    EXPECT_EQ(b->get_camera(), d);
    EXPECT_EQ(b->get_cameras(), OrbCamera::_defaultCameras);
}

TEST_F(DefaultCameras, ACameraGivenToAnObjectSharingTheDefaultListStaysItsOwn) {
    auto d = rt::make<OrbCamera>(), ui = rt::make<OrbCamera>();
    OrbCamera::_defaultCameras = cameraList({d});
    auto holder = rt::make<OrbBasic>(), other = rt::make<OrbBasic>();
    // Given another object's cameras while that one has none of its own: the very default list.
    holder->set_cameras(other->get_cameras());
    // The write must go to a list of the object's own. Done in the shared default list, it would
    // change the camera of every object that follows the defaults, as the checks on other and on
    // the list's entry would reveal.
    holder->set_camera(ui);
    EXPECT_EQ(holder->get_camera(), ui);
    EXPECT_EQ(other->get_camera(), d);
    EXPECT_EQ(OrbCamera::_defaultCameras->length(), 1);
    EXPECT_EQ(OrbCamera::_defaultCameras->get(0).as<OrbCamera>(), d.get());
}

TEST_F(DefaultCameras, CameraWithoutDefaultListIsANullReference) {
    OrbCamera::_defaultCameras = nullptr;
    EXPECT_THROW(rt::make<OrbBasic>()->get_camera(), rt::Error);
}

TEST(OrbBasic, ByNamePlainWriteSkipsTheSetterPropertyWriteRunsIt) {
    // Counts setter runs and still forwards to the base, so the property write both counts and
    // stores.
    struct Counting : OrbBasic {
        int calls = 0;
        bool set_visible(bool v) override {
            ++calls;
            return OrbBasic::set_visible(v);
        }
    };
    auto c = rt::make<Counting>();
    rt::Value v(c);
    rt::setField(v, "visible", false);
    EXPECT_EQ(c->calls, 0);
    rt::setProperty(v, "visible", true);
    EXPECT_EQ(c->calls, 1);
    EXPECT_TRUE(c->visible);
}

// Every member by name, accessors included; the interface is known by name but OrbBasic does
// not implement it.
TEST(OrbBasic, MembersAndTheInterfaceByName) {
    const rt::Value basic(rt::make<OrbBasic>());
    // Methods and accessors answer to hasField just as stored fields do.
    for (const char* name : {"ID", "active", "visible", "alive", "exists", "orbType", "_cameras", "camera", "cameras",
                             "destroy", "kill", "revive", "update", "draw", "set_visible", "set_active", "set_exists",
                             "set_alive", "get_camera", "set_camera", "get_cameras", "set_cameras", "toString"})
        EXPECT_TRUE(rt::hasField(basic, name)) << name;
    const rt::ClassInfo* iface = rt::ClassInfo::byName("orb.IOrbBasic");
    // Stops the test on a missing interface, because the pointer is dereferenced below.
    ASSERT_NE(iface, nullptr);
    EXPECT_FALSE(OrbBasic::staticClass()->isSubclassOf(iface));
    for (const char* name : {"set_active", "set_visible", "set_alive", "set_exists", "draw", "update", "destroy", "kill",
                             "revive", "toString"})
        EXPECT_NE(iface->findInstance(rt::Name(name)), nullptr) << name;
}

}  // namespace
