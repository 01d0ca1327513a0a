// The chart editor's autosave: every `autoSaveCap` minutes of editing, a dated copy of the chart
// in "backups/", of which the `backupLimit` newest dated ones are kept.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "backend/Song.h"
#include "orb/OrbSprite.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/EditorRecovery.h"

namespace fs = std::filesystem;

namespace {

// Writing and pruning both take the folder from here, so the pruning pass looks exactly where the
// copies are put.
constexpr const char* kBackupFolder = EditorRecovery::FOLDER;

// The local time of a dated backup name's last two "_" parts ("2024-05-01" and
// "13-45-07..bkp"), in milliseconds; none when the name holds no such date.
std::optional<double> backupTime(const std::string& name) {
    // A chart's own name may hold underscores, so the name is split at each of them and the date
    // is then read from the end: "my_song_2024-05-01_13-45-07..bkp" gives "my", "song",
    // "2024-05-01" and "13-45-07..bkp".
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = name.find('_', start);
        parts.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    // At least a base name, a day and a clock part are needed; a shorter name counts as undated.
    if (parts.size() < 3) return std::nullopt;
    std::string clock = parts.back();
    std::replace(clock.begin(), clock.end(), '-', ':');
    // Cutting at the first dot drops the whole extension, one dot or two: "13:45:07..bkp" becomes
    // "13:45:07".
    clock = clock.substr(0, clock.find('.'));
    const std::string text = parts[parts.size() - 2] + " " + clock;
    std::tm tm{};
    int consumed = 0;
    // The closing %n is not among the 6 conversions counted; it stores how many characters were
    // read. Comparing that with the text's length refuses trailing characters, such as
    // "13:45:07b".
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2024-05 becomes 124 and 4. The -1 below
    // lets mktime work out daylight saving for that day.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    const std::time_t time = std::mktime(&tm);
    if (time == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<double>(time) * 1000;
}

// The file the user saved the chart to (`chartPath`), which no backup replaces or prunes.
bool isChartFile(const fs::path& path, const std::optional<std::string>& chartPath = Song::chartPath) {
    if (!chartPath) return false;
    std::string chart = *chartPath;
    std::replace(chart.begin(), chart.end(), '\\', '/');
    std::error_code ec;
    // Compares the files themselves rather than the spelling of their paths. With an error code it
    // gives false when it cannot compare them, as for a backup name that does not exist yet.
    return fs::equivalent(path, chart, ec);
}

}  // namespace

// The base is the chart's file name without folder and extension: "data\songs\tune.json" gives
// "tune". A chart without a path is called "unknown".
std::string ChartingState::backupName(const std::optional<std::string>& chartPath, std::time_t now) {
    std::string base = "unknown";
    if (chartPath) {
        base = *chartPath;
        std::replace(base.begin(), base.end(), '\\', '/');
        // The folder goes before the extension, so a dot in a folder's name cannot cut the base
        // short.
        base = base.substr(base.find_last_of('/') == std::string::npos ? 0 : base.find_last_of('/') + 1);
        base = base.substr(0, base.find_last_of('.'));
    }
    return EditorRecovery::datedName(base, now);
}

// `elapsed` comes in seconds and is summed as minutes: with a cap of 2, the save comes after 120
// seconds of updates. A cap below 1 turns autosaving off.
void ChartingState::updateAutoSave(double elapsed) {
    if (autoSaveCap < 1) return;
    autoSaveTime += elapsed / 60;
    if (autoSaveTime >= autoSaveCap) autoSaveChart();
}

// updateChartData runs before the song is read for the copy. Pruning comes after the write, so the
// new copy counts towards the limit; a limit below 1 keeps all backups.
std::string ChartingState::writeBackup() {
    updateChartData();
    const std::string path = writeBackupOf(PlayState::SONG, Song::chartPath, BACKUP_EXT);
    if (backupLimit >= 1) pruneBackups();
    return path;
}

std::string ChartingState::writeBackupOf(const rt::Value& chart, const std::optional<std::string>& chartPath,
                                         const std::string& extension) {
    const std::string path = std::string(kBackupFolder) + "/" + backupName(chartPath, std::time(nullptr)) + extension;
    // The fields go into a new record so that "__original_path" does not enter the chart being
    // edited. A chart that is no record leaves a copy with that one field.
    auto copy = rt::make<rt::Record>();
    if (const rt::Record* song = chart.asRecord())
        for (const auto& [name, value] : song->fields()) copy->set(name, value);
    copy->set("__original_path", chartPath ? rt::Value(*chartPath) : rt::Value());
    std::error_code ec;
    if (!fs::is_directory(kBackupFolder)) fs::create_directories(kBackupFolder, ec);
    // When the dated name leads to the very file the user saved to, nothing is written; the path
    // is returned either way.
    if (!isChartFile(path, chartPath)) writeEditorFile(path, rt::Json::stringify(rt::Value(copy)));
    return path;
}

void ChartingState::autoSaveChart() {
    if (autoSaveIcon) {
        // Ends a fade still running from an earlier save and hides the icon, so the new fade
        // starts from 0.
        OrbTween::cancelTweensOf(rt::Value(autoSaveIcon));
        autoSaveIcon->set_alpha(0);
    }
    // Reset before the write, so a failing save waits a full period instead of being tried again
    // on the next update.
    autoSaveTime = 0;
    try {
        writeBackup();
    } catch (const rt::Error& e) {
        showOutput(std::string("Error on autosaving: ") + e.what(), true);
        return;
    }

    if (!autoSaveIcon) return;
    rt::Ref<OrbSprite> icon = autoSaveIcon;
    auto fadeOut = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"startDelay", 2}});
    auto options = rt::make<rt::Record>();
    // Runs once the icon has faded in; `startDelay` then holds it on screen before it fades out.
    // The function captures its own references and does not use the editor itself.
    options->set("onComplete", rt::Value(rt::makeFunction("autoSaveShown", 1, [icon, fadeOut](std::span<const rt::Value>) {
        OrbTween::tween(rt::Value(icon), rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"alpha", 0}})),
                        0.5, rt::Value(fadeOut));
        return rt::Value();
    })));
    OrbTween::tween(rt::Value(icon), rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"alpha", 1}})),
                    0.5, rt::Value(options));
}

// Collects the backups, reads their dates, sorts them oldest first and removes from the front
// until the limit is met. writeBackup calls it with a limit of at least 1.
void ChartingState::pruneBackups() {
    // Backups of older versions, named with two dots before "bkp", end so too.
    const std::string& ending = BACKUP_EXT;
    std::vector<std::string> names;
    std::error_code ec;
    // The error code keeps a missing or unreadable folder from throwing: the loop simply ends, and
    // no names are found.
    for (fs::directory_iterator it(kBackupFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            names.push_back(name);
    }
    // With no more files than the limit there cannot be too many dated ones, so no date is read.
    // The max keeps a negative limit from turning into a huge unsigned number.
    if (names.size() <= static_cast<size_t>(std::max(backupLimit, 0))) return;

    // Files without a readable date are left out here, so they are neither removed nor counted.
    std::vector<std::pair<double, std::string>> dated;
    for (const std::string& name : names)
        if (std::optional<double> time = backupTime(name)) dated.emplace_back(*time, name);
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // With 5 dated backups and a limit of 3, i = 0 and 1 are handled and the loop stops at i = 2,
    // where 3 > 3 fails.
    for (size_t i = 0; dated.size() - i > static_cast<size_t>(backupLimit); ++i) {
        const fs::path path = fs::path(kBackupFolder) / dated[i].second;
        // The user's own chart file is passed over but still takes up its turn, so one file more
        // than the limit may stay. The error code lets the loop go on past a file that cannot be
        // removed.
        if (!isChartFile(path)) fs::remove(path, ec);
    }
}
