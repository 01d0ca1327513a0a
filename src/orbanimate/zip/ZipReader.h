#pragma once

#include <optional>
#include <vector>

#include "orbanimate/zip/ZipEntry.h"
#include "runtime/BytesInput.h"
#include "runtime/Reflect.h"

// Reads a zip package's local headers in file order, up to its central directory. Every read
// goes through the checked byte input, so a short package raises its end-of-data error; a member
// written with a data descriptor is inflated straight from the input, no larger than a member
// may be.
class ZipReader : public rt::Object {
    RT_CLASS(ZipReader);

public:
    explicit ZipReader(rt::Ref<rt::BytesInput> input);

    // Every member, in file order.
    std::vector<ZipEntry> read();
    // The next local header, its data not read; none at the central directory or its end.
    std::optional<ZipEntry> readEntryHeader();
    rt::Ref<rt::Array> readExtraFields(int32_t length);
    // An MS-DOS time and date pair, as local time in milliseconds since the epoch.
    double readZipDate();

private:
    rt::Ref<rt::BytesInput> i_;
    // Bytes inflated so far from members with a data descriptor.
    int64_t inflated_ = 0;
    // The flags of the header read last.
    int32_t flags_ = 0;
};
