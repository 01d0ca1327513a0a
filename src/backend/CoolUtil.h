#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"
#include "runtime/Reflect.h"

// Small operations shared across the game: text files as trimmed lines, number rounding and
// ranges, colours from text and a sprite's dominant colour, the save folder, and opening a
// folder or a web page with the system.
class CoolUtil final : public rt::Object {
    RT_CLASS(CoolUtil);

public:
    CoolUtil() = delete;

    // Nearest multiple of 1/snap, halves up.
    static double quantize(double value, double snap);
    static std::string capitalize(const std::string& text);
    static double floorDecimal(double value, int32_t decimals);
    // The file's trimmed lines; none when it does not exist.
    static std::vector<std::string> coolTextFile(const std::string& path);
    // The trimmed text split at line feeds, each piece trimmed; empty pieces stay.
    static std::vector<std::string> listFromString(const std::string& text);
    // min, min + 1, ..., max - 1.
    static std::vector<int32_t> numberArray(int32_t max, int32_t min = 0);
    // The colour the text names; opaque white when it names none.
    static int32_t colorFromString(const std::string& text);
    // The most frequent opaque colour of the sprite's frame-sized top-left area; black loses.
    static int32_t dominantColor(const rt::Ref<OrbSprite>& sprite);
    // The application's company, "/" and its validated file name.
    static std::string getSavePath();
    // Shows the folder (under the current folder unless absolute) in the system's file browser.
    static void openFolder(const std::string& folder, bool absolute = false);
    // Opens a web or mail address in a new browser window, with a secure web scheme when it has
    // none; other schemes (a local file, a script) are refused.
    static void browserLoad(const std::string& site);

    // The border style named (shadow, outline, outline_fast or outlinefast, any case); none else.
    static void setTextBorderFromString(const rt::Ref<OrbText>& text, const std::string& border);

    // Address of the version file of the update check; empty turns the check off.
    static std::string updateVersionURL;
    // The newest version named by the version file (at the given address, else the configured
    // one) when it differs from the running one; otherwise, and whenever the check is off,
    // fails or gets no version, the running version. Blocks for at most a few seconds.
    static std::string checkForUpdates(const std::optional<std::string>& url = std::nullopt);
};
