// The expression layer: primary forms, continuations, operator re-association and literals.
#include "quorvex/hscript/ObjectDecl.h"
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/TokenTests.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace quorvex::hscript {
namespace {

using V = rt::Value;

EnumRef def(ExprDef::Index i, std::initializer_list<rt::Value> args = {}) { return ExprDef::make(i, args); }

rt::Ref<rt::Record> lambdaArg(const std::string& name, const EnumRef& type) {
    auto arg = rt::make<rt::Record>();
    arg->set("name", V(name));
    // An untyped parameter has no "t" entry at all, rather than a null one.
    if (type) arg->set("t", V(type));
    return arg;
}

}  // namespace

ExprRef Parser::mk(EnumRef e, int32_t from, int32_t to) {
    // A missing kind gives a missing node, so callers can wrap the result of a failed parse
    // without a test. The line is the parser's at this moment, which for a long form need not be
    // that of its first token.
    if (!e) return nullptr;
    return rt::make<Expr>(std::move(e), from, to, originText_, line);
}

// The top seven bits of the mixed address choose one of the 128 slots, so the shift and the table
// size belong together.
EnumRef Parser::leafKind(const EnumRef& tk, ExprDef::Index kind) {
    // (Found by the token's address: the table holds the token, so no other takes its place.)
    auto& [token, made] = leafKinds_[(reinterpret_cast<uintptr_t>(tk.get()) * 0x9E3779B97F4A7C15u) >> 57];
    // Another token in the slot is simply replaced. Nodes made earlier hold their own reference to
    // the old kind, so only the sharing is lost.
    if (token != tk) {
        made = def(kind, {argOf(*tk, 0)});
        token = tk;
    }
    return made;
}

EnumRef Parser::expr(const Expr* e) { return rt::deref(e).e; }

ExprRef Parser::parseExpr() { return parseExprIn(false); }

// Reads one primary form and hands it to parseExprNextIn for whatever follows. As an operand it
// must leave binary operators and "?" to the chain that asked for it, and operand is passed down
// for that purpose.
ExprRef Parser::parseExprIn(bool operand) {
    Nest nest(*this);
    EnumRef tk = token();
    // Kept now, because tokenMin moves with each token read and the finished node has to start
    // here.
    const int32_t p1 = tokenMin;
    switch (tk->index) {
        case Token::TId: {
            // A keyword form comes back as a node; null means that the name is a plain identifier.
            ExprRef e = structure(tokText(tk));
            if (!e) e = mk(leafKind(tk, ExprDef::EIdent));
            return parseExprNextIn(e, operand);
        }
        case Token::TConst: return parseExprNextIn(mk(leafKind(tk, ExprDef::EConst)), operand);
        case Token::TPOpen: return parseParentheses(p1, operand);
        case Token::TBrOpen: return parseBraces(p1, operand);
        case Token::TBkOpen: return parseArrayLiteral(p1, operand);
        case Token::TOp: {
            std::string op(tokText(tk));
            // "-" is let through by name, because its priority of 2 is the binary one. Others need
            // a negative priority: "!" has -2 and passes, "*" has 1 and is unexpected.
            if (op != "-") {
                const int32_t pr = priority(op);
                if (pr == kNoPriority || pr >= 0) {
                    unexpected(tk);
                    return nullptr;
                }
            }
            // An operand's prefix applies to it once the chain knows whether it goes on after it.
            if (operand) {
                // Prefixes are stored in reading order, so for !-a the list holds "!" and then
                // "-", and parseChain applies them from the end.
                chainPrefixes_.push_back({std::move(op), tokenMin});
                return parseExprIn(true);
            }
            const int32_t start = tokenMin;
            // The whole rest is parsed first and the prefix then moved down to its leftmost
            // operand: -a + b is read as "-" before a + b and comes out as (-a) + b.
            return prefixed(op, start, parseExpr());
        }
        case Token::TMeta:
            if (allowMetadata) {
                const std::string name(tokText(tk));
                rt::Ref<rt::Array> args = parseMetaArgs();
                ExprRef e = parseExpr();
                return mk(def(ExprDef::EMeta, {V(name), V(args), V(e)}), p1);
            }
            unexpected(tk);
            return nullptr;
        default: unexpected(tk); return nullptr;
    }
}

ExprRef Parser::prefixed(const std::string& op, int32_t start, ExprRef e) {
    // Folds a negated literal into one constant, so -5 is an EConst and not an operator on 5. The
    // new node starts at the sign. wrapSub lets the smallest Int wrap to itself instead of
    // overflowing.
    if (op == "-" && kindOf(e.get()) == ExprDef::EConst) {
        const rt::EnumValue& c = rt::deref(argEnum(*e->e, 0));
        if (c.index == Const::CInt)
            return mk(def(ExprDef::EConst, {V(Const::make(Const::CInt, V(rt::wrapSub(0, argOf(c, 0).rawInt()))))}), start, pmax(e.get()));
        if (c.index == Const::CFloat)
            return mk(def(ExprDef::EConst, {V(Const::make(Const::CFloat, V(-argOf(c, 0).rawFloat())))}), start, pmax(e.get()));
    }
    return makeUnop(op, e);
}

// What follows the first expression decides the form: ")" a parenthesised value, ":" a type check
// or a typed first parameter, "," the next parameter of a lambda. The opening parenthesis has been
// read already.
ExprRef Parser::parseParentheses(int32_t p1, bool operand) {
    EnumRef tk = token();
    if (isTok(tk, Token::TPClose)) {
        // An empty pair has no value, so it can only be the parameter list of a lambda.
        ensureToken(opToken("->"));
        ExprRef body = parseExpr();
        // The body is wrapped in EReturn so that calling the function gives the value of its
        // expression.
        return mk(def(ExprDef::EFunction, {V(rt::make<rt::Array>()), V(mk(def(ExprDef::EReturn, {V(body)}), p1)), V(), V()}), p1);
    }
    push(tk);
    ExprRef e = parseExpr();
    tk = token();
    switch (tk->index) {
        // The EParent node stays in the tree as a barrier: makeBinop and makeUnop rearrange only
        // EBinop and ETernary, so the sum in a * (b + c) is not pulled apart.
        case Token::TPClose: return parseExprNextIn(mk(def(ExprDef::EParent, {V(e)}), p1, tokenMax), operand);
        case Token::TDoubleDot: {
            EnumRef t = parseType();
            tk = token();
            if (isTok(tk, Token::TPClose)) return parseExprNextIn(mk(def(ExprDef::ECheckType, {V(e), V(t)}), p1, tokenMax), operand);
            // The first parameter was parsed as an expression before the comma showed what it was.
            // Its name is taken from the identifier node, and parseLambda reads the rest.
            if (isTok(tk, Token::TComma) && kindOf(e.get()) == ExprDef::EIdent)
                return parseLambda(rt::make<rt::Array>(std::vector<V>{V(lambdaArg(argOf(*e->e, 0).toString(), t))}), pmin(e.get()));
            break;
        }
        case Token::TComma:
            if (kindOf(e.get()) == ExprDef::EIdent)
                return parseLambda(rt::make<rt::Array>(std::vector<V>{V(lambdaArg(argOf(*e->e, 0).toString(), nullptr))}),
                                   pmin(e.get()));
            break;
        default: break;
    }
    unexpected(tk);
    return nullptr;
}

// Expects the comma before the next parameter to be consumed: for (a, b) -> a + b it is entered
// with a in args and reads b first. The parameters are added to the array passed in.
ExprRef Parser::parseLambda(rt::Ref<rt::Array> args, int32_t from) {
    if (!args) args = rt::make<rt::Array>();
    for (;;) {
        const std::string name = getIdent();
        EnumRef type;
        if (maybe(Token::shared(Token::TDoubleDot))) type = parseType();
        args->push(V(lambdaArg(name, type)));
        EnumRef tk = token();
        if (isTok(tk, Token::TComma)) continue;
        if (!isTok(tk, Token::TPClose)) unexpected(tk);
        break;
    }
    ensureToken(opToken("->"));
    ExprRef body = parseExpr();
    return mk(def(ExprDef::EFunction, {V(args), V(mk(def(ExprDef::EReturn, {V(body)}), from)), V(), V()}), from);
}

ExprRef Parser::parseBraces(int32_t p1, bool operand) {
    EnumRef tk = token();
    // Empty braces are an object with no fields, not an empty block, and may be continued like any
    // other value.
    if (isTok(tk, Token::TBrClose)) return parseExprNextIn(mk(def(ExprDef::EObject, {V(rt::make<rt::Array>())}), p1, tokenMax), operand);
    const bool jsonKey = allowJSON && isTok(tk, Token::TConst) && isCtor(argEnum(*tk, 0), Const::info(), Const::CString);
    if (isTok(tk, Token::TId) || jsonKey) {
        // Two tokens decide: {a: 1} is an object, {a; b;} a block. They go back in reverse order,
        // so that tk is read first again. Giving back next also restores the range of tk, which
        // the second push then stores with it.
        EnumRef next = token();
        push(next);
        push(tk);
        if (isTok(next, Token::TDoubleDot)) return parseObjectIn(p1, operand);
    } else {
        giveBack(std::move(tk));
    }
    auto exprs = rt::make<rt::Array>();
    for (;;) {
        tk = token();
        if (isTok(tk, Token::TBrClose) || (resumeErrors && isTok(tk, Token::TEof))) break;
        giveBack(std::move(tk));
        parseFullExpr(*exprs);
    }
    // Returned without looking for a continuation, so a parenthesis or operator after a block's
    // closing brace is not applied to the block.
    return mk(def(ExprDef::EBlock, {V(exprs)}), p1);
}

ExprRef Parser::parseObject(int32_t p1) { return parseObjectIn(p1, false); }

// Entered with the opening brace consumed. The closing brace is also accepted where a key could
// stand, which allows {a: 1,} with a trailing comma.
ExprRef Parser::parseObjectIn(int32_t p1, bool operand) {
    auto fields = rt::make<rt::Array>();
    for (;;) {
        EnumRef tk = token();
        std::string key;
        if (isTok(tk, Token::TId)) {
            key = tokText(tk);
        } else if (isTok(tk, Token::TConst)) {
            // A quoted key needs allowJSON. If the error is passed over, the field is kept with an
            // empty key and reading goes on.
            if (allowJSON && isCtor(argEnum(*tk, 0), Const::info(), Const::CString)) key = argOf(*argEnum(*tk, 0), 0).toString();
            else unexpected(tk);
        } else if (isTok(tk, Token::TBrClose)) {
            break;
        } else {
            unexpected(tk);
            break;
        }
        ensure(Token::shared(Token::TDoubleDot));
        ExprRef value = parseExpr();
        fields->push(V(rt::make<ObjectDecl>(key, value)));
        tk = token();
        if (isTok(tk, Token::TBrClose)) break;
        if (!isTok(tk, Token::TComma)) unexpected(tk);
        // Without this the loop would meet the end of the text again and again while errors are
        // passed over.
        if (resumeErrors && isTok(tk, Token::TEof)) break;
    }
    return parseExprNextIn(mk(def(ExprDef::EObject, {V(fields)}), p1), operand);
}

ExprRef Parser::parseArrayLiteral(int32_t p1, bool operand) {
    auto items = rt::make<rt::Array>();
    EnumRef tk = token();
    while (!isTok(tk, Token::TBkClose) && !(resumeErrors && isTok(tk, Token::TEof))) {
        push(tk);
        items->push(V(parseExpr()));
        tk = token();
        // The token after the comma is tested by the loop condition, so [1, 2,] closes normally
        // and holds two items.
        if (isTok(tk, Token::TComma)) tk = token();
    }
    // A lone loop makes the literal a comprehension. [for (i in s) i] becomes a block of three
    // expressions: a variable __a_0 set to an empty array, the loop with i turned into
    // __a_0.push(i), and __a_0 as the value.
    if (items->length() == 1) {
        const int32_t k = kindOf(exprIn(items->items[0]));
        if (k == ExprDef::EFor || k == ExprDef::EWhile || k == ExprDef::EDoWhile) {
            // uid goes up with each comprehension, so one nested in another collects into a
            // variable of its own. initParser starts it again at 0.
            const std::string tmp = "__a_" + std::to_string(uid++);
            ExprRef decl = mk(def(ExprDef::EVar, {V(tmp), V(), V(mk(def(ExprDef::EArrayDecl, {V(rt::make<rt::Array>())}), p1)), V()}), p1);
            auto block = rt::make<rt::Array>(std::vector<V>{
                V(decl), V(mapCompr(tmp, ExprRef(exprIn(items->items[0])))), V(mk(def(ExprDef::EIdent, {V(tmp)}), p1))});
            return parseExprNextIn(mk(def(ExprDef::EBlock, {V(block)}), p1), operand);
        }
    }
    return parseExprNextIn(mk(def(ExprDef::EArrayDecl, {V(items)}), p1), operand);
}

// Walks down through loops, one-armed ifs, single-expression blocks and parentheses to the
// expression that yields an item, and wraps that in a push on tmp. The nodes on the way are made
// anew with their old ranges, and the ones passed in stay unchanged.
ExprRef Parser::mapCompr(const std::string& tmp, const ExprRef& e) {
    if (!e) return nullptr;
    Nest nest(*this);
    const rt::EnumValue& d = rt::deref(e->e);
    EnumRef rebuilt;
    switch (d.index) {
        case ExprDef::EFor:
            rebuilt = def(ExprDef::EFor, {argOf(d, 0), argOf(d, 1), V(mapCompr(tmp, ExprRef(argExpr(d, 2))))});
            break;
        case ExprDef::EWhile:
        case ExprDef::EDoWhile:
            rebuilt = def(static_cast<ExprDef::Index>(d.index), {argOf(d, 0), V(mapCompr(tmp, ExprRef(argExpr(d, 1))))});
            break;
        case ExprDef::EIf:
            // An if with an else is not entered: it gives a value either way, so the whole of it
            // is pushed. Without an else, the push must sit inside, or a failed condition would
            // add an item too.
            if (argOf(d, 2).isNull()) rebuilt = def(ExprDef::EIf, {argOf(d, 0), V(mapCompr(tmp, ExprRef(argExpr(d, 1)))), V()});
            break;
        case ExprDef::EBlock:
            // A block of several expressions is likewise left whole and becomes the argument of
            // the push.
            if (const rt::Array* list = argArray(d, 0); list && list->length() == 1)
                rebuilt = def(ExprDef::EBlock,
                              {V(rt::make<rt::Array>(std::vector<V>{V(mapCompr(tmp, ExprRef(exprIn(list->items[0]))))}))});
            break;
        case ExprDef::EParent: rebuilt = def(ExprDef::EParent, {V(mapCompr(tmp, ExprRef(argExpr(d, 0))))}); break;
        default: break;
    }
    // Nothing was rebuilt, so e itself is the item, and the result is tmp.push(e) at the range of
    // e.
    if (!rebuilt) {
        ExprRef target = mk(def(ExprDef::EIdent, {V(tmp)}), e->pmin, e->pmax);
        ExprRef callee = mk(def(ExprDef::EField, {V(target), V("push"), V(false)}), e->pmin, e->pmax);
        rebuilt = def(ExprDef::ECall, {V(callee), V(rt::make<rt::Array>(std::vector<V>{V(e)}))});
    }
    return mk(rebuilt, e->pmin, e->pmax);
}

ExprRef Parser::parseExprNext(ExprRef e1) { return parseExprNextIn(std::move(e1), false); }

// Extends e1 with postfix forms for as long as they follow, each wrapping the node before it:
// a.b(c)[d] becomes an index of a call of a field. A binary operator or "?" ends the loop, through
// the chain or as a ternary.
ExprRef Parser::parseExprNextIn(ExprRef e1, bool operand) {
    if (operand) operandStopped_ = false;
    // Every continuation nests the tree one level deeper, so it counts like a nested expression.
    struct Steps {
        Parser& p;
        int taken = 0;
        // Returns the levels taken on each way out, a thrown error included.
        ~Steps() { p.depth_ -= taken; }
        void next() {
            if (p.depth_ >= kMaxDepth) p.tooDeep();
            ++p.depth_;
            ++taken;
        }
    } steps{*this};
    // The step is counted when a continue starts another round, so an expression with nothing
    // after it costs no extra level.
    for (;; steps.next()) {
        EnumRef tk = token();
        switch (tk->index) {
            case Token::TOp: {
                const std::string op(tokText(tk));
                if (op == "->") {
                    const Expr* head = e1.get();
                    const int32_t k = kindOf(head);
                    // A lambda of one parameter may be written a -> x, (a) -> x or (a : T) -> x.
                    // The head was already parsed as a value, so the identifier is looked for one
                    // level inside the parentheses or the type check.
                    const Expr* ident = k == ExprDef::EIdent ? head
                                        : k == ExprDef::EParent || k == ExprDef::ECheckType ? argExpr(*head->e, 0)
                                                                                            : nullptr;
                    if (kindOf(ident) == ExprDef::EIdent && (k != ExprDef::ECheckType || !argOf(*head->e, 1).isNull())) {
                        EnumRef type = k == ExprDef::ECheckType ? EnumRef(argEnum(*head->e, 1)) : nullptr;
                        auto args = rt::make<rt::Array>(std::vector<V>{V(lambdaArg(argOf(*ident->e, 0).toString(), type))});
                        // The body takes everything to its right, so the finished function has no
                        // continuation to look for.
                        ExprRef body = parseExpr();
                        ExprRef ret = mk(def(ExprDef::EReturn, {V(body)}), pmin(body.get()));
                        return mk(def(ExprDef::EFunction, {V(args), V(ret), V(), V()}), pmin(head));
                    }
                    // When this error is passed over, "->" is treated like a binary operator, so
                    // that reading can go on.
                    unexpected(tk);
                    if (operand) return stopOperand(std::move(e1), std::move(tk));
                    return parseChain(std::move(e1), std::move(tk));
                }
                if (priority(op) == -1) {
                    // After a block or a parenthesised expression, "++" or "--" is given back, to
                    // be read as the prefix of what comes next.
                    if (isBlock(e1.get()) || kindOf(e1.get()) == ExprDef::EParent) {
                        giveBack(std::move(tk));
                        return e1;
                    }
                    // The false marks the operator as standing after its operand; makeUnop passes
                    // true for a prefix.
                    e1 = mk(def(ExprDef::EUnop, {V(op), V(false), V(e1)}), pmin(e1.get()));
                    continue;
                }
                if (operand) return stopOperand(std::move(e1), std::move(tk));
                return parseChain(std::move(e1), std::move(tk));
            }
            case Token::TDot:
            case Token::TQuestionDot: {
                EnumRef name = token();
                if (!isTok(name, Token::TId)) unexpected(name);
                // If the error over a missing name is passed over, the access is kept with an
                // empty field name.
                V field = isTok(name, Token::TId) ? argOf(*name, 0) : V(std::string());
                e1 = mk(def(ExprDef::EField, {V(e1), std::move(field), V(isTok(tk, Token::TQuestionDot))}), pmin(e1.get()));
                continue;
            }
            case Token::TPOpen: {
                rt::Ref<rt::Array> args = parseExprList(Token::shared(Token::TPClose));
                e1 = mk(def(ExprDef::ECall, {V(e1), V(args)}), pmin(e1.get()));
                continue;
            }
            case Token::TBkOpen: {
                ExprRef index = parseExpr();
                ensure(Token::shared(Token::TBkClose));
                e1 = mk(def(ExprDef::EArray, {V(e1), V(index)}), pmin(e1.get()));
                continue;
            }
            case Token::TQuestion: {
                // The condition of a ternary is made of the chain before it, not of this operand
                // alone: a + b ? c : d tests a + b.
                if (operand) return stopOperand(std::move(e1), std::move(tk));
                ExprRef e2 = parseExpr();
                ensure(Token::shared(Token::TDoubleDot));
                ExprRef e3 = parseExpr();
                return mk(def(ExprDef::ETernary, {V(e1), V(e2), V(e3)}), pmin(e1.get()), pmax(e3.get()));
            }
            default: giveBack(std::move(tk)); return e1;
        }
    }
}

// Collects the operands and operators in a flat list first and builds the tree when the chain has
// ended, so a long chain is not rearranged again for each operator. Entered with the first
// operator consumed.
ExprRef Parser::parseChain(ExprRef first, EnumRef op) {
    // Each operand nests a level deeper, as the parse of the rest on its right would; the depth,
    // the prefixes, operands and operators read are given back however the chain ends. (A chain
    // inside an operand keeps its own past this one's on the same lists.)
    struct Scope {
        Parser& p;
        int depth;
        size_t prefixes, operands, ops;
        ~Scope() {
            p.depth_ = depth;
            p.chainPrefixes_.resize(prefixes);
            p.chainOperands_.resize(operands);
            p.chainOps_.resize(ops);
            // A chain can run inside an operand of another. A stop left over from its own "?"
            // would make the outer chain believe that its operand had stopped at an operator.
            p.operandStopped_ = false;
            p.operandStop_ = nullptr;
        }
    } scope{*this, depth_, chainPrefixes_.size(), chainOperands_.size(), chainOps_.size()};
    // The first operand gets an empty prefix range: a prefix before it was read by parseExprIn,
    // which applies it to the finished chain.
    chainOperands_.push_back({std::move(first), scope.prefixes, scope.prefixes});
    chainOps_.push_back(std::move(op));
    ExprRef thenExpr, elseExpr;
    bool ternary = false;
    for (;;) {
        if (depth_ >= kMaxDepth) tooDeep();
        ++depth_;
        // The prefixes the operand reads are appended from here on, and its entry keeps their
        // bounds in the shared list.
        const size_t from = chainPrefixes_.size();
        operandStopped_ = false;
        ExprRef e = parseExprIn(true);
        chainOperands_.push_back({std::move(e), from, chainPrefixes_.size()});
        // An operand that met no operator has given back the token after it, and that ends the
        // chain.
        if (!operandStopped_) break;
        EnumRef tk = std::move(operandStop_);
        // The operands so far hold the condition. The else branch is a full expression that takes
        // any operators after it, so nothing is left for this chain to read.
        if (isTok(tk, Token::TQuestion)) {
            ternary = true;
            thenExpr = parseExpr();
            ensure(Token::shared(Token::TDoubleDot));
            elseExpr = parseExpr();
            break;
        }
        chainOps_.push_back(std::move(tk));
    }
    // The tree, made as the chain's text ends: the prefixes applied to their operands, a negated
    // constant folded only where nothing follows it. Nothing below parses, so the operands are
    // made in place and the lists of the tree's making are the parser's own.
    ChainOperand* const operands = chainOperands_.data() + scope.operands;
    const EnumRef* const ops = chainOps_.data() + scope.ops;
    const size_t count = chainOperands_.size() - scope.operands, opCount = chainOps_.size() - scope.ops;
    for (size_t k = 0; k < count; ++k) {
        // In a * -2 the sign is folded into the constant; in a * -2 * b the same text becomes an
        // operator applied to 2.
        const bool last = k + 1 == count && !ternary;
        ExprRef& e = operands[k].e;
        // Goes from the last prefix to the first, so the one nearest the operand is applied
        // innermost.
        for (size_t j = operands[k].prefixesTo; j-- > operands[k].prefixesFrom;) {
            const ChainPrefix& prefix = chainPrefixes_[j];
            e = last ? prefixed(prefix.op, prefix.start, std::move(e)) : makeUnop(prefix.op, std::move(e));
        }
    }
    // With errors passed over an operand may be null, a case makeBinop treats on its own, so the
    // precedence pass below is used only when errors are raised.
    if (resumeErrors || !standardOperators()) return generalChain(operands, ops, opCount, thenExpr, elseExpr, ternary);
    // With the standard tables, whose priorities make the general rule one of precedence, the
    // operators in turn over the operands [from, to): each goes below the next when goesBelow says
    // so. (An operator's node holds the text its token holds.)
    const auto tree = [&](size_t from, size_t to) {
        // values holds the operands and finished subtrees, open the operators still waiting for
        // their right side, with one value more than operators between steps. Both are members
        // reused by each chain, and they are emptied before use.
        std::vector<ExprRef>& values = chainValues_;
        std::vector<size_t>& open = chainOpen_;
        values.assign(1, operands[from].e);
        open.clear();
        const auto close = [&] {
            ExprRef right = std::move(values.back());
            values.pop_back();
            ExprRef left = std::move(values.back());
            values.back() = mk(def(ExprDef::EBinop, {argOf(*ops[open.back()], 0), V(left), V(right)}), pmin(left.get()), pmax(right.get()));
            open.pop_back();
        };
        // For a + b * c - d, "+" waits while "*" is opened, because 2 <= 1 fails. At "-" both
        // close, first b * c and then a + (b * c), and the last close gives (a + (b * c)) - d.
        for (size_t k = from; k + 1 < to; ++k) {
            while (!open.empty() && goesBelow(tokText(ops[open.back()]), tokText(ops[k]))) close();
            open.push_back(k);
            values.push_back(operands[k + 1].e);
        }
        while (!open.empty()) close();
        ExprRef made = std::move(values.front());
        values.clear();
        return made;
    };
    if (!ternary) return tree(0, count);
    // A ternary's condition is what follows the last right-associative operator before it, the
    // ternary that operator's right operand.
    size_t condFrom = opCount;
    while (condFrom > 0 && !rightAssoc(tokText(ops[condFrom - 1]))) --condFrom;
    // For x = a + b ? c : d the search stops after "=", so condFrom is 1 and the condition is a +
    // b. The ternary then takes the place of operand 1, and the second pass builds the assignment
    // over two operands. When condFrom is 0 that pass returns the ternary itself.
    ExprRef cond = tree(condFrom, count);
    operands[condFrom].e = mk(def(ExprDef::ETernary, {V(cond), V(thenExpr), V(elseExpr)}), pmin(cond.get()), pmax(elseExpr.get()));
    return tree(0, condFrom + 1);
}

// Joins e1 to a right side that is already a tree, moving op down its left edge as far as
// goesBelow allows. For "*" with a and b + c, the "+" stays on top and the call repeats on b,
// giving (a * b) + c.
ExprRef Parser::makeBinop(const std::string& op, ExprRef e1, ExprRef e) {
    // A right side lost to a passed-over error leaves a node with a null operand, which ends where
    // the left one ends.
    if (!e && resumeErrors) return mk(def(ExprDef::EBinop, {V(op), V(e1), V()}), pmin(e1.get()), pmax(e1.get()));
    Nest nest(*this);
    switch (kindOf(e.get())) {
        case ExprDef::EBinop: {
            const rt::EnumValue& d = *e->e;
            if (goesBelow(op, argOf(d, 0).toString())) {
                const std::string op2 = argOf(d, 0).toString();
                Expr* e3 = argExpr(d, 2);
                return mk(def(ExprDef::EBinop, {V(op2), V(makeBinop(op, e1, ExprRef(argExpr(d, 1)))), V(e3)}), pmin(e1.get()), pmax(e3));
            }
            break;
        }
        case ExprDef::ETernary:
            // An operator that is not right-associative belongs to the condition: a + before b ? c
            // : d gives (a + b) ? c : d. An assignment stays above and takes the whole ternary as
            // its value.
            if (!rightAssoc(op)) {
                const rt::EnumValue& d = *e->e;
                return mk(def(ExprDef::ETernary, {V(makeBinop(op, e1, ExprRef(argExpr(d, 0)))), argOf(d, 1), argOf(d, 2)}),
                          pmin(e1.get()), pmax(e.get()));
            }
            break;
        default: break;
    }
    return mk(def(ExprDef::EBinop, {V(op), V(e1), V(e)}), pmin(e1.get()), pmax(e.get()));
}

// A prefix binds tighter than a binary operator or a ternary, so it is moved to the leftmost
// operand: "!" on a && b gives (!a) && b. The operators passed on the way are made anew around it.
ExprRef Parser::makeUnop(const std::string& op, ExprRef e) {
    if (!e) return nullptr;
    Nest nest(*this);
    const rt::EnumValue& d = rt::deref(e->e);
    switch (d.index) {
        case ExprDef::EBinop: {
            Expr* left = argExpr(d, 1);
            Expr* right = argExpr(d, 2);
            return mk(def(ExprDef::EBinop, {argOf(d, 0), V(makeUnop(op, ExprRef(left))), V(right)}), pmin(left), pmax(right));
        }
        case ExprDef::ETernary: {
            Expr* cond = argExpr(d, 0);
            return mk(def(ExprDef::ETernary, {V(makeUnop(op, ExprRef(cond))), argOf(d, 1), argOf(d, 2)}), pmin(cond),
                      pmax(argExpr(d, 2)));
        }
        default: return mk(def(ExprDef::EUnop, {V(op), V(true), V(e)}), e->pmin, e->pmax);
    }
}

rt::Ref<rt::Array> Parser::parseExprList(const EnumRef& etk) {
    auto args = rt::make<rt::Array>();
    EnumRef tk = token();
    // Compares identity, so etk must be the shared token of the closing bracket, as in ensure.
    if (tk == etk) return args;
    push(tk);
    for (;;) {
        args->push(V(parseExpr()));
        tk = token();
        // After a comma another expression must follow, so f(a,) is an error here, unlike a
        // trailing comma in an array literal.
        if (isTok(tk, Token::TComma)) continue;
        if (tk != etk) unexpected(tk);
        break;
    }
    return args;
}

// Judges an expression by the part its text ends with: if (c) x else {y;} is decided by the else
// branch, and a = {b: 1} by its right side.
bool Parser::isBlock(const Expr* e) {
    // Every rule looks at one sub-expression at most, so this walks down without recursion.
    while (kindOf(e) >= 0) {
        const rt::EnumValue& d = *e->e;
        switch (d.index) {
            case ExprDef::EBlock:
            case ExprDef::EObject:
            case ExprDef::ESwitch:
            case ExprDef::EEnum: return true;
            // The node carries its own answer: true from parseTypedef, false from parsePackage.
            case ExprDef::EIgnore: return argOf(d, 0).toBool();
            case ExprDef::EFunction: e = argExpr(d, 1); break;
            case ExprDef::EVar:
                // A variable with a value is judged by that value; without one, only an anonymous
                // structure type, which ends in a brace, counts.
                if (!argOf(d, 2).isNull()) {
                    e = argExpr(d, 2);
                    break;
                }
                return isCtor(argEnum(d, 1), CType::info(), CType::CTAnon);
            case ExprDef::EIf: e = argOf(d, 2).isNull() ? argExpr(d, 1) : argExpr(d, 2); break;
            case ExprDef::EBinop: e = argExpr(d, 2); break;
            case ExprDef::EUnop:
                // A prefix operator makes the expression a plain value, whatever its operand is.
                if (argOf(d, 1).toBool()) return false;
                e = argExpr(d, 2);
                break;
            case ExprDef::EWhile:
            case ExprDef::EDoWhile: e = argExpr(d, 1); break;
            case ExprDef::EFor: e = argExpr(d, 2); break;
            case ExprDef::EReturn: e = argExpr(d, 0); break;
            case ExprDef::ETry: e = argExpr(d, 3); break;
            case ExprDef::EMeta: e = argExpr(d, 2); break;
            default: return false;
        }
    }
    // The walk ran out at a part for which kindOf gives no index, and that does not count as a
    // block.
    return false;
}

}  // namespace quorvex::hscript
