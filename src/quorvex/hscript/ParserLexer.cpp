// The lexer: characters to tokens, with string literals, comments, numbers and directives.
#include <cmath>

#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/TokenTests.h"
#include "runtime/Numbers.h"

namespace quorvex::hscript {
namespace {

// How the lexer treats a character below 126; everything else goes to the operator and
// identifier tests.
enum class CharClass : uint8_t { Other, End, Space, LineFeed, Quote, Hash, Single, Dot, Digit, Equals, Question, At };

// Entries not set here stay CharClass::Other, which is zero. The size is 126, so '~' and
// everything beyond it has no entry, and _token must test the range before it indexes the table.
constexpr std::array<CharClass, 126> makeClasses() {
    std::array<CharClass, 126> t{};
    t[0] = CharClass::End;
    t[' '] = t['\t'] = t['\r'] = CharClass::Space;
    t['\n'] = CharClass::LineFeed;
    t['"'] = t['\''] = CharClass::Quote;
    t['#'] = CharClass::Hash;
    for (char c : {'(', ')', ',', ':', ';', '[', ']', '{', '}'}) t[static_cast<size_t>(c)] = CharClass::Single;
    t['.'] = CharClass::Dot;
    for (char c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = CharClass::Digit;
    t['='] = CharClass::Equals;
    t['?'] = CharClass::Question;
    t['@'] = CharClass::At;
    return t;
}
constexpr std::array<CharClass, 126> kClasses = makeClasses();

// Only for the nine characters classed as Single: the default stands for '}', so a character added
// to that class in makeClasses needs its own case here.
Token::Index singleToken(int32_t c) {
    switch (c) {
        case '(': return Token::TPOpen;
        case ')': return Token::TPClose;
        case ',': return Token::TComma;
        case ':': return Token::TDoubleDot;
        case ';': return Token::TSemicolon;
        case '[': return Token::TBkOpen;
        case ']': return Token::TBkClose;
        case '{': return Token::TBrOpen;
        default: return Token::TBrClose;
    }
}


// Gives -1 for a character that is no hex digit. readNumber takes that as the end of the literal,
// readString as a bad escape.
int32_t hexValue(int32_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

EnumRef floatConst(double v) { return Token::make(Token::TConst, rt::Value(Const::make(Const::CFloat, rt::Value(v)))); }

}  // namespace

int32_t Parser::readCharOfAnyText() {
    // A read position a script set may sit at an end of the integer range: it wraps like any Int.
    const int32_t p = readPos;
    // The position moves on even when there is nothing to read, so after the end has been read
    // readPos lies beyond the length. Code that steps back by one relies on each read having moved
    // it exactly one place.
    readPos = rt::wrapAdd(readPos, 1);
    work_.step();
    const rt::String* s = input.get();
    // The end of the text, a position outside it and a missing text all read as 0, which _token
    // turns into TEof.
    if (!s || p < 0 || p >= s->length()) return 0;
    if (s->isAscii()) return static_cast<unsigned char>(s->utf8()[static_cast<size_t>(p)]);
    // For a text that is not ASCII a position counts UTF-16 units, not bytes. The units are
    // converted once for each input and kept, since converting at each read would make the lexing
    // quadratic. Changing input to another string makes the next read convert again.
    if (unitsFor_.get() != s) {
        units_ = s->toUtf16();
        unitsFor_ = input;
    }
    return units_[static_cast<size_t>(p)];
}

// char_ holds one character read too far, or -1 when there is none. 0 is a real pending character,
// the end of the input, so the test is for negative values and not for zero.
int32_t Parser::takePending() {
    if (char_ < 0) return readChar();
    const int32_t c = char_;
    char_ = -1;
    return c;
}

// After a comment or a directive the next token starts afresh.
void Parser::restartAfter() { tokenMin = char_ < 0 ? readPos : rt::wrapSub(readPos, 1); }

// Within the loop, break drops the current character and reads the next one, while continue goes
// on with the c already in hand. Blanks move tokenMin along one by one, so that it stands on the
// token's first character when one is found.
EnumRef Parser::_token() {
    int32_t c = takePending();
    for (;;) {
        const CharClass cls = c >= 0 && c < 126 ? kClasses[static_cast<size_t>(c)] : CharClass::Other;
        switch (cls) {
            // The end is left pending, so a further call gives TEof again without moving readPos.
            case CharClass::End: char_ = 0; return Token::shared(Token::TEof);
            case CharClass::Space: ++tokenMin; break;
            case CharClass::LineFeed:
                ++line;
                ++tokenMin;
                break;
            case CharClass::Quote: return stringToken(readString(c));
            case CharClass::Hash: {
                c = readChar();
                if (!isIdent(c)) {
                    invalidChar(c);
                    break;  // resumed: the character is dropped
                }
                std::string name(1, static_cast<char>(c));
                while (isIdent(c = readChar())) name += static_cast<char>(c);
                // The character that ended the name is made pending before directive is called, so
                // the directive's reading starts right behind its name. A null result means there
                // is no token to hand out, and lexing goes on after whatever was consumed.
                char_ = c;
                if (EnumRef t = directive(name)) return t;
                restartAfter();
                c = takePending();
                continue;
            }
            case CharClass::Single: return Token::shared(singleToken(c));
            case CharClass::Dot: return readDotForm();
            case CharClass::Digit: return readNumber(c);
            // '=' has its own class and never starts readOperator, so at most two characters are
            // joined here: "===" gives "==" and then "=".
            case CharClass::Equals:
                c = readChar();
                if (c == '=') return sharedToken(Token::TOp, "==");
                if (c == '>') return sharedToken(Token::TOp, "=>");
                char_ = c;
                return sharedToken(Token::TOp, "=");
            case CharClass::Question:
                c = readChar();
                if (c == '.') return Token::shared(Token::TQuestionDot);
                if (c == '?') {
                    c = readChar();
                    // The backslash keeps the literal from being read as a trigraph, which would
                    // turn its three characters into '#'.
                    if (c == '=') return sharedToken(Token::TOp, "?\?=");
                    char_ = c;
                    return sharedToken(Token::TOp, "??");
                }
                char_ = c;
                return Token::shared(Token::TQuestion);
            case CharClass::At: {
                c = readChar();
                // A leading ':' is kept as part of the name, so "@:keep" gives a TMeta with
                // ":keep" and "@keep" one with "keep".
                if (!isIdent(c) && c != ':') {
                    invalidChar(c);
                    break;
                }
                std::string name(1, static_cast<char>(c));
                while (isIdent(c = readChar())) name += static_cast<char>(c);
                char_ = c;
                return Token::make(Token::TMeta, rt::Value(name));
            }
            case CharClass::Other:
            default:
                if (isOp(c)) {
                    bool commentSkipped = false;
                    EnumRef t = readOperator(c, commentSkipped);
                    // The flag has to be tested before t is used, as t is null when a comment was
                    // skipped.
                    if (!commentSkipped) return t;
                    // The bounds so far are saved as the old ones before restartAfter overwrites
                    // tokenMin with the position behind the comment.
                    oldTokenMin = tokenMin;
                    oldTokenMax = tokenMax;
                    restartAfter();
                    c = takePending();
                    continue;
                }
                if (isIdent(c)) return readName(c);
                invalidChar(c);
                break;
        }
        c = readChar();
    }
}

EnumRef Parser::readName(int32_t first) {
    // A name of an ASCII text is taken where it lies, as readChar would read it.
    const rt::String* s = input.get();
    const int32_t start = rt::wrapSub(readPos, 1);
    // The name can only be taken from the text if first really lies just before readPos. The
    // comparison catches a readPos that was moved in between, and the slower loop below then
    // builds the name from what readChar gives.
    if (s && s->isAscii() && start >= 0 && start < s->length() && s->utf8()[static_cast<size_t>(start)] == first) {
        const std::string_view text = s->view();
        size_t end = static_cast<size_t>(start) + 1;
        while (end < text.size() && isIdent(static_cast<unsigned char>(text[end]))) ++end;
        // Leaves the same state and the same count of work as reading one by one. For "foo+" at 0,
        // readPos is 1 and end is 3: two steps are counted, readPos becomes 3, and readChar then
        // makes '+' pending with readPos at 4.
        work_.step(end - static_cast<size_t>(readPos));
        readPos = static_cast<int32_t>(end);
        char_ = readChar();
        return sharedToken(Token::TId, text.substr(static_cast<size_t>(start), end - static_cast<size_t>(start)));
    }
    std::string name(1, static_cast<char>(first));
    int32_t c;
    while (isIdent(c = readChar())) name += static_cast<char>(c);
    char_ = c;
    return sharedToken(Token::TId, name);
}

EnumRef Parser::intToken(int32_t v) {
    // (A number met again, mostly a small one, is one met lately: tokens and their constants are
    // never changed, so its token is shared as a name's is.)
    EnumRef& known = intTokens_[static_cast<uint32_t>(v) % intTokens_.size()];
    // Numbers that differ by a multiple of the table's size share a slot, so the value is compared
    // and the newer number replaces the older. The cast to unsigned before the remainder keeps the
    // slot in range for negative values, which hex literals can give.
    if (!known || argOf(*argEnum(*known, 0), 0).rawInt() != v)
        known = Token::make(Token::TConst, rt::Value(Const::make(Const::CInt, rt::Value(v))));
    return known;
}

// v is a run of digits without a sign, so only the upper bound needs a test before the cast:
// 2147483647 stays a CInt, 2147483648 becomes a CFloat.
EnumRef Parser::intOrFloat(double v) {
    if (v <= 2147483647.0) return intToken(static_cast<int32_t>(v));
    return floatConst(v);
}

EnumRef Parser::sharedToken(Token::Index kind, std::string_view text) {
    // (A name or an operator met again is mostly one met lately: found by a hash of its ends and
    // length in the tokens met last before the table is looked in.)
    const size_t hash =
        text.empty() ? 0 : (text.size() * 31 + static_cast<unsigned char>(text.front()) * 7 + static_cast<unsigned char>(text.back())) % recent_.size();
    // Names and operators share these slots, so the kind is compared as well as the text. A miss
    // only costs the look in the table, which then refills the slot.
    EnumRef& recent = recent_[hash];
    if (recent && recent->index == kind && tokText(recent) == text) return recent;
    auto& made = kind == Token::TId ? names_ : operators_;
    if (const auto it = made.find(text); it != made.end()) return recent = it->second;
    EnumRef token = Token::make(kind, rt::Value(text));
    // The key comes from the token's own text and not from the parameter, which may view a string
    // local to the caller, as in readOperator.
    made.emplace(tokText(token), token);
    return recent = token;
}

EnumRef Parser::stringToken(const std::string& text) {
    // (A text constant met again is mostly a key, a label or a separator: one token for each text
    // this source holds, as for names, and so one node kind for its nodes, see leafKind.)
    if (const auto it = strings_.find(text); it != strings_.end()) return it->second;
    EnumRef token = Token::make(Token::TConst, rt::Value(Const::make(Const::CString, rt::Value(text))));
    // As in sharedToken, the key is the text held by the stored token, not the caller's string.
    strings_.emplace(argOf(*argEnum(*token, 0), 0).asString()->view(), token);
    return token;
}

// Takes the longest run that is a known operator. A text that is no operator yet is extended
// further, since it may be the beginning of one, so the text handed out at the end of a run need
// not be a key.
EnumRef Parser::readOperator(int32_t first, bool& commentSkipped) {
    std::string text(1, static_cast<char>(first));
    for (;;) {
        const int32_t c = readChar();
        if (!isOp(c)) {
            char_ = c;
            return sharedToken(Token::TOp, text);
        }
        std::string candidate = text + static_cast<char>(c);
        if (!isOpKey(candidate) && isOpKey(text)) {
            // A comment is noticed only when '/' is the whole text so far. In "+//", if "+/" is no
            // operator, "+" is returned first with '/' pending, and the next call finds the
            // comment.
            if (candidate == "//" || candidate == "/*") {
                skipComment(candidate == "//");
                commentSkipped = true;
                return nullptr;
            }
            char_ = c;
            return sharedToken(Token::TOp, text);
        }
        text = std::move(candidate);
    }
}

void Parser::skipComment(bool lineComment) {
    if (lineComment) {
        int32_t c;
        do c = readChar();
        while (c != '\r' && c != '\n' && c != 0);
        // The line end stays pending, so that _token counts the line and moves tokenMin past it
        // like any other.
        char_ = c;
        return;
    }
    const int32_t startLine = line;
    int32_t c = '*';
    for (;;) {
        while (c != '*') {
            if (c == 0) break;
            if (c == '\n') ++line;
            c = readChar();
        }
        if (c != 0) c = readChar();
        if (c == '/') return;
        if (c == 0) {
            // Lines were counted while searching for the end, so line is set back to where the
            // comment opened before the error is raised.
            line = startLine;
            error(ErrorDef::shared(ErrorDef::EUnterminatedComment), tokenMin, tokenMin);
            char_ = 0;  // resumed: the comment ends with the input
            return;
        }
    }
}

// The two characters that open the comment must have been read already. Does the same bookkeeping
// as _token does after a comment, then returns the token that follows.
EnumRef Parser::tokenComment(const std::string& opText, int32_t) {
    skipComment(opText == "//");
    oldTokenMin = tokenMin;
    oldTokenMax = tokenMax;
    restartAfter();
    return _token();
}

std::string Parser::readString(int32_t until) {
    // The opening quote has just been read, so this is its position. An unterminated string is
    // reported there, on the line where it began, however many lines were read since.
    const int32_t start = rt::wrapSub(readPos, 1);
    const int32_t startLine = line;
    std::string buf;
    auto unterminated = [&] {
        line = startLine;
        error(ErrorDef::shared(ErrorDef::EUnterminatedString), start, start);
    };
    for (;;) {
        int32_t c = readChar();
        if (c == 0) {
            unterminated();
            return buf;
        }
        if (c == '\\') {
            c = readChar();
            switch (c) {
                case 0: unterminated(); return buf;
                case '"':
                case '\'':
                case '\\': buf += static_cast<char>(c); break;
                case 'n': buf += '\n'; break;
                case 'r': buf += '\r'; break;
                case 't': buf += '\t'; break;
                case '/':
                    if (allowJSON) buf += '/';
                    else invalidChar(c);
                    break;
                case 'u': {
                    // With errors resumed the four digits are still read and the character is
                    // still added, unlike '\\/', which then adds nothing.
                    if (!allowJSON) invalidChar(c);
                    int32_t code = 0;
                    bool valid = true;
                    for (int i = 0; i < 4; ++i) {
                        const int32_t h = readChar();
                        if (h == 0) {
                            unterminated();
                            return buf;
                        }
                        const int32_t v = hexValue(h);
                        if (v < 0) {
                            invalidChar(h);
                            valid = false;
                        } else {
                            // For the digits 0041 the code goes 0, 0, 4 and then 4 * 16 + 1 = 65,
                            // which is 'A'. After a bad digit the remaining places are still read,
                            // but nothing is added to the text.
                            code = code * 16 + v;
                        }
                    }
                    if (valid) rt::appendUtf8(buf, static_cast<uint32_t>(code));
                    break;
                }
                default: invalidChar(c); break;
            }
            continue;
        }
        // Only the quote that opened the string closes it; the other kind is an ordinary
        // character.
        if (c == until) return buf;
        if (c == '\n') ++line;
        if (c < 0x80) {
            buf += static_cast<char>(c);
        } else if (c >= 0xD800 && c < 0xDC00 && readPos < rt::deref(input).length()) {
            // A surrogate pair is one character in the text.
            const int32_t low = readChar();
            if (low >= 0xDC00 && low < 0xE000) {
                // For the units 0xD83D and 0xDE00 this is 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                rt::appendUtf8(buf, 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00));
            } else {
                rt::appendUtf8(buf, static_cast<uint32_t>(c));
                // The unit after a lone high surrogate is given back through readPos rather than
                // char_, because this loop reads with readChar and would not see a pending
                // character. It may be the closing quote or a backslash.
                readPos = rt::wrapSub(readPos, 1);
            }
        } else {
            rt::appendUtf8(buf, static_cast<uint32_t>(c));
        }
    }
}

EnumRef Parser::readDotForm() {
    int32_t c = readChar();
    if (c >= '0' && c <= '9') {
        double v = c - '0';
        double scale = 1;
        for (;;) {
            c = readChar();
            // scale grows before the test, so it also counts the character that ends the number
            // and comes out as ten to the number of digits: ".25" ends with v = 25 and scale =
            // 100.
            scale *= 10;
            if (c >= '0' && c <= '9') {
                v = v * 10 + (c - '0');
                continue;
            }
            char_ = c;
            return floatConst(v / scale);
        }
    }
    if (c == '.') {
        c = readChar();
        if (c != '.') invalidChar(c);
        return sharedToken(Token::TOp, "...");
    }
    char_ = c;
    return Token::shared(Token::TDot);
}

// v collects all digits as if there were no point, and scale is 0 until one is met, so multiplying
// it by ten changes nothing for a whole number. From the point on it starts at 1 and grows with
// each character read, including the one that ends the number. Underscores are skipped before that
// and do not count.
EnumRef Parser::readNumber(int32_t first) {
    double v = first - '0';
    double scale = 0;
    for (;;) {
        int32_t c = readChar();
        if (c == '_') continue;
        scale *= 10;
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            continue;
        }
        switch (c) {
            case '.':
                if (scale > 0) {
                    const int32_t pointAt = rt::wrapSub(readPos, 1);
                    // scale is 10 only when this point directly follows the first one, and only
                    // then is a third one read. In "0...5" pointAt is 2: the operator is queued
                    // with the bounds 1 to 3, the number ends at 0, and the number is returned as
                    // an int.
                    if (scale == 10 && readChar() == '.') {
                        // A number followed by the interval operator.
                        tokens_.push_back({sharedToken(Token::TOp, "..."), pointAt - 1, pointAt + 1});
                        numberMax_ = pointAt - 2;
                        return intOrFloat(v);
                    }
                    invalidCharAt(c, pointAt);
                }
                scale = 1;
                continue;
            case 'e':
            case 'E': {
                const int32_t ePos = rt::wrapSub(readPos, 1);
                const int32_t savedMin = tokenMin;
                const int32_t savedOldMin = oldTokenMin;
                const int32_t savedOldMax = oldTokenMax;
                bool found = false;
                double power = 0;
                // The exponent is read as a token of its own, or as "-" and a token, which
                // overwrites the bounds of the number being read. They are saved above and put
                // back below; a token that does not fit is pushed back for the next call.
                EnumRef t = token();
                if (isCtor(t.get(), Token::info(), Token::TConst) && isCtor(argOf(*t, 0).asEnumValue(), Const::info(), Const::CInt)) {
                    power = argOf(*argEnum(*t, 0), 0).rawInt();
                    found = true;
                } else if (isCtor(t.get(), Token::info(), Token::TOp) && argOf(*t, 0).toString() == "-") {
                    EnumRef k = token();
                    if (isCtor(k.get(), Token::info(), Token::TConst) && isCtor(argOf(*k, 0).asEnumValue(), Const::info(), Const::CInt)) {
                        power = -argOf(*argEnum(*k, 0), 0).rawInt();
                        found = true;
                    } else {
                        push(k);
                    }
                } else {
                    push(t);
                }
                tokenMin = savedMin;
                oldTokenMin = savedOldMin;
                oldTokenMax = savedOldMax;
                if (!found) invalidCharAt(c, ePos);
                const double p10 = std::pow(10.0, power);
                // The factor 10 makes up for the step scale took on reading the 'e'. "1.5e3" has v
                // = 15 and scale = 100, so (1000 / 100) * 15 * 10 = 1500. The result is a CFloat
                // even when it is whole.
                return floatConst(scale > 0 ? (p10 / scale) * v * 10 : p10 * v);
            }
            case 'b':
            case 'x': {
                // Only zeros without a point may stand before the prefix.
                if (v > 0 || scale > 0) invalidChar(c);
                const int32_t base = c == 'b' ? 2 : 16;
                uint32_t m = 0;
                for (;;) {
                    c = readChar();
                    if (c == '_') continue;
                    const int32_t digit = base == 2 ? (c == '0' || c == '1' ? c - '0' : -1) : hexValue(c);
                    if (digit < 0) break;
                    // Unsigned arithmetic wraps, so a long literal keeps its low 32 bits and
                    // 0xFFFFFFFF becomes -1. 'b' and 'e' are hex digits here and do not reach the
                    // outer switch.
                    m = m * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
                }
                char_ = c;
                return intToken(static_cast<int32_t>(m));
            }
            default:
                char_ = c;
                // "1.25" ends with v = 125 and scale = 1000, one step too many for the ending
                // character, hence the factor 10. "1." gives 1 * 10 / 10, a CFloat and not a CInt.
                if (scale > 0) return floatConst(v * 10 / scale);
                return intOrFloat(v);
        }
    }
}

}  // namespace quorvex::hscript
