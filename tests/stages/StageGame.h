#pragma once

// A running game for the built-in stages: the stages' images and sheets as small generated files
// under "mods/", a song host with three characters, and a song clock stepped frame by frame.

#include <string>
#include <utility>
#include <vector>

#include "../backend/BeatGame.h"
#include "../objects/SheetFiles.h"
#include "SongHost.h"
#include "backend/Paths.h"
#include "objects/BGSprite.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"

class StageGame : public BeatGame {
protected:
    // Each test loads its own files: nothing cached from an earlier one.
    void SetUp() override {
        BeatGame::SetUp();
        SheetFiles::clearCaches();
    }
    void TearDown() override {
        PlayState::isStoryMode = false;
        PlayState::seenCutscene = false;
        BeatGame::TearDown();
        SheetFiles::clearCaches();
    }

    // "mods/images/<key>.png", a plain image of that size.
    static void still(const std::string& key, int32_t width = 16, int32_t height = 8) {
        SheetFiles::image("mods/images/" + key + ".png", width, height);
    }
    // A Sparrow sheet whose animations each have two frames named after their prefix.
    static void sheet(const std::string& key, const std::vector<std::string>& prefixes) {
        std::vector<std::pair<std::string, int32_t>> frames;
        for (const std::string& prefix : prefixes) frames.emplace_back(prefix, 2);
        SheetFiles::sheet(key, frames);
    }
    // A character of that name with an "idle" and the given animations, 10 px wide frames.
    static rt::Ref<Character> character(const std::string& name, const std::vector<std::string>& animations) {
        std::vector<std::pair<std::string, int32_t>> frames{{"idle_", 2}};
        std::string list = R"({"anim":"idle","name":"idle_","fps":10,"loop":false,"offsets":[0,0]})";
        for (const std::string& a : animations) {
            frames.emplace_back(a + "_", 2);
            list += R"(,{"anim":")" + a + R"(","name":")" + a + R"(_","fps":10,"loop":false,"offsets":[0,0]})";
        }
        SheetFiles::sheet(name, frames);
        write("mods/characters/" + name + ".json",
              R"({"image":")" + name + R"(","scale":1,"sing_duration":4,"animations":[)" + list + "]}");
        return rt::make<Character>(0, 0, name, false);
    }

    // A song host made current, its characters set; no stage yet.
    rt::Ref<SongHost> enterHost(const std::vector<std::string>& scaredOf = {"boyfriend", "dad", "gf"}) {
        auto host = enter(rt::make<SongHost>());
        const auto with = [&](const char* name) {
            for (const std::string& who : scaredOf)
                if (who == name) return std::vector<std::string>{"scared"};
            return std::vector<std::string>{};
        };
        host->boyfriend = character("bf", with("boyfriend"));
        host->dad = character("dad", with("dad"));
        host->gf = character("gf", with("gf"));
        host->camHUD = rt::make<OrbCamera>();
        PlayState::SONG = chartOf({4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
        return host;
    }

    // Frames of the running game with the song clock moving along, from where it stands.
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            Conductor::songPosition += 1000.0 / 60;
            step();
        }
    }

    // The host's members that are sprites, in order.
    static std::vector<OrbSprite*> sprites(const OrbState& host) {
        std::vector<OrbSprite*> out;
        for (const rt::Value& member : host.members->items)
            if (auto* sprite = member.as<OrbSprite>()) out.push_back(sprite);
        return out;
    }
};
