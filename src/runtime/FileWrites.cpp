#include "runtime/FileWrites.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "runtime/Error.h"
#include "runtime/ScriptErrand.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

// A file or folder a script made the game write, and whether it may be removed to make room:
// whether the script made it.
struct Kept {
    std::string path;
    uint64_t bytes;
    bool removable;
};

struct Account {
    std::deque<Kept> kept;  // the oldest first
    uint64_t bytes = 0;
};

struct Books {
    std::mutex mutex;
    std::map<std::string, Account> accounts;
    std::atomic<uint64_t> files{0}, bytes{0};
};

Books& books() {
    static auto* kept = new Books();  // lives as long as the program
    return *kept;
}

std::error_code lastError() { return {errno ? errno : EIO, std::generic_category()}; }

// Writes the whole file at `path`, flushed to the disk when `durable`.
std::error_code put(const std::string& path, std::string_view bytes, bool durable) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return lastError();
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
#ifndef _WIN32
    if (durable) written = written && fsync(fileno(file)) == 0;
#endif
    std::error_code error;
    if (!written) error = lastError();
    if (std::fclose(file) != 0 && !error) error = lastError();
    return error;
}

// The name of the script whose call or errand runs now, which the file is written for; none.
std::string accountOf() {
    const ScriptHost* host = ScriptErrand::currentHost();
    return host ? host->owner().hostName() : std::string();
}

uint64_t sizeOf(const std::string& path) {
    std::error_code error;
    const uint64_t size = fs::is_regular_file(path, error) ? fs::file_size(path, error) : 0;
    return error ? 0 : size;
}

std::string keyOf(const fs::path& path) {
    std::error_code ignored;
    return fs::absolute(path, ignored).lexically_normal().string();
}

// Takes the entry of `key` out of the account, if it holds one.
std::optional<Kept> takeOut(Account& account, const std::string& key) {
    const auto at = std::find_if(account.kept.begin(), account.kept.end(), [&](const Kept& k) { return k.path == key; });
    if (at == account.kept.end()) return std::nullopt;
    Kept taken = *at;
    account.bytes -= taken.bytes;
    account.kept.erase(at);
    return taken;
}

// Room in the account for `count` more entries and `bytes` more: the oldest it may remove go.
// False when those are not enough.
bool makeRoom(Account& account, size_t count, uint64_t bytes) {
    if (count > FileWrites::kMostFiles || bytes > FileWrites::kMostBytes) return false;
    while (account.kept.size() + count > FileWrites::kMostFiles || account.bytes + bytes > FileWrites::kMostBytes) {
        const auto oldest = std::find_if(account.kept.begin(), account.kept.end(), [](const Kept& k) { return k.removable; });
        if (oldest == account.kept.end()) return false;
        std::error_code error;
        fs::remove(oldest->path, error);
        // A folder that holds what another wrote stays, and is kept for good.
        if (error && fs::exists(oldest->path, error)) {
            oldest->removable = false;
            continue;
        }
        account.bytes -= oldest->bytes;
        account.kept.erase(oldest);
    }
    return true;
}

// Writes the file through `write`, within the bound of the account of the script it is for.
template <class Write>
std::error_code charged(const std::string& path, uint64_t size, FileWrites::Whose whose, Write&& write) {
    Books& b = books();
    const std::string name = accountOf();
    std::error_code error;
    if (name.empty()) {
        error = write();
    } else {
        const std::string key = keyOf(path);
        const std::lock_guard lock(b.mutex);
        Account& account = b.accounts[name];
        const std::optional<Kept> previous = takeOut(account, key);
        std::error_code ignored;
        const bool existed = fs::exists(key, ignored);
        const uint64_t before = sizeOf(key);
        // The script's own file counts its size; the game's, what the script added to it.
        const bool own = whose == FileWrites::Whose::Script;
        const Kept entry{key, own ? size : (previous ? previous->bytes : 0) + (size > before ? size - before : 0),
                         own && (previous ? previous->removable : !existed)};
        const auto keep = [&](const Kept& kept) {
            account.kept.push_back(kept);
            account.bytes += kept.bytes;
        };
        if (!makeRoom(account, 1, entry.bytes)) {
            if (previous) keep(*previous);
            throw Error(Value(std::string(FileWrites::kRefused)));
        }
        error = write();
        if (!error) keep(entry);
        else if (previous) keep(*previous);
        else if (fs::exists(key, ignored)) keep({key, sizeOf(key), entry.removable});
    }
    if (!error) {
        b.files.fetch_add(1, std::memory_order_relaxed);
        b.bytes.fetch_add(size, std::memory_order_relaxed);
    }
    return error;
}

}  // namespace

std::error_code FileWrites::write(const std::string& path, std::string_view bytes, Whose whose) {
    return charged(path, bytes.size(), whose, [&] { return put(path, bytes, false); });
}

std::error_code FileWrites::replace(const std::string& path, std::string_view bytes, Whose whose,
                                    const std::string& temporarySuffix) {
    return charged(path, bytes.size(), whose, [&] {
        const std::string temporary = path + temporarySuffix;
        std::error_code error = put(temporary, bytes, true);
        if (!error) fs::rename(temporary, path, error);
        if (error) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
        }
        return error;
    });
}

std::error_code FileWrites::makeFolders(const std::string& path, Whose whose) {
    Books& b = books();
    const std::string name = accountOf();
    std::error_code error;
    // The folders missing on the way, the deepest first: it is removed first, while empty.
    std::vector<std::string> missing;
    for (fs::path at = keyOf(path); !at.empty() && !fs::exists(at, error) && at != at.parent_path(); at = at.parent_path())
        missing.push_back(at.string());
    if (!name.empty() && !missing.empty()) {
        const std::lock_guard lock(b.mutex);
        Account& account = b.accounts[name];
        if (!makeRoom(account, missing.size(), 0)) throw Error(Value(std::string(kRefused)));
        fs::create_directories(path, error);
        for (const std::string& folder : missing)
            if (std::error_code ignored; fs::is_directory(folder, ignored)) account.kept.push_back({folder, 0, whose == Whose::Script});
    } else {
        fs::create_directories(path, error);
    }
    b.files.fetch_add(missing.size(), std::memory_order_relaxed);
    if (!error && !fs::is_directory(path, error)) error = std::make_error_code(std::errc::not_a_directory);
    return error;
}

FileWrites::Tally FileWrites::written() noexcept {
    const Books& b = books();
    return {b.files.load(std::memory_order_relaxed), b.bytes.load(std::memory_order_relaxed)};
}

FileWrites::Tally FileWrites::keptBy(const std::string& scriptName) {
    Books& b = books();
    const std::lock_guard lock(b.mutex);
    const auto at = b.accounts.find(scriptName);
    if (at == b.accounts.end()) return {};
    return {at->second.kept.size(), at->second.bytes};
}

}  // namespace rt
