// The #if / #elseif / #else / #end directives, met by the lexer between tokens.
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/TokenTests.h"

namespace quorvex::hscript {

using V = rt::Value;

// Handles one directive and returns the token to go on with, or null when none is pending. The
// stack holds one entry per open conditional, whose r flag tells whether a branch has been taken.
EnumRef Parser::directive(const std::string& name) {
    Nest nest(*this);
    const bool open = !preprocStack.empty();
    if (name == "if") {
        const bool taken = evalPreproCond(parsePreproCond().get());
        preprocStack.push_back(rt::make<PreprocessStackValue>(taken));
        // Skipping returns once an #else, #elseif or #end has changed this entry, and the token it
        // pushed back is the one popPending hands out.
        if (!taken) skipTokens();
        return popPending();
    }
    if ((name == "else" || name == "elseif") && open) {
        if (preprocStack.back()->r) {
            // A branch of this chain was taken: everything up to its #end is skipped.
            skipTokens();
            return popPending();
        }
        preprocStack.pop_back();
        // No branch has been taken yet, so the old entry is dropped and the rest is treated as a
        // fresh #if; one #end still closes the chain.
        if (name == "elseif") return directive("if");
        preprocStack.push_back(rt::make<PreprocessStackValue>(true));
        return popPending();
    }
    if (name == "end" && open) {
        preprocStack.pop_back();
        return popPending();
    }
    // Unknown names, and #else, #elseif or #end with no open conditional, come out as a token
    // carrying the name.
    return Token::make(Token::TPrepro, V(name));
}

EnumRef Parser::preprocess(const std::string& name) {
    EnumRef t = directive(name);
    return t ? t : token();
}

ExprRef Parser::parsePreproCond() {
    Nest nest(*this);
    EnumRef tk = token();
    if (isTok(tk, Token::TPOpen)) {
        // The parenthesis goes back so that parseExpr reads the whole group. Operators need it:
        // "#if (a && b)" tests both names, while a bare name ends the condition.
        push(tk);
        return parseExpr();
    }
    if (isTok(tk, Token::TId)) return mk(ExprDef::make(ExprDef::EIdent, {argOf(*tk, 0)}), tokenMin, tokenMax);
    if (isOpTok(tk, "!")) {
        ExprRef inner = parsePreproCond();
        return mk(ExprDef::make(ExprDef::EUnop, {V("!"), V(true), V(inner)}), tokenMin, tokenMax);
    }
    unexpected(tk);
    return nullptr;
}

bool Parser::evalPreproCond(const Expr* e) {
    if (!e || !e->e) return false;
    Nest nest(*this);
    const rt::EnumValue& d = *e->e;
    switch (kindOf(e)) {
        // A name holds when its value is not null, so a flag set to false still counts as defined.
        case ExprDef::EIdent: return !preprocValue(argOf(d, 0).toString()).isNull();
        case ExprDef::EParent: return evalPreproCond(argExpr(d, 0));
        case ExprDef::EBinop: {
            const std::string op = argOf(d, 0).toString();
            if (op == "&&") return evalPreproCond(argExpr(d, 1)) && evalPreproCond(argExpr(d, 2));
            if (op == "||") return evalPreproCond(argExpr(d, 1)) || evalPreproCond(argExpr(d, 2));
            break;
        }
        case ExprDef::EUnop:
            if (argOf(d, 0).toString() == "!") return !evalPreproCond(argExpr(d, 2));
            break;
        default: break;
    }
    error(ErrorDef::make(ErrorDef::EInvalidPreprocessor, V("Can't eval " + d.constructorName())), readPos, readPos);
    return false;
}

rt::Value Parser::preprocValue(const std::string& name) const { return preprocesorValues->get(name); }

void Parser::skipTokens() {
    if (preprocStack.empty()) return;
    const size_t index = preprocStack.size() - 1;
    const rt::Ref<PreprocessStackValue> entry = preprocStack[index];
    const int32_t start = readPos;
    for (;;) {
        EnumRef tk = token();
        if (isTok(tk, Token::TEof)) {
            if (preprocStack.empty()) return;
            error(ErrorDef::make(ErrorDef::EInvalidPreprocessor, V("Unclosed")), start, start);
            return;
        }
        // Comparing the entry itself matters because #else pops one and pushes another, leaving
        // the depth unchanged. A nested #if only adds entries above index, so skipping goes on
        // through it.
        if (preprocStack.size() <= index || preprocStack[index] != entry) {
            push(tk);
            return;
        }
    }
}

}  // namespace quorvex::hscript
