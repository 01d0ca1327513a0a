#pragma once

#include <cstdint>
#include <span>

#include "quorvex/hscript/Interp.h"

namespace quorvex::hscript {

// The resolved form of a syntax tree, which the interpreter runs instead of walking the tree:
// one node per tree node, made once, with the node kind and operator decided, names interned,
// and identifier, global and operator-table lookups remembered at their site. Evaluating a node
// has every effect of evaluating its tree node: it takes one nesting level, becomes the current
// expression, and evaluates its operands in the same order. A break, continue or return whose
// way to its loop or function boundary crosses only statements travels as the interpreter's
// pending signal instead of an exception.
class Code {
public:
    // `root` is the node whose resolved form this node is part of.
    Code(const Expr* src, const Expr* root);
    virtual ~Code() = default;
    Code(const Code&) = delete;
    Code& operator=(const Code&) = delete;

    rt::Value eval(Interp& in) const {
        // A script that replaced the node's kind by name gets the new kind evaluated.
        if (src_ && src_->e.get() != def_) return in.expr(src_);
        Interp::Nest nest(in);
        in.enter(src_, root_);
        return run(in);
    }

    const Expr* src() const noexcept { return src_; }
    const Expr* root() const noexcept { return root_; }
    // The node kind (ExprDef index), or -1 for a missing node or a value of another enum.
    int32_t kind() const noexcept { return kind_; }
    // Whether this is still the form of `src` as it is now.
    bool current() const noexcept { return !src_ || src_->e.get() == def_; }

    // The value of a script or function body: a return written as the body, or as a statement
    // of its block, gives its value directly.
    rt::Value runBody(Interp& in) const;

    // Evaluation once the node is entered.
    virtual rt::Value run(Interp& in) const = 0;
    // The node itself, or for a subtree left to be resolved on first use, its resolved form.
    const Code& resolved() const;

protected:
    // For a node that stands for a subtree resolved on first use.
    void defer() noexcept { deferred_ = true; }

private:
    const Expr* src_;
    const Expr* root_;
    ExprRef hold_;  // every node but the root holds its tree node
    const rt::EnumValue* def_;
    int32_t kind_;
    bool deferred_ = false;
};

// The resolved form of the tree below `e`, made on first use and kept on `e`; a missing node
// gives a form that evaluates to null.
const Code& codeOf(const Expr* e);

inline const Code& Code::resolved() const { return deferred_ ? codeOf(src_) : *this; }

// An element of a map by key, or of an array by position; other values read null and ignore
// writes, and null raises the runtime's null-object error.
rt::Value readElement(const rt::Value& container, const rt::Value& index);
void writeElement(const rt::Value& container, const rt::Value& index, const rt::Value& value);
// The map of a map literal from its keys and values in turn (key, value, key, value...): Int keys
// make an Int map, texts a map of texts, enum values or objects a map of objects; other mixes
// raise "Inconsistent key types".
rt::Value mapLiteral(std::span<const rt::Value> keysAndValues);
// old + delta for an increment: text gets the digits appended, anything else counts as a Float.
rt::Value stepped(const rt::Value& old, int32_t delta);

// Assignment, compound assignment and increments on the target a resolved node stands for.
rt::Value assignTo(Interp& in, const Code& target, const Code& value);
rt::Value assignOpTo(Interp& in, const std::string& op, const rt::Value& fop, const Code& target, const Code& value);
rt::Value incrementTo(Interp& in, const Code& target, bool prefix, int32_t delta);

// The loops on resolved nodes; a return in the body is left pending.
void forLoopOn(Interp& in, rt::Name n, const Code& iterable, const Code& body);
void whileLoopOn(Interp& in, const Code& cond, const Code& body);
void doWhileLoopOn(Interp& in, const Code& cond, const Code& body);

}  // namespace quorvex::hscript
