/*
 * Implements the static helpers and registers them by name for scripts. Several only compute from
 * their arguments; others reach outside the process by reading a file, starting the desktop's
 * opener or making an HTTP request, and the caller waits until that is done. Trouble such as an
 * unreadable file, a missing folder or a failed request is traced and answered with a plain result
 * instead of an exception, while numberArray throws when asked for too much. The only state held
 * here is the update address that checkForUpdates falls back on.
 */
#include "backend/CoolUtil.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "orb/util/OrbColor.h"
#include "runtime/Error.h"
#include "orb/util/OrbSave.h"
#include "orb/util/OrbSharedObject.h"
#include "runtime/HttpClient.h"
#include "runtime/Numbers.h"
#include "states/MainMenuState.h"

extern char** environ;

namespace {
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// The hook is a callable that may be unset, so it is tested before the call; without it each key
// reads as an empty string.
std::string metaEntry(const std::string& key) {
    return OrbSharedObject::metaEntry ? OrbSharedObject::metaEntry(key) : std::string();
}

// Runs the program with one argument (no shell) and waits for it.
void runAndWait(const char* program, const std::string& argument) {
    // argv needs writable, null-terminated text, so the argument is copied into a local string
    // that outlives the spawn.
    std::string arg = argument;
    char* argv[] = {const_cast<char*>(program), arg.data(), nullptr};
    pid_t pid = 0;
    // A result other than 0 means no child was started, so there is no pid to wait for. After a
    // start, waitpid also reaps the child, which would otherwise stay behind as a zombie; its exit
    // status is not used.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
}  // namespace

// For example, 1.13 with snap 4 gives floor(4.52 + 0.5) = 5, then 5 / 4 = 1.25. The snap must not
// be 0, because the division would then give NaN.
double CoolUtil::quantize(double value, double snap) { return std::floor(value * snap + 0.5) / snap; }

std::string CoolUtil::capitalize(const std::string& text) {
    // Needed before the split below: substr(1) throws on an empty string.
    if (text.empty()) return text;
    // The rest is lowered as well, so "hELLO World" becomes "Hello world".
    return TextUtil::toUpper(text.substr(0, 1)) + TextUtil::toLower(text.substr(1));
}

double CoolUtil::floorDecimal(double value, int32_t decimals) {
    if (decimals < 1) return rt::toInt32(std::floor(value));
    // With two decimals, 1.239 becomes 123.9, then 123, then 1.23. Negative values move away from
    // zero: -1.231 becomes -1.24. The scaled number passes through a 32-bit integer, so at two
    // decimals the value has to stay within about 21 million.
    const double p = std::pow(10.0, decimals);
    return rt::toInt32(std::floor(value * p)) / p;
}

std::vector<std::string> CoolUtil::coolTextFile(const std::string& path) {
    const std::optional<std::string> text = GameFiles::readText(path);
    // A missing file gives an empty list silently; a trace is written only for one that exists but
    // could not be read.
    if (!text && GameFiles::exists(path)) GameLog::trace("Could not read " + path + ", skipped");
    return text ? listFromString(*text) : std::vector<std::string>{};
}

std::vector<std::string> CoolUtil::listFromString(const std::string& text) {
    const std::string whole = TextUtil::trim(text);
    std::vector<std::string> lines;
    size_t start = 0;
    // Each round takes the piece before the next line feed, so "a", an empty line and "b" give
    // three entries, the middle one empty.
    for (size_t end; (end = whole.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(TextUtil::trim(std::string_view(whole).substr(start, end - start)));
    // The piece after the last line feed, or the whole text when there is none. Empty text
    // therefore gives one empty entry, not an empty list.
    lines.push_back(TextUtil::trim(std::string_view(whole).substr(start)));
    return lines;
}

std::vector<int32_t> CoolUtil::numberArray(int32_t max, int32_t min) {
    // A script's bounds (the integer limits) would ask for billions of numbers.
    constexpr int64_t kMaxCount = 1 << 24;
    // Widened to 64 bits first, since the difference of two extreme 32-bit bounds would overflow.
    // A max at or below min passes and gives an empty list.
    if (int64_t(max) - min > kMaxCount) throw rt::Error(rt::Value("numberArray: too many numbers"));
    std::vector<int32_t> numbers;
    for (int32_t n = min; n < max; ++n) numbers.push_back(n);
    return numbers;
}

int32_t CoolUtil::colorFromString(const std::string& text) {
    std::string color = text;
    const size_t breakAt = color.find_first_of("\t\n\r");
    if (breakAt != std::string::npos) color.erase(breakAt, 1);
    color = TextUtil::trim(color);
    // Keeps the last six digits, which drops an alpha part: "0xFF336699" becomes "336699". The
    // size test keeps the subtraction from wrapping around on short text.
    if (color.starts_with("0x")) color = color.substr(color.size() > 6 ? color.size() - 6 : 0);
    // The text is tried as it stands first, then with "#" in front, which gives bare digits such
    // as those left by the "0x" step a second chance.
    if (std::optional<int32_t> parsed = OrbColor::fromString(color)) return *parsed;
    if (std::optional<int32_t> parsed = OrbColor::fromString("#" + color)) return *parsed;
    return static_cast<int32_t>(kOpaqueWhite);
}

int32_t CoolUtil::dominantColor(const rt::Ref<OrbSprite>& sprite) {
    OrbSprite& s = rt::deref(sprite);
    const rt::Ref<platform::BitmapData> pixels = s.get_pixels();
    // Ordered by colour value, which decides ties in the search below.
    std::map<uint32_t, int32_t> counts;
    if (pixels) {
        for (int32_t x = 0; x < s.frameWidth; ++x)
            for (int32_t y = 0; y < s.frameHeight; ++y) {
                const uint32_t argb = pixels->getPixel32(x, y);
                // Pixels with an alpha of 12 or less are skipped (12 / 255 is about 0.047). The
                // others are counted as fully opaque, so shades differing only in alpha share one
                // count.
                if ((argb >> 24) / 255.0 > 0.05) ++counts[kOpaqueBlack | (argb & 0xFFFFFF)];
            }
    }
    // Besides discarding black's count, this makes sure the map has an entry, so a sprite without
    // visible pixels gives opaque black.
    counts[kOpaqueBlack] = 0;
    int32_t bestCount = 0;
    uint32_t best = 0;
    for (const auto& [color, count] : counts)
        if (count >= bestCount) {
            bestCount = count;
            best = color;
        }
    return static_cast<int32_t>(best);
}

std::string CoolUtil::getSavePath() { return metaEntry("company") + "/" + OrbSave::validate(metaEntry("file")); }

void CoolUtil::openFolder(const std::string& folder, bool absolute) {
    // The filesystem calls below report through this code instead of throwing.
    std::error_code error;
    std::string path = folder;
    if (!absolute) {
        std::string current = std::filesystem::current_path(error).string();
        if (!current.ends_with('/') && !current.ends_with('\\')) current += '/';
        path = current + path;
    }
    // Only an existing folder, by its absolute path, so the opener never takes it for an option.
    const std::filesystem::path target = std::filesystem::absolute(path, error);
    if (error || !std::filesystem::is_directory(target, error)) {
        GameLog::trace("Folder not found: " + path);
        return;
    }
    // The desktop's opener shows a folder in its file browser; it takes "/" paths as they are.
    const char* const command = "xdg-open";
    // The path travels as a single argument without a shell, so spaces and quotes in it need no
    // escaping.
    runAndWait(command, target.string());
    GameLog::trace(std::string(command) + " " + path);
}

void CoolUtil::browserLoad(const std::string& site) {
    // Web pages and mail links only: any other scheme could start a program or open a local file.
    const std::string url = TextUtil::toLower(OrbG::normalizeURL(site));
    if (!url.starts_with("http://") && !url.starts_with("https://") && !url.starts_with("mailto:")) {
        GameLog::trace("Not a web address: " + site);
        return;
    }
    OrbG::openURL(site, "_blank");
}

void CoolUtil::setTextBorderFromString(const rt::Ref<OrbText>& text, const std::string& border) {
    const std::string name = TextUtil::trim(TextUtil::toLower(border));
    const OrbTextBorderStyle style = name == "shadow"                                 ? OrbTextBorderStyle::SHADOW
                                     : name == "outline"                              ? OrbTextBorderStyle::OUTLINE
                                     : name == "outline_fast" || name == "outlinefast" ? OrbTextBorderStyle::OUTLINE_FAST
                                                                                       : OrbTextBorderStyle::NONE;
    rt::deref(text).set_borderStyle(style);
}

// Starts empty, so checkForUpdates needs an address set here or passed in before it makes a
// request.
std::string CoolUtil::updateVersionURL;

std::string CoolUtil::checkForUpdates(const std::optional<std::string>& url) {
    // An empty address passed in counts as none given.
    const std::string address = url && !url->empty() ? *url : updateVersionURL;
    const std::string running = TextUtil::trim(MainMenuState::vorpaEngineVersion);
    if (address.empty() || !ClientPrefs::data->checkForUpdates) return running;

    GameLog::trace("checking for updates...");
    // The request runs on the calling thread, so these limits bound how long the game can stall
    // and how much is read.
    rt::HttpLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 4000;
    limits.maxBytes = 64 * 1024;
    const rt::HttpResponse response = rt::HttpClient(limits).get(address);
    if (!response.ok()) {
        GameLog::trace("error: " + response.error);
        return running;
    }
    // Only the first line counts as the version. Without a line feed, find gives npos and substr
    // takes the whole body.
    const std::string newest = TextUtil::trim(response.body.substr(0, response.body.find('\n')));
    GameLog::trace("version online: " + newest + ", your version: " + running);
    // Versions are compared for equality, not order, so a lower number online is returned as well.
    if (newest == running) return running;
    GameLog::trace("versions arent matching! please update");
    return newest;
}

RT_REFLECT(CoolUtil, "backend.CoolUtil", rt::Object) {
    r.staticMethod("setTextBorderFromString", &CoolUtil::setTextBorderFromString);
    r.staticField("updateVersionURL", &CoolUtil::updateVersionURL);
    // The braces hold the defaults a script call gets for trailing arguments; keep them in step
    // with the header's defaults.
    r.staticMethod("checkForUpdates", &CoolUtil::checkForUpdates, {rt::Value()});
    r.staticMethod("quantize", &CoolUtil::quantize);
    r.staticMethod("capitalize", &CoolUtil::capitalize);
    r.staticMethod("openFolder", &CoolUtil::openFolder, {false});
    r.staticMethod("numberArray", &CoolUtil::numberArray, {0});
    r.staticMethod("browserLoad", &CoolUtil::browserLoad);
    r.staticMethod("getSavePath", &CoolUtil::getSavePath);
    r.staticMethod("coolTextFile", &CoolUtil::coolTextFile);
    r.staticMethod("floorDecimal", &CoolUtil::floorDecimal);
    r.staticMethod("dominantColor", &CoolUtil::dominantColor);
    r.staticMethod("listFromString", &CoolUtil::listFromString);
    r.staticMethod("colorFromString", &CoolUtil::colorFromString);
}
