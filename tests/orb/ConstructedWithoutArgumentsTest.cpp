// Classes that a script constructs by name without the arguments their constructors need give a
// usable object, or a script error where it is used, never a crash.

#include <gtest/gtest.h>

#include <string>

#include "input/HeadlessGame.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "runtime/Error.h"

namespace {

class ConstructedWithoutArguments : public HeadlessGame {
protected:
    // "ok", or the message of the script error the text raised.
    std::string outcome(const std::string& text) {
        auto parser = rt::make<quorvex::hscript::Parser>();
        auto interp = rt::make<quorvex::hscript::Interp>();
        try {
            interp->execute(parser->parseString(text).get());
        } catch (const rt::Error& e) {
            return e.what();
        }
        return "ok";
    }
};

// Without the target, state or manager they need, construction itself raises, or the object
// works as far as it can and raises at the first use that needs the missing part; what did get
// made can always be destroyed.
TEST_F(ConstructedWithoutArguments, ObjectsAreUsableOrRaiseScriptErrors) {
    struct Case {
        const char* text;
        const char* outcome;
    };
    const Case cases[] = {
        {"new orb.addons.effects.OrbTrail()", "Null Object Reference"},
        {"new orb.addons.transition.Transition()", "Null Object Reference"},
        {"new orb.addons.transition.TransitionFade()", "Null Object Reference"},
        {"new orb.addons.transition.TransitionTiles()", "Null Object Reference"},
        {"new orb.input.OrbKeyManager()", "Null Function Pointer"},
        {"var g = new orb.group.OrbTypedGroup(); g.add(new orb.OrbSprite()); g.add(new orb.OrbSprite()); g.maxSize = 1;"
         "g.update(0.016); g.draw(); g.maxSize = -3; g.update(0.016); g.destroy();",
         "ok"},
        {"var p = new orb.system.OrbPreloader(); p.destroy();", "ok"},
        {"var p = new orb.system.OrbPreloader(); p.update();", "Null Object Reference"},
        {"var p = new orb.system.OrbPreloader(); p.onInit();", "Null Object Reference"},
        {"var p = new orb.system.OrbBasePreloader(); p.update(); p.destroy();", "ok"},
        {"var p = new orb.system.OrbBasePreloader(); p.onInit();", "Null Object Reference"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(c.text), c.outcome) << c.text;
        step();
    }
}

}  // namespace
