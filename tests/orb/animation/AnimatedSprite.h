#pragma once

// Sprites with named one-pixel frames for the animation tests, warnings caught as text, and a
// recorder of the controller's callbacks.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/system/debug/log/LogStyle.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

struct FrameSpec {
    std::optional<std::string> name;
    double duration = 0;
};

// The graphics made here, kept and destroyed after the last test: a graphic and its frames hold
// each other until it is destroyed, and the tests drop their sprites without destroying them.
class MadeGraphics : public ::testing::Environment {
public:
    static rt::Ref<OrbGraphic> keep(rt::Ref<OrbGraphic> graphic) {
        kept.push_back(graphic);
        return graphic;
    }
    void TearDown() override {
        for (const rt::Ref<OrbGraphic>& graphic : kept) graphic->destroy();
        kept.clear();
    }

private:
    static inline std::vector<rt::Ref<OrbGraphic>> kept;
};
inline ::testing::Environment* const madeGraphics = ::testing::AddGlobalTestEnvironment(new MadeGraphics);

// One frame per FrameSpec entry, left to right in a bitmap of its own.
inline rt::Ref<OrbFramesCollection> framesOf(const std::vector<FrameSpec>& specs) {
    auto bitmap = rt::make<platform::BitmapData>(static_cast<int>(std::max<size_t>(specs.size(), 1)), 1);
    auto collection = rt::make<OrbFramesCollection>(
        MadeGraphics::keep(OrbGraphic::fromBitmapData(bitmap, false, std::nullopt, false)), OrbFrameCollectionType::USER);
    for (size_t i = 0; i < specs.size(); ++i) {
        auto frame = rt::make<OrbFrame>(collection->parent.get(), 0, false, false, specs[i].duration);
        frame->name = specs[i].name;
        frame->set_frame(OrbRect::get(static_cast<double>(i), 0, 1, 1));
        frame->sourceSize->set(1, 1);
        collection->pushFrame(frame);
    }
    return collection;
}

inline rt::Ref<OrbSprite> spriteWith(const std::vector<FrameSpec>& specs) {
    auto sprite = rt::make<OrbSprite>();
    sprite->set_frames(framesOf(specs));
    return sprite;
}

// `count` frames named f0, f1, ...
inline rt::Ref<OrbSprite> spriteWithFrames(int count) {
    std::vector<FrameSpec> specs;
    for (int i = 0; i < count; ++i) specs.push_back({"f" + std::to_string(i)});
    return spriteWith(specs);
}

inline rt::Ref<rt::Array> intList(std::initializer_list<int32_t> items) {
    auto list = rt::make<rt::Array>();
    for (int32_t i : items) list->push(i);
    return list;
}

inline std::vector<int32_t> intsOf(const rt::Array* list) {
    std::vector<int32_t> out;
    if (list)
        for (const rt::Value& v : list->items) out.push_back(v.toInt());
    return out;
}

inline rt::Ref<rt::Array> textList(std::initializer_list<const char*> items) {
    auto list = rt::make<rt::Array>();
    for (const char* s : items) list->push(s);
    return list;
}

// The position of the sprite's shown frame in its collection.
inline int32_t shownIndex(const OrbSprite& sprite) {
    const auto& frames = sprite.frames->frames;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i] == sprite.frame) return static_cast<int32_t>(i);
    return -1;
}

// The warning the action issues, without its "[WARNING] " prefix; "" when none. A warning ends
// the action where it is issued.
inline std::string warningOf(const std::function<void()>& action) {
    LogStyle::WARNING->throwException = true;
    std::string text;
    try {
        action();
    } catch (const rt::Error& e) {
        text = e.value().toString().substr(std::string("[WARNING] ").size());
    }
    LogStyle::WARNING->throwException = false;
    return text;
}

// The controller's callbacks in the order they ran, as text: "frame <name> <number> <index>" and
// "finish <name>".
struct CallbackLog {
    std::vector<std::string> lines;

    void attach(OrbAnimationController& controller) {
        controller.callback = rt::Value(rt::makeFunction("frame", 3, [this](std::span<const rt::Value> a) {
            lines.push_back("frame " + a[0].toString() + " " + a[1].toString() + " " + a[2].toString());
            return rt::Value();
        }));
        controller.finishCallback = rt::Value(rt::makeFunction("finish", 1, [this](std::span<const rt::Value> a) {
            lines.push_back("finish " + a[0].toString());
            return rt::Value();
        }));
    }
};
