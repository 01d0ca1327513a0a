/*
 * Answers a request for one mod setting from the map saved for that mod, parsing the mod's
 * settings file only when the key is not held yet. Defaults from the file are merged into that
 * same map, so saved values win and later calls find the key without parsing. The file must still
 * exist on every call, even for a saved key. Failures are reported and end in null rather than an
 * exception when reading or parsing throws.
 */
#include "vorpalua/ModSettings.h"

#include <array>
#include <exception>

#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "orb/OrbG.h"
#include "orb/util/OrbSave.h"
#include "platform/app/Alert.h"
#include "runtime/Error.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/TolerantJson.h"
#include "states/PlayState.h"

namespace {

// A line on the play state's script log, in red; the console only when no play state runs.
void report(const std::string& text) {
    if (!PlayState::instance) {
        GameLog::trace(text);
        return;
    }
    // The colour is opaque red with alpha in the top byte; the cast is needed because the method
    // takes a signed value, where 0xFFFF0000 becomes -65536.
    rt::callMethod(rt::Value(static_cast<const rt::Object*>(PlayState::instance)), "addTextToDebug",
                   std::array{rt::Value(text), rt::Value(static_cast<int32_t>(0xFFFF0000))});
}

std::string textOr(const rt::Value& value, const char* fallback) { return value.isNull() ? fallback : value.toString(); }

// The defaults of the file's entries whose keys the map does not hold yet.
void addDefaults(rt::StringMap& settings, const std::string& text) {
    const rt::Value entries = rt::TolerantJson::parse(text);
    const rt::Array* list = entries.asArray();
    for (const rt::Value& entry : list ? list->items.values() : std::vector<rt::Value>()) {
        if (entry.isNull() || !rt::hasField(entry, "save")) continue;
        const std::string key = rt::getField(entry, "save").toString();
        // Skipping held keys protects saved values: with "speed" saved as 2 and a file default of
        // 1, it stays 2.
        if (settings.exists(key)) continue;
        const std::string type = textOr(rt::getField(entry, "type"), "");
        // Key bindings ignore "value" and become a record of two names: an entry with only
        // "keyboard": "SPACE" gives keyboard "SPACE" and gamepad "NONE".
        if (type == "keybind" || type == "key") {
            auto binding = rt::make<rt::Record>();
            binding->set("keyboard", textOr(rt::getField(entry, "keyboard"), "NONE"));
            binding->set("gamepad", textOr(rt::getField(entry, "gamepad"), "NONE"));
            settings.set(key, rt::Value(binding));
        } else if (rt::hasField(entry, "value")) {
            // An entry without "value" adds nothing, so asking for it ends in the not-found
            // report.
            settings.set(key, rt::getField(entry, "value"));
        }
    }
}

}  // namespace

rt::Value ModSettings::getModSetting(const std::string& saveTag, const std::string& modName) {
    const rt::Value data = rt::deref(OrbG::save).get_data();
    rt::Ref<rt::StringMap> all(rt::getField(data, "modSettings").asStringMap());
    if (!all) {
        all = rt::make<rt::StringMap>();
        rt::setField(data, "modSettings", rt::Value(all));
    }
    rt::Ref<rt::StringMap> settings(all->get(modName).asStringMap());
    const std::string path = "mods/" + modName + "/data/settings.json";
    if (!GameFiles::exists(path)) {
        // When the file is gone, the mod's saved values are dropped with it, including the one
        // asked for.
        all->remove(modName);
        report("getModSetting: " + path + " could not be found!");
        return rt::Value();
    }
    if (!settings || !settings->exists(saveTag)) {
        // On a failed read the map goes on as it stands; a new one is then not saved.
        if (!settings) settings = rt::make<rt::StringMap>();
        try {
            addDefaults(*settings, GameFiles::readText(path).value_or(""));
            // Reached only when nothing above threw; a map that was already saved is simply stored
            // again under the same name.
            all->set(modName, rt::Value(settings));
        } catch (const std::exception& error) {
            const std::string title = "Mod name: " + Mods::currentModDirectory;
            const std::string message = std::string("An error occurred: ") + error.what();
            platform::Alert::show(message, title);
            GameLog::trace(title + " - " + message);
        }
    }
    if (settings->exists(saveTag)) return settings->get(saveTag);
    report("getModSetting: \"" + saveTag + "\" could not be found inside " + modName + "'s settings!");
    return rt::Value();
}
