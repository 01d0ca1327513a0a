/*
 * Checks how gamepad mappings translate between the library's input ids and a device's raw ids,
 * and the naming and detection code around them. Mappings are constructed by class name through
 * the runtime's reflection, then queried in three ways: input to raw id, raw id back to input, and
 * input to label. Later tests change an attachment or replace a stick on a live mapping to show
 * which lookups follow the change. The remaining tests cover input names, the model chosen from a
 * device name, and the defaults of an analog stick. No device is needed, since the lookups work on
 * plain numbers and strings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/gamepad/id/XInputID.h"
#include "orb/input/gamepad/mappings/LogitechMapping.h"
#include "orb/input/gamepad/mappings/MFiMapping.h"
#include "orb/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "orb/input/gamepad/mappings/OUYAMapping.h"
#include "orb/input/gamepad/mappings/PS4Mapping.h"
#include "orb/input/gamepad/mappings/PSVitaMapping.h"
#include "orb/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "orb/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "orb/input/gamepad/mappings/SwitchProMapping.h"
#include "orb/input/gamepad/mappings/WiiRemoteMapping.h"
#include "orb/input/gamepad/mappings/XInputMapping.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"

namespace {

using ID = OrbGamepadInputID;
using Attachment = OrbGamepadAttachment;
using Label = std::optional<std::string>;

// One input checked in three lookups. The way back has its own column because it need not return
// to the same input: on PS4Mapping the left trigger gives raw 4, yet raw 4 gives NONE.
struct Row {
    const char* map;
    int32_t input;
    int32_t raw;   // getRawID of the input
    int32_t back;  // getID of that raw id
    Label label;
};

// Constructs a mapping from its script-side class name, so the name must be registered with the
// runtime. Without an attachment an empty Value still fills the argument slot, which leaves the
// constructor to pick its default.
rt::Ref<OrbGamepadMapping> make(const std::string& map, std::optional<Attachment> attachment = std::nullopt) {
    const std::vector<rt::Value> args{attachment ? rt::Convert<Attachment>::toValue(*attachment) : rt::Value()};
    const rt::Value made = rt::ClassInfo::byName("orb.input.gamepad.mappings." + map)->construct(args);
    return rt::Ref<OrbGamepadMapping>(made.as<OrbGamepadMapping>());
}

TEST(GamepadMappings, EachModelTranslatesBothWaysAndLabels) {
    // A raw id of -1 stands for an input without a raw id, but models differ on what -1 maps back
    // to. XInputMapping returns GUIDE for it, because its GUIDE itself is -1, so the row for
    // LEFT_TRIGGER_BUTTON also comes back as GUIDE. PSVitaMapping returns NONE. A label may exist
    // without a raw id, as with the Vita's "l2".
    const Row rows[] = {
        {"XInputMapping", ID::GUIDE, -1, ID::GUIDE, std::nullopt},
        {"XInputMapping", ID::LEFT_TRIGGER, 4, ID::LEFT_TRIGGER, "lt"},
        {"XInputMapping", ID::LEFT_STICK_DIGITAL_UP, 21, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
        {"XInputMapping", ID::LEFT_TRIGGER_BUTTON, -1, ID::GUIDE, std::nullopt},
        {"PS4Mapping", ID::LEFT_TRIGGER, 4, ID::NONE, "l2"},
        {"PS4Mapping", ID::BACK, 10, ID::BACK, "share"},
        {"PS4Mapping", ID::LEFT_STICK_DIGITAL_UP, 22, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
        {"PS4Mapping", ID::LEFT_STICK_CLICK, 13, ID::LEFT_STICK_CLICK, "ls-click"},
        {"PSVitaMapping", ID::LEFT_TRIGGER, -1, ID::NONE, "l2"},
        {"PSVitaMapping", ID::LEFT_STICK_DIGITAL_DOWN, 22, ID::LEFT_STICK_DIGITAL_DOWN, "ls-down"},
        {"PSVitaMapping", ID::START, 12, ID::START, "start"},
        {"PSVitaMapping", ID::GUIDE, -1, ID::NONE, std::nullopt},
        {"OUYAMapping", ID::GUIDE, 16777234, ID::GUIDE, "home"},
        {"OUYAMapping", ID::B, 7, ID::B, "a"},
        {"OUYAMapping", ID::BACK, -1, ID::NONE, std::nullopt},
        {"MFiMapping", ID::LEFT_TRIGGER, 4, ID::NONE, "lt"},
        {"MFiMapping", ID::GUIDE, 11, ID::GUIDE, "guide"},
        {"SwitchJoyconLeftMapping", ID::A, 6, ID::A, "down"},
        {"SwitchJoyconLeftMapping", ID::EXTRA_0, 10, ID::EXTRA_0, "l"},
        {"SwitchJoyconRightMapping", ID::GUIDE, 11, ID::GUIDE, "home"},
        {"SwitchJoyconRightMapping", ID::RIGHT_STICK_DIGITAL_UP, -1, ID::NONE, std::nullopt},
        {"SwitchProMapping", ID::EXTRA_0, 21, ID::EXTRA_0, "capture"},
        {"SwitchProMapping", ID::RIGHT_STICK_DIGITAL_RIGHT, 29, ID::RIGHT_STICK_DIGITAL_RIGHT, "rs-right"},
        {"LogitechMapping", ID::GUIDE, -5, ID::GUIDE, "logitech"},
        {"LogitechMapping", ID::X, 0, ID::X, "1"},
        {"LogitechMapping", ID::DPAD, -1, ID::NONE, std::nullopt},
        {"WiiRemoteMapping", ID::A, 11, ID::A, "a"},
        {"WiiRemoteMapping", ID::X, 9, ID::X, "1"},
        {"WiiRemoteMapping", ID::TILT_PITCH, 2, ID::NONE, std::nullopt},
        {"WiiRemoteMapping", ID::DPAD_UP, 22, ID::DPAD_UP, "up"},
        {"MayflashWiiRemoteMapping", ID::A, 10, ID::A, "a"},
        {"MayflashWiiRemoteMapping", ID::GUIDE, 19, ID::GUIDE, "home"},
    };
    for (const Row& row : rows) {
        // A new mapping for each row keeps one row's lookups from affecting the next.
        const auto map = make(row.map);
        EXPECT_EQ(map->getRawID(row.input), row.raw) << row.map << " " << row.input;
        // The expected raw id goes in here, not the one just returned, so a wrong forward lookup
        // does not also make this check fail.
        EXPECT_EQ(map->getID(row.raw), row.back) << row.map << " " << row.raw;
        EXPECT_EQ(map->getInputLabel(row.input), row.label) << row.map << " " << row.input;
    }
    EXPECT_EQ(make("PSVitaMapping")->getID(-1), ID::NONE);
}

// The attachment decides which raw ids, sticks and motion axes a Wii mapping has. Input A, for
// example, is raw 11 in the table above, where no attachment is passed, and raw 10 with a classic
// controller.
TEST(GamepadMappings, WiiMapsFollowTheirAttachment) {
    const auto plain = make("WiiRemoteMapping", Attachment::NONE);
    // Even without an attachment there is a left stick, restricted to digital use, while the right
    // stick is null. Code that reads rightStick must therefore check it first.
    EXPECT_EQ(plain->leftStick->mode, OrbAnalogToDigitalMode::ONLY_DIGITAL);
    EXPECT_EQ(plain->rightStick, nullptr);

    const auto nunchuk = make("WiiRemoteMapping", Attachment::WII_NUNCHUCK);
    EXPECT_EQ(nunchuk->getRawID(ID::LEFT_TRIGGER), 12);
    EXPECT_EQ(nunchuk->getID(28), ID::LEFT_STICK_DIGITAL_UP);
    EXPECT_EQ(nunchuk->getInputLabel(ID::LEFT_SHOULDER), "c");
    // Axis 2 carries motion with a nunchuk but not with a classic controller, as checked further
    // down, so the answer has to come from the current attachment and not from the axis number
    // alone.
    EXPECT_TRUE(nunchuk->isAxisForMotion(2));

    const auto classic = make("WiiRemoteMapping", Attachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(classic->getRawID(ID::A), 10);
    EXPECT_EQ(classic->getID(35), ID::RIGHT_STICK_DIGITAL_RIGHT);
    EXPECT_FALSE(classic->isAxisForMotion(2));
    EXPECT_TRUE(classic->isAxisFlipped(4));

    const auto adapter = make("MayflashWiiRemoteMapping", Attachment::WII_CLASSIC_CONTROLLER);
    // Labels and raw ids are independent here: EXTRA_0 has the label "1" but no raw id. Looking up
    // -1 still has to give NONE, so that an unassigned input is not reported as EXTRA_0.
    EXPECT_EQ(adapter->getRawID(ID::EXTRA_0), -1);
    EXPECT_EQ(adapter->getInputLabel(ID::EXTRA_0), "1");
    EXPECT_EQ(adapter->getID(-1), ID::NONE);
    EXPECT_TRUE(adapter->supportsPointer);
    // Changing the attachment on an existing mapping must replace its sticks and ids in place. The
    // pointer then reads raw 2 in the forward direction only, and the right stick is gone.
    adapter->set_attachment(Attachment::WII_NUNCHUCK);
    EXPECT_EQ(adapter->getRawID(ID::POINTER_X), 2);
    EXPECT_EQ(adapter->getID(2), ID::NONE);
    EXPECT_EQ(adapter->rightStick, nullptr);
}

TEST(GamepadMappings, BaseMapsNothingAndReplacedSticksOnlyChangeGetID) {
    const auto base = make("OrbGamepadMapping");
    // ANY is a wildcard rather than a physical input, so it gets no raw id or label either.
    for (int32_t id : {ID::A, ID::ANY, ID::LEFT_STICK_DIGITAL_UP}) {
        EXPECT_EQ(base->getRawID(id), -1);
        EXPECT_EQ(base->getInputLabel(id), std::nullopt);
    }
    EXPECT_EQ(base->getID(6), ID::NONE);
    EXPECT_EQ(base->getAnalogStick(ID::LEFT_ANALOG_STICK), nullptr);

    const auto xinput = make("XInputMapping");
    EXPECT_EQ(xinput->getAnalogStick(ID::DPAD), nullptr);
    // The two directions use different sources. getID consults the stick object, so raw 50 now
    // means left stick up, while getRawID keeps answering from the XInput constants, which is raw
    // 21 in the table above. Replacing a stick therefore does not keep the lookups symmetric.
    xinput->leftStick = rt::make<OrbGamepadAnalogStick>(
        0, 1, rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"up", 50}})));
    EXPECT_EQ(xinput->getID(50), ID::LEFT_STICK_DIGITAL_UP);
    EXPECT_EQ(xinput->getRawID(ID::LEFT_STICK_DIGITAL_UP), XInputID::LEFT_ANALOG_STICK->rawUp);
    EXPECT_TRUE(make("PS4Mapping")->supportsMotion);
    EXPECT_TRUE(make("PSVitaMapping")->isAxisFlipped(3));
}

TEST(GamepadInputIDs, NamesBothWays) {
    // Names match without regard to case but are not trimmed, so " A" fails. Digits are not parsed
    // as an id either. Unknown names and "NONE" both give -1, so the result alone cannot tell them
    // apart.
    for (const auto& [name, id] : std::initializer_list<std::pair<const char*, int32_t>>{{"dpad_up", 11},
                                                                                         {"DpAd_Up", 11},
                                                                                         {"left_trigger", 17},
                                                                                         {"any", -2},
                                                                                         {"NONE", -1},
                                                                                         {"", -1},
                                                                                         {" A", -1},
                                                                                         {"EXTRA_4", -1},
                                                                                         {"3", -1}})
        EXPECT_EQ(OrbGamepadInputID::fromString(name), id) << name;
    EXPECT_EQ(OrbGamepadInputID::toString(35), "LEFT_STICK_DIGITAL_RIGHT");
    EXPECT_EQ(OrbGamepadInputID::toString(-2), "ANY");
    // NONE is not symmetric: its name parses to -1, yet -1 has no name. The ids 22 and 42 have
    // none either.
    for (int32_t id : {-1, 22, 42}) EXPECT_EQ(OrbGamepadInputID::toString(id), std::nullopt);
    for (const auto& [id, name] : OrbGamepadInputID::toStringMap()) EXPECT_EQ(OrbGamepadInputID::fromString(name), id);
}

TEST(GamepadModels, ModelFromDeviceName) {
    // Small differences in the text decide the model: "Joy-Con L+R" is treated as a Pro controller
    // and "Joy-Con (L)" as the left half, while the underscore in "Pro_Controller" leaves it
    // unrecognised.
    for (const auto& [name, model] : std::initializer_list<std::pair<const char*, OrbGamepadModel>>{
             {"OUYA Game Controller", OrbGamepadModel::OUYA},
             {"Sony PS4 pad", OrbGamepadModel::PS4},
             {"Xbox 360 Wireless", OrbGamepadModel::XINPUT},
             {"Nintendo RVL-CNT-01-TR", OrbGamepadModel::WII_REMOTE},
             {"Joy-Con L+R", OrbGamepadModel::SWITCH_PRO},
             {"Joy-Con (L)", OrbGamepadModel::SWITCH_JOYCON_LEFT},
             {"Pro_Controller", OrbGamepadModel::UNKNOWN},
             {"MFi pad", OrbGamepadModel::MFI}})
        EXPECT_EQ(OrbGamepadManager::getModelFromDeviceName(name), model) << name;
    EXPECT_EQ(OrbGamepadManager::getModelFromDeviceName(std::nullopt), OrbGamepadModel::UNKNOWN);
}

TEST(GamepadSticks, SettingsAndText) {
    // With only the two axes given, the four raw directions stay at -1, the threshold is 0.5 and
    // both analog and digital use are on.
    const OrbGamepadAnalogStick plain(0, 1);
    EXPECT_EQ(
        plain.toString(),
        "(x: 0 | y: 1 | rawUp: -1 | rawDown: -1 | rawLeft: -1 | rawRight: -1 | digitalThreshold: 0.5 | mode: BOTH)");
    // Settings are merged field by field. The record sets up and threshold, the missing down stays
    // at -1, and a mode that is present but empty keeps the default BOTH.
    const OrbGamepadAnalogStick some(
        2, 3,
        rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
            {"up", 22}, {"threshold", 0.25}, {"mode", rt::Value()}})));
    EXPECT_EQ(some.rawUp, 22);
    EXPECT_EQ(some.rawDown, -1);
    EXPECT_EQ(some.digitalThreshold, 0.25);
    EXPECT_EQ(some.mode, OrbAnalogToDigitalMode::BOTH);
}

}  // namespace
