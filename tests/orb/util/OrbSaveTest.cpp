#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "orb/OrbG.h"
#include "orb/util/OrbSave.h"
#include "orb/util/OrbSaveStatus.h"
#include "orb/util/OrbSharedObject.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/EReg.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"
#include "runtime/Serializer.h"
#include "runtime/Weak.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> meta;
std::string readMeta(const std::string& key) { return meta.count(key) ? meta[key] : ""; }

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Every test runs under a fresh data folder, with the company "Acme" and the file "Game", and
// with the cache of save files emptied.
struct SaveFixture : ::testing::Test {
    fs::path root;
    void SetUp() override {
        char pattern[] = "/tmp/orbsave-XXXXXX";
        root = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        meta = {{"company", "Acme"}, {"file", "Game"}};
        OrbSharedObject::metaEntry = &readMeta;
        OrbSharedObject::all = nullptr;
    }
    void TearDown() override {
        OrbSharedObject::all = nullptr;
        fs::remove_all(root);
    }
    rt::Ref<OrbSave> bound(const std::string& name, const rt::Value& path = {}) {
        auto s = rt::make<OrbSave>();
        EXPECT_TRUE(s->bind(name, path));
        return s;
    }
    fs::path file(const std::string& rel) const { return root / rel; }
};

TEST(OrbSaveValidate, RunsOfInvalidCharactersBecomeOneDash) {
    const std::pair<const char*, const char*> cases[] = {
        {"a: b", "a-b"}, {": a", "-a"}, {"a?", "a-"}, {"", ""}, {"x/y.z", "x/y.z"}, {"my save", "my-save"},
        {"a~%&\\;:\"',<>?#b", "a-b"}, {"My Co:", "My-Co-"}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(OrbSave::validate(in), out) << in;
        EXPECT_EQ(OrbSave::hasInvalidChars(in), std::string(in) != out) << in;
    }
}

// The pattern is the static `invalidChars`, readable and writable by name.
TEST(OrbSaveValidate, ThePatternIsReplaceableByName) {
    const rt::Value save(rt::ClassInfo::byName("orb.util.OrbSave"));
    const rt::Value original = rt::getField(save, "invalidChars");
    ASSERT_TRUE(original.as<rt::EReg>());
    const rt::Value args[] = {rt::Value("[x]+"), rt::Value("g")};
    rt::setField(save, "invalidChars", rt::ClassInfo::byName("EReg")->construct(args));
    EXPECT_EQ(OrbSave::validate("axxb c"), "a-b c");
    rt::setField(save, "invalidChars", original);
    EXPECT_EQ(OrbSave::validate("axxb c"), "axxb-c");
}

TEST_F(SaveFixture, BindingValidatesTheName) {
    auto s = bound("my save");
    EXPECT_EQ(s->get_name().toString(), "my-save");
    EXPECT_TRUE(s->get_path().isNull());
    EXPECT_TRUE(s->get_isBound());
}

TEST_F(SaveFixture, UnboundSlotRefusesToWrite) {
    auto s = rt::make<OrbSave>();
    EXPECT_FALSE(s->flush());
    EXPECT_FALSE(s->erase());
    EXPECT_FALSE(s->mergeDataFrom("other"));
    EXPECT_EQ(OrbSaveStatus::indexOf(s->status), OrbSaveStatus::EMPTY_INDEX);
    EXPECT_TRUE(s->isEmpty());
}

TEST_F(SaveFixture, FilesLandUnderTheDataFolder) {
    const std::string r = root.string();
    EXPECT_EQ(OrbSharedObject::getPath("Acme/Game", "grooba"), r + "/Acme/Game/grooba.sol");
    EXPECT_EQ(OrbSharedObject::getPath("", "scores"), r + "/Acme/scores.sol");
    EXPECT_EQ(OrbSharedObject::getLegacyPath("", "scores"), r + "/Acme/Game//" + "/scores.sol");
    const std::pair<const char*, const char*> names[] = {{"a/b/c", "#a/#b/c.sol"}, {"/x/", "x.sol"}, {"a//b", "#a/b.sol"}};
    for (const auto& [name, stored] : names) EXPECT_EQ(OrbSharedObject::getPath("f", name), r + "/f/" + stored);
    meta.erase("company");
    EXPECT_EQ(OrbSharedObject::getDefaultLocalPath(), "Plumvane");
    meta["company"] = "My Co:";
    EXPECT_EQ(OrbSharedObject::getDefaultLocalPath(), "My-Co-");
}

TEST_F(SaveFixture, FoldersLeavingTheSaveFolderAreRefused) {
    // Binding validates the path first ("\\" and ":" become "-"); direct calls refuse them.
    for (const char* path : {"..", "../x", "a/../../b", "a/.."}) {
        auto s = rt::make<OrbSave>();
        EXPECT_FALSE(s->bind("n", path)) << path;
        EXPECT_FALSE(s->get_isBound()) << path;
    }
    for (const char* path : {"..", "a/../../b", "a\\..\\b", "C:/x"}) {
        EXPECT_THROW(OrbSharedObject::getData("n", path), rt::Error) << path;
        EXPECT_THROW(OrbSharedObject::getLocal("n", path), rt::Error) << path;
    }
    EXPECT_FALSE(rt::make<OrbSave>()->bind(""));
    EXPECT_TRUE(rt::make<OrbSave>()->bind("n", "a..b/c"));
    // A folder from the root of the path stays within the save folder.
    EXPECT_TRUE(rt::make<OrbSave>()->bind("n", "/etc"));
}

TEST_F(SaveFixture, FlushWritesTheRecordAndEmptyRecordsWriteNothing) {
    auto s = bound("slot", "Acme/Game");
    EXPECT_TRUE(s->isEmpty());
    EXPECT_TRUE(s->flush());
    EXPECT_FALSE(fs::exists(file("Acme/Game/slot.sol")));
    rt::setField(s->get_data(), "a", "b");
    rt::setField(s->get_data(), "b", 1);
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(slurp(file("Acme/Game/slot.sol")), "oy1:ay1:bR1i1g");
    EXPECT_FALSE(fs::exists(file("Acme/Game/slot.sol.tmp")));
}

TEST_F(SaveFixture, EraseDeletesTheFileUntilTheNextWrite) {
    auto s = bound("slot");
    rt::setField(s->get_data(), "x", 1);
    s->flush();
    const fs::path f = file("Acme/slot.sol");
    ASSERT_TRUE(fs::exists(f));
    EXPECT_TRUE(s->erase());
    EXPECT_TRUE(s->isEmpty());
    EXPECT_FALSE(fs::exists(f));
    rt::setField(s->get_data(), "y", 2);
    s->flush();
    EXPECT_TRUE(fs::exists(f));
    s->destroy();
    EXPECT_TRUE(s->get_data().isNull());
    EXPECT_TRUE(s->isEmpty());
}

TEST_F(SaveFixture, SameNameAndPathShareOneRecordReadOnce) {
    spit(file("Acme/slot.sol"), "oy1:ai1g");
    auto a = bound("slot");
    spit(file("Acme/slot.sol"), "oy1:ai2g");
    auto b = bound("slot", "");
    EXPECT_EQ(a->get_data().rawObject(), b->get_data().rawObject());
    EXPECT_EQ(rt::getField(b->get_data(), "a").toInt(), 1);
}

// A file that cannot be read, or that holds something other than a record, is read as an empty
// record, which the game's writes then fill.
TEST_F(SaveFixture, UnreadableFilesAndFilesOfNoRecordGiveAnEmptyRecord) {
    for (const char* text : {"", "Q", "oy1:a", "i5", "ai1h", "y3:abc", "n"}) {
        OrbSharedObject::all = nullptr;
        spit(file("Acme/bad.sol"), text);
        auto s = bound("bad");
        EXPECT_TRUE(s->isEmpty()) << text;
        EXPECT_TRUE(s->get_data().as<rt::Record>()) << text;
    }
}

// What a file held is freed once its save is let go of, also when its containers hold
// themselves or each other, and when reading it let go of such containers on the way (an entry
// written over by a later one of the same key).
TEST_F(SaveFixture, WhatAFileHeldIsFreedCyclesIncluded) {
    const char* texts[] = {
        "oy1:ar0g",                    // a record holding itself
        "oy1:aay1:br0ghg",             // a record holding a list holding it
        "oy1:abMr0r1hg",               // a map keyed by the record, holding the map
        "Mvvvv5rMvvv2kar5vhrhrvvih",   // a map written over while read, which held itself
    };
    // What the first read makes once: the resolver of class names.
    spit(file("Acme/warm.sol"), "oy1:ai1g");
    bound("warm");
    for (const char* text : texts) {
        OrbSharedObject::all = nullptr;
        const int64_t before = rt::Object::liveCount();
        spit(file("Acme/cycle.sol"), text);
        {
            auto s = bound("cycle");
            EXPECT_TRUE(s->get_data().as<rt::Record>()) << text;
            s->destroy();
        }
        OrbSharedObject::all = nullptr;
        EXPECT_EQ(rt::Object::liveCount(), before) << text;
    }
}

// Ways a script closes a cycle through a save's data: the file object, or the save that holds it,
// stored in its own record, directly or through lists and records that hold each other.
struct SaveCycle {
    const char* name;
    const char* fileText;  // what the slot's file holds before the bind, or null for no file
    void (*close)(OrbSave& save);
};

const SaveCycle kSaveCycles[] = {
    {"the file object in its record", nullptr,
     [](OrbSave& s) { rt::setField(s.get_data(), "me", rt::Value(s._sharedObject)); }},
    {"the save in its record", nullptr, [](OrbSave& s) { rt::setField(s.get_data(), "save", rt::Value(&s)); }},
    {"the save merged into itself", nullptr, [](OrbSave& s) { s.mergeData(rt::Value(&s)); }},
    {"lists holding each other and the save", nullptr,
     [](OrbSave& s) {
         auto a = rt::make<rt::Array>();
         auto b = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(a), rt::Value(&s)});
         a->push(rt::Value(b));
         rt::setField(s.get_data(), "a", rt::Value(a));
     }},
    {"a record of the file holding itself, and the file object", "oy1:ar0g",
     [](OrbSave& s) { rt::setField(s.get_data(), "me", rt::Value(s._sharedObject)); }},
};

// A file object that only its own record still holds, once the list of open objects and the save
// let go of it, is freed with all it held at the next look; while a script keeps its record, the
// record stays whole.
TEST_F(SaveFixture, AFileObjectHeldOnlyThroughItsOwnRecordIsFreed) {
    spit(file("Acme/warm.sol"), "oy1:ai1g");
    bound("warm");
    for (const SaveCycle& cycle : kSaveCycles) {
        for (const bool recordKept : {false, true}) {
            OrbSharedObject::all = nullptr;
            fs::remove(file("Acme/loop.sol"));
            if (cycle.fileText) spit(file("Acme/loop.sol"), cycle.fileText);
            const int64_t before = rt::Object::liveCount();
            rt::Weak<OrbSharedObject> open;
            rt::Value record;
            {
                auto s = bound("loop");
                open = s->_sharedObject.get();
                cycle.close(*s);
                if (recordKept) record = s->get_data();
            }
            OrbSharedObject::all->clear();
            OrbSharedObject::letGoOfSelfHeld();
            if (recordKept) {
                EXPECT_TRUE(open.get()) << cycle.name;
                EXPECT_FALSE(rt::fieldNames(record).empty()) << cycle.name;
                record = rt::Value();
                OrbSharedObject::letGoOfSelfHeld();
            }
            EXPECT_FALSE(open.get()) << cycle.name << (recordKept ? ", once the record was let go of" : "");
            OrbSharedObject::all = nullptr;
            EXPECT_EQ(rt::Object::liveCount(), before) << cycle.name;
        }
    }
}

// The look comes by itself as other slots are opened.
TEST_F(SaveFixture, OpeningSlotsLetsGoOfFileObjectsHeldOnlyThroughThemselves) {
    rt::Weak<OrbSharedObject> open;
    {
        auto s = bound("loop");
        open = s->_sharedObject.get();
        kSaveCycles[0].close(*s);
    }
    OrbSharedObject::all->clear();
    for (int i = 0; i < 64 && open.get(); ++i) OrbSharedObject::getLocal("other" + std::to_string(i));
    EXPECT_FALSE(open.get());
}

// At exit every open object is written, then lets go of its record, so the cycles scripts closed
// through saves that statics hold are freed as the statics go; what was written stays.
TEST_F(SaveFixture, AtExitWrittenSavesLetGoOfTheirRecords) {
    spit(file("Acme/warm.sol"), "oy1:ai1g");
    bound("warm");
    for (const SaveCycle& cycle : kSaveCycles) {
        OrbSharedObject::all = nullptr;
        fs::remove(file("Acme/loop.sol"));
        if (cycle.fileText) spit(file("Acme/loop.sol"), cycle.fileText);
        const int64_t before = rt::Object::liveCount();
        {
            auto kept = bound("loop");
            rt::setField(kept->get_data(), "score", 7);
            cycle.close(*kept);
            OrbSharedObject::onExit(0);
            OrbSharedObject::letGoOfRecordsAtExit();
            EXPECT_TRUE(kept->flush()) << cycle.name;
        }
        OrbSharedObject::all = nullptr;
        EXPECT_EQ(rt::Object::liveCount(), before) << cycle.name;
        const std::string text = slurp(file("Acme/loop.sol"));
        EXPECT_NE(text.find("y5:scorei7"), std::string::npos) << cycle.name << ": " << text;
    }
}

TEST_F(SaveFixture, OlderLocationIsReadWhenTheNewOneIsMissing) {
    spit(file("Acme/Game/legacy/old.sol"), "oy1:ai7g");
    auto s = bound("old", "legacy");
    EXPECT_EQ(rt::getField(s->get_data(), "a").toInt(), 7);
}

TEST_F(SaveFixture, MergeDataFrom) {
    struct Case {
        bool overwrite, erase;
        int32_t a;
    };
    for (const Case& c : {Case{false, true, 5}, Case{true, true, 1}, Case{false, false, 5}}) {
        OrbSharedObject::all = nullptr;
        fs::remove_all(root / "Acme");
        auto other = bound("other");
        rt::setField(other->get_data(), "a", 1);
        rt::setField(other->get_data(), "b", 2);
        other->flush();
        auto s = bound("mine");
        rt::setField(s->get_data(), "a", 5);
        EXPECT_TRUE(s->mergeDataFrom("other", {}, c.overwrite, c.erase));
        EXPECT_EQ(rt::getField(s->get_data(), "a").toInt(), c.a);
        EXPECT_EQ(rt::getField(s->get_data(), "b").toInt(), 2);
        EXPECT_TRUE(fs::exists(file("Acme/mine.sol")));
        EXPECT_EQ(fs::exists(file("Acme/other.sol")), !c.erase);
    }
    auto s = bound("mine2");
    rt::setField(s->get_data(), "k", 1);
    EXPECT_TRUE(s->mergeDataFrom("nothing"));
    EXPECT_FALSE(fs::exists(file("Acme/mine2.sol")));
}

TEST_F(SaveFixture, FailedWriteKeepsTheOldFileAndSetsTheErrorState) {
    auto s = bound("slot");
    rt::setField(s->get_data(), "v", 1);
    ASSERT_TRUE(s->flush());
    const fs::path f = file("Acme/slot.sol");
    const std::string before = slurp(f);
    fs::create_directories(f.string() + ".tmp");  // the temporary file cannot be made
    rt::setField(s->get_data(), "v", 2);
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(slurp(f), before);
    EXPECT_EQ(OrbSaveStatus::indexOf(s->status), OrbSaveStatus::ERROR_INDEX);
    EXPECT_EQ(s->status.asEnumValue()->args[0].toString(), "OrbSave is requesting extra storage space.");
    fs::remove(f.string() + ".tmp");
    EXPECT_FALSE(s->flush());  // stays in error until bound again
    EXPECT_EQ(rt::getField(s->get_data(), "v").toInt(), 2);
    EXPECT_TRUE(s->bind("slot"));
    EXPECT_TRUE(s->flush());
    EXPECT_NE(slurp(f), before);
}

// A list holding a list, `depth` deep.
rt::Value nested(int depth) {
    rt::Value v(rt::make<rt::Array>());
    for (int i = 0; i < depth; ++i) v = rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{v}));
    return v;
}

// An entry the save cannot hold is left out of every write with a line naming it, and the others
// are written, at this save and every later one.
TEST_F(SaveFixture, EntriesTheSaveCannotHoldAreLeftOutAndTheOthersWritten) {
    const std::pair<const char*, rt::Value> unholdable[] = {
        {"a function", rt::Value(rt::makeFunction("f", 0, [](std::span<const rt::Value>) { return rt::Value(); }))},
        {"lists nested past the writer's depth", nested(rt::Serializer::kMaxDepth + 1)},
    };
    for (const auto& [what, value] : unholdable) {
        OrbSharedObject::all = nullptr;
        std::vector<std::string> lines;
        const rt::Value previousTrace = rt::Log::trace();
        rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [&](std::span<const rt::Value> args) {
            lines.push_back(args[0].toString());
            return rt::Value();
        }));
        auto s = bound("slot");
        rt::setField(s->get_data(), "a", 1);
        rt::setField(s->get_data(), "bad", value);
        rt::setField(s->get_data(), "b", "x");
        for (int save = 0; save < 2; ++save) {
            EXPECT_TRUE(s->flush()) << what;
            EXPECT_EQ(slurp(file("Acme/slot.sol")), "oy1:ai1y1:by1:xg") << what;
            EXPECT_EQ(s->_sharedObject->leftOut(), std::vector<std::string>{"bad"}) << what;
        }
        rt::Log::trace() = previousTrace;
        ASSERT_EQ(lines.size(), 2u) << what;
        EXPECT_NE(lines[0].find("\"bad\""), std::string::npos) << lines[0];
        EXPECT_FALSE(rt::getField(s->get_data(), "bad").isNull()) << "kept in memory: " << what;
        rt::setField(s->get_data(), "bad", 2);
        EXPECT_TRUE(s->flush());
        EXPECT_TRUE(s->_sharedObject->leftOut().empty());
        EXPECT_EQ(slurp(file("Acme/slot.sol")), "oy1:ai1y3:badi2y1:by1:xg");
    }
}

// Two saves bound to one name and folder, by the folder's name or by default, are one save: what
// one erases the other no longer holds, and what it then writes is written.
TEST_F(SaveFixture, SavesOfOneNameAndFolderAreOneSave) {
    for (const rt::Value& folder : {rt::Value(), rt::Value(""), rt::Value("Acme")}) {
        OrbSharedObject::all = nullptr;
        auto game = bound("game", "Acme");
        auto other = bound("game", folder);
        EXPECT_EQ(game->_sharedObject.get(), other->_sharedObject.get()) << folder.toString();
        rt::setField(game->get_data(), "score", 1);
        ASSERT_TRUE(game->flush());
        EXPECT_EQ(rt::getField(other->get_data(), "score").toInt(), 1);
        EXPECT_TRUE(other->erase());
        EXPECT_FALSE(fs::exists(file("Acme/game.sol")));
        EXPECT_TRUE(game->isEmpty()) << folder.toString();
        rt::setField(game->get_data(), "score", 2);
        ASSERT_TRUE(game->flush());
        EXPECT_EQ(slurp(file("Acme/game.sol")), "oy5:scorei2g") << folder.toString();
        fs::remove(file("Acme/game.sol"));
    }
}

// Run in a second process by the test below: reads back what the first one flushed.
TEST_F(SaveFixture, SecondProcessReadBack) {
    const char* dir = std::getenv("ORB_SAVE_READBACK_DIR");
    if (!dir) GTEST_SKIP() << "runs as the second process of SavedDataSurvivesIntoANewProcess";
    setenv("XDG_DATA_HOME", dir, 1);
    auto s = bound("progress", "Acme/Game");
    EXPECT_EQ(rt::getField(s->get_data(), "score").toInt(), 42);
    EXPECT_EQ(rt::getField(s->get_data(), "who").toString(), "bob");
    EXPECT_EQ(rt::getField(s->get_data(), "ratio").toFloat(), 0.25);
    if (!HasFailure()) std::ofstream(fs::path(dir) / "read-back");
}

TEST_F(SaveFixture, SavedDataSurvivesIntoANewProcess) {
    auto s = bound("progress", "Acme/Game");
    rt::setField(s->get_data(), "score", 42);
    rt::setField(s->get_data(), "who", "bob");
    rt::setField(s->get_data(), "ratio", 0.25);
    ASSERT_TRUE(s->flush());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("ORB_SAVE_READBACK_DIR", root.c_str(), 1);
        execl("/proc/self/exe", "test_orb", "--gtest_filter=SaveFixture.SecondProcessReadBack",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(root / "read-back"));
}

}  // namespace
