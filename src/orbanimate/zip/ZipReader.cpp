/*
 * Walks the local headers of a zip package from the input's current position and gathers the
 * members up to the central directory. Each step consumes bytes, so the calls must follow the
 * order of the format. The header step leaves its flags in a field that the reading loop needs to
 * choose how the data is taken. Members whose sizes follow their data are inflated at once,
 * because the end of the stream is the way to find where they stop; other data is copied as
 * stored.
 */
#include "orbanimate/zip/ZipReader.h"

#include <algorithm>
#include <ctime>

#include "orbanimate/zip/Zip.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

namespace {

constexpr uint32_t LOCAL_HEADER = 0x04034B50, CENTRAL_DIRECTORY = 0x02014B50, END_OF_DIRECTORY = 0x06054B50,
                   DESCRIPTOR = 0x08074B50;
// The general-purpose flags a member may carry: compression options (bits 1, 2), sizes in a data
// descriptor (bit 3) and a UTF-8 name (bit 11).
constexpr int32_t KNOWN_FLAGS = 0x080E, DATA_DESCRIPTOR = 0x0008, UTF8_NAME = 0x0800;
// The extra field of an Info-ZIP Unicode path.
constexpr int32_t UNICODE_PATH = 0x7075;

[[noreturn]] void refuse(const std::string& message) { throw rt::Error(rt::Value(message)); }

rt::Ref<rt::Bytes> bytesOf(std::span<const uint8_t> data) {
    return rt::make<rt::Bytes>(std::vector<uint8_t>(data.begin(), data.end()));
}

}  // namespace

ZipReader::ZipReader(rt::Ref<rt::BytesInput> input) : i_(std::move(input)) { rt::deref(i_); }

std::optional<ZipEntry> ZipReader::readEntryHeader() {
    const uint32_t signature = uint32_t(i_->readInt32());
    // Either signature ends the walk; an empty package has no central directory entries and starts
    // with the end record.
    if (signature == CENTRAL_DIRECTORY || signature == END_OF_DIRECTORY) return std::nullopt;
    if (signature != LOCAL_HEADER) refuse("Invalid Zip Data");
    i_->readUInt16();  // the version needed
    flags_ = i_->readUInt16();
    // Encrypted members are refused here too, as their flag, bit 0, is not among the known ones.
    if (flags_ & ~KNOWN_FLAGS) refuse("Unsupported flags " + std::to_string(flags_));
    const int32_t method = i_->readUInt16();
    if (method != 0 && method != 8) refuse("Unsupported compression " + std::to_string(method));
    ZipEntry entry;
    entry.compressed = method == 8;
    entry.fileTime = readZipDate();
    const uint32_t crc = uint32_t(i_->readInt32());
    // Going through uint32_t keeps a size of 2 GiB or more positive when it is widened to 64 bits.
    entry.dataSize = uint32_t(i_->readInt32());
    entry.fileSize = uint32_t(i_->readInt32());
    const int32_t nameLength = i_->readUInt16(), extraLength = i_->readUInt16();
    entry.fileName = i_->readString(nameLength);
    entry.extraFields = readExtraFields(extraLength);
    if (flags_ & UTF8_NAME) {
        auto marker = rt::make<rt::Record>();
        marker->set("utf8", rt::Value(true));
        entry.extraFields->items.emplace_back(marker);
    }
    // With a data descriptor the real check sum comes after the data, so it stays unset until
    // `read` fills it in.
    if (!(flags_ & DATA_DESCRIPTOR)) entry.crc32 = crc;
    return entry;
}

rt::Ref<rt::Array> ZipReader::readExtraFields(int32_t length) {
    auto fields = rt::make<rt::Array>();
    while (length > 0) {
        if (length < 4) refuse("Invalid extra fields data");
        const int32_t tag = i_->readUInt16(), size = i_->readUInt16();
        // `length` is what remains of the block, and a field costs its four header bytes plus its
        // data. A field of size 5 in a block of 9 leaves 0 and ends the loop; a size of 6 is
        // refused.
        if (length - 4 < size) refuse("Invalid extra fields data");
        length -= 4 + size;
        auto field = rt::make<rt::Record>();
        // A look ahead that consumes nothing, cut to the bytes that remain because first() must
        // not go past the span.
        const std::span<const uint8_t> data = i_->rest().first(std::min<size_t>(size_t(size), i_->rest().size()));
        // One version byte and four of check sum come before the name, hence the minimum of 5: a
        // field of size 12 holds a name of 7 bytes.
        if (tag == UNICODE_PATH && size >= 5 && !data.empty() && data[0] == 1) {
            i_->readByte();
            field->set("crc", rt::Value(i_->readInt32()));
            field->set("name", rt::Value(i_->readString(size - 5)));
        } else {
            field->set("tag", rt::Value(tag));
            field->set("bytes", rt::Value(bytesOf(data)));
            i_->skip(size);
        }
        fields->items.emplace_back(field);
    }
    return fields;
}

// Unpacks two 16-bit words, time before date. A time word of 27503 splits into 13, 27 and 15,
// which is 13:27:30 since seconds are stored halved.
double ZipReader::readZipDate() {
    const int32_t time = i_->readUInt16(), date = i_->readUInt16();
    std::tm local{};
    local.tm_hour = (time >> 11) & 31;
    local.tm_min = (time >> 5) & 63;
    local.tm_sec = (time & 31) << 1;
    // The stored year counts from 1980 and tm_year from 1900; the stored month starts at 1 and
    // tm_mon at 0.
    local.tm_year = (date >> 9) + 80;
    local.tm_mon = ((date >> 5) & 15) - 1;
    local.tm_mday = date & 31;
    // Lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    return double(std::mktime(&local)) * 1000.0;
}

std::vector<ZipEntry> ZipReader::read() {
    std::vector<ZipEntry> entries;
    while (std::optional<ZipEntry> entry = readEntryHeader()) {
        if (!Zip::isSafeName(entry->fileName)) Zip::fail("member name \"" + entry->fileName + "\" leaves the package");
        // Taken from the header just read; the next header overwrites the field.
        const bool descriptor = flags_ & DATA_DESCRIPTOR;
        if (descriptor && entry->compressed) {
            size_t consumed = 0;
            // The limit is the smaller of the member cap and what the total still allows: after
            // 400 MiB have been inflated, 112 MiB remain.
            entry->data = Zip::inflate(i_->rest(), std::min(Zip::MAX_ENTRY_SIZE, Zip::MAX_TOTAL_SIZE - inflated_),
                                       entry->fileName, &consumed);
            i_->skip(int32_t(consumed));
            inflated_ += int64_t(entry->data->data.size());
            entry->compressed = false;
        } else {
            // The input counts in 32-bit Ints, so the size is capped first, and require comes
            // before first(), which needs that many bytes to be there.
            const int32_t size = int32_t(std::min<int64_t>(entry->dataSize, INT32_MAX));
            i_->require(size);
            entry->data = bytesOf(i_->rest().first(size_t(size)));
            i_->skip(size);
        }
        if (descriptor) {
            uint32_t crc = uint32_t(i_->readInt32());
            // The descriptor's signature is optional, so the first word is either that or already
            // the check sum.
            if (crc == DESCRIPTOR) crc = uint32_t(i_->readInt32());
            entry->crc32 = crc;
            i_->readInt32();  // the compressed size
            const int64_t size = uint32_t(i_->readInt32());
            if (!entry->compressed) {
                // The header's sizes need not be filled in for such a member, so the descriptor's
                // size is compared with the bytes actually held and then stored in both fields, as
                // unzip expects of plain data.
                if (size != int64_t(entry->data->data.size()))
                    Zip::fail("member \"" + entry->fileName + "\" is damaged: its data descriptor gives another size");
                entry->fileSize = entry->dataSize = size;
            }
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

RT_REFLECT(ZipReader, "orbanimate.zip.ZipReader", rt::Object) {}
