// Scripts reach every widget by name with whatever they like: each field, property and
// operation fed with null, NaN, huge numbers, wrong kinds and destroyed objects either works or
// raises a script error, and the widget can still be updated and drawn (or refuses with one).

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "EditorStub.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

const char* const WIDGETS[] = {"backend.ui.VorpaUIButton",   "backend.ui.VorpaUIBox",         "backend.ui.VorpaUITab",
                               "backend.ui.VorpaUICheckBox", "backend.ui.VorpaUIRadioItem",   "backend.ui.VorpaUIRadioGroup",
                               "backend.ui.VorpaUISlider"};

class WidgetScriptsTest : public WidgetTest {
protected:
    static std::vector<rt::Value> hostileValues() {
        auto destroyed = rt::make<OrbSprite>();
        destroyed->destroy();
        return {rt::Value(),
                rt::Value(std::numeric_limits<double>::quiet_NaN()),
                rt::Value(1e308),
                rt::Value(-1e308),
                rt::Value(-2147483647 - 1),
                rt::Value("x"),
                rt::Value(destroyed),
                rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(), rt::Value(3)})),
                rt::Value(rt::make<rt::Record>())};
    }
    // Runs the call; a script error is a fine answer.
    template <class F>
    static void tolerate(F&& call) {
        try {
            call();
        } catch (const rt::Error&) {
        }
    }
    // One update and one draw, each allowed to refuse with a script error.
    static void exercise(const rt::Value& widget) {
        auto* basic = widget.as<OrbBasic>();
        if (!basic) return;
        tolerate([&] { basic->update(1.0 / 60); });
        tolerate([&] { basic->draw(); });
    }
    // A widget of the class as a script makes it (a box with two tabs, a group with labels).
    static rt::Value make(const rt::ClassInfo& cls) {
        const auto list = [] {
            return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value("A"), rt::Value("B")}));
        };
        std::vector<rt::Value> args{rt::Value(10), rt::Value(10)};
        if (cls.name() == "backend.ui.VorpaUIBox") args = {rt::Value(10), rt::Value(10), rt::Value(200), rt::Value(100), list()};
        if (cls.name() == "backend.ui.VorpaUIRadioGroup") args.push_back(list());
        return cls.construct(args);
    }
    // Calls fn(class, member) for every member of the widget classes of the given kind.
    static void eachMember(bool methods, const std::function<void(const rt::ClassInfo&, const rt::Member&)>& fn) {
        for (const char* name : WIDGETS) {
            const rt::ClassInfo* cls = rt::ClassInfo::byName(name);
            ASSERT_NE(cls, nullptr) << name;
            for (const rt::Member& member : cls->ownInstanceMembers())
                if ((member.kind == rt::Member::Kind::Method) == methods) {
                    SCOPED_TRACE(std::string(name) + "." + member.name.str());
                    fn(*cls, member);
                }
        }
    }
};

TEST_F(WidgetScriptsTest, ConstructorsTakeAnyArguments) {
    std::vector<const char*> classes(std::begin(WIDGETS), std::end(WIDGETS));
    classes.push_back("states.editors.content.BasePrompt");
    classes.push_back("states.editors.content.Prompt");
    for (const char* name : classes) {
        const rt::ClassInfo* cls = rt::ClassInfo::byName(name);
        ASSERT_NE(cls, nullptr) << name;
        for (const rt::Value& v : hostileValues()) {
            const std::vector<rt::Value> args(9, v);
            tolerate([&] { exercise(cls->construct(args)); });
        }
    }
}

TEST_F(WidgetScriptsTest, EveryFieldTakesAnyValue) {
    eachMember(false, [](const rt::ClassInfo& cls, const rt::Member& member) {
        for (const rt::Value& v : hostileValues()) {
            const rt::Value widget = make(cls);
            tolerate([&] { rt::setProperty(widget, member.name, v); });
            exercise(widget);
        }
    });
}

TEST_F(WidgetScriptsTest, EveryOperationTakesAnyArguments) {
    eachMember(true, [](const rt::ClassInfo& cls, const rt::Member& member) {
        // The elapsed time of an update is the game loop's: the animations below the widgets
        // step through a huge one frame by frame.
        if (member.name.str() == "update" || member.name.str() == "updateMenu") return;
        for (const rt::Value& v : hostileValues()) {
            const rt::Value widget = make(cls);
            const std::vector<rt::Value> args(3, v);
            tolerate([&] { rt::callMethod(widget, member.name, args); });
            exercise(widget);
        }
    });
}

TEST_F(WidgetScriptsTest, DestroyedWidgetsRefuseOrIgnore) {
    eachMember(true, [](const rt::ClassInfo& cls, const rt::Member& member) {
        const rt::Value widget = make(cls);
        rt::deref(widget.as<OrbBasic>()).destroy();
        const std::vector<rt::Value> args{rt::Value(20), rt::Value(20), rt::Value()};
        tolerate([&] { rt::callMethod(widget, member.name, args); });
        exercise(widget);
        for (const rt::Member* field : cls.instanceFields())
            tolerate([&] { rt::getProperty(widget, field->name); });
    });
}

}  // namespace
