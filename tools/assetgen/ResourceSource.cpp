/*
 * Generates C++ source in one pass over the entries for the data blocks and a second for the
 * table. The number in each kData name ties a table row to its block, so both passes must use the
 * same order.
 */
#include "ResourceSource.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

void ResourceSource::write(const std::string& path, const std::vector<Entry>& entries) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << "// Made by tools/assetgen at build time: the program's embedded resources.\n"
           "#include \"platform/assets/ResourceTable.h\"\n\nnamespace platform {\n\nnamespace {\n\n";
    // Every byte as a hexadecimal escape in string literals: quick to compile even for large
    // blocks. The literal's closing NUL is not counted in the entry's length.
    char escape[5];
    for (size_t i = 0; i < entries.size(); ++i) {
        out << "constexpr char kData" << i << "[] =";
        const auto& bytes = entries[i].bytes;
        // An empty entry still needs a literal for its declaration to compile; its length in the
        // table is 0.
        if (bytes.empty()) out << " \"\"";
        for (size_t at = 0; at < bytes.size(); ++at) {
            if (at % 40 == 0) out << "\n    \"";
            // A hexadecimal escape takes in every hex digit that follows it, so it matters that
            // only a backslash or a quote comes next. Four characters and the NUL fill the buffer.
            std::snprintf(escape, sizeof escape, "\\x%02x", bytes[at]);
            out << escape;
            if (at % 40 == 39 || at + 1 == bytes.size()) out << '"';
        }
        out << ";\n\n";
    }
    out << "constexpr ResourceTable::Entry kEntries[] = {\n";
    for (size_t i = 0; i < entries.size(); ++i)
        out << "    {\"" << entries[i].name << "\", kData" << i << ", "
            << entries[i].bytes.size() << "},\n";
    out << "};\n\n}  // namespace\n\n"
           "std::span<const ResourceTable::Entry> ResourceTable::entries() { return kEntries; }\n\n"
           "}  // namespace platform\n";
    // A stream that has failed stays failed, so errors raised in the loops above still show here.
    if (!out) throw std::runtime_error("cannot write " + path);
}
