/*
 * Turns expression trees and type annotations back into script text, and error records into
 * messages. exprToString and typeToString reset the printer through start, then expr and type walk
 * the tree recursively and append to one shared buffer, with tabs holding the current indentation
 * and depth_ the nesting reached. The smaller writers can also be called one by one through
 * reflection, but the buffer must exist first, since out throws without it. Error messages are
 * built apart from this state, in a static method.
 */
#include "quorvex/hscript/Printer.h"

#include "quorvex/hscript/ObjectDecl.h"
#include "quorvex/hscript/SwitchCase.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/NestingGuard.h"
#include "runtime/ScriptMemory.h"

namespace quorvex::hscript {
namespace {

// Works byte by byte, which leaves multi-byte UTF-8 intact because its bytes never equal these
// ASCII characters. The surrounding quotes are added by the caller.
std::string escapeString(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

const rt::EnumValue& defOf(const EnumRef& t) { return rt::deref(t); }

}  // namespace

namespace {

// Room a printed expression asks for before it is written, besides its texts.
constexpr size_t kRoomPerExpression = 4096;

}  // namespace

// Every write to the buffer goes through here. A missing buffer is not the same as an empty one:
// before start or a non-null setBufValue, writing throws a null reference error.
std::string& Printer::out() {
    if (!hasBuf_) rt::throwNullReference();
    return buf_;
}

// Clearing tabs matters after a print that ended in an exception, because the incrementIndent and
// decrementIndent calls are plain pairs and the second may have been skipped.
void Printer::start() {
    buf_.clear();
    hasBuf_ = true;
    tabs.clear();
    depth_ = 0;
}

// Assigning null takes the buffer away, so the next write throws until start or another assignment
// brings it back.
void Printer::setBufValue(const rt::Value& v) {
    hasBuf_ = !v.isNull();
    buf_ = hasBuf_ ? v.toString() : std::string();
}

std::string Printer::exprToString(const Expr* e) {
    start();
    expr(e);
    return buf_;
}

std::string Printer::typeToString(const EnumRef& t) {
    start();
    type(t);
    return buf_;
}

// Uses a fresh printer, so the text and indentation of an existing one are not disturbed.
std::string Printer::toString(const Expr* e) { return rt::make<Printer>()->exprToString(e); }

void Printer::add(const rt::Value& v) {
    const std::string text = v.toString();
    // The size is checked before the text is appended, so a refused append leaves the buffer as it
    // was.
    rt::ScriptMemory::checkAppend(out(), text.size());
    out() += text;
}

// A null list writes nothing, and the separator goes only between items: three items give a, b, c.
void Printer::exprList(const rt::Array* list, const char* separator) {
    if (!list) return;
    for (size_t i = 0; i < list->items.size(); ++i) {
        if (i) out() += separator;
        expr(list->items[i].as<Expr>());
    }
}

// The inner lines of a block: each statement on its own line, one step in.
void Printer::blockLike(const rt::Array* items) {
    incrementIndent();
    // The opening brace gets no indentation because it continues the line of the statement that
    // owns the block.
    out() += "{\n";
    for (const rt::Value& item : items->items) {
        out() += tabs;
        expr(item.as<Expr>());
        out() += ";\n";
    }
    // Stepping back before the closing brace lines it up with the start of the owning statement.
    decrementIndent();
    out() += tabs;
    out() += "}";
}

void Printer::expr(const Expr* e) {
    std::string& o = out();
    if (!e || !e->e) {
        o += "??NULL??";
        return;
    }
    if (kindOf(e) < 0) return;  // a value of another enum: a kind beyond these writes nothing
    // Expressions and types count against the same depth_, so a deep type inside a deep expression
    // reaches the limit on their combined nesting.
    rt::NestingGuard guard(depth_, kMaxDepth);
    // A tree that shares its branches prints each of them every time: the text asks for room
    // in the scripts' memory and looks at the time budget as it grows.
    rt::ScriptMemory::checkAppend(o, kRoomPerExpression);
    work_.step();
    const rt::EnumValue& d = *e->e;
    auto sub = [&d](size_t i) { return argExpr(d, i); };
    auto str = [&d](size_t i) { return argOf(d, i).toString(); };
    // An optional part: its prefix and text when present, nothing when absent.
    auto optional = [&](const char* prefix, const Expr* part) {
        if (!part) return;
        o += prefix;
        expr(part);
    };
    switch (d.index) {
        case ExprDef::EIgnore: break;
        case ExprDef::EConst: {
            const rt::EnumValue& c = rt::deref(argEnum(d, 0));
            // Only strings are quoted and escaped; other constants are written as their plain
            // text.
            if (c.index == Const::CString) {
                const std::string text = escapeString(argOf(c, 0).toString());
                rt::ScriptMemory::checkAppend(o, text.size() + 2);
                o += "\"" + text + "\"";
            }
            else add(argOf(c, 0));
            break;
        }
        case ExprDef::EIdent: o += str(0); break;
        case ExprDef::EImport:
            o += "import " + str(0);
            if (!argOf(d, 1).isNull()) o += " as " + str(1);
            break;
        case ExprDef::EVar:
            // Only a real boolean true gives final; null or a value of another kind gives var.
            // With name x, type Int, value 1 and true the result is final x : Int = 1.
            o += (argOf(d, 3).isBool() && argOf(d, 3).rawBool() ? "final " : "var ") + str(0);
            addType(EnumRef(argEnum(d, 1)));
            optional(" = ", sub(2));
            break;
        case ExprDef::EParent:
            o += "(";
            expr(sub(0));
            o += ")";
            break;
        case ExprDef::EBlock: {
            const rt::Array* items = argArray(d, 0);
            if (!items || items->items.empty()) o += "{}";
            else blockLike(items);
            break;
        }
        case ExprDef::EField:
            expr(sub(0));
            o += (argOf(d, 2).toBool() ? "?." : ".") + str(1);
            break;
        case ExprDef::EBinop:
            expr(sub(1));
            o += " " + str(0) + " ";
            expr(sub(2));
            break;
        case ExprDef::EUnop:
            // The flag says whether the operator stands in front: true gives -x, false gives i++.
            if (argOf(d, 1).toBool()) {
                o += str(0);
                expr(sub(2));
            } else {
                expr(sub(2));
                o += str(0);
            }
            break;
        case ExprDef::ECall: {
            const int32_t k = kindOf(sub(0));
            // A callee outside these kinds is wrapped so that the argument list applies to all of
            // it: calling a function literal gives (function(x) x)(1), while an identifier gives
            // f(1).
            const bool bare = k < 0 || k == ExprDef::EConst || k == ExprDef::EIdent || k == ExprDef::EField;
            if (!bare) o += "(";
            expr(sub(0));
            if (!bare) o += ")";
            o += "(";
            exprList(argArray(d, 1), ", ");
            o += ")";
            break;
        }
        case ExprDef::EIf:
            o += "if( ";
            expr(sub(0));
            o += " ) ";
            expr(sub(1));
            optional(" else ", sub(2));
            break;
        case ExprDef::EWhile:
            o += "while( ";
            expr(sub(0));
            o += " ) ";
            expr(sub(1));
            break;
        case ExprDef::EFor:
            o += "for( " + str(0) + " in ";
            expr(sub(1));
            o += " ) ";
            expr(sub(2));
            break;
        case ExprDef::EBreak: o += "break"; break;
        case ExprDef::EContinue: o += "continue"; break;
        case ExprDef::EFunction: {
            o += "function";
            // A null name marks an anonymous function, written as function(x) instead of function
            // f(x).
            if (!argOf(d, 2).isNull()) o += " " + str(2);
            o += "(";
            if (const rt::Array* args = argArray(d, 0)) {
                for (size_t i = 0; i < args->items.size(); ++i) {
                    if (i) o += ", ";
                    addArgument(args->items[i].asRecord());
                }
            }
            o += ")";
            addType(EnumRef(argEnum(d, 3)));
            o += " ";
            expr(sub(1));
            break;
        }
        case ExprDef::EReturn:
            o += "return";
            optional(" ", sub(0));
            break;
        case ExprDef::EArray:
            expr(sub(0));
            o += "[";
            expr(sub(1));
            o += "]";
            break;
        case ExprDef::EArrayDecl:
            o += "[";
            exprList(argArray(d, 0), ", ");
            o += "]";
            break;
        case ExprDef::ENew:
            o += "new " + str(0) + "(";
            exprList(argArray(d, 1), ", ");
            o += ")";
            break;
        case ExprDef::EThrow:
            o += "throw ";
            expr(sub(0));
            break;
        case ExprDef::ETry:
            o += "try ";
            expr(sub(0));
            o += " catch( " + str(1);
            addType(EnumRef(argEnum(d, 2)));
            o += ") ";
            expr(sub(3));
            break;
        case ExprDef::EObject: {
            const rt::Array* fields = argArray(d, 0);
            // An empty object stays on one line; otherwise each field gets its own.
            if (!fields || fields->items.empty()) {
                o += "{}";
                break;
            }
            incrementIndent();
            o += "{\n";
            for (size_t i = 0; i < fields->items.size(); ++i) {
                const ObjectDecl& f = rt::deref(fields->items[i].as<ObjectDecl>());
                o += tabs + f.name + " : ";
                expr(f.e.get());
                // No comma after the last field: a and b give a line a : 1, with a comma and a
                // line b : 2 without.
                if (i + 1 < fields->items.size()) o += ",";
                o += "\n";
            }
            decrementIndent();
            o += tabs + "}";
            break;
        }
        case ExprDef::ETernary:
            expr(sub(0));
            o += " ? ";
            expr(sub(1));
            o += " : ";
            expr(sub(2));
            break;
        case ExprDef::ESwitch: {
            o += "switch";
            expr(sub(0));
            o += " {";
            incrementIndent();
            const rt::Array* cases = argArray(d, 1);
            if (cases) {
                for (const rt::Value& item : cases->items) {
                    const SwitchCase& c = rt::deref(item.as<SwitchCase>());
                    o += "\n" + tabs + "case ";
                    // Values that share a body stay in one case, as in case 1, 2: body;
                    exprList(c.values.get(), ", ");
                    o += ": ";
                    expr(c.expr.get());
                    o += ";";
                }
            }
            if (sub(2)) {
                o += "\n" + tabs + "default: ";
                expr(sub(2));
                o += ";";
            }
            decrementIndent();
            if (cases && !cases->items.empty()) o += "\n" + tabs;
            o += "}";
            break;
        }
        case ExprDef::EDoWhile:
            o += "do ";
            // The condition is stored first and the body second, so the two are printed in the
            // opposite order.
            expr(sub(1));
            o += " while ( ";
            expr(sub(0));
            o += " )";
            break;
        case ExprDef::EMeta: {
            o += "@" + str(0);
            const rt::Array* args = argArray(d, 1);
            // Null and empty argument lists print alike, without parentheses.
            if (args && !args->items.empty()) {
                o += "(";
                exprList(args, ", ");
                o += ")";
            }
            o += " ";
            expr(sub(2));
            break;
        }
        case ExprDef::ECheckType:
            o += "(";
            // The parentheses belong to the type check itself, giving (x : Int); the node needs no
            // EParent around it.
            expr(sub(0));
            addType(EnumRef(argEnum(d, 1)));
            o += ")";
            break;
        case ExprDef::EEnum: {
            const rt::Array* ctors = argArray(d, 1);
            o += "enum " + str(0) + " {";
            if (!ctors || ctors->items.empty()) {
                o += "}";
                break;
            }
            o += "\n";
            incrementIndent();
            for (const rt::Value& item : ctors->items) {
                const rt::EnumValue& c = rt::deref(item.asEnumValue());
                o += tabs + argOf(c, 0).toString();
                // Both kinds of constructor keep their name in argument 0, but only EConstructor
                // has an argument list, giving A(x : Int); beside a plain B;
                if (c.index == EnumType::EConstructor) {
                    o += "(";
                    if (const rt::Array* args = argOf(c, 1).asArray()) {
                        for (size_t i = 0; i < args->items.size(); ++i) {
                            if (i) o += ", ";
                            addArgument(args->items[i].asRecord());
                        }
                    }
                    o += ")";
                }
                o += ";\n";
            }
            decrementIndent();
            o += tabs + "}";
            break;
        }
        // The value is shown as a marker around its text: 5 gives <Internal Value 5>.
        case ExprDef::EDirectValue: o += "<Internal Value " + argOf(d, 0).toString() + ">"; break;
        case ExprDef::EUsing: o += "using " + str(0); break;
        default: break;
    }
}

// Writes nothing for a null type, so variables, arguments, functions and catch clauses can pass an
// optional annotation without testing it.
void Printer::addType(const EnumRef& t) {
    if (!t) return;
    out() += " : ";
    type(t);
}

// Takes the record form that parseFunctionArgs builds, where opt and t may be absent: an optional
// x of type Int gives ?x : Int.
void Printer::addArgument(const rt::Record* arg) {
    const rt::Record& a = rt::deref(arg);
    if (a.get("opt").toBool()) out() += "?";
    out() += a.get("name").toString();
    addType(EnumRef(a.get("t").asEnumValue()));
}

// Reads the same record that parseType builds for a path. Pack [a, b], name C and parameters Int
// and String give a.b.C<Int, String>; null and empty parameter lists both leave the angle brackets
// out.
void Printer::typePath(const rt::Record* path) {
    const rt::Record& p = rt::deref(path);
    std::string& o = out();
    if (const rt::Array* pack = p.get("pack").asArray()) {
        for (const rt::Value& part : pack->items) o += part.toString() + ".";
    }
    o += p.get("name").toString();
    const rt::Value sub = p.get("sub");
    if (!sub.isNull() && !sub.toString().empty()) o += "." + sub.toString();
    const rt::Array* params = p.get("params").asArray();
    if (params && !params->items.empty()) {
        o += "<";
        for (size_t i = 0; i < params->items.size(); ++i) {
            if (i) o += ", ";
            type(EnumRef(params->items[i].asEnumValue()));
        }
        o += ">";
    }
}

// Fields of a structure type: " " before the first, ", " before the others, then " }" or "}".
void Printer::anonFields(const rt::Array* fields, bool first) {
    // The caller has already written the opening brace. Without fields the result closes as {},
    // and with one field x it reads { x : Int }.
    bool any = false;
    if (fields) {
        for (const rt::Value& item : fields->items) {
            const rt::Record& f = rt::deref(item.asRecord());
            out() += first ? " " : ", ";
            first = false;
            any = true;
            out() += f.get("name").toString() + " : ";
            type(EnumRef(f.get("t").asEnumValue()));
        }
    }
    out() += any ? " }" : "}";
}

// Appends the text of t. A value of another enum writes nothing, but unlike addType this
// dereferences t at once, so the test for a missing annotation has to happen before the call.
void Printer::type(const EnumRef& t) {
    const rt::EnumValue& d = defOf(t);
    if (d.enumInfo != CType::info()) return;
    rt::NestingGuard guard(depth_, kMaxDepth);
    std::string& o = out();
    switch (d.index) {
        case CType::CTPath: typePath(argOf(d, 0).asRecord()); break;
        case CType::CTFun: {
            const rt::Array& args = rt::deref(argOf(d, 0).asArray());
            bool named = false;
            // One named argument is enough to switch the whole list to the parenthesized form,
            // where unnamed ones get _ as their name: x:Int and String returning Void give (x:Int,
            // _:String)->Void.
            for (const rt::Value& a : args.items) named = named || isCtor(a.asEnumValue(), CType::info(), CType::CTNamed);
            if (named) {
                o += "(";
                for (size_t i = 0; i < args.items.size(); ++i) {
                    if (i) o += ", ";
                    const rt::EnumValue* a = args.items[i].asEnumValue();
                    if (isCtor(a, CType::info(), CType::CTNamed)) {
                        // The const comes only from the local pointer a; EnumRef needs a non-const
                        // one, and type does not change the value.
                        type(EnumRef(const_cast<rt::EnumValue*>(a)));
                    } else {
                        o += "_:";
                        type(EnumRef(const_cast<rt::EnumValue*>(a)));
                    }
                }
                o += ")->";
            } else if (args.items.empty()) {
                // The arrow form needs something on its left, so no arguments returning Int gives
                // Void -> Int.
                o += "Void -> ";
            } else {
                // Arguments A and B returning C give A -> B -> C, which parseTypeNext folds back
                // into a single CTFun with two arguments.
                for (const rt::Value& a : args.items) {
                    type(EnumRef(a.asEnumValue()));
                    o += " -> ";
                }
            }
            type(EnumRef(argEnum(d, 1)));
            break;
        }
        case CType::CTAnon:
            o += "{";
            anonFields(argOf(d, 0).asArray(), true);
            break;
        case CType::CTExtend: {
            o += "{";
            bool first = true;
            if (const rt::Array* bases = argOf(d, 0).asArray()) {
                for (const rt::Value& base : bases->items) {
                    o += first ? " " : ", ";
                    first = false;
                    typePath(base.asRecord());
                }
            }
            anonFields(argOf(d, 1).asArray(), true);
            break;
        }
        case CType::CTParent:
            o += "(";
            type(EnumRef(argEnum(d, 0)));
            o += ")";
            break;
        case CType::CTOpt:
            o += "?";
            type(EnumRef(argEnum(d, 0)));
            break;
        case CType::CTNamed:
            // The colon has no spaces here, unlike the one addType writes.
            o += argOf(d, 0).toString() + ":";
            type(EnumRef(argEnum(d, 1)));
            break;
        case CType::CTIntersection: {
            const rt::Array& types = rt::deref(argOf(d, 0).asArray());
            for (size_t i = 0; i < types.items.size(); ++i) {
                if (i) o += " & ";
                type(EnumRef(types.items[i].asEnumValue()));
            }
            break;
        }
        default: break;
    }
}

std::string Printer::errorToString(const Error* e, bool showPos) {
    const Error& err = rt::deref(e);
    const rt::EnumValue& d = rt::deref(err.e);
    // Kept as a lambda so that argument 0 is read only in the cases that show it; the unterminated
    // string and comment errors do not use it.
    auto text = [&d] { return argOf(d, 0).toString(); };
    std::string message;
    // A value of another enum could share an index with an ErrorDef case, so it is mapped to -1
    // and leaves the message empty.
    switch (d.enumInfo == ErrorDef::info() ? d.index : -1) {
        case ErrorDef::EInvalidChar: {
            const int32_t c = argOf(d, 0).toInt();
            std::string ch;
            // Code 0 stands for the end of input and gives 'EOF' (0); any other code is shown as
            // its character and number, so 65 gives 'A' (65).
            if (c == 0) ch = "EOF";
            else rt::appendUtf8(ch, static_cast<uint32_t>(c));
            message = "Invalid character: '" + ch + "' (" + std::to_string(c) + ")";
            break;
        }
        case ErrorDef::EUnexpected: message = "Unexpected token: \"" + text() + "\""; break;
        case ErrorDef::EUnterminatedString: message = "Unterminated string"; break;
        case ErrorDef::EUnterminatedComment: message = "Unterminated comment"; break;
        case ErrorDef::EInvalidPreprocessor: message = "Invalid preprocessor (" + text() + ")"; break;
        case ErrorDef::EUnknownVariable: message = "Unknown variable: " + text(); break;
        case ErrorDef::EInvalidIterator: message = "Invalid iterator: " + text(); break;
        case ErrorDef::EInvalidOp: message = "Invalid operator: " + text(); break;
        case ErrorDef::EInvalidAccess: message = "Invalid access to field " + text(); break;
        case ErrorDef::ECustom: message = text(); break;
        default: break;
    }
    if (!showPos) return message;
    return err.origin.str() + ":" + std::to_string(err.line) + ": " + message;
}

RT_REFLECT(Printer, "quorvex.hscript.Printer", rt::Object) {
    r.construct([](rt::Args) { return rt::make<Printer>(); });
    // buf is a property and not a plain field because setting it must update hasBuf_ together with
    // the text.
    r.property("buf", &Printer::bufValue, &Printer::setBufValue);
    r.field("tabs", &Printer::tabs);
    r.field("indent", &Printer::indent);
    // The lambdas here take counted references from scripts and pass on the raw pointers the C++
    // methods expect; the reference held by the lambda's parameter keeps the tree alive during the
    // call.
    r.method("exprToString", [](Printer* p, ExprRef e) { return p->exprToString(e.get()); });
    r.method("typeToString", &Printer::typeToString);
    r.method("add", &Printer::add);
    r.method("typePath", [](Printer* p, rt::Ref<rt::Record> path) { p->typePath(path.get()); });
    r.method("type", &Printer::type);
    r.method("addType", &Printer::addType);
    r.method("addArgument", [](Printer* p, rt::Ref<rt::Record> arg) { p->addArgument(arg.get()); });
    r.method("expr", [](Printer* p, ExprRef e) { p->expr(e.get()); });
    r.method("incrementIndent", &Printer::incrementIndent);
    r.method("decrementIndent", &Printer::decrementIndent);
    r.staticMethod("toString", [](ExprRef e) { return Printer::toString(e.get()); });
    r.staticMethod("errorToString", [](rt::Ref<Error> e, rt::Value showPos) {
        // A null showPos counts as true, so the position is left out only when a script passes a
        // false value.
        return Printer::errorToString(e.get(), showPos.isNull() || showPos.toBool());
    });
}

}  // namespace quorvex::hscript
