#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Value.h"

// The enums of the syntax engine. Each is a registered runtime enum ("quorvex.hscript.<Name>")
// whose values are rt::EnumValue: the constructor index, and the arguments in constructor order.
// The index constants below are that fixed order, on which every reader dispatches.
namespace quorvex::hscript {

using EnumRef = rt::Ref<rt::EnumValue>;

namespace detail {
inline EnumRef makeValue(const rt::EnumInfo* e, int32_t index, std::vector<rt::Value> args) {
    return e->create(index, std::move(args));
}
inline EnumRef makeValue(const rt::EnumInfo* e, int32_t index, std::initializer_list<rt::Value> args) {
    return e->makeValue(index, args);
}
// An enum's info, read without a call once registered (every one is, before any script runs).
class KnownEnum {
public:
    const rt::EnumInfo* get(const rt::EnumInfo* (*registered)()) {
        if (const rt::EnumInfo* e = info_.load(std::memory_order_acquire)) [[likely]]
            return e;
        const rt::EnumInfo* e = registered();
        info_.store(e, std::memory_order_release);
        return e;
    }

private:
    std::atomic<const rt::EnumInfo*> info_{nullptr};
};
}  // namespace detail

// Node kinds of the syntax tree.
struct ExprDef {
    enum Index : int32_t {
        EIgnore, EConst, EIdent, EImport, EVar, EParent, EBlock, EField, EBinop, EUnop, ECall, EIf, EWhile, EFor,
        EBreak, EContinue, EFunction, EReturn, EArray, EArrayDecl, ENew, EThrow, ETry, EObject, ETernary, ESwitch,
        EDoWhile, EMeta, ECheckType, EEnum, EDirectValue, EUsing,
    };
    static const rt::EnumInfo* registered();
    static const rt::EnumInfo* info() { return known_.get(&registered); }
    inline static detail::KnownEnum known_;
    static EnumRef make(Index i, std::vector<rt::Value> args) { return detail::makeValue(info(), i, std::move(args)); }
    static EnumRef make(Index i, std::initializer_list<rt::Value> args = {}) { return detail::makeValue(info(), i, args); }
};

// Literals.
struct Const {
    enum Index : int32_t { CInt, CFloat, CString };
    static const rt::EnumInfo* registered();
    static const rt::EnumInfo* info() { return known_.get(&registered); }
    inline static detail::KnownEnum known_;
    static EnumRef make(Index i, rt::Value v) { return detail::makeValue(info(), i, {std::move(v)}); }
};

// Type annotations.
struct CType {
    enum Index : int32_t { CTPath, CTFun, CTAnon, CTExtend, CTParent, CTOpt, CTNamed, CTIntersection };
    static const rt::EnumInfo* registered();
    static const rt::EnumInfo* info() { return known_.get(&registered); }
    inline static detail::KnownEnum known_;
    static EnumRef make(Index i, std::vector<rt::Value> args) { return detail::makeValue(info(), i, std::move(args)); }
};

// What a class field of a module declares.
struct FieldKind {
    enum Index : int32_t { KFunction, KVar };
    static const rt::EnumInfo* registered();
    static const rt::EnumInfo* info() { return known_.get(&registered); }
    inline static detail::KnownEnum known_;
    static EnumRef make(Index i, rt::Value def) { return detail::makeValue(info(), i, {std::move(def)}); }
};

// One declaration of a module.
struct ModuleDecl {
    enum Index : int32_t { DPackage, DImport, DClass, DTypedef };
    static const rt::EnumInfo* registered();
    static const rt::EnumInfo* info() { return known_.get(&registered); }
    inline static detail::KnownEnum known_;
    static EnumRef make(Index i, std::vector<rt::Value> args) { return detail::makeValue(info(), i, std::move(args)); }
};

// One constructor of a script enum declaration.
struct EnumType {
    enum Index : int32_t { ESimple, EConstructor };
    static const rt::EnumInfo* registered();
    static const rt::EnumInfo* info() { return known_.get(&registered); }
    inline static detail::KnownEnum known_;
    static EnumRef make(Index i, std::vector<rt::Value> args) { return detail::makeValue(info(), i, std::move(args)); }
};

// Lexer tokens. The argument-less ones are shared values, compared by identity.
struct Token {
    enum Index : int32_t {
        TEof, TConst, TId, TOp, TPOpen, TPClose, TBrOpen, TBrClose, TDot, TComma, TSemicolon, TBkOpen, TBkClose,
        TQuestion, TDoubleDot, TMeta, TPrepro, TQuestionDot,
    };
    static const rt::EnumInfo* registered();
    static const rt::EnumInfo* info() { return known_.get(&registered); }
    inline static detail::KnownEnum known_;
    static EnumRef make(Index i, rt::Value v) { return detail::makeValue(info(), i, {std::move(v)}); }
    // The shared value of an argument-less token.
    static const EnumRef& shared(Index i) { return info()->value(i); }
};

// Error kinds.
struct ErrorDef {
    enum Index : int32_t {
        EInvalidChar, EUnexpected, EUnterminatedString, EUnterminatedComment, EInvalidPreprocessor,
        EUnknownVariable, EInvalidIterator, EInvalidOp, EInvalidAccess, ECustom,
    };
    static const rt::EnumInfo* registered();
    static const rt::EnumInfo* info() { return known_.get(&registered); }
    inline static detail::KnownEnum known_;
    static EnumRef make(Index i, rt::Value v) { return detail::makeValue(info(), i, {std::move(v)}); }
    static const EnumRef& shared(Index i) { return info()->value(i); }
};

// Argument i of an enum value, or null when it has fewer (a tree built by a script may hold a
// value of another enum where a node kind expects its own).
// (The null returned is a variable of the namespace, not of the function, so that no guard of its
// first use keeps the read from being inlined; its zero-filled storage is already a null value.)
inline const rt::Value kNoArgument;
[[gnu::always_inline]] inline const rt::Value& argOf(const rt::EnumValue& v, size_t i) {
    return i < v.args.size() ? v.args[i] : kNoArgument;
}

// Whether a value is of the given enum and constructor.
inline bool isCtor(const rt::EnumValue* v, const rt::EnumInfo* e, int32_t index) {
    return v && v->enumInfo == e && v->index == index;
}

}  // namespace quorvex::hscript
