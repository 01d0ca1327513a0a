#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/graphics/frames/bmfont/BMFontXml.h"

// Attributes of a description element as flags, whole numbers or texts. A present attribute is
// always converted (flag: false only for "0"; whole number: the runtime's integer parse, 0 when
// there is none). An absent one, or any read on a document node, depends on the variant: the
// plain one fails, Safe gives the backup silently, Warn and Error report to the engine log and
// give the backup, Helper hands the message to its callback and gives the backup.
class AttribAccess : public rt::Object {
    RT_CLASS(AttribAccess);

public:
    using Report = BMFontXml::Report;
    using Text = std::optional<std::string>;

    static bool boolHelper(const rt::Xml& node, const std::string& name, const Report& report, bool backup);
    static int32_t intHelper(const rt::Xml& node, const std::string& name, const Report& report, int32_t backup);
    static Text stringHelper(const rt::Xml& node, const std::string& name, const Report& report, Text backup);

    static bool bool_(const rt::Xml& node, const std::string& name);
    static bool boolSafe(const rt::Xml& node, const std::string& name, bool backup);
    static bool boolWarn(const rt::Xml& node, const std::string& name, bool backup);
    static bool boolError(const rt::Xml& node, const std::string& name, bool backup);
    static int32_t int_(const rt::Xml& node, const std::string& name);
    static int32_t intSafe(const rt::Xml& node, const std::string& name, int32_t backup);
    static int32_t intWarn(const rt::Xml& node, const std::string& name, int32_t backup);
    static int32_t intError(const rt::Xml& node, const std::string& name, int32_t backup);
    static std::string string_(const rt::Xml& node, const std::string& name);
    static Text stringSafe(const rt::Xml& node, const std::string& name, Text backup);
    static Text stringWarn(const rt::Xml& node, const std::string& name, Text backup);
    static Text stringError(const rt::Xml& node, const std::string& name, Text backup);

    // The attribute's text, or the message for its absence handed to `report`.
    static Text read(const rt::Xml& node, const std::string& name, const Report& report);
};
