#include "states/PlayState.h"

#include <algorithm>

#include "backend/TextUtil.h"
#include "orb/OrbSubState.h"

namespace {

rt::Ref<rt::Array> defaultRatings() {
    const std::pair<const char*, rt::Value> table[] = {
        {"You Suck!", 0.2}, {"Shit", 0.4}, {"Bad", 0.5},     {"Bruh", 0.6},         {"Meh", 0.69},
        {"Nice", 0.7},      {"Good", 0.8}, {"Great", 0.9}, {"Sick!", int32_t{1}}, {"Perfect!!", int32_t{1}}};
    auto list = rt::make<rt::Array>();
    for (const auto& [name, bound] : table) list->push(rt::make<rt::Array>(std::vector<rt::Value>{name, bound}));
    return list;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

int32_t PlayState::STRUM_X = 42;
int32_t PlayState::STRUM_X_MIDDLESCROLL = -278;
rt::Ref<rt::Array> PlayState::ratingStuff = defaultRatings();
std::string PlayState::curStage;
std::string PlayState::stageUI = "normal";
std::string PlayState::uiPrefix;
std::string PlayState::uiPostfix;
rt::Value PlayState::SONG;
bool PlayState::isStoryMode = false;
int32_t PlayState::storyWeek = 0;
rt::Ref<rt::Array> PlayState::storyPlaylist = rt::make<rt::Array>();
int32_t PlayState::storyDifficulty = 1;
rt::Ref<OrbObject> PlayState::prevCamFollow;
bool PlayState::changedDifficulty = false;
bool PlayState::chartingMode = false;
int32_t PlayState::campaignScore = 0;
int32_t PlayState::campaignMisses = 0;
bool PlayState::seenCutscene = false;
int32_t PlayState::deathCounter = 0;
double PlayState::daPixelZoom = 6;
PlayState* PlayState::instance = nullptr;
std::string PlayState::_lastLoadedModDirectory;
bool PlayState::nextReloadAll = false;
double PlayState::startOnTime = 0;

std::string PlayState::set_stageUI(const std::string& value) {
    uiPrefix.clear();
    uiPostfix.clear();
    if (value != "normal") {
        const size_t pixel = value.find("-pixel");
        uiPrefix = TextUtil::trim(pixel == std::string::npos ? value : value.substr(0, pixel));
        if (value == "pixel" || endsWith(value, "-pixel")) uiPostfix = "-pixel";
    }
    stageUI = value;
    return value;
}

bool PlayState::get_isPixelStage() { return stageUI == "pixel" || endsWith(stageUI, "-pixel"); }

bool PlayState::startCountdown() {
    seenCutscene = true;
    inCutscene = false;
    return true;
}

bool PlayState::endSong() {
    canPause = false;
    inCutscene = false;
    deathCounter = 0;
    seenCutscene = false;
    return true;
}

void PlayState::moveCameraSection(std::optional<int32_t> section) {
    const rt::Value chart = SONG;
    const rt::Array* sections = chart.isHeap() ? rt::getField(chart, "notes").asArray() : nullptr;
    const rt::Value chosen = sections ? sections->get(std::max(0, section.value_or(curSection))) : rt::Value();
    if (chosen.isNull()) return;
    const rt::Value mustHit = rt::getField(chosen, "mustHitSection");
    moveCamera(!(mustHit.isBool() && mustHit.rawBool()));
}

// The characters the camera turns to are not part of the play state yet.
void PlayState::moveCamera(bool) {}

RT_REFLECT(PlayState, "states.PlayState", MusicBeatState) {
    using C = PlayState;
    r.construct([](rt::Args) { return rt::make<PlayState>(); });
    r.staticField("STRUM_X", &C::STRUM_X);
    r.staticField("STRUM_X_MIDDLESCROLL", &C::STRUM_X_MIDDLESCROLL);
    r.staticField("ratingStuff", &C::ratingStuff);
    r.staticField("curStage", &C::curStage);
    r.staticProperty("stageUI", &C::stageUI, nullptr, &C::set_stageUI);
    r.staticField("uiPrefix", &C::uiPrefix);
    r.staticField("uiPostfix", &C::uiPostfix);
    r.staticProperty("isPixelStage", &C::get_isPixelStage);
    r.staticField("SONG", &C::SONG);
    r.staticField("isStoryMode", &C::isStoryMode);
    r.staticField("storyWeek", &C::storyWeek);
    r.staticField("storyPlaylist", &C::storyPlaylist);
    r.staticField("storyDifficulty", &C::storyDifficulty);
    r.staticField("prevCamFollow", &C::prevCamFollow);
    r.staticField("changedDifficulty", &C::changedDifficulty);
    r.staticField("chartingMode", &C::chartingMode);
    r.staticField("campaignScore", &C::campaignScore);
    r.staticField("campaignMisses", &C::campaignMisses);
    r.staticField("seenCutscene", &C::seenCutscene);
    r.staticField("deathCounter", &C::deathCounter);
    r.staticField("daPixelZoom", &C::daPixelZoom);
    r.staticField("instance", &C::instance);
    r.staticField("_lastLoadedModDirectory", &C::_lastLoadedModDirectory);
    r.staticField("nextReloadAll", &C::nextReloadAll);
    r.staticField("startOnTime", &C::startOnTime);
    r.field("songSpeed", &C::songSpeed);
    r.field("playbackRate", &C::playbackRate);
    r.field("boyfriendGroup", &C::boyfriendGroup);
    r.field("dadGroup", &C::dadGroup);
    r.field("gfGroup", &C::gfGroup);
    r.field("unspawnNotes", &C::unspawnNotes);
    r.field("camFollow", &C::camFollow);
    r.field("camHUD", &C::camHUD);
    r.field("camGame", &C::camGame);
    r.field("camOther", &C::camOther);
    r.field("defaultCamZoom", &C::defaultCamZoom);
    r.field("inCutscene", &C::inCutscene);
    r.field("songName", &C::songName);
    r.functionField("startCallback", &C::startCallback);
    r.functionField("endCallback", &C::endCallback);
    r.field("paused", &C::paused);
    r.field("canPause", &C::canPause);
    r.method("startCountdown", &C::startCountdown);
    r.method("endSong", &C::endSong);
    r.method("moveCameraSection", &C::moveCameraSection);
    r.method("moveCamera", &C::moveCamera);
}
