#include "orbanimate/format/PropertyList.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "runtime/Array.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Record.h"
#include "runtime/Xml.h"

namespace {

// The element's single text or character-data node.
std::string textOf(const pugi::xml_node& node) {
    const pugi::xml_node child = node.first_child();
    if (!child || child.next_sibling() || (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata))
        throw rt::Error(rt::Value("Property list element <" + std::string(node.name()) + "> holds no single text"));
    return child.value();
}

// The integer the text begins with: blanks skipped, a sign, "0x" for hexadecimal; null without a digit.
rt::Value integerOf(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int base = 10;
    if (text.compare(i, 2, "0x") == 0 && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        base = 16;
        i += 2;
    }
    if (i >= text.size() || !(base == 16 ? std::isxdigit(static_cast<unsigned char>(text[i]))
                                         : std::isdigit(static_cast<unsigned char>(text[i]))))
        return rt::Value();
    const long long value = std::strtoll(text.c_str() + i, nullptr, base);
    return rt::Value(static_cast<int32_t>(negative ? -value : value));
}

}  // namespace

rt::Value PropertyList::parse(const std::string& text) {
    const rt::Ref<rt::Xml> xml = rt::Xml::parse(text);
    const pugi::xml_node root = xml->document().document_element();
    const pugi::xml_node dict = root.child("dict");
    return dict ? parseDict(dict) : rt::Value(rt::make<rt::Record>());
}

rt::Value PropertyList::parseDict(const pugi::xml_node& node) {
    auto record = rt::make<rt::Record>();
    std::optional<std::string> key;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string(child.name()) == "key") {
            key = textOf(child);
        } else if (key) {
            record->set(rt::Name(*key), parseValue(child));
        }
    }
    return rt::Value(record);
}

rt::Value PropertyList::parseValue(const pugi::xml_node& node) {
    const std::string name = node.name();
    if (name == "dict") return parseDict(node);
    if (name == "array") {
        auto list = rt::make<rt::Array>();
        for (const pugi::xml_node& child : node.children())
            if (child.type() == pugi::node_element) list->items.push_back(parseValue(child));
        return rt::Value(list);
    }
    if (name == "string") {
        const std::string text = textOf(node);
        if (text.empty() || text[0] != '{') return rt::Value(text);
        auto items = rt::make<rt::Array>();
        std::string item;
        for (const char c : text) {
            if (c == '{' || c == '}') continue;
            if (c == ',') {
                items->items.push_back(rt::Value(item));
                item.clear();
            } else {
                item += c;
            }
        }
        items->items.push_back(rt::Value(item));
        return rt::Value(items);
    }
    if (name == "integer") return integerOf(textOf(node));
    if (name == "real") return rt::Value(rt::parseFloatPrefix(textOf(node)));
    if (name == "true") return rt::Value(true);
    if (name == "false") return rt::Value(false);
    if (name == "date") return parseDate(textOf(node));
    if (name == "data") return rt::Value(textOf(node));
    return rt::Value();
}

rt::Value PropertyList::parseDate(const std::string& text) {
    static const std::regex date(R"((\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}):(\d{2})Z)?)");
    std::smatch match;
    if (!std::regex_search(text, match, date))
        throw rt::Error(rt::Value("Invalid date \"" + text + "\" (only yyyy-mm-dd and yyyy-mm-ddThh:mm:ssZ supported)"));
    std::tm local{};
    local.tm_year = std::stoi(match[1]) - 1900;
    local.tm_mon = std::stoi(match[2]) - 1;
    local.tm_mday = std::stoi(match[3]);
    if (match[4].matched) {
        local.tm_hour = std::stoi(match[4]);
        local.tm_min = std::stoi(match[5]);
        local.tm_sec = std::stoi(match[6]);
    }
    local.tm_isdst = -1;
    return rt::Value(rt::make<rt::Date>(static_cast<double>(std::mktime(&local)) * 1000.0));
}
