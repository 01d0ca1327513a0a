#include "backend/StageData.h"

#include <string_view>
#include <utility>

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "runtime/TolerantJson.h"
#include "states/PlayState.h"

std::optional<std::string> StageData::forceNextDirectory;
rt::Ref<rt::Array> StageData::reservedNames = rt::make<rt::Array>(
    std::initializer_list<rt::Value>{"gf", "gfGroup", "dad", "dadGroup", "boyfriend", "boyfriendGroup"});

namespace {

rt::Value pair(rt::Value x, rt::Value y) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{std::move(x), std::move(y)});
}

}  // namespace

rt::Value StageData::getStageFile(const std::string& stage) {
    const std::string path = Paths::getPath("stages/" + stage + ".json", "TEXT", std::nullopt, true);
    if (GameFiles::exists(path))
        if (const std::optional<std::string> text = GameFiles::readText(path)) return rt::TolerantJson::parse(*text);
    return dummy();
}

rt::Ref<rt::Record> StageData::dummy() {
    return rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"directory", ""},
        {"defaultZoom", 0.9},
        {"stageUI", "normal"},
        {"boyfriend", pair(770, 100)},
        {"girlfriend", pair(400, 130)},
        {"opponent", pair(100, 100)},
        {"hide_girlfriend", false},
        {"camera_boyfriend", pair(0.0, 0.0)},
        {"camera_opponent", pair(0.0, 0.0)},
        {"camera_girlfriend", pair(0.0, 0.0)},
        {"camera_speed", 1},
        {"_editorMeta", rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                            {"gf", "gf"}, {"dad", "dad"}, {"boyfriend", "bf"}})},
    });
}

bool StageData::validateVisibility(int32_t filters) {
    if (filters & 4) {
        if (!PlayState::isStoryMode || (filters & 8)) return false;
    }
    return ClientPrefs::data->lowQuality ? (filters & 1) != 0 : (filters & 2) != 0;
}

void StageData::loadDirectory(const rt::Value& chart) {
    const rt::Record* record = chart.asRecord();
    const rt::Value named = record ? record->get("stage") : rt::Value();
    std::string stage = "stage";
    if (!named.isNull()) stage = named.toString();
    else if (Song::loadedSongName) stage = vanillaSongStage(Paths::formatToSongPath(*Song::loadedSongName));

    const rt::Value file = getStageFile(stage);
    if (file.isNull()) {
        forceNextDirectory = "";
        return;
    }
    const rt::Record* fields = file.asRecord();
    const rt::Value directory = fields ? fields->get("directory") : rt::Value();
    forceNextDirectory = directory.isNull() ? std::nullopt : std::optional<std::string>(directory.toString());
}

std::string StageData::vanillaSongStage(const std::string& songName) {
    static const std::pair<std::string_view, const char*> stages[] = {
        {"creepers", "spooky"},  {"eastgate", "spooky"},        {"phantom", "spooky"},
        {"vira", "harbor"},      {"blasted", "harbor"},         {"harbor", "harbor"},
        {"harbor-nice", "harbor"}, {"gala", "limo"},            {"silk-ribbons", "limo"},
        {"freeway", "limo"},     {"cinnamon", "mall"},          {"gingerbread", "mall"},
        {"frost-nightmare", "mallEvil"}, {"vevoza", "school"},  {"blossoms", "school"},
        {"brambles", "schoolEvil"}, {"grumble", "tank"},        {"cannons", "tank"},
        {"overload", "tank"},
    };
    for (const auto& [song, stage] : stages)
        if (song == songName) return stage;
    return "stage";
}

RT_REFLECT(StageData, "backend.StageData", rt::Object) {
    r.staticField("forceNextDirectory", &StageData::forceNextDirectory);
    r.staticField("reservedNames", &StageData::reservedNames);
    r.staticMethod("getStageFile", &StageData::getStageFile);
    r.staticMethod("dummy", &StageData::dummy);
    r.staticMethod("validateVisibility", &StageData::validateVisibility);
    r.staticMethod("loadDirectory", &StageData::loadDirectory);
    r.staticMethod("vanillaSongStage", &StageData::vanillaSongStage);
}
