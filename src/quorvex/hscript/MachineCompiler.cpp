// Compiles a body tree into register-machine code. Every step keeps the effects of walking the
// tree: operands are evaluated in the same order, each name is looked up where the walk looks it
// up, the declaration log grows and shrinks at the same points, and each instruction makes
// current the node the walk would have entered last, so errors and calls see the same position.
// Every construct of the language compiles; the tree walk runs only an operator whose table entry
// a script replaced (the entry receives the operand nodes) and nodes a script built that are no
// node of the language. A body deeper than a parsed text nests, or than the native stack has room
// for, runs on the resolved form.
#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "quorvex/hscript/InterpValues.h"
#include "quorvex/hscript/MachineCode.h"
#include "quorvex/hscript/NodeNames.h"
#include "quorvex/hscript/ObjectDecl.h"
#include "quorvex/hscript/SwitchCase.h"
#include "runtime/ScriptNesting.h"

namespace quorvex::hscript {
namespace {

using rt::Value;
using Kind = ExprDef::Index;
namespace v = values;

// Deeper trees (or trees that contain themselves) are left to the resolved form: a parsed text nests
// no deeper (Parser::kMaxDepth).
constexpr int kMaxCompileDepth = 1000;
// Whether the compiler goes no deeper: past the depth, or with the native stack nearly used up.
bool tooDeep(int depth) { return depth > kMaxCompileDepth || rt::ScriptNesting::stackLow(); }

struct Unsupported {};

// Calls `f` on each node among the kind arguments of `e` (function bodies too unless skipped).
template <class F>
void forChildren(const Expr* e, bool skipFunctionBodies, F&& f) {
    const rt::EnumValue& d = *e->e;
    const bool function = kindOf(e) == ExprDef::EFunction;
    for (size_t i = 0; i < d.args.size(); ++i) {
        if (function && skipFunctionBodies && i == 1) continue;
        const Value& a = d.args[i];
        if (const Expr* child = exprIn(a)) {
            f(child);
        } else if (const rt::Array* list = a.asArray()) {
            for (const Value& item : list->items) {
                if (const Expr* c = exprIn(item)) f(c);
                else if (const auto* field = item.as<ObjectDecl>()) f(field->e.get());
                else if (const auto* c2 = item.as<SwitchCase>()) {
                    if (c2->values)
                        for (const Value& p : c2->values->items) f(exprIn(p));
                    f(c2->expr.get());
                    f(c2->ifExpr.get());
                }
            }
        }
    }
}

// Whether a node of the given kinds may be below `e` (outside nested function bodies), or the
// tree is too deep to tell.
bool mayContain(const Expr* e, bool (*test)(int32_t), int depth = 0) {
    if (!e) return false;
    if (tooDeep(depth)) return true;
    const int32_t kind = kindOf(e);
    if (kind < 0) return false;
    if (test(kind)) return true;
    bool found = false;
    forChildren(e, true, [&](const Expr* c) { found = found || mayContain(c, test, depth + 1); });
    return found;
}

// Kinds that may add to the declaration log without taking it back themselves, or run code
// that could.
bool mayDeclare(int32_t k) {
    switch (k) {
        case ExprDef::EConst:
        case ExprDef::EIdent:
        case ExprDef::EParent:
        case ExprDef::EField:
        case ExprDef::EBinop:
        case ExprDef::EUnop:
        case ExprDef::EIf:
        case ExprDef::ETernary:
        case ExprDef::EWhile:
        case ExprDef::EDoWhile:
        case ExprDef::EFor:
        case ExprDef::EBreak:
        case ExprDef::EContinue:
        case ExprDef::EReturn:
        case ExprDef::EArray:
        case ExprDef::EArrayDecl:
        case ExprDef::EObject:
        case ExprDef::EMeta:
        case ExprDef::ECheckType:
        case ExprDef::EBlock:
        case ExprDef::EDirectValue:
        // (A try takes back its catch name; what their parts declare is looked at in the parts.)
        case ExprDef::ESwitch:
        case ExprDef::ETry:
        case ExprDef::EThrow: return false;
        default: return true;
    }
}

// Whether a statement of a block may leave declarations in the log at the block's end, which the
// block then takes back: mayDeclare below it, but for what the blocks and loops below it declare,
// which they take back as they end (a break or continue leaving them for a loop outside the block
// leaves the block too, and a failure or a return is taken back by the try or the run around).
bool mayLeaveDeclarations(const Expr* e, int depth = 0) {
    if (!e) return false;
    if (tooDeep(depth)) return true;
    const int32_t kind = kindOf(e);
    if (kind < 0) return false;
    if (mayDeclare(kind)) return true;
    if (kind == ExprDef::EBlock || kind == ExprDef::EFor || kind == ExprDef::EWhile || kind == ExprDef::EDoWhile) return false;
    bool found = false;
    forChildren(e, true, [&](const Expr* c) { found = found || mayLeaveDeclarations(c, depth + 1); });
    return found;
}

bool isLeaf(const Expr* e) {
    const int32_t k = kindOf(e);
    return k == ExprDef::EConst || k == ExprDef::EIdent || k == ExprDef::EDirectValue;
}

// Whether an object literal's fields (ObjectDecls) have distinct names; a long list is not looked
// through, and taken as not known to.
bool distinctFieldNames(const rt::Array& fields) {
    constexpr size_t kMost = 16;
    if (fields.items.size() > kMost) return false;
    for (size_t i = 0; i < fields.items.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (fields.items[i].as<ObjectDecl>()->name == fields.items[j].as<ObjectDecl>()->name) return false;
    return true;
}

// A field of a name (`o.f`, not `o?.f`).
bool isFieldOfName(const Expr* e) {
    return kindOf(e) == ExprDef::EField && !argOf(*e->e, 2).toBool() && kindOf(argExpr(*e->e, 0)) == ExprDef::EIdent;
}
// The same at nesting level `depth`, which an operation or a field store reads as an operand of
// its own (one whose level its byte holds).
bool isFieldOperand(const Expr* e, int depth) { return depth <= UINT8_MAX && isFieldOfName(e); }

// What an instruction reads without a step before it at level `depth`: a leaf or a field operand.
bool readInPlace(const Expr* e, int depth) { return isLeaf(e) || isFieldOperand(e, depth); }

// The text an operator argument holds (nothing for one that is no text), read where it lies.
std::string_view textIn(const Value& v) { return v.isString() ? v.asString()->view() : std::string_view(); }

// Whether an EConst node's value is a number (constantOf's, without making it).
bool isNumberConstant(const rt::EnumValue& d) {
    const rt::EnumValue* c = argEnum(d, 0);
    return c && c->enumInfo == Const::info() && (c->index == Const::CFloat || argOf(*c, 0).isNumber());
}

// The value of an EConst node.
Value constantOf(const rt::EnumValue& d) {
    const rt::EnumValue* c = argEnum(d, 0);
    if (!c || c->enumInfo != Const::info()) return Value();
    return c->index == Const::CFloat ? values::floatResult(argOf(*c, 0).toFloat()) : argOf(*c, 0);
}

const rt::Name& keysName() {
    static const rt::Name keys("keys");
    return keys;
}

// The operator of a binary node, by its text (Op::None for one the table's own entries lack).
Op opOf(const rt::EnumValue& d) {
    const Value& op = argOf(d, 0);
    return op.isString() ? operatorOf(op.asString()->view()) : operatorOf(op.toString());
}

bool isMapPair(const Expr* e) {
    return kindOf(e) == ExprDef::EBinop && (argOf(*e->e, 0).isString() ? textIn(argOf(*e->e, 0)) == "=>" : argOf(*e->e, 0).toString() == "=>");
}

std::string textOf(const Value& v) { return v.isNull() ? std::string() : v.toString(); }

constexpr int32_t kAny = -1;      // the result in any place
constexpr int32_t kDiscard = -2;  // the result is not used

class Compiler {
public:
    explicit Compiler(MachineProgram& p) : p_(p) { p_.constants.push_back(Value()); }

    // Once the body is compiled: a register, past those of its steps, for each name it declares.
    void placeLocals() {
        p_.storage.assign(p_.slots, MachineProgram::kNoStorage);
        for (uint32_t j = 0; j < declared_.size(); ++j)
            if (declared_[j]) {
                p_.storage[j] = p_.registers++;
                p_.declaredSlots.push_back(j);
            }
        p_.declaresNone = p_.declaredSlots.empty();
        for (const InitInPlace& init : initsInPlace_) makeInPlace({init.begin, init.end}, init.made, p_.storage[init.slot]);
    }

    // The body's returns take the log back only when a node its steps were made of (or one the
    // walk runs) may declare.
    void finishReturns() {
        if (declares_) return;
        for (MachineInstr& ins : p_.code)
            if (ins.op == MachineOp::Return) ins.flag &= static_cast<uint8_t>(~kReturnRestore);
    }

    void body(const Expr* root) {
        p_.root = root;
        pos_ = root;
        watch(root);
        note(1);
        const int32_t kind = kindOf(root);
        if (kind == ExprDef::EReturn) {
            returnOf(root, 1, 0);
            return;
        }
        if (kind != ExprDef::EBlock) {
            const uint32_t result = temp();
            expr(root, 1, static_cast<int32_t>(result));
            emitReturn(0, reg(result));
            return;
        }
        // The declaration log is taken back to where it was as the run began (which the run
        // remembers) only when the body may add to it, which is known once its steps are made
        // (finishReturns).
        const uint8_t restore = kReturnRestore;
        const rt::Array* items = argArray(*root->e, 0);
        const size_t n = items ? items->items.size() : 0;
        if (n == 0) {
            emitReturn(0, nullArg());
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            const Expr* item = exprIn(items->items[i]);
            // A return written as a statement of the body gives its value directly.
            if (kindOf(item) == ExprDef::EReturn) {
                watch(item);
                returnOf(item, 2, restore);
                return;
            }
            // Only the last statement gives the body's value.
            const uint32_t top = top_;
            if (i + 1 < n) {
                expr(item, 2, kDiscard);
                top_ = top;
                continue;
            }
            const uint32_t result = temp();
            expr(item, 2, static_cast<int32_t>(result));
            emitReturn(restore, reg(result));
        }
    }

private:
    struct Loop {
        std::vector<size_t> breaks, continues;
        size_t tries = 0;   // the tries open around the loop
        size_t blocks = 0;  // the declaring blocks open around the loop
    };

    static MachineArg reg(uint32_t r) { return {.kind = MachineArg::Reg, .index = r}; }
    static MachineArg nullArg() { return {.kind = MachineArg::Const, .index = 0}; }

    uint32_t temp() {
        const uint32_t r = top_++;
        p_.registers = std::max(p_.registers, top_);
        return r;
    }
    uint32_t resultReg(int32_t want) { return want >= 0 ? static_cast<uint32_t>(want) : temp(); }

    void note(int depth) {
        if (tooDeep(depth)) throw Unsupported{};
        p_.maxDepth = std::max(p_.maxDepth, depth);
    }
    void watch(const Expr* e) {
        p_.watched.emplace_back(e, e->e.get());
        if (e != p_.root) p_.held.emplace_back(const_cast<Expr*>(e));
    }
    // A site of a name that may be a local: names share the frame slot that remembers the record.
    uint32_t nameSite(rt::Name n, const Expr* node) {
        uint32_t slot = slotNamed(n);
        if (slot == kNoSlot) slot = addSlot(n);
        p_.slots = static_cast<uint32_t>(p_.slotNames.size());
        p_.names.push_back({n, node, {}, slot});
        return static_cast<uint32_t>(p_.names.size() - 1);
    }
    // The frame slot of a name, or kNoSlot: a short body's few names are searched in order, a
    // longer one's found through their map (made once they pass kNamesSearched).
    static constexpr size_t kNamesSearched = 16;
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    uint32_t slotNamed(rt::Name n) const {
        const std::vector<rt::Name>& names = p_.slotNames;
        if (names.size() <= kNamesSearched) {
            const auto at = std::find(names.begin(), names.end(), n);
            return at == names.end() ? kNoSlot : static_cast<uint32_t>(at - names.begin());
        }
        const auto found = slotOf_.find(n);
        return found == slotOf_.end() ? kNoSlot : found->second;
    }
    uint32_t addSlot(rt::Name n) {
        std::vector<rt::Name>& names = p_.slotNames;
        names.push_back(n);
        if (names.size() > kNamesSearched) {
            if (slotOf_.empty())
                for (size_t i = 0; i < names.size(); ++i) slotOf_.emplace(names[i], static_cast<uint32_t>(i));
            else slotOf_.emplace(n, static_cast<uint32_t>(names.size() - 1));
        }
        return static_cast<uint32_t>(names.size() - 1);
    }
    // An operand read from name site `site`; bodies of more names than an operand can hold the
    // slot of run on the resolved form.
    MachineArg nameArg(uint32_t site) {
        const uint32_t slot = p_.names[site].slot;
        if (slot > MachineArg::kMaxSlot) throw Unsupported{};
        return {.kind = MachineArg::Name, .slot = static_cast<uint16_t>(slot), .index = site};
    }
    // The site of a name the body declares, whose slot then has a register to hold the local.
    uint32_t declaredSite(rt::Name n, const Expr* node) {
        const uint32_t site = nameSite(n, node);
        const uint32_t slot = p_.names[site].slot;
        // (Grown by at least its length: a body's names are declared one by one.)
        if (declared_.size() <= slot) declared_.resize(std::max<size_t>(slot + 1, 2 * declared_.size()), false);
        declared_[slot] = true;
        declarations_.push_back(slot);
        return site;
    }
    // A scope the body takes back begins: the names declared from here on are its own.
    size_t openScope() const { return declarations_.size(); }
    // A Restore of the scope begun at `from` (to the log's length in register `mark`); of a block
    // whose declarations may go unlogged, with its slots in the order they are declared.
    uint32_t restoreScope(size_t from, uint32_t mark, bool unlogged = false) {
        std::vector<uint32_t> slots(declarations_.begin() + static_cast<std::ptrdiff_t>(from), declarations_.end());
        if (!unlogged) {
            std::sort(slots.begin(), slots.end());
            slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
        }
        p_.scopes.push_back(std::move(slots));
        const auto scope = static_cast<uint32_t>(p_.scopes.size() - 1);
        emit({.op = MachineOp::Restore, .flag = unlogged ? kScopeUnlogged : uint8_t{0}, .a = reg(mark), .count = scope});
        return scope;
    }
    uint32_t fieldSite(rt::Name n, const Expr* node) {
        p_.names.push_back({n, node, {}, 0});
        return static_cast<uint32_t>(p_.names.size() - 1);
    }
    // An operand of Binary or SetField: a field of a name as a field operand, which the step reads
    // as GetField would (entering the name's node at the field's nesting level when the read may
    // run code), anything else as expr makes it.
    MachineArg operand(const Expr* e, int depth) {
        if (!isFieldOperand(e, depth)) return expr(e, depth, kAny);
        note(depth);
        watch(e);
        const rt::EnumValue& d = *e->e;
        const Expr* object = argExpr(d, 0);
        note(depth + 1);
        watch(object);
        pos_ = object;
        const MachineArg o = nameArg(nameSite(nameOf(argOf(*object->e, 0)), object));
        const uint32_t site = fieldSite(nameOf(argOf(d, 1)), e);
        p_.names[site].slot = o.index;
        return {.kind = MachineArg::Field, .depth = static_cast<uint8_t>(depth), .slot = o.slot, .index = site};
    }
    MachineArg constant(Value v) {
        p_.constants.push_back(interned(std::move(v)));
        return {.kind = MachineArg::Const, .index = static_cast<uint32_t>(p_.constants.size() - 1)};
    }

    // A text constant as the first constant of the same text in the program, so that equal texts of
    // the program are one string, which a switch finds its case of by identity.
    Value interned(Value v) {
        if (const rt::String* text = v.asString()) return texts_.try_emplace(text->utf8(), v).first->second;
        return v;
    }

    // Appends an instruction positioned at the node entered last, unless the instruction before it
    // on this line made that node current already: what that instruction ran since (a getter, a
    // setter, a conversion) entered nodes the walk too leaves current. A read or write at a
    // constant key gets a key site of its own.
    size_t emit(MachineInstr ins) {
        const bool enters = entersNode(ins.op);
        ins.at.node = pos_ != lastSet_ || !enters ? pos_ : nullptr;
        if (ins.b.kind == MachineArg::Const) {
            if (ins.op == MachineOp::GetIndex || ins.op == MachineOp::SetIndex ||
                (ins.op == MachineOp::Increment && (ins.flag & kIncrementKind) == kIncrementIndex))
                ins.hint = keySite();
            else if (ins.op == MachineOp::IndexUpdate)
                ins.count = keySite() + 1;
        }
        if (pos_ && enters) lastSet_ = pos_;
        p_.code.push_back(ins);
        return p_.code.size() - 1;
    }
    // Whether a step makes its node current: all but the checks, jumps and bookkeeping between the
    // walk's steps (a scope's mark and restore, which raise nothing and call nothing, so that the
    // node current then is never seen), and the node handed to the walk, which enters it itself.
    static bool entersNode(MachineOp op) {
        switch (op) {
            case MachineOp::CheckOp:
            case MachineOp::Jump:
            case MachineOp::JumpIfNotNull:
            case MachineOp::Mark:
            case MachineOp::Restore:
            case MachineOp::ForNext:
            case MachineOp::ForNextChecked:
            case MachineOp::Walk:
            case MachineOp::SwitchTable:
            case MachineOp::SetTry: return false;
            default: return true;
        }
    }
    uint32_t keySite() {
        p_.keySites.emplace_back();
        return static_cast<uint32_t>(p_.keySites.size() - 1);
    }
    // After a step whose position the callee or the walked tree decides.
    void dynamic() { pos_ = lastSet_ = nullptr; }
    // Before control leaves the straight line: the node entered last becomes current.
    void sync() {
        if (pos_ && pos_ != lastSet_) emit({.op = MachineOp::Enter});
    }
    size_t jump(MachineOp op = MachineOp::Jump) {
        sync();
        return emit({.op = op});
    }
    // A place jumps arrive at: each way in left its position current.
    uint32_t label() {
        sync();
        dynamic();
        return static_cast<uint32_t>(p_.code.size());
    }
    void patch(size_t at, uint32_t target) { p_.code[at].target = target; }
    // A Return of `v`; a Binary just before it that made `v` returns it itself (the Return stays
    // for the jumps that reach it).
    void emitReturn(uint8_t flag, MachineArg v) {
        leaveTries(0);
        if (v.kind == MachineArg::Reg && !p_.code.empty()) {
            MachineInstr& last = p_.code.back();
            if (last.op == MachineOp::Binary && last.dst == v.index && !(last.flag & kThenBranch)) last.flag |= kThenReturn;
        }
        emit({.op = MachineOp::Return, .flag = flag, .a = v});
    }
    // A Branch on the truth of `c`; a comparison just before it that made `c` makes the branch itself.
    size_t branch(MachineArg c, uint8_t flag) {
        const size_t at = emit({.op = MachineOp::Branch, .flag = flag, .a = c});
        if (at == 0 || c.kind != MachineArg::Reg) return at;
        MachineInstr& test = p_.code[at - 1];
        if (test.op == MachineOp::Binary && test.bop >= Op::Eq && test.bop <= Op::Lt && test.dst == c.index)
            test.flag |= kThenBranch;
        // A comparison the Arith step makes, whose full steps end at the branch, branches in its step too.
        if (lastArith_ < at) {
            MachineInstr& arith = p_.code[lastArith_];
            const MachineArith& a = p_.ariths[arith.count];
            if (arith.target == at && arith.dst == c.index && a.result == MachineArith::Truth && a.store == MachineArith::kNoStore)
                arith.op = MachineOp::ArithBranch;
        }
        return at;
    }

    // The steps of condition `e`, which jump (from the steps returned, their targets to be patched)
    // when its truth is `when` and go on after them otherwise. A `&&` or `||` makes no truth value:
    // its operands' own branches jump past the rest or out, and its CheckOp, finding the operator
    // replaced, walks the node and branches on its value itself. A `!` is its operand's condition
    // the other way round.
    std::vector<size_t> branchesOn(const Expr* e, int depth, bool when) {
        const int32_t kind = kindOf(e);
        const rt::EnumValue* d = kind >= 0 ? e->e.get() : nullptr;
        const Op op = kind == ExprDef::EBinop ? opOf(*d) : Op::None;
        const bool shortCircuit = (op == Op::BoolAnd || op == Op::BoolOr) && argExpr(*d, 1) && argExpr(*d, 2);
        const bool negation = kind == ExprDef::EUnop && textIn(argOf(*d, 0)) == "!";
        if (!shortCircuit && !negation && kind != ExprDef::EParent) {
            const uint32_t mark = top_;
            const MachineArg c = expr(e, depth, kAny);
            top_ = mark;
            return {branch(c, when)};
        }
        note(depth);
        if (e != p_.root) watch(e);
        pos_ = e;
        if (kind == ExprDef::EParent) return branchesOn(argExpr(*d, 0), depth + 1, when);
        if (negation) return branchesOn(argExpr(*d, 2), depth + 1, !when);
        const uint32_t mark = top_;
        const uint32_t walked = temp();
        const size_t check = emit({.op = MachineOp::CheckOp, .bop = op,
                                   .flag = when ? kCheckJumpsOnTrue : kCheckJumpsOnFalse,
                                   .depth = static_cast<uint16_t>(depth), .dst = walked, .node = e});
        // The left operand decides the whole when its truth is `when` for `||`, or is not for `&&`.
        const bool leftDecides = (op == Op::BoolOr) == when;
        std::vector<size_t> taken = branchesOn(argExpr(*d, 1), depth + 1, leftDecides ? when : !when);
        std::vector<size_t> past;
        if (!leftDecides) past = std::exchange(taken, {});
        const std::vector<size_t> right = branchesOn(argExpr(*d, 2), depth + 1, when);
        taken.insert(taken.end(), right.begin(), right.end());
        taken.push_back(check);
        const uint32_t end = label();
        p_.code[check].args = end;
        for (size_t j : past) patch(j, end);
        top_ = mark;
        return taken;
    }
    void patch(const std::vector<size_t>& jumps, uint32_t target) {
        for (size_t j : jumps) patch(j, target);
    }

    // A name or a field of one in a register, so that later steps cannot change what was read.
    MachineArg keep(MachineArg a) {
        if (a.kind != MachineArg::Name && a.kind != MachineArg::Field) return a;
        const uint32_t r = temp();
        if (a.kind == MachineArg::Field) {
            const MachineName& s = p_.names[a.index];
            emit({.op = MachineOp::GetField, .depth = a.depth, .dst = r, .a = nameArg(s.slot), .name = a.index});
            return reg(r);
        }
        emit({.op = MachineOp::Move, .dst = r, .a = a});
        return reg(r);
    }
    MachineArg place(MachineArg a, int32_t want) {
        if (want < 0 || (a.kind == MachineArg::Reg && a.index == static_cast<uint32_t>(want))) return a;
        emit({.op = MachineOp::Move, .dst = static_cast<uint32_t>(want), .a = a});
        return reg(static_cast<uint32_t>(want));
    }
    MachineArg nullResult(int32_t want) { return want >= 0 ? place(nullArg(), want) : nullArg(); }

    // Before a jump out of the tries past the first `keep` of those open: inTry goes back to what
    // it was as the outermost of them began, as each would set it back as the jump leaves it.
    void leaveTries(size_t keep) {
        if (tries_.size() > keep) emit({.op = MachineOp::SetTry, .a = reg(tries_[keep])});
    }
    // A failure raised at the node entered last: an error of the ErrorDef kind with the text, or
    // the plain value of the text.
    void fail(int32_t kind, const std::string& text) {
        emit({.op = MachineOp::Throw, .flag = kind < 0 ? kThrowValue : kThrowError, .a = constant(Value(text)),
              .count = static_cast<uint32_t>(std::max(kind, 0))});
        dynamic();
    }

    // The node handed whole to the tree walk.
    MachineArg walk(const Expr* e, int depth, int32_t want) {
        declares_ = declares_ || mayContain(e, mayDeclare);
        const uint32_t dst = resultReg(want);
        emit({.op = MachineOp::Walk, .depth = static_cast<uint16_t>(depth), .dst = dst, .node = e});
        dynamic();
        return reg(dst);
    }

    MachineArg expr(const Expr* e, int depth, int32_t want) {
        const int32_t kind = kindOf(e);
        if (kind < 0) throw Unsupported{};
        note(depth);
        declares_ = declares_ || mayDeclare(kind);
        if (e != p_.root) watch(e);
        const rt::EnumValue& d = *e->e;
        switch (kind) {
            case ExprDef::EConst:
                pos_ = e;
                return place(constant(constantOf(d)), want);
            case ExprDef::EDirectValue: pos_ = e; return place(constant(argOf(d, 0)), want);
            case ExprDef::EIdent: {
                pos_ = e;
                const MachineArg a = nameArg(nameSite(nameOf(argOf(d, 0)), e));
                // A name read for nothing still raises when it is unknown.
                return place(a, want == kDiscard ? static_cast<int32_t>(temp()) : want);
            }
            case ExprDef::EParent:
            case ExprDef::ECheckType: pos_ = e; return expr(argExpr(d, 0), depth + 1, want);
            case ExprDef::EMeta:
                // (What its arguments hold counts as what the walk would look at.)
                declares_ = declares_ || mayContain(e, mayDeclare);
                pos_ = e;
                return expr(argExpr(d, 2), depth + 1, want);
            case ExprDef::EField: {
                pos_ = e;
                const uint32_t mark = top_;
                const MachineArg o = expr(argExpr(d, 0), depth + 1, kAny);
                top_ = mark;
                const uint32_t dst = resultReg(want);
                emit({.op = MachineOp::GetField, .flag = static_cast<uint8_t>(argOf(d, 2).toBool() ? kSafe : 0),
                      .depth = static_cast<uint16_t>(depth), .dst = dst, .a = o, .name = fieldSite(nameOf(argOf(d, 1)), e)});
                return reg(dst);
            }
            case ExprDef::EArray: {
                pos_ = e;
                const uint32_t mark = top_;
                MachineArg t = expr(argExpr(d, 0), depth + 1, kAny);
                if (!isLeaf(argExpr(d, 1))) t = keep(t);
                const MachineArg i = expr(argExpr(d, 1), depth + 1, kAny);
                top_ = mark;
                const uint32_t dst = resultReg(want);
                emit({.op = MachineOp::GetIndex, .depth = static_cast<uint16_t>(depth), .dst = dst, .a = t, .b = i});
                return reg(dst);
            }
            case ExprDef::EBinop: return binop(e, depth, want);
            case ExprDef::EUnop: return unop(e, depth, want);
            case ExprDef::ECall: return call(e, depth, want);
            case ExprDef::EIf:
            case ExprDef::ETernary: return ifElse(e, depth, want);
            case ExprDef::EWhile: return whileLoop(e, depth, want, false);
            case ExprDef::EDoWhile: return whileLoop(e, depth, want, true);
            case ExprDef::EFor: return forLoop(e, depth, want);
            case ExprDef::EBreak:
            case ExprDef::EContinue: {
                pos_ = e;
                const Stop::Index signal = kind == ExprDef::EBreak ? Stop::SBreak : Stop::SContinue;
                if (loops_.empty()) {
                    // No loop of the body is around it: the signal leaves the body, which makes
                    // it an error, through the tries around it.
                    emit({.op = MachineOp::Throw, .flag = kThrowSignal, .count = static_cast<uint32_t>(signal)});
                    dynamic();
                    return nullResult(want);
                }
                leaveTries(loops_.back().tries);
                // Leaving a declaring block, the jump logs what the block declared unlogged.
                const size_t j = jump(declaringBlocks_ > loops_.back().blocks ? MachineOp::Restore : MachineOp::Jump);
                if (p_.code[j].op == MachineOp::Restore) p_.code[j].flag = kScopeLeft;
                (signal == Stop::SBreak ? loops_.back().breaks : loops_.back().continues).push_back(j);
                dynamic();
                return nullResult(want);
            }
            case ExprDef::EReturn:
                returnOf(e, depth, kReturnPending);
                return nullResult(want);
            case ExprDef::EVar: return var(e, depth, want);
            case ExprDef::EBlock: return block(e, depth, want);
            case ExprDef::EArrayDecl: {
                const rt::Array* items = argArray(d, 0);
                if (items && !items->items.empty() && isMapPair(exprIn(items->items[0]))) return mapOf(e, *items, depth, want);
                pos_ = e;
                const uint32_t dst = resultReg(want);
                const uint32_t mark = top_;
                const uint32_t n = items ? static_cast<uint32_t>(items->items.size()) : 0;
                const uint32_t base = top_;
                for (uint32_t i = 0; i < n; ++i) temp();
                for (uint32_t i = 0; i < n; ++i) expr(exprIn(items->items[i]), depth + 1, static_cast<int32_t>(base + i));
                emit({.op = MachineOp::NewArray, .dst = dst, .args = base, .count = n});
                top_ = mark;
                return reg(dst);
            }
            case ExprDef::EObject: {
                const rt::Array* list = argArray(d, 0);
                if (list)
                    for (const Value& item : list->items)
                        if (!item.as<ObjectDecl>()) return walk(e, depth, want);
                pos_ = e;
                const uint32_t object = resultReg(want);
                emit({.op = MachineOp::NewObject, .dst = object, .count = list ? static_cast<uint32_t>(list->items.size()) : 0});
                if (list) {
                    const uint8_t fresh = distinctFieldNames(*list) ? kNewField : 0;
                    for (const Value& item : list->items) {
                        const auto* f = item.as<ObjectDecl>();
                        const uint32_t mark = top_;
                        const MachineArg v = expr(f->e.get(), depth + 1, kAny);
                        top_ = mark;
                        emit({.op = MachineOp::ObjectSet, .flag = fresh, .depth = static_cast<uint16_t>(depth), .dst = object, .a = v,
                              .name = fieldSite(rt::Name(f->name), e)});
                    }
                }
                return reg(object);
            }
            case ExprDef::EIgnore: pos_ = e; return nullResult(want);
            case ExprDef::ESwitch: return switchOf(e, depth, want);
            case ExprDef::ETry: return tryOf(e, depth, want);
            case ExprDef::EThrow: {
                pos_ = e;
                const uint32_t mark = top_;
                const MachineArg v = expr(argExpr(d, 0), depth + 1, kAny);
                top_ = mark;
                emit({.op = MachineOp::Throw, .flag = kThrowValue, .depth = static_cast<uint16_t>(depth), .a = v});
                dynamic();
                return nullResult(want);
            }
            case ExprDef::EFunction: return functionOf(e, depth, want);
            case ExprDef::ENew: {
                pos_ = e;
                const rt::Array* list = argArray(d, 1);
                const uint32_t n = list ? static_cast<uint32_t>(list->items.size()) : 0;
                const uint32_t dst = resultReg(want);
                const uint32_t mark = top_;
                for (uint32_t i = 0; i < n; ++i) temp();
                for (uint32_t i = 0; i < n; ++i) expr(exprIn(list->items[i]), depth + 1, static_cast<int32_t>(mark + i));
                emit({.op = MachineOp::New, .depth = static_cast<uint16_t>(depth), .dst = dst,
                      .b = constant(Value(argOf(d, 0).toString())), .args = mark, .count = n});
                dynamic();
                top_ = mark;
                return reg(dst);
            }
            case ExprDef::EImport:
            case ExprDef::EEnum:
            case ExprDef::EUsing: {
                pos_ = e;
                const uint32_t dst = resultReg(want);
                // (The node's kind with its arguments, held as the program was made.)
                emit({.op = MachineOp::Declare, .depth = static_cast<uint16_t>(depth), .dst = dst, .a = constant(Value(e->e))});
                return reg(dst);
            }
            default: return walk(e, depth, want);
        }
    }

    // A switch: each pattern in turn (passing over `_`) compared with the subject, then the
    // case's guard, until one matches; then its body, else the default's. The cases whose patterns
    // are all constants and that have no guard are compared by one step for each run of them
    // (a table of the constants).
    MachineArg switchOf(const Expr* e, int depth, int32_t want) {
        const rt::EnumValue& d = *e->e;
        pos_ = e;
        if (want == kAny) want = static_cast<int32_t>(temp());
        const uint32_t mark = top_;
        const uint32_t subject = temp();
        expr(argExpr(d, 0), depth + 1, static_cast<int32_t>(subject));
        std::vector<size_t> ends;
        std::vector<const SwitchCase*> run;
        auto flush = [&] {
            if (!run.empty()) switchTable(run, subject, depth, want, ends);
            run.clear();
        };
        if (const rt::Array* list = argArray(d, 1))
            for (const Value& item : list->items) {
                const auto* c = item.as<SwitchCase>();
                if (!c || !c->values) continue;
                const std::vector<const Expr*> patterns = patternsOf(*c);
                if (!c->ifExpr && std::all_of(patterns.begin(), patterns.end(), [](const Expr* p) { return kindOf(p) == ExprDef::EConst; })) {
                    run.push_back(c);
                    continue;
                }
                flush();
                switchCase(*c, patterns, subject, depth, want, ends);
            }
        flush();
        if (const Expr* otherwise = argExpr(d, 2)) expr(otherwise, depth + 1, want);
        else nullResult(want);
        const uint32_t end = label();
        for (size_t j : ends) patch(j, end);
        top_ = mark;
        return want >= 0 ? reg(static_cast<uint32_t>(want)) : nullArg();
    }
    // A case's patterns, but the wildcard `_`, which the walk passes over.
    static std::vector<const Expr*> patternsOf(const SwitchCase& c) {
        static const rt::Name wildcard("_");
        std::vector<const Expr*> out;
        for (const Value& pattern : c.values->items) {
            const Expr* p = exprIn(pattern);
            if (!(kindOf(p) == ExprDef::EIdent && nameOf(argOf(*p->e, 0)) == wildcard)) out.push_back(p);
        }
        return out;
    }
    // A case compared pattern by pattern: without a guard, each but the last goes to the body when
    // it matches and the last past it when it does not; with one, each pattern that matches has the
    // guard evaluated.
    void switchCase(const SwitchCase& c, const std::vector<const Expr*>& patterns, uint32_t subject, int depth, int32_t want,
                    std::vector<size_t>& ends) {
        if (patterns.empty()) return;
        const auto d16 = static_cast<uint16_t>(depth);
        std::vector<size_t> toBody, toNext;
        for (size_t i = 0; i < patterns.size(); ++i) {
            const uint32_t top = top_;
            const MachineArg v = expr(patterns[i], depth + 1, kAny);
            top_ = top;
            const bool last = i + 1 == patterns.size();
            if (!c.ifExpr) {
                (last ? toNext : toBody).push_back(emit({.op = MachineOp::Match, .flag = last ? uint8_t{0} : kMatchEqual, .depth = d16,
                                                         .a = v, .b = reg(subject)}));
                continue;
            }
            std::vector<size_t> misses{emit({.op = MachineOp::Match, .depth = d16, .a = v, .b = reg(subject)})};
            const std::vector<size_t> guard = branchesOn(c.ifExpr.get(), depth + 1, false);
            misses.insert(misses.end(), guard.begin(), guard.end());
            top_ = top;
            toBody.push_back(jump());
            const uint32_t next = label();
            for (size_t m : misses) patch(m, next);
            if (last) toNext.push_back(jump());
        }
        const uint32_t body = label();
        for (size_t j : toBody) patch(j, body);
        expr(c.expr.get(), depth + 1, want);
        ends.push_back(jump());
        const uint32_t next = label();
        for (size_t j : toNext) patch(j, next);
    }
    // A run of cases of constant patterns without guards: one step compares the subject with each
    // constant in turn and goes to the body of the first that matches, the bodies following it.
    void switchTable(const std::vector<const SwitchCase*>& cases, uint32_t subject, int depth, int32_t want,
                     std::vector<size_t>& ends) {
        const auto index = static_cast<uint32_t>(p_.switches.size());
        p_.switches.emplace_back();
        sync();
        emit({.op = MachineOp::SwitchTable, .depth = static_cast<uint16_t>(depth), .a = reg(subject), .count = index});
        dynamic();
        std::vector<MachineSwitch::Entry> entries;
        for (const SwitchCase* c : cases) {
            const std::vector<const Expr*> patterns = patternsOf(*c);
            if (patterns.empty()) continue;
            const uint32_t body = label();
            for (const Expr* p : patterns) {
                watch(p);
                entries.push_back({interned(constantOf(*p->e)), body, {p, p_.root}});
            }
            expr(c->expr.get(), depth + 1, want);
            ends.push_back(jump());
        }
        MachineSwitch& table = p_.switches[index];
        table.entries = std::move(entries);
        table.miss = label();
        indexInts(table);
        indexTexts(table);
    }
    // The index of a table's Int constants, when all are Ints within a range at most four times
    // their number (plus a few); the first entry of a constant is the one the search finds.
    static void indexInts(MachineSwitch& table) {
        if (table.entries.empty()) return;
        int64_t lowest = INT32_MAX, highest = INT32_MIN;
        for (const MachineSwitch::Entry& e : table.entries) {
            if (!e.constant.isInt()) return;
            lowest = std::min<int64_t>(lowest, e.constant.rawInt());
            highest = std::max<int64_t>(highest, e.constant.rawInt());
        }
        if (highest - lowest >= 4 * static_cast<int64_t>(table.entries.size()) + 4) return;
        table.lowest = static_cast<int32_t>(lowest);
        table.intEntries.assign(static_cast<size_t>(highest - lowest + 1), 0);
        for (auto i = static_cast<uint32_t>(table.entries.size()); i > 0; --i)
            table.intEntries[static_cast<size_t>(table.entries[i - 1].constant.rawInt() - lowest)] = i;
    }
    // The lengths of a table's texts, when all its constants are texts.
    static void indexTexts(MachineSwitch& table) {
        for (const MachineSwitch::Entry& e : table.entries)
            if (!e.constant.isString()) return;
        for (const MachineSwitch::Entry& e : table.entries) table.textLengths.push_back(e.constant.asString()->utf8().size());
    }
    // A try: the body with inTry set, the declaration log taken back to where it began whichever
    // way it ends; a failure raised in the body (not a break, continue or return) goes to the
    // handler, which declares the caught value under the catch name for the catch body.
    MachineArg tryOf(const Expr* e, int depth, int32_t want) {
        const rt::EnumValue& d = *e->e;
        pos_ = e;
        if (want == kAny) want = static_cast<int32_t>(temp());
        const uint32_t mark = top_;
        const uint32_t saved = temp();  // the log's length, and inTry in the next register
        temp();
        const uint32_t caught = temp();
        const size_t scope = openScope();
        emit({.op = MachineOp::TryBegin, .dst = saved});
        tries_.push_back(saved + 1);
        const auto begin = static_cast<uint32_t>(p_.code.size());
        expr(argExpr(d, 0), depth + 1, want);
        const auto end = static_cast<uint32_t>(p_.code.size());
        tries_.pop_back();
        restoreScope(scope, saved);
        emit({.op = MachineOp::SetTry, .a = reg(saved + 1)});
        const size_t toEnd = jump();
        // The handler enters no node before the catch body.
        dynamic();
        const auto handler = static_cast<uint32_t>(p_.code.size());
        restoreScope(scope, saved);
        emit({.op = MachineOp::SetTry, .a = reg(saved + 1)});
        emit({.op = MachineOp::VarSet, .flag = kVarPush, .a = reg(caught), .name = declaredSite(nameOf(argOf(d, 1)), e)});
        expr(argExpr(d, 3), depth + 1, want);
        restoreScope(scope, saved);
        patch(toEnd, label());
        p_.tries.push_back({begin, end, handler, saved, caught});
        top_ = mark;
        return want >= 0 ? reg(static_cast<uint32_t>(want)) : nullArg();
    }

    // A function literal: its value made on the locals as they are (see MakeFunction).
    MachineArg functionOf(const Expr* e, int depth, int32_t want) {
        const rt::EnumValue& d = *e->e;
        pos_ = e;
        // (The names of a parameter's fields made once, and its name read from its text.)
        static const rt::Name nameField("name"), optField("opt");
        std::vector<InterpFunction::Param> params;
        if (const rt::Array* list = argArray(d, 0)) {
            params.reserve(list->items.size());
            for (const Value& a : list->items) params.push_back({nameOf(rt::getField(a, nameField)), rt::getField(a, optField).toBool()});
        }
        ExprRef body(argExpr(d, 1));
        auto signature = rt::make<InterpFunction::Signature>(textOf(argOf(d, 2)), std::move(params), body.get() != nullptr);
        const uint32_t site = signature->name.empty() ? 0 : declaredSite(nameOf(argOf(d, 2)), e);
        p_.functions.push_back({std::move(signature), std::move(body), {}});
        const uint32_t dst = resultReg(want);
        emit({.op = MachineOp::MakeFunction, .depth = static_cast<uint16_t>(depth), .dst = dst, .name = site,
              .count = static_cast<uint32_t>(p_.functions.size() - 1)});
        return reg(dst);
    }

    // A map literal: each pair's key and value in turn; an item that is no pair fails once the
    // pairs before it were made. Keys that are distinct constant texts are not made at all (see
    // kMapOfTexts).
    MachineArg mapOf(const Expr* e, const rt::Array& items, int depth, int32_t want) {
        pos_ = e;
        const uint32_t dst = resultReg(want);
        const uint32_t mark = top_;
        uint32_t pairs = 0;
        while (pairs < items.items.size() && isMapPair(exprIn(items.items[pairs]))) ++pairs;
        const Value texts = pairs == items.items.size() ? distinctTextKeys(items) : Value();
        for (uint32_t i = 0; i < 2 * pairs; ++i) temp();
        for (uint32_t i = 0; i < pairs; ++i) {
            const rt::EnumValue& pair = *exprIn(items.items[i])->e;
            if (texts.isNull()) expr(argExpr(pair, 1), depth + 1, static_cast<int32_t>(mark + 2 * i));
            expr(argExpr(pair, 2), depth + 1, static_cast<int32_t>(mark + 2 * i + 1));
        }
        if (pairs < items.items.size()) fail(-1, "=> expected");
        else if (!texts.isNull()) emit({.op = MachineOp::NewMap, .flag = kMapOfTexts, .dst = dst, .b = constant(texts), .args = mark, .count = pairs});
        else emit({.op = MachineOp::NewMap, .dst = dst, .args = mark, .count = pairs});
        top_ = mark;
        return reg(dst);
    }
    // The keys of a map literal's pairs as an array of texts when they are distinct constant texts,
    // fewer than a map indexes; else null.
    static Value distinctTextKeys(const rt::Array& pairs) {
        if (pairs.items.size() >= rt::StringMap::kIndexedFrom) return Value();
        std::vector<Value> keys;
        for (const Value& item : pairs.items) {
            const Expr* key = argExpr(*exprIn(item)->e, 1);
            const Value k = kindOf(key) == ExprDef::EConst ? constantOf(*key->e) : Value();
            if (!k.isString()) return Value();
            for (const Value& seen : keys)
                if (seen.asString()->utf8() == k.asString()->utf8()) return Value();
            keys.push_back(k);
        }
        return Value(rt::make<rt::Array>(std::move(keys)));
    }

    void returnOf(const Expr* e, int depth, uint8_t flag) {
        note(depth);
        pos_ = e;
        const Expr* value = argExpr(*e->e, 0);
        if (kindOf(value) == ExprDef::ETernary && argExpr(*value->e, 2)) return returnEither(value, depth + 1, flag);
        emitReturn(flag, value ? expr(value, depth + 1, kAny) : nullArg());
        dynamic();
    }
    // `return c ? a : b`: each arm returns its own value, without a register and jump to one
    // Return; the steps run on the same nodes.
    void returnEither(const Expr* e, int depth, uint8_t flag) {
        note(depth);
        watch(e);
        const rt::EnumValue& d = *e->e;
        pos_ = e;
        const uint32_t mark = top_;
        const std::vector<size_t> toElse = branchesOn(argExpr(d, 0), depth + 1, false);
        emitReturn(flag, expr(argExpr(d, 1), depth + 1, kAny));
        dynamic();
        top_ = mark;
        patch(toElse, label());
        emitReturn(flag, expr(argExpr(d, 2), depth + 1, kAny));
        dynamic();
        top_ = mark;
    }

    // A declaration; one that begins a scope marks the log in its first step (a leaf's value is
    // read in place, so nothing runs before that step).
    MachineArg var(const Expr* e, int depth, int32_t want) {
        const std::optional<uint32_t> scopeMark = std::exchange(scopeMark_, std::nullopt);
        const rt::EnumValue& d = *e->e;
        pos_ = e;
        const uint32_t site = declaredSite(nameOf(argOf(d, 0)), e);
        const Expr* init = argExpr(d, 2);
        if (makesNoNumber(init)) {
            const uint32_t slot = p_.names[site].slot;
            if (noNumbers_.size() <= slot) noNumbers_.resize(std::max<size_t>(slot + 1, 2 * noNumbers_.size()), false);
            noNumbers_[slot] = true;
        }
        uint8_t flag = argOf(d, 3).toBool() ? kVarFinal : 0;
        const uint8_t marks = scopeMark ? kVarMark : 0;
        const uint32_t markReg = scopeMark.value_or(0);
        if (!init || isLeaf(init)) flag |= kVarPush | marks;
        else emit({.op = MachineOp::VarPush, .flag = marks, .dst = markReg, .name = site});
        const uint32_t mark = top_;
        const size_t initBegin = p_.code.size(), declaredBefore = declarations_.size();
        const MachineArg v = init ? expr(init, depth + 1, kAny) : nullArg();
        top_ = mark;
        // An initialiser that declares nothing is made in the local's own register: its log entry,
        // made first, holds the record the name stood for, so nothing else is kept there meanwhile.
        const bool inPlace = !(flag & kVarPush) && v.kind == MachineArg::Reg && v.index == mark &&
                             declarations_.size() == declaredBefore && !listsReach(initBegin, mark);
        if (inPlace) flag |= kVarInPlace;
        emit({.op = MachineOp::VarSet, .flag = flag, .dst = markReg, .a = v, .name = site});
        if (inPlace) initsInPlace_.push_back({initBegin, p_.code.size(), mark, p_.names[site].slot});
        return nullResult(want);
    }
    // Whether a step from `begin` on reads or writes a list of registers that holds register `r`.
    bool listsReach(size_t begin, uint32_t r) const {
        for (size_t i = begin; i < p_.code.size(); ++i) {
            const MachineInstr& ins = p_.code[i];
            uint32_t length = ins.count;
            switch (ins.op) {
                case MachineOp::NewMap: length = 2 * ins.count; break;
                case MachineOp::GetField: length = 1; break;
                case MachineOp::Call:
                case MachineOp::CallOperands:
                case MachineOp::CallMethod:
                case MachineOp::NewArray:
                case MachineOp::New: break;
                default: continue;
            }
            if (r >= ins.args && r - ins.args < std::max(length, 1u)) return true;
        }
        return false;
    }
    // An initialiser made in its local's own register: every step of it that names the register
    // it was made in names that one instead, and its VarSet finds the value where it goes.
    void makeInPlace(const std::pair<size_t, size_t>& steps, uint32_t from, uint32_t to) {
        const auto moved = [&](MachineArg& a) {
            if (a.kind == MachineArg::Reg && a.index == from) a.index = to;
        };
        for (size_t i = steps.first; i < steps.second; ++i) {
            MachineInstr& ins = p_.code[i];
            if (ins.dst == from) ins.dst = to;
            moved(ins.a);
            moved(ins.b);
            moved(ins.c);
            if (ins.op == MachineOp::Arith || ins.op == MachineOp::ArithBranch)
                for (MachineArith::Node& node : p_.ariths[ins.count].nodes) moved(node.leaf);
        }
    }

    MachineArg block(const Expr* e, int depth, int32_t want) {
        pos_ = e;
        const rt::Array* items = argArray(*e->e, 0);
        const size_t n = items ? items->items.size() : 0;
        bool declares = false;
        for (size_t i = 0; i < n && !declares; ++i) declares = mayLeaveDeclarations(exprIn(items->items[i]));
        // The block's value is taken before its declarations are undone.
        if (want == kAny) want = static_cast<int32_t>(temp());
        const uint32_t mark = declares ? temp() : 0;
        const size_t scope = openScope();
        // A block that begins with a declaration marks the log in that declaration's first step.
        const Expr* first = n ? exprIn(items->items[0]) : nullptr;
        const bool marksInFirst = declares && kindOf(first) == ExprDef::EVar;
        if (declares && !marksInFirst) emit({.op = MachineOp::Mark, .dst = mark});
        const size_t begin = marksInFirst ? p_.code.size() : p_.code.size() - 1;
        if (n == 0) nullResult(want);
        declaringBlocks_ += declares;
        // Whether each declaration is a statement of the block itself.
        bool onlyStatements = true;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t top = top_;
            const Expr* item = exprIn(items->items[i]);
            if (i == 0 && marksInFirst) scopeMark_ = mark;
            const size_t before = declarations_.size();
            expr(item, depth + 1, i + 1 == n ? want : kDiscard);
            onlyStatements = onlyStatements && declarations_.size() - before == (kindOf(item) == ExprDef::EVar ? 1u : 0u);
            top_ = top;
        }
        declaringBlocks_ -= declares;
        if (!declares) return want >= 0 ? reg(static_cast<uint32_t>(want)) : nullArg();
        const bool unlogged = onlyStatements && declaresInOrder(begin, scope);
        const uint32_t slots = restoreScope(scope, mark, unlogged);
        if (unlogged) {
            p_.code[begin].flag |= kVarUnlogged;
            p_.code[begin].count = slots;
            for (size_t i = begin; i < p_.code.size(); ++i)
                if (p_.code[i].op == MachineOp::VarPush || p_.code[i].op == MachineOp::VarSet) p_.code[i].flag |= kVarUnlogged;
        }
        return want >= 0 ? reg(static_cast<uint32_t>(want)) : nullArg();
    }
    // Whether a block, whose steps begin at `begin` with its mark and whose declarations are its
    // own statements from `scope` on, runs them in their order, each once, with no other scope, no
    // call of a function and no return between: then no mark is taken in it but by what its steps
    // call out to, and which of them have run is known from their count, so that they may go
    // unlogged until something could take a mark or read the log.
    bool declaresInOrder(size_t begin, size_t scope) const {
        std::vector<uint32_t> names(declarations_.begin() + static_cast<std::ptrdiff_t>(scope), declarations_.end());
        std::sort(names.begin(), names.end());
        if (std::adjacent_find(names.begin(), names.end()) != names.end()) return false;
        for (size_t i = begin + 1; i < p_.code.size(); ++i) {
            const MachineInstr& ins = p_.code[i];
            switch (ins.op) {
                case MachineOp::VarPush:
                case MachineOp::VarSet:
                    if (ins.flag & kVarMark) return false;
                    break;
                case MachineOp::Restore:
                    if (!(ins.flag & kScopeLeft)) return false;
                    break;
                case MachineOp::Call:
                case MachineOp::CallOperands:
                case MachineOp::Mark:
                case MachineOp::TryBegin:
                case MachineOp::ForPrep:
                case MachineOp::Return:
                case MachineOp::Declare: return false;
                default: break;
            }
        }
        return true;
    }

    MachineArg ifElse(const Expr* e, int depth, int32_t want) {
        const rt::EnumValue& d = *e->e;
        pos_ = e;
        if (want == kAny) want = static_cast<int32_t>(temp());
        const uint32_t mark = top_;
        const std::vector<size_t> toElse = branchesOn(argExpr(d, 0), depth + 1, false);
        expr(argExpr(d, 1), depth + 1, want);
        top_ = mark;
        // With no else and no value wanted, the branch goes on past the then part by itself.
        if (!argExpr(d, 2) && want == kDiscard) {
            patch(toElse, label());
            return nullArg();
        }
        const size_t toEnd = jump();
        patch(toElse, label());
        if (const Expr* otherwise = argExpr(d, 2)) expr(otherwise, depth + 1, want);
        else nullResult(want);
        top_ = mark;
        patch(toEnd, label());
        return want >= 0 ? reg(static_cast<uint32_t>(want)) : nullArg();
    }

    MachineArg whileLoop(const Expr* e, int depth, int32_t want, bool bodyFirst) {
        const rt::EnumValue& d = *e->e;
        pos_ = e;
        ++loopsOpen_;
        const uint32_t mark = temp();
        const size_t scope = openScope();
        emit({.op = MachineOp::Mark, .dst = mark});
        const uint32_t head = label();
        std::vector<size_t> exitBranches;
        // The condition is outside the loop's passes: a break or continue in it leaves for the
        // loop around this one.
        if (!bodyFirst) exitBranches = branchesOn(argExpr(d, 0), depth + 1, false);
        const uint32_t top = top_;
        const auto bodyStart = static_cast<uint32_t>(p_.code.size());
        loops_.push_back({.breaks = {}, .continues = {}, .tries = tries_.size(), .blocks = declaringBlocks_});
        expr(argExpr(d, 1), depth + 1, kDiscard);
        const Loop jumps = std::move(loops_.back());
        loops_.pop_back();
        const auto bodyEnd = static_cast<uint32_t>(p_.code.size());
        top_ = top;
        uint32_t condAt = head;
        if (bodyFirst) {
            condAt = label();
            exitBranches = branchesOn(argExpr(d, 0), depth + 1, false);
            top_ = top;
        }
        // Every pass ends in the jump back, which counts it against the run's time budget.
        patch(jump(), head);
        const uint32_t exit = label();
        p_.loops.push_back({bodyStart, bodyEnd, exit, condAt});
        patch(exitBranches, exit);
        for (size_t j : jumps.breaks) patch(j, exit);
        for (size_t j : jumps.continues) patch(j, condAt);
        restoreScope(scope, mark);
        --loopsOpen_;
        return nullResult(want);
    }

    MachineArg forLoop(const Expr* e, int depth, int32_t want) {
        const rt::EnumValue& d = *e->e;
        pos_ = e;
        ++loopsOpen_;
        const uint32_t mark = temp();
        const size_t scope = openScope();
        const uint32_t site = declaredSite(rt::Name(argOf(d, 0).toString()), e);
        emit({.op = MachineOp::VarPush, .flag = kVarMark, .dst = mark, .name = site});
        const uint32_t state = temp();
        temp();
        temp();
        temp();
        const uint32_t top = top_;
        // (The iterable is made where the loop keeps its state, so that a range finds the last one
        // of the loop there.)
        const MachineArg it = expr(argExpr(d, 1), depth + 1, static_cast<int32_t>(state));
        if (MachineInstr& last = p_.code.back(); last.op == MachineOp::CallMethod && last.count == 0 &&
                                                 it.kind == MachineArg::Reg && last.dst == it.index &&
                                                 p_.names[last.name].name == keysName())
            last.flag |= kLoopKeys;
        top_ = top;
        const size_t prep = emit({.op = MachineOp::ForPrep, .depth = static_cast<uint16_t>(depth), .dst = state, .a = it});
        // A range made for the loop alone is walked from its bounds: nothing else can reach it.
        if (MachineInstr& last = p_.code[prep - 1]; last.op == MachineOp::Range && last.dst == state) last.flag |= kRangeLoop;
        loops_.push_back({.breaks = {}, .continues = {}, .tries = tries_.size(), .blocks = declaringBlocks_});
        const uint32_t body = label();
        expr(argExpr(d, 2), depth + 1, kDiscard);
        top_ = top;
        const uint32_t next = label();
        patch(prep, next);
        const bool oneCompound =
            next == body + 1 && p_.code[body].op == MachineOp::CompoundName && !(p_.code[body].flag & kCompoundRead);
        const bool oneArith = next > body && p_.code[body].op == MachineOp::Arith && p_.code[body].target == next;
        const bool checksFirst = next > body && p_.code[body].op == MachineOp::CheckOp;
        emit({.op = checksFirst ? MachineOp::ForNextChecked : MachineOp::ForNext, .bop = checksFirst ? p_.code[body].bop : Op::None,
              .flag = oneCompound ? kForOneCompound : oneArith ? kForOneArith : uint8_t{0}, .depth = static_cast<uint16_t>(depth), .dst = state, .name = site, .target = body});
        const uint32_t exit = label();
        p_.loops.push_back({body, next, exit, next});
        for (size_t j : loops_.back().breaks) patch(j, exit);
        for (size_t j : loops_.back().continues) patch(j, next);
        loops_.pop_back();
        restoreScope(scope, mark);
        --loopsOpen_;
        return nullResult(want);
    }

    MachineArg call(const Expr* e, int depth, int32_t want) {
        const rt::EnumValue& d = *e->e;
        pos_ = e;
        const rt::Array* list = argArray(d, 1);
        const uint32_t n = list ? static_cast<uint32_t>(list->items.size()) : 0;
        const Expr* callee = argExpr(d, 0);
        const bool leafArguments =
            n <= 2 && (!list || std::all_of(list->items.begin(), list->items.end(), [](const Value& a) { return isLeaf(exprIn(a)); }));
        const bool operands = kindOf(callee) == ExprDef::EIdent && leafArguments;
        // Any other call of a function, with no place asked for its value, gives it in the register
        // of its first argument, which nothing reads once the value is made: a frame of calls takes
        // one register fewer.
        const bool intoFirst = !operands && want < 0 && n > 0 && kindOf(callee) != ExprDef::EField;
        const uint32_t dst = intoFirst ? top_ : resultReg(want);
        const uint32_t mark = intoFirst ? dst + 1 : top_;
        if (operands) {
            // A call of a name on names and constants reads them all in its own step, in the order
            // the moves into registers would: nothing between them can change what they read.
            MachineInstr ins{.op = MachineOp::CallOperands, .depth = static_cast<uint16_t>(depth), .dst = dst, .args = top_, .count = n};
            for (uint32_t i = 0; i < n; ++i) temp();
            if (n > 0) ins.b = expr(exprIn(list->items[0]), depth + 1, kAny);
            if (n > 1) ins.c = expr(exprIn(list->items[1]), depth + 1, kAny);
            ins.a = expr(callee, depth + 1, kAny);
            emit(ins);
            dynamic();
            top_ = mark;
            return reg(dst);
        }
        const uint32_t base = top_;
        for (uint32_t i = 0; i < n; ++i) temp();
        MachineInstr ins{.depth = static_cast<uint16_t>(depth), .dst = dst, .args = base, .count = n};
        // A method of a name called on names and constants reads them in its own step, before the
        // name, as the moves into registers would.
        if (n > 0 && leafArguments && kindOf(callee) == ExprDef::EField && isLeaf(argExpr(*callee->e, 0))) {
            ins.flag = kArgumentOperands;
            ins.b = expr(exprIn(list->items[0]), depth + 1, kAny);
            if (n > 1) ins.c = expr(exprIn(list->items[1]), depth + 1, kAny);
        } else {
            for (uint32_t i = 0; i < n; ++i) expr(exprIn(list->items[i]), depth + 1, static_cast<int32_t>(base + i));
        }
        if (kindOf(callee) == ExprDef::EField) {
            // A method: the field node itself is not entered.
            watch(callee);
            const rt::EnumValue& f = *callee->e;
            ins.op = MachineOp::CallMethod;
            ins.a = expr(argExpr(f, 0), depth + 1, kAny);
            ins.flag |= argOf(f, 2).toBool() ? kSafe : 0;
            ins.name = fieldSite(nameOf(argOf(f, 1)), callee);
        } else {
            ins.op = MachineOp::Call;
            ins.a = expr(callee, depth + 1, kAny);
        }
        emit(ins);
        dynamic();
        top_ = mark;
        return reg(dst);
    }

    MachineArg unop(const Expr* e, int depth, int32_t want) {
        const rt::EnumValue& d = *e->e;
        const Value& opValue = argOf(d, 0);
        const std::string_view op = textIn(opValue);
        const Expr* operand = argExpr(d, 2);
        MachineOp simple = MachineOp::Enter;
        if (op == "!") simple = MachineOp::Not;
        else if (op == "-") simple = MachineOp::Neg;
        else if (op == "~") simple = MachineOp::BitNot;
        if (simple != MachineOp::Enter) {
            pos_ = e;
            const uint32_t mark = top_;
            const MachineArg a = expr(operand, depth + 1, kAny);
            top_ = mark;
            const uint32_t dst = resultReg(want);
            emit({.op = simple, .depth = static_cast<uint16_t>(depth), .dst = dst, .a = a});
            return reg(dst);
        }
        pos_ = e;
        if (op != "++" && op != "--") {
            fail(ErrorDef::EInvalidOp, std::string(op));
            return nullResult(want);
        }
        const int32_t targetKind = kindOf(operand);
        if (targetKind != ExprDef::EIdent && targetKind != ExprDef::EField && targetKind != ExprDef::EArray) {
            // The target is entered before it is refused.
            if (operand) watch(operand);
            pos_ = operand;
            fail(ErrorDef::EInvalidOp, op == "++" ? "++" : "--");
            return nullResult(want);
        }
        pos_ = e;
        watch(operand);
        // The target is entered without a nesting level of its own.
        pos_ = operand;
        const rt::EnumValue& t = *operand->e;
        MachineInstr ins{.op = MachineOp::Increment, .depth = static_cast<uint16_t>(depth), .delta = op == "++" ? 1 : -1};
        ins.flag = argOf(d, 1).toBool() ? kIncrementPrefix : 0;
        const uint32_t mark = top_;
        if (targetKind == ExprDef::EIdent) {
            ins.flag |= kIncrementName;
            ins.name = nameSite(nameOf(argOf(t, 0)), operand);
        } else if (targetKind == ExprDef::EField) {
            ins.flag |= kIncrementField | (argOf(t, 2).toBool() ? kIncrementSafe : 0);
            ins.a = expr(argExpr(t, 0), depth + 1, kAny);
            ins.name = fieldSite(nameOf(argOf(t, 1)), operand);
        } else {
            ins.flag |= kIncrementIndex;
            ins.a = expr(argExpr(t, 0), depth + 1, kAny);
            if (!isLeaf(argExpr(t, 1))) ins.a = keep(ins.a);
            ins.b = expr(argExpr(t, 1), depth + 1, kAny);
        }
        top_ = mark;
        ins.dst = resultReg(want);
        ins.unused = want == kDiscard;
        emit(ins);
        return reg(ins.dst);
    }

    // --- arithmetic of numbers in one step
    // The operators of a tree the Arith step makes (operators of numbers over names, number
    // constants and fields of names, a comparison at its root), or -1 when it is no such tree.
    static int arithOperators(const Expr* e, bool root, int depth = 0) {
        if (depth > static_cast<int>(MachineArith::kMaxDepth) / 2) return -1;
        const rt::EnumValue* d = kindOf(e) >= 0 ? e->e.get() : nullptr;
        switch (kindOf(e)) {
            case ExprDef::EConst: return isNumberConstant(*d) ? 0 : -1;
            case ExprDef::EIdent: return 0;
            case ExprDef::EField: return isFieldOfName(e) ? 0 : -1;
            case ExprDef::EParent: return arithOperators(argExpr(*d, 0), root, depth + 1);
            case ExprDef::EUnop: {
                const std::string_view op = textIn(argOf(*d, 0));
                const int inner = op == "-" || op == "~" ? arithOperators(argExpr(*d, 2), false, depth + 1) : -1;
                return inner < 0 ? -1 : inner + 1;
            }
            case ExprDef::EBinop: {
                const Op op = opOf(*d);
                if (!(op <= Op::UShr || (root && op >= Op::Eq && op <= Op::Lt))) return -1;
                // (The right operand first: in a chain written left to right it is the short
                // one, and a text or a call there ends the search at once.)
                const int r = arithOperators(argExpr(*d, 2), false, depth + 1);
                const int l = r < 0 ? -1 : arithOperators(argExpr(*d, 1), false, depth + 1);
                return l < 0 ? -1 : l + r + 1;
            }
            default: return -1;
        }
    }
    // The node the walk enters last as it evaluates such a tree: its last leaf (a field's name).
    static const Expr* lastEntered(const Expr* e) {
        switch (kindOf(e)) {
            case ExprDef::EBinop: return lastEntered(argExpr(*e->e, 2));
            case ExprDef::EParent: return lastEntered(argExpr(*e->e, 0));
            case ExprDef::EUnop: return lastEntered(argExpr(*e->e, 2));
            case ExprDef::EField: return argExpr(*e->e, 0);
            default: return e;
        }
    }
    // The postfix nodes of such a tree, at nesting level `depth`. Without the full steps behind
    // the step, its nodes are watched and their levels noted here, as those steps would.
    void arithNodes(const Expr* e, MachineArith& a, int depth, bool alone) {
        if (alone) {
            note(depth);
            if (e != p_.root) watch(e);
        }
        const rt::EnumValue& d = *e->e;
        switch (kindOf(e)) {
            case ExprDef::EParent: return arithNodes(argExpr(d, 0), a, depth + 1, alone);
            case ExprDef::EUnop:
                arithNodes(argExpr(d, 2), a, depth + 1, alone);
                a.nodes.push_back({textIn(argOf(d, 0)) == "-" ? MachineArith::kNegate : MachineArith::kComplement});
                return;
            case ExprDef::EBinop: {
                const Op op = opOf(d);
                arithNodes(argExpr(d, 1), a, depth + 1, alone);
                arithNodes(argExpr(d, 2), a, depth + 1, alone);
                a.nodes.push_back({static_cast<uint8_t>(op)});
                a.operators |= uint64_t{1} << static_cast<unsigned>(op);
                return;
            }
            case ExprDef::EField: {
                const Expr* object = argExpr(d, 0);
                if (alone) {
                    note(depth + 1);
                    watch(object);
                }
                const MachineArg o = nameArg(nameSite(nameOf(argOf(*object->e, 0)), object));
                const uint32_t site = fieldSite(nameOf(argOf(d, 1)), e);
                p_.names[site].slot = o.index;
                a.nodes.push_back({MachineArith::kOperand, {.kind = MachineArg::Field, .slot = o.slot, .index = site}});
                return;
            }
            case ExprDef::EConst: a.nodes.push_back({.code = MachineArith::kConstant, .number = v::numberOf(constantOf(d))}); return;
            default: a.nodes.push_back({.code = MachineArith::kName, .leaf = leafArg(e)});
        }
    }
    // An Arith step of `tree` (at nesting level `treeDepth`; combined with the local a compound
    // assignment of `op` updates), stored into the local of name site `store` when there is one,
    // before the steps that make node `e` in full, or the walk of `e` that stands for them
    // (arithBehind).
    size_t arithStep(const Expr* e, const Expr* tree, int treeDepth, Op compound, uint32_t store, uint64_t operators, int depth,
                     uint32_t dst, bool unused) {
        arithWaits_ = fallbackWaits(e, tree);
        MachineArith a;
        a.nodes.reserve(8);  // (most trees are of a few leaves: one allocation instead of a list grown node by node)
        a.store = store;
        if (store != MachineArith::kNoStore) a.storeSlot = p_.names[store].slot;
        a.operators = operators;
        if (compound != Op::None) a.nodes.push_back({.code = MachineArith::kName, .leaf = nameArg(store)});
        arithNodes(tree, a, treeDepth, arithWaits_);
        if (compound != Op::None) {
            // (The compound entry combines by its operator.)
            a.nodes.push_back({static_cast<uint8_t>(static_cast<int>(compound) - static_cast<int>(Op::AddAssign) + static_cast<int>(Op::Add))});
            a.operators |= uint64_t{1} << static_cast<unsigned>(compound);
        }
        completeArith(a);
        // (A body's trees are mostly a few: room for four at the first, instead of a list grown by each.)
        if (p_.ariths.empty()) p_.ariths.reserve(4);
        p_.ariths.push_back(std::move(a));
        // The step makes current, once it made its number, the node the walk enters last.
        const Expr* const pos = pos_;
        const Expr* const lastSet = lastSet_;
        pos_ = nullptr;
        const size_t at = emit({.op = MachineOp::Arith, .depth = static_cast<uint16_t>(depth), .dst = dst,
                                .count = static_cast<uint32_t>(p_.ariths.size() - 1), .unused = unused});
        p_.code[at].at.node = lastEntered(tree);
        pos_ = pos;
        lastSet_ = lastSet;
        generalOnly_ = true;
        return at;
    }
    // Whether the full steps of an Arith step of `tree` for node `e` wait for the step's first miss:
    // outside the body's loops, where it runs at most once a run, a Walk of the node stands for
    // them, and a miss has the program made again with them for the next run
    // (MachineProgram::gaveWay), so a tree that makes numbers costs no steps it never runs. Not for
    // a tree that would miss: one that reads a local declared as no number, or a sum added to a
    // text. (A node walked already is no sign of a miss.)
    bool fallbackWaits(const Expr* e, const Expr* tree) const {
        return loopsOpen_ == 0 && !p_.fullFallbacks && !inTextSum_ && !e->code && (noNumbers_.empty() || !readsNoNumber(tree));
    }
    static bool isSum(const Expr* e) { return kindOf(e) == ExprDef::EBinop && opOf(*e->e) == Op::Add; }
    // Whether a sum holds a text constant (in parentheses or not) within a few levels (a text of a
    // concatenation is seldom far from the sum added to it). (The right operand first: in a chain
    // written left to right it is the near one.)
    static bool holdsText(const Expr* e, int depth = 0) {
        if (depth > 8) return false;
        switch (kindOf(e)) {
            case ExprDef::EConst: return !isNumberConstant(*e->e);
            case ExprDef::EParent: return holdsText(argExpr(*e->e, 0), depth + 1);
            case ExprDef::EBinop:
                return opOf(*e->e) == Op::Add && (holdsText(argExpr(*e->e, 2), depth + 1) || holdsText(argExpr(*e->e, 1), depth + 1));
            default: return false;
        }
    }
    bool readsNoNumber(const Expr* e) const {
        switch (kindOf(e)) {
            case ExprDef::EIdent: {
                const uint32_t slot = slotNamed(nameOf(argOf(*e->e, 0)));
                return slot != kNoSlot && slot < noNumbers_.size() && noNumbers_[slot];
            }
            case ExprDef::EParent: return readsNoNumber(argExpr(*e->e, 0));
            case ExprDef::EUnop: return readsNoNumber(argExpr(*e->e, 2));
            case ExprDef::EBinop: return readsNoNumber(argExpr(*e->e, 1)) || readsNoNumber(argExpr(*e->e, 2));
            default: return false;
        }
    }
    // Whether a local's initialiser makes what is no number: a text or other constant of no number,
    // a list, a map, a record, an instance, a function, a sum with a text constant.
    static bool makesNoNumber(const Expr* init) {
        const auto text = [](const Expr* e) { return kindOf(e) == ExprDef::EConst && !isNumberConstant(*e->e); };
        switch (kindOf(init)) {
            case ExprDef::EConst: return text(init);
            case ExprDef::EArrayDecl:
            case ExprDef::EObject:
            case ExprDef::ENew:
            case ExprDef::EFunction: return true;
            case ExprDef::EBinop: return opOf(*init->e) == Op::Add && (text(argExpr(*init->e, 1)) || text(argExpr(*init->e, 2)));
            default: return false;
        }
    }
    // Behind the Arith step at `at` for node `e` (its value in `dst`): the full steps (made by
    // `steps`) or the walk standing for them; then the place the step jumps to.
    template <class Steps>
    MachineArg arithBehind(size_t at, const Expr* e, int depth, uint32_t dst, Steps&& steps) {
        if (arithWaits_) {
            walk(e, depth, static_cast<int32_t>(dst));
            p_.waiting.push_back(e);
            generalOnly_ = false;
        } else {
            steps();
            generalOnly_ = false;
            sync();
        }
        patch(at, static_cast<uint32_t>(p_.code.size()));
        lastArith_ = at;
        return reg(dst);
    }

    MachineArg binop(const Expr* e, int depth, int32_t want) {
        const rt::EnumValue& d = *e->e;
        const Op op = opOf(d);
        // An operator of no entry initOps makes is the table's, which the walk looks up.
        if (op == Op::None) return walk(e, depth, want);
        const Expr* l = argExpr(d, 1);
        const Expr* r = argExpr(d, 2);
        if (!l || !r) return walk(e, depth, want);
        // Arithmetic of two operators or more is made in one step, while it is of numbers.
        if (op <= Op::Lt && !generalOnly_ && arithOperators(e, true) >= 2) {
            const uint32_t dst = resultReg(want);
            const size_t a = arithStep(e, e, depth, Op::None, MachineArith::kNoStore, 0, depth, dst, false);
            return arithBehind(a, e, depth, dst, [&] { binop(e, depth, static_cast<int32_t>(dst)); });
        }
        pos_ = e;
        if (op <= Op::Lt && numberConstant(l) && numberConstant(r)) return folded(e, op, l, r, depth, want);
        // Operands read in place are read by the operation, which checks the table before it
        // reads them (and copies the first before it reads the second, when that may run code).
        const bool leaves = readInPlace(l, depth + 1) && readInPlace(r, depth + 1);
        // An arithmetic or comparison result wanted anywhere takes the register its first operand
        // is made in, which the operation reads before it writes its result.
        const bool intoFirst = want == kAny && op <= Op::Lt && !isLeaf(l) && !leaves;
        const uint32_t dst = intoFirst ? top_ : resultReg(want);
        const uint32_t mark = top_;
        const auto d16 = static_cast<uint16_t>(depth);
        // The table is checked before the operands are evaluated: in the operator's own
        // instruction when that comes first, else in a check of its own.
        auto check = [&] { return emit({.op = MachineOp::CheckOp, .bop = op, .depth = d16, .dst = dst, .node = e}); };
        auto finish = [&](size_t checkAt) {
            top_ = intoFirst ? dst + 1 : mark;
            p_.registers = std::max(p_.registers, top_);
            patch(checkAt, label());
            return reg(dst);
        };
        if (op <= Op::Lt) {
            const size_t c = leaves ? 0 : check();
            // A sum (not in parentheses) added to a text is most likely part of a concatenation.
            const bool outer = inTextSum_;
            inTextSum_ = op == Op::Add && isSum(l) && holdsText(r);
            MachineArg a = operand(l, depth + 1);
            if (!leaves && !isLeaf(r)) a = keep(a);
            inTextSum_ = op == Op::Add && isSum(r) && holdsText(l);
            const MachineArg b = operand(r, depth + 1);
            inTextSum_ = outer;
            emit({.op = MachineOp::Binary, .bop = op, .depth = d16, .dst = dst, .a = a, .b = b, .node = leaves ? e : nullptr});
            if (leaves) {
                top_ = mark;
                dynamic();
                return reg(dst);
            }
            return finish(c);
        }
        switch (op) {
            case Op::BoolOr:
            case Op::BoolAnd: {
                const size_t c = check();
                const MachineArg a = expr(l, depth + 1, kAny);
                const size_t skip = emit({.op = MachineOp::Truth, .flag = static_cast<uint8_t>(op == Op::BoolOr ? 2 : 1),
                                          .dst = dst, .a = a});
                top_ = mark;
                const MachineArg b = expr(r, depth + 1, kAny);
                emit({.op = MachineOp::Truth, .flag = 0, .dst = dst, .a = b});
                patch(skip, label());
                return finish(c);
            }
            case Op::Coalesce: {
                const size_t c = check();
                expr(l, depth + 1, static_cast<int32_t>(dst));
                const size_t skip = jump(MachineOp::JumpIfNotNull);
                p_.code[skip].a = reg(dst);
                expr(r, depth + 1, static_cast<int32_t>(dst));
                patch(skip, label());
                return finish(c);
            }
            case Op::Interval: {
                const size_t c = check();
                MachineArg a = expr(l, depth + 1, kAny);
                if (!isLeaf(r)) a = keep(a);
                const MachineArg b = expr(r, depth + 1, kAny);
                emit({.op = MachineOp::Range, .depth = d16, .dst = dst, .a = a, .b = b});
                return finish(c);
            }
            case Op::Assign: return assign(e, l, r, depth, dst, mark, want == kDiscard);
            default: return compound(e, op, l, r, depth, dst, mark, want == kDiscard);
        }
    }

    // Whether a node is a number constant (in parentheses or not).
    static bool numberConstant(const Expr* e) {
        while (kindOf(e) == ExprDef::EParent) e = argExpr(*e->e, 0);
        return kindOf(e) == ExprDef::EConst && isNumberConstant(*e->e);
    }
    // An operator of numbers or a comparison of two number constants: its value made once, as the
    // table's own entry makes it, and moved into its register while the table holds that entry
    // (else the node is walked, as Binary would walk it). The operands' nodes are entered as the
    // walk enters them, which makes no step.
    MachineArg folded(const Expr* e, Op op, const Expr* l, const Expr* r, int depth, int32_t want) {
        const MachineArg a = expr(l, depth + 1, kAny);
        const MachineArg b = expr(r, depth + 1, kAny);
        const Value value = operandValueFn(op)(p_.constants[a.index], p_.constants[b.index]);
        const uint32_t dst = resultReg(want);
        const size_t check = emit({.op = MachineOp::CheckOp, .bop = op, .depth = static_cast<uint16_t>(depth), .dst = dst, .node = e});
        emit({.op = MachineOp::Move, .dst = dst, .a = constant(value)});
        patch(check, label());
        return reg(dst);
    }

    MachineArg assign(const Expr* e, const Expr* l, const Expr* r, int depth, uint32_t dst, uint32_t mark, bool unused) {
        const auto d16 = static_cast<uint16_t>(depth);
        const int32_t tk = kindOf(l);
        if (tk != ExprDef::EIdent && tk != ExprDef::EField && tk != ExprDef::EArray) {
            // Refused once the value was made.
            const size_t c = emit({.op = MachineOp::CheckOp, .bop = Op::Assign, .depth = d16, .dst = dst, .node = e});
            expr(r, depth + 1, kDiscard);
            fail(ErrorDef::EInvalidOp, "=");
            top_ = mark;
            patch(c, label());
            return reg(dst);
        }
        // A name given arithmetic of numbers: made and stored in one step, while it can be.
        if (tk == ExprDef::EIdent && !generalOnly_ && !isLeaf(r) && arithOperators(r, true) >= 1) {
            const size_t a = arithStep(e, r, depth + 1, Op::None, nameSite(nameOf(argOf(*l->e, 0)), l),
                                       uint64_t{1} << static_cast<unsigned>(Op::Assign), depth, dst, unused);
            return arithBehind(a, e, depth, dst, [&] { assign(e, l, r, depth, dst, mark, unused); });
        }
        watch(l);
        const rt::EnumValue& t = *l->e;
        const Expr* object = tk == ExprDef::EIdent ? nullptr : argExpr(t, 0);
        const bool fused = tk == ExprDef::EIdent ? isLeaf(r) : tk == ExprDef::EField && isLeaf(object) && readInPlace(r, depth + 1);
        bool reversed = false;
        const Op selfOp = selfUpdate(l, r, reversed);
        const std::optional<size_t> update =
            selfOp != Op::None ? fieldUpdate(selfOp, reversed ? kUpdateAssign | kUpdateReversed : kUpdateAssign, l,
                                             argExpr(*r->e, reversed ? 1 : 2), depth, dst, unused)
                               : elementSelfUpdate(l, r, depth, dst, unused);
        const size_t c = fused ? 0 : emit({.op = MachineOp::CheckOp, .bop = Op::Assign, .depth = d16, .dst = dst, .node = e});
        // The value first, then the target.
        MachineArg v = tk == ExprDef::EField ? operand(r, depth + 1) : expr(r, depth + 1, kAny);
        MachineInstr ins{.bop = Op::Assign, .depth = d16, .dst = dst, .node = fused ? e : nullptr, .unused = unused};
        if (tk == ExprDef::EIdent) {
            ins.op = MachineOp::StoreName;
            ins.flag = 1;
            ins.a = v;
            ins.name = nameSite(nameOf(argOf(t, 0)), l);
            ins.b = nameArg(ins.name);
        } else if (tk == ExprDef::EField) {
            if (!isLeaf(object)) v = keep(v);
            ins.op = MachineOp::SetField;
            ins.flag = argOf(t, 2).toBool() ? kSafe : 0;
            ins.b = v;
            ins.a = expr(object, depth + 1, kAny);
            ins.name = fieldSite(nameOf(argOf(t, 1)), l);
        } else {
            const Expr* index = argExpr(t, 1);
            if (!isLeaf(object) || !isLeaf(index)) v = keep(v);
            ins.op = MachineOp::SetIndex;
            ins.c = v;
            ins.a = expr(object, depth + 1, kAny);
            if (!isLeaf(index)) ins.a = keep(ins.a);
            ins.b = expr(index, depth + 1, kAny);
        }
        emit(ins);
        top_ = mark;
        if (fused) {
            dynamic();
            return reg(dst);
        }
        const uint32_t end = update ? endFieldUpdate(*update) : label();
        patch(c, end);
        return reg(dst);
    }

    // A field of a leaf (`o.f`), whose record a FieldUpdate reaches without a step.
    static bool fieldOfLeaf(const Expr* e) { return kindOf(e) == ExprDef::EField && isLeaf(argExpr(*e->e, 0)); }
    // A target a FieldUpdate can make: a field of a leaf, or of a field of a leaf (`o.inner.f`).
    static bool updatable(const Expr* e) {
        if (kindOf(e) != ExprDef::EField) return false;
        const Expr* o = argExpr(*e->e, 0);
        return isLeaf(o) || fieldOfLeaf(o);
    }
    // An operand a FieldUpdate reads without a step: a leaf or a field of a leaf.
    static bool updateOperand(const Expr* e) { return isLeaf(e) || fieldOfLeaf(e); }
    // Whether two field reads name the same fields of the same name.
    static bool sameField(const Expr* a, const Expr* b) {
        if (kindOf(a) != kindOf(b)) return false;
        if (kindOf(a) == ExprDef::EIdent) return nameOf(argOf(*a->e, 0)) == nameOf(argOf(*b->e, 0));
        return kindOf(a) == ExprDef::EField && nameOf(argOf(*a->e, 1)) == nameOf(argOf(*b->e, 1)) &&
               sameField(argExpr(*a->e, 0), argExpr(*b->e, 0));
    }

    // The operator `op` when `l = r` is `o.f = o.f op b` (or `o.g.f = o.g.f op b`), with the same
    // name `o`, an operand `b` a FieldUpdate reads and an operator of the Binary instruction; else
    // Op::None. `reversed` tells `o.f = b op o.f`.
    static Op selfUpdate(const Expr* l, const Expr* r, bool& reversed) {
        if (!updatable(l) || kindOf(r) != ExprDef::EBinop) return Op::None;
        const Op op = opOf(*r->e);
        const Expr* o = argExpr(*l->e, 0);
        const Expr* root = isLeaf(o) ? o : argExpr(*o->e, 0);
        if (op > Op::Lt || kindOf(root) != ExprDef::EIdent) return Op::None;
        const Expr* left = argExpr(*r->e, 1);
        const Expr* right = argExpr(*r->e, 2);
        if (sameField(l, left) && updateOperand(right)) return op;
        reversed = isLeaf(left) && sameField(l, right);
        return reversed ? op : Op::None;
    }

    // A FieldUpdate of target `l` (see updatable) by `op` and operand `b` (see updateOperand),
    // before the steps that do the same in full; endFieldUpdate completes it after them.
    std::optional<size_t> fieldUpdate(Op op, uint8_t flag, const Expr* l, const Expr* b, int depth, uint32_t dst, bool unused) {
        const rt::EnumValue& t = *l->e;
        const Expr* object = argExpr(t, 0);
        MachineInstr ins{.op = MachineOp::FieldUpdate, .bop = op, .flag = flag, .depth = static_cast<uint16_t>(depth), .dst = dst,
                         .unused = unused};
        if (isLeaf(object)) {
            ins.a = leafArg(object);
        } else {
            ins.a = leafArg(argExpr(*object->e, 0));
            ins.count = fieldSite(nameOf(argOf(*object->e, 1)), object) + 1;
        }
        if (isLeaf(b)) {
            ins.b = leafArg(b);
        } else {
            ins.b = leafArg(argExpr(*b->e, 0));
            ins.args = fieldSite(nameOf(argOf(*b->e, 1)), b) + 1;
        }
        ins.name = fieldSite(nameOf(argOf(t, 1)), l);
        // The update is no step of the walk: what the steps after it see as entered stays.
        const Expr* const lastSet = lastSet_;
        const size_t at = emit(ins);
        lastSet_ = lastSet;
        return at;
    }
    // Past the steps of a FieldUpdate: it jumps here, leaving current the node they leave current.
    uint32_t endFieldUpdate(size_t update) {
        sync();
        p_.code[update].at.node = lastSet_;
        const uint32_t end = label();
        patch(update, end);
        return end;
    }
    // An element of a leaf at a leaf key (`a[k]`), which an IndexUpdate reaches without a step.
    static bool elementOfLeaves(const Expr* e) {
        return kindOf(e) == ExprDef::EArray && isLeaf(argExpr(*e->e, 0)) && isLeaf(argExpr(*e->e, 1));
    }
    // Whether two element reads name the same element: one name's at the same name or at equal
    // constants.
    static bool sameElement(const Expr* a, const Expr* b) {
        if (!elementOfLeaves(a) || !elementOfLeaves(b)) return false;
        const Expr* ao = argExpr(*a->e, 0);
        const Expr* bo = argExpr(*b->e, 0);
        if (kindOf(ao) != ExprDef::EIdent || !sameField(ao, bo)) return false;
        const Expr* ak = argExpr(*a->e, 1);
        const Expr* bk = argExpr(*b->e, 1);
        if (kindOf(ak) == ExprDef::EIdent) return sameField(ak, bk);
        if (kindOf(ak) != ExprDef::EConst || kindOf(bk) != ExprDef::EConst) return false;
        const Value x = constantOf(*ak->e);
        const Value y = constantOf(*bk->e);
        return x.kind() == y.kind() && values::equals(x, y);
    }
    // An IndexUpdate before the steps of `l = r` when it is `a[k] = a[k] op b` or `a[k] = b op
    // a[k]` (a leaf b, an operator of the Binary instruction); else none.
    std::optional<size_t> elementSelfUpdate(const Expr* l, const Expr* r, int depth, uint32_t dst, bool unused) {
        if (!elementOfLeaves(l) || kindOf(r) != ExprDef::EBinop) return std::nullopt;
        const Op op = opOf(*r->e);
        if (op > Op::Lt) return std::nullopt;
        const Expr* left = argExpr(*r->e, 1);
        const Expr* right = argExpr(*r->e, 2);
        if (sameElement(l, left) && isLeaf(right)) return indexUpdate(op, kUpdateAssign, l, right, depth, dst, unused);
        if (isLeaf(left) && sameElement(l, right))
            return indexUpdate(op, kUpdateAssign | kUpdateReversed, l, left, depth, dst, unused);
        return std::nullopt;
    }
    // An IndexUpdate of element `l` (see elementOfLeaves) by `op` and the leaf `b`, before the
    // steps that do the same in full; endFieldUpdate completes it after them.
    size_t indexUpdate(Op op, uint8_t flag, const Expr* l, const Expr* b, int depth, uint32_t dst, bool unused) {
        const rt::EnumValue& t = *l->e;
        MachineInstr ins{.op = MachineOp::IndexUpdate, .bop = op, .flag = flag, .depth = static_cast<uint16_t>(depth), .dst = dst,
                         .unused = unused};
        ins.a = leafArg(argExpr(t, 0));
        ins.b = leafArg(argExpr(t, 1));
        ins.c = leafArg(b);
        // The update is no step of the walk: what the steps after it see as entered stays.
        const Expr* const lastSet = lastSet_;
        const size_t at = emit(ins);
        lastSet_ = lastSet;
        return at;
    }
    // The operand of a leaf, read where it stands (a name, a constant), with no step of its own.
    MachineArg leafArg(const Expr* e) {
        switch (kindOf(e)) {
            case ExprDef::EIdent: return nameArg(nameSite(nameOf(argOf(*e->e, 0)), e));
            case ExprDef::EConst: return constant(constantOf(*e->e));
            default: return constant(argOf(*e->e, 0));
        }
    }

    MachineArg compound(const Expr* e, Op op, const Expr* l, const Expr* r, int depth, uint32_t dst, uint32_t mark, bool unused) {
        const auto d16 = static_cast<uint16_t>(depth);
        const int32_t tk = kindOf(l);
        if (tk != ExprDef::EIdent && tk != ExprDef::EField && tk != ExprDef::EArray) {
            // Refused before anything is evaluated.
            const size_t c = emit({.op = MachineOp::CheckOp, .bop = op, .depth = d16, .dst = dst, .node = e});
            fail(ErrorDef::EInvalidOp, operatorText(op));
            top_ = mark;
            patch(c, label());
            return reg(dst);
        }
        // A name updated by arithmetic of numbers: likewise.
        if (tk == ExprDef::EIdent && !generalOnly_ && !isLeaf(r) && op <= Op::UShrAssign && arithOperators(r, false) >= 1) {
            const size_t a = arithStep(e, r, depth + 1, op, nameSite(nameOf(argOf(*l->e, 0)), l), 0, depth, dst, unused);
            return arithBehind(a, e, depth, dst, [&] { compound(e, op, l, r, depth, dst, mark, unused); });
        }
        watch(l);
        const rt::EnumValue& t = *l->e;
        if (tk == ExprDef::EIdent && isLeaf(r)) {
            // The commonest step of a loop: one instruction.
            note(depth + 1);
            pos_ = l;
            const uint32_t site = nameSite(nameOf(argOf(t, 0)), l);
            const MachineArg b = expr(r, depth + 1, kAny);
            emit({.op = MachineOp::CompoundName, .bop = op, .depth = d16, .dst = dst, .b = b, .name = site, .node = e,
                  .unused = unused});
            top_ = mark;
            dynamic();
            return reg(dst);
        }
        const std::optional<size_t> update =
            updatable(l) && updateOperand(r)     ? fieldUpdate(op, 0, l, r, depth, dst, unused)
            : elementOfLeaves(l) && isLeaf(r) ? std::optional(indexUpdate(op, 0, l, r, depth, dst, unused))
                                                 : std::nullopt;
        const size_t c = emit({.op = MachineOp::CheckOp, .bop = op, .depth = d16, .dst = dst, .node = e});
        const uint32_t current = temp();
        size_t skip = 0;
        MachineInstr store{.depth = d16, .dst = dst, .unused = unused};
        if (tk == ExprDef::EIdent) {
            note(depth + 1);
            pos_ = l;
            const uint32_t site = nameSite(nameOf(argOf(t, 0)), l);
            emit({.op = MachineOp::Move, .dst = current, .a = nameArg(site)});
            store.op = MachineOp::StoreName;
            store.flag = 1;
            store.name = site;
            store.b = nameArg(site);
        } else if (tk == ExprDef::EField) {
            const MachineArg o = keep(expr(argExpr(t, 0), depth + 1, kAny));
            const uint32_t site = fieldSite(nameOf(argOf(t, 1)), l);
            const uint8_t safe = argOf(t, 2).toBool() ? kSafe | kSkipOnNull : 0;
            skip = emit({.op = MachineOp::GetField, .flag = safe, .depth = d16, .dst = current, .a = o, .name = site, .args = dst});
            store.op = MachineOp::SetField;
            store.a = o;
            store.name = site;
        } else {
            const MachineArg container = keep(expr(argExpr(t, 0), depth + 1, kAny));
            const MachineArg index = keep(expr(argExpr(t, 1), depth + 1, kAny));
            emit({.op = MachineOp::GetIndex, .depth = d16, .dst = current, .a = container, .b = index});
            store.op = MachineOp::SetIndex;
            store.a = container;
            store.b = index;
        }
        const MachineArg b = expr(r, depth + 1, kAny);
        if (store.op == MachineOp::StoreName) {
            // The name's value as read first, combined and stored in one step.
            emit({.op = MachineOp::CompoundName, .bop = op, .flag = kCompoundRead, .depth = d16, .dst = dst, .b = b,
                  .name = store.name, .args = current, .unused = unused});
        } else {
            emit({.op = MachineOp::Binary, .bop = op, .depth = d16, .dst = current, .a = reg(current), .b = b});
            if (store.op == MachineOp::SetField) store.b = reg(current);
            else store.c = reg(current);
            emit(store);
        }
        top_ = mark;
        const uint32_t end = update ? endFieldUpdate(*update) : label();
        patch(c, end);
        if (skip) patch(skip, end);
        return reg(dst);
    }

    static std::string operatorText(Op op) { return kOperatorTexts[static_cast<size_t>(op)]; }
    bool generalOnly_ = false;  // compiling the full steps behind an Arith step
    bool declares_ = false;     // a node of the steps made may add to the declaration log
    int loopsOpen_ = 0;         // the loops (their conditions too) the steps made here are in
    bool arithWaits_ = false;   // the last Arith step's full steps wait (fallbackWaits)
    bool inTextSum_ = false;    // compiling a sum added to a text (holdsText)
    std::vector<bool> noNumbers_;  // by slot: the body declares the name as no number (makesNoNumber)
    size_t lastArith_ = SIZE_MAX;  // the last Arith step whose full steps are compiled

    MachineProgram& p_;
    uint32_t top_ = 0;
    const Expr* pos_ = nullptr;      // the node the walk would have entered last here
    const Expr* lastSet_ = nullptr;  // the position the last instruction on this line makes current
    std::vector<Loop> loops_;
    std::vector<uint32_t> tries_;  // the registers of inTry as each try open here began, outermost first
    size_t declaringBlocks_ = 0;   // the blocks open here that declare
    std::vector<bool> declared_;   // by slot: the body declares the name
    std::vector<uint32_t> declarations_;  // the slot of each declaration, in the order compiled
    std::optional<uint32_t> scopeMark_;   // the mark register of the scope the next declaration begins
    // The initialisers that go to their local's register (kVarInPlace): their steps and VarSet
    // [begin, end), the register they were compiled to make their value in, and the local's slot.
    struct InitInPlace {
        size_t begin, end;
        uint32_t made, slot;
    };
    std::vector<InitInPlace> initsInPlace_;
    std::unordered_map<std::string, Value> texts_;  // the text constants by their texts
    std::unordered_map<rt::Name, uint32_t> slotOf_;  // the frame slot of each name, past kNamesSearched
};

}  // namespace

MachineOp intStepOf(const MachineProgram& p, const MachineInstr& ins) {
    const Op op = ins.bop;
    if (!(op == Op::Add || op == Op::Sub || op == Op::Mul || op == Op::Mod || (op >= Op::And && op <= Op::Lt))) return MachineOp::Binary;
    if (ins.a.kind == MachineArg::Name && ins.b.kind == MachineArg::Const && p.constants[ins.b.index].isInt()) return MachineOp::BinaryConst;
    if (ins.a.kind == MachineArg::Reg && ins.b.kind == MachineArg::Const && p.constants[ins.b.index].isInt()) return MachineOp::BinaryRegConst;
    if (ins.a.kind == MachineArg::Reg && ins.b.kind == MachineArg::Reg) return MachineOp::BinaryRegs;
    if (ins.a.kind == MachineArg::Name && ins.b.kind == MachineArg::Name) return MachineOp::BinaryNames;
    return MachineOp::Binary;
}

namespace {

// Whether `end` is the Restore of a block whose declarations may go unlogged, and `first` the step
// that opens that block (its mark, or its first declaration marking the log).
bool endsBodyBlock(const MachineInstr& end, const MachineInstr& first) {
    if (end.op != MachineOp::Restore || end.flag != kScopeUnlogged || !(first.flag & kVarUnlogged) || first.count != end.count)
        return false;
    if (first.op == MachineOp::Mark) return true;
    return (first.op == MachineOp::VarPush || first.op == MachineOp::VarSet) && (first.flag & kVarMark);
}

// Whether a step's name site is a name it reads, writes or declares (not a field or method it
// reaches on an object, nor a site it has none of).
bool namesIdentifier(const MachineInstr& ins) {
    switch (ins.op) {
        case MachineOp::StoreName:
        case MachineOp::CompoundName:
        case MachineOp::VarPush:
        case MachineOp::VarSet:
        case MachineOp::ForNext:
        case MachineOp::ForNextChecked:
        case MachineOp::MakeFunction: return true;
        case MachineOp::Increment: return (ins.flag & kIncrementKind) == kIncrementName;
        default: return false;
    }
}

// Whether step `ins` may read or write the name of slot `j` itself (its name site, unless
// `operandsOnly`; an operand naming it or a field of it; a leaf or the store of its arithmetic).
// Any other reading goes through the locals or the log put in place.
bool namesSlot(const MachineProgram& p, const MachineInstr& ins, uint32_t j, bool operandsOnly = false) {
    const auto site = [&](uint32_t name) { return name < p.names.size() && p.names[name].slot == j; };
    const auto operand = [&](const MachineArg& a) {
        return (a.kind == MachineArg::Name || a.kind == MachineArg::Field) && (a.slot == j || site(a.index));
    };
    if ((!operandsOnly && namesIdentifier(ins) && site(ins.name)) || operand(ins.a) || operand(ins.b) || operand(ins.c)) return true;
    if (ins.op != MachineOp::Arith && ins.op != MachineOp::ArithBranch && ins.op != MachineOp::ArithOfRun) return false;
    const MachineArith& arith = p.ariths[ins.count];
    if (arith.store != MachineArith::kNoStore && (arith.storeSlot == j || site(arith.store))) return true;
    return std::any_of(arith.nodes.begin(), arith.nodes.end(), [&](const MachineArith::Node& n) { return operand(n.leaf); });
}

// Whether the loop body block of steps [begin, end) (its Restore at `end`), whose loop binds the
// name of slot `loopSlot`, may leave its names standing for their registers between passes
// (kScopeLeavesNames): no step before a name's declaration names it, and no function is made.
// If so, each of its VarSets knows how many of its names are declared once it has run (`args`).
bool leavesNamesStanding(MachineProgram& p, size_t begin, size_t end, uint32_t loopSlot) {
    for (size_t i = begin; i < end; ++i)
        if (p.code[i].op == MachineOp::MakeFunction) return false;
    const std::vector<uint32_t>& names = p.scopes[p.code[end].count];
    std::vector<size_t> declarations;
    for (const uint32_t j : names) {
        if (j == loopSlot) return false;
        size_t i = begin;
        for (; i < end; ++i) {
            const MachineInstr& ins = p.code[i];
            // (Its declaration may read the name it hides: `var t = t`.)
            if (ins.op == MachineOp::VarSet && p.names[ins.name].slot == j) {
                if (namesSlot(p, ins, j, true)) return false;
                break;
            }
            // (A declaration's log entry only counts while the block goes unlogged.)
            if (ins.op != MachineOp::VarPush && namesSlot(p, ins, j)) return false;
        }
        if (i == end) return false;
        declarations.push_back(i);
    }
    for (size_t k = 0; k < declarations.size(); ++k) p.code[declarations[k]].args = static_cast<uint32_t>(k + 1);
    return true;
}

// A sum, difference, product, remainder, bitwise operation, shift or comparison of a name or a
// register and an Int constant has a step of its own, which reads the operand in place and the
// constant from the step; likewise two registers and two names.
// Such a step followed by a Call that enters its own node goes on to it directly, a comparison that
// branches knows for which orders of its operands its Branch jumps and whether the Branch makes a
// node current, a Branch whose target is a CheckOp knows the operator it checks, and an operation
// whose result only the SetField after it stores knows it may store it itself. The end of a for
// loop's body block, just before the loop's ForNext, makes that step too (kScopeEndsPass).
void specialise(MachineProgram& p) {
    for (size_t i = 0; i < p.code.size(); ++i) {
        MachineInstr& ins = p.code[i];
        if (ins.op == MachineOp::Binary) {
            ins.op = intStepOf(p, ins);
            if (ins.op == MachineOp::BinaryConst || ins.op == MachineOp::BinaryRegConst) ins.delta = p.constants[ins.b.index].rawInt();
        } else if (ins.op == MachineOp::Branch && ins.target < p.code.size() && p.code[ins.target].op == MachineOp::CheckOp) {
            ins.bop = p.code[ins.target].bop;
        }
        const bool intStep = ins.op == MachineOp::BinaryConst || ins.op == MachineOp::BinaryRegConst || ins.op == MachineOp::BinaryRegs ||
                             ins.op == MachineOp::BinaryNames;
        if ((intStep || ins.op == MachineOp::Binary) && (ins.flag & kThenBranch) && i + 1 < p.code.size()) {
            ins.count = intTruths(ins.bop) ^ (p.code[i + 1].flag != 0 ? 0 : 7);
            if (p.code[i + 1].at.node) ins.flag |= kBranchEnters;
        }
        if (ins.op == MachineOp::ForNext && ins.flag == 0 && i > 0 && endsBodyBlock(p.code[i - 1], p.code[ins.target])) {
            p.code[i - 1].flag |= kScopeEndsPass;
            if (leavesNamesStanding(p, ins.target, i - 1, p.names[ins.name].slot)) p.code[i - 1].flag |= kScopeLeavesNames;
        }
        if (intStep && ins.flag == 0 && i + 1 < p.code.size() && p.code[i + 1].op == MachineOp::Call && p.code[i + 1].at.node)
            ins.flag |= kThenCall;
        if ((intStep || ins.op == MachineOp::Binary) && ins.flag == 0 && i + 1 < p.code.size()) {
            const MachineInstr& store = p.code[i + 1];
            if (store.op == MachineOp::SetField && store.unused && !store.node && store.b.kind == MachineArg::Reg &&
                store.b.index == ins.dst)
                ins.flag |= kThenStore;
        }
    }
}

// Whether a step of this kind with a node checks that its operator holds its own entry (walking
// the node when it does not) before it does anything.
bool checksItsOperator(MachineOp op) {
    switch (op) {
        case MachineOp::Binary:
        case MachineOp::BinaryConst:
        case MachineOp::BinaryRegConst:
        case MachineOp::BinaryRegs:
        case MachineOp::BinaryNames:
        case MachineOp::StoreName:
        case MachineOp::CompoundName:
        case MachineOp::SetField: return true;
        default: return false;
    }
}

// The code run while the operators of its checks hold their own entries: each CheckOp's place
// holds the step after it, which goes on where that one does, so that the run passes over it
// wherever it comes from; a step that checks its own operator has its node left out, and a field's
// or an element's update knows that its operators hold (kUpdateOwn). (A CheckOp just before a
// loop's or a try's bounds stays, so that a failure is still placed inside or outside them.) Each
// step knows its place, the step after it and its tree's root, which its node is made current with.
void passOverChecks(MachineProgram& p) {
    const size_t n = p.code.size();
    // (The steps that begin or end a loop or a try; a body of neither, most of them, needs no list.)
    std::vector<bool> bound(p.loops.empty() && p.tries.empty() ? 0 : n + 1);
    for (const MachineLoop& l : p.loops) bound[l.begin] = bound[l.end] = true;
    for (const MachineTry& t : p.tries) bound[t.begin] = bound[t.end] = true;
    for (size_t i = 0; i < n; ++i) {
        p.code[i].place = static_cast<uint32_t>(i);
        p.code[i].follow = static_cast<uint32_t>(i + 1);
        p.code[i].at.root = p.root;
    }
    p.passing = p.code;
    for (size_t i = n; i-- > 0;) {
        const MachineInstr& check = p.code[i];
        if (check.op != MachineOp::CheckOp) continue;
        p.checkedOps |= uint64_t{1} << static_cast<unsigned>(check.bop);
        if (i + 1 < n && (bound.empty() || !bound[i + 1]) && p.passing[i + 1].op != MachineOp::CheckOp) p.passing[i] = p.passing[i + 1];
    }
    for (MachineInstr& step : p.passing) {
        if (step.node && checksItsOperator(step.op)) {
            p.checkedOps |= uint64_t{1} << static_cast<unsigned>(step.bop);
            step.node = nullptr;
        } else if (step.op == MachineOp::FieldUpdate || step.op == MachineOp::IndexUpdate) {
            p.checkedOps |= uint64_t{1} << static_cast<unsigned>(step.bop);
            if (step.flag & kUpdateAssign) p.checkedOps |= uint64_t{1} << static_cast<unsigned>(Op::Assign);
            step.flag |= kUpdateOwn;
        }
    }
}

// A list of a program's (its steps, its name sites, its watched and held nodes) made in room that
// is kept from one compile to the next on this thread: steps are large and aligned, and lists grown
// item by item cost more than most of a short body's compile. The items are then copied into a
// list of their number. (A compile begun while another makes its lists makes its own; a room grown
// past a long body's is let go.)
template <class List>
class KeptRoom {
public:
    explicit KeptRoom(List& made) : made_(made), taken_(!std::exchange(inUse_, true)) {
        if (taken_) made_.swap(room_);
    }
    ~KeptRoom() { finish(); }
    KeptRoom(const KeptRoom&) = delete;
    KeptRoom& operator=(const KeptRoom&) = delete;

    // The items made, moved into a list of their number, and the room given back.
    void finish() {
        if (!std::exchange(taken_, false)) return;
        List exact(std::make_move_iterator(made_.begin()), std::make_move_iterator(made_.end()));
        made_.swap(exact);
        if (exact.capacity() <= kLongestKept) {
            exact.clear();
            room_.swap(exact);
        }
        inUse_ = false;
    }

private:
    // (A room of up to 128 KiB: 1,024 steps, thousands of the smaller items.)
    static constexpr size_t kLongestKept = 131072 / sizeof(typename List::value_type);
    static inline thread_local List room_;
    static inline thread_local bool inUse_ = false;
    List& made_;
    bool taken_;
};

}  // namespace

std::unique_ptr<MachineProgram> compileMachine(const Expr* body, bool fullFallbacks) {
    static std::atomic<uint64_t> programs{0};
    auto p = std::make_unique<MachineProgram>();
    p->fullFallbacks = fullFallbacks;
    p->serial = programs.fetch_add(1, std::memory_order_relaxed) + 1;
    try {
        Compiler compiler(*p);
        KeptRoom steps(p->code);
        KeptRoom names(p->names);
        KeptRoom watched(p->watched);
        KeptRoom held(p->held);
        compiler.body(body);
        compiler.finishReturns();
        compiler.placeLocals();
        steps.finish();
        names.finish();
        watched.finish();
        held.finish();
        arithOverBinaryRuns(*p);
        specialise(*p);
        passOverChecks(*p);
        p->runnable = true;
        p->frameDepthLimit = Interp::kMaxEvalDepth - 1 - p->maxDepth;
    } catch (const Unsupported&) {
        // The watched nodes stay, so that the body is compiled again once it is rewritten (and
        // only then: no tree waits for its steps).
        p->code.clear();
        p->waiting.clear();
    }
    return p;
}

const MachineProgram& recompiledMachine(const Expr* e) {
    // A body whose Arith step gave way once has the full steps of every tree from then on.
    const bool fullFallbacks = e->machine && (e->machine->fullFallbacks || e->machine->gaveWay());
    if (e->machine) e->retire(std::move(e->machine));
    e->machine = MachineHolder(compileMachine(e, fullFallbacks).release());
    return *e->machine;
}

const MachineProgram* machineFor(Interp& in, const Expr* e) {
    const MachineProgram* known[2] = {std::exchange(in.handedPrograms[0], nullptr), std::exchange(in.handedPrograms[1], nullptr)};
    if (!e || !in.plain()) return nullptr;
    const MachineProgram* had = e->machine.get();
    const MachineProgram& p =
        !had || had->gaveWay() || (had != known[0] && had != known[1] && !had->current()) ? recompiledMachine(e) : *had;
    if (!p.runnable || in.evalDepth() + p.maxDepth > Interp::kMaxEvalDepth) return nullptr;
    return &p;
}

}  // namespace quorvex::hscript
