#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "orb/util/LabelValuePair.h"
#include "platform/display/BitmapData.h"
#include "runtime/Maps.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// Text helpers of the engine.
class OrbStringUtil : public rt::Object {
    RT_CLASS(OrbStringUtil);

public:
    // The debug text of engine values: "(label: value | label: value)". Numbers are rounded to
    // `debugPrecision()` decimals first. Each pair goes back to its pool once written.
    static std::string getDebugString(std::initializer_list<rt::Ref<LabelValuePair>> pairs);
    // The same over a script array of pairs; a null array or entry raises "Null Object Reference".
    static std::string getDebugString(const rt::Array* pairs);

    // "1.5s" for the time between two tick counts in milliseconds.
    static std::string formatTicks(int32_t fromMs, int32_t toMs);
    // "m:ss" (or "m:ss.hh") of a time in seconds; parts truncated, not rounded.
    static std::string formatTime(double time, bool withHundredths = false);
    static std::string formatArray(rt::Array* values);
    // The keys of the map joined by ", ".
    static std::string formatStringMap(rt::StringMap* map);
    static std::string formatMoney(double money, bool withCents = true, bool commaThousands = true);
    // "1.5kB": the size in the largest unit up to PB that keeps it at 1024 or above.
    static std::string formatBytes(double size, int32_t decimals = 2);
    static std::string filterDigits(const std::string& text);
    static std::string htmlFormat(const std::string& text, int32_t fontSize = 12, const std::string& hexColor = "FFFFFF",
                                  bool isBold = false, bool isItalic = false, bool isUnderlined = false);
    // Dotted class or enum names of a value (or of a class or enum itself); null for null.
    static rt::Value getClassName(const rt::Value& subject, bool nameOnly = false);
    static rt::Value getEnumName(const rt::Value& subject, bool nameOnly = false);
    static rt::Value formatPackage(const rt::Value& path, bool nameOnly = false);
    static bool sameClassName(const rt::Value& first, const rt::Value& second, bool nameOnly = true);
    // The host of a URL, lower case and percent-decoded; the last two labels of a domain name.
    static std::string getHost(const std::string& address);
    static std::string getDomain(const std::string& address);
    // Comma-separated numbers; null for null or empty text. A piece without a number gives 0 or NaN.
    static rt::Ref<rt::Array> toIntArray(const rt::Value& csvText);
    static rt::Ref<rt::Array> toFloatArray(const rt::Value& csvText);
    // Rows of `rowLength` values, ", " within a row and "\n" between rows.
    static std::string arrayToCSV(rt::Array* cells, int32_t rowLength, bool swapZeroOne = false);
    // One value per pixel: the palette index of its colour, or 1 for black and 0 for others.
    static std::string bitmapToCSV(platform::BitmapData* source, bool invertSolid = false, int32_t scaleFactor = 1,
                                   rt::Array* palette = nullptr);
    // `bitmapToCSV` of an image asset (by id) or of the "bitmapData" of a new instance of a class.
    static std::string imageToCSV(const rt::Value& image, bool invertSolid = false, int32_t scaleFactor = 1,
                                  rt::Array* palette = nullptr);
    static bool contains(const std::string& text, const std::string& part);
    static std::string remove(const std::string& text, const std::string& part);
    static std::string insert(const std::string& text, int32_t position, const std::string& addition);
    // Sorts in place, ignoring case.
    static rt::Ref<rt::Array> sortAlphabetically(rt::Array* texts);
    static bool isNullOrEmpty(const rt::Value& text);
    static std::string toUnderscoreCase(const std::string& text);
    static std::string toTitleCase(const std::string& text);

    // Decimals to which debug texts round numbers: the debugger's `precision` setting. The
    // debugger front end installs its reader here; until then debug texts use its default, 3.
    static int32_t (*debugPrecision)();

private:
    static void appendPair(std::string& text, LabelValuePair* pair, int32_t precision);
    static std::string finish(std::string text);
};
