/*
 * Ties a save slot to the OrbSharedObject open for it and lets `status` decide what is allowed.
 * bind validates the name and folder, gets the object from getLocal and sets BOUND; flush and
 * erase go on only while checkStatus finds BOUND. A failed write turns the status to ERROR but
 * keeps the object, so the record stays readable until the slot is bound again.
 */
#include "orb/util/OrbSave.h"

#include <string_view>

#include "orb/OrbG.h"
#include "orb/util/OrbSaveStatus.h"
#include "runtime/Error.h"
#include "runtime/RunningScript.h"

OrbSave::OrbSave() : status(OrbSaveStatus::EMPTY()) {}

rt::Value OrbSave::get_name() const {
    // The index check guards the read: only a BOUND value has these arguments, args[0] the name
    // and args[1] the folder.
    const rt::EnumValue* s = status.asEnumValue();
    return OrbSaveStatus::indexOf(status) == OrbSaveStatus::BOUND_INDEX ? s->args[0] : rt::Value();
}

rt::Value OrbSave::get_path() const {
    const rt::EnumValue* s = status.asEnumValue();
    return OrbSaveStatus::indexOf(status) == OrbSaveStatus::BOUND_INDEX ? s->args[1] : rt::Value();
}

bool OrbSave::get_isBound() const { return OrbSaveStatus::indexOf(status) == OrbSaveStatus::BOUND_INDEX; }

rt::Value OrbSave::get_data() const { return _sharedObject ? _sharedObject->data : unboundData_; }

// Both must hold: the game's code bound the save, and a script is running now. The game's own
// calls therefore pass.
void OrbSave::refuseScript(const char* act) const {
    if (ofTheGame_ && rt::RunningScript::currentHost())
        throw rt::Error(rt::Value(std::string("The game's save cannot be ") + act + " by a script"));
}

rt::Value OrbSave::set_data(const rt::Value& value) {
    refuseScript("given another record");
    if (!_sharedObject) return unboundData_ = value;
    _sharedObject->set_data(value);
    return value;
}

void OrbSave::forEachKept(const rt::CycleCollector::Visit& visit) const {
    visit(_sharedObject.get());
    visit(status.rawObject());
    visit(unboundData_.rawObject());
}

// Logs as it tests, so flush calls it again at its end to report a failed write. The default case
// takes EMPTY and also the -1 of a value that is no save status.
bool OrbSave::checkStatus() {
    switch (OrbSaveStatus::indexOf(status)) {
        case OrbSaveStatus::BOUND_INDEX: return true;
        case OrbSaveStatus::ERROR_INDEX: OrbG::log->error(status.asEnumValue()->args[0]); return false;
        default: OrbG::log->warn("You must call OrbSave.bind() before you can read or write data."); return false;
    }
}

bool OrbSave::bind(const std::string& name, const rt::Value& path) {
    const std::string validName = validateAndWarn(name, "name");
    const rt::Value validPath = path.isNull() ? rt::Value() : rt::Value(validateAndWarn(path.toString(), "path"));
    // Bound again where it was (as the game does after a failed write) it stays the same save.
    if (validName != boundName_ || !validPath.equals(boundPath_)) refuseScript("bound elsewhere");
    // The old binding goes first, so a failed bind leaves the save unbound. boundName_ and
    // boundPath_ change only after success, so rebind still aims at the last slot that opened.
    unbind();
    try {
        _sharedObject = OrbSharedObject::getLocal(validName, validPath);
        status = OrbSaveStatus::BOUND(validName, validPath);
    } catch (const rt::Error& e) {
        OrbG::log->error("Error:" + e.value().toString() + " name:\"" + validName + "\", path:\"" + validPath.toString() +
                         "\".");
        unbind();
        return false;
    }
    // Once set this is not cleared, not even by unbind. The mark on the shared object makes its
    // own set_data refuse scripts as well.
    if (!rt::RunningScript::currentHost()) ofTheGame_ = true;
    if (ofTheGame_) _sharedObject->heldByTheGame = true;
    boundName_ = validName;
    boundPath_ = validPath;
    unboundData_ = rt::Value();
    return true;
}

bool OrbSave::rebind() { return !boundName_.empty() && bind(boundName_, boundPath_); }

bool OrbSave::flush(int32_t minFileSize) {
    if (!checkStatus()) return false;
    try {
        if (_sharedObject->flush(minFileSize) != OrbSharedObject::FLUSHED)
            status = OrbSaveStatus::ERROR("OrbSave is requesting extra storage space.");
    } catch (const rt::Error&) {
        status = OrbSaveStatus::ERROR("There was an problem flushing the save data.");
    }
    checkStatus();
    return get_isBound();
}

bool OrbSave::close(int32_t minFileSize) {
    refuseScript("closed");
    // The slot is let go even when the write failed; the result tells which it was.
    const bool saved = flush(minFileSize);
    unbind();
    return saved;
}

bool OrbSave::erase() {
    if (!checkStatus()) return false;
    _sharedObject->clear();
    return true;
}

void OrbSave::destroy() {
    refuseScript("destroyed");
    unbind();
}

void OrbSave::unbind() {
    _sharedObject = nullptr;
    status = OrbSaveStatus::EMPTY();
    unboundData_ = rt::Value();
}

bool OrbSave::isEmpty() const {
    const rt::Value data = get_data();
    return data.isNull() || rt::fieldNames(data).empty();
}

bool OrbSave::mergeDataFrom(const std::string& name, const rt::Value& path, bool overwriteData, bool eraseSave,
                            int32_t minFileSize) {
    if (!checkStatus()) return false;
    // The other slot is opened through a save of its own, so its name and folder are validated the
    // same way.
    auto other = rt::make<OrbSave>();
    if (!other->bind(name, path)) {
        other->destroy();
        return false;
    }
    const bool merged = mergeData(other->get_data(), overwriteData, minFileSize);
    if (eraseSave) other->erase();
    other->destroy();
    return merged;
}

bool OrbSave::mergeData(const rt::Value& sourceData, bool overwriteData, int32_t minFileSize) {
    const rt::Value data = get_data();
    bool any = false;
    for (const std::string& field : rt::fieldNames(sourceData)) {
        any = true;
        // With {a: 1} here and {a: 2, b: 3} in the source, the result is {a: 1, b: 3}, or {a: 2,
        // b: 3} when overwriting.
        if (overwriteData || !rt::hasField(data, field)) rt::setField(data, field, rt::getField(sourceData, field));
    }
    // A source without fields counts as merged and writes nothing.
    return any ? flush(minFileSize) : true;
}

// Runs of the characters that a save name or folder may not hold.
rt::Ref<rt::EReg> OrbSave::invalidChars = rt::make<rt::EReg>(R"([ ~%&\\;:"',<>?#]+)", "g");

std::string OrbSave::validate(const std::string& text) {
    // "a b?:c" splits into "a", "b" and "c" and becomes "a-b-c". A slash is not in the default
    // pattern, so a folder path keeps its parts.
    const std::vector<std::string> pieces = rt::deref(invalidChars).split(text);
    std::string out = pieces.front();
    for (size_t i = 1; i < pieces.size(); ++i) out += "-" + pieces[i];
    return out;
}

std::string OrbSave::validateAndWarn(const std::string& text, const std::string&) { return validate(text); }

bool OrbSave::hasInvalidChars(const std::string& text) { return rt::deref(invalidChars).match(text); }

// The defaults here repeat those of the declarations and must change with them.
RT_REFLECT(OrbSave, "orb.util.OrbSave", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbSave>(); });
    r.property("data", &OrbSave::get_data, &OrbSave::set_data);
    r.property("name", &OrbSave::get_name);
    r.property("path", &OrbSave::get_path);
    r.readOnlyField("status", &OrbSave::status);
    r.property("isBound", &OrbSave::get_isBound);
    r.readOnlyField("_sharedObject", &OrbSave::_sharedObject);
    r.method("bind", &OrbSave::bind, {rt::Value()});
    r.method("close", &OrbSave::close, {0});
    r.method("flush", &OrbSave::flush, {0});
    r.method("erase", &OrbSave::erase);
    r.method("destroy", &OrbSave::destroy);
    r.method("isEmpty", &OrbSave::isEmpty);
    r.method("mergeData", &OrbSave::mergeData, {false, 0});
    r.method("mergeDataFrom", &OrbSave::mergeDataFrom, {rt::Value(), false, true, 0});
    r.method("checkStatus", &OrbSave::checkStatus);
    r.staticField("invalidChars", &OrbSave::invalidChars);
    r.staticMethod("validate", &OrbSave::validate);
    r.staticMethod("validateAndWarn", &OrbSave::validateAndWarn);
    r.staticMethod("hasInvalidChars", &OrbSave::hasInvalidChars);
}
