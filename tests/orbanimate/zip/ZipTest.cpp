/*
 * Builds zip packages byte by byte and reads them back, with direct calls and with calls by name.
 * The package helper turns a list of Member records into headers and data, using put16 and put32
 * for the numbers and deflated for compressed contents. Reading has two stages: readZip returns
 * the entries, some still compressed, and unzip then inflates those in the same list. Refused
 * packages throw an rt::Error whose value is the message text.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "orbanimate/zip/Zip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

// One member written by hand: its local header (with the given flags and method), data and, when
// flag bit 3 is set, a data descriptor after the data.
struct Member {
    std::string name;
    std::string data;
    int method = 0;  // 0 stored, 8 DEFLATE
    // Written to the header unchanged. Bit 3 (8) moves the sizes and check sum behind the data,
    // and 0x800 marks a UTF-8 name.
    int flags = 0;
    // Raw bytes of the extra field, not checked here, so that a test can supply malformed ones.
    std::string extra;
};

// Writes the low byte first, as zip requires: 0x6000 becomes 00 60. Bits above the sixteenth are
// dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::string deflated(const std::string& data) {
    z_stream z{};
    // Negative window bits select raw DEFLATE without the zlib header and trailer, which is the
    // form zip members hold.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can reach, so a single deflate call with
    // Z_FINISH is enough.
    std::string out(deflateBound(&z, uLong(data.size())), '\0');
    // The cast only satisfies zlib's non-const pointer type; deflate does not write to its input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer from its upper bound down to the bytes really written.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The members' local headers, then an end-of-central-directory record (all the reader reads).
std::vector<uint8_t> package(const std::vector<Member>& members) {
    std::vector<uint8_t> out;
    for (const Member& m : members) {
        // Any method other than 8 leaves the data as it is, so the bzip2 case differs from a
        // stored member only in its header number.
        const std::string stored = m.method == 8 ? deflated(m.data) : m.data;
        // The check sum covers the original data, not the compressed form.
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), uInt(m.data.size())));
        const bool descriptor = m.flags & 8;
        put32(out, 0x04034B50);
        put16(out, 20);
        put16(out, uint32_t(m.flags));
        put16(out, uint32_t(m.method));
        // The hour sits above bit 11, and 12 << 11 is 0x6000.
        put16(out, 0x6000);  // 12:00:00
        // The year counts from 1980, so 44 means 2024; the month starts at bit 5 and the day takes
        // the low five bits.
        put16(out, (44u << 9) | (3u << 5) | 7u);  // 2024-03-07
        // With a descriptor these three fields are zero, so the reader cannot learn from the
        // header where the data ends.
        put32(out, descriptor ? 0 : crc);
        put32(out, descriptor ? 0 : uint32_t(stored.size()));
        put32(out, descriptor ? 0 : uint32_t(m.data.size()));
        put16(out, uint32_t(m.name.size()));
        put16(out, uint32_t(m.extra.size()));
        out.insert(out.end(), m.name.begin(), m.name.end());
        out.insert(out.end(), m.extra.begin(), m.extra.end());
        out.insert(out.end(), stored.begin(), stored.end());
        if (descriptor) {
            put32(out, 0x08074B50);
            put32(out, crc);
            put32(out, uint32_t(stored.size()));
            put32(out, uint32_t(m.data.size()));
        }
    }
    put32(out, 0x06054B50);
    // The record is 22 bytes long: the signature, then 18 zero bytes for its counts, offsets and
    // empty comment.
    out.resize(out.size() + 18, 0);
    return out;
}

std::string text(const ZipEntry& entry) { return std::string(entry.data->data.begin(), entry.data->data.end()); }

TEST(Zip, MembersAsReadAndInflated) {
    const std::string big(3000, 'x');
    // An Info-ZIP Unicode path: tag 0x7075, size 6, version 1, a check sum and the name "u".
    const std::string unicodePath("\x75\x70\x06\x00\x01\0\0\0\0u", 10);
    std::vector<ZipEntry> entries = Zip::readZip(package({{"a.txt", "plain", 0, 0, unicodePath},
                                                          {"dir/b.txt", big, 8},
                                                          {"c.txt", big + "c", 8, 8 | 0x800}}));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].compressed);
    ASSERT_EQ(entries[0].extraFields->items.size(), 1u);
    EXPECT_EQ(rt::getField(entries[0].extraFields->items[0], "name").toString(), "u");
    EXPECT_TRUE(entries[1].compressed);  // left for unzip
    // 3000 equal bytes shrink well, so the stored size must be below the original size until unzip
    // runs.
    EXPECT_LT(entries[1].dataSize, entries[1].fileSize);
    // A member with a data descriptor comes out of the reader inflated, its sizes and check sum
    // taken from the descriptor.
    EXPECT_FALSE(entries[2].compressed);
    EXPECT_EQ(text(entries[2]), big + "c");
    EXPECT_EQ(entries[2].dataSize, entries[2].fileSize);
    EXPECT_TRUE(entries[2].crc32.has_value());
    ASSERT_EQ(entries[2].extraFields->items.size(), 1u);  // the UTF-8 name marker
    // Kept to show afterwards that unzip leaves a stored member's bytes object in place and does
    // not replace it.
    const rt::Ref<rt::Bytes> plain = entries[0].data;
    Zip::unzip(entries);
    EXPECT_EQ(entries[0].data, plain);  // stored members stay as read
    EXPECT_EQ(text(entries[1]), big);
    EXPECT_FALSE(entries[1].compressed);
    EXPECT_EQ(entries[1].dataSize, 3000);

    EXPECT_TRUE(Zip::readZip(package({})).empty());  // only the end of the central directory
}

TEST(Zip, RefusedPackages) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> notZip = package({{"a", "x"}});
    // Spoils the first byte of the local header signature, the P of "PK".
    notZip[0] = 'Q';
    // Flags are reported in decimal, so 0x2000 appears as 8192. "abc" is too short for the
    // four-byte tag and size, and the other bad extra field claims 9 bytes where 2 remain.
    const Case cases[] = {
        {"encrypted", package({{"a", "x", 0, 1}}), "Unsupported flags 1"},
        {"unknown flag", package({{"a", "x", 0, 0x2000}}), "Unsupported flags 8192"},
        {"bzip2", package({{"a", "x", 12}}), "Unsupported compression 12"},
        {"short extra field", package({{"a", "x", 0, 0, "abc"}}), "Invalid extra fields data"},
        {"extra field past its block", package({{"a", "x", 0, 0, std::string("\x01\x00\x09\x00zz", 6)}}),
         "Invalid extra fields data"},
        {"not a header", notZip, "Invalid Zip Data"},
        {"climbing name", package({{"../a", "x"}}), "Zip: member name \"../a\" leaves the package"},
    };
    for (const Case& c : cases) {
        // The exception is caught by hand because its message is compared, not just the fact that
        // it was thrown.
        try {
            Zip::readZip(c.bytes);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const rt::Error& error) {
            EXPECT_EQ(error.value().toString(), c.error) << c.name;
        }
    }
}

// Scripts read a package by name: entries are records, and unzip completes the same list.
TEST(Zip, ByName) {
    const std::vector<uint8_t> bytes = package({{"a.txt", "plain"}, {"b.txt", std::string(500, 'b'), 8}});
    const rt::Value zipClass(rt::ClassInfo::byName("orbanimate.zip.Zip"));
    const rt::Value entries = rt::callMethod(zipClass, "readZip", std::vector<rt::Value>{rt::Value(rt::make<rt::Bytes>(bytes))});
    ASSERT_EQ(rt::deref(entries.asArray()).items.size(), 2u);
    // Taken before unzip runs, so the checks after it show that this same record was completed in
    // place.
    const rt::Value second = entries.asArray()->items[1];
    EXPECT_EQ(rt::getField(second, "fileName").toString(), "b.txt");
    EXPECT_TRUE(rt::getField(second, "compressed").toBool());
    EXPECT_NE(rt::getField(second, "fileTime").rawObject(), nullptr);
    const rt::Value same = rt::callMethod(zipClass, "unzip", std::vector<rt::Value>{entries});
    // unzip returns the list it was given, not a new one.
    EXPECT_EQ(same.rawObject(), entries.rawObject());
    EXPECT_FALSE(rt::getField(second, "compressed").toBool());
    EXPECT_EQ(rt::getField(second, "dataSize").toInt(), 500);
    EXPECT_EQ(rt::deref(rt::getField(second, "data").as<rt::Bytes>()).data.size(), 500u);

    // An instance reads header by header from its byte input.
    const rt::Value input = rt::ClassInfo::byName("haxe.io.BytesInput")->construct(
        std::vector<rt::Value>{rt::Value(rt::make<rt::Bytes>(bytes))});
    const rt::Value zip = rt::ClassInfo::byName("orbanimate.zip.Zip")->construct(std::vector<rt::Value>{input});
    // The instance keeps the very input object it was given, not a copy.
    EXPECT_EQ(rt::getField(zip, "i").rawObject(), input.rawObject());
    const rt::Value header = rt::callMethod(zip, "readEntryHeader", {});
    EXPECT_EQ(rt::getField(header, "fileName").toString(), "a.txt");
    // readEntryHeader stops at the header and leaves data null; the contents are not filled in by
    // this step.
    EXPECT_TRUE(rt::getField(header, "data").isNull());
    // Null, a text and a number are refused with an error where a bytes object is expected.
    for (const rt::Value& bad : {rt::Value(), rt::Value("x"), rt::Value(1e308)})
        EXPECT_THROW(rt::callMethod(zipClass, "readZip", std::vector<rt::Value>{bad}), rt::Error);
}

}  // namespace
