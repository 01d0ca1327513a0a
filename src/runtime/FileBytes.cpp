#include "runtime/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace rt {

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes;
    // The size is only a hint: a file that changes meanwhile is read as it is.
    if (std::fseek(file.get(), 0, SEEK_END) == 0)
        if (const long size = std::ftell(file.get()); size > 0) bytes.reserve(size_t(size));
    std::rewind(file.get());
    constexpr size_t kPiece = size_t(1) << 16;
    const std::unique_ptr<uint8_t[]> piece(new uint8_t[kPiece]);
    while (const size_t got = std::fread(piece.get(), 1, kPiece, file.get()))
        bytes.insert(bytes.end(), piece.get(), piece.get() + got);
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

std::error_code writeFileReplacing(const std::string& path, std::string_view bytes, const std::string& temporarySuffix) {
    const std::string temporary = path + temporarySuffix;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return {errno, std::generic_category()};
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
#ifndef _WIN32
    written = written && fsync(fileno(file)) == 0;
#endif
    std::error_code error;
    if (!written) error = {errno ? errno : EIO, std::generic_category()};
    if (std::fclose(file) != 0 && !error) error = {errno ? errno : EIO, std::generic_category()};
    if (!error) std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
    return error;
}

}  // namespace rt
