#pragma once

#include <array>
#include <utility>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quorvex/hscript/Expr.h"
#include "quorvex/hscript/PreprocessStackValue.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/ScriptWork.h"

namespace quorvex::hscript {

// Turns HScript text into syntax trees: a hand-written lexer with a #if preprocessor, and a
// recursive-descent parser for expressions, statements, declarations, types and modules. One
// parser belongs to one script and parses one text at a time; errors are thrown as Error
// records inside rt::Error (or, with resumeErrors, passed over).
class Parser : public rt::Object {
    RT_CLASS(Parser);

public:
    Parser();

    // --- entry points
    ExprRef parseString(const std::string& s, const std::string& origin = "hscript");
    rt::Ref<rt::Array> parseModule(const std::string& content, const std::string& origin = "hscript");
    void initParser(const std::string& origin);

    // --- tokens
    EnumRef token();
    void push(const EnumRef& tk);
    void ensure(const EnumRef& tk);
    void ensureToken(const EnumRef& tk);
    bool maybe(const EnumRef& tk);
    std::string getIdent();
    // The name of an identifier token; any other token is unexpected (the empty name when the
    // error is passed over).
    std::string extractIdent(const EnumRef& tk);
    static int32_t pmin(const Expr* e) { return e ? e->pmin : 0; }
    static int32_t pmax(const Expr* e) { return e ? e->pmax : 0; }
    static std::string tokenString(const EnumRef& tk);
    static std::string constString(const EnumRef& c);

    // --- errors
    void error(const EnumRef& err, int32_t pmin, int32_t pmax);
    void unexpected(const EnumRef& tk);
    void invalidChar(int32_t c);

    // --- lexer
    EnumRef _token();
    // The next character (0 past the end), read where it lies in an ASCII text.
    int32_t readChar() {
        const rt::String* s = input.get();
        if (s && s->isAscii() && readPos >= 0 && readPos < s->length()) [[likely]] {
            work_.step();
            return static_cast<unsigned char>(s->utf8()[static_cast<size_t>(readPos++)]);
        }
        return readCharOfAnyText();
    }
    std::string readString(int32_t until);
    EnumRef tokenComment(const std::string& op, int32_t c);

    // --- expressions
    ExprRef parseExpr();
    ExprRef parseExprNext(ExprRef e1);
    ExprRef makeBinop(const std::string& op, ExprRef e1, ExprRef e);
    ExprRef makeUnop(const std::string& op, ExprRef e);
    ExprRef parseLambda(rt::Ref<rt::Array> args, int32_t pmin);
    ExprRef parseObject(int32_t p1);
    rt::Ref<rt::Array> parseExprList(const EnumRef& etk);
    ExprRef mapCompr(const std::string& tmp, const ExprRef& e);
    static bool isBlock(const Expr* e);
    ExprRef mk(EnumRef e) { return mk(std::move(e), tokenMin, tokenMax); }
    ExprRef mk(EnumRef e, int32_t pmin) { return mk(std::move(e), pmin, tokenMax); }
    ExprRef mk(EnumRef e, int32_t pmin, int32_t pmax);
    static EnumRef expr(const Expr* e);

    // --- statements and declarations
    void parseFullExpr(rt::Array& exprs);
    ExprRef parseStructure(const std::string& id);

    // --- types, functions, metadata
    EnumRef parseType();
    EnumRef parseTypeNext(EnumRef t);
    std::vector<std::string> parsePath();
    rt::Ref<rt::Record> parseParams();
    rt::Ref<rt::Array> parseFunctionArgs();
    rt::Ref<rt::Record> parseFunctionDecl();
    rt::Ref<rt::Array> parseMetadata();
    rt::Ref<rt::Array> parseMetaArgs();

    // --- preprocessor
    EnumRef preprocess(const std::string& name);
    ExprRef parsePreproCond();
    bool evalPreproCond(const Expr* e);
    rt::Value preprocValue(const std::string& name) const;
    void skipTokens();

    // --- modules
    EnumRef parseModuleDecl();
    rt::Ref<rt::Record> parseField();

    // Fields, in declaration order (the by-name field list follows it).
    int32_t line = 1;
    std::string opChars = "+*/-=!><&|^%~";
    std::string identChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    rt::Ref<rt::StringMap> opPriority;
    rt::Ref<rt::StringMap> opRightAssoc;
    rt::Ref<rt::StringMap> preprocesorValues;
    bool allowJSON = false;
    bool allowTypes = false;
    bool allowMetadata = false;
    bool resumeErrors = false;
    rt::Value packageName;
    rt::Ref<rt::String> input;
    int32_t readPos = 0;
    int32_t char_ = -1;  // "char" by name
    int32_t uid = 0;
    // The name of the source being read, which the nodes and errors made of it carry: written
    // through setOrigin, which makes the one text of it the nodes share.
    std::string origin;
    void setOrigin(std::string name) {
        origin = std::move(name);
        originText_ = OriginText(origin);
    }
    int32_t tokenMin = 0;
    int32_t tokenMax = 0;
    int32_t oldTokenMin = 0;
    int32_t oldTokenMax = 0;
    std::vector<rt::Ref<PreprocessStackValue>> preprocStack;

    // The character sets and the give-back queue as script values (copies).
    rt::Value opsValue() const { return charSetValue(ops_); }
    rt::Value identsValue() const { return charSetValue(idents_); }
    rt::Value tokensValue() const;

    // Deepest nesting of expressions, types and #if chains a text may have; deeper text is a
    // syntax error instead of a stack overflow.
    static constexpr int kMaxDepth = 1000;
    // The priority of an operator the table has none for.
    static constexpr int32_t kNoPriority = INT32_MIN;

private:
    using CharSet = std::array<bool, 128>;
    struct Pending {
        EnumRef t;
        int32_t min;
        int32_t max;
    };
    // Counts one level of recursive descent for as long as it lives.
    class Nest {
    public:
        explicit Nest(Parser& p);
        ~Nest() { --p_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        Parser& p_;
    };

    static rt::Value charSetValue(const CharSet& set);
    bool isOp(int32_t c) const { return c >= 0 && c < 128 && ops_[static_cast<size_t>(c)]; }
    bool isIdent(int32_t c) const { return c >= 0 && c < 128 && idents_[static_cast<size_t>(c)]; }
    bool isOpKey(const std::string& op) const { return opPriority->exists(op); }
    // Priority of an operator; kNoPriority when the table has none.
    int32_t priority(std::string_view op) const;
    bool rightAssoc(std::string_view op) const;
    // Whether `op` before an operand goes below `next` after it: `a op b next c` is `(a op b) next c`.
    bool goesBelow(std::string_view op, std::string_view next) const;
    // Whether the operator tables hold what the parser is made with (found again only after a
    // write of a watched map or a table replaced).
    bool standardOperators() const;
    struct TablesSeen {
        const rt::StringMap* priority = nullptr;
        const rt::StringMap* rightAssoc = nullptr;
        uint64_t writes = 0;
        bool standard = false;
    };
    mutable TablesSeen tablesSeen_;
    // push for a token the lexer made (no check of its enum), moved in.
    void giveBack(EnumRef tk) {
        tokens_.push_back({std::move(tk), tokenMin, tokenMax});
        tokenMin = oldTokenMin;
        tokenMax = oldTokenMax;
    }
    int32_t readCharOfAnyText();
    int32_t takePending();
    void restartAfter();
    // Skips a comment whose opening has been read; false when it ended the input unterminated.
    void skipComment(bool lineComment);
    EnumRef readNumber(int32_t first);
    // The rest of a name whose first character `first` was read, with the character after it
    // left pending.
    EnumRef readName(int32_t first);
    // The token of a name or an operator of this text, made once for each text it reads: the
    // nodes made of them share their texts.
    EnumRef sharedToken(Token::Index kind, std::string_view text);
    // The token of a text constant read, made once for each text of this source.
    EnumRef stringToken(const std::string& text);
    // The node kind (EIdent or EConst) of a name or a constant read as an expression: one value
    // for each token met lately, shared by the nodes made of it as they share the token (a node's
    // kind is never changed, only replaced).
    EnumRef leafKind(const EnumRef& tk, ExprDef::Index kind);
    // The token of an Int constant, shared by the numbers of one value met lately.
    EnumRef intToken(int32_t v);
    // The token of a whole number read: an Int in the range, else a Float.
    EnumRef intOrFloat(double v);
    EnumRef readDotForm();
    EnumRef readOperator(int32_t first, bool& commentSkipped);
    // Handles a directive; null when lexing goes on with the next token.
    EnumRef directive(const std::string& name);
    EnumRef popPending();
    void invalidCharAt(int32_t c, int32_t pos);
    [[noreturn]] void tooDeep();
    // An expression, or with `operand` one operand of a chain of binary operators (parseChain): it
    // stops at the next binary operator or `?` (noting so in operandStopped_, the token read in
    // operandStop_) and leaves the prefix operators it read to the chain (chainPrefixes_).
    ExprRef parseExprIn(bool operand);
    ExprRef parseExprNextIn(ExprRef e1, bool operand);
    // The binary operators after `first` (the first of them, the token `op`, just read) and their operands,
    // read in turn, made into the tree the operator tables give, as makeBinop makes it from the
    // operand and the rest parsed on its right.
    ExprRef parseChain(ExprRef first, EnumRef op);
    struct ChainOperand;
    // The tree of a chain's operands and operators (opCount of them, one operand more, the last the
    // ternary's condition when `ternary`) as makeBinop makes it, for any tables, in time linear in its length.
    ExprRef generalChain(ChainOperand* operands, const EnumRef* ops, size_t opCount, const ExprRef& thenExpr, const ExprRef& elseExpr,
                         bool ternary);
    // A prefix operator applied to the expression after it, as parseExpr applies it: a negated
    // number constant folded (at `start`), any other through makeUnop.
    ExprRef prefixed(const std::string& op, int32_t start, ExprRef e);
    ExprRef parseBraces(int32_t p1, bool operand);
    ExprRef parseParentheses(int32_t p1, bool operand);
    ExprRef parseArrayLiteral(int32_t p1, bool operand);
    ExprRef parseObjectIn(int32_t p1, bool operand);
    ExprRef parseIf(int32_t p1);
    ExprRef parseVar(int32_t p1, bool isFinal);
    ExprRef parseFunction(int32_t p1);
    ExprRef parseNew(int32_t p1);
    ExprRef parseTry(int32_t p1);
    ExprRef parseSwitch(int32_t p1);
    ExprRef parseCaseBody();
    // The form a keyword begins (its name `id` just read), else null.
    ExprRef structure(std::string_view id);
    // A function's parameters, return type and body, after its name.
    struct FunctionParts {
        rt::Ref<rt::Array> args;
        rt::Value ret;
        ExprRef body;
    };
    FunctionParts functionParts();
    ExprRef parseImport();
    ExprRef parseEnum();
    ExprRef parseTypedef();
    ExprRef parsePackage();
    EnumRef parseAnonType();
    EnumRef parseParenType();
    rt::Ref<rt::Record> parseClassDecl(const rt::Ref<rt::Array>& meta, bool isPrivate, bool isExtern);

    CharSet ops_{};
    CharSet idents_{};
    // The tokens sharedToken and stringToken made, by the text they hold.
    std::unordered_map<std::string_view, EnumRef> names_, operators_, strings_;
    std::array<EnumRef, 256> recent_;
    std::array<EnumRef, 64> intTokens_;
    std::array<std::pair<EnumRef, EnumRef>, 128> leafKinds_;  // by a hash of the token's address
    // The text of `origin` the nodes made share.
    OriginText originText_{origin};
    // The tokens given back, the next to be read last.
    std::vector<Pending> tokens_;
    rt::Ref<rt::String> unitsFor_;
    std::u16string units_;
    int32_t numberMax_ = -1;  // end of a number cut short by a following "..."
    int depth_ = 0;
    struct ChainPrefix {
        std::string op;
        int32_t start;
    };
    std::vector<ChainPrefix> chainPrefixes_;
    // The operands and operator tokens of the chains being read (parseChain), and the lists it
    // makes a chain's tree with.
    struct ChainOperand {
        ExprRef e;
        size_t prefixesFrom, prefixesTo;
    };
    std::vector<ChainOperand> chainOperands_;
    std::vector<EnumRef> chainOps_;
    std::vector<ExprRef> chainValues_;
    std::vector<size_t> chainOpen_;
    std::vector<int64_t> chainEdge_;  // generalChain's left edge
    bool operandStopped_ = false;
    // The operator or `?` an operand stopped at, handed to its chain as the next token read (the
    // positions are already its own).
    EnumRef operandStop_;
    ExprRef stopOperand(ExprRef e, EnumRef tk) {
        operandStopped_ = true;
        operandStop_ = std::move(tk);
        return e;
    }
    // A script's source of any length is read looking at the budget and the bound as it goes.
    rt::ScriptWork work_;
};

}  // namespace quorvex::hscript
