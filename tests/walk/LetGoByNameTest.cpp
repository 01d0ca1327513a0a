// Objects whose callbacks, listeners or events lead back to them, made by name as a script makes
// them and let go without destroy: nothing but their maker holds them, so they are freed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../states/GeneratedGame.h"
#include "backend/MusicBeatState.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "orb/OrbG.h"
#include "runtime/Error.h"

namespace {

class LetGoByNameTest : public GeneratedGame {};

TEST_F(LetGoByNameTest, AnObjectLetGoWithoutDestroyIsHeldByItsMakerAlone) {
    const rt::Value lines(rt::make<rt::Array>(std::vector<rt::Value>{":dad:Hi", ":bf:Yo"}));
    const struct {
        const char* className;
        std::vector<rt::Value> args;
        // Called by name in turn after the construction; what each starts leads back to the object.
        std::vector<const char*> calls;
    } cases[] = {
        {"orb.video.OrbVideoSprite", {}, {}},
        {"cutscenes.DialogueBox", {true, lines}, {"startDialogue", "dialogueCompleted"}},
        {"cutscenes.CutsceneHandler", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        enter(rt::make<MusicBeatState>());
        const rt::ClassInfo* info = rt::ClassInfo::byName(c.className);
        ASSERT_TRUE(info);
        rt::Value made;
        try {
            made = info->construct(c.args);
            for (const char* call : c.calls) rt::callMethod(made, call, {});
        } catch (const rt::Error& e) {
            FAIL() << e.value().toString();
        }
        ASSERT_TRUE(made.rawObject());
        step();
        // Taken out of the state it joined, if any, as a script takes it out.
        rt::callMethod(rt::Value(OrbG::get_state()), "remove", std::vector<rt::Value>{made});
        step();
        EXPECT_EQ(made.rawObject()->refCount(), 1);
    }
}

}  // namespace
