/*
 * Loads the credits into `creditsStuff` as an array of rows and shows one text line per row,
 * scrolling so that the selected row stays at a fixed height. `create` picks the source of the
 * rows and builds the lines, whose ID is their row index. `changeSelection` moves `curSelected`
 * and sets the description and the transparency, while `update` eases the lines into place and
 * reads the keys. What a row can do follows from its number of parts: two make it selectable,
 * three give it a description, four a link.
 */
#include "states/CreditsState.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "states/MainMenuState.h"
#include "states/MenuFx.h"

namespace {

rt::Ref<rt::Array> row(std::initializer_list<rt::Value> parts) { return rt::make<rt::Array>(parts); }

// Gives the same shape as `parseRows`: titles and blank rows hold a single part, people hold four.
rt::Ref<rt::Array> builtInCredits() {
    auto rows = rt::make<rt::Array>();
    for (const auto& parts : std::initializer_list<std::initializer_list<rt::Value>>{
             {"Grooba Team"},
             {"Marrow Quill", "marrow", "Main Programmer of Grooba", "example.org/marrow"},
             {"Tessa Brine", "tessa", "Main Artist and Animator of Grooba", "example.org/tessa"},
             {"Odd Lantern", "lantern", "Additional Programmer of Grooba", "example.org/lantern"},
             {""},
             {"Engine Contributors"},
             {"Fen Harrow", "fen", "Composer of two songs", "example.org/fen"},
             {"Pike Sorrel", "pike", "Crash Handler and Base code for the Chart Editor", "example.org/pike"},
             {"Juno Vale", "juno", "Runtime Shaders support", "example.org/juno"},
             {"Rook Ashby", "rook", "Video playback library", "example.org/rook"},
             {"Wren Tallow", "wren", "Note Splash Animations", "example.org/wren"},
             {"Cass Mire", "cass", "Texture Atlas sprite support", "example.org/cass"},
             {""},
             {"Base Game Crew"},
             {"Ash Corvid", "ash", "Programmer of the base game", "example.org/ash"},
             {"Lumen Fair", "lumen", "Animator of the base game", "example.org/lumen"},
             {"Ivo Thistle", "ivo", "Artist of the base game", "example.org/ivo"},
             {"Sable Reed", "sable", "Composer of the base game", "example.org/sable"},
         })
        rows->push(rt::Value(row(parts)));
    return rows;
}

}  // namespace

CreditsState::CreditsState() : defaultCredits(builtInCredits()) {}

// Text with n line breaks gives n + 1 rows, so a final line break adds a blank row, and empty text
// gives one row with one empty part. A single colon does not split, which keeps a link's scheme
// whole.
rt::Ref<rt::Array> CreditsState::parseRows(const std::string& text) {
    auto rows = rt::make<rt::Array>();
    size_t lineStart = 0;
    while (true) {
        const size_t lineEnd = text.find('\n', lineStart);
        const std::string line = text.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        auto parts = rt::make<rt::Array>();
        size_t partStart = 0;
        while (true) {
            const size_t partEnd = line.find("::", partStart);
            parts->push(TextUtil::trim(std::string_view(line).substr(partStart, partEnd == std::string::npos ? std::string::npos
                                                                                                              : partEnd - partStart)));
            if (partEnd == std::string::npos) break;
            // Skips both colons. Two separators in a row leave an empty part between them:
            // "a::::b" gives "a", "" and "b", so later parts keep their positions.
            partStart = partEnd + 2;
        }
        rows->push(rt::Value(parts));
        if (lineEnd == std::string::npos) break;
        lineStart = lineEnd + 1;
    }
    return rows;
}

// A row that is not a list (a script's, or past the end) is a null reference.
rt::Array& CreditsState::rowAt(int32_t num) const { return rt::deref(creditsStuff->get(num).asArray()); }

bool CreditsState::unselectableCheck(int32_t num) const {
    // The range is tested first, so `rowAt` is only asked for rows that exist; an index outside
    // the list counts as unselectable.
    return num < 0 || num >= creditsStuff->length() || rowAt(num).length() <= 1;
}

void CreditsState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    OrbG::camera->bgColor = 0xFF000000;
    if (OrbG::sound->music) OrbG::sound->music->stop();
    OrbG::sound->playMusic(rt::Value(Paths::music("SilentPath")), 1);

    std::optional<std::string> text;
    // The mods file comes first, and the first file that exists ends the search even if it is
    // empty; an empty one then leads to the built-in list below.
    for (const char* path : {"mods/data/credits.txt", "assets/shared/data/credits.txt"})
        if (GameFiles::exists(path)) {
            text = GameFiles::readText(path);
            break;
        }
    creditsStuff = text && !text->empty() ? parseRows(*text) : defaultCredits;

    grpOptions = rt::make<OrbTypedGroup<OrbText>>();
    add(grpOptions.get());
    for (int32_t i = 0; i < creditsStuff->length(); ++i) {
        const std::string label = rowAt(i).get(0).toString();
        auto line = rt::make<OrbText>(0, 0, OrbG::width, label, 48);
        line->setFormat(Paths::font("Eordeoghlakat.ttf"), 48, 0xFFFFFFFF, std::string("center"));
        line->antialiasing = menufx::antialiasing();
        // Ties the line to its row: `changeSelection` and `update` find out through the ID which
        // row a line shows.
        line->ID = i;
        line->screenCenter(0x01);
        // Marks titles in dark red. Blank rows are unselectable too, but have nothing to colour.
        if (unselectableCheck(i) && !label.empty()) line->set_color(0xFF8B0000);
        grpOptions->add(line.get());
    }
    descText = rt::make<OrbText>(50, OrbG::height - 100, OrbG::width - 100, std::string(), 32);
    descText->setFormat(Paths::font("Eordeoghlakat.ttf"), 32, 0xFFAAAAAA, std::string("center"));
    descText->antialiasing = menufx::antialiasing();
    add(descText.get());

    // Row 0 is a title in the built-in list, so the selection starts at 1. The call comes after
    // the group and the description text are made because it writes to both.
    curSelected = 1;
    changeSelection(0);
    MusicBeatState::create();
}

// Moves by `change` and goes on in the same steps past unselectable rows. In the built-in list of
// 18 rows, +1 from row 3 passes the blank 4 and the title 5 and lands on 6; +1 from row 17 wraps
// to 0 and goes on to 1. A change of 0 makes no search and only refreshes what is shown.
void CreditsState::changeSelection(int32_t change) {
    menufx::playSound("scrollMenu", 0.4);
    const int32_t count = creditsStuff->length();
    auto move = [&] {
        curSelected = rt::wrapAdd(curSelected, change);
        // Passing either end lands on the opposite end row, however large the step was.
        if (curSelected < 0) curSelected = count - 1;
        if (curSelected >= count) curSelected = 0;
    };
    move();
    // One pass over the rows at most: a list without a selectable row keeps where it lands.
    for (int32_t tried = 0; change != 0 && unselectableCheck(curSelected) && tried < count; ++tried) move();

    // The range test matters for an empty list, where `curSelected` matches no row; the
    // description is then blank.
    const bool described = curSelected >= 0 && curSelected < count && rowAt(curSelected).length() >= 3;
    descText->set_text(described ? rowAt(curSelected).get(2).toString() : std::string());
    descText->screenCenter(0x01);
    grpOptions->forEachMember([this](OrbText* line) {
        line->set_alpha(line->ID == curSelected || unselectableCheck(line->ID) ? 1 : 0.5);
    });
}

void CreditsState::update(double elapsed) {
    // The share of the remaining distance covered in this frame: about 0.16 at 60 frames a second.
    // Without the upper limit, a frame longer than about 0.1 seconds would carry the lines past
    // their targets.
    const double k = std::clamp(elapsed * 9.6, 0.0, 1.0);
    grpOptions->forEachMember([&](OrbText* line) {
        // With a height of 720 the selected line rests at 288 and the next one at 368.
        const double target = OrbG::height / 2.5 + (line->ID - curSelected) * 80;
        line->y += (target - line->y) * k;
    });
    Controls& controls = *Controls::instance;
    if (controls.get_UI_UP_P()) changeSelection(-1);
    if (controls.get_UI_DOWN_P()) changeSelection(1);
    if (controls.get_BACK()) {
        menufx::playSound("cancelMenu");
        if (OrbG::sound->music) OrbG::sound->music->stop();
        MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MainMenuState>())));
    }
    // A row of two or three parts can be selected, but accept does nothing on it for want of a
    // link.
    if (controls.get_ACCEPT() && !unselectableCheck(curSelected) && rowAt(curSelected).length() >= 4)
        CoolUtil::browserLoad(rowAt(curSelected).get(3).toString());
    MusicBeatState::update(elapsed);
}

RT_REFLECT(CreditsState, "states.CreditsState", MusicBeatState) {
    using C = CreditsState;
    r.construct([](rt::Args) { return rt::make<CreditsState>(); });
    r.field("curSelected", &C::curSelected);
    r.field("grpOptions", &C::grpOptions);
    r.field("descText", &C::descText);
    r.field("creditsStuff", &C::creditsStuff);
    r.field("defaultCredits", &C::defaultCredits);
    // The default argument repeats the one in the class declaration.
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("changeSelection", &C::changeSelection, {0});
    r.method("unselectableCheck", &C::unselectableCheck);
}
