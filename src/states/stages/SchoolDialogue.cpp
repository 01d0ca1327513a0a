/*
 * Gives the school stages their game-over defaults and their dialogue box. The defaults are
 * written by name through the runtime's class information, so this code needs no include of the
 * game-over class. For dialogue, a stage calls readLines first and passes a non-null result to
 * makeBox, then adds the box itself when its intro is over.
 */
#include "states/stages/SchoolDialogue.h"

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "runtime/ClassInfo.h"
#include "states/PlayState.h"
#include "states/stages/StageKit.h"

void SchoolDialogue::usePixelGameOver() {
    const rt::ClassInfo* gameOver = rt::ClassInfo::byName("substates.GameOverSubstate");
    if (!gameOver) return;
    static const std::pair<const char*, const char*> kPixel[] = {{"gameOverSound", "deathSoundName"},
                                                                 {"gameOverLoop", "loopSoundName"},
                                                                 {"gameOverEnd", "endSoundName"},
                                                                 {"gameOverChar", "characterName"}};
    // Parallel to kPixel: entry i is the value for pair i, so both lists must keep the same order
    // and length.
    static const char* const kValues[] = {"zrk_loss_sfx-pixel", "gameOver-pixel", "gameOverEnd-pixel", "bf-pixel-dead"};
    for (size_t i = 0; i < std::size(kPixel); ++i) {
        const rt::Value chart = rt::getField(PlayState::SONG, kPixel[i].first);
        // A chart value of only spaces counts as blank and gets the pixel variant; any other text
        // leaves the field untouched.
        if (chart.isString() && !TextUtil::trim(chart.toString()).empty()) continue;
        rt::setField(rt::Value(gameOver), kPixel[i].second, kValues[i]);
    }
}

rt::Ref<rt::Array> SchoolDialogue::readLines(const std::string& song) {
    const std::string language = ClientPrefs::data->language.value_or("en-US");
    std::string path = Paths::txt(song + "/" + song + "Dialogue_" + language);
    if (!GameFiles::exists(path)) path = Paths::txt(song + "/" + song + "Dialogue");
    if (!GameFiles::exists(path)) return nullptr;
    auto lines = rt::make<rt::Array>();
    const std::optional<std::string> content = GameFiles::readText(path);
    if (!content) return lines;
    const std::string text = TextUtil::trim(*content);
    size_t start = 0;
    // Blank lines inside the text are kept: "a\n\nb" gives "a", "" and "b". An empty file gives
    // one empty line, because the piece after the last break is pushed before the loop ends.
    while (true) {
        const size_t end = text.find('\n', start);
        lines->push(rt::Value(TextUtil::trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start))));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

rt::Ref<DialogueBox> SchoolDialogue::makeBox(BaseStage& stage, const rt::Ref<rt::Array>& lines) {
    auto box = rt::make<DialogueBox>(false, lines);
    if (const auto hud = stage.get_camHUD()) box->set_cameras(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(hud)}));
    box->scrollFactor->set(0, 0);
    // The finish callback keeps the stage alive through a counted reference. The two callbacks
    // below hold the play state by plain pointer, so it must outlive their use.
    const rt::Ref<BaseStage> self(&stage);
    box->finishThing = StageKit::callback("startCountdown", [self] { self->startCountdown(); });
    if (PlayState* song = PlayState::instance) {
        box->nextDialogueThing = StageKit::callback("startNextDialogue", [song] { song->startNextDialogue(); });
        box->skipDialogueThing = StageKit::callback("skipDialogue", [song] { song->skipDialogue(); });
    }
    return box;
}
