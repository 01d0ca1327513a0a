// The game's work sized by a picture or a text (a text's picture rebuilt with its border layer, a
// sprite's frame pixels through a colour transform) looks at the time budget as it goes, as work
// sized by a call's arguments does: one call that makes it over a large picture ends with the
// budget's error within the call, and the same work over a small picture ends as it always did.
// The test's clock moves a second a reading, so work that looks only before and after stays
// inside the 5 s budget.
#include <functional>
#include <string>

#include "../../BudgetClock.h"
#include "TextFixture.h"
#include "orb/OrbSprite.h"
#include "runtime/Error.h"
#include "runtime/ScriptBudget.h"

namespace {

using PictureWork = TextFixture;

// What a call of `member` on `target` by name raised; empty when nothing.
std::string raisedBy(const rt::Value& target, const char* member) {
    const BudgetClock clock(1000);
    const rt::ScriptHost::Life noScript;
    const rt::ScriptBudget::Call call(noScript, member);
    try {
        rt::callMethod(target, rt::Name(member), {});
    } catch (const rt::Error& e) {
        return e.value().toString();
    }
    return "";
}

TEST_F(PictureWork, ALargePictureEndsWithTheBudgetsErrorWithinTheCall) {
    const struct {
        const char* name;
        std::function<rt::Value(int32_t side)> made;
        const char* member;
    } works[] = {
        {"a text's picture and its half transparent border",
         [](int32_t side) {
             std::string lines;
             for (int32_t i = 0; i < side / 20; ++i) lines += std::string(size_t(side / 12), 'w') + "\n";
             const auto text = rt::make<OrbText>(0, 0, side, lines, 16);
             text->setBorderStyle(OrbTextBorderStyle::OUTLINE, 0x80000000, 2);
             text->regenGraphic();
             text->_regen = true;
             return rt::Value(text);
         },
         "regenGraphic"},
        {"a sprite's frame pixels through a colour transform",
         [](int32_t side) {
             const auto sprite = rt::make<OrbSprite>();
             sprite->makeGraphic(side, side, 0xFF336699, true);
             sprite->setColorTransform(0.5, 0.5, 0.5, 0.5, 10, 10, 10, 0);
             sprite->updateFramePixels();
             sprite->dirty = true;
             return rt::Value(sprite);
         },
         "updateFramePixels"},
    };
    for (const auto& work : works) {
        EXPECT_EQ(raisedBy(work.made(1024), work.member), rt::ScriptBudget::message(5)) << work.name;
        EXPECT_EQ(raisedBy(work.made(64), work.member), "") << work.name;
    }
}

}  // namespace
