// Cost of the editors' widgets: a tabbed box holding 200 widgets on its page (about the size of
// the chart editor's pages: buttons, check boxes, text fields, numeric steppers, drop-down menus
// and sliders) updated and drawn by the game each frame, with the mouse still and nothing
// changing; the target is under 0.5 ms of CPU a frame and no allocation. Then keystrokes typed
// into a focused field, which may allocate only for the text: the allocations of one keystroke
// are reported as `allocations_per_key`.
#include "AllocationCounter.h"
#include "HeadlessGame.h"

#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "backend/ui/VorpaUISlider.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "platform/assets/Assets.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/Array.h"

namespace {

constexpr int32_t kWidgetsPerKind = 200 / 6;

// The game at the editors' size with one box of widgets in its state, the widget pictures found
// in the build's default library as the game finds them.
struct WidgetBench {
    WidgetBench() : headless(1280, 720) {
        platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json");
        auto tabs = rt::make<rt::Array>();
        tabs->push(rt::Value("Charting"));
        box = rt::make<VorpaUIBox>(20, 20, 1000, 680, tabs);
        box->set_selectedName("Charting");
        OrbTypedSpriteGroup& page = *box->getTab("Charting")->menu;
        auto options = rt::make<rt::Array>();
        for (const char* label : {"bf", "dad", "gf", "pico", "spooky", "mom"}) options->push(rt::Value(label));
        for (int32_t i = 0; i < kWidgetsPerKind; ++i) {
            const double y = 10 + 19.0 * i;
            page.add(rt::make<VorpaUIButton>(10, y, "Button " + std::to_string(i)).get());
            page.add(rt::make<VorpaUICheckBox>(110, y, "Check " + std::to_string(i)).get());
            auto field = rt::make<VorpaUIInputText>(260, y, 120, "text " + std::to_string(i));
            if (!firstField) firstField = field;
            page.add(field.get());
            page.add(rt::make<VorpaUINumericStepper>(400, y, 1, i, -999, 999, 2).get());
            page.add(rt::make<VorpaUIDropDownMenu>(520, y, options).get());
            page.add(rt::make<VorpaUISlider>(680, y, rt::Value(), i, 0, 100, 150).get());
        }
        headless.state().add(box.get());
    }
    void step() { headless.stepAndDraw(); }

    bench::HeadlessGame headless;
    rt::Ref<VorpaUIBox> box;
    rt::Ref<VorpaUIInputText> firstField;
};

void BM_BoxOf200WidgetsSteadyFrame(benchmark::State& state) {
    WidgetBench widgets;
    // Pictures are uploaded and captions drawn over the first frames.
    for (int32_t i = 0; i < 5; ++i) widgets.headless.frame();
    bench::measureWithoutAllocation(state, [&] { widgets.step(); });
    state.counters["widgets"] = 6 * kWidgetsPerKind;
}

void BM_TypingIntoAField(benchmark::State& state) {
    WidgetBench widgets;
    for (int32_t i = 0; i < 5; ++i) widgets.headless.frame();
    VorpaUIInputText::set_focusOn(widgets.firstField);
    widgets.firstField->set_caretIndex(0);
    platform::Stage& stage = widgets.headless.app->stage();
    const auto key = rt::make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 'a', 'A');
    const auto backspace = rt::make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 8, 8);
    size_t keys = 0;
    const bench::AllocationWatch watch;
    for (auto _ : state) {
        // One letter typed and taken back, so the text keeps its length.
        stage.dispatchEvent(key);
        widgets.step();
        stage.dispatchEvent(backspace);
        widgets.step();
        keys += 2;
    }
    state.counters["allocations_per_key"] = static_cast<double>(watch.made()) / static_cast<double>(keys);
}

}  // namespace

BENCHMARK(BM_BoxOf200WidgetsSteadyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingIntoAField)->Unit(benchmark::kMillisecond);
