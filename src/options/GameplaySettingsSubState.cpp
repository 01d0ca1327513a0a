/*
 * Fills the options page in its constructor, where a row is tied to a setting by the variable name
 * it is given. Switch rows need no more than that, while number rows get their limits, step and
 * format from one helper. Two rows carry callbacks that read the setting back from ClientPrefs
 * instead of taking an argument, so the new value must be stored before they run. The call to
 * build closes the list.
 */
#include "options/GameplaySettingsSubState.h"

#include "backend/ClientPrefs.h"
#include "backend/Language.h"
#include "orb/OrbG.h"
#include "states/MenuFx.h"

namespace {

// A number row's range, step, hold speed, template and decimals.
void tune(Option& row, double min, double max, double step, double speed, const char* format, int32_t decimals = 1) {
    // The limits and step are held as doubles even for an INT row such as the rating offset.
    row.minValue = rt::Value(min);
    row.maxValue = rt::Value(max);
    row.changeValue = rt::Value(step);
    row.scrollSpeed = speed;
    row.displayFormat = format;
    row.decimals = decimals;
}

}  // namespace

GameplaySettingsSubState::GameplaySettingsSubState() {
    title = Language::getPhrase("gameplay_menu", rt::Value("Gameplay Settings"));
    rpcTitle = "Gameplay Settings Menu";

    addOption(rt::make<Option>("Downscroll", "If checked, notes go Down instead of Up, simple enough.", "downScroll"));
    addOption(rt::make<Option>("Middlescroll", "If checked, your notes get centered.", "middleScroll"));
    addOption(rt::make<Option>("Opponent Notes", "If unchecked, opponent notes get hidden.", "opponentStrums"));
    addOption(rt::make<Option>(
        "Ghost Tapping", "If checked, you won't get misses from pressing keys\nwhile there are no notes able to be hit.",
        "ghostTapping"));
    auto autoPause = addOption(rt::make<Option>(
        "Auto Pause", "If checked, the game automatically pauses if the screen isn't on focus.", "autoPause"));
    // The callback captures a bare pointer to the page, so the row must not run it once the page
    // is gone.
    autoPause->onChange = menufx::action("onChangeAutoPause", [this] { onChangeAutoPause(); });
    addOption(rt::make<Option>("Disable Reset Button", "If checked, pressing Reset won't do anything.", "noReset"));
    addOption(rt::make<Option>("Sustains as One Note",
                               "If checked, Hold Notes can't be pressed if you miss,\nand count as a single "
                               "Hit/Miss.\nUncheck this if you prefer the old Input System.",
                               "guitarHeroSustains"));
    auto hitsound = addOption(rt::make<Option>("Hitsound Volume", "Funny notes does \"Tick!\" when you hit them.",
                                               "hitsoundVolume", OptionType::PERCENT));
    // Steps of 0.1 from 0 to 1 give eleven volumes, from silent to full.
    tune(*hitsound, 0, 1, 0.1, 1.6, "%v%");
    hitsound->onChange = menufx::action("onChangeHitsoundVolume", [this] { onChangeHitsoundVolume(); });
    auto offset = addOption(rt::make<Option>(
        "Rating Offset",
        "Changes how late/early you have to hit for a \"Sick!\"\nHigher values mean you have to hit later.",
        "ratingOffset", OptionType::INT));
    // The range is signed: from -30 to 30 in whole steps there are 61 values, with 0 in the
    // middle.
    tune(*offset, -30, 30, 1, 20, "%vms");
    struct Window {
        const char* name;
        const char* rating;
        const char* variable;
        double max, speed;
    };
    // The three windows share the lower limit of 15 and the 0.1 step. Just the upper limit (45,
    // 90, 135) and the hold speed differ, so the table carries those.
    for (const Window& window : {Window{"Sick! Hit Window", "\"Sick!\"", "sickWindow", 45, 15},
                                 Window{"Good Hit Window", "\"Good\"", "goodWindow", 90, 30},
                                 Window{"Bad Hit Window", "\"Bad\"", "badWindow", 135, 60}}) {
        // The rating is kept apart from the row name because it goes into the description with its
        // quotation marks, as in: for hitting a "Sick!" in milliseconds.
        auto row = addOption(rt::make<Option>(
            window.name,
            std::string("Changes the amount of time you have\nfor hitting a ") + window.rating + " in milliseconds.",
            window.variable, OptionType::FLOAT));
        tune(*row, 15, window.max, 0.1, window.speed, "%vms");
    }
    auto safeFrames = addOption(rt::make<Option>(
        "Safe Frames", "Changes how many frames you have for\nhitting a note earlier or late.", "safeFrames", OptionType::FLOAT));
    // The FLOAT type lets the row stop between whole frames, for example at 2.5.
    tune(*safeFrames, 2, 10, 0.1, 5, "%v");
    // Runs after the last addOption, so the complete list is there for it.
    build();
}

// The running game reads its own copy of the flag, which storing the setting alone would leave
// unchanged.
void GameplaySettingsSubState::onChangeAutoPause() { OrbG::autoPause = ClientPrefs::data->autoPause; }

void GameplaySettingsSubState::onChangeHitsoundVolume() {
    menufx::playSound("hitsound", ClientPrefs::data->hitsoundVolume);
}

RT_REFLECT(GameplaySettingsSubState, "options.GameplaySettingsSubState", BaseOptionsMenu) {
    using C = GameplaySettingsSubState;
    // Scripts build the page without arguments; whatever they pass is ignored.
    r.construct([](rt::Args) { return rt::make<GameplaySettingsSubState>(); });
    r.method("onChangeAutoPause", &C::onChangeAutoPause);
    r.method("onChangeHitsoundVolume", &C::onChangeHitsoundVolume);
}
