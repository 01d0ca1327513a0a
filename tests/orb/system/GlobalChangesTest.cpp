// What a script changes by name of the engine's globals is given back when the script ends, unless
// the game wrote it since: a static's number, a part's switch, a number through its setter (with
// what the setter set besides), a list's entries through a holder's method, through the list's own
// methods, at an index (in place too, and a group's dead member there) and through a list kept from
// an earlier call, a list replaced, a part a read made (a group's signal, made on first read), and
// a signal's entries, which the game's code destroys as it takes them out, the statics of a class
// first reached after the state began among them. What the game
// itself changes stays, and so does a static whose change is meant to outlast the script.
//
// And of any object of the game's, at the switch after its script ended: a field of an object a
// static holds, a map's and a record's entries, a property read back through a getter that makes
// a copy, a property set by its setter's name, the display list's children, what a method changed
// of its holder (a callback among them) and a class's method of the engine's globals, what a method changed natively of
// other objects (a static's list, map and record, a child's list, a group's dead member it took up
// again, a sound's channel it started, which stops) without reading the entries of the containers
// it leaves alone, and a child the script
// took out of a display container. A change whose object was destroyed since is left, and said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "../../platform/sound/Tone.h"
#include "../PlainRefuge.h"
#include "../SilentAudio.h"
#include "../input/HeadlessGame.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/sound/OrbSound.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/Log.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbSignalHandler.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"
#include "platform/display/Sprite.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/SoundTransform.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/Error.h"

namespace {

using quorvex::rune::Rune;

constexpr const char* kImports =
    "import orb.OrbG; import orb.OrbBasic; import orb.util.OrbTimer;"
    " import orb.addons.transition.OrbTransitionableState;\n";

// A plugin whose update fails every step, which a script adds.
class FailingPlugin : public OrbBasic {
    RT_CLASS(FailingPlugin);

public:
    void update(double) override { throw rt::Error(rt::Value("the plugin failed")); }
};

RT_REFLECT(FailingPlugin, "tests.FailingUpdatePlugin", OrbBasic) {
    r.construct([](rt::Args) { return rt::make<FailingPlugin>(); });
}

// Statics that only classes made for one test reach, each class registered afresh (under a name
// of its own) so that its members are first built after the state's switch watched the globals,
// by the script's access or on another thread, whatever the process built before.
class LateStatics : public rt::Object {
public:
    static inline double count = 1;
    static inline rt::Ref<rt::Array> names;
};
void lateNumber(rt::ClassBuilder<LateStatics>& r) { r.staticField("count", &LateStatics::count); }
void lateList(rt::ClassBuilder<LateStatics>& r) { r.staticField("names", &LateStatics::names); }

int32_t lateClassesMade = 0;

// A new class of the statics `reflect` lists, none of whose members are built yet.
template <void (*reflect)(rt::ClassBuilder<LateStatics>&)>
const rt::ClassInfo* lateClass() {
    const std::string name = "tests.Late" + std::to_string(++lateClassesMade);
    return rt::ClassBuilder<LateStatics>::registerClass<rt::Object, reflect>(name.c_str());
}

// Settings of the game's that a static holds, as a script reaches them: a field, a list, a list
// copied as it is stored, a child, a callback, a method that changes the field and the list, one
// that changes the field alone, one that lets go of the callback, and one that changes what others
// hold (defined below GameHeld).
class HeldSettings : public rt::Object {
    RT_CLASS(HeldSettings);

public:
    double volume = 1;
    rt::Ref<rt::Array> items = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, 2});
    rt::Ref<rt::Array> copied = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, 2});
    rt::Ref<HeldSettings> child;
    rt::Value onChange;
    void mute() {
        volume = 0;
        items->items.clear();
    }
    void quiet() { volume = 0; }
    void forget() { onChange = rt::Value(); }
    void spread();
};
RT_REFLECT(HeldSettings, "tests.HeldSettings", rt::Object) {
    r.field("volume", &HeldSettings::volume);
    r.field("items", &HeldSettings::items);
    r.field("copied", &HeldSettings::copied, [](const rt::Value& v) {
        const rt::Array* list = v.asArray();
        return list ? rt::Value(rt::make<rt::Array>(list->items)) : rt::Value();
    });
    r.field("child", &HeldSettings::child);
    r.method("mute", &HeldSettings::mute);
    r.functionField("onChange", &HeldSettings::onChange);
    r.method("quiet", &HeldSettings::quiet);
    r.method("forget", &HeldSettings::forget);
    r.method("spread", &HeldSettings::spread);
}

class GameHeld : public rt::Object {
    RT_CLASS(GameHeld);

public:
    static inline rt::Ref<HeldSettings> settings;
    static inline rt::Ref<rt::StringMap> binds;
    static inline rt::Ref<rt::Record> record;
    static inline rt::Ref<OrbSprite> sprite;
    static inline rt::Ref<platform::Sprite> tray;
    static inline rt::Ref<rt::Array> queue;
    // Applies a setting to the engine's globals, natively.
    static void apply() { OrbG::set_updateFramerate(1); }
    // Gives back what scripts changed, as a switch a script asks for does.
    static void giveBack() { OrbGame::running()->giveBackAllScriptsChanges(); }
};
RT_REFLECT(GameHeld, "tests.GameHeld", rt::Object) {
    r.staticField("settings", &GameHeld::settings);
    r.staticField("binds", &GameHeld::binds);
    r.staticField("record", &GameHeld::record);
    r.staticField("sprite", &GameHeld::sprite);
    r.staticField("tray", &GameHeld::tray);
    r.staticField("queue", &GameHeld::queue);
    r.staticMethod("apply", &GameHeld::apply);
    r.staticMethod("giveBack", &GameHeld::giveBack);
}

// Natively, of other objects than the settings: a static's list emptied, a static's map and
// record changed, and an entry added to the list its child holds.
void HeldSettings::spread() {
    GameHeld::queue->items.clear();
    GameHeld::binds->remove("down");
    GameHeld::record->set(rt::Name("score"), 0);
    child->items->push(5);
}

class GlobalChangesTest : public HeadlessGame {
protected:
    void SetUp() override {
        useSilentAudio();
        HeadlessGame::SetUp();
    }
    void TearDown() override {
        Rune::destroyAll();
        HeadlessGame::TearDown();
    }

    // A script run to its end.
    static rt::Ref<Rune> script(const std::string& code) {
        return Rune::create(kImports + code, rt::Value(rt::make<quorvex::rune::RuneConfig>("changes")));
    }
    // A switch to a new state, made at the next step.
    void switchState() {
        OrbG::switchState(NextState(rt::Ref<OrbState>(rt::make<OrbState>())));
        step();
    }
};

struct Change {
    const char* name;
    // The script, and a later call of its `later` when it has one.
    const char* code;
    // Whether the globals are as the script left them, and as they were before it.
    std::function<bool()> changed;
    std::function<bool()> asBefore;
};

bool plugin(int32_t at, const rt::Object* expected) { return OrbG::plugins->list->get(at).rawObject() == expected; }
int32_t firstMuteKey() { return OrbG::sound->muteKeys->get(0).toInt(); }
// The entries of the signal every switch dispatches, each with its listener.
std::vector<std::pair<const rt::Object*, const rt::Object*>> switchListeners() {
    std::vector<std::pair<const rt::Object*, const rt::Object*>> entries;
    for (const rt::Value& entry : OrbG::signals->preStateSwitch->handlers->items)
        entries.emplace_back(entry.rawObject(), entry.as<OrbSignalHandler>()->listener.rawObject());
    return entries;
}

TEST_F(GlobalChangesTest, WhatAScriptChangedIsGivenBackWhenItEnds) {
    const rt::Ref<rt::Array> plugins = OrbG::plugins->list;
    const int32_t pluginCount = plugins->length();
    const rt::Object* timers = OrbTimer::globalManager.get();
    const int32_t listeners = OrbG::signals->postUpdate->handlers->length();
    const double stepMS = game->_stepMS;
    const int32_t muteKey = firstMuteKey();
    // A dead sound in the list of sounds, for the group to take up again, and the list's signals
    // not made yet: the first read makes them.
    const rt::Ref<OrbSound> dead = rt::make<OrbSound>();
    OrbG::sound->list->add(dead.get());
    dead->kill();
    const rt::Array& sounds = *OrbG::sound->list->members;
    const auto deadAt = [&] {
        return std::find_if(sounds.items.begin(), sounds.items.end(), [&](const rt::Value& m) { return m.rawObject() == dead.get(); }) -
               sounds.items.begin();
    };
    const auto at = deadAt();
    OrbG::sound->list->_memberAdded = nullptr;
    const std::vector<std::pair<const rt::Object*, const rt::Object*>> switchHandlers = switchListeners();
    const Change changes[] = {
        {"a static's number", "OrbG.timeScale = 0;", [] { return OrbG::timeScale == 0; }, [] { return OrbG::timeScale == 1; }},
        {"a part's switch", "OrbG.keys.enabled = false;", [] { return !OrbG::keys->enabled; },
         [] { return OrbG::keys->enabled; }},
        {"a number through its setter", "OrbG.updateFramerate = 1;", [&] { return game->_stepMS == 1000; },
         [&] { return OrbG::updateFramerate == 60 && game->_stepMS == stepMS; }},
        {"a holder's method", "OrbG.plugins.addPlugin(new OrbBasic());",
         [&] { return plugins->length() == pluginCount + 1; }, [&] { return plugins->length() == pluginCount; }},
        {"the list's own method", "OrbG.signals.postUpdate.handlers.push(5);",
         [&] { return OrbG::signals->postUpdate->handlers->length() == listeners + 1; },
         [&] { return OrbG::signals->postUpdate->handlers->length() == listeners; }},
        {"an entry at an index", "OrbG.plugins.list[0] = null;", [] { return plugin(0, nullptr); },
         [=] { return plugin(0, timers); }},
        {"an entry updated in place", "function later() OrbG.sound.muteKeys[0] += 1;",
         [=] { return firstMuteKey() == muteKey + 1; }, [=] { return firstMuteKey() == muteKey; }},
        {"an entry stepped in place", "OrbG.sound.muteKeys[0]++;", [=] { return firstMuteKey() == muteKey + 1; },
         [=] { return firstMuteKey() == muteKey; }},
        {"an entry taken out", "OrbG.plugins.list.remove(OrbTimer.globalManager);",
         [&] { return plugins->length() == pluginCount - 1; }, [=] { return plugin(0, timers); }},
        {"a list replaced", "OrbG.plugins.list = [];", [&] { return OrbG::plugins->list != plugins; },
         [&] { return OrbG::plugins->list == plugins && plugins->length() == pluginCount; }},
        {"a list kept from an earlier call", "kept = OrbG.plugins.list; function later() kept.push(5);",
         [&] { return plugins->length() == pluginCount + 1; }, [&] { return plugins->length() == pluginCount; }},
        {"a group's dead member taken out at its index",
         "var m = OrbG.sound.list.members; for (i in 0...m.length) if (m[i] != null && !m[i].exists) m[i] = null;",
         [&] { return deadAt() == sounds.length(); }, [&] { return deadAt() == at && at < sounds.length(); }},
        {"a signal made by its first read, with a listener", "OrbG.sound.list.memberAdded.add(function(m) {});",
         [] { return OrbG::sound->list->_memberAdded && OrbG::sound->list->_memberAdded->handlers->length() == 1; },
         [] { return !OrbG::sound->list->_memberAdded; }},
        {"a signal's entries the game's code destroyed as it took them out", "OrbG.signals.preStateSwitch.removeAll();",
         [] { return OrbG::signals->preStateSwitch->handlers->length() == 0; }, [&] { return switchListeners() == switchHandlers; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        rt::Ref<Rune> s = script(c.code);
        if (s->exists("later")) s->call("later");
        EXPECT_TRUE(c.changed());
        s->destroy();
        step();
        EXPECT_TRUE(c.asBefore()) << "the change is given back once the script ended";
    }
}

TEST_F(GlobalChangesTest, WhatAScriptChangedOfAnyObjectOfTheGamesIsGivenBackAtTheSwitch) {
    const rt::Ref<platform::Stage> stage(&app->stage());
    const int32_t children = stage->numChildren();
    const double volume = platform::SoundMixer::soundTransform()->volume;
    // A dead sound of the game's, which the next sound played takes up again (a switch takes it
    // out of the list).
    const rt::Ref<OrbSound> dead = rt::make<OrbSound>();
    int32_t sounds = 0;
    // The game's music, loaded, not playing and kept over switches, and the channel a script
    // starts it on.
    const rt::Ref<OrbSound> music = OrbG::sound->music;
    OrbG::sound->music = rt::make<OrbSound>();
    OrbG::sound->music->loadEmbedded(rt::Value(platform::Sound::fromBytes(tone::wav(tone::sine(1, 22050, 500)))));
    OrbG::sound->music->persist = true;
    rt::Ref<platform::SoundChannel> started;
    const rt::Ref<rt::Function> onChange = rt::makeFunction("onChange", 0, [](std::span<const rt::Value>) { return rt::Value(); });
    const Change changes[] = {
        {"a field of an object a static holds", "GameHeld.settings.volume = 0;", [] { return GameHeld::settings->volume == 0; },
         [] { return GameHeld::settings->volume == 1; }},
        {"a map's entry set, one added and one taken out", "GameHeld.binds.set('up', []); GameHeld.binds['new'] = 1; GameHeld.binds.remove('down');",
         [] { return GameHeld::binds->get("up").asArray()->length() == 0 && GameHeld::binds->exists("new") && !GameHeld::binds->exists("down"); },
         [] { return GameHeld::binds->get("up").asArray()->length() == 1 && !GameHeld::binds->exists("new") && GameHeld::binds->exists("down"); }},
        {"a record's field set and one added", "GameHeld.record.score = 0; GameHeld.record.added = 1;",
         [] { return GameHeld::record->get("score").toInt() == 0 && GameHeld::record->has("added"); },
         [] { return GameHeld::record->get("score").toInt() == 7 && !GameHeld::record->has("added"); }},
        {"what a method changed of its holder and the lists it holds", "GameHeld.settings.mute();",
         [] { return GameHeld::settings->volume == 0 && GameHeld::settings->items->length() == 0; },
         [] { return GameHeld::settings->volume == 1 && GameHeld::settings->items->length() == 2; }},
        {"a list copied as it is stored, changed after a give-back the script asked for",
         "GameHeld.settings.copied = []; GameHeld.giveBack(); GameHeld.settings.copied.push(3);",
         [] { return GameHeld::settings->copied->length() == 3; }, [] { return GameHeld::settings->copied->length() == 2; }},
        {"a callback a method let go of", "GameHeld.settings.forget();", [] { return GameHeld::settings->onChange.isNull(); },
         [&] { return GameHeld::settings->onChange.rawObject() == onChange.get(); }},
        {"what a class's method changed of the engine's globals", "GameHeld.apply();", [] { return OrbG::updateFramerate == 1; },
         [] { return OrbG::updateFramerate == 60; }},
        {"what a method changed of other objects than its holder", "GameHeld.settings.spread();",
         [] {
             return GameHeld::queue->length() == 0 && !GameHeld::binds->exists("down") && GameHeld::record->get("score").toInt() == 0 &&
                    GameHeld::settings->child->items->length() == 3;
         },
         [] {
             return GameHeld::queue->length() == 2 && GameHeld::binds->exists("down") && GameHeld::record->get("score").toInt() == 7 &&
                    GameHeld::settings->child->items->length() == 2;
         }},
        {"a property whose getter makes a copy", "import openfl.media.SoundMixer; import openfl.media.SoundTransform; SoundMixer.soundTransform = new SoundTransform(0);",
         [] { return platform::SoundMixer::soundTransform()->volume == 0; },
         [=] { return platform::SoundMixer::soundTransform()->volume == volume; }},
        {"a child added to the stage", "import openfl.display.Sprite; OrbG.stage.addChild(new Sprite());",
         [=] { return stage->numChildren() == children + 1; }, [=] { return stage->numChildren() == children; }},
        {"a dead member the game's code took up again", "OrbG.sound.play();",
         [&] { return dead->exists && dead->alive && OrbG::sound->list->length == sounds; },
         [&] { return !dead->exists && !dead->alive && OrbG::sound->list->length == sounds; }},
        {"a group's dead members revived by its own method", "OrbG.sound.list.reviveMembers();",
         [&] { return dead->exists && dead->alive; }, [&] { return !dead->exists && !dead->alive; }},
        {"a channel a sound's method started", "OrbG.sound.music.play();",
         [&] { return (started = OrbG::sound->music->_channel) && started->playing(); },
         [&] { return !OrbG::sound->music->get_playing() && !started->playing(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        GameHeld::settings = rt::make<HeldSettings>();
        GameHeld::settings->child = rt::make<HeldSettings>();
        GameHeld::settings->onChange = rt::Value(onChange);
        GameHeld::queue = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, 2});
        GameHeld::binds = rt::make<rt::StringMap>();
        for (const char* action : {"up", "down"}) GameHeld::binds->set(action, rt::make<rt::Array>(std::initializer_list<rt::Value>{38}));
        GameHeld::record = rt::make<rt::Record>(rt::Record::Fields{{rt::Name("score"), 7}});
        OrbG::sound->list->add(dead.get());
        dead->kill();
        sounds = OrbG::sound->list->length;
        rt::Ref<Rune> s = script("import tests.GameHeld; " + std::string(c.code));
        EXPECT_TRUE(c.changed());
        s->destroy();
        switchState();
        EXPECT_TRUE(c.asBefore()) << "the change is given back at the switch after the script ended";
    }
    GameHeld::settings = nullptr;
    GameHeld::queue = nullptr;
    GameHeld::binds = nullptr;
    GameHeld::record = nullptr;
    OrbG::sound->music = music;
}

// A method's call reads the entries of no container it leaves alone, however many its holder
// holds: what it changed of its holder is given back all the same.
TEST_F(GlobalChangesTest, AMethodOfAHolderOfABigListReadsNoneOfItsEntries) {
    GameHeld::settings = rt::make<HeldSettings>();
    GameHeld::settings->items = rt::make<rt::Array>(std::vector<rt::Value>(100000, rt::Value(1)));
    const size_t read = game->scriptChanges().entriesRead();
    rt::Ref<Rune> s = script("import tests.GameHeld; for (i in 0...10) GameHeld.settings.quiet();");
    EXPECT_LT(game->scriptChanges().entriesRead() - read, 100u) << "no copy of the list";
    EXPECT_EQ(GameHeld::settings->volume, 0);
    s->destroy();
    switchState();
    EXPECT_EQ(GameHeld::settings->volume, 1);
    EXPECT_EQ(GameHeld::settings->items->length(), 100000);
    GameHeld::settings = nullptr;
}

// A list of the game's changed by a run of acts gets back its entries in their order: each act
// of one entry (set, set in place, pushed, popped) kept as that entry's change, the acts of many
// (shift, splice, insert, remove, reverse, set past the end) as the entries they moved.
TEST_F(GlobalChangesTest, AListChangedByARunOfActsGetsBackItsEntriesInOrder) {
    const char* const runs[] = {
        "for (i in 0...2000) l.push(i); l.pop(); l.pop();",
        "l[0] = 1; l[4] = 2; l[5] = 3; l[0] += 5; l[2]++;",
        "l[9] = 4;",
        "l.shift(); l.shift(); l.pop(); l[0] = 7;",
        "l.splice(1, 3); l.insert(1, 9); l.push(l.shift());",
        "l.unshift(0); while (l.length > 0) l.pop();",
        "l.remove(20); l.remove(40); l.push(20);",
        "l.reverse(); l[1] = l[3];",
    };
    for (const char* run : runs) {
        SCOPED_TRACE(run);
        GameHeld::settings = rt::make<HeldSettings>();
        GameHeld::settings->items = rt::make<rt::Array>(std::initializer_list<rt::Value>{10, 20, 30, 40, 50});
        rt::Ref<Rune> s = script("import tests.GameHeld; var l = GameHeld.settings.items; " + std::string(run));
        s->destroy();
        switchState();
        std::vector<int32_t> now;
        for (const rt::Value& entry : GameHeld::settings->items->items) now.push_back(entry.toInt());
        EXPECT_EQ(now, (std::vector<int32_t>{10, 20, 30, 40, 50}));
    }
    GameHeld::settings = nullptr;
}

// However a script's writes of fields come (written back to what they held and again, in a loop,
// around a method's call, one object's beside an engine's global's), each field gets back what it held.
TEST_F(GlobalChangesTest, FieldsWrittenByARunOfWritesGetBackWhatTheyHeld) {
    const char* const runs[] = {
        "s.volume = 0.5; s.volume = 0.25;",
        "s.volume = 0; s.volume = 1; s.volume = 0.5; s.volume = 1; s.volume = 0.75;",
        "for (i in 0...100) s.volume = i;",
        "s.volume = 0.5; s.mute(); s.volume = 0.75;",
        "s.volume = 0.5; OrbG.timeScale = 0; s.volume = 0.25; OrbG.timeScale = 2; OrbG.timeScale = 1; OrbG.timeScale = 3;",
    };
    for (const char* run : runs) {
        SCOPED_TRACE(run);
        GameHeld::settings = rt::make<HeldSettings>();
        rt::Ref<Rune> s = script("import tests.GameHeld; var s = GameHeld.settings; " + std::string(run));
        s->destroy();
        switchState();
        EXPECT_EQ(GameHeld::settings->volume, 1);
        EXPECT_EQ(GameHeld::settings->items->length(), 2);
        EXPECT_EQ(OrbG::timeScale, 1);
    }
    GameHeld::settings = nullptr;
}

// A child taken out of a display container comes back: one the script took out by the container's
// own method, though nothing but the container held it; not the sprite of a camera the script had
// the game remove and destroy, which nothing holds any more.
TEST_F(GlobalChangesTest, AChildTakenOutOfAContainerComesBackUnlessItsOwnerWent) {
    GameHeld::tray = rt::make<platform::Sprite>();
    const rt::Ref<platform::Sprite> child = rt::make<platform::Sprite>();
    GameHeld::tray->addChild(child);
    const auto camera = rt::make<OrbCamera>();
    OrbG::cameras->add(camera, false);
    const rt::Ref<platform::Sprite> flash = camera->flashSprite;
    rt::Ref<Rune> s = script("import tests.GameHeld; GameHeld.tray.removeChildAt(0);"
                             " OrbG.cameras.remove(OrbG.cameras.list[OrbG.cameras.list.length - 1]);");
    ASSERT_FALSE(child->parent());
    ASSERT_FALSE(flash->parent());
    s->destroy();
    switchState();
    EXPECT_EQ(child->parent(), GameHeld::tray.get());
    EXPECT_FALSE(flash->parent()) << "the destroyed camera's sprite stays out";
    GameHeld::tray = nullptr;
}

// Calls of the game's that each replace the cursor (and take the one before out of its container)
// get back the cursor before the first, in its container: what a call wrote, which the display
// list's changes within the next call see, is still the script's.
TEST_F(GlobalChangesTest, CursorsLoadedByARunOfCallsGiveBackTheFirstInItsContainer) {
    const char* const runs[] = {
        "OrbG.mouse.load(); OrbG.mouse.unload();",
        "OrbG.mouse.load(); OrbG.mouse.load(); OrbG.mouse.load();",
        "OrbG.mouse.unload(); OrbG.mouse.showCursor();",
    };
    for (const char* run : runs) {
        SCOPED_TRACE(run);
        const rt::Ref<platform::Bitmap> cursor = OrbG::mouse->cursor;
        ASSERT_TRUE(cursor);
        rt::Ref<Rune> s = script(run);
        EXPECT_NE(OrbG::mouse->cursor, cursor);
        s->destroy();
        switchState();
        EXPECT_EQ(OrbG::mouse->cursor, cursor);
        EXPECT_EQ(cursor->parent(), OrbG::mouse->cursorContainer.get());
        EXPECT_EQ(OrbG::mouse->cursorContainer->numChildren(), 1);
    }
}

// The engine's white pixel is the game's whoever's read made it: a bitmap a script set on its
// graphic is given back, so that the game's clearing of its graphics, which destroys the white
// pixel's, does not dispose of the bitmap another object still shows (the cursor's).
TEST_F(GlobalChangesTest, ABitmapSetOnTheWhitePixelIsGivenBackWhoeverMadeIt) {
    for (const bool madeByTheScriptsRead : {false, true}) {
        SCOPED_TRACE(madeByTheScriptsRead ? "made by the script's read" : "made before the script");
        OrbG::bitmap->get_whitePixel();
        if (madeByTheScriptsRead) OrbG::bitmap->remove(rt::Ref<OrbGraphic>(OrbG::bitmap->_whitePixel->parent.get()));
        const rt::Ref<platform::BitmapData> cursor = rt::deref(OrbG::mouse->cursor).bitmapData;
        const int32_t width = rt::deref(cursor).width();
        ASSERT_GT(width, 0);
        rt::Ref<Rune> s = script("OrbG.bitmap.whitePixel.parent.set_bitmap(OrbG.mouse.cursor.bitmapData);");
        const rt::Ref<OrbGraphic> white(OrbG::bitmap->_whitePixel->parent.get());
        ASSERT_EQ(white->bitmap, cursor);
        s->destroy();
        switchState();
        EXPECT_NE(white->bitmap, cursor);
        OrbG::bitmap->remove(white);
        EXPECT_EQ(cursor->width(), width) << "the cursor's bitmap is not disposed with the white pixel";
    }
}

TEST_F(GlobalChangesTest, WhatTheGameWroteSinceOfAnEntryStays) {
    GameHeld::binds = rt::make<rt::StringMap>();
    GameHeld::binds->set("up", 38);
    rt::Ref<Rune> s = script("import tests.GameHeld; GameHeld.binds.set('up', 0); GameHeld.binds.set('down', 0);");
    GameHeld::binds->set("up", 87);
    s->destroy();
    switchState();
    EXPECT_EQ(GameHeld::binds->get("up").toInt(), 87) << "the game's write stays";
    EXPECT_FALSE(GameHeld::binds->exists("down")) << "the script's entry goes";
    GameHeld::binds = nullptr;
}

TEST_F(GlobalChangesTest, AChangeOfAnObjectDestroyedSinceIsLeftAndSaid) {
    GameHeld::sprite = rt::make<OrbSprite>();
    std::vector<std::string> said;
    const rt::Value trace = rt::Log::trace();
    rt::Log::trace() = rt::Value(rt::makeFunction("said", 2, [&](std::span<const rt::Value> args) {
        said.push_back(args[0].toString());
        return rt::Value();
    }));
    rt::Ref<Rune> s = script("import tests.GameHeld; GameHeld.sprite.alpha = 0.5;");
    GameHeld::sprite->destroy();
    s->destroy();
    switchState();
    rt::Log::trace() = trace;
    EXPECT_EQ(GameHeld::sprite->alpha, 0.5);
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& line) {
        return line.find("destroyed since") != std::string::npos && line.find("alpha") != std::string::npos;
    })) << testing::PrintToString(said);
    GameHeld::sprite = nullptr;
}

TEST_F(GlobalChangesTest, StaticsOfAClassBuiltAfterTheWatchAreGivenBack) {
    struct Late {
        const char* name;
        const rt::ClassInfo* (*made)();
        // The script, which names the class `Late`.
        const char* code;
        std::function<bool()> asBefore;
        bool builtOnAnotherThread = false;
    };
    const Late cases[] = {
        {"a number written by the script that reaches the class", &lateClass<lateNumber>, "Late.count = 5;",
         [] { return LateStatics::count == 1; }},
        {"a list's entries changed by the script that reaches the class", &lateClass<lateList>,
         "Late.names.push('b'); Late.names[0] = 'c';",
         [] { return LateStatics::names->length() == 1 && LateStatics::names->get(0).toString() == "a"; }},
        {"a list's entries changed after a loader built the class", &lateClass<lateList>, "Late.names.pop();",
         [] { return LateStatics::names->length() == 1; }, true},
    };
    for (const Late& c : cases) {
        SCOPED_TRACE(c.name);
        LateStatics::names = rt::make<rt::Array>(std::initializer_list<rt::Value>{"a"});
        const rt::ClassInfo* info = c.made();
        if (c.builtOnAnotherThread) std::thread([&] { info->staticFields(); }).join();
        rt::Ref<Rune> s = script("import " + info->name() + " as Late; " + c.code);
        EXPECT_FALSE(c.asBefore());
        s->destroy();
        step();
        EXPECT_TRUE(c.asBefore()) << "the change is given back once the script ended";
    }
    LateStatics::names = nullptr;
}

TEST_F(GlobalChangesTest, AChangeHoldsWhileItsScriptLives) {
    rt::Ref<Rune> s = script("OrbG.timeScale = 0;");
    for (int32_t i = 0; i < 3; ++i) step();
    EXPECT_EQ(OrbG::timeScale, 0);
    s->destroy();
    step();
    EXPECT_EQ(OrbG::timeScale, 1);
}

TEST_F(GlobalChangesTest, WhatTheGameWroteSinceStays) {
    rt::Ref<Rune> s = script("OrbG.timeScale = 0; OrbG.plugins.addPlugin(new OrbBasic());");
    const auto own = rt::make<OrbBasic>();
    OrbG::timeScale = 0.5;
    OrbG::plugins->addPlugin(own);
    const rt::Value added = OrbG::plugins->list->get(OrbG::plugins->list->length() - 2);
    s->destroy();
    step();
    EXPECT_EQ(OrbG::timeScale, 0.5);
    EXPECT_EQ(OrbG::plugins->list->items.back().rawObject(), own.get()) << "the game's plugin stays";
    for (const rt::Value& entry : OrbG::plugins->list->items) EXPECT_NE(entry.rawObject(), added.rawObject()) << "the script's goes";
    OrbG::timeScale = 1;
}

// A frame failing on what a living script left (a plugin that fails) leaves the state for the
// refuge, before which what every script changed is given back: the refuge runs, and time passes.
TEST_F(GlobalChangesTest, BeforeTheRefugeWhatScriptsChangedIsGivenBack) {
    const PlainRefuge refuge;
    const rt::Ref<OrbState> failed = game->_state;
    rt::Ref<Rune> s = script("OrbG.timeScale = 0; OrbG.plugins.addPlugin(new tests.FailingUpdatePlugin());");
    for (int32_t i = 0; i < 3; ++i) EXPECT_NO_THROW(step());
    EXPECT_NE(game->_state, failed) << "the refuge is current";
    EXPECT_FALSE(s->ended());
    EXPECT_EQ(OrbG::timeScale, 1);
    for (const rt::Value& plugin : OrbG::plugins->list->items) EXPECT_FALSE(plugin.as<FailingPlugin>());
    EXPECT_NO_THROW(step());
    EXPECT_GT(OrbG::elapsed, 0);
}

// The game's first switch finds the globals when they are first needed: what a script changes of
// them before the game's first frame, its first state just made, is given back as at any time.
TEST(GlobalChangesAtTheStart, WhatAScriptChangesBeforeTheFirstFrameIsGivenBack) {
    double now = 0;
    const std::unique_ptr<platform::Application> app = manualWindow(64, 48);
    const rt::Ref<OrbGame> game = gameOnStage(*app, 64, 48, now);
    const rt::Ref<rt::Array> plugins = OrbG::plugins->list;
    rt::Ref<Rune> s = Rune::create(std::string(kImports) + "OrbG.timeScale = 0; OrbG.plugins.list = [];",
                                   rt::Value(rt::make<quorvex::rune::RuneConfig>("start")));
    EXPECT_EQ(OrbG::timeScale, 0);
    s->destroy();
    now += 17;
    game->onEnterFrame();
    EXPECT_EQ(OrbG::timeScale, 1);
    EXPECT_EQ(OrbG::plugins->list, plugins);
    Rune::destroyAll();
    endGame();
}

// A script that changed a number through its setter and switches the state in the same call: the
// switch gives the number back through the setter, which is no change of the script's.
TEST_F(GlobalChangesTest, ASwitchFromTheScriptsOwnCallGivesBackThroughTheSetter) {
    const double stepMS = game->_stepMS;
    rt::Ref<Rune> s = script("OrbG.updateFramerate = 1; OrbG.switchState(null);");
    step();
    EXPECT_EQ(game->_stepMS, stepMS);
    s->destroy();
    step();
    EXPECT_EQ(game->_stepMS, stepMS);
}

TEST_F(GlobalChangesTest, AChangeMeantToOutlastItsScriptIsKept) {
    rt::Ref<Rune> s = script("OrbTransitionableState.skipNextTransOut = true;");
    s->destroy();
    step();
    EXPECT_TRUE(OrbTransitionableState::skipNextTransOut);
    OrbTransitionableState::skipNextTransOut = false;
}

}  // namespace

// A property set by its setter's name, or by name, is given back as its write is, whatever order
// the record keeps its places in: one whose value lies where no member reaches (a display object's
// alpha, the cameras' background colour, which one camera's colour gives), and one read from a
// stored member that the same or another act changes too (a single camera from the list of
// cameras, a width from a scale).
TEST_F(GlobalChangesTest, APropertySetByItsSetterOrWithItsStorageIsGivenBack) {
    const uint32_t bgColor = OrbG::cameras->get_bgColor();
    const char* const runs[] = {
        "t.set_alpha(0); OrbG.cameras.set_bgColor(0);",
        "t.set_alpha(); OrbG.cameras.set_bgColor();",
        "OrbG.camera.bgColor = 5; OrbG.cameras.bgColor = 0;",
        "OrbG.cameras.bgColor = 0; OrbG.camera.bgColor = 5;",
        "s.set_camera(); s.set_cameras();",
        "s.set_cameras(); s.set_camera();",
        "s.set_camera(null); s.cameras = null; s.camera = null;",
        "t.width = 50; t.scaleX = 3;",
        "t.scaleX = 3; t.width = 50;",
        "t.set_width(50); t.scaleX = 3; t.set_width(10);",
    };
    for (const char* run : runs) {
        SCOPED_TRACE(run);
        GameHeld::tray = rt::make<platform::Sprite>();
        GameHeld::tray->graphics()->beginFill(0xFFFFFF);
        GameHeld::tray->graphics()->drawRect(0, 0, 100, 100);
        GameHeld::sprite = rt::make<OrbSprite>();
        rt::Ref<Rune> s = script("import tests.GameHeld; var t = GameHeld.tray; var s = GameHeld.sprite; " + std::string(run));
        s->destroy();
        switchState();
        EXPECT_EQ(GameHeld::tray->alpha(), 1);
        EXPECT_EQ(GameHeld::tray->scaleX, 1);
        EXPECT_EQ(OrbG::cameras->get_bgColor(), bgColor);
        EXPECT_FALSE(GameHeld::sprite->_cameras) << "the sprite draws to the default cameras again";
    }
    GameHeld::tray = nullptr;
    GameHeld::sprite = nullptr;
}
