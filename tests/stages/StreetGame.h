/*
 * Writes the files both street stages load and sets up a host for them to run on. The fixture
 * writes everything before each test, so a test only has to enter the street, build a stage and
 * feed it notes. The host's characters stand in groups, and the note helper makes judged notes
 * without a chart.
 */
#pragma once

// The street stages' content as small generated files: every image and sheet of both stages, the
// three texture atlases (speaker body, eyes, spray can) with symbols of the right lengths, the
// sounds; and a street host with characters that have every animation the stages play.

#include <string>
#include <vector>

#include "StageGame.h"
#include "StreetHost.h"

// Every image, sheet, atlas and sound of both street stages, written under "mods/".
struct StreetFiles : StageContent {
    using ContentTree::folder;
    using ContentTree::wav;
    using ContentTree::write;

    // The names must match what the stages ask for, down to the frame prefixes. Stills share one
    // size, 40×20, so a width checked in a test shows the stage's scaling directly.
    static void writeAll() {
        for (const char* key : {"harborStreets/harborSkybox", "harborStreets/harborSkyline",
                                "harborStreets/harborForegroundCity", "harborStreets/harborConstruction",
                                "harborStreets/harborHighwayLights", "harborStreets/harborHighwayLights_lightmap",
                                "harborStreets/harborHighway", "harborStreets/harborSmog",
                                "harborStreets/harborTraffic_lightmap", "harborStreets/harborForeground",
                                "SpraycanPile", "duzo/stereoBG", "harborDarevu/skyBlur", "harborDarevu/streetBlur"})
            image("mods/images/" + std::string(key) + ".png", 40, 20);
        // Gives every prefix two frames, the smallest animation that can be seen to advance.
        const auto twoFrames = [](const std::string& key, const std::vector<std::string>& prefixes) {
            std::vector<std::pair<std::string, int32_t>> frames;
            for (const std::string& prefix : prefixes) frames.emplace_back(prefix, 2);
            sheet(key, frames);
        };
        twoFrames("harborStreets/harborCars", {"car1", "car2", "car3", "car4"});
        twoFrames("harborStreets/harborTraffic", {"redtogreen", "greentored"});
        twoFrames("harborDarevu/lightning", {"lightning0"});
        twoFrames("duzo/dUzoViz", {"viz1", "viz2", "viz3", "viz4", "viz5", "viz6", "viz7"});
        twoFrames("spraypaintExplosionEZ", {"explosion round 1 short0"});
        // The two animations differ in length, so this sheet is written directly instead of
        // through the two-frame helper.
        sheet("ViraBullet", {{"Pop0", 42}, {"Bullet0", 2}});
        // The last argument is the symbol's length in frames, and so its last frame is one less:
        // 36 frames run from 0 to 35 and last 1.5 s at 24 a second.
        atlas("duzo/duzoSystem", "Duzo System", 10);
        atlas("duzo/systemEyes", "a bot eyes lookin", 36);
        atlas("spraycanAtlas", "Can with Labels", 43);
        for (const char* sound : {"Deduvez_Lighter", "Kick_Can_UP", "Kick_Can_FORWARD", "Gun_Prep", "Vira_Bonk",
                                  "shots/shot1", "shots/shot2", "shots/shot3", "shots/shot4", "lightning/Lightning1",
                                  "lightning/Lightning2", "lightning/Lightning3"})
            wav("mods/sounds/" + std::string(sound) + ".ogg");
    }

    // A texture-atlas folder under "mods/images/" whose main symbol shows `symbol`, a timeline
    // of `frames` frames at 24 frames a second.
    static void atlas(const std::string& key, const std::string& symbol, int32_t frames) {
        const std::string base = "mods/images/" + key + "/";
        folder(base);
        image(base + "spritemap1.png", 4, 4);
        // The sprite map cuts the whole 4×4 image as one sprite, "dot", the only picture any
        // symbol shows.
        write(base + "spritemap1.json",
              R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":"dot","x":0,"y":0,"w":4,"h":4,"rotated":false}}]},)"
              R"("meta":{"image":"spritemap1.png","size":{"w":4,"h":4}}})");
        // Places the symbol on the main timeline by name, with the identity matrix so that it is
        // neither moved nor scaled.
        const std::string instance = R"({"SI":{"SN":")" + symbol +
                                     R"(","IN":"","ST":"G","FF":0,"LP":"LP","TRP":{"x":0,"y":0},)"
                                     R"("M3D":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]}})";
        // The same count goes into the main timeline and the symbol. Each has one layer with one
        // keyframe, starting at 0 and held for the full length, so the symbol has the wanted
        // number of frames though its picture stays the same.
        const std::string count = std::to_string(frames);
        // The symbol name must be the same in the instance and in the symbol dictionary, since the
        // one refers to the other.
        write(base + "Animation.json",
              R"({"AN":{"N":"Stage","SN":"main","TL":{"L":[{"LN":"L","FR":[{"N":"","I":0,"DU":)" + count +
                  R"(,"E":[)" + instance + R"(]}]}]}},"SD":{"S":[{"SN":")" + symbol +
                  R"(","TL":{"L":[{"LN":"s","FR":[{"I":0,"DU":)" + count +
                  R"(,"E":[{"ASI":{"N":"dot","POS":{"x":0,"y":0}}}]}]}]}}]},"MD":{"FRT":24}})");
    }
};

class StreetGame : public StageGame {
protected:
    void SetUp() override {
        StageGame::SetUp();
        // Written after the base set-up, which has cleared what earlier tests cached.
        StreetFiles::writeAll();
    }

    // A street host made current with characters having every animation the stages play.
    rt::Ref<StreetHost> enterStreet() {
        // The host is made current first and filled afterwards; a stage built on it expects the
        // characters, cameras and groups to be there, so build it only after this returns.
        auto host = enter(rt::make<StreetHost>());
        // These lists must cover each animation a stage plays on the character; when a stage
        // starts to play a new one, add it here.
        host->boyfriend = character("bf", {"cock", "shoot", "shootMISS", "intro1", "intro2", "block", "cringe",
                                           "dodge", "fakeout", "hitHigh", "hitLow", "hitSpin", "taunt",
                                           "uppercutPrep", "uppercut", "uppercutHit", "punchHigh1", "punchHigh2",
                                           "punchLow1", "punchLow2"});
        host->dad = character("dad", {"lightCan", "kickCan", "kneeCan", "laughCutscene", "block", "cringe", "dodge",
                                      "fakeout", "hitHigh", "hitLow", "hitSpin", "pissed", "uppercutPrep",
                                      "uppercut", "uppercutHit", "punchHigh1", "punchHigh2", "punchLow1",
                                      "punchLow2"});
        host->gf = character("gf", {"danceLeft", "danceRight", "raiseKnife", "lowerKnife", "idleKnife", "combo50",
                                    "combo100", "laughCutscene"});
        host->camHUD = rt::make<OrbCamera>();
        // The host's game camera is the global one, so a change made through either is seen by
        // both.
        host->camGame = OrbG::camera;
        // Members draw in the order they are added, which puts the girlfriend at the back and the
        // boyfriend in front.
        host->add(host->gfGroup.get());
        host->add(host->dadGroup.get());
        host->add(host->boyfriendGroup.get());
        // The characters go into their groups, not straight into the host, so a search of the
        // host's own members finds the groups only.
        host->boyfriendGroup->add(host->boyfriend.get());
        host->dadGroup->add(host->dad.get());
        host->gfGroup->add(host->gf.get());
        PlayState::SONG = chartOf({4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
        return host;
    }

    // A note of that type, judged `rating`.
    static rt::Ref<Note> note(const char* type, double strumTime = 0, const char* rating = "sick") {
        // Uses the tagged constructor and fills in just these three fields; a test that depends on
        // another one must set it itself.
        auto made = rt::make<Note>(rt::NoInit{});
        made->strumTime = strumTime;
        made->noteType = std::string(type);
        made->rating = rating;
        return made;
    }
};
