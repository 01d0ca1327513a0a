// Every function value a song's script can take from the game by name, every reflected method of
// OrbG's parts (what OrbG's statics hold, two levels down) and of the play state, handed to the
// game every way a script hands one: a listener of each of the engine's signals, a timer's and a
// tween's completion, a sound's end; in "onCreatePost" or in "onDestroy". Whatever one does while
// its script lives is the script's (at worst an error on its log); after the song none of them is
// left with the game, and every menu works as a player finds it. The functions are spread over
// shards, a song each.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MenusAfterTheSong.h"
#include "orb/OrbG.h"
#include "orb/system/GlobalPlaces.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbBaseSignal.h"
#include "orb/util/OrbSignalHandler.h"

namespace {

constexpr int32_t kShards = 24;

// The names of a class's methods, its bases' included.
std::set<std::string> methodsOf(const rt::ClassInfo* info) {
    std::set<std::string> names;
    for (; info; info = info->super())
        for (const rt::Member& member : info->ownInstanceMembers())
            if (member.kind == rt::Member::Kind::Method) names.insert(member.name.str());
    return names;
}

// Every function value to hand over, as HScript reads it.
std::vector<std::string> functionValues() {
    std::vector<std::string> paths;
    for (const rt::Member& member : OrbG::staticClass()->ownStaticMembers())
        if (member.kind == rt::Member::Kind::Method) paths.push_back("OrbG." + member.name.str());
    // The parts, named as scripts name them ("orb.OrbG.sound" is "OrbG.sound").
    std::set<std::string> parts;
    for (const FieldPlace& place : globalPlaces()) {
        if (place.ofClass) continue;
        const std::string part = place.name.substr(0, place.name.rfind('.'));
        if (!parts.insert(part).second) continue;
        for (const std::string& method : methodsOf(place.holder.rawObject()->classInfo()))
            paths.push_back(part.substr(part.find('.') + 1) + "." + method);
    }
    for (const std::string& method : methodsOf(PlayState::staticClass())) paths.push_back("game." + method);
    return paths;
}

// The engine's signals, as HScript reads them.
std::vector<std::string> signalsByName() {
    std::vector<std::string> names;
    for (const rt::Member* field : SignalFrontEnd::staticClass()->instanceFields())
        if (rt::getField(rt::Value(OrbG::signals), field->name).as<OrbBaseSignal>()) names.push_back("OrbG.signals." + field->name.str());
    return names;
}

struct Shard {
    const char* hook;
    int32_t index;

    friend void PrintTo(const Shard& shard, std::ostream* out) { *out << shard.hook << "_" << shard.index; }
};

std::vector<Shard> shards() {
    std::vector<Shard> all;
    for (const char* hook : {"onCreatePost", "onDestroy"})
        for (int32_t i = 0; i < kShards; ++i) all.push_back({hook, i});
    return all;
}

// The script of a shard: each of its function values handed over every way.
std::string hscript(const Shard& shard) {
    std::string signals;
    for (const std::string& name : signalsByName()) signals += (signals.empty() ? "" : ", ") + name;
    std::string text = "function hand(f) {\n"
                       "  for (signal in [" + signals + "]) try { signal.add(f); } catch (e:Dynamic) {}\n"
                       "  try { new OrbTimer().start(0.01, f, 0); } catch (e:Dynamic) {}\n"
                       "  try { OrbTween.num(0, 1, 0.01, {onComplete: f, type: OrbTween.LOOPING}); } catch (e:Dynamic) {}\n"
                       "  try { OrbG.sound.play(Paths.inst('test'), 0).onComplete = f; } catch (e:Dynamic) {}\n"
                       "}\n"
                       "function " + std::string(shard.hook) + "() {\n";
    const std::vector<std::string> paths = functionValues();
    for (size_t i = static_cast<size_t>(shard.index); i < paths.size(); i += kShards)
        text += "  try { hand(" + paths[i] + "); } catch (e:Dynamic) {}\n";
    return text + "}\n";
}

class PlayStateHandedFunctions : public MenusAfterTheSong, public testing::WithParamInterface<Shard> {
protected:
    void SetUp() override {
        MenusAfterTheSong::SetUp();
        opener = std::exchange(OrbG::urlOpener, [](const std::string&, const std::string&) {});
    }
    void TearDown() override {
        OrbG::urlOpener = opener;
        MenusAfterTheSong::TearDown();
    }

    // A listener of the engine's signals that a script handed over.
    static bool aScriptsListener() {
        for (const std::string& name : signalsByName()) {
            const auto* signal = rt::getField(rt::Value(OrbG::signals), rt::Name(name.substr(name.rfind('.') + 1))).as<OrbBaseSignal>();
            for (const rt::Value& entry : signal && signal->handlers ? signal->handlers->items.values() : std::vector<rt::Value>())
                if (const auto* handler = entry.as<OrbSignalHandler>(); handler && handler->listener.asFunction() &&
                                                                        handler->listener.asFunction()->ofScript())
                    return true;
        }
        return false;
    }

    decltype(OrbG::urlOpener) opener;
};

TEST_P(PlayStateHandedFunctions, NoneIsLeftWithTheGameAndEveryMenuWorks) {
    // A second of the song, or its end, whatever the functions do to it.
    playAndLeave(hscript(GetParam()), 60);
    ASSERT_TRUE(songLeft());
    EXPECT_FALSE(aScriptsListener()) << "a listener of the song's script is left with the game";
    everyMenuWorks();
    EXPECT_FALSE(aScriptsListener());
}

INSTANTIATE_TEST_SUITE_P(Shards, PlayStateHandedFunctions, testing::ValuesIn(shards()),
                         [](const testing::TestParamInfo<Shard>& info) {
                             return std::string(info.param.hook) + "_" + std::to_string(info.param.index);
                         });

}  // namespace
