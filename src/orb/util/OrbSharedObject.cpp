/*
 * Keeps the open save slots in a list and moves their records between memory and files. getLocal
 * returns the object already listed for a slot, or makes one from the text found at its present
 * path or else at the legacy path; flush writes to the present path only. The first init also
 * arranges a last flush of the listed objects at exit. Unreadable text gives an empty record and a
 * failed write gives PENDING, while a bad name or folder raises an error from getLocal.
 */
#include "orb/util/OrbSharedObject.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>


#include "orb/util/OrbSave.h"
#include "platform/app/UserFolders.h"
#include "runtime/Enum.h"
#include "runtime/Error.h"
#include "runtime/FileWrites.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptErrand.h"
#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"

namespace fs = std::filesystem;

namespace {

// Stands in for metaEntry until another function is set: each key reads as empty, so the callers
// use their fallbacks.
std::string noMeta(const std::string&) { return {}; }

std::string optionalText(const rt::Value& v) { return v.isNull() ? std::string() : v.toString(); }

// Folder paths that would leave the save folder are refused before anything is read or made.
void checkLocalPath(const std::string& localPath) {
    // Works on a copy with "/" throughout, so "a\..\b" is caught like "a/../b".
    std::string p = localPath;
    for (char& c : p)
        if (c == '\\') c = '/';
    // A leading "/" stays under the data root (the path is normalised there); a drive stays refused.
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':')
        throw rt::Error(rt::Value("Absolute path not allowed in localPath"));
    size_t start = 0;
    // Whole segments are compared: "a/../b" is refused, while a folder called "..a" passes. The <=
    // also lets the empty segment after a final "/" through the loop, which then ends.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0) throw rt::Error(rt::Value("../ not allowed in localPath"));
        start = end + 1;
    }
}

// "/" for every backslash, "." segments dropped, ".." removing the segment before it (an empty
// one too), runs of "/" collapsed, no trailing "/".
std::string normalize(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string seg = path.substr(start, end - start);
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (seg != ".") {
            // Empty segments are kept here because a later ".." must be able to remove one;
            // getPath counts on that. They are collapsed only after the parts are joined.
            parts.push_back(std::move(seg));
        }
        start = end + 1;
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    std::string collapsed;
    for (char c : out)
        if (c != '/' || collapsed.empty() || collapsed.back() != '/') collapsed += c;
    while (collapsed.size() > 1 && collapsed.back() == '/') collapsed.pop_back();
    return collapsed;
}

// The name as stored: "a/b/c" becomes "#a/#b/c", so no part of a name is a folder of the
// save folder itself (and none can be ".." or "."). A backslash counts as "/".
std::string fileName(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t at = name.find("//"); at != std::string::npos; at = name.find("//", at)) name.replace(at, 2, "/");
    }
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    if (!name.empty() && name.back() == '/') name.pop_back();
    if (name.find('/') == std::string::npos) return name;
    std::string out;
    // For "a/b/c" the loop writes "#a/" and "#b/", and the return adds "c". The last part gets no
    // "#", but both callers append ".sol", so even ".." there becomes a plain file name.
    size_t start = 0;
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', start)) {
        out += "#" + name.substr(start, slash - start) + "/";
        start = slash + 1;
    }
    return out + name.substr(start);
}

std::string metaOr(const char* key, const char* fallback) {
    std::string v = OrbSharedObject::metaEntry(key);
    return v.empty() ? fallback : v;
}

bool fileExists(const std::string& path) {
    // With the error code a path that cannot be examined counts as absent instead of raising; a
    // folder of that name does not count either.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Null means the file could not be opened, which differs from the empty string of an empty file.
// Binary mode keeps the bytes as they were written.
rt::Value readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return rt::Value();
    std::stringstream text;
    text << in.rdbuf();
    return rt::Value(text.str());
}

// Class names of older platform packages are read as their current ones.
rt::Value resolveClassName(const rt::Value& name) {
    if (name.isNull()) return rt::Value();
    std::string n = name.toString();
    for (const char* old : {"neash.", "native.", "flash.", "openfl._v2.", "openfl._legacy."}) {
        const std::string prefix = old;
        if (n.rfind(prefix, 0) != 0) continue;
        // at + 7 steps over the "openfl." just written, so the search goes on behind it.
        // "flash.display.Sprite" becomes "openfl.display.Sprite"; a name that does not begin with
        // one of the prefixes is looked up unchanged.
        for (size_t at = n.find(prefix); at != std::string::npos; at = n.find(prefix, at + 7))
            n.replace(at, prefix.size(), "openfl.");
    }
    return rt::Value(rt::ClassInfo::byName(n));
}

const rt::Value& resolver() {
    // Built once and shared by every read. Class names go through the renaming above, enum names
    // are looked up as they stand.
    static const rt::Value r(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"resolveClass",
         rt::Value(rt::makeFunction("resolveClass", 1,
                                    [](std::span<const rt::Value> a) { return resolveClassName(rt::Args(a).value(0)); }))},
        {"resolveEnum", rt::Value(rt::makeFunction("resolveEnum", 1, [](std::span<const rt::Value> a) {
             const rt::Value& n = rt::Args(a).value(0);
             return n.isNull() ? rt::Value() : rt::Value(rt::EnumInfo::byName(n.toString()));
         }))}}));
    return r;
}

// The order matters: the hook may still change records, then they are written, and only then let
// go. An exception that left an exit handler would end the process before the write, so the hook's
// are caught.
void flushAllAtExit() {
    if (OrbSharedObject::beforeLastWrite) {
        try {
            OrbSharedObject::beforeLastWrite();
        } catch (const std::exception&) {
            // What could not be given back is left; the player's other data is still written.
        }
    }
    OrbSharedObject::onExit(0);
    OrbSharedObject::letGoOfRecordsAtExit();
}

// A line on the console; a trace function a script broke does not stop the save.
void say(const std::string& line) {
    try {
        rt::callValue(rt::Log::trace(), rt::Value(line), rt::Value());
    } catch (const rt::Error&) {
    }
}

}  // namespace

rt::Ref<rt::StringMap> OrbSharedObject::all;
std::string (*OrbSharedObject::metaEntry)(const std::string&) = &noMeta;
void (*OrbSharedObject::beforeLastWrite)() = nullptr;

std::string OrbSharedObject::dataRoot() { return platform::UserFolders::data(); }

std::string OrbSharedObject::applicationStorageDirectory() {
    // The trailing "/" is part of the result, and getPath's count of ".." segments depends on it.
    return dataRoot() + "/" + metaOr("company", "MyCompany") + "/" + metaOr("file", "MyApplication") + "/";
}

std::string OrbSharedObject::getDefaultLocalPath() {
    const std::string company = metaEntry("company");
    return company.empty() ? "Plumvane" : OrbSave::validate(company);
}

std::string OrbSharedObject::getPath(const std::string& localPath, const std::string& name) {
    checkLocalPath(localPath);
    const std::string folder = localPath.empty() ? getDefaultLocalPath() : localPath;
    // The default folder comes from metadata, and validate leaves dots and slashes in place, so it
    // is checked like a given one.
    checkLocalPath(folder);
    // The joined text has an empty segment after the storage folder. With
    // "root/Co/App//../../../F" the three ".." remove that empty segment, "App" and "Co", leaving
    // "root/F": folders sit directly under the data root.
    const std::string base = normalize(applicationStorageDirectory() + "/../../../" + folder) + "/";
    return base + fileName(name) + ".sol";
}

std::string OrbSharedObject::getLegacyPath(const std::string& localPath, const std::string& name) {
    checkLocalPath(localPath);
    // This path is not normalised and takes no default folder: an empty localPath means the
    // storage directory itself.
    return applicationStorageDirectory() + "/" + localPath + "/" + fileName(name) + ".sol";
}

bool OrbSharedObject::newExists(const std::string& name, const rt::Value& localPath) {
    return fileExists(getPath(optionalText(localPath), name));
}

bool OrbSharedObject::legacyExists(const std::string& name, const rt::Value& localPath) {
    return fileExists(getLegacyPath(optionalText(localPath), name));
}

// The folder comes first here, while newExists, legacyExists, getData and getLocal take the name
// first.
bool OrbSharedObject::exists(const rt::Value& localPath, const std::string& name) {
    return newExists(name, localPath) || legacyExists(name, localPath);
}

rt::Value OrbSharedObject::getData(const std::string& name, const rt::Value& localPath) {
    const std::string folder = optionalText(localPath);
    // The present path wins when both files exist, so after one flush a save read from the legacy
    // path is read from its new place.
    if (const std::string p = getPath(folder, name); fileExists(p)) return readText(p);
    if (const std::string p = getLegacyPath(folder, name); fileExists(p)) return readText(p);
    return rt::Value();
}

void OrbSharedObject::init() {
    if (all) return;
    all = rt::make<rt::StringMap>();
    // A static, so the exit handler is registered once however often init runs.
    static const bool registered = std::atexit(&flushAllAtExit) == 0;
    (void)registered;
}

void OrbSharedObject::onExit(int32_t) {
    if (!all) return;
    // The list may hold other values; what is not a shared object is passed over.
    for (const auto& [id, object] : all->entries())
        if (auto* so = object.as<OrbSharedObject>()) so->flush();
}

rt::Ref<OrbSharedObject> OrbSharedObject::getLocal(const std::string& name, const rt::Value& localPath) {
    if (name.empty()) throw rt::Error(rt::Value("Error: Invalid name:\"" + name + "\"."));
    const std::string given = optionalText(localPath);
    // The default folder is named as such, so that binding it by name or by default is one save.
    const std::string folder = given.empty() ? getDefaultLocalPath() : given;
    // The id alone is ambiguous: folder "a" with name "b/c" and folder "a/b" with name "c" both
    // give "a/b/c". That is why the name and folder of a listed object are compared as well.
    const std::string id = folder + "/" + name;
    init();
    // Only this slot's own object is taken from the list, which scripts may have changed.
    if (auto* open = all->get(id).as<OrbSharedObject>(); open && open->__name == name && open->__localPath == folder)
        return rt::Ref<OrbSharedObject>(open);
    // Must stay outside the try below, which would swallow the error and open an empty save for a
    // refused folder.
    checkLocalPath(given);
    rt::Value text;
    try {
        // Passes the folder as given, not the default put in its place, because the legacy path
        // treats an empty folder differently.
        text = getData(name, rt::Value(given));
    } catch (const std::exception&) {
        text = rt::Value();
    }
    auto object = rt::make<OrbSharedObject>();
    object->__localPath = folder;
    object->__name = name;
    object->read(text.isString() ? text.asString()->view() : std::string_view());
    all->set(id, rt::Value(object));
    openedOne();
    return object;
}

// alive() holds plain pointers that own nothing, so the destructor must take this one out again.
OrbSharedObject::OrbSharedObject() { alive().push_back(this); }

OrbSharedObject::~OrbSharedObject() {
    std::erase(alive(), this);
    data = rt::Value();
}

void OrbSharedObject::read(std::string_view text) {
    {
        // The record is this object's own, even one made empty while a script runs.
        const rt::CycleCollector::Scope collecting(fileContainers_);
        // Set before parsing, so empty text, a parse error or a value that is no record all leave
        // an empty record and not null.
        data = rt::Value(rt::make<rt::Record>());
        if (text.empty()) return;
        try {
            rt::Unserializer reader(text);
            reader.setResolver(resolver());
            const rt::Value read = reader.unserialize();
            if (read.as<rt::Record>()) data = read;
        } catch (const std::exception&) {
            // Unreadable saves start empty; the file stays until the next write.
        }
    }
    // Runs after the block so that the collecting scope has closed. Empty text returns earlier and
    // skips it.
    fileContainers_.collect();
}

const rt::Value& OrbSharedObject::recordOnly(const rt::Value& value) {
    if (!value.as<rt::Record>()) throw rt::Error(rt::Value("Invalid save data: a save holds a record, not " + value.toString()));
    return value;
}

void OrbSharedObject::set_data(rt::Value record) {
    if (heldByTheGame && rt::RunningScript::currentHost())
        throw rt::Error(rt::Value("The game's save cannot be given another record by a script"));
    // The check throws before the assignment, so a refused value leaves the old record in place.
    data = recordOnly(record);
    fileContainers_.collect();
}

std::string OrbSharedObject::writableText() {
    // leftOut_ describes the latest attempt only. The whole record is tried first, and entries are
    // tested one by one only when that fails.
    leftOut_.clear();
    const std::vector<std::string> names = rt::fieldNames(data);
    try {
        return rt::Serializer::run(data);
    } catch (const std::exception&) {
        // What is not a record is written whole or not at all.
        if (!data.as<rt::Record>()) {
            leftOut_ = names;
            throw;
        }
    }
    // Written as a record of the entries that can be, in their order.
    auto kept = rt::make<rt::Record>();
    // With entries a, b and c of which b cannot be written, the file gets a and c and leftOut_
    // holds b. The entries go into a new record, so `data` itself keeps b.
    for (const std::string& name : names) {
        const rt::Value entry = rt::getField(data, name);
        try {
            // A trial whose text is thrown away: it only shows whether this entry can be written.
            rt::Serializer::run(entry);
            kept->set(name, entry);
        } catch (const std::exception& e) {
            leftOut_.push_back(name);
            say("The save " + __name + " cannot hold its entry \"" + name + "\" (" + e.what() +
                "): it is left out of the file.");
        }
    }
    try {
        return rt::Serializer::run(rt::Value(kept));
    } catch (const std::exception&) {
        // Entries that are written each on its own but not together (past the writer's bounds).
        leftOut_ = names;
        throw;
    }
}

bool OrbSharedObject::openedByAScript() noexcept { return rt::ScriptErrand::currentHost() != nullptr; }

int32_t OrbSharedObject::flush(int32_t) {
    // An empty record counts as flushed without touching the disk, so a file already there stays;
    // clear is what removes it.
    if (rt::fieldNames(data).empty()) return FLUSHED;
    try {
        // The text is complete before a folder is made or the file replaced, so a record that
        // cannot be written leaves the old file as it was. Entries left out do not make the result
        // PENDING.
        const std::string text = writableText();
        const std::string path = getPath(__localPath, __name);
        // A save a script opened is its own (rt::FileWrites): bounded with what else it keeps.
        const auto whose = forScript_ ? rt::FileWrites::Whose::Script : rt::FileWrites::Whose::Game;
        rt::FileWrites::makeFolders(fs::path(path).parent_path().string(), whose);
        // A true result from replace is taken as a write that did not go through; OrbSave::flush
        // turns PENDING into its ERROR status.
        return rt::FileWrites::replace(path, text, whose) ? PENDING : FLUSHED;
    } catch (const std::exception&) {
        return PENDING;
    }
}

void OrbSharedObject::clear() {
    // The record is emptied in place, so whoever else holds it sees it empty too. Only a value
    // that is no record is replaced by a new one.
    if (rt::Record* record = data.as<rt::Record>()) record->clear();
    else data = rt::Value(rt::make<rt::Record>());
    fileContainers_.collect();
    try {
        std::error_code ec;
        // A missing file is no error for remove, and other file errors go into ec unread; the
        // catch is for a path that getPath refuses.
        fs::remove(getPath(__localPath, __name), ec);
    } catch (const std::exception&) {
    }
}

RT_REFLECT(OrbSharedObject, "orb.util._OrbSave.OrbSharedObject", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbSharedObject>(); });
    // Writes by name go through set_data, so a script cannot store a value that is no record.
    r.field("data", &OrbSharedObject::data, &OrbSharedObject::set_data);
    r.readOnlyField("__localPath", &OrbSharedObject::__localPath);
    r.readOnlyField("__name", &OrbSharedObject::__name);
    r.method("flush", &OrbSharedObject::flush, {0});
    r.method("clear", &OrbSharedObject::clear);
    r.readOnlyStaticField("all", &OrbSharedObject::all);
    r.staticMethod("init", &OrbSharedObject::init);
    r.staticMethod("onExit", &OrbSharedObject::onExit);
    r.staticMethod("exists", &OrbSharedObject::exists);
    r.staticMethod("getData", &OrbSharedObject::getData, {rt::Value()});
    r.staticMethod("getPath", &OrbSharedObject::getPath);
    r.staticMethod("getLocal", &OrbSharedObject::getLocal, {rt::Value()});
    r.staticMethod("newExists", &OrbSharedObject::newExists, {rt::Value()});
    r.staticMethod("legacyExists", &OrbSharedObject::legacyExists, {rt::Value()});
    r.staticMethod("getLegacyPath", &OrbSharedObject::getLegacyPath);
    r.staticMethod("getDefaultLocalPath", &OrbSharedObject::getDefaultLocalPath);
}
