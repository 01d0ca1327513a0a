#pragma once

// A small atlas note skin written as files: a solid sheet and its Sparrow description with every
// lane's head ("<colour>0000", 40×40), middle ("<colour> hold piece0000", 10×10) and end
// ("<colour> hold end0000", 10×14) frames. Shared by the note tests and benchmarks.

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display/BitmapData.h"

// Writes `<path>.png` and `<path>.xml` (folders made as needed); the sheet is one colour.
inline void writeNoteSkin(const std::string& path, uint32_t color = 0xFFFF0000) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    platform::BitmapData(64, 64, true, color).savePng(path + ".png");
    std::string xml = "<TextureAtlas>";
    for (const char* c : {"purple", "blue", "green", "red"}) {
        const std::string lane = std::string("<SubTexture name=\"") + c;
        xml += lane + "0000\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>";
        xml += lane + " hold piece0000\" x=\"40\" y=\"0\" width=\"10\" height=\"10\"/>";
        xml += lane + " hold end0000\" x=\"50\" y=\"0\" width=\"10\" height=\"14\"/>";
    }
    std::ofstream(path + ".xml", std::ios::binary) << xml << "</TextureAtlas>";
}
