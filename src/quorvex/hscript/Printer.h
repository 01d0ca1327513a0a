#pragma once

#include <string>

#include "quorvex/hscript/Error.h"
#include "quorvex/hscript/Expr.h"
#include "runtime/Record.h"
#include "runtime/ScriptWork.h"

namespace quorvex::hscript {

// Turns syntax trees and type annotations back into readable script text, one statement per
// line inside blocks, nested blocks indented by `indent`. Also formats errors.
class Printer : public rt::Object {
    RT_CLASS(Printer);

public:
    Printer() = default;

    // Entry calls: each starts a fresh text and returns it.
    std::string exprToString(const Expr* e);
    std::string typeToString(const EnumRef& t);
    static std::string toString(const Expr* e);
    // The message of an error, prefixed with "origin:line: " when showPos is true.
    static std::string errorToString(const Error* e, bool showPos = true);

    // Building blocks: each appends to the current text.
    void add(const rt::Value& v);
    void expr(const Expr* e);
    void type(const EnumRef& t);
    void typePath(const rt::Record* path);
    void addType(const EnumRef& t);
    void addArgument(const rt::Record* arg);
    void incrementIndent() { tabs += indent; }
    void decrementIndent() { tabs.erase(0, std::min(tabs.size(), indent.size())); }

    // The text being built (null by name until the first entry call).
    rt::Value bufValue() const { return hasBuf_ ? rt::Value(buf_) : rt::Value(); }
    void setBufValue(const rt::Value& v);

    std::string tabs;
    std::string indent = "  ";

    // Deepest tree the printer walks (as deep as the parser nests); a deeper (or self-containing)
    // tree raises instead. Each level takes a few kilobytes of stack in a sanitized build.
    static constexpr int kMaxDepth = 1000;

private:
    std::string& out();
    void start();
    void exprList(const rt::Array* list, const char* separator);
    void blockLike(const rt::Array* items);
    void anonFields(const rt::Array* fields, bool first);

    std::string buf_;
    bool hasBuf_ = false;
    int depth_ = 0;
    rt::ScriptWork work_;
};

}  // namespace quorvex::hscript
