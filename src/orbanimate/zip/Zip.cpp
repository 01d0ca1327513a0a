/*
 * Reads zip members from memory, inflates them under size limits and converts them to and from
 * script records. Headers and raw data come from ZipReader, which in turn calls the name check and
 * the inflater here when a member's size is not known in advance. Members that are still
 * compressed afterwards need a call to unzip, which also compares sizes and check sums. Failures
 * of these checks are thrown, so a caller gets no partial result from a read.
 */
#include "orbanimate/zip/Zip.h"

#include <zlib.h>

#include <algorithm>

#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

namespace {

// A size as scripts see it: an Int while it fits one.
rt::Value sizeValue(int64_t size) {
    // A size past the Int range becomes a Float instead of wrapping to a negative number.
    return size <= INT32_MAX && size >= INT32_MIN ? rt::Value(int32_t(size)) : rt::Value(double(size));
}

bool truthy(const rt::Value& value) { return value.isBool() ? value.toBool() : value.isNumber() && value.toFloat() != 0; }

rt::Value recordOf(const ZipEntry& entry) {
    auto record = rt::make<rt::Record>();
    record->set("fileName", rt::Value(entry.fileName));
    record->set("fileSize", sizeValue(entry.fileSize));
    record->set("fileTime", rt::Value(rt::make<rt::Date>(entry.fileTime)));
    record->set("compressed", rt::Value(entry.compressed));
    record->set("dataSize", sizeValue(entry.dataSize));
    record->set("data", rt::Value(entry.data));
    // The check sum's 32 bits are kept in a signed Int, so 0xFFFFFFFF shows as -1; entryOf casts
    // it back to the same bits. Null stands for no check sum.
    record->set("crc32", entry.crc32 ? rt::Value(int32_t(*entry.crc32)) : rt::Value());
    record->set("extraFields", rt::Value(entry.extraFields));
    return rt::Value(record);
}

ZipEntry entryOf(const rt::Value& record) {
    ZipEntry entry;
    entry.fileName = rt::getField(record, "fileName").toString();
    // Clamped before the cast, because casting a double outside the int64 range is undefined. A
    // size below -1 becomes -1, which no data length matches, so unzip refuses it.
    entry.fileSize = int64_t(std::clamp(rt::getField(record, "fileSize").toFloat(), -1.0, double(INT64_MAX / 2)));
    if (const auto* time = rt::getField(record, "fileTime").as<rt::Date>()) entry.fileTime = time->getTime();
    entry.compressed = truthy(rt::getField(record, "compressed"));
    entry.dataSize = int64_t(std::clamp(rt::getField(record, "dataSize").toFloat(), -1.0, double(INT64_MAX / 2)));
    entry.data = rt::Ref<rt::Bytes>(rt::getField(record, "data").as<rt::Bytes>());
    // Anything but a number leaves the check sum unset, and unzip then skips that comparison.
    if (const rt::Value crc = rt::getField(record, "crc32"); crc.isNumber()) entry.crc32 = uint32_t(crc.toInt());
    if (auto* fields = rt::getField(record, "extraFields").asArray()) entry.extraFields = rt::Ref<rt::Array>(fields);
    return entry;
}

// Ends the inflater on every way out.
struct Inflater {
    z_stream stream{};
    Inflater() {
        // Negative window bits select raw DEFLATE, as zip members carry no zlib header or trailer.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) Zip::fail("cannot start inflating");
    }
    ~Inflater() { inflateEnd(&stream); }
};

}  // namespace

void Zip::fail(const std::string& message) { throw rt::Error(rt::Value("Zip: " + message)); }

// The reader is made from the member `i`, as `input` has been moved from by then; this relies on
// `i` being declared before `reader`. Both refer to one input and so share its read position.
Zip::Zip(rt::Ref<rt::BytesInput> input) : i(std::move(input)), reader(rt::make<ZipReader>(i)) {}

// The comparison is exact: "a/pack.zip" matches, while "pack.ZIP", "zip" and "pack.zip/a" do not.
bool Zip::isPackagePath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    return dot != std::string::npos && file.substr(dot + 1) == "zip";
}

// Both slashes count as separators whatever the platform, and a colon in second place is refused
// as a drive prefix. Only a whole part of ".." is refused: "a/../b" fails, "a/..b" passes.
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
    // The bytes are copied, so the input does not depend on the caller's buffer staying alive.
    auto input = rt::make<rt::BytesInput>(rt::make<rt::Bytes>(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    return ZipReader(input).read();
}

rt::Ref<rt::Bytes> Zip::inflate(std::span<const uint8_t> input, int64_t limit, const std::string& name,
                                size_t* consumed) {
    Inflater inflater;
    z_stream& z = inflater.stream;
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = uInt(std::min<size_t>(input.size(), UINT32_MAX));
    std::vector<uint8_t> out;
    for (;;) {
        // One byte of room past the limit tells a stream that goes on from one that ends there.
        const size_t used = out.size();
        // Grows by at most 64 KiB a round. With a limit of 100 the buffer stops at 101 bytes: a
        // stream of exactly 100 can end, one that fills the last byte is refused below.
        out.resize(size_t(std::min<int64_t>(int64_t(used) + 65536, limit + 1)));
        z.next_out = out.data() + used;
        z.avail_out = uInt(out.size() - used);
        const int status = ::inflate(&z, Z_NO_FLUSH);
        // Cut back to the bytes written, so that the next round continues right behind them.
        out.resize(out.size() - z.avail_out);
        // Tested before the end of the stream, so a stream that ends one byte past the limit is
        // refused as well.
        if (int64_t(out.size()) > limit) fail("member \"" + name + "\" inflates past its declared size");
        if (status == Z_STREAM_END) break;
        // Input that runs out early also lands here: zlib then reports that it can make no
        // progress, which keeps the loop from spinning.
        if (status != Z_OK) fail("member \"" + name + "\" is damaged: its compressed data is broken");
    }
    if (consumed) *consumed = input.size() - z.avail_in;
    return rt::make<rt::Bytes>(std::move(out));
}

void Zip::unzip(std::vector<ZipEntry>& entries) {
    int64_t total = 0;
    for (ZipEntry& entry : entries) {
        const std::span<const uint8_t> data = entry.data ? std::span<const uint8_t>(entry.data->data) : std::span<const uint8_t>();
        if (entry.compressed) {
            // The declared size is tested before inflating. Ten bytes of data may declare at most
            // 11 × 1032 = 11352; the added one keeps the bound above zero for empty data.
            if (entry.fileSize < 0 || entry.fileSize > MAX_ENTRY_SIZE ||
                entry.fileSize > (int64_t(data.size()) + 1) * MAX_DEFLATE_RATIO)
                fail("member \"" + entry.fileName + "\" has sizes that do not fit the package");
            // Counts declared sizes ahead of the work, so the sum is refused before the member
            // that exceeds it is inflated.
            total += entry.fileSize;
            if (total > MAX_TOTAL_SIZE) fail("the members inflate to more than the reader takes");
            entry.data = inflate(data, entry.fileSize, entry.fileName);
            // The inflater enforces only the upper limit; a stream that ends short is caught here.
            if (int64_t(entry.data->data.size()) != entry.fileSize)
                fail("member \"" + entry.fileName + "\" is damaged: it inflates to another size");
            // Marked as plain data with matching sizes, so a second call just checks the member
            // again.
            entry.compressed = false;
            entry.dataSize = entry.fileSize;
        } else if (int64_t(data.size()) != entry.fileSize) {
            fail("member \"" + entry.fileName + "\" has sizes that do not fit the package");
        }
        // The check sum is compared too, so that a damaged package is refused, not half read.
        const std::vector<uint8_t>& inflated = rt::deref(entry.data).data;
        if (entry.crc32 && uint32_t(crc32(0, inflated.data(), uInt(inflated.size()))) != *entry.crc32)
            fail("member \"" + entry.fileName + "\" is damaged: its check sum does not match");
    }
}

rt::Ref<rt::Array> Zip::toRecords(const std::vector<ZipEntry>& entries) {
    auto list = rt::make<rt::Array>();
    for (const ZipEntry& entry : entries) list->items.push_back(recordOf(entry));
    return list;
}

std::vector<ZipEntry> Zip::fromRecords(const rt::Value& records) {
    std::vector<ZipEntry> entries;
    // A value that is no array gives an empty list, and items that are no records are dropped.
    if (const rt::Array* list = records.asArray())
        for (const rt::Value& record : list->items)
            if (record.asRecord()) entries.push_back(entryOf(record));
    return entries;
}

RT_REFLECT(Zip, "orbanimate.zip.Zip", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<Zip>(rt::Ref<rt::BytesInput>(&rt::deref(a.object<rt::BytesInput>(0)))); });
    r.field("i", &Zip::i);
    r.field("reader", &Zip::reader);
    r.method("read", [](Zip* zip) { return Zip::toRecords(zip->reader->read()); });
    r.method("readEntryHeader", [](Zip* zip) {
        const std::optional<ZipEntry> entry = zip->reader->readEntryHeader();
        return entry ? recordOf(*entry) : rt::Value();
    });
    r.method("readExtraFields", [](Zip* zip, int32_t length) { return zip->reader->readExtraFields(length); });
    r.method("readZipDate", [](Zip* zip) { return rt::make<rt::Date>(zip->reader->readZipDate()); });
    r.staticMethod("readZip", [](rt::Value bytes) { return Zip::toRecords(Zip::readZip(rt::deref(bytes.as<rt::Bytes>()).data)); });
    // Inflates the compressed entries of the list in place and returns the list itself.
    r.staticMethod("unzip", [](rt::Value entries) {
        const rt::Array& list = rt::deref(entries.asArray());
        for (const rt::Value& record : list.items) {
            if (!record.asRecord()) continue;
            // The work is done on a converted copy and written back afterwards. If unzip throws,
            // this record keeps its old fields, while those before it stay inflated.
            std::vector<ZipEntry> one{entryOf(record)};
            if (!one[0].compressed) continue;
            Zip::unzip(one);
            rt::setField(record, "data", rt::Value(one[0].data));
            rt::setField(record, "compressed", rt::Value(false));
            rt::setField(record, "dataSize", sizeValue(one[0].dataSize));
        }
        return entries;
    });
}
