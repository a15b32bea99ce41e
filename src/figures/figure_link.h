#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace figures {

// A web link that plays a figure: the page's address, then "#figure=" and the compact figure
// text with every character but letters, digits and - _ . ! ~ * ' ( ) written as %XX (as a
// page's encodeURIComponent writes it), so the text's # % + / @ = survive any browser.
std::string figureLink(std::string_view pageAddress, std::string_view figureText);

// What a page's fragment ("#figure=…&room=…", the leading # optional) asks for. Parameters are
// separated by & and each is NAME=VALUE; a value is %-decoded (a + stays a +: it is a code
// character of figure text, not a space).
struct LinkFragment {
  std::optional<std::string> figure;  // the figure text, decoded
  std::optional<std::string> room;    // a screen to start on, as --room names it
  std::string fault;                  // one line when a value does not decode
};
LinkFragment readLinkFragment(std::string_view fragment);

// %XX back to bytes; none for a % not followed by two hexadecimal digits.
std::optional<std::string> percentDecoded(std::string_view text);
std::string percentEncoded(std::string_view text);

}  // namespace figures
