#pragma once

// A small texture atlas written by the test into a temporary folder and served by an asset
// library "atlas": a 4×2 sheet (left half red, right half blue) cut into the sprites "red" and
// "blue", and an animation whose main symbol shows the symbol "box" (red on its frame 0, blue
// on frame 1) four times its size at the origin: frames 0-1 plain under the label "start",
// frames 2-3 tinted green by half under the label "tinted". Ten frames a second.
//
// Sprites draw as in SpriteFixture: tile rendering to one 64×48 camera, `window` for reading
// frames back.

#include <gtest/gtest.h>

#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../orb/sprite/SpriteFixture.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"

class AtlasFixture : public SpriteFixture {
protected:
    // The animation file with every key in its short form, or in its long form.
    static std::string animationJson(bool longKeys) {
        const auto k = [longKeys](const char* shortKey, const char* longKey) {
            return std::string("\"") + (longKeys ? longKey : shortKey) + "\"";
        };
        const std::string scale4 = "[4,0,0,0, 0,4,0,0, 0,0,1,0, 0,0,0,1]";
        const auto instance = [&](const std::string& color) {
            return "{" + k("SI", "SYMBOL_Instance") + ":{" + k("SN", "SYMBOL_name") + ":\"box\"," +
                   k("IN", "Instance_Name") + ":\"\"," + k("ST", "symbolType") + ":\"G\"," + k("FF", "firstFrame") +
                   ":0," + k("LP", "loop") + ":\"LP\"," + k("TRP", "transformationPoint") + ":{\"x\":0,\"y\":0}," +
                   k("M3D", "Matrix3D") + ":" + scale4 + "}}" + color;
        };
        const auto keyframe = [&](int index, const char* name, const std::string& color, const std::string& elements) {
            return "{" + k("N", "name") + ":\"" + name + "\"," + k("I", "index") + ":" + std::to_string(index) + "," +
                   k("DU", "duration") + ":2," + color + k("E", "elements") + ":[" + elements + "]}";
        };
        const auto sprite = [&](int index, const char* name) {
            return "{" + k("I", "index") + ":" + std::to_string(index) + "," + k("DU", "duration") + ":1," +
                   k("E", "elements") + ":[{" + k("ASI", "ATLAS_SPRITE_instance") + ":{" + k("N", "name") + ":\"" +
                   name + "\"," + k("POS", "Position") + ":{\"x\":0,\"y\":0}}}]}";
        };
        const std::string tint = k("C", "color") + ":{" + k("M", "mode") + ":\"T\"," + k("TC", "tintColor") +
                                 ":\"#00FF00\"," + k("TM", "tintMultiplier") + ":0.5},";
        return "{" + k("AN", "ANIMATION") + ":{" + k("N", "name") + ":\"Stage\"," + k("SN", "SYMBOL_name") +
               ":\"main\"," + k("TL", "TIMELINE") + ":{" + k("L", "LAYERS") + ":[{" + k("LN", "Layer_name") +
               ":\"L\"," + k("FR", "Frames") + ":[" + keyframe(0, "start", "", instance("")) + "," +
               keyframe(2, "tinted", tint, instance("")) + "]}]}}," + k("SD", "SYMBOL_DICTIONARY") + ":{" +
               k("S", "Symbols") + ":[{" + k("SN", "SYMBOL_name") + ":\"box\"," + k("TL", "TIMELINE") + ":{" +
               k("L", "LAYERS") + ":[{" + k("LN", "Layer_name") + ":\"sprites\"," + k("FR", "Frames") + ":[" +
               sprite(0, "red") + "," + sprite(1, "blue") + "]}]}}]}," + k("MD", "metadata") + ":{" +
               k("FRT", "framerate") + ":10}}";
    }
    static std::string spriteMapJson() {
        return R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":"red","x":0,"y":0,"w":2,"h":2,"rotated":false}},)"
               R"({"SPRITE":{"name":"blue","x":2,"y":0,"w":2,"h":2,"rotated":false}}]},)"
               R"("meta":{"image":"sheet.png","size":{"w":4,"h":2}}})";
    }
    static std::vector<uint8_t> sheetPng(const std::filesystem::path& scratch) {
        auto sheet = rt::make<platform::BitmapData>(4, 2, true, 0xFFFF0000);
        sheet->fillRect({2, 0, 2, 2}, 0xFF0000FF);
        sheet->savePng(scratch.string());
        std::ifstream in(scratch, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A zip package of the named members, stored or compressed.
    static std::vector<uint8_t> zipPackage(const std::vector<std::pair<std::string, std::string>>& members) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
        zip_source_keep(buffer);
        zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
        for (const auto& [name, data] : members) {
            void* copy = malloc(data.size());
            std::memcpy(copy, data.data(), data.size());
            zip_source_t* member = zip_source_buffer(archive, copy, data.size(), 1);
            zip_file_add(archive, name.c_str(), member, ZIP_FL_ENC_UTF_8);
        }
        zip_close(archive);
        zip_source_open(buffer);
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
        zip_source_close(buffer);
        zip_source_free(buffer);
        return bytes;
    }

    void SetUp() override {
        SpriteFixture::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("atlas-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::vector<uint8_t> png = sheetPng(folder / "scratch.png");
        const std::string sheet(png.begin(), png.end());
        for (const char* form : {"short", "long"}) {
            write(std::string(form) + "/Animation.json", animationJson(std::string(form) == "long"));
            write(std::string(form) + "/spritemap.json", spriteMapJson());
            write(std::string(form) + "/sheet.png", sheet);
        }
        const std::vector<uint8_t> package = zipPackage(
            {{"Animation.json", animationJson(false)}, {"spritemap.json", spriteMapJson()}, {"sheet.png", sheet}});
        write("package.zip", std::string(package.begin(), package.end()));
    }
    void TearDown() override {
        SpriteFixture::TearDown();
        platform::Assets::unloadLibrary("atlas");
        std::filesystem::remove_all(folder);
    }

    // Writes a file of the atlas folder; call `serve` after the last one.
    void write(const std::string& name, const std::string& data) {
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << data;
        files.push_back(name);
    }
    // Serves every written file as "atlas:<name>".
    void serve() {
        std::string manifest = R"({"name":"atlas","rootPath":".","assets":[)";
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string& name = files[i];
            const std::string type = name.ends_with(".png") ? "IMAGE" : name.ends_with(".zip") ? "BINARY" : "TEXT";
            manifest += (i ? "," : "") + std::string(R"({"id":")") + name + R"(","path":")" + name +
                        R"(","type":")" + type + "\"}";
        }
        std::ofstream(folder / "manifest.json") << manifest << "]}";
        ASSERT_TRUE(platform::Assets::loadLibrary("atlas", (folder / "manifest.json").string()));
    }

    // The frame read back, the camera's stack then emptied for the next draw.
    rt::Ref<platform::BitmapData> renderedFrame() {
        rt::Ref<platform::BitmapData> frame = rendered();
        camera->clearDrawStack();
        return frame;
    }

    std::filesystem::path folder;
    std::vector<std::string> files;
};

// Channel by channel within 2.
inline bool nearColor(uint32_t got, uint32_t expected) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2) return false;
    return true;
}
