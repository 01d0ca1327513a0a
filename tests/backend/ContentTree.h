#pragma once

// A temporary working folder holding "assets/" and "mods/" trees for the game's services. The
// process works inside it while a test runs; the services' statics and the asset store's
// default library are put back afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/Mods.h"
#include "backend/Paths.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

class ContentTree : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder = std::filesystem::current_path();
        // A parameterised test's name holds a '/', which must not make a folder of its own.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root = std::filesystem::temp_directory_path() / ("grooba-backend-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::current_path(root);
        previousLibrary = platform::Assets::getLibrary("default");
        previousTrace = rt::Log::trace();
        rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [this](std::span<const rt::Value> args) {
            traces.push_back(args[0].toString());
            return rt::Value();
        }));
        resetServices();
    }
    void TearDown() override {
        resetServices();
        rt::Log::trace() = previousTrace;
        if (previousLibrary) platform::Assets::registerLibrary("default", previousLibrary);
        else platform::Assets::unloadLibrary("default");
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(root);
    }

    static void resetServices() {
        Mods::currentModDirectory.clear();
        Mods::globalMods = rt::make<rt::Array>();
        Mods::updatedOnState = false;
        Paths::currentLevel.reset();
    }

    // Writes a file (folders made as needed) relative to the working folder.
    static void write(const std::string& path, const std::string& text = "x") {
        if (const auto parent = std::filesystem::path(path).parent_path(); !parent.empty())
            std::filesystem::create_directories(parent);
        std::ofstream(path, std::ios::binary) << text;
    }
    static void folder(const std::string& path) { std::filesystem::create_directories(path); }
    // A small opaque image.
    static void png(const std::string& path, uint32_t color = 0xFFFF0000, int32_t size = 2) {
        if (const auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) folder(parent.string());
        platform::BitmapData(size, size, true, color).savePng(path);
    }
    // A short silent WAV; the decoder tells formats by their bytes, not the extension.
    static void wav(const std::string& path) {
        std::string bytes = "RIFF";
        auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
        u32(36 + 8);
        bytes += "WAVEfmt ";
        u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
        bytes += "data";
        u32(8);
        bytes.append(8, '\0');
        write(path, bytes);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The asset store's default library knows these ids, each the file of the same path.
    static void storeKnows(const std::vector<std::pair<std::string, std::string>>& idsAndTypes) {
        std::vector<platform::AssetLibrary::Asset> assets;
        for (const auto& [id, type] : idsAndTypes) assets.push_back({id, id, type, ""});
        platform::Assets::registerLibrary("default", rt::make<platform::AssetLibrary>(".", assets));
    }

    static void globals(std::initializer_list<const char*> mods) {
        Mods::globalMods = rt::make<rt::Array>();
        for (const char* mod : mods) Mods::globalMods->push(mod);
    }

    std::vector<std::string> traces;

private:
    std::filesystem::path previousFolder;
    std::filesystem::path root;
    rt::Ref<platform::AssetLibrary> previousLibrary;
    rt::Value previousTrace;
};
