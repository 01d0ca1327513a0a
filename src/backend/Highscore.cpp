/*
 * Keeps three maps from a name-and-difficulty key to a number and mirrors them in the engine save.
 * Every change passes through store, which updates the map, puts it into the save and flushes;
 * load goes the other way through take. Call load once the save is bound and before any score is
 * read or written: even a first read stores 0, which would put the nearly empty map in the place
 * of the saved one.
 */
#include "backend/Highscore.h"

#include <utility>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/Difficulty.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/util/OrbSave.h"

// The maps start empty rather than null, so lookups work before load has run.
rt::Ref<rt::StringMap> Highscore::songScores = rt::make<rt::StringMap>();
rt::Ref<rt::StringMap> Highscore::weekScores = rt::make<rt::StringMap>();
rt::Ref<rt::StringMap> Highscore::songRating = rt::make<rt::StringMap>();

namespace {

// An engine save that could not be bound has no data: the tables then live in memory only.
void store(rt::Ref<rt::StringMap>& table, const char* saveKey, const std::string& key, rt::Value value) {
    // Memory comes first, so the value counts for this run even when there is no save data to
    // write to.
    rt::deref(table).set(key, std::move(value));
    if (OrbG::save->get_data().isNull()) return;
    // The whole map is assigned, not the one entry, so the first write also creates the field.
    rt::setField(OrbG::save->get_data(), saveKey, table);
    ClientPrefs::flushSave(*OrbG::save);
}

// The saved table, when the save holds a map there. Entries that are no numbers could never be
// beaten or read, so they go.
void take(rt::Ref<rt::StringMap>& table, const char* saveKey) {
    if (OrbG::save->get_data().isNull()) return;
    const rt::Value saved = rt::getField(OrbG::save->get_data(), saveKey);
    rt::StringMap* map = saved.asStringMap();
    if (!map) return;
    // Keys are collected first, so that the map is not changed while its entries are being walked.
    std::vector<std::string> unusable;
    for (const auto& [key, value] : map->entries())
        if (!value.isNumber()) unusable.push_back(key);
    for (const std::string& key : unusable) map->remove(key);
    // Wraps the save's own map instead of copying it, so later changes act on the same object.
    table = rt::Ref<rt::StringMap>(map);
}

}  // namespace

// Names that reduce to the same song path share one entry. Songs and weeks use the same form but
// live in separate maps.
std::string Highscore::formatSong(const std::string& name, int32_t difficulty) {
    return Paths::formatToSongPath(name) + Difficulty::getFilePath(difficulty);
}

int32_t Highscore::getScore(const std::string& song, int32_t difficulty) {
    const std::string key = formatSong(song, difficulty);
    // The first read of a song writes and flushes a 0. From then on saveScore accepts only a score
    // above 0 for it.
    if (!rt::deref(songScores).exists(key)) setScore(key, 0);
    return songScores->get(key).toInt();
}

double Highscore::getRating(const std::string& song, int32_t difficulty) {
    const std::string key = formatSong(song, difficulty);
    if (!rt::deref(songRating).exists(key)) setRating(key, 0);
    return songRating->get(key).toFloat();
}

int32_t Highscore::getWeekScore(const std::string& week, int32_t difficulty) {
    const std::string key = formatSong(week, difficulty);
    if (!rt::deref(weekScores).exists(key)) setWeekScore(key, 0);
    return weekScores->get(key).toInt();
}

void Highscore::saveScore(const std::optional<std::string>& song, int32_t score, int32_t difficulty, double rating) {
    if (!song) return;
    const std::string key = formatSong(*song, difficulty);
    // A tie keeps the old entry: with 5000 stored, 5000 returns here and 5001 goes on. The rating
    // is then left alone too, even if the new one is higher.
    if (rt::deref(songScores).exists(key) && !(songScores->get(key).toFloat() < score)) return;
    setScore(key, score);
    // The rating belongs to the score just stored, so it may replace a higher one. The default of
    // -1 leaves the earlier rating in place.
    if (rating >= 0) setRating(key, rating);
}

void Highscore::saveWeekScore(const std::string& week, int32_t score, int32_t difficulty) {
    const std::string key = formatSong(week, difficulty);
    if (rt::deref(weekScores).exists(key) && !(weekScores->get(key).toFloat() < score)) return;
    setWeekScore(key, score);
}

void Highscore::setScore(const std::string& key, int32_t score) { store(songScores, "songScores", key, score); }

void Highscore::setWeekScore(const std::string& key, int32_t score) { store(weekScores, "weekScores", key, score); }

void Highscore::setRating(const std::string& key, double rating) { store(songRating, "songRating", key, rating); }

// Resetting stores zeros and does not remove the key, so the song still counts as having an entry.
void Highscore::resetSong(const std::string& song, int32_t difficulty) {
    const std::string key = formatSong(song, difficulty);
    setScore(key, 0);
    setRating(key, 0);
}

void Highscore::resetWeek(const std::string& week, int32_t difficulty) { setWeekScore(formatSong(week, difficulty), 0); }

void Highscore::load() {
    take(weekScores, "weekScores");
    take(songScores, "songScores");
    take(songRating, "songRating");
}

RT_REFLECT(Highscore, "backend.Highscore", rt::Object) {
    r.staticField("songScores", &Highscore::songScores);
    r.staticField("weekScores", &Highscore::weekScores);
    r.staticField("songRating", &Highscore::songRating);
    r.staticMethod("formatSong", &Highscore::formatSong);
    r.staticMethod("getScore", &Highscore::getScore, {0});
    r.staticMethod("getRating", &Highscore::getRating, {0});
    r.staticMethod("getWeekScore", &Highscore::getWeekScore, {0});
    // These defaults repeat those of the header for calls made by name; change both together.
    r.staticMethod("saveScore", &Highscore::saveScore, {0, 0, -1.0});
    r.staticMethod("saveWeekScore", &Highscore::saveWeekScore, {0, 0});
    r.staticMethod("setScore", &Highscore::setScore);
    r.staticMethod("setWeekScore", &Highscore::setWeekScore);
    r.staticMethod("setRating", &Highscore::setRating);
    r.staticMethod("resetSong", &Highscore::resetSong, {0});
    r.staticMethod("resetWeek", &Highscore::resetWeek, {0});
    r.staticMethod("load", &Highscore::load);
}
