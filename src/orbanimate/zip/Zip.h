#pragma once

#include <span>
#include <string>
#include <vector>

#include "orbanimate/zip/ZipReader.h"

// A zip package read from memory: the local headers through ZipReader, the members' data
// inflated by `unzip`. Names that climb out of the package ("..") or are absolute are refused,
// and no member inflates past what its sizes declare or past the caps below, so a package cannot
// make the reader allocate more than it admits to. Failures raise rt::Error with the reason.
class Zip : public rt::Object {
    RT_CLASS(Zip);

public:
    // The largest member read; bigger ones are refused before anything is allocated.
    static constexpr int64_t MAX_ENTRY_SIZE = int64_t(256) << 20;
    // The most all members together may inflate to.
    static constexpr int64_t MAX_TOTAL_SIZE = int64_t(512) << 20;
    // DEFLATE cannot expand data more than this many times; a larger declared size is a lie.
    static constexpr int64_t MAX_DEFLATE_RATIO = 1032;

    explicit Zip(rt::Ref<rt::BytesInput> input);

    rt::Ref<rt::BytesInput> i;
    rt::Ref<ZipReader> reader;

    // Every member of the bytes, in file order, as read (compressed data stays compressed).
    static std::vector<ZipEntry> readZip(std::span<const uint8_t> bytes);
    // Inflates the compressed members in place; a member whose data does not match its sizes or
    // its check sum is refused as damaged.
    static void unzip(std::vector<ZipEntry>& entries);
    // Whether the path names a package: its file name's extension is "zip".
    static bool isPackagePath(const std::string& path);
    // Whether a member name stays inside the package.
    static bool isSafeName(const std::string& name);

    // Raw DEFLATE data inflated, at most `limit` bytes; sets `consumed` to the input used when the
    // stream ends. A stream that is broken, or longer than the limit, is refused.
    static rt::Ref<rt::Bytes> inflate(std::span<const uint8_t> input, int64_t limit, const std::string& name,
                                      size_t* consumed = nullptr);
    // Throws the reason a member is refused.
    [[noreturn]] static void fail(const std::string& message);

    // The entries as the records scripts see, and back.
    static rt::Ref<rt::Array> toRecords(const std::vector<ZipEntry>& entries);
    static std::vector<ZipEntry> fromRecords(const rt::Value& records);
};
