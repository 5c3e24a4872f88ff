// A picture of listaduplaenc_svg.h read back strictly, and checked as a reader
// depends on it: the XML itself (one root, tags that nest, attributes quoted
// once each, only the references XML defines, only characters XML allows,
// valid UTF-8), no text where SVG shows none, every box and link with its
// data-* attributes once, and the geometry as relations: no two boxes
// overlap, every line of a box fits in it, each link starts on its source's
// box and ends on its target's (or at its mark), an arc between two elements
// runs outside the circle for next and inside it for prev, and everything
// lies in the viewBox.
//
// Header-only and free of any test framework: the suites and the checker
// program (svg_check.cpp) share it.
#ifndef LISTADUPLAENC_TESTS_SVG_PICTURE_H
#define LISTADUPLAENC_TESTS_SVG_PICTURE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace svg_picture {

// ---- The XML ----------------------------------------------------------------

struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in order, references read
    std::vector<Element> children;
    std::string text;  // the character data directly inside, references read

    // Compares the name exactly, case included. An attribute written with an empty value counts as
    // present here, while get gives an empty string both for it and for an absent one.
    bool has(std::string const& attribute) const {
        return std::any_of(attributes.begin(), attributes.end(),
                           [&](auto const& a) { return a.first == attribute; });
    }
    // The attribute's value, or empty when it is absent.
    std::string get(std::string const& attribute) const {
        // Stops at the first match. In a tree built by the Reader there can be no second one,
        // since a repeated attribute fails the parse.
        for (auto const& a : attributes) {
            if (a.first == attribute) {
                return a.second;
            }
        }
        return std::string();
    }
    // Splits the class value on whitespace, so the order of the words and any repeats are lost.
    std::set<std::string> classes() const {
        std::set<std::string> words;
        std::istringstream in(get("class"));
        for (std::string w; in >> w;) {
            words.insert(w);
        }
        return words;
    }
    // Pads both the value and the word with a space so that only a whole word matches: "marca" is
    // found in "marca nulo" but not in "marcador". Without the padding a class that merely begins
    // like another would pass for it.
    bool hasClass(std::string const& word) const {
        std::string const all = " " + get("class") + " ";
        return all.find(" " + word + " ") != std::string::npos;
    }
};

namespace internal {

// Writes the code point in one to four bytes, the first carrying the length and the high bits, the
// others six bits each. U+00E9 takes two: 0xc0 | (0xe9 >> 6) is 0xc3 and 0x80 | (0xe9 & 0x3f) is
// 0xa9. It checks no range itself; reference calls it only after isXmlChar has accepted the code.
inline void appendUtf8(std::string& to, unsigned long code) {
    if (code < 0x80) {
        to += static_cast<char>(code);
    } else if (code < 0x800) {
        to += static_cast<char>(0xc0 | (code >> 6));
        to += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        to += static_cast<char>(0xe0 | (code >> 12));
        to += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        to += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        to += static_cast<char>(0xf0 | (code >> 18));
        to += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        to += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        to += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// XML's Char production.
inline bool isXmlChar(unsigned long c) {
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) ||
           (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

// A recursive-descent reader over one string, with one method for each piece of grammar. Each
// method starts at i_, moves it past what it has read and returns true, or returns false through
// fail. After a failure i_ and the output hold partial results, so a Reader serves for one
// document.
class Reader {
public:
    // Keeps a reference and no copy: the string must outlive the Reader, so a temporary must not
    // be passed.
    explicit Reader(std::string const& text) : s_(text) {}

    // Only whitespace may stand around the root element. An XML declaration is refused too:
    // element steps over the '<' and name then meets '?', which starts no name.
    bool document(Element& root) {
        space();
        if (!element(root, 0)) {
            return false;
        }
        space();
        return i_ == s_.size() || fail("something after the root element");
    }

    std::string error() const { return error_; }

private:
    // Returns false so that callers can write "return fail(...)". Only the first message is kept,
    // because the outer levels fail in turn as the recursion unwinds and theirs would hide the
    // real place.
    bool fail(std::string const& what) {
        if (error_.empty()) {
            // Shows up to 40 bytes, from 20 before the position. The substr cannot throw, because
            // i_ never passes the end of the string.
            error_ = "byte " + std::to_string(i_) + ": " + what + " (near \"" +
                     s_.substr(i_ < 20 ? 0 : i_ - 20, 40) + "\")";
        }
        return false;
    }
    // False at the end of the input, so callers can test for a character without a bounds check of
    // their own. It also means that a loop waiting for a character has to look for the end itself.
    bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool isSpace() const { return at(' ') || at('\n') || at('\t') || at('\r'); }
    // Skips whitespace and tells whether there was any; element needs the answer to insist on a
    // gap before an attribute.
    bool space() {
        bool const any = isSpace();
        while (isSpace()) {
            ++i_;
        }
        return any;
    }
    // ASCII letters, '_' and ':' only. XML allows many more characters in names, but those are
    // refused here.
    static bool nameStart(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }
    static bool nameChar(char c) {
        return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
    bool name(std::string& out) {
        if (i_ >= s_.size() || !nameStart(s_[i_])) {
            return fail("a name expected");
        }
        std::size_t const from = i_;
        while (i_ < s_.size() && nameChar(s_[i_])) {
            ++i_;
        }
        out = s_.substr(from, i_ - from);
        return true;
    }
    // One character of valid UTF-8 that XML allows, appended as it is.
    bool character(std::string& out) {
        auto const byte = [&](std::size_t k) { return static_cast<unsigned char>(s_[k]); };
        // Reads s_[i_] unchecked: callers must make sure that i_ is before the end, as
        // attributeValue and element do.
        unsigned char const lead = byte(i_);
        std::size_t length = 1;
        unsigned long code = lead;
        unsigned long least = 0;
        if (lead >= 0x80) {
            // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII
            // characters. A stray continuation byte, 0x80 to 0xbf, matches no branch either and is
            // refused below.
            if (lead >= 0xc2 && lead <= 0xdf) {
                length = 2, code = lead & 0x1f, least = 0x80;
            } else if ((lead & 0xf0) == 0xe0) {
                length = 3, code = lead & 0x0f, least = 0x800;
            } else if (lead >= 0xf0 && lead <= 0xf4) {
                length = 4, code = lead & 0x07, least = 0x10000;
            } else {
                return fail("a byte that starts no UTF-8 character");
            }
            // Must come before the loop, which reads the following bytes without a bounds check.
            if (s_.size() - i_ < length) {
                return fail("a UTF-8 character cut short");
            }
            for (std::size_t k = 1; k < length; ++k) {
                if ((byte(i_ + k) & 0xc0) != 0x80) {
                    return fail("a UTF-8 character cut short");
                }
                code = (code << 6) | (byte(i_ + k) & 0x3f);
            }
            // `least` is the smallest code that needs this many bytes. The bytes e0 80 af decode
            // to 0x2f, below 0x800, so they are an overlong '/' and refused. ed a0 80 decodes to
            // 0xd800, a surrogate. Codes above 0x10ffff, which a lead of 0xf4 can still give, are
            // left to isXmlChar.
            if (code < least || (code >= 0xd800 && code <= 0xdfff)) {
                return fail("an overlong or surrogate UTF-8 form");
            }
        }
        if (!isXmlChar(code)) {
            return fail("a character XML does not allow");
        }
        // Copies the source bytes instead of encoding the code again; they have just been shown to
        // be its only valid form.
        out.append(s_, i_, length);
        i_ += length;
        return true;
    }
    // After '&': a reference XML defines, its character appended.
    bool reference(std::string& out) {
        static std::map<std::string, char> const named = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        // Steps over the '&', so that the body starts at i_ and the length limit below counts the
        // body alone.
        ++i_;
        std::size_t const end = s_.find(';', i_);
        // The limit stops a bare '&' from pairing with a ';' far away in the text. It also bounds
        // the number below: "#x" leaves at most 8 hex digits and "#" at most 9 decimal ones, so
        // stoul cannot overflow even a 32-bit unsigned long.
        if (end == std::string::npos || end - i_ > 10) {
            return fail("an '&' that starts no reference");
        }
        std::string const body = s_.substr(i_, end - i_);
        if (named.count(body) != 0) {
            out += named.at(body);
        } else if (body.size() >= 2 && body[0] == '#') {
            // Only a small 'x' marks hexadecimal, as XML has it. "#X41" is read as decimal and
            // fails on its 'X'.
            bool const hex = body[1] == 'x';
            std::string const digits = body.substr(hex ? 2 : 1);
            // stoul alone would accept a sign, leading spaces or trailing letters, and throw when
            // there are no digits at all. Checking each digit first rules all of that out.
            if (digits.empty() ||
                digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                    std::string::npos) {
                return fail("a character reference that is no number");
            }
            unsigned long const code = std::stoul(digits, nullptr, hex ? 16 : 10);
            if (!isXmlChar(code)) {
                return fail("a reference to a character XML does not allow");
            }
            appendUtf8(out, code);
        } else {
            return fail("a reference XML does not define: &" + body + ";");
        }
        i_ = end + 1;
        return true;
    }
    bool attributeValue(std::string& out) {
        if (!at('"') && !at('\'')) {
            return fail("an attribute value not between quotes");
        }
        // Remembers which quote opened the value: only the same one closes it, and the other kind
        // may appear inside as ordinary text.
        char const quote = s_[i_++];
        // At the end of the input at() is false, so the loop would go on for ever without the
        // check that comes first in it. That check also gives character the byte it needs.
        while (!at(quote)) {
            if (i_ >= s_.size()) {
                return fail("an attribute value that does not end");
            }
            if (at('<')) {
                return fail("a '<' in an attribute value");
            }
            // A quote written as a reference goes through reference and is appended to the value,
            // so it cannot end it.
            if (!(at('&') ? reference(out) : character(out))) {
                return false;
            }
        }
        ++i_;
        return true;
    }
    // Reads one element from its '<' to the end of its end tag, or to "/>" for an empty one,
    // calling itself for children. The root has depth 0, so 65 levels are accepted; the bound
    // keeps a deeply nested document from using up the stack.
    bool element(Element& e, int depth) {
        if (depth > 64) {
            return fail("elements nested too deep");
        }
        if (!at('<')) {
            return fail("an element expected");
        }
        ++i_;
        if (!name(e.name)) {
            return false;
        }
        for (;;) {
            bool const spaced = space();
            // '/' and '>' are looked for before the missing space is reported, since neither needs
            // a space before it: <g/> and <g /> both pass, while a="1"b="2" does not.
            if (at('/')) {
                ++i_;
                // The comma expression steps over the '>' and gives true.
                return at('>') ? (++i_, true) : fail("'/' not followed by '>'");
            }
            if (at('>')) {
                ++i_;
                break;
            }
            if (!spaced) {
                return fail("no space before an attribute");
            }
            std::string attribute;
            if (!name(attribute)) {
                return false;
            }
            if (e.has(attribute)) {
                return fail("the attribute " + attribute + " twice");
            }
            space();
            if (!at('=')) {
                return fail("an attribute without '='");
            }
            ++i_;
            space();
            std::string value;
            if (!attributeValue(value)) {
                return false;
            }
            e.attributes.emplace_back(attribute, value);
        }
        // Content: the end tag, a child, or one character or reference at a time. The order of the
        // tests matters, since "</", "<!" and "<?" also begin with '<' and would otherwise be
        // taken for a child.
        for (;;) {
            if (i_ >= s_.size()) {
                return fail("<" + e.name + "> never closed");
            }
            if (s_.compare(i_, 2, "</") == 0) {
                i_ += 2;
                std::string closing;
                if (!name(closing)) {
                    return false;
                }
                if (closing != e.name) {
                    return fail("</" + closing + "> closes <" + e.name + ">");
                }
                space();
                return at('>') ? (++i_, true) : fail("an end tag without '>'");
            }
            if (s_.compare(i_, 2, "<!") == 0 || s_.compare(i_, 2, "<?") == 0) {
                return fail("a comment, section or instruction, which a picture never holds");
            }
            if (at('<')) {
                // The child is built in place. The reference to it stays good during the call,
                // because the recursion adds only to the child's own vector, never to this one.
                e.children.emplace_back();
                if (!element(e.children.back(), depth + 1)) {
                    return false;
                }
            } else if (s_.compare(i_, 3, "]]>") == 0) {
                // XML forbids this sequence in character data. It is tested at each position
                // before the character is taken, as character would accept its three bytes one by
                // one.
                return fail("']]>' in text");
            } else if (!(at('&') ? reference(e.text) : character(e.text))) {
                // Text before, between and after children all goes into the one string, so its
                // place relative to the children is not kept.
                return false;
            }
        }
    }

    std::string const& s_;
    // The next byte to read; never greater than s_.size().
    std::size_t i_ = 0;
    std::string error_;
};

}  // namespace internal

// Reads `document` as XML into `root`; empty when it is well-formed,
// otherwise where and why it is not.
inline std::string Parse(std::string const& document, Element& root) {
    internal::Reader reader(document);
    // The reader appends to the element it is given, so whatever the caller's root held from an
    // earlier document has to go first.
    root = Element();
    // The result can be ignored: every path that returns false has gone through fail, so the
    // message is empty exactly when the document was read whole.
    reader.document(root);
    return reader.error();
}

// ---- What a picture must be -------------------------------------------------

struct Point {
    double x = 0;
    double y = 0;
};

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    Point centre() const { return {x + width / 2, y + height / 2}; }
};

// A path's data as the writer writes it: M, L, Q, C, A and z, each followed
// by its numbers, everything separated by single spaces.
struct Command {
    char letter = 'M';
    std::vector<double> numbers;
};

namespace internal {

// Accepts an optional '-', digits and, after a point, at least one more digit: "-3" and "0.5"
// pass, while "+3", ".5", "5." and "1e3" do not. `value` is set only on success. An empty word is
// refused, since its word[0] is the terminating null.
inline bool number(std::string const& word, double& value) {
    std::size_t i = word[0] == '-' ? 1 : 0;
    std::size_t const digits = i;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') {
        ++i;
    }
    if (i == digits) {
        return false;
    }
    if (i < word.size() && word[i] == '.') {
        std::size_t const point = ++i;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') {
            ++i;
        }
        if (i == point) {
            return false;
        }
    }
    if (i != word.size()) {
        return false;
    }
    // Digits read one by one: no locale may take the point for a comma.
    double whole = 0;
    double scale = 1;
    bool fraction = false;
    // Collects all the digits as one whole number and counts the decimals in `scale`: "1.25" gives
    // 125 and 100, hence 1.25. Dividing once at the end rounds once, where adding up tenths and
    // hundredths would round at each step.
    for (std::size_t k = digits; k < word.size(); ++k) {
        if (word[k] == '.') {
            fraction = true;
        } else {
            whole = whole * 10 + (word[k] - '0');
            scale *= fraction ? 10 : 1;
        }
    }
    // `digits` is 1 only when a minus sign was skipped, so it doubles as the sign.
    value = (digits == 1 ? -whole : whole) / scale;
    return true;
}

inline double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Whether `p` lies on the edge of `b`, within `slack`.
inline bool onEdge(Point p, Box const& b, double slack) {
    // The edge is a band: inside the box grown by `slack` but not inside the box shrunk by it. For
    // a box from 0 to 60 across and a slack of 0.25, at mid-height x = 60.2 is on the edge, 60.3
    // is beyond it and 59 is inside.
    bool const within = p.x >= b.x - slack && p.x <= b.x + b.width + slack && p.y >= b.y - slack &&
                        p.y <= b.y + b.height + slack;
    bool const inside = p.x > b.x + slack && p.x < b.x + b.width - slack && p.y > b.y + slack &&
                        p.y < b.y + b.height - slack;
    return within && !inside;
}

inline bool overlap(Box const& a, Box const& b) {
    // The width and height of the shared area, negative when the boxes are apart in that
    // direction. Both must exceed 0.05, so boxes that only touch, or share a sliver left by
    // rounding, do not count.
    double const w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    double const h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.05 && h > 0.05;
}

// The characters a line shows: references read, a UTF-8 sequence once.
inline std::size_t shownCharacters(std::string const& line) {
    // Counts the bytes that are not UTF-8 continuation bytes. "é…" has five bytes, c3 a9 e2 80 a6,
    // of which c3 and e2 count, giving 2.
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

inline std::string text(Point p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

}  // namespace internal

// Parses a path's data; empty when it is as the writer writes it.
inline std::string ParsePath(std::string const& d, std::vector<Command>& commands) {
    static std::map<char, std::size_t> const arity = {{'M', 2}, {'L', 2}, {'Q', 4},
                                                      {'C', 6}, {'A', 7}, {'z', 0}};
    commands.clear();
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        std::size_t const end = d.find(' ', start);
        // At the last word `end` is npos and the length becomes huge, which substr cuts at the end
        // of the string. Two spaces in a row, or one at either end, make an empty word, and that
        // is refused below.
        words.push_back(d.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // The letter must be repeated for each command: after its fixed count of numbers the next word
    // has to be a letter again, although SVG itself lets further numbers follow.
    for (std::size_t k = 0; k < words.size();) {
        std::string const& word = words[k++];
        if (word.size() != 1 || arity.count(word[0]) == 0) {
            return "\"" + word + "\" where a command is expected in \"" + d + "\"";
        }
        Command command;
        command.letter = word[0];
        for (std::size_t n = 0; n < arity.at(command.letter); ++n, ++k) {
            double value = 0;
            if (k >= words.size() || words[k].empty() || !internal::number(words[k], value)) {
                return "a number expected after " + word + " in \"" + d + "\"";
            }
            // An arc's two flags are 0 or 1, nothing else.
            if (command.letter == 'A' && (n == 3 || n == 4) && words[k] != "0" && words[k] != "1") {
                return "an arc's flag that is not 0 or 1 in \"" + d + "\"";
            }
            command.numbers.push_back(value);
        }
        commands.push_back(command);
    }
    // With this rule an accepted path has at least one point, so links can call front() and back()
    // on its points without testing for empty.
    if (commands.empty() || commands[0].letter != 'M') {
        return "a path that does not start with M: \"" + d + "\"";
    }
    return std::string();
}

// Every point a path's data names, control points included, in order.
inline std::vector<Point> PointsOf(std::vector<Command> const& commands) {
    std::vector<Point> points;
    for (Command const& c : commands) {
        // An arc's numbers are two radii, a rotation, two flags and then the end point, so only
        // the last two are a position. Taking the radii for a point would send false positions to
        // the viewBox check.
        std::size_t const from = c.letter == 'A' ? 5 : 0;
        for (std::size_t k = from; k + 1 < c.numbers.size(); k += 2) {
            points.push_back({c.numbers[k], c.numbers[k + 1]});
        }
    }
    return points;
}

// What a picture shows, as a reader takes it: filled in by Problems.
struct Picture {
    // Set from the root before anything else is checked; inView measures every point against these
    // two.
    double width = 0;
    double height = 0;
    std::map<std::string, Box> boxes;    // "cabeca", "3", "a0"; elided positions too
    // A run of elided elements holds one place here, named "omitidos " and its last position,
    // whereas in `boxes` each of its positions has an entry.
    std::vector<std::string> positions;  // drawn on the circle, in order ("3")
    std::size_t elements = 0;            // drawn and elided, the ring's length
    std::size_t elided = 0;
    // These point into the tree given to Problems and are not owned: they hold only while that
    // root exists unchanged. Parsing another document into the same root leaves them dangling.
    std::vector<Element const*> links;  // the path.ligacao, in order
};

namespace internal {

// Checks one parsed picture in a single run, adding each finding to problems_ and going on where
// it can, so that one run reports as much as possible. It fills the Picture as it goes and reads
// back from it what the earlier steps stored.
class Checker {
public:
    Checker(Element const& root, Picture& picture) : root_(root), p_(picture) {}

    std::vector<std::string> run() {
        if (root_.name != "svg") {
            return {"the root is <" + root_.name + ">, not <svg>"};
        }
        // The order is fixed: document sets the size that inView needs, boxes fills the map in
        // which links looks up both ends, and links gathers the shapes that circle goes through.
        document();
        markup(root_, nullptr);
        boxes();
        links();
        circle();
        return problems_;
    }

private:
    void problem(std::string const& what) { problems_.push_back(what); }

    // Reports a missing or malformed number and returns 0, so the caller carries on. One bad
    // attribute can therefore bring further problems about geometry after it.
    double numberOf(Element const& e, std::string const& attribute) {
        double value = 0;
        std::string const text = e.get(attribute);
        if (text.empty() || !number(text, value)) {
            problem("<" + e.name + "> " + attribute + "=\"" + text + "\" is no number");
        }
        return value;
    }

    void inView(Point p, std::string const& what) {
        if (p.x < -0.05 || p.y < -0.05 || p.x > p_.width + 0.05 || p.y > p_.height + 0.05) {
            problem(what + " at " + text(p) + " lies outside the picture");
        }
    }

    void document() {
        if (root_.get("xmlns") != "http://www.w3.org/2000/svg") {
            problem("the root is not in the SVG namespace");
        }
        p_.width = numberOf(root_, "width");
        p_.height = numberOf(root_, "height");
        // Compares the attributes as text, not as numbers: with width="640" a viewBox written with
        // 640.0 is a problem although the two are equal.
        if (root_.get("viewBox") != "0 0 " + root_.get("width") + " " + root_.get("height") ||
            p_.width <= 0 || p_.height <= 0) {
            problem("viewBox \"" + root_.get("viewBox") + "\" is not 0 0 width height");
        }
    }

    // The elements the writer writes, and text only where SVG shows it.
    void markup(Element const& e, Element const* parent) {
        static std::set<std::string> const names = {"svg",  "rect",  "g",      "text",
                                                    "path", "tspan", "circle", "title"};
        if (names.count(e.name) == 0) {
            problem("an element <" + e.name + ">");
        }
        bool const hasText = e.name == "text" || e.name == "tspan" || e.name == "title";
        // Whitespace is allowed between elements, since line breaks and indentation show nothing.
        if (!hasText && e.text.find_first_not_of(" \n\t\r") != std::string::npos) {
            problem("text \"" + e.text + "\" in <" + e.name + " class=\"" + e.get("class") +
                    "\">, which shows none");
        }
        if (e.name == "tspan" && (parent == nullptr || parent->name != "text")) {
            problem("a <tspan> outside <text>");
        }
        // A <text> without an x of its own is not measured here; its tspans are, each having to
        // give both coordinates.
        if ((e.name == "text" && e.has("x")) || e.name == "tspan") {
            inView({numberOf(e, "x"), numberOf(e, "y")}, "a text");
        }
        if (e.name == "circle") {
            inView({numberOf(e, "cx"), numberOf(e, "cy")}, "a mark");
        }
        for (Element const& c : e.children) {
            if (e.name == "text" && c.name != "tspan") {
                problem("<" + c.name + "> in <text>");
            }
            markup(c, &e);
        }
    }

    Box rectOf(Element const& rect) {
        Box b{numberOf(rect, "x"), numberOf(rect, "y"), numberOf(rect, "width"),
              numberOf(rect, "height")};
        // Two opposite corners are enough, as the other two combine the same coordinates.
        inView({b.x, b.y}, "a box's corner");
        inView({b.x + b.width, b.y + b.height}, "a box's corner");
        return b;
    }

    // A box's group: one rect and, in it, its lines of text, each wide
    // enough at 7 px a character (a 12 px sans-serif's average) and no wider
    // than that and its margins need.
    // A box whose line is cut short has its whole text in a title, first.
    Box box(Element const& g, std::string const& name) {
        // Counts 1 for a leading title and so shifts the places of the rect and the text, which
        // follow it directly.
        std::size_t const titled = !g.children.empty() && g.children[0].name == "title" ? 1 : 0;
        if (g.children.size() != 2 + titled || g.children[titled].name != "rect" ||
            g.children[titled + 1].name != "text" || (titled == 1 && g.children[0].text.empty())) {
            problem("box " + name + " is not a rect and its text, after a title if any");
            // The empty Box has width 0, by which links later knows that this box cannot be
            // measured.
            return Box();
        }
        Box const b = rectOf(g.children[titled]);
        double lastY = b.y;
        std::size_t widest = 0;
        for (Element const& line : g.children[titled + 1].children) {
            // These three bytes are the ellipsis, U+2026, the sign of a line cut short. A group of
            // elided elements may show one without a title.
            bool const cut = line.text.find("\xe2\x80\xa6") != std::string::npos;
            if (cut && titled == 0 && !g.hasClass("omitidos")) {
                problem("box " + name + " cuts \"" + line.text + "\" and has no title");
            }
            double const x = numberOf(line, "x");
            double const y = numberOf(line, "y");
            // Each line is centred in the box and more than 11 below the one before it; the first
            // is measured from the box's top edge, since lastY starts there. The last baseline may
            // not pass the bottom edge.
            if (std::fabs(x - b.centre().x) > 0.1 || y <= lastY + 11 || y > b.y + b.height) {
                problem("a line of box " + name + " at " + text({x, y}) + " is not in its box");
            }
            lastY = y;
            widest = std::max(widest, shownCharacters(line.text));
        }
        double const needs = 7.0 * static_cast<double>(widest);
        // With 10 characters the width must lie from 70 to 86. With 3 the text needs only 21, and
        // the upper bound is then 60, so a short box may be as wide as that but no wider.
        if (b.width + 0.05 < needs || b.width > std::max(60.0, needs + 16) + 0.05) {
            problem("box " + name + " is " + std::to_string(b.width) + " wide for " +
                    std::to_string(widest) + " characters");
        }
        return b;
    }

    void boxes() {
        // Only its size is used: it is the number the next node apart must carry, counting from 0.
        std::set<std::size_t> apart;
        bool lastElided = false;
        for (Element const& g : root_.children) {
            if (g.name == "g" && g.hasClass("cabeca")) {
                if (p_.boxes.count("cabeca") != 0) {
                    problem("two header nodes");
                }
                p_.boxes["cabeca"] = box(g, "cabeca");
            } else if (g.name == "g" && g.hasClass("aparte")) {
                std::string const k = g.get("data-aparte");
                if (k != std::to_string(apart.size())) {
                    problem("node apart data-aparte=\"" + k + "\" out of order");
                }
                apart.insert(apart.size());
                p_.boxes["a" + k] = box(g, "a" + k);
                checkKey(g, "a" + k);
            } else if (g.name == "g" && g.hasClass("elemento")) {
                std::string const position = g.get("data-posicao");
                // Positions run on without a gap over drawn and elided elements together, so
                // p_.elements is the number that has to come next.
                if (position != std::to_string(p_.elements)) {
                    problem("element data-posicao=\"" + position + "\" where " +
                            std::to_string(p_.elements) + " comes");
                }
                p_.boxes[position] = box(g, position);
                p_.positions.push_back(position);
                checkKey(g, position);
                ++p_.elements;
                // Two groups of elided elements side by side are a problem: a drawn element must
                // come between them.
                lastElided = false;
            } else if (g.name == "g" && g.hasClass("omitidos")) {
                double count = 0;
                if (!number(g.get("data-omitidos"), count) || count < 1 || lastElided) {
                    problem("elided elements data-omitidos=\"" + g.get("data-omitidos") + "\"");
                }
                Box const b = box(g, "omitidos");
                // Files the one box under each position it stands for. With 0 and 1 drawn,
                // data-omitidos="5" gives the box to "2" up to "6", and the next drawn element
                // must be 7. A link to any of these positions can then be checked like a link to a
                // drawn one.
                for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
                    p_.boxes[std::to_string(p_.elements++)] = b;
                }
                p_.elided += static_cast<std::size_t>(count);
                p_.positions.push_back("omitidos " + std::to_string(p_.elements - 1));
                lastElided = true;
            }
        }
        std::vector<std::pair<std::string, Box>> drawn;
        for (auto const& named : p_.boxes) {
            Box const& b = named.second;
            // Positions elided together hold the same box; it is entered once, or it would be
            // reported as overlapping itself.
            bool const fresh = std::none_of(drawn.begin(), drawn.end(), [&b](auto const& d) {
                return d.second.x == b.x && d.second.y == b.y && d.second.width == b.width;
            });
            if (fresh) {
                drawn.push_back(named);
            }
        }
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                if (overlap(drawn[i].second, drawn[j].second)) {
                    problem("boxes " + drawn[i].first + " and " + drawn[j].first + " overlap");
                }
            }
        }
        for (Element const& t : root_.children) {
            // A line of the legend: a level sample of its stroke, then its words.
            if (t.name == "g" && t.hasClass("legenda")) {
                std::vector<Command> sample;
                if (t.children.size() != 2 || !ParsePath(t.children[0].get("d"), sample).empty() ||
                    sample.size() != 2 || sample[0].numbers[1] != sample[1].numbers[1] ||
                    sample[1].numbers[0] >= numberOf(t.children[1], "x")) {
                    problem("a line of the legend is not a level sample before its words");
                    continue;
                }
            }
            if (t.name == "text" || (t.name == "g" && t.hasClass("legenda"))) {
                Element const& line = t.name == "text" ? t : t.children.back();
                double const x = numberOf(line, "x");
                // Estimates the width at 7 a character from the line's x, as for the boxes: 20
                // characters starting at x = 10 need a picture 150 wide.
                if (x + 7.0 * static_cast<double>(shownCharacters(line.text)) > p_.width + 0.05) {
                    problem("the line \"" + line.text + "\" does not fit in the picture");
                }
            }
        }
    }

    void checkKey(Element const& g, std::string const& name) {
        if (g.has("data-chave") && g.children.back().name == "text" &&
            g.children.back().children.empty()) {
            problem("box " + name + " has a key and no text");
        }
    }

    bool isBox(std::string const& name) const { return p_.boxes.count(name) != 0; }

    void links() {
        // Holds "de.link" without the target, because a node has one next and one prev: a second
        // line for the same link is wrong even if it goes elsewhere.
        std::set<std::string> seen;
        std::vector<Element> const& all = root_.children;
        // Goes by index because a link is known by its neighbours among the root's children: any
        // highlight just before it, its arrowhead just after and, for a link to nothing or
        // outside, its mark after that.
        for (std::size_t k = 0; k < all.size(); ++k) {
            Element const& path = all[k];
            if (path.name != "path" || !path.hasClass("ligacao")) {
                continue;
            }
            p_.links.push_back(&path);
            std::string const de = path.get("data-de");
            std::string const link = path.get("data-ligacao");
            std::string const para = path.get("data-para");
            std::string const name = de + "." + link + " -> " + para;
            if (!seen.insert(de + "." + link).second) {
                problem("link " + name + " drawn twice");
            }
            if ((link != "next" && link != "prev") || (de == "cabeca" && link != "next")) {
                problem("link " + name + " is no link of a node");
            }
            // isBox has to come first: operator[] would add an empty box for an unknown name, and
            // later checks would take it for a real one.
            if (!isBox(de) || p_.boxes[de].width == 0) {
                problem("link " + name + " starts at no box");
                continue;
            }
            if (para != "nulo" && para != "fora" && !isBox(para)) {
                problem("link " + name + " ends at no box");
                continue;
            }
            std::vector<Command> commands;
            std::string const wrong = ParsePath(path.get("d"), commands);
            if (!wrong.empty()) {
                problem("link " + name + ": " + wrong);
                continue;
            }
            std::vector<Point> const points = PointsOf(commands);
            for (Point const& q : points) {
                inView(q, "link " + name);
            }
            Point const start = points.front();
            Point const end = points.back();
            if (!onEdge(start, p_.boxes[de], 0.25)) {
                problem("link " + name + " starts at " + text(start) + ", not on its box");
            }
            if (para == "nulo" || para == "fora") {
                Point mark;
                // The arrowhead is at k + 1, so the mark is looked for at k + 2. It must have both
                // the class "marca" and the one naming its kind, "nulo" or "fora".
                Element const* g = k + 2 < all.size() ? &all[k + 2] : nullptr;
                if (g == nullptr || !g->hasClass("marca") || !g->hasClass(para) ||
                    g->children.empty()) {
                    problem("link " + name + " has no mark after it");
                } else if (para == "nulo") {
                    mark = {numberOf(g->children[0], "cx"), numberOf(g->children[0], "cy")};
                } else {
                    // The mark for "fora" is a rect, so its centre is what the link must reach;
                    // for "nulo" the circle gives its centre directly.
                    mark = rectOf(g->children[0]).centre();
                }
                if (distance(mark, end) > 0.25) {
                    problem("link " + name + " ends at " + text(end) + ", not at its mark");
                }
            } else if (!onEdge(end, p_.boxes[para], 0.25)) {
                problem("link " + name + " ends at " + text(end) + ", not on its box");
            }
            // The arrowhead follows, its tip at the link's end.
            std::vector<Command> head;
            if (k + 1 >= all.size() || !all[k + 1].hasClass("ponta") ||
                !ParsePath(all[k + 1].get("d"), head).empty() ||
                distance(PointsOf(head).front(), end) > 0.05) {
                problem("link " + name + " has no arrowhead at its end");
            }
            // Holds both ways: a link with the class "mudou" needs a highlight with the same path
            // just before it, and a link without the class must not have one.
            if (path.hasClass("mudou") !=
                (k > 0 && all[k - 1].hasClass("realce") && all[k - 1].get("d") == path.get("d"))) {
                problem("link " + name + " is not highlighted exactly when it changed");
            }
            // Only links that start at a measured box, have a known target and have a readable
            // path get here. circle relies on this when it takes their first and last points and
            // looks up their boxes with at().
            shapes_.push_back({de, link, para, commands, points});
        }
        // Every node drawn has its links: next and prev, the header node next.
        for (auto const& [name, b] : p_.boxes) {
            // A position in the map but not in `positions` is elided, unless it is the header node
            // or a node apart, whose names start with 'a'. Such a position has no links of its own
            // to ask for.
            bool const elided =
                std::find(p_.positions.begin(), p_.positions.end(), name) == p_.positions.end() &&
                name != "cabeca" && name[0] != 'a';
            if (elided) {
                continue;
            }
            for (char const* link : {"next", "prev"}) {
                // Works both ways: a missing next or prev is reported, and so is a prev on the
                // header node.
                bool const expected = name != "cabeca" || std::string(link) == "next";
                if ((seen.count(name + "." + link) != 0) != expected) {
                    problem("box " + name + (expected ? " lacks its " : " has a ") + link);
                }
            }
        }
        for (auto const& [de, link, para, c, points] : shapes_) {
            (void)c;
            (void)points;
            if (std::find(p_.positions.begin(), p_.positions.end(), de) == p_.positions.end() &&
                de != "cabeca" && de[0] != 'a') {
                problem("link " + de + "." + link + " -> " + para + " from an element not drawn");
            }
        }
    }

    // The elements sit on one circle around the header node (or, when there
    // is none, around their middle); next runs outside it, prev inside.
    void circle() {
        std::vector<Point> centres;
        for (std::string const& name : p_.positions) {
            // The prefix "omitidos " is 9 characters long, so what remains is the last elided
            // position, under which the map has the group's box.
            std::string const key = name.rfind("omitidos ", 0) == 0 ? name.substr(9) : name;
            centres.push_back(p_.boxes[key].centre());
        }
        Point centre;
        if (isBox("cabeca") && !centres.empty()) {
            centre = p_.boxes["cabeca"].centre();
        } else if (centres.size() >= 2) {
            // The places are spread evenly around it: their mean is its centre.
            for (Point const& c : centres) {
                centre.x += c.x / static_cast<double>(centres.size());
                centre.y += c.y / static_cast<double>(centres.size());
            }
        } else {
            // A single element without a header node fixes no circle, and with no elements there
            // is nothing to place.
            return;
        }
        // The first element sets the radius and the others are measured against it, so it is
        // itself at fault only when the radius is below 1, that is, when it sits on the centre.
        double const radius = centres.empty() ? 0 : distance(centres[0], centre);
        for (std::size_t k = 0; k < centres.size(); ++k) {
            if (std::fabs(distance(centres[k], centre) - radius) > 0.3 || radius < 1) {
                problem("element " + p_.positions[k] + " is not on the circle");
            }
        }
        // Covers elided positions too: they are in the map but not by number in `positions`. An
        // arc may end at one of them.
        auto const onCircle = [&](std::string const& name) {
            return std::any_of(p_.positions.begin(), p_.positions.end(),
                               [&](std::string const& n) { return n == name; }) ||
                   (isBox(name) && name != "cabeca" && name[0] != 'a');
        };
        for (auto const& [de, link, para, commands, points] : shapes_) {
            std::string const name = de + "." + link + " -> " + para;
            bool const next = link == "next";
            if (!onCircle(de)) {
                continue;
            }
            Point const start = points.front();
            Point const end = points.back();
            Box const& from = p_.boxes.at(de);
            // Compares places and not names, so besides a link to itself this takes in any link
            // whose target shares its source's box.
            bool const sameBox =
                isBox(para) && p_.boxes.at(para).x == from.x && p_.boxes.at(para).y == from.y;
            if (sameBox) {
                // A loop: its control points outside the circle for next,
                // inside for prev.
                for (std::size_t k = 1; k + 1 < points.size(); ++k) {
                    if ((distance(points[k], centre) > radius) != next) {
                        problem("loop " + name + " is on the wrong side of the circle");
                    }
                }
            } else if (onCircle(para)) {
                auto const arc = std::find_if(commands.begin(), commands.end(),
                                              [](Command const& c) { return c.letter == 'A'; });
                if (arc == commands.end() || arc == commands.begin()) {
                    problem("link " + name + " between two elements is no arc");
                    continue;
                }
                // The arc's own radius, not the circle's: next runs on a larger circle and prev on
                // a smaller one, both around the same centre. Equal radii and both ends at
                // distance r from the centre are what tie the arc to it.
                double const r = arc->numbers[0];
                // An arc's data does not give its start; that is where the command before it
                // ended, its last two numbers.
                Point const p0 = {(arc - 1)->numbers.end()[-2], (arc - 1)->numbers.end()[-1]};
                Point const p1 = {arc->numbers[5], arc->numbers[6]};
                if (arc->numbers[1] != r || std::fabs(distance(p0, centre) - r) > 0.3 ||
                    std::fabs(distance(p1, centre) - r) > 0.3) {
                    problem("arc " + name + " is not centred on the circle");
                }
                if ((r > radius) != next) {
                    problem("arc " + name + " runs " + (next ? "inside" : "outside") +
                            " the circle");
                }
                // It leaves beside its source and arrives beside its target,
                // going round as the link goes: next forwards in the order of
                // the positions (clockwise), prev backwards; its flags draw it
                // that way, the long way round only when it is longer than half
                // the circle.
                double const pi = std::acos(-1.0);
                // y grows downwards in SVG, so these angles grow clockwise as seen on the screen.
                auto const angle = [&centre](Point q) {
                    return std::atan2(q.y - centre.y, q.x - centre.x);
                };
                auto const apart = [pi](double a, double b) {
                    // The smaller angle between two directions, from 0 to pi, across the jump
                    // atan2 makes at pi. For 3 and -3 the sum is 6 + 3 pi, the remainder about
                    // 2.858, and its distance from pi about 0.283, which is 2 pi - 6.
                    double const d = std::fmod(a - b + 3 * pi, 2 * pi);
                    return std::fabs(d - pi);
                };
                // The angle between neighbouring places, a group of elided elements taking one.
                // With four places it is 90 degrees, so each end of the arc must be less than 45
                // degrees from its box's centre; otherwise it would be as near to another place.
                double const step = 2 * pi / static_cast<double>(p_.positions.size());
                if (apart(angle(p0), angle(from.centre())) >= step / 2 ||
                    apart(angle(p1), angle(p_.boxes.at(para).centre())) >= step / 2) {
                    problem("arc " + name +
                            " does not run from beside its source to beside its "
                            "target");
                }
                bool const clockwise = arc->numbers[4] == 1;
                // The angle travelled in the direction the arc is drawn. Adding 4 pi keeps the
                // argument of fmod positive, as two atan2 results differ by at most 2 pi.
                // Clockwise from the top, -90 degrees, to the right, 0, it is 90 degrees, less
                // than half, so the large-arc flag must be 0.
                double const sweep = std::fmod(
                    (clockwise ? angle(p1) - angle(p0) : angle(p0) - angle(p1)) + 4 * pi, 2 * pi);
                // Two circles of the same radius pass through both ends, and the two flags choose
                // among their four arcs. The radius and the ends alone therefore do not show that
                // the arc goes round this centre; the flags have to agree as well.
                if (clockwise != next || (arc->numbers[3] == 1) != (sweep > pi)) {
                    problem("arc " + name + " is drawn the wrong way round");
                }
            } else if (para == "nulo" || para == "fora") {
                // A link without a target in the ring has no arc to measure, so its two ends are
                // compared: next must end farther from the centre than it starts, and prev must
                // not.
                if ((distance(end, centre) > distance(start, centre)) != next) {
                    problem("link " + name + " points " + (next ? "into" : "out of") +
                            " the circle");
                }
            }
        }
    }

    // One link as links read it, kept so that circle need not parse the path again. `points` is
    // PointsOf(commands).
    struct Shape {
        std::string de, link, para;
        std::vector<Command> commands;
        std::vector<Point> points;
    };

    Element const& root_;
    Picture& p_;
    std::vector<Shape> shapes_;
    std::vector<std::string> problems_;
};

}  // namespace internal

// What is wrong with a picture already parsed; empty when nothing is. Fills
// `picture` with what it shows.
inline std::vector<std::string> Problems(Element const& root, Picture& picture) {
    // The checker counts up from what the picture holds and refuses a second header node, so what
    // an earlier call left would be reported as problems of this one.
    picture = Picture();
    return internal::Checker(root, picture).run();
}

// Parses and checks a whole document: the first problem is the XML's own.
inline std::vector<std::string> Problems(std::string const& document, Element& root,
                                         Picture& picture) {
    // When the XML cannot be read, `picture` is left as the caller passed it and `root` may hold
    // part of the document.
    std::string const xml = Parse(document, root);
    if (!xml.empty()) {
        return {"not well-formed XML: " + xml};
    }
    return Problems(root, picture);
}

}  // namespace svg_picture

#endif  // LISTADUPLAENC_TESTS_SVG_PICTURE_H
