/*
 * Registers script functions for save slots, files, strings and random draws, together with the
 * input family. Save slots live in the variables map of MusicBeatState under "save_" plus their
 * name: initSaveData must put one there before the other save functions can find it, and
 * setDataFromSave changes a slot's data without flushing it. File writes and deletes test the path
 * before they touch the disk and report failure by returning false. Random draws all go through
 * OrbG::random.
 */
#include "vorpalua/ExtraFunctions.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/OrbSave.h"
#include "orb/util/OrbSharedObject.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/TextSearch.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/InputFunctions.h"
#include "vorpalua/LuaUtils.h"

namespace {

// Searching backwards from position 0 can match only at index 0, so the rest of the text is not
// scanned. An empty start matches any text.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// A single dot is allowed: "a.b" passes, while "a..b" and "a/b" are refused. Both the slot name
// and the folder must pass, since both go into the save's location.
bool safeSlotPart(const std::string& text) {
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos &&
           text.find("..") == std::string::npos;
}

// The open save slot of a name, or null after the function's red message.
rt::Value slot(const char* function, const std::string& name) {
    // The prefix must match the one initSaveData stores under. The entry may be something other
    // than an OrbSave, so callers go through reflection or check the type.
    const rt::Value save = rt::deref(MusicBeatState::getVariables()).get("save_" + name);
    if (save.isNull())
        GroobaLua::luaTrace(std::string(function) + ": Save file not initialized: " + name, false, false,
                            GroobaLua::kRed);
    return save;
}

// A path scripts may write or delete: inside "mods/", with no ".." and not absolute.
bool insideMods(const std::string& path) { return GameFiles::isContained(path) && startsWith(path, "mods/"); }

// An empty text means nothing is excluded. It is caught here so that no empty piece can reach
// getRandomInt, which counts an unreadable piece as 0.
std::vector<std::string> pieces(const std::string& exclude) {
    if (exclude.empty()) return {};
    return LuaUtils::split(exclude, ',');
}

void implementSaveData(GroobaLua& script) {
    script.addCallback("initSaveData", [](const LuaArgs& a) {
        const std::string name = a.text(0, "null");
        const std::string folder = a.text(1, "vorpaenginemods");
        const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
        // Tested first so that a second call keeps the open slot, with any values not yet flushed,
        // instead of replacing it.
        if (rt::deref(variables).exists("save_" + name)) {
            GroobaLua::luaTrace("initSaveData: Save file already initialized: " + name);
        } else if (!safeSlotPart(name) || !safeSlotPart(folder)) {
            GroobaLua::luaTrace("initSaveData: Invalid save name or folder: " + name, false, false, GroobaLua::kRed);
        } else {
            const auto save = rt::make<OrbSave>();
            // The location is company, validated file name and folder joined by "/". Only the
            // folder comes from the script; the other two are the game's own metadata.
            save->bind(name, rt::Value(OrbSharedObject::metaEntry("company") + "/" +
                                       OrbSave::validate(OrbSharedObject::metaEntry("file")) + "/" + folder));
            variables->set("save_" + name, rt::Value(save));
        }
        return rt::Value();
    });
    script.addCallback("flushSaveData", [](const LuaArgs& a) {
        const rt::Value save = slot("flushSaveData", a.text(0, "null"));
        // A slot written as the game's own saves are: a write that fails is said on the console
        // and once in the script log, and the values wait for the next flush.
        if (OrbSave* open = save.as<OrbSave>())
            ClientPrefs::flushSave(*open, [](const std::string& message) {
                // The first flag skips the debug-mode check, so a failed save is shown even when
                // luaDebugMode is off.
                GroobaLua::luaTrace("flushSaveData: " + message, true, false, GroobaLua::kRed);
            });
        else if (!save.isNull())
            rt::callMethod(save, "flush", {});
        return rt::Value();
    });
    script.addCallback("getDataFromSave", [](const LuaArgs& a) {
        const rt::Value save = slot("getDataFromSave", a.text(0, "null"));
        // Without the slot the script gets its own default, the third argument, just as it does
        // for an absent field.
        if (save.isNull()) return a.any(2);
        const rt::Value data = rt::getProperty(save, "data");
        const std::string field = a.text(1, "null");
        // Testing for the field, not for a null value, means a field stored as null is returned as
        // null and does not become the default.
        return rt::hasField(data, field) ? rt::getField(data, field) : a.any(2);
    });
    script.addCallback("setDataFromSave", [](const LuaArgs& a) {
        if (const rt::Value save = slot("setDataFromSave", a.text(0, "null")); !save.isNull())
            rt::setField(rt::getProperty(save, "data"), a.text(1, "null"), a.any(2));
        return rt::Value();
    });
    script.addCallback("eraseSaveData", [](const LuaArgs& a) {
        if (const rt::Value save = slot("eraseSaveData", a.text(0, "null")); !save.isNull())
            rt::callMethod(save, "erase", {});
        return rt::Value();
    });
}

void implementFiles(GroobaLua& script) {
    script.addCallback("checkFileExists", [](const LuaArgs& a) {
        const std::string file = a.text(0, "null");
        // With a true second argument the path is used as given; otherwise Paths resolves it
        // first.
        return rt::Value(GameFiles::exists(a.boolean(1) ? file : Paths::getPath(file, "TEXT")));
    });
    script.addCallback("saveFile", [](const LuaArgs& a) {
        const std::string path = a.text(0, "null");
        // A true third argument means the path already starts at the game's folder and must itself
        // begin with "mods/". Otherwise "data/a.txt" becomes "mods/data/a.txt".
        const std::string target = a.boolean(2) ? path : "mods/" + path;
        // The script's own path is tested as well as the target, because the prefix would make an
        // absolute path look relative. The conditions run in order, so writeText is reached only
        // once both tests pass.
        const char* failure = !GameFiles::isContained(path) || !insideMods(target) ? "path outside the mods folder"
                              : !GameFiles::writeText(target, a.text(1, "null"), rt::FileWrites::Whose::Script)
                                  ? "could not write the file"
                                  : nullptr;
        if (failure)
            GroobaLua::luaTrace("saveFile: Error trying to save " + path + ": " + failure, false, false, GroobaLua::kRed);
        return rt::Value(failure == nullptr);
    });
    script.addCallback("deleteFile", [](const LuaArgs& a) {
        const std::string path = a.text(0, "null");
        const std::string target =
            a.boolean(2) ? path : Paths::getPath(path, "TEXT", std::nullopt, !a.boolean(1));
        // A file that does not exist gives false without a message.
        if (!GameFiles::isContained(path) || !GameFiles::exists(target)) return rt::Value(false);
        std::error_code error;
        // Tested on the resolved target, since a plain name may resolve to a file outside "mods/".
        // The overload of remove with an error code returns false on failure instead of throwing.
        const char* failure = !insideMods(target) ? "path outside the mods folder"
                              : !std::filesystem::remove(target, error) ? "could not delete the file"
                                                                         : nullptr;
        if (failure)
            GroobaLua::luaTrace("deleteFile: Error trying to delete " + path + ": " + failure, false, false,
                                GroobaLua::kRed);
        return rt::Value(failure == nullptr);
    });
    script.addCallback("getTextFromFile", [](const LuaArgs& a) {
        // A file that cannot be read gives null, while an empty one gives an empty string.
        const std::optional<std::string> text = Paths::getTextFromFile(a.text(0, "null"), a.boolean(1));
        return text ? rt::Value(*text) : rt::Value();
    });
    script.addCallback("directoryFileList", [](const LuaArgs& a) {
        auto names = rt::make<rt::Array>();
        for (const std::string& name : GameFiles::listDirectory(a.text(0, "null"))) names->push(name);
        return rt::Value(names);
    });
}

void implementStrings(GroobaLua& script) {
    script.addCallback("stringStartsWith", [](const LuaArgs& a) {
        return rt::Value(startsWith(a.text(0, "null"), a.text(1, "null")));
    });
    script.addCallback("stringEndsWith", [](const LuaArgs& a) {
        const std::string text = a.text(0, "null");
        const std::string end = a.text(1, "null");
        // The size test must come first: with a longer end the unsigned subtraction would wrap
        // round and compare would throw.
        return rt::Value(text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0);
    });
    script.addCallback("stringSplit", [](const LuaArgs& a) {
        const std::string text = a.text(0, "null");
        const std::string separator = a.text(1, "");
        auto list = rt::make<rt::Array>();
        // Without a separator the list gets one entry per byte, so a UTF-8 character outside ASCII
        // takes several entries.
        if (separator.empty()) {
            for (char c : text) list->push(std::string(1, c));
            return rt::Value(list);
        }
        size_t start = 0;
        rt::ScriptWork work;
        // Each search starts just past the last separator, so neighbouring separators give an
        // empty entry: "a,,b" splits into "a", "" and "b".
        for (size_t at; (at = rt::findText(text, separator, start, work)) != std::string::npos; start = at + separator.size()) {
            work.step(at - start);
            list->push(text.substr(start, at - start));
        }
        // The rest is added even when empty, so "a," gives "a" and "", and a text without the
        // separator gives one entry.
        list->push(text.substr(start));
        return rt::Value(list);
    });
    script.addCallback("stringTrim", [](const LuaArgs& a) { return rt::Value(TextUtil::trim(a.text(0, "null"))); });
}

void implementRandom(GroobaLua& script) {
    script.addCallback("getRandomInt", [](const LuaArgs& a) {
        std::vector<int32_t> excluded;
        // A piece that is not a number counts as 0, so "3,x" excludes both 3 and 0.
        for (const std::string& piece : pieces(a.text(2, ""))) excluded.push_back(rt::parseInt(TextUtil::trim(piece)).value_or(0));
        return rt::Value(rt::deref(OrbG::random).int_(a.integer(0), a.integer(1, INT32_MAX), &excluded));
    });
    script.addCallback("getRandomFloat", [](const LuaArgs& a) {
        std::vector<double> excluded;
        for (const std::string& piece : pieces(a.text(2, ""))) {
            const std::string number = TextUtil::trim(piece);
            char* end = nullptr;
            const double value = std::strtod(number.c_str(), &end);
            // strtod leaves end at the start when it reads no number; such a piece is skipped
            // here, not counted as 0.
            if (end != number.c_str()) excluded.push_back(value);
        }
        return rt::Value(rt::deref(OrbG::random).float_(a.number(0), a.number(1, 1), &excluded));
    });
    script.addCallback("getRandomBool", [](const LuaArgs& a) {
        // The chance is a percentage, 50 by default. With 30, a draw of 12 gives true and a draw
        // of exactly 30 gives false.
        return rt::Value(a.number(0, 50) > rt::deref(OrbG::random).float_(0, 100));
    });
}

}  // namespace

void ExtraFunctions::implement(GroobaLua& script) {
    InputFunctions::implement(script);
    implementSaveData(script);
    implementFiles(script);
    implementStrings(script);
    implementRandom(script);
}
