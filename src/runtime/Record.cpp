#include "runtime/Record.h"

#include <algorithm>

#include "runtime/ScriptChanges.h"

namespace rt {

namespace {

// Whether a short list's names are all distinct (a longer one is taken as not known to be).
bool distinctNames(Record::Fields fields, size_t most) noexcept {
    if (fields.size() > most) return false;
    for (auto a = fields.begin(); a != fields.end(); ++a)
        for (auto b = fields.begin(); b != a; ++b)
            if (a->first == b->first) return false;
    return true;
}

}  // namespace

Record::Record(Fields fields) {
    // The room their sets one by one would end with, made at once.
    size_t room = 1;
    while (room < fields.size()) room *= 2;
    if (fields.size()) makeRoom(room);
    // Distinct names (a keys-and-values loop's pair, a literal's fields) go in as listed, with no
    // search of those before each; a name given twice keeps its first place and last value, as
    // sets one by one leave it.
    if (distinctNames(fields, kIndexedFrom)) {
        fields_.insert(fields_.end(), fields.begin(), fields.end());
        if (fields_.size() >= kIndexedFrom) reindex();
        return;
    }
    for (const auto& [name, value] : fields) set(name, value);
}

Record::Record(std::vector<std::pair<Name, Value>> fields) : fields_(std::move(fields)) { reindex(); }

int Record::find(Name name) const noexcept {
    if (index_) {
        auto it = index_->find(name);
        return it == index_->end() ? -1 : it->second;
    }
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].first == name) return static_cast<int>(i);
    return -1;
}

Value Record::get(Name name) const noexcept {
    const int i = find(name);
    return i < 0 ? Value() : fields_[static_cast<size_t>(i)].second;
}

void Record::set(Name name, Value v) {
    const int i = find(name);
    if (i < 0) return add(name, std::move(v));
    ScriptChanges::entriesWriting(*this);
    fields_[static_cast<size_t>(i)].second = std::move(v);
}

void Record::add(Name name, Value v) {
    ScriptChanges::entriesWriting(*this);
    if (fields_.size() == fields_.capacity()) makeRoom(std::max<size_t>(1, 2 * fields_.capacity()));
    fields_.emplace_back(name, std::move(v));
    if (index_) index_->emplace(name, static_cast<int>(fields_.size() - 1));
    else if (fields_.size() >= kIndexedFrom) reindex();
}

void Record::makeRoom(size_t room) {
    // A field with its share of the index: a node and a bucket.
    constexpr size_t kFieldBytes = sizeof(std::pair<Name, Value>) + sizeof(std::pair<Name, int>) + 3 * sizeof(void*);
    ScriptMemory::checkItems(room, kFieldBytes);
    charge_.set(ValuePool::pooledBytes(room * sizeof(std::pair<Name, Value>)));
    fields_.reserve(room);
}

Value* Record::search(Name name, uint32_t& at) noexcept {
    const int i = find(name);
    if (i < 0) return nullptr;
    at = static_cast<uint32_t>(i);
    return &fields_[at].second;
}

void Record::set(Name name, Value v, uint32_t& at) {
    if (Value* place = field(name, at)) {
        ScriptChanges::entriesWriting(*this);
        *place = std::move(v);
        return;
    }
    set(name, std::move(v));
    at = static_cast<uint32_t>(fields_.size() - 1);
}

bool Record::remove(Name name) {
    const int i = find(name);
    if (i < 0) return false;
    ScriptChanges::entriesWriting(*this);
    fields_.erase(fields_.begin() + i);
    reindex();
    return true;
}

void Record::clear() noexcept {
    ScriptChanges::entriesWriting(*this);
    fields_.clear();
    index_.reset();
}

void Record::reindex() {
    if (fields_.size() < kIndexedFrom) {
        index_.reset();
        return;
    }
    if (!index_) index_ = std::make_unique<std::unordered_map<Name, int>>();
    index_->clear();
    for (size_t i = 0; i < fields_.size(); ++i) index_->emplace(fields_[i].first, static_cast<int>(i));
}

}  // namespace rt
