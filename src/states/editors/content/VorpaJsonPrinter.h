#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "runtime/Value.h"

// Writes the indented JSON text of the editors' files: strict JSON, one tab per level, except
// that the values of the listed keys (`_ignoreTab`) are laid out on one line, so that short
// arrays such as offsets and positions, or a chart's note arrays, stay compact.
class VorpaJsonPrinter : public rt::Object {
    RT_CLASS(VorpaJsonPrinter);

public:
    // The text of `value` with one tab per level and the values of `ignoreTab`'s keys on one
    // line; no line break after the last character.
    static std::string print(const rt::Value& value, const std::optional<std::vector<std::string>>& ignoreTab = {});

    // An indent unit turns line breaks on.
    VorpaJsonPrinter(rt::Value replacer, std::optional<std::string> indent);

    std::string buf;
    // Called as replacer(key, value) on every value before it is written; null for none.
    rt::Value replacer;
    std::string indent;
    bool pretty;
    int32_t nind = 0;
    std::vector<std::string> _ignoreTab;
    bool _singleLineCheckNext = false;

    // Appends one value; `key` (field name, index, or "" for the root) only goes to the replacer.
    virtual void write(const rt::Value& key, const rt::Value& value);
    virtual void fieldsString(const rt::Value& value, const std::vector<std::string>& names);
    // The named fields of `value` in the list's order; `fromMap` when it was built from a map.
    void fieldsStringEx(const rt::Value& value, const std::vector<std::string>& names,
                        std::optional<bool> fromMap = {});

private:
    void writeArray(const rt::Value& value);
    // A line feed and the indent unit `nind` times, when pretty.
    void newl();

    int depth_ = 0;
};
