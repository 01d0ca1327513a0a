// assetgen: makes the engine's default assets at build time.
//
//   assetgen <output folder> <resource table source> <pixel font .ttf> <sans font .ttf>
//
// Writes the pictures, sounds and fonts that the "default" asset library lists under the output
// folder (beside the program), with the library's manifest in manifest/default.json, and the
// C++ source of the resource table that compiles every embedded asset into the program.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "DebuggerPictures.h"
#include "FontNamer.h"
#include "OggWriter.h"
#include "Pictures.h"
#include "PngWriter.h"
#include "ResourceSource.h"
#include "Tones.h"
#include "DebuggerPictures.h"
#include "WidgetPictures.h"

namespace fs = std::filesystem;

namespace {

// Binary mode matters here: fonts, PNG and Ogg data must arrive byte for byte, without any newline
// translation. An empty file gives an empty vector, and one that can't be opened throws.
std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // Asset ids contain folders, such as "orb/images/ui/button.png", so these have to exist before
    // the stream can create the file.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The id's class: "__ASSET__" and the id in lower case with every character other than a
// letter, digit or "_" turned into "_".
std::string assetClass(const std::string& id) {
    std::string flat;
    // The character is read as unsigned because isalnum and tolower are undefined for negative
    // values. "orb/images/ui/button.png" becomes "__ASSET__orb_images_ui_button_png". Ids that
    // differ only in case or punctuation would end up with the same class, so they must differ in
    // more than that.
    for (unsigned char c : id) flat += std::isalnum(c) || c == '_' ? char(std::tolower(c)) : '_';
    return "__ASSET__" + flat;
}

// What the manifest needs to know of a listed asset; its bytes are kept in the resource entries
// instead.
struct Listing {
    std::string id, type;
};

// Collects assets one call at a time and writes the manifest and the resource source at the end.
// Listed assets reach the output folder at once and are remembered for both lists, while embedded
// ones are only remembered for the resource source. All encoded bytes stay in memory until finish,
// which must be the last call, as anything added later would be in neither list.
class Generator {
public:
    // The parameter is moved from first, so the scratch path is built from the member. The folder
    // must exist before the first picture or sound is encoded, because the scratch file lies
    // directly in it.
    explicit Generator(fs::path root) : root_(std::move(root)), scratch_(root_ / "assetgen.tmp") {
        fs::create_directories(root_);
    }

    // An asset of the "default" library: a file under the output folder, listed in the manifest
    // and embedded under `prefix` + its class.
    void listed(const std::string& id, const std::string& type, const std::string& prefix,
                const std::vector<uint8_t>& bytes) {
        writeFile(root_ / id, bytes);
        // The embedded name carries the prefix and the manifest's className does not: the button
        // picture is embedded as "__ASSET__:image___ASSET__orb_images_ui_button_png".
        entries_.push_back({prefix + assetClass(id), bytes});
        listings_.push_back({id, type});
    }
    void listedPicture(const std::string& id, const Canvas& canvas, bool palette = false) {
        listed(id, "IMAGE", "__ASSET__:image_", png(canvas, palette));
    }
    // A class-bound resource: embedded only.
    void embedded(const std::string& entry, const std::vector<uint8_t>& bytes) { entries_.push_back({entry, bytes}); }

    // PngWriter writes to a path, so the bytes take a detour through the scratch file. Each call
    // overwrites it and reads it back in full before returning, which lets png and ogg share one
    // file as long as calls don't overlap.
    std::vector<uint8_t> png(const Canvas& canvas, bool palette = false) {
        PngWriter::write(scratch_.string(), canvas, palette);
        return readFile(scratch_);
    }
    // The channel count must match how the samples are laid out: interleaved pairs for 2, single
    // samples for 1.
    std::vector<uint8_t> ogg(const std::vector<float>& samples, float quality, int channels = 2) {
        OggWriter::write(scratch_.string(), samples, quality, channels);
        return readFile(scratch_);
    }

    void finish(const fs::path& source) {
        // Removing a file that doesn't exist is no error here, so this also works when nothing was
        // encoded.
        fs::remove(scratch_);
        // The manifest goes into a subfolder of its own, so ".." leads from there back to the
        // output folder that the asset paths start from.
        std::string manifest = "{\n  \"name\": \"default\",\n  \"rootPath\": \"..\",\n  \"assets\": [\n";
        for (size_t i = 0; i < listings_.size(); ++i) {
            const Listing& l = listings_[i];
            // Ids and types are pasted in without JSON escaping, so they must not contain quotes
            // or backslashes. The last entry gets no comma, since JSON allows none before the
            // closing bracket.
            manifest += "    {\"id\": \"" + l.id + "\", \"path\": \"" + l.id + "\", \"type\": \"" + l.type +
                        "\", \"className\": \"" + assetClass(l.id) + "\"}" +
                        (i + 1 < listings_.size() ? ",\n" : "\n");
        }
        manifest += "  ]\n}\n";
        writeFile(root_ / "manifest" / "default.json", std::vector<uint8_t>(manifest.begin(), manifest.end()));
        // Unlike writeFile, this call creates no folders, so the one for the source file must
        // already exist.
        ResourceSource::write(source.string(), entries_);
    }

private:
    // Members are initialised in the order of declaration, and scratch_ is built from root_, so
    // root_ has to stay first.
    fs::path root_, scratch_;
    // Holds listed and embedded assets alike, in the order they were added, which becomes the
    // order of the resource table.
    std::vector<ResourceSource::Entry> entries_;
    std::vector<Listing> listings_;
};

}  // namespace

int main(int argc, char** argv) {
    // Four arguments plus the program name make 5. A wrong count exits with 2 and a failure while
    // generating with 1, so a build script can tell them apart.
    if (argc != 5) {
        std::cerr << "usage: assetgen <output folder> <resource source> <pixel font> <sans font>\n";
        return 2;
    }
    // An exception from any step skips finish, so a failed run writes neither the manifest nor the
    // resource source, though assets listed before it may already be on disk.
    try {
        Generator g(argv[1]);
        g.listedPicture("orb/images/logo/default.png", Pictures::emblem(16, 0x3641FF));
        // The last argument asks for a palette PNG, which suits flat colours; PngWriter goes back
        // to RGBA if there are more than 256.
        g.listedPicture("orb/images/ui/button.png", Pictures::button(), true);
        // The test is passed as a plain function pointer, so it can't carry state; the tile number
        // is its only input besides the offset.
        g.listedPicture("orb/images/transitions/circle.png", Pictures::transitionTiles(Pictures::circleTile));
        g.listedPicture("orb/images/transitions/diagonal_gradient.png", Pictures::diagonalGradient());
        g.listedPicture("orb/images/transitions/diamond.png", Pictures::transitionTiles(Pictures::diamondTile));
        g.listedPicture("orb/images/transitions/square.png", Pictures::transitionTiles(Pictures::squareTile));

        // The editor widgets' pictures, compiled into the program and found by their asset ids.
        g.listedPicture("assets/embed/images/vorpa-ui/checkbox.png", WidgetPictures::checkbox(), true);
        g.listedPicture("assets/embed/images/vorpa-ui/radio.png", WidgetPictures::radio(), true);
        g.listedPicture("assets/embed/images/vorpa-ui/arrow_up.png", WidgetPictures::arrow(true), true);
        g.listedPicture("assets/embed/images/vorpa-ui/arrow_down.png", WidgetPictures::arrow(false), true);
        g.listedPicture("assets/embed/images/vorpa-ui/dropdown_button.png", WidgetPictures::dropdownButton(), true);
        g.listedPicture("assets/embed/images/vorpa-ui/stepper_plus.png", WidgetPictures::stepper(true), true);
        g.listedPicture("assets/embed/images/vorpa-ui/stepper_minus.png", WidgetPictures::stepper(false), true);

        g.listed("orb/fonts/nokiafc22.ttf", "FONT", "LIME_font_",
                 FontNamer::rename(readFile(argv[3]),
                                   {"Nokia Cellphone FC", "Small", "Nokia Cellphone FC Small", "NokiaCellphoneFC-Small"}));
        g.listed("orb/fonts/monsterrat.ttf", "FONT", "LIME_font_",
                 FontNamer::rename(readFile(argv[4]), {"Monsterrat", "Regular", "Monsterrat", "Monsterrat-Regular"}));

        g.listed("orb/sounds/beep.ogg", "SOUND", "__ASSET__:file_", g.ogg(Tones::beep(), 0.6f));
        g.listed("orb/sounds/orb.ogg", "SOUND", "__ASSET__:file_", g.ogg(Tones::jingle(), 0.4f));

        g.embedded("__ASSET__:bitmap_orb_system_GraphicVirtualInput", g.png(Pictures::virtualPad()));
        const std::string frames = Pictures::virtualPadFrames();
        // The text is embedded as bare bytes without a closing NUL, so its length comes from the
        // table.
        g.embedded("__ASSET__:file_orb_system_VirtualInputData", std::vector<uint8_t>(frames.begin(), frames.end()));
        g.embedded("__ASSET__:bitmap_orb_system__OrbPreloader_GraphicLogoLight", g.png(Pictures::logoLight()));
        g.embedded("__ASSET__:bitmap_orb_system__OrbPreloader_GraphicLogoCorners", g.png(Pictures::logoCorners()));
        g.embedded("__ASSET__:bitmap_orb_system_GraphicLogo", g.png(Pictures::emblem(100, 0x3B41FF), true));
        g.embedded("__ASSET__:bitmap_orb_input_mouse__OrbMouse_GraphicCursor", g.png(Pictures::cursor()));
        // The same picture as the listed diagonal_gradient.png, embedded again under a second
        // name; the three tile sheets below are doubled in the same way. A change to the drawing
        // function reaches both copies.
        g.embedded("__ASSET__:bitmap_orb_addons_transition__TransitionFade_GraphicDiagonalGradient",
                   g.png(Pictures::diagonalGradient()));
        g.embedded("__ASSET__:bitmap_orb_addons_transition_GraphicTransTileCircle",
                   g.png(Pictures::transitionTiles(Pictures::circleTile)));
        g.embedded("__ASSET__:bitmap_orb_addons_transition_GraphicTransTileDiamond",
                   g.png(Pictures::transitionTiles(Pictures::diamondTile)));
        g.embedded("__ASSET__:bitmap_orb_addons_transition_GraphicTransTileSquare",
                   g.png(Pictures::transitionTiles(Pictures::squareTile)));
        // The debugger overlay's icons, cursors and window handle.
        g.embedded("__ASSET__:bitmap_orb_system_debug__OrbDebugger_GraphicOrb", g.png(DebuggerPictures::orb()));
        g.embedded("__ASSET__:bitmap_orb_system_debug__OrbDebugger_GraphicDrawDebug", g.png(DebuggerPictures::drawDebug()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_GraphicLog", g.png(DebuggerPictures::log()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_GraphicStats", g.png(DebuggerPictures::stats()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_GraphicWatch", g.png(DebuggerPictures::watch()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_GraphicBitmapLog", g.png(DebuggerPictures::bitmapLog()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_GraphicConsole", g.png(DebuggerPictures::console()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_GraphicArrowLeft", g.png(DebuggerPictures::arrow(true)));
        g.embedded("__ASSET__:bitmap_orb_system_debug_GraphicArrowRight", g.png(DebuggerPictures::arrow(false)));
        g.embedded("__ASSET__:bitmap_orb_system_debug_GraphicCloseButton", g.png(DebuggerPictures::closeButton()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_GraphicInteractive", g.png(DebuggerPictures::interactive()));
        g.embedded("__ASSET__:bitmap_orb_system_debug__Window_GraphicWindowHandle", g.png(DebuggerPictures::windowHandle()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_stats__Stats_GraphicMinimizeButton", g.png(DebuggerPictures::minimize()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_stats__Stats_GraphicMaximizeButton", g.png(DebuggerPictures::maximize()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_interaction_tools_GraphicCursorCross", g.png(DebuggerPictures::cursorCross()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_interaction_tools__Mover_GraphicMoverTool", g.png(DebuggerPictures::mover()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_interaction_tools__Eraser_GraphicEraserTool", g.png(DebuggerPictures::eraser()));
        g.embedded("__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformTool", g.png(DebuggerPictures::transform()));
        // Shares its picture with the GraphicCursorCross entry above, so changing cursorCross
        // alters both.
        g.embedded("__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformCursorDefault", g.png(DebuggerPictures::cursorCross()));
        // The argument selects the picture: 0 for ScaleY, 1 for ScaleX and 2 for ScaleXY.
        g.embedded("__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleY", g.png(DebuggerPictures::scaleArrow(0)));
        g.embedded("__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleX", g.png(DebuggerPictures::scaleArrow(1)));
        g.embedded("__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleXY", g.png(DebuggerPictures::scaleArrow(2)));
        g.embedded("__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformCursorRotate", g.png(DebuggerPictures::rotate(), true));
        // The click is mono, so the channel count must be given as 1. With the default of 2 its
        // 2205 samples would be taken for interleaved pairs and last half as long.
        g.embedded("__ASSET__:sound_orb_addons_text_TypeSound", g.ogg(Tones::typeClick(), 0.4f, 1));

        // Has to follow every listed and embedded call, as it writes out what they gathered.
        g.finish(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
