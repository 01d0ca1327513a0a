#include "orbanimate/zip/Zip.h"

#include <zip.h>

#include <memory>

#include "runtime/Error.h"

namespace {

[[noreturn]] void fail(const std::string& message) { throw rt::Error(rt::Value("Zip: " + message)); }

std::string libzipMessage(zip_error_t* error) {
    const std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

bool Zip::isPackagePath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    return dot != std::string::npos && file.substr(dot + 1) == "zip";
}

bool Zip::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find_first_of("/\\", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

std::vector<ZipEntry> Zip::readZip(std::span<const uint8_t> bytes) {
    if (bytes.empty()) fail("not a valid package: it is empty");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) fail("cannot read the package: " + libzipMessage(&error));
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_source_free(source);
        fail("not a valid package: " + libzipMessage(&error));
    }
    zip_error_fini(&error);

    std::vector<ZipEntry> entries;
    int64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            fail(std::string("cannot read member ") + std::to_string(i) + ": " + zip_strerror(archive.get()));
        const std::string name = stat.valid & ZIP_STAT_NAME ? stat.name : "";
        if (!isSafeName(name)) fail("member name \"" + name + "\" leaves the package");
        if (!name.empty() && name.back() == '/') continue;
        const bool sized = (stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_COMP_SIZE);
        if (!sized || stat.comp_size > bytes.size() || stat.size > static_cast<zip_uint64_t>(MAX_ENTRY_SIZE) ||
            (stat.comp_method == ZIP_CM_STORE && stat.comp_size != stat.size) ||
            stat.size > (stat.comp_size + 1) * static_cast<zip_uint64_t>(MAX_DEFLATE_RATIO))
            fail("member \"" + name + "\" has sizes that do not fit the package");
        total += static_cast<int64_t>(stat.size);
        if (total > MAX_TOTAL_SIZE) fail("the members inflate to more than the reader takes");

        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) fail("cannot open member \"" + name + "\": " + zip_strerror(archive.get()));
        ZipEntry entry;
        entry.fileName = name;
        entry.fileSize = static_cast<int64_t>(stat.size);
        entry.dataSize = entry.fileSize;
        if (stat.valid & ZIP_STAT_CRC) entry.crc32 = stat.crc;
        entry.data = rt::make<rt::Bytes>(std::vector<uint8_t>(stat.size));
        const zip_int64_t read = stat.size == 0 ? 0 : zip_fread(file.get(), entry.data->data.data(), stat.size);
        uint8_t extra = 0;
        if (read != static_cast<zip_int64_t>(stat.size) || zip_fread(file.get(), &extra, 1) != 0)
            fail("member \"" + name + "\" is damaged: " + zip_file_strerror(file.get()));
        entries.push_back(std::move(entry));
    }
    return entries;
}
