/*
 * Runs the parser's token queue, its operator questions and its error raising. parseString resets
 * the state through initParser, then asks for tokens until the end of the text, giving each back
 * before a full expression is parsed from it. Given-back tokens wait on a stack that token()
 * empties before it lexes more, and they keep their source ranges, so tokenMin and tokenMax follow
 * the token in hand. Operator questions are answered by a fixed switch while the script-visible
 * tables hold their initial entries, otherwise by the tables. Errors are raised unless
 * resumeErrors is set; too deep nesting is raised regardless.
 */
#include "quorvex/hscript/Parser.h"

#include "quorvex/hscript/Error.h"
#include "quorvex/hscript/TokenPos.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace quorvex::hscript {
namespace {

// The operator tables a parser is made with: each operator's priority (lower binds tighter), in
// the order they are entered, and the right-associative ones (the assignments, of level 9).
constexpr int32_t kAssignmentLevel = 9;
// The index of a row is the priority of its operators, so "+" gets 2 and "+=" gets 9.
// standardPriority repeats these numbers as a switch, and the two must be changed together.
const std::vector<std::pair<const char*, int32_t>>& standardPriorities() {
    static const std::vector<std::pair<const char*, int32_t>> table = [] {
        static const std::vector<std::vector<const char*>> levels = {
            {"%"},
            {"*", "/"},
            {"+", "-"},
            {"<<", ">>", ">>>"},
            {"|", "&", "^"},
            {"==", "!=", ">", "<", ">=", "<="},
            {"..."},
            {"&&"},
            {"||"},
            {"=", "+=", "-=", "*=", "/=", "%=", "?\?=", "<<=", ">>=", ">>>=", "|=", "&=", "^=", "=>"},
            {"->"},
        };
        std::vector<std::pair<const char*, int32_t>> t;
        for (size_t level = 0; level < levels.size(); ++level)
            for (const char* op : levels[level]) t.emplace_back(op, static_cast<int32_t>(level));
        // Negative priorities mark the operators parseExprIn accepts as prefixes; -1 also tells
        // parseExprNextIn that the operator may follow its operand. The prefix "-" is not here,
        // since its entry is the binary one.
        for (const auto& [op, level] : std::initializer_list<std::pair<const char*, int32_t>>{{"!", -2}, {"++", -1}, {"--", -1}, {"~", -2}})
            t.emplace_back(op, level);
        return t;
    }();
    return table;
}

// An operator's priority in the standard table, found without a lookup of its text.
int32_t standardPriority(std::string_view op) {
    // Called for two-character texts only, so back() has a character to read; an empty operator
    // goes to the default case.
    const auto ends = [&](char c) { return op.back() == c; };
    switch (op.size()) {
        case 1:
            switch (op[0]) {
                case '%': return 0;
                case '*':
                case '/': return 1;
                case '+':
                case '-': return 2;
                case '|':
                case '&':
                case '^': return 4;
                case '>':
                case '<': return 5;
                case '=': return kAssignmentLevel;
                case '!':
                case '~': return -2;
                default: return Parser::kNoPriority;
            }
        case 2:
            if (op == "<<" || op == ">>") return 3;
            if (op == "==" || op == "!=" || op == ">=" || op == "<=") return 5;
            if (op == "&&") return 7;
            if (op == "||") return 8;
            if (op == "->") return 10;
            if (op == "++" || op == "--") return -1;
            // The comparisons that end in "=" were answered above, so "<=" has already given 5
            // when "%=" arrives here and gives 9.
            if (op == "=>" || (ends('=') && std::string_view("+-*/%|&^").find(op[0]) != std::string_view::npos)) return kAssignmentLevel;
            return Parser::kNoPriority;
        case 3:
            if (op == ">>>") return 3;
            if (op == "...") return 6;
            if (op == "?\?=" || op == "<<=" || op == ">>=") return kAssignmentLevel;
            return Parser::kNoPriority;
        case 4: return op == ">>>=" ? kAssignmentLevel : Parser::kNoPriority;
        default: return Parser::kNoPriority;
    }
}

}  // namespace

Parser::Parser()
    : opPriority(rt::make<rt::StringMap>()),
      opRightAssoc(rt::make<rt::StringMap>()),
      preprocesorValues(rt::make<rt::StringMap>()) {
    // Entered in table order, because standardOperators compares entry i of the map with row i of
    // the table.
    for (const auto& [op, level] : standardPriorities()) {
        opPriority->set(op, rt::Value(level));
        if (level == kAssignmentLevel) opRightAssoc->set(op, rt::Value(true));
    }
}

bool Parser::standardOperators() const {
    TablesSeen& seen = tablesSeen_;
    // The last answer stands while both maps are the same objects and the count of watched writes
    // has not moved. A write to some other watched map merely costs one more comparison.
    if (seen.priority == opPriority.get() && seen.rightAssoc == opRightAssoc.get() && seen.writes == rt::watchedMapWrites) [[likely]]
        return seen.standard;
    // Looked at again after any watched write, the tables' own among them.
    opPriority->watchWrites();
    opRightAssoc->watchWrites();
    const auto& standard = standardPriorities();
    // Comparing the sizes first keeps entries()[i] within the map in the loop below.
    bool same = opPriority->size() == standard.size();
    size_t assignments = 0;
    for (size_t i = 0; same && i < standard.size(); ++i) {
        const auto& [op, value] = opPriority->entries()[i];
        // The value must be an Int as well as equal: a priority stored as another kind sends the
        // parser to the general path.
        same = op == standard[i].first && value.kind() == rt::ValueKind::Int && value.rawInt() == standard[i].second;
        if (standard[i].second == kAssignmentLevel) {
            const rt::Value assoc = opRightAssoc->get(op);
            same = same && assoc.kind() == rt::ValueKind::Bool && assoc.toBool();
            ++assignments;
        }
    }
    // With each assignment operator found to be true, an equal size rules out further
    // right-associative entries.
    same = same && opRightAssoc->size() == assignments;
    seen = {opPriority.get(), opRightAssoc.get(), rt::watchedMapWrites, same};
    return same;
}

int32_t Parser::priority(std::string_view op) const {
    if (standardOperators()) return standardPriority(op);
    const std::string key(op);
    if (!opPriority->exists(key)) return kNoPriority;
    return opPriority->get(key).toInt();
}

bool Parser::rightAssoc(std::string_view op) const {
    if (standardOperators()) return standardPriority(op) == kAssignmentLevel;
    return opRightAssoc->get(std::string(op)).toBool();
}

bool Parser::goesBelow(std::string_view op, std::string_view next) const {
    // (The standard tables, as the parser is made, are asked once for both operators.)
    const bool standard = standardOperators();
    // With the standard tables, "*" before "+" compares 1 <= 2, so a * b + c becomes (a * b) + c.
    // "+" before "*" compares 2 <= 1 and stays above. "=" before "=" compares equal, but the
    // assignment level keeps it above, so a = b = c groups to the right.
    const int32_t p = standard ? standardPriority(op) : priority(op), p2 = standard ? standardPriority(next) : priority(next);
    // kNoPriority is the smallest int32_t and would otherwise count as the tightest operator. An
    // operator without a priority therefore goes below another only when neither has one.
    const bool tighterOrEqual = p == kNoPriority || p2 == kNoPriority ? p == p2 : p <= p2;
    return tighterOrEqual && !(standard ? p == kAssignmentLevel : rightAssoc(op));
}

// Clears what belongs to one text. The operator tables, the preprocessor values and the allow
// flags are not touched, so a script's settings carry over to its next text.
void Parser::initParser(const std::string& originName) {
    preprocStack.clear();
    setOrigin(originName);
    readPos = 0;
    tokenMin = tokenMax = oldTokenMin = oldTokenMax = 0;
    tokens_.clear();
    // A negative char_ means that no character is waiting; token() relies on this for both ends of
    // its range.
    char_ = -1;
    ops_.fill(false);
    idents_.fill(false);
    // The sets are rebuilt from the public strings here, so a change to opChars or identChars
    // counts from the next initParser. Characters from 128 up have no slot and are passed over.
    for (unsigned char c : opChars)
        if (c < 128) ops_[c] = true;
    for (unsigned char c : identChars)
        if (c < 128) idents_[c] = true;
    uid = 0;
    names_.clear();
    operators_.clear();
    strings_.clear();
    recent_.fill(nullptr);
    intTokens_.fill(nullptr);
    leafKinds_.fill({});
    depth_ = 0;
    numberMax_ = -1;
    chainPrefixes_.clear();
}

ExprRef Parser::parseString(const std::string& s, const std::string& originName) {
    initParser(originName);
    input = rt::String::make(s);
    readPos = 0;
    auto exprs = rt::make<rt::Array>();
    for (;;) {
        EnumRef tk = token();
        if (tk == Token::shared(Token::TEof)) break;
        giveBack(std::move(tk));
        parseFullExpr(*exprs);
    }
    // A single expression is returned bare. Several become a block starting at 0, and an empty
    // text gives an empty block.
    if (exprs->length() == 1) return ExprRef(exprIn(exprs->items[0]));
    return mk(ExprDef::make(ExprDef::EBlock, {rt::Value(exprs)}), 0);
}

// --- tokens ----------------------------------------------------------------------------------

EnumRef Parser::token() {
    // The token given back last comes out first, together with the range it had. The old range is
    // left alone here, as it moves only when a token is lexed.
    if (!tokens_.empty()) {
        Pending p = std::move(tokens_.back());
        tokens_.pop_back();
        tokenMin = p.min;
        tokenMax = p.max;
        return std::move(p.t);
    }
    oldTokenMin = tokenMin;
    oldTokenMax = tokenMax;
    // A waiting character was already counted in readPos, so the token starts one before it. In
    // "ab+" the name ends once "+" is read: readPos is 3, tokenMax becomes 3 - 2 = 1, the index of
    // "b", and the next token starts at 2.
    tokenMin = char_ < 0 ? readPos : rt::wrapSub(readPos, 1);
    EnumRef t = _token();
    // A number cut short by "..." leaves its end in numberMax_, since readPos has gone on past it.
    // It holds for this one token and is then reset.
    if (numberMax_ >= 0) {
        tokenMax = numberMax_;
        numberMax_ = -1;
    } else {
        tokenMax = rt::wrapSub(readPos, char_ < 0 ? 1 : 2);
    }
    return t;
}

void Parser::push(const EnumRef& tk) {
    // Users of the queue switch on a token's index, so a value of another enum would be taken for
    // some unrelated token.
    if (rt::deref(tk).enumInfo != Token::info()) rt::throwInvalidCast();
    giveBack(tk);
}

// Gives null when nothing is waiting, where token() would go on to lex.
EnumRef Parser::popPending() {
    if (tokens_.empty()) return nullptr;
    return token();
}

void Parser::ensure(const EnumRef& tk) {
    EnumRef t = token();
    // Compares identity, so the caller must pass a shared token such as Token::shared gives.
    // Tokens that carry a text go through ensureToken, which compares by value.
    if (t != tk) unexpected(t);
}

void Parser::ensureToken(const EnumRef& tk) {
    EnumRef t = token();
    if (!rt::Value(t).equals(rt::Value(tk))) unexpected(t);
}

bool Parser::maybe(const EnumRef& tk) {
    EnumRef t = token();
    // On a match the token is consumed; otherwise it goes back and the next read sees it again.
    if (rt::Value(t).equals(rt::Value(tk))) return true;
    push(t);
    return false;
}

std::string Parser::getIdent() { return extractIdent(token()); }

std::string Parser::extractIdent(const EnumRef& tk) {
    if (isCtor(tk.get(), Token::info(), Token::TId)) return argOf(*tk, 0).toString();
    unexpected(tk);
    return {};
}

std::string Parser::constString(const EnumRef& c) {
    const rt::EnumValue& v = rt::deref(c);
    return argOf(v, 0).toString();
}

std::string Parser::tokenString(const EnumRef& tk) {
    const rt::EnumValue& t = rt::deref(tk);
    switch (t.index) {
        case Token::TEof: return "<eof>";
        case Token::TConst: return constString(EnumRef(argOf(t, 0).asEnumValue()));
        case Token::TId:
        case Token::TOp: return argOf(t, 0).toString();
        case Token::TPOpen: return "(";
        case Token::TPClose: return ")";
        case Token::TBrOpen: return "{";
        case Token::TBrClose: return "}";
        case Token::TDot: return ".";
        case Token::TComma: return ",";
        case Token::TSemicolon: return ";";
        case Token::TBkOpen: return "[";
        case Token::TBkClose: return "]";
        case Token::TQuestion: return "?";
        case Token::TDoubleDot: return ":";
        case Token::TQuestionDot: return "?.";
        case Token::TMeta: return "@" + argOf(t, 0).toString();
        case Token::TPrepro: return "#" + argOf(t, 0).toString();
        default: return {};
    }
}

// --- errors ----------------------------------------------------------------------------------

void Parser::error(const EnumRef& err, int32_t errMin, int32_t errMax) {
    // With resumeErrors this returns normally, so the code after a call must be able to go on
    // without the token it wanted.
    if (resumeErrors) return;
    rt::make<Error>(err, errMin, errMax, origin, line)->raise();
}

void Parser::unexpected(const EnumRef& tk) {
    error(ErrorDef::make(ErrorDef::EUnexpected, rt::Value(tokenString(tk))), tokenMin, tokenMax);
}

void Parser::invalidChar(int32_t c) { invalidCharAt(c, rt::wrapSub(readPos, 1)); }

void Parser::invalidCharAt(int32_t c, int32_t pos) { error(ErrorDef::make(ErrorDef::EInvalidChar, rt::Value(c)), pos, pos); }

Parser::Nest::Nest(Parser& p) : p_(p) {
    // Checked before the count goes up: a constructor that throws gets no destructor call, so a
    // level counted first would never be given back.
    if (p_.depth_ >= kMaxDepth) p_.tooDeep();
    ++p_.depth_;
}

void Parser::tooDeep() {
    // Raised even with resumeErrors: going on would exhaust the stack.
    rt::make<Error>(ErrorDef::make(ErrorDef::ECustom, rt::Value("Nesting too deep")), tokenMin, tokenMax, origin, line)
        ->raise();
}

// --- by-name views of internal state ---------------------------------------------------------

rt::Value Parser::charSetValue(const CharSet& set) {
    auto map = rt::make<rt::IntMap>();
    for (size_t c = 0; c < set.size(); ++c)
        if (set[c]) map->set(static_cast<int32_t>(c), rt::Value(true));
    return rt::Value(map);
}

rt::Value Parser::tokensValue() const {
    auto list = rt::make<rt::Array>();
    // Walked from the back of the stack, so the script sees the tokens in the order they will be
    // read.
    for (auto p = tokens_.rbegin(); p != tokens_.rend(); ++p) list->push(rt::Value(rt::make<TokenPos>(p->t, p->min, p->max)));
    return rt::Value(list);
}

}  // namespace quorvex::hscript
