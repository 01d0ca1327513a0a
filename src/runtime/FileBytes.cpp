#include "runtime/FileBytes.h"

#include <cstdio>
#include <memory>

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

}  // namespace rt
