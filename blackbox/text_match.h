// How the runners hold what a program printed against what a case expects:
// the one matcher of standard output and standard error (TextMatches),
// and the words that every target's programs share (InCommonWords: the
// system's reasons left out where a target words them its own way, the
// line-end note in the target's words).

#ifndef BLACKBOX_TEXT_MATCH_H_
#define BLACKBOX_TEXT_MATCH_H_

#include <string>

#include "blackbox/target.h"

namespace blackbox {

// True when actual matches expected, where "<line>" in expected matches
// one or more decimal digits, "????:????" four upper-case hexadecimal
// digits, a colon and four more, and "<message>" the rest of a line (one
// character or more up to a CR or LF, the first not a space). The one
// matcher of standard output and standard error.
// REQUIRES: "<program>" is already replaced in expected.
bool TextMatches(const std::string& expected, const std::string& actual);

// errors with the system's words left out of every explanation line: what
// stands between "cannot OPERATION: " and " (failure ", which on Windows is
// the system's own text, and the way to save a file without its byte-order
// mark, after "save it without one: ", which is the system's own way. Other
// lines stay as they are.
std::string WithoutReasons(const std::string& errors);

// text in words that the target's programs and Linux's share: the system's
// reason left out of every explanation line when the target words those
// reasons its own way (InCommonReasons), and Linux's line-end note of
// program on the file input put into the words of the target's programs
// (Windows' under wine), the program's message lines ended as the target's
// text files end lines (CR LF under wine). Text in the target's own words
// stays as it is.
std::string InCommonWords(const Target& target, const std::string& text,
                          const std::string& input, const std::string& program);

// text with the system's reasons left out (WithoutReasons) when the target
// words them its own way; the rest as it is, line ends too, so that a
// program's own output is compared in its own words.
std::string InCommonReasons(const Target& target, const std::string& text);

}  // namespace blackbox

#endif  // BLACKBOX_TEXT_MATCH_H_
