/*
 * Lists the game's fonts and offers each in two ways: as an instance in the font registry and as
 * asset classes that can be constructed by name. Both ways build a GameFont from an entry of the
 * same list, and both need the root that `registerAll` stores.
 */
#include "main/GameFont.h"

#include "main/AssetClassNames.h"
#include "platform/assets/EmbeddedAsset.h"

namespace {

rt::Value constructFont(const rt::ClassInfo& cls, std::span<const rt::Value>) {
    // The binding is the File entry given at registration, so one function serves every font
    // class.
    const auto* file = static_cast<const GameFont::File*>(cls.constructBinding());
    return rt::Value(rt::make<GameFont>(GameFont::root, *file));
}

// Registers the two asset class names of every font, as kinds of GameFont.
const bool registeredFontClasses = [] {
    // Entries are bound by address, which stays valid because `files()` returns a static list that
    // is never changed.
    for (const GameFont::File& file : GameFont::files())
        for (const char* prefix : {"__ASSET__", "__ASSET__OPENFL__"})
            AssetClassNames::add(AssetClassNames::of(prefix, file.assetId), GameFont::staticClass(), &constructFont,
                                 &file);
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
    // Plain concatenation: root "/game/" gives "/game/assets/fonts/vcr.ttf".
    platform::EmbeddedAsset::loadFontFileOnUse(*this, root + file.assetId, file.family);
}

void GameFont::registerAll(const std::string& fontRoot) {
    root = fontRoot;
    for (const File& file : files()) platform::Font::registerFont(rt::make<GameFont>(root, file));
}

RT_REFLECT(GameFont, "main.GameFont", platform::Font) {}
