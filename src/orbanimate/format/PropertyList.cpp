/*
 * Walks the XML tree of a property list and builds script values from it. parse finds the root
 * dictionary; parseDict and parseValue then call each other down the nesting, so containers may
 * hold further containers. Elements that carry text go through textOf, which throws unless there
 * is exactly one text node, while an unknown element name becomes null.
 */
#include "orbanimate/format/PropertyList.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "runtime/Array.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Record.h"
#include "runtime/Xml.h"

namespace {

// The element's single text or character-data node.
std::string textOf(const pugi::xml_node& node) {
    // An empty element has no child node, so it throws here just as mixed content does.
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
    // The prefix counts only when a hexadecimal digit follows: "0x1F" gives 31, while "0x" alone
    // is read as decimal 0.
    if (text.compare(i, 2, "0x") == 0 && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        base = 16;
        i += 2;
    }
    // Without this test strtoll would accept a second sign, turning "--5" into 5, and would return
    // 0 for a text without digits.
    if (i >= text.size() || !(base == 16 ? std::isxdigit(static_cast<unsigned char>(text[i]))
                                         : std::isdigit(static_cast<unsigned char>(text[i]))))
        return rt::Value();
    const long long value = std::strtoll(text.c_str() + i, nullptr, base);
    // The cast keeps the low 32 bits, so 4294967295 becomes -1.
    return rt::Value(static_cast<int32_t>(negative ? -value : value));
}

}  // namespace

rt::Ref<rt::EReg> PropertyList::_dateRegex =
    rt::make<rt::EReg>(R"((\d{4}-\d{2}-\d{2})(?:T(\d{2}:\d{2}:\d{2})Z)?)", "");

rt::Value PropertyList::parse(const std::string& text) {
    const rt::Ref<rt::Xml> xml = rt::Xml::parse(text);
    const pugi::xml_node root = xml->document().document_element();
    const pugi::xml_node dict = root.child("dict");
    return dict ? parseDict(dict) : rt::Value(rt::make<rt::Record>());
}

rt::Value PropertyList::parseDict(const pugi::xml_node& node) {
    auto record = rt::make<rt::Record>();
    // The key stays set after its value, so elements before the first key are skipped and a second
    // value after one key is set under that key again.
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
        // A string that starts with a brace is split at its commas and loses its nesting; "{10,
        // 20}" gives "10" and " 20", the blank kept.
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
        // The last item has no comma after it, so it is added here; "{}" therefore gives one empty
        // item.
        items->items.push_back(rt::Value(item));
        return rt::Value(items);
    }
    if (name == "integer") return integerOf(textOf(node));
    if (name == "real") return rt::Value(rt::parseFloatPrefix(textOf(node)));
    if (name == "true") return rt::Value(true);
    if (name == "false") return rt::Value(false);
    if (name == "date") return parseDate(textOf(node));
    // The encoded text is handed on undecoded.
    if (name == "data") return rt::Value(textOf(node));
    return rt::Value();
}

rt::Value PropertyList::parseDate(const std::string& text) {
    // A replaced pattern must keep the date in group 1 and the time in group 2, which is null when
    // absent.
    rt::EReg& date = rt::deref(_dateRegex);
    if (!date.match(text))
        throw rt::Error(rt::Value("Invalid date \"" + text + "\" (only yyyy-mm-dd and yyyy-mm-ddThh:mm:ssZ supported)"));
    std::tm local{};
    std::sscanf(date.matched(1).toString().c_str(), "%d-%d-%d", &local.tm_year, &local.tm_mon, &local.tm_mday);
    // tm counts years from 1900 and months from 0, so 2014 becomes 114 and March becomes 2.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    if (const rt::Value time = date.matched(2); !time.isNull())
        std::sscanf(time.toString().c_str(), "%d:%d:%d", &local.tm_hour, &local.tm_min, &local.tm_sec);
    // -1 lets mktime work out daylight saving for that day; its seconds are then turned into
    // milliseconds.
    local.tm_isdst = -1;
    return rt::Value(rt::make<rt::Date>(static_cast<double>(std::mktime(&local)) * 1000.0));
}

namespace {

// The pugixml node of an element a script passes.
pugi::xml_node nodeOf(const rt::Value& element) { return rt::deref(element.as<rt::Xml>()).node(); }

}  // namespace

RT_REFLECT(PropertyList, "orbanimate.format.PropertyList", rt::Object) {
    r.staticField("_dateRegex", &PropertyList::_dateRegex);
    r.staticMethod("parse", &PropertyList::parse);
    r.staticMethod("parseDict", [](rt::Value node) { return PropertyList::parseDict(nodeOf(node)); });
    r.staticMethod("parseValue", [](rt::Value node) { return PropertyList::parseValue(nodeOf(node)); });
    r.staticMethod("parseDate", &PropertyList::parseDate);
}
