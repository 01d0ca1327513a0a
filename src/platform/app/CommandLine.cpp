/*
 * Turns "name=value" arguments into window attributes through a table of setters keyed by option
 * name. Arguments are first gathered into a map and applied afterwards, so a repeated name reaches
 * its setter once, with its last value. For example, "--window-width='800'" is stored as 800 and
 * sets the width, while "lang=en" goes to the parameters.
 */
#include "platform/app/CommandLine.h"

#include <functional>
#include <map>
#include <unordered_map>

#include "runtime/Numbers.h"

namespace platform {
namespace {

bool isQuote(char c) { return c == '"' || c == '\''; }

using Setter = std::function<void(WindowAttributes&, const std::string&)>;

// Any text other than "true" writes false instead of keeping the default, so
// "--window-resizable=1" turns resizing off.
Setter flag(bool WindowAttributes::*field) {
    return [field](WindowAttributes& a, const std::string& v) { a.*field = v == "true"; };
}
Setter contextFlag(bool ContextAttributes::*field) {
    return [field](WindowAttributes& a, const std::string& v) { a.context.*field = v == "true"; };
}
// A text that does not parse never reaches `apply`, so the attribute keeps the value it had.
template <class Apply>
Setter integer(Apply apply) {
    return [apply](WindowAttributes& a, const std::string& v) {
        if (const auto n = rt::parseInt(v)) apply(a, *n);
    };
}

const std::unordered_map<std::string, Setter>& windowOptions() {
    // Built on the first call and shared from then on. The chained assignments store the same
    // setter under two spellings.
    static const std::unordered_map<std::string, Setter> options = [] {
        std::unordered_map<std::string, Setter> o;
        o["allow-high-dpi"] = flag(&WindowAttributes::allowHighDPI);
        o["always-on-top"] = flag(&WindowAttributes::alwaysOnTop);
        o["borderless"] = flag(&WindowAttributes::borderless);
        o["fullscreen"] = flag(&WindowAttributes::fullscreen);
        o["hidden"] = flag(&WindowAttributes::hidden);
        o["maximized"] = flag(&WindowAttributes::maximized);
        o["minimized"] = flag(&WindowAttributes::minimized);
        o["resizable"] = flag(&WindowAttributes::resizable);
        o["depth"] = o["depth-buffer"] = contextFlag(&ContextAttributes::depth);
        o["stencil"] = o["stencil-buffer"] = contextFlag(&ContextAttributes::stencil);
        o["hardware"] = contextFlag(&ContextAttributes::hardware);
        o["vsync"] = contextFlag(&ContextAttributes::vsync);
        o["antialiasing"] = integer([](WindowAttributes& a, int32_t n) { a.context.antialiasing = n; });
        o["colorDepth"] = integer([](WindowAttributes& a, int32_t n) { a.context.colorDepth = n; });
        o["width"] = integer([](WindowAttributes& a, int32_t n) { a.width = n; });
        o["height"] = integer([](WindowAttributes& a, int32_t n) { a.height = n; });
        o["x"] = integer([](WindowAttributes& a, int32_t n) { a.x = n; });
        o["y"] = integer([](WindowAttributes& a, int32_t n) { a.y = n; });
        o["background"] = [](WindowAttributes& a, const std::string& v) {
            // An empty text or "null" asks for the platform's default, black.
            if (v.empty() || v == "null") a.context.background = 0;
            else if (const auto n = rt::parseInt(v)) a.context.background = static_cast<uint32_t>(*n);
        };
        o["render-type"] = o["renderer"] = [](WindowAttributes& a, const std::string& v) { a.context.type = v; };
        o["render-version"] = o["renderer-version"] = [](WindowAttributes& a, const std::string& v) {
            a.context.version = v;
        };
        return o;
    }();
    return options;
}

}  // namespace

void CommandLine::applyWindowOptions(const std::vector<std::string>& arguments, WindowAttributes& attributes) {
    static const std::string prefix = "--window-";
    std::map<std::string, std::string> given;
    for (const std::string& argument : arguments) {
        const size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        std::string value = argument.substr(equals + 1);
        // The length test keeps front() and back() off an empty value and leaves a single quote
        // character as it is.
        if (value.size() >= 2 && isQuote(value.front()) && isQuote(value.back())) value = value.substr(1, value.size() - 2);
        given[argument.substr(0, equals)] = std::move(value);
    }
    // The map goes through names in sorted order, not in the order of the arguments. With both
    // spellings of an option given, the later in that order wins: "--window-depth-buffer"
    // overrides "--window-depth" wherever it stands.
    for (const auto& [name, value] : given) {
        if (name.starts_with(prefix)) {
            const auto option = windowOptions().find(name.substr(prefix.size()));
            if (option != windowOptions().end()) option->second(attributes, value);
        } else {
            attributes.parameters.emplace(name, value);
        }
    }
}

}  // namespace platform
