/*
 * Builds a two-button question on top of BasePrompt, which receives `promptCreate` as its creation
 * callback and so has the buttons added. The buttons reach the prompt through the shared `_link`,
 * whose target is cleared in `destroy` and in the destructor. Accepting runs `yesFunction` and
 * then goes through `close`, the one place that runs `noFunction`.
 */
#include "states/editors/content/Prompt.h"

#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUIStyle.h"
#include "orb/OrbG.h"
#include "runtime/Function.h"

namespace {
const rt::Name BG_COLOR("bgColor");
const rt::Name TEXT_COLOR("textColor");
constexpr double BUTTON_Y = 390;
constexpr double BUTTON_SPREAD = 100;
}  // namespace

Prompt::Prompt(const std::optional<std::string>& title, const rt::Value& yesFunction, const rt::Value& noFunction,
               const std::optional<std::string>& acceptName, const std::optional<std::string>& cancelName)
    : BasePrompt(420, 160, title, rt::Value(rt::makeFunction("promptCreate", 1, [](std::span<const rt::Value> args) {
                     promptCreate(args.empty() ? nullptr : args[0].as<BasePrompt>());
                     return rt::Value();
                 }))),
      yesFunction(yesFunction),
      noFunction(noFunction) {
    if (acceptName) _yesTxt = *acceptName;
    if (cancelName) _noTxt = *cancelName;
}

Prompt::~Prompt() { _link->target = nullptr; }

void Prompt::promptCreate(BasePrompt* base) {
    // Needs a fully built Prompt: for null, for another kind of BasePrompt, or while the base
    // constructor still runs, the cast gives null and the error is raised.
    auto* prompt = dynamic_cast<Prompt*>(base);
    if (!prompt) rt::throwNullReference();
    // The callbacks capture this link, not the prompt, so a button that outlives the prompt finds
    // a null target and does nothing.
    const rt::Ref<OwnerLink<Prompt>> link = prompt->_link;

    auto yes = rt::make<VorpaUIButton>(0, BUTTON_Y, prompt->_yesTxt,
                                       rt::Value(rt::makeFunction("accept", 0, [link](std::span<const rt::Value>) {
                                           if (link->target) link->target->accept();
                                           return rt::Value();
                                       })));
    rt::deref(yes->normalStyle).set(BG_COLOR, rt::Value(static_cast<int32_t>(0xFFFF0000)));
    yes->normalStyle->set(TEXT_COLOR, rt::Value(static_cast<int32_t>(0xFFFFFFFF)));
    // Centres the button, then shifts it: with a screen 1280 wide and a button 80 wide, x is 600 -
    // 100 = 500. The cancel button mirrors this at 700.
    yes->set_x((OrbG::width - yes->get_width()) / 2 - BUTTON_SPREAD);
    yes->set_cameras(prompt->get_cameras());
    prompt->add(yes.get());

    auto no = rt::make<VorpaUIButton>(0, BUTTON_Y, prompt->_noTxt,
                                      rt::Value(rt::makeFunction("cancel", 0, [link](std::span<const rt::Value>) {
                                          if (link->target) link->target->close();
                                          return rt::Value();
                                      })));
    no->set_x((OrbG::width - no->get_width()) / 2 + BUTTON_SPREAD);
    no->set_cameras(prompt->get_cameras());
    prompt->add(no.get());
}

void Prompt::accept() {
    // Keeps the prompt alive to the end of the call, since `yesFunction` may drop the last other
    // reference to it.
    const rt::Ref<Prompt> self(this);
    if (!yesFunction.isNull()) rt::callValue(yesFunction);
    close();
}

void Prompt::close() {
    const rt::Ref<Prompt> self(this);
    // Runs while the prompt is still open, before the base class closes it. A caller that wants
    // something only on cancelling must allow for this running after an accept too.
    if (!noFunction.isNull()) rt::callValue(noFunction);
    BasePrompt::close();
}

void Prompt::destroy() {
    _link->target = nullptr;
    BasePrompt::destroy();
}

RT_REFLECT(Prompt, "states.editors.content.Prompt", BasePrompt) {
    using C = Prompt;
    r.construct([](rt::Args a) {
        // A missing argument becomes nullopt, so the constructor keeps the default button names.
        const auto text = [&a](size_t i) { return a.has(i) ? std::optional<std::string>(a.str(i)) : std::nullopt; };
        return rt::make<C>(text(0), a.value(1), a.value(2), text(3), text(4));
    });
    r.functionField("yesFunction", &C::yesFunction);
    r.functionField("noFunction", &C::noFunction);
    r.field("_yesTxt", &C::_yesTxt);
    r.field("_noTxt", &C::_noTxt);
    r.staticMethod("promptCreate", &C::promptCreate);
    r.method("close", &C::close);
}
