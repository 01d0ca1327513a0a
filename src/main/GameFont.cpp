#include "main/GameFont.h"

#include <cctype>

#include "platform/assets/EmbeddedAsset.h"
#include "runtime/ClassInfo.h"

namespace {

// "assets/fonts/vcr.ttf" → "assets_fonts_vcr_ttf": the id in lower case with every character
// other than a letter, digit or "_" turned into "_".
std::string flatten(const std::string& id) {
    std::string flat;
    for (unsigned char c : id) flat += std::isalnum(c) || c == '_' ? char(std::tolower(c)) : '_';
    return flat;
}

rt::Value constructFont(const rt::ClassInfo& cls, std::span<const rt::Value>) {
    const auto* file = static_cast<const GameFont::File*>(cls.constructBinding());
    return rt::Value(rt::make<GameFont>(GameFont::root, *file));
}

// Registers the two asset class names of every font, as kinds of GameFont.
const bool registeredFontClasses = [] {
    for (const GameFont::File& file : GameFont::files())
        for (const char* prefix : {"__ASSET__", "__ASSET__OPENFL__"}) {
            auto cls = rt::make<rt::ClassInfo>(prefix + flatten(file.assetId), GameFont::staticClass());
            cls->setConstruct(&constructFont, std::shared_ptr<const void>(&file, [](const void*) {}));
            rt::ClassInfo::add(cls);
        }
    return true;
}();

}  // namespace

std::string GameFont::root;

const std::vector<GameFont::File>& GameFont::files() {
    static const std::vector<File> list = {
        {"assets/fonts/Bloodthirsty.ttf", "Bloodthirsty"},
        {"assets/fonts/Eordeoghlakat.ttf", "Eordeoghlakat"},
        {"assets/fonts/EurostileExtendedBlack.ttf", "Eurostile Extended Black"},
        {"assets/fonts/pixel-latin.ttf", "Pixel Arial 11 Bold Latin"},
        {"assets/fonts/plasdrip.ttf", "Plasma Drip BRK"},
        {"assets/fonts/plasdrpe.ttf", "Plasma Drip Empty BRK"},
        {"assets/fonts/gloamy.ttf", "LD Slender"},
        {"assets/fonts/vcr.ttf", "VCR OSD Mono"},
    };
    return list;
}

GameFont::GameFont(const std::string& root, const File& file) {
    platform::EmbeddedAsset::loadFontFile(*this, root + file.assetId, file.family);
}

void GameFont::registerAll(const std::string& fontRoot) {
    root = fontRoot;
    for (const File& file : files()) platform::Font::registerFont(rt::make<GameFont>(root, file));
}

RT_REFLECT(GameFont, "main.GameFont", platform::Font) {}
