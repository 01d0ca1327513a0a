// Every state of the game run on the generated content, each for a few seconds, without one
// report of a missing file. Each row of the table is one way through the game; a new screen is
// one more row.
#include <algorithm>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "GeneratedGame.h"
#include "backend/Song.h"
#include "backend/ui/VorpaUIBox.h"
#include "options/NoteOffsetState.h"
#include "options/OptionsState.h"
#include "orb/OrbSubState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "states/CreditsState.h"
#include "states/FreeplayState.h"
#include "states/GalleryMenuState.h"
#include "states/MainMenu2State.h"
#include "states/MainMenuState.h"
#include "states/editors/character/CharacterEditorState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/dialogue/DialogueEditorState.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "states/editors/stage/StageEditorState.h"
#include "states/editors/week/WeekEditorFreeplayState.h"
#include "states/editors/week/WeekEditorState.h"
#include "substates/GameOverSubstate.h"
#include "substates/PauseSubState.h"
#include "vorpalua/ModchartSprite.h"

namespace {

// Frames count as 1/60 second, so a song is played for 3 seconds and a menu is shown for 2.
constexpr int32_t kSongFrames = 180;
// A minute on the clock for a story song's opening to reach the countdown.
constexpr int32_t kOpeningFrames = 3600;
constexpr int32_t kMenuFrames = 120;

// One row of the table. The name becomes the last part of the test's name, so it must be unique
// and hold only letters, digits and underscores. A row reports problems through the test macros,
// since run returns nothing.
struct Scenario {
    std::string name;
    std::function<void(GeneratedGame&)> run;

    // GoogleTest finds this function by the argument's type and prints the row's name in its
    // messages; without it the parameter would be shown as raw bytes.
    friend void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }
};

std::filesystem::path generated(const std::string& relative) {
    return std::filesystem::path(BUILD_OUTPUT_DIR) / "assets" / "shared" / relative;
}

// Gives a null value for a file that cannot be opened and a discarded one for text that is not
// JSON, since the last argument turns parse exceptions off. Callers test with contains or
// is_object, which are false for both.
nlohmann::json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// Blank lines are dropped. The position of a name in this list is used as StoryMenuState::curWeek
// by the story rows, so a change of order here changes which week a row starts.
std::vector<std::string> weekNames() {
    std::ifstream list(generated("weeks/weekList.txt"));
    std::vector<std::string> weeks;
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) weeks.push_back(line);
    return weeks;
}

// The folder of the week's first song.
std::string firstSong(const std::string& week) {
    // Each song is itself an array with its name first, hence [0][0]. The name is turned into a
    // folder name before it is returned; a week with no file or no songs gives an empty string.
    const nlohmann::json file = readJson(generated("weeks/" + week + ".json"));
    if (!file.contains("songs") || file["songs"].empty()) return "";
    return Paths::formatToSongPath(file["songs"][0][0].get<std::string>());
}

// Reads the chart that has the same name as its folder, data/x/x.json for song x. A missing chart
// or one that names no stage gives an empty string, which is also what an empty song name leads
// to.
std::string stageOf(const std::string& song) {
    const nlohmann::json chart = readJson(generated("data/" + song + "/" + song + ".json"));
    return chart.is_object() && chart.contains("stage") ? chart["stage"].get<std::string>() : "";
}

// One song of every stage that has a file, sorted by stage.
std::vector<std::pair<std::string, std::string>> stagesWithASong() {
    std::vector<std::pair<std::string, std::string>> found;
    std::set<std::string> seen;
    std::vector<std::filesystem::path> charts;
    for (const auto& entry : std::filesystem::directory_iterator(generated("data")))
        charts.push_back(entry.path());
    // directory_iterator promises no order. Sorting makes the same song stand for a stage on each
    // run, so the list of tests does not change between machines.
    std::sort(charts.begin(), charts.end());
    for (const std::filesystem::path& folder : charts) {
        const std::string song = folder.filename().string();
        const std::string stage = stageOf(song);
        // The file check comes first, so a stage without a file never enters the set. The
        // insertion then fails for a stage already seen: if folders a and b both use one stage, a
        // is kept and b is skipped.
        if (!std::filesystem::exists(generated("stages/" + stage + ".json")) || !seen.insert(stage).second) continue;
        found.emplace_back(stage, song);
    }
    return found;
}

// The play state has started its song and keeps it going for a few seconds.
void playsFor(GeneratedGame& game, int32_t frames) {
    // Songs may first pass through a loading screen, so the wait is long. The message names the
    // state that was current instead, and any sub-state over it, to show where the game got stuck.
    PlayState* play = game.reach<PlayState>(1800);
    const auto& state = *game.game->_state;
    ASSERT_NE(play, nullptr) << "in " << typeid(state).name()
                             << (state.subState ? std::string(" under ") + typeid(*state.subState).name() : "");
    // A story song's opening may wait on its sounds, which play on the clock, on a dialogue,
    // which the player reads through with accept (space, which does not pause), or on a cutscene
    // video, which plays at the video player's own pace on threads of its own: the frames it
    // shows are not counted (a video that never ends is ended by the test's timeout).
    int32_t waited = 0;
    // The two counters differ on purpose. Every pass raises waited, so accept is pressed on every
    // 20th pass even during a video, while counted rises only on passes without one and is what
    // ends the loop. Without a video that allows 3600 passes and 180 presses.
    for (int32_t counted = 0; !play->startedCountdown && counted < kOpeningFrames;) {
        if (++waited % 20 == 0) game.press(OrbKey::SPACE);
        game.frames(1);
        // Yielding gives the video's own threads a chance to run; this loop could otherwise spin
        // through frames much faster than the video plays.
        if (play->videoCutscene) std::this_thread::yield();
        else ++counted;
    }
    EXPECT_TRUE(play->startedCountdown) << "the countdown started";
    game.frames(frames);
}

void storyWeek(GeneratedGame& game, int32_t week) {
    // Both statics are set before the menu is made, so it opens with the listed weeks marked as
    // completed and with the wanted one current.
    for (const std::string& name : weekNames()) StoryMenuState::weekCompleted->set(name, true);
    StoryMenuState::curWeek = week;
    StoryMenuState* menu = game.open(rt::make<StoryMenuState>());
    ASSERT_NE(menu, nullptr);
    game.frames(kMenuFrames);
    menu->selectWeek();
    // Stops here if the week was not accepted; playsFor would otherwise wait its full limit for a
    // play state that never comes.
    ASSERT_TRUE(menu->selectedWeek);
    playsFor(game, kSongFrames);
}

// A song picked on a song menu of class Menu.
template <class Menu>
void freePlay(GeneratedGame& game, const std::string& song) {
    // Works with any state that has a selectSong taking a song folder; FreeplayState and
    // MainMenu2State are used below. The song goes straight to that method, so no click or button
    // position is involved.
    Menu* menu = game.open(rt::make<Menu>());
    ASSERT_NE(menu, nullptr);
    menu->selectSong(song);
    playsFor(game, kSongFrames);
}

// A song of a week started as the play state starts the next song of a week: its files listed
// and loaded before the switch.
void storySong(GeneratedGame& game, const std::string& song) {
    PlayState::isStoryMode = true;
    // A playlist of just this song, so the play state runs it as the story's last one. The order
    // below matters: the chart is loaded first, then its files are prepared, and only then is the
    // next state asked for.
    PlayState::storyPlaylist = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(song)});
    Song::loadFromJson(song, song);
    LoadingState::prepareToSong();
    game.enter(LoadingState::getNextState(rt::make<PlayState>(), false, false));
    playsFor(game, kSongFrames);
}

// A sub-state of a running song, opened by `open`, that is shown for a few seconds.
template <class Sub>
void overASong(GeneratedGame& game, const std::function<void(PlayState&)>& open) {
    // An ASSERT that fails inside freePlay returns from freePlay only, so the play state is looked
    // up and checked again before it is used.
    freePlay<FreeplayState>(game, "nocturnal-protocol");
    PlayState* play = game.reach<PlayState>();
    ASSERT_NE(play, nullptr);
    open(*play);
    // The sub-state need not appear in the same frame as the call, as when health is set to zero
    // and the song has to notice it. The cast makes sure that the right sub-state opened and not
    // just any.
    EXPECT_TRUE(game.framesUntil([&] { return dynamic_cast<Sub*>(play->subState.get()) != nullptr; }, kMenuFrames));
    game.frames(kMenuFrames);
}

// The chart editor on a generated song: every page of its panel and of its menu bar, and every
// pop-up its menus open, each shown for a moment.
void chartEditorScreens(GeneratedGame& game) {
    Song::loadFromJson("nocturnal-protocol", "nocturnal-protocol");
    ChartingState* editor = game.open(rt::make<ChartingState>());
    ASSERT_NE(editor, nullptr);
    for (const char* page : {"Charting", "Data", "Events", "Note", "Section", "Song"}) {
        editor->mainBox->set_selectedName(page);
        game.frames(10);
    }
    VorpaUIBox& menus = *editor->upperBox;
    for (const char* page : {"File", "Edit", "View"}) {
        // The bar is unfolded again before each page, so the page is shown whatever state the one
        // before left the bar in.
        menus.set_isMinimized(false);
        menus.set_selectedName(page);
        game.frames(10);
    }
    // Finds a menu entry by its exact label, the two leading spaces included, and gives null if
    // the page has no such button. The cast on the last return gives both returns the same type,
    // which a lambda without a declared return type needs.
    const auto item = [&](const char* page, const std::string& label) {
        for (const rt::Value& member : menus.getTab(page)->menu->get_members()->items)
            if (auto* button = member.as<VorpaUIButton>(); button && button->label == label) return button;
        return static_cast<VorpaUIButton*>(nullptr);
    };
    for (const auto& [page, label] : std::vector<std::pair<const char*, std::string>>{
             {"View", "  Waveform..."}, {"View", "  Go to..."}, {"View", "  Theme..."}, {"Edit", "  Autosave Settings..."}}) {
        VorpaUIButton* button = item(page, label);
        ASSERT_NE(button, nullptr) << label;
        // Calls the button's handler directly, so neither the mouse position nor an open menu
        // matters.
        rt::callValue(button->onClick);
        game.frames(2);
        ASSERT_TRUE(editor->subState) << label;
        game.frames(20);
        // The pop-up must be gone before the next entry is clicked: the check on subState would
        // otherwise pass on the old pop-up even if the new one failed to open.
        editor->subState->close();
        game.frames(2);
    }
}

// Builds the fixed rows first and then one row for each week and for each stage the weeks leave
// out. GoogleTest calls it while registering tests, before a fixture exists, so the generated
// content must be on disk by then; a missing data folder makes the directory listing throw.
std::vector<Scenario> scenarios() {
    std::vector<Scenario> rows = {
        {"TitleScreen",
         [](GeneratedGame& game) {
             // A static that outlives a test, reset so the title starts as on a first launch even
             // when other rows ran before in the same process.
             TitleState::initialized = false;
             game.enter(rt::make<TitleState>());
             game.frames(6 * 60);
             game.press(OrbKey::ENTER);
             game.press(OrbKey::ENTER);
             EXPECT_NE(game.reach<MainMenuState>(), nullptr);
         }},
        {"MainMenu",
         [](GeneratedGame& game) {
             ASSERT_NE(game.open(rt::make<MainMenuState>()), nullptr);
             for (int i = 0; i < 4; ++i) {
                 game.press(OrbKey::DOWN);
                 game.frames(20);
             }
         }},
        {"SecondMainMenu",
         [](GeneratedGame& game) {
             MainMenu2State* menu = game.open(rt::make<MainMenu2State>());
             ASSERT_NE(menu, nullptr);
             menu->goToFreeplay();
             game.frames(kMenuFrames);
         }},
        {"OptionsPages",
         [](GeneratedGame& game) {
             OptionsState* options = game.open(rt::make<OptionsState>());
             ASSERT_NE(options, nullptr);
             for (const char* page : {"Controls", "Graphics", "Gameplay"}) {
                 options->openSelectedSubstate(page);
                 game.frames(kMenuFrames / 2);
                 ASSERT_TRUE(options->subState) << page;
                 // Closed and given two frames, so the next page's check cannot be satisfied by
                 // this sub-state.
                 options->subState->close();
                 game.frames(2);
             }
             // Unlike the pages above, this entry leaves the options for a state of its own, so
             // the test waits for that state and not for a sub-state.
             options->openSelectedSubstate("Adjust Delay and Combo");
             ASSERT_NE(game.reach<NoteOffsetState>(), nullptr);
             game.frames(kSongFrames);
         }},
        {"Credits",
         [](GeneratedGame& game) {
             ASSERT_NE(game.open(rt::make<CreditsState>()), nullptr);
             for (int i = 0; i < 6; ++i) game.press(OrbKey::DOWN);
             game.frames(kMenuFrames);
         }},
        {"Gallery",
         [](GeneratedGame& game) {
             GalleryMenuState* gallery = game.open(rt::make<GalleryMenuState>());
             ASSERT_NE(gallery, nullptr);
             for (int32_t i = 0; i < GalleryMenuState::galleryItems->length(); ++i) {
                 gallery->changeItem(1);
                 game.frames(10);
             }
         }},
        {"StageEditor",
         [](GeneratedGame& game) {
             // Every page, the popup, the help screen and an object of each kind on screen.
             StageEditorState* editor = game.open(rt::make<StageEditorState>());
             ASSERT_NE(editor, nullptr);
             for (const auto& [type, image] : {std::pair{"sprite", "stageback"}, std::pair{"animatedSprite", "limo/limoDancer"}}) {
                 // The name is asked for anew for each object, after the one before was inserted,
                 // so the two do not clash. The image is loaded into the selected object, which is
                 // why insertMeta has to come before tryLoadImage.
                 const rt::Value entry(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                     {"type", type}, {"name", editor->findUnoccupiedName()}}));
                 editor->insertMeta(rt::make<StageEditorMetaSprite>(entry, rt::make<ModchartSprite>()));
                 editor->tryLoadImage(editor->getSelected(), std::string(image));
             }
             editor->createPopup->set_visible(true);
             editor->createPopup->set_active(true);
             game.frames(20);
             game.press(OrbKey::F1);
             for (const char* page : {"Meta", "Object", "Data"}) {
                 editor->UI_box->set_selectedName(page);
                 game.frames(20);
             }
         }},
        {"FreePlayNocturnalProtocol", [](GeneratedGame& game) { freePlay<FreeplayState>(game, "nocturnal-protocol"); }},
        {"FreePlayTheLionsMouth", [](GeneratedGame& game) { freePlay<FreeplayState>(game, "the-lions-mouth"); }},
        {"FreePlayMorningPatrol", [](GeneratedGame& game) { freePlay<MainMenu2State>(game, "morning-patrol"); }},
        {"PauseMenu", [](GeneratedGame& game) { overASong<PauseSubState>(game, [](PlayState& play) { play.openPauseMenu(); }); }},
        {"GameOver", [](GeneratedGame& game) { overASong<GameOverSubstate>(game, [](PlayState& play) { play.set_health(0); }); }},
        {"ChartEditor",
         [](GeneratedGame& game) {
             freePlay<FreeplayState>(game, "nocturnal-protocol");
             game.press(OrbKey::SEVEN);
             EXPECT_NE(game.reach<ChartingState>(), nullptr);
             game.frames(kMenuFrames);
             // Static as well: left on, it would carry over to the songs that later rows play in
             // this process.
             PlayState::chartingMode = false;
         }},
        {"ChartEditorPages", chartEditorScreens},
        {"CharacterEditor",
         [](GeneratedGame& game) {
             CharacterEditorState* editor = game.open(rt::make<CharacterEditorState>("bf", false));
             ASSERT_NE(editor, nullptr);
             // Every page of both panels, the help screen, and the opponent from the list.
             for (const char* tab : {"Ghost", "Settings"}) {
                 editor->UI_box->set_selectedName(tab);
                 game.frames(10);
             }
             for (const char* tab : {"Animations", "Character"}) {
                 editor->UI_characterbox->set_selectedName(tab);
                 game.frames(10);
             }
             game.press(OrbKey::F1);
             game.frames(10);
             game.press(OrbKey::F1);
             // Calls the list's handler as a choice would, with an index and a label. The index is
             // simply 0; the check that follows shows that the label decides the character.
             rt::callValue(editor->charDropDown->onSelect, rt::Value(0), rt::Value("dad"));
             EXPECT_EQ(editor->_char, "dad");
             game.frames(kMenuFrames);
         }},
        {"EditorsHub",
         [](GeneratedGame& game) {
             ASSERT_NE(game.open(rt::make<MasterEditorMenu>()), nullptr);
             for (int i = 0; i < 8; ++i) game.press(OrbKey::DOWN);
             game.frames(kMenuFrames);
         }},
        {"WeekEditor",
         [](GeneratedGame& game) {
             // Set before the editor is made, so that it is in place when the constructor and the
             // first frames run.
             WeekEditorState::weekFileName = "week1";
             ASSERT_NE(game.open(rt::make<WeekEditorState>()), nullptr);
             game.frames(kMenuFrames);
         }},
        {"DialogueEditor",
         [](GeneratedGame& game) {
             ASSERT_NE(game.open(rt::make<DialogueEditorState>()), nullptr);
             for (const int32_t key : {OrbKey::P, OrbKey::S, OrbKey::SPACE}) game.press(key);
             game.frames(kMenuFrames);
         }},
        {"DialoguePortraitEditor",
         [](GeneratedGame& game) {
             auto* editor = game.open(rt::make<DialogueCharacterEditorState>());
             ASSERT_NE(editor, nullptr);
             game.frames(kMenuFrames / 2);
             editor->UI_mainbox->set_selectedName(std::string("Animations"));
             game.frames(kMenuFrames / 2);
         }},
        {"NoteSplashEditor",
         [](GeneratedGame& game) {
             auto* editor = game.open(rt::make<NoteSplashEditorState>());
             ASSERT_NE(editor, nullptr);
             game.press(OrbKey::SPACE);
             editor->playStrumAnim(std::string("purple"), 0);
             game.frames(kMenuFrames);
         }},
        {"MenuCharacterEditor",
         [](GeneratedGame& game) {
             ASSERT_NE(game.open(rt::make<MenuCharacterEditorState>()), nullptr);
             game.press(OrbKey::LEFT);
             game.frames(kMenuFrames);
         }},
        {"WeekEditorFreeplay",
         [](GeneratedGame& game) {
             ASSERT_NE(game.open(rt::make<WeekEditorFreeplayState>(WeekData::createWeekFile())), nullptr);
             game.press(OrbKey::DOWN);
             game.frames(kMenuFrames);
         }},
    };
    std::set<std::string> stagesOfWeeks;
    const std::vector<std::string> weeks = weekNames();
    for (size_t i = 0; i < weeks.size(); ++i) {
        // Remembers which stages the story rows already show. A week without songs adds an empty
        // string, which matches no stage file.
        stagesOfWeeks.insert(stageOf(firstSong(weeks[i])));
        // The index is captured by value because the row runs long after this loop has ended. The
        // prefixes keep a week and a stage of the same name from giving two tests one name.
        rows.push_back({"Story_" + weeks[i], [i](GeneratedGame& game) { storyWeek(game, static_cast<int32_t>(i)); }});
    }
    for (const auto& [stage, song] : stagesWithASong())
        if (!stagesOfWeeks.count(stage))
            rows.push_back({"Stage_" + stage, [song](GeneratedGame& game) { storySong(game, song); }});
    return rows;
}

// Takes the game and its helpers from GeneratedGame and the row from GoogleTest; each row gets a
// fresh fixture.
class AllStates : public GeneratedGame, public ::testing::WithParamInterface<Scenario> {};

TEST_P(AllStates, RunWithoutAMissingFile) {
    try {
        GetParam().run(*this);
    } catch (const std::exception& error) {
        // What the game traced last tells which file it was reading.
        const size_t from = traces.size() > 5 ? traces.size() - 5 : 0;
        std::string last;
        for (size_t i = from; i < traces.size(); ++i) last += "\n  " + traces[i];
        FAIL() << error.what() << last;
    }
    // Reached even if an ASSERT inside the row failed, since that only leaves the row's function.
    // Only an exception skips it. Each missing file is reported as a failure of its own, so one
    // run lists them all.
    const std::vector<std::string> missing = missingAssetReports();
    for (const std::string& line : missing) ADD_FAILURE() << line;
}

// Names the tests after their rows instead of numbering them, so a single one can be picked with a
// filter such as Game/AllStates.RunWithoutAMissingFile/Credits.
INSTANTIATE_TEST_SUITE_P(Game, AllStates, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

}  // namespace
