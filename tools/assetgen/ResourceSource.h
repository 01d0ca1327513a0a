#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the C++ source of the program's resource table: one constant byte block per entry and
// the table of names, lengths and blocks that platform::ResourceTable reads.
class ResourceSource {
public:
    struct Entry {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    static void write(const std::string& path, const std::vector<Entry>& entries);
};
