/*
 * Rewrites a TrueType font in memory under new names. rename reads the table directory, copies
 * each table, and has buildNameTable make the replacement for the name table. It then writes a new
 * directory and the padded tables in their old order, and last patches the checksum of the whole
 * file, which depends on every other byte. Numbers in the format are big-endian, and reads past
 * the end throw.
 */
#include "FontNamer.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace {

uint16_t read16(const std::vector<uint8_t>& d, size_t at) {
    if (at + 2 > d.size()) throw std::runtime_error("truncated font");
    return uint16_t(d[at] << 8 | d[at + 1]);
}
uint32_t read32(const std::vector<uint8_t>& d, size_t at) { return uint32_t(read16(d, at)) << 16 | read16(d, at + 2); }
void put16(std::vector<uint8_t>& d, uint16_t v) { d.insert(d.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void put32(std::vector<uint8_t>& d, uint32_t v) { put16(d, uint16_t(v >> 16)), put16(d, uint16_t(v)); }
void set32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = uint8_t(v >> (24 - 8 * i));
}

// Adds big-endian 32-bit words, wrapping on overflow. A short last word is filled with zeros,
// matching the padding rename writes: 00 00 00 01 02 sums to 0x02000001.
uint32_t checksum(const std::vector<uint8_t>& d, size_t at, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? d[at + i + k] : 0);
        sum += word;
    }
    return sum;
}

struct NameRecord {
    uint16_t platform, encoding, language, id;
    std::vector<uint8_t> text;
};

std::vector<uint8_t> buildNameTable(const std::vector<uint8_t>& font, size_t at, size_t length,
                                    const FontNamer::Names& names) {
    // Works on a copy of the table so that its inner offsets count from 0 and are checked against
    // the table's own end. The caller has already checked the range.
    const std::vector<uint8_t> old(font.begin() + long(at), font.begin() + long(at + length));
    const uint16_t count = read16(old, 2), stringOffset = read16(old, 4);
    std::vector<NameRecord> records;
    // Keep copyright, licence and the like; the naming records are replaced.
    constexpr uint16_t kReplaced[] = {1, 2, 3, 4, 6, 16, 17, 18, 21, 22};
    for (uint16_t i = 0; i < count; ++i) {
        const size_t r = 6 + size_t(i) * 12;
        NameRecord rec{read16(old, r), read16(old, r + 2), read16(old, r + 4), read16(old, r + 6), {}};
        // Ids 16, 17, 18, 21 and 22 get no successor below. Programs that prefer the typographic
        // family in 16 over id 1 would otherwise still show the old name.
        if (std::find(std::begin(kReplaced), std::end(kReplaced), rec.id) != std::end(kReplaced)) continue;
        const size_t len = read16(old, r + 8), off = stringOffset + size_t(read16(old, r + 10));
        if (off + len > old.size()) throw std::runtime_error("bad name record");
        rec.text.assign(old.begin() + long(off), old.begin() + long(off + len));
        records.push_back(std::move(rec));
    }
    const std::pair<uint16_t, const std::string*> ours[] = {
        {1, &names.family}, {2, &names.style}, {3, &names.full}, {4, &names.full}, {6, &names.postScript}};
    // Each name is written twice, as single bytes for Macintosh and as big-endian UTF-16 for
    // Windows, where 'A' becomes 00 41.
    for (auto [id, text] : ours) {
        records.push_back({1, 0, 0, id, std::vector<uint8_t>(text->begin(), text->end())});
        std::vector<uint8_t> utf16;
        for (unsigned char ch : *text) utf16.insert(utf16.end(), {0, ch});  // names are ASCII
        records.push_back({3, 1, 0x409, id, utf16});
    }
    // The format requires the records in this order, and the kept ones are mixed with the new ones
    // here.
    std::sort(records.begin(), records.end(), [](const NameRecord& a, const NameRecord& b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
    });
    std::vector<uint8_t> table, strings;
    put16(table, 0);
    put16(table, uint16_t(records.size()));
    // The texts start right after the 6-byte header and the 12-byte records: at 126 for 10
    // records.
    put16(table, uint16_t(6 + 12 * records.size()));
    for (const NameRecord& rec : records) {
        // The offset is the size of strings before this text is appended, so the append has to
        // come after.
        for (uint16_t v : {rec.platform, rec.encoding, rec.language, rec.id, uint16_t(rec.text.size()),
                           uint16_t(strings.size())})
            put16(table, v);
        strings.insert(strings.end(), rec.text.begin(), rec.text.end());
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

}  // namespace

std::vector<uint8_t> FontNamer::rename(const std::vector<uint8_t>& font, const Names& names) {
    const uint32_t version = read32(font, 0);
    // OpenType fonts with CFF outlines and font collections start with other tags and are refused.
    if (version != 0x00010000 && version != 0x74727565) throw std::runtime_error("not a TrueType font");
    const uint16_t numTables = read16(font, 4);
    struct Table {
        uint32_t tag;
        std::vector<uint8_t> data;
    };
    std::vector<Table> tables;
    for (uint16_t i = 0; i < numTables; ++i) {
        const size_t r = 12 + size_t(i) * 16;
        const uint32_t tag = read32(font, r), offset = read32(font, r + 8), length = read32(font, r + 12);
        // Added as size_t, so that on a 64-bit platform a huge offset and length cannot wrap round
        // and pass.
        if (size_t(offset) + length > font.size()) throw std::runtime_error("bad table record");
        tables.push_back({tag, tag == 0x6E616D65 /* name */
                                   ? buildNameTable(font, offset, length, names)
                                   : std::vector<uint8_t>(font.begin() + offset, font.begin() + offset + length)});
    }

    // The header can be copied unchanged because its search fields depend only on the number of
    // tables, which stays the same.
    std::vector<uint8_t> out(font.begin(), font.begin() + 12);
    size_t offset = 12 + size_t(numTables) * 16;
    std::vector<uint8_t> body;
    size_t headAt = 0;
    for (Table& t : tables) {
        if (t.tag == 0x68656164 /* head */) {
            set32(t.data, 8, 0);  // checkSumAdjustment counts as 0 while summing
            // The table's position in the finished file, kept for the patch at the end.
            headAt = offset + body.size();
        }
        put32(out, t.tag);
        put32(out, checksum(t.data, 0, t.data.size()));
        put32(out, uint32_t(offset + body.size()));
        put32(out, uint32_t(t.data.size()));
        body.insert(body.end(), t.data.begin(), t.data.end());
        // Tables start on multiples of four, so 10 bytes are padded to 12. The directory entry
        // above already holds the unpadded length.
        body.resize((body.size() + 3) & ~size_t(3), 0);
    }
    out.insert(out.end(), body.begin(), body.end());
    // Makes the sum over the whole file come to 0xB1B0AFBA, as the format asks. The field is still
    // 0 while summing, and headAt is 0 only without a head table, since table data starts after
    // the header.
    if (headAt) set32(out, headAt + 8, 0xB1B0AFBA - checksum(out, 0, out.size()));
    return out;
}
