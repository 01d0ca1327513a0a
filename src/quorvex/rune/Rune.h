#pragma once

#include <string>

#include "quorvex/rune/utils/UsingEntry.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"

namespace quorvex::rune {

// The script front end's process-wide statics that the interpreter reads: the warning and error
// logs, the import block list and proxies, and the registry of global static extensions. Shared
// by every script; main thread only.
class Rune : public rt::Object {
    RT_CLASS(Rune);

public:
    Rune() = delete;

    // Replaceable logs: function values of a text and a position record.
    static rt::Value& warn();
    static rt::Value& error();
    // A position record for a script name ("Rune" when empty) without a known line.
    static rt::Value getDefaultPos(const std::string& name = "Rune");

    // Full dotted paths that `import` refuses.
    static const rt::Ref<rt::Array>& importBlocklist();
    static void addBlocklistImport(const std::string& path);
    // Full dotted path to the value `import` binds in its place ("Type" to the type proxy).
    static const rt::Ref<rt::StringMap>& importProxies();
    static void addProxyImport(const std::string& path, const rt::Value& value);
    static rt::Value getProxiedImport(const std::string& path);
    // UsingEntry values that `using` finds by name before looking for a class.
    static const rt::Ref<rt::Array>& registeredUsingEntries();
    static rt::Ref<utils::UsingEntry> registerUsingGlobal(const std::string& name, const rt::Value& call);
};

}  // namespace quorvex::rune
