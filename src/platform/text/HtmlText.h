#pragma once

#include <string>
#include <vector>

#include "platform/text/TextRun.h"

namespace platform {

// The simple HTML that text fields read and write: <font color="#RRGGBB" size="N" face="name">,
// <b>, <i>, <u>, <br> and <p align="left|center|right|justify">, with the entities &lt; &gt;
// &amp; &quot; &apos; &nbsp; and numeric character references. Other tags are skipped and their
// content kept; a closing tag closes everything opened since its opening tag, and one without an
// opening tag is skipped. A paragraph ends in a line break when any text follows it.
class HtmlText {
public:
    // Plain text and its runs, in styles derived from `base`.
    static void parse(const std::string& html, const TextStyle& base, std::u16string& text,
                      std::vector<TextRun>& runs);
    // One <p> per paragraph, one <font> (with <b>, <i>, <u> as needed) per run inside it.
    static std::string write(const std::u16string& text, const std::vector<TextRun>& runs);
};

}  // namespace platform
