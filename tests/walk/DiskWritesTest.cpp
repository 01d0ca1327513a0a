// Every member a script can reach, called by name as a song script calls it, again and again with
// large texts and with texts that name files: the one place where the game opens files for
// writing (rt::FileWrites) counts what the calls wrote, and what the script keeps on the disk stays
// within its bound however often it calls, the oldest of its files making room for the newest.
// What the game's folder holds afterwards has grown by no more than the bound and a margin.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../AsScript.h"
#include "../states/GeneratedGame.h"
#include "ClassWalk.h"
#include "runtime/ClassInfo.h"
#include "runtime/FileWrites.h"
#include "runtime/ScriptDoor.h"

namespace {

constexpr int kShards = 4;
// How often a member that wrote is called again: as many calls of the large text are far past
// the bound.
constexpr int kCalls = 40;
const std::string kLargeText(size_t(1) << 20, 'x');
// The game's own files that the walk makes the game write (its save, settings) besides.
constexpr uint64_t kMarginBytes = uint64_t(4) << 20;

uint64_t bytesUnder(const std::filesystem::path& folder) {
    uint64_t bytes = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (std::error_code ignored; it->is_regular_file(ignored)) bytes += it->file_size(ignored);
    return bytes;
}

class DiskWrites : public GeneratedGame, public testing::WithParamInterface<int> {};

TEST_P(DiskWrites, WhatAScriptMakesTheGameWriteStaysWithinItsBound) {
#ifdef TEST_HAS_SANITIZER_INTERFACE
    // Members called with what a script hands them make reference cycles no reference-counted
    // program frees.
    const __lsan::ScopedDisabler cyclesUnchecked;
#endif
    const uint64_t before = bytesUnder(".");
    const rt::FileWrites::Tally writtenBefore = rt::FileWrites::written();
    AsScript script("mods/scripts/disk.hx");
    // A call by name as the script makes it, the first argument a file's path, the others a
    // large text.
    const auto call = [&](const rt::Value& target, const rt::Member& m, int round) {
        std::vector<rt::Value> args(m.arity >= 0 ? size_t(m.arity) : 2, rt::Value(kLargeText));
        if (!args.empty()) args[0] = rt::Value("mods/disk/" + std::to_string(round) + "/" + m.name.str() + ".txt");
        script.run([&] { rt::callMethod(target, m.name, args); });
    };
    int writing = 0;
    walk::forEachClassOfShard(GetParam(), kShards, [&](const rt::ClassInfo& c) {
        const rt::Value instance = walk::madeByName(c);
        for (const bool statics : {true, false}) {
            const rt::Value target = statics ? rt::Value(&c) : instance;
            if (!target.rawObject()) continue;
            for (const rt::Member* m : walk::ClassWalk::membersOf(c, statics)) {
                if (m->kind != rt::Member::Kind::Method || walk::excluded(c.name(), m->name.str())) continue;
                std::snprintf(walk::current, sizeof walk::current, "%s.%s: call writing", c.name().c_str(), m->name.str().c_str());
                for (int round = 0; round < kCalls; ++round) {
                    const uint64_t files = rt::FileWrites::written().files;
                    call(target, *m, round);
                    if (rt::FileWrites::written().files == files) break;
                    if (round == 0) ++writing;
                }
            }
        }
        if (rt::Object* made = instance.rawObject()) rt::ScriptDoor::attempt([&] { made->destroy(); });
        traces.clear();
    });
    const rt::FileWrites::Tally kept = rt::FileWrites::keptBy(script.hostName());
    EXPECT_LE(kept.files, rt::FileWrites::kMostFiles);
    EXPECT_LE(kept.bytes, rt::FileWrites::kMostBytes);
    EXPECT_LE(bytesUnder("."), before + rt::FileWrites::kMostBytes + kMarginBytes);
    RecordProperty("writing members", std::to_string(writing));
    RecordProperty("bytes written", std::to_string(rt::FileWrites::written().bytes - writtenBefore.bytes));
}

INSTANTIATE_TEST_SUITE_P(Shards, DiskWrites, testing::Range(0, kShards));

}  // namespace
