#include "listaduplaenc_svg.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

LISTADUPLAENC_BEGIN_NAMESPACE

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLine = 15;       // the height of a line of text
constexpr double kCharWidth = 7;   // about the width of a character at 12 px
constexpr double kOrbitStep = 11;  // between the arcs of jumps of different lengths
constexpr double kStub = 30;       // the length of a link to null or outside the ring
constexpr char const* kInk = "#333333";
constexpr char const* kRed = "#cc0000";
// Dark enough to stand out from white (3.3:1), and wide: not colour alone.
constexpr char const* kHighlight = "#b8860b";
// A link that breaks the ring is thicker as well as red; the one the verdict
// names, thicker still.
constexpr char const* kBrokenWidth = "2.6";
constexpr char const* kNamedWidth = "3.5";
// The most characters of a text line drawn in a box; a longer one is cut
// with an ellipsis, and the box's title holds it whole.
constexpr std::size_t kLongestShown = 24;

struct Point {
    double x = 0;
    double y = 0;
};

// Angles are in radians. As y grows downwards in SVG, they turn clockwise from the right:
// polar({0, 0}, 1, kPi / 2) is (0, 1), a point below the centre.
Point polar(Point centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// A number as a coordinate: one decimal, a point before it whatever the
// stream's format and the C locale (which may want a comma).
std::string num(double value) {
    // Rounding to whole tenths first leaves only integers to print, which no locale or format flag
    // alters: 12.34 becomes 123 and then "12.3". The sign is taken from the rounded value, so
    // -0.04 gives "0.0" and not "-0.0".
    long long const tenths = std::llround(value * 10);
    unsigned long long const size = static_cast<unsigned long long>(tenths < 0 ? -tenths : tenths);
    return (tenths < 0 ? "-" : "") + std::to_string(size / 10) + "." + std::to_string(size % 10);
}

std::string at(Point p) {
    return num(p.x) + " " + num(p.y);
}

// The lines of a text, split at its line feeds.
std::vector<std::string> linesOf(std::string const& text) {
    // The result has at least one line: an empty text gives one empty line, and a line feed at the
    // very end adds an empty last line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t const end = text.find('\n', start);
        // When no line feed is left, end is npos and the length is huge; substr cuts it to what
        // remains.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// How many characters a line shows once escaped (UTF-8 sequences count once).
std::size_t shownLength(std::string const& escapedLine) {
    // An entity counts once, at its '&', and the rest up to ';' is skipped, so "a&lt;b" has length
    // 3. The text must be escaped already: a bare '&' would swallow the characters after it.
    std::size_t length = 0;
    bool entity = false;
    for (char const c : escapedLine) {
        unsigned char const byte = static_cast<unsigned char>(c);
        if (c == '&') {
            entity = true;
            ++length;
        } else if (entity) {
            entity = c != ';';
        } else if ((byte & 0xc0U) != 0x80U) {
            ++length;
        }
    }
    return length;
}

// A box as drawn: its lines escaped, its size, its centre, and the lines it
// cut, whole.
struct Drawn {
    std::vector<std::string> lines;
    double width = 0;
    double height = 0;
    Point centre;
    std::string whole;
};

// A line of at most kLongestShown characters (UTF-8 sequences count once):
// a longer one keeps its start, an ellipsis and its closing quote.
std::string shortened(std::string const& line, bool& cut) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xc0U) != 0x80U) {
            starts.push_back(i);
        }
    }
    if (starts.size() <= kLongestShown) {
        return line;
    }
    cut = true;
    bool const quoted = line.back() == '"';
    std::size_t end = starts[kLongestShown - (quoted ? 2 : 1)];
    // Not inside an escape (\ooo, \n): it goes whole or not at all.
    for (std::size_t back = 1; back <= 3 && back <= end; ++back) {
        if (line[end - back] == '\\') {
            end -= back;
            break;
        }
        if (line[end - back] < '0' || line[end - back] > '7') {
            break;
        }
    }
    return line.substr(0, end) + "\xe2\x80\xa6" + (quoted ? "\"" : "");
}

Drawn drawnBox(std::vector<std::string> const& rawLines, double least) {
    Drawn box;
    std::size_t widest = 0;
    for (std::string const& line : rawLines) {
        bool cut = false;
        box.lines.push_back(listaduplaenc_detail::xmlText(shortened(line, cut)));
        widest = std::max(widest, shownLength(box.lines.back()));
        if (cut) {
            box.whole += (box.whole.empty() ? "" : "\n") + line;
        }
    }
    box.width = std::max(least, static_cast<double>(widest) * kCharWidth + 16);
    box.height = 8 + kLine * static_cast<double>(rawLines.size());
    return box;
}

// Where the segment from a box's centre towards `toward` leaves the box.
Point edge(Drawn const& box, Point toward) {
    double const dx = toward.x - box.centre.x;
    double const dy = toward.y - box.centre.y;
    double const ax = std::fabs(dx);
    double const ay = std::fabs(dy);
    // t is the share of the way to `toward` at which the nearer pair of sides is met. For a box 60
    // wide and a point 100 to its right, t is 30 / 100, which gives the point 30 from the centre.
    // The 1e9 stands for a side that is never met and avoids a division by zero. If `toward` lies
    // inside the box, t is above 1 and the result still falls on the border.
    double const t =
        std::min(ax < 1e-9 ? 1e9 : box.width / 2 / ax, ay < 1e-9 ? 1e9 : box.height / 2 / ay);
    return {box.centre.x + dx * t, box.centre.y + dy * t};
}

// A link's path, and its last stretch, along which its arrowhead points.
struct Stroke {
    std::string d;
    Point before;
    Point end;
};

// labelsIn fills these by position, so a new field or a change of order has to be made in both of
// its lists as well.
struct Labels {
    char const* header;
    char const* null;
    char const* outside;
    char const* elided;
    char const* outsideArc;
    char const* insideArc;
    char const* broken;
    char const* named;
    char const* changed;
};

Labels labelsIn(Language language) {
    if (language == Language::portuguese) {
        return {"cabeça",
                "nulo",
                "fora do anel",
                "não desenhados",
                "por fora",
                "por dentro, tracejado",
                "vermelha e grossa: não volta, quebra o anel",
                "a que o diagnóstico aponta",
                "mudou (contorno largo)"};
    }
    return {"header",
            "null",
            "outside the ring",
            "not drawn",
            "outside",
            "inside, dashed",
            "red and thick: does not link back, breaks the ring",
            "the one the verdict names",
            "changed (wide outline)"};
}

class SvgWriter {
public:
    SvgWriter(std::ostream& out, listaduplaenc_detail::SvgScene const& scene)
        : out_(out), scene_(scene), words_(labelsIn(scene.language)) {}

    void write() {
        layOut();
        out_.width(0);
        out_ << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"anel\" width=\"" << num(width_)
             << "\" height=\"" << num(height_) << "\" viewBox=\"0 0 " << num(width_) << " "
             << num(height_)
             << "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"12\" "
                "xml:space=\"preserve\">\n"
                "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        if (!scene_.verdict.empty()) {
            out_ << "<text class=\"veredito\" x=\"12\" y=\"20\" fill=\"" << kRed << "\">"
                 << listaduplaenc_detail::xmlText(scene_.verdict) << "</text>\n";
        }
        for (listaduplaenc_detail::SvgArrow const& arrow : scene_.arrows) {
            drawArrow(arrow);
        }
        if (scene_.header) {
            drawBox(header_, "cabeca", "", "#e8e8e8");
        }
        for (std::size_t s = 0; s < scene_.slots.size(); ++s) {
            listaduplaenc_detail::SvgSlot const& slot = scene_.slots[s];
            if (slot.elided) {
                out_ << "<g class=\"omitidos\" data-omitidos=\"" << std::to_string(slot.count)
                     << "\">";
                box(slots_[s], "#ffffff", "4 3");
                out_ << "</g>\n";
            } else {
                drawBox(slots_[s], "elemento",
                        " data-posicao=\"" + std::to_string(slot.firstPosition) + "\"" +
                            keyAttribute(slot.box),
                        "#ffffff");
            }
        }
        if (!scene_.apart.empty() && !scene_.apartNote.empty()) {
            out_ << "<text class=\"nota\" x=\"12\" y=\"" << num(apartTop_ - 16) << "\">"
                 << listaduplaenc_detail::xmlText(scene_.apartNote) << "</text>\n";
        }
        for (std::size_t k = 0; k < scene_.apart.size(); ++k) {
            drawBox(apart_[k], "elemento aparte",
                    " data-aparte=\"" + std::to_string(k) + "\"" + keyAttribute(scene_.apart[k]),
                    "#f4f4f4");
        }
        if (!scene_.note.empty()) {
            Drawn note = drawnBox(linesOf(scene_.note), 0);
            note.centre = noteAt_;
            out_ << "<g class=\"nota\">";
            text(note);
            out_ << "</g>\n";
        }
        legend();
        out_ << "</svg>\n";
    }

private:
    static std::string keyAttribute(listaduplaenc_detail::SvgBox const& b) {
        return b.hasKey ? " data-chave=\"" + listaduplaenc_detail::xmlText(b.key) + "\""
                        : std::string();
    }

    // Sizes every box, then places the circle, the header node in its
    // middle, the nodes apart below it and the legend under them.
    void layOut() {
        std::size_t const n = scene_.slots.size();
        double around = 0;
        double extent = 0;
        for (listaduplaenc_detail::SvgSlot const& slot : scene_.slots) {
            std::vector<std::string> lines;
            if (slot.elided) {
                lines = {"… " + std::to_string(slot.count) + " …", words_.elided};
            } else {
                lines = linesOf(slot.box.name);
                if (!slot.box.text.empty()) {
                    std::vector<std::string> const more = linesOf(slot.box.text);
                    lines.insert(lines.end(), more.begin(), more.end());
                }
            }
            slots_.push_back(drawnBox(lines, 44));
            around += std::max(slots_.back().width, slots_.back().height) + 36;
            extent = std::max(extent, std::max(slots_.back().width, slots_.back().height) / 2);
        }
        radius_ = std::max(150.0, around / (2 * kPi));
        extent_ = extent;
        header_ = drawnBox({words_.header}, 60);
        // With no element on the circle, only the header node or a note.
        double const outer = n == 0 ? 90 : radius_ + extent_ + 5 * kOrbitStep + kStub + 60;
        for (listaduplaenc_detail::SvgBox const& b : scene_.apart) {
            std::vector<std::string> lines = {b.name};
            if (!b.text.empty()) {
                std::vector<std::string> const more = linesOf(b.text);
                lines.insert(lines.end(), more.begin(), more.end());
            }
            apart_.push_back(drawnBox(lines, 44));
        }
        double rowWidth = 0;
        double rowHeight = 0;
        for (Drawn const& d : apart_) {
            rowWidth += d.width + 60;
            rowHeight = std::max(rowHeight, d.height);
        }
        // Wide enough for the widest line of the legend, the verdict and the
        // note above the nodes apart too.
        std::size_t widest =
            shownLength(listaduplaenc_detail::xmlText(scene_.prev + ": " + words_.insideArc));
        for (char const* line : {words_.broken, words_.named}) {
            widest = std::max(widest, shownLength(listaduplaenc_detail::xmlText(line)));
        }
        widest = std::max(widest, shownLength(listaduplaenc_detail::xmlText(scene_.verdict)));
        if (!apart_.empty()) {
            widest = std::max(widest, shownLength(listaduplaenc_detail::xmlText(scene_.apartNote)));
        }
        width_ =
            std::max({2 * outer, rowWidth + 60, static_cast<double>(widest) * kCharWidth + 80});
        double const top = scene_.verdict.empty() ? 10 : 34;
        centre_ = {width_ / 2, top + outer};
        for (std::size_t s = 0; s < n; ++s) {
            slots_[s].centre = polar(centre_, radius_, angleOf(s));
        }
        header_.centre = centre_;
        noteAt_ = {centre_.x, centre_.y + (n == 0 ? (scene_.header ? 70 : 0) : radius_ / 2)};
        double y = centre_.y + outer;
        if (!apart_.empty()) {
            y += 30;
            apartTop_ = y;
            double x = (width_ - rowWidth) / 2 + 30;
            for (Drawn& d : apart_) {
                d.centre = {x + d.width / 2, y + rowHeight / 2 + 20};
                x += d.width + 60;
            }
            y += rowHeight + 100;
        }
        legendTop_ = y;
        height_ = y + 6 * 18 + 10;
    }

    double angleOf(std::size_t s) const {
        // Slot 0 is at the top and the others follow clockwise at equal angles: of four, slot 1 is
        // on the right, 2 at the bottom and 3 on the left. There must be at least one slot, as the
        // count is the divisor.
        return -kPi / 2 + 2 * kPi * static_cast<double>(s) / static_cast<double>(slots_.size());
    }

    Drawn const& boxAt(listaduplaenc_detail::SvgSpot const& spot) const {
        switch (spot.kind) {
            case listaduplaenc_detail::SvgSpot::slot:
                return slots_[spot.index];
            case listaduplaenc_detail::SvgSpot::apart:
                return apart_[spot.index];
            default:
                return header_;
        }
    }

    void text(Drawn const& b) {
        // The first baseline is 4 of padding and three quarters of a line below the top, 15.25 in
        // all; the padding matches the 8 that drawnBox adds to the height.
        double y = b.centre.y - b.height / 2 + 4 + kLine * 0.75;
        out_ << "<text text-anchor=\"middle\">";
        for (std::size_t k = 0; k < b.lines.size(); ++k) {
            out_ << "<tspan x=\"" << num(b.centre.x) << "\" y=\"" << num(y) << "\""
                 << (k == 0 ? " font-weight=\"bold\"" : "") << ">" << b.lines[k] << "</tspan>";
            y += kLine;
        }
        out_ << "</text>";
    }

    // An empty `dashes` means a solid border. It must not be null, as its first character is read.
    void box(Drawn const& b, char const* fill, char const* dashes) {
        out_ << "<rect x=\"" << num(b.centre.x - b.width / 2) << "\" y=\""
             << num(b.centre.y - b.height / 2) << "\" width=\"" << num(b.width) << "\" height=\""
             << num(b.height) << "\" rx=\"5\" fill=\"" << fill << "\" stroke=\"" << kInk << "\"";
        if (dashes[0] != '\0') {
            out_ << " stroke-dasharray=\"" << dashes << "\"";
        }
        out_ << "/>";
        text(b);
    }

    void drawBox(Drawn const& b, char const* cls, std::string const& attributes, char const* fill) {
        out_ << "<g class=\"" << cls << "\"" << attributes << ">";
        if (!b.whole.empty()) {
            out_ << "<title>" << listaduplaenc_detail::xmlText(b.whole) << "</title>";
        }
        box(b, fill, "");
        out_ << "</g>\n";
    }

    // The path of a link between two places on the circle: out of the box,
    // along an orbit outside (next) or inside (prev) the circle, the further
    // out or in the longer the jump, and into the box it points at.
    Stroke orbit(std::size_t from, std::size_t to, bool outside) const {
        double const n = static_cast<double>(slots_.size());
        double const step = 2 * kPi / n;
        // Links leave and arrive this far to the side of a slot's own angle, so that an arriving
        // and a leaving link do not meet at one point. At 0.22 of a step, two such offsets still
        // leave over half a step for the arc between neighbours.
        double const delta = std::min(0.3, step * 0.22);
        double const a0 = angleOf(from);
        // The number of places travelled, clockwise outside and anticlockwise inside. Adding the
        // size before subtracting keeps the unsigned value from wrapping: from 3 to 0 among 4 is
        // (0 + 4 - 3) % 4 = 1. A link to its own slot would give 0 and an arc running backwards;
        // drawArrow sends those to loop().
        double const jump = outside
                                ? static_cast<double>((to + slots_.size() - from) % slots_.size())
                                : static_cast<double>((from + slots_.size() - to) % slots_.size());
        // Neighbours use level 0 and longer jumps 1 to 4, by their share of the ring. Among 8
        // slots, a jump of 2 gives 1 + floor(1) = 2 and one of 7 gives 1 + floor(3.5) = 4. Inside,
        // the radius never drops below 30, since large boxes could otherwise make it negative.
        double const level = jump <= 1 ? 0 : std::min(4.0, 1 + std::floor(jump * 4 / n));
        double const r = outside ? radius_ + extent_ + 10 + level * kOrbitStep
                                 : std::max(30.0, radius_ - extent_ - 10 - level * kOrbitStep);
        double const sign = outside ? 1 : -1;
        double const start = a0 + sign * delta;
        double const end = a0 + sign * (jump * step - delta);
        Point const p0 = polar(centre_, r, start);
        Point const p1 = polar(centre_, r, end);
        Point const s = edge(slots_[from], p0);
        Point const e = edge(slots_[to], p1);
        // SVG needs to be told when an arc spans more than half a turn. Among 8 slots, a jump of 5
        // spans about 3.93 - 0.35 = 3.58, over pi, so the flag is 1; a jump of 4 spans about 2.80
        // and gets 0. The flag after it is the turning direction, 1 for clockwise.
        bool const large = jump * step - 2 * delta > kPi;
        return {"M " + at(s) + " L " + at(p0) + " A " + num(r) + " " + num(r) + " 0 " +
                    (large ? "1" : "0") + " " + (outside ? "1" : "0") + " " + at(p1) + " L " +
                    at(e),
                p1, e};
    }

    // The direction a link leaves its box in when it goes nowhere drawn: out
    // of the circle for next, into it for prev (a little apart, so that both
    // of an element show); down and to a side for the header node and a node
    // apart.
    Point away(listaduplaenc_detail::SvgArrow const& a) const {
        bool const next = a.link == RingLink::next;
        if (a.from.kind == listaduplaenc_detail::SvgSpot::slot) {
            double const angle = angleOf(a.from.index) + (next ? 0.25 : kPi - 0.25);
            return polar({0, 0}, 1, angle);
        }
        if (a.from.kind == listaduplaenc_detail::SvgSpot::header) {
            return {0, 1};
        }
        return polar({0, 0}, 1, kPi / 2 + (next ? -0.5 : 0.5));
    }

    // A curve between two boxes that are not both on the circle, bent to the
    // left of its way, so that a next from A to B and a prev from B back to A
    // fall on either side; a prev bends further than a next, so that the two
    // links of one node to the same box do not cover each other either.
    Stroke bent(Drawn const& from, Drawn const& to, bool next) const {
        Point const s0 = from.centre;
        Point const e0 = to.centre;
        double const dx = e0.x - s0.x;
        double const dy = e0.y - s0.y;
        // At least 1, so that two boxes with the same centre do not cause a division by zero.
        double const length = std::max(1.0, std::sqrt(dx * dx + dy * dy));
        double const bend = next ? std::min(40.0, 0.2 * length) : std::min(70.0, 0.35 * length);
        // The control point is pushed off the middle at right angles to the way. From (0, 0) to
        // (200, 0), next bends by 40 to (100, 40) and prev by 70 to (100, 70), both below the
        // line. Going back, dx is negative and the bend falls on the other side.
        Point const mid = {(s0.x + e0.x) / 2 - dy / length * bend,
                           (s0.y + e0.y) / 2 + dx / length * bend};
        Point const s = edge(from, mid);
        Point const e = edge(to, mid);
        return {"M " + at(s) + " Q " + at(mid) + " " + at(e), mid, e};
    }

    // A loop from a box back to itself, outside the circle for next and
    // inside for prev (for a node apart: below it and above it).
    Stroke loop(listaduplaenc_detail::SvgArrow const& a) const {
        Drawn const& b = boxAt(a.from);
        bool const next = a.link == RingLink::next;
        double angle = next ? kPi / 2 : -kPi / 2;
        if (a.from.kind == listaduplaenc_detail::SvgSpot::slot) {
            angle = angleOf(a.from.index) + (next ? 0 : kPi);
        } else if (a.from.kind == listaduplaenc_detail::SvgSpot::header) {
            angle = kPi / 2;
        }
        double const reach = std::max(b.width, b.height) / 2 + 34;
        Point const c1 = polar(b.centre, reach, angle - 0.5);
        Point const c2 = polar(b.centre, reach, angle + 0.5);
        Point const e = edge(b, c2);
        return {"M " + at(edge(b, c1)) + " C " + at(c1) + " " + at(c2) + " " + at(e), c2, e};
    }

    static char const* widthOf(listaduplaenc_detail::SvgArrow const& a) {
        if (a.named) {
            return kNamedWidth;
        }
        return a.breaks ? kBrokenWidth : "1.4";
    }

    void drawArrow(listaduplaenc_detail::SvgArrow const& a) {
        bool const next = a.link == RingLink::next;
        Drawn const& from = boxAt(a.from);
        Stroke stroke;
        Point mark;
        bool const onCircle = a.from.kind == listaduplaenc_detail::SvgSpot::slot &&
                              a.to.kind == listaduplaenc_detail::SvgSpot::slot;
        bool const toBox = a.to.kind == listaduplaenc_detail::SvgSpot::slot ||
                           a.to.kind == listaduplaenc_detail::SvgSpot::apart ||
                           a.to.kind == listaduplaenc_detail::SvgSpot::header;
        if (toBox && a.from.kind == a.to.kind && a.from.index == a.to.index) {
            stroke = loop(a);
        } else if (onCircle) {
            stroke = orbit(a.from.index, a.to.index, next);
        } else if (toBox) {
            stroke = bent(from, boxAt(a.to), next);
        } else {
            Point const way = away(a);
            Point const start =
                edge(from, {from.centre.x + way.x * 1000, from.centre.y + way.y * 1000});
            mark = {start.x + way.x * kStub, start.y + way.y * kStub};
            stroke = {"M " + at(start) + " L " + at(mark), start, mark};
        }
        std::string const& d = stroke.d;
        char const* const colour = a.breaks ? kRed : kInk;
        if (a.changed) {
            out_ << "<path class=\"realce\" d=\"" << d << "\" fill=\"none\" stroke=\"" << kHighlight
                 << "\" stroke-width=\"9\" stroke-linecap=\"round\"/>\n";
        }
        out_ << "<path class=\"ligacao" << (a.breaks ? " quebrada" : "")
             << (a.changed ? " mudou" : "") << (a.named ? " nomeada" : "") << "\" data-de=\""
             << a.de << "\" data-ligacao=\"" << (next ? "next" : "prev") << "\" data-para=\""
             << a.para << "\" d=\"" << d << "\" fill=\"none\" stroke=\"" << colour
             << "\" stroke-width=\"" << widthOf(a) << "\""
             << (next ? "" : " stroke-dasharray=\"6 3\"") << "/>\n";
        arrowhead(stroke, colour, a.named ? 13 : 9);
        if (a.to.kind == listaduplaenc_detail::SvgSpot::null) {
            out_ << "<g class=\"marca nulo\"><circle cx=\"" << num(mark.x) << "\" cy=\""
                 << num(mark.y) << "\" r=\"3\" fill=\"" << kRed << "\"/><text x=\""
                 << num(mark.x + 5) << "\" y=\"" << num(mark.y + 12) << "\" fill=\"" << kRed
                 << "\" font-size=\"10\">" << listaduplaenc_detail::xmlText(words_.null)
                 << "</text></g>\n";
        } else if (a.to.kind == listaduplaenc_detail::SvgSpot::outside) {
            out_ << "<g class=\"marca fora\"><rect x=\"" << num(mark.x - 4) << "\" y=\""
                 << num(mark.y - 4) << "\" width=\"8\" height=\"8\" fill=\"none\" stroke=\"" << kRed
                 << "\" stroke-dasharray=\"2 1\"/><text x=\"" << num(mark.x + 6) << "\" y=\""
                 << num(mark.y + 13) << "\" fill=\"" << kRed << "\" font-size=\"10\">"
                 << listaduplaenc_detail::xmlText(words_.outside) << "</text></g>\n";
        }
    }

    // A filled triangle at the end of a stroke, pointing along its last
    // stretch: drawn, not a marker, so that a picture needs no ids and any
    // number of them can share a page.
    void arrowhead(Stroke const& stroke, char const* colour, double size) {
        double dx = stroke.end.x - stroke.before.x;
        double dy = stroke.end.y - stroke.before.y;
        // Never nought: the last stretch always leaves a box or ends at a mark.
        double const length = std::max(1e-9, std::sqrt(dx * dx + dy * dy));
        dx /= length;
        dy /= length;
        // The triangle's tip is the end of the stroke and its base lies `size` behind it, 0.8 *
        // size across: 7.2 for an ordinary link and 10.4 for a named one.
        Point const back = {stroke.end.x - dx * size, stroke.end.y - dy * size};
        Point const left = {back.x - dy * size * 0.4, back.y + dx * size * 0.4};
        Point const right = {back.x + dy * size * 0.4, back.y - dx * size * 0.4};
        out_ << "<path class=\"ponta\" d=\"M " << at(stroke.end) << " L " << at(left) << " L "
             << at(right) << " z\" fill=\"" << colour << "\"/>\n";
    }

    // One line of the legend: a short sample of the stroke, then its words.
    void legendLine(double& y, std::string const& sample, std::string const& words) {
        out_ << "<g class=\"legenda\"><path d=\"M 12 " << num(y - 4) << " L 52 " << num(y - 4)
             << "\" fill=\"none\" " << sample << "/><text x=\"60\" y=\"" << num(y) << "\">"
             << listaduplaenc_detail::xmlText(words) << "</text></g>\n";
        y += 18;
    }

    void legend() {
        bool broken = false;
        bool named = false;
        bool changed = false;
        for (listaduplaenc_detail::SvgArrow const& a : scene_.arrows) {
            broken = broken || a.breaks;
            named = named || a.named;
            changed = changed || a.changed;
        }
        double y = legendTop_;
        std::string const ink = std::string("stroke=\"") + kInk + "\" stroke-width=\"1.4\"";
        legendLine(y, ink, scene_.next + ": " + words_.outsideArc);
        legendLine(y, ink + " stroke-dasharray=\"6 3\"", scene_.prev + ": " + words_.insideArc);
        if (broken) {
            legendLine(y,
                       std::string("stroke=\"") + kRed + "\" stroke-width=\"" + kBrokenWidth + "\"",
                       words_.broken);
        }
        if (named) {
            legendLine(y,
                       std::string("stroke=\"") + kRed + "\" stroke-width=\"" + kNamedWidth + "\"",
                       words_.named);
        }
        if (changed) {
            legendLine(y,
                       std::string("stroke=\"") + kHighlight +
                           "\" stroke-width=\"9\" stroke-linecap=\"round\"",
                       words_.changed);
        }
    }

    std::ostream& out_;
    listaduplaenc_detail::SvgScene const& scene_;
    Labels words_;
    // slots_ and apart_ run parallel to scene_.slots and scene_.apart, and the indexes in a spot
    // count into them. boxAt returns references into them, so nothing may be appended once layOut
    // is done.
    std::vector<Drawn> slots_;
    std::vector<Drawn> apart_;
    Drawn header_;
    Point centre_;
    Point noteAt_;
    double radius_ = 0;
    double extent_ = 0;
    double width_ = 0;
    double height_ = 0;
    double apartTop_ = 0;
    double legendTop_ = 0;
};

// The links of the list's nodes, as the compiler sees them.
struct NodeLinks {
    static node const* next(node const* e) { return e->next; }
    static node const* prev(node const* e) { return e->prev; }
};

}  // namespace

namespace listaduplaenc_detail {

void writeSvgScene(std::ostream& out, SvgScene const& scene) {
    SvgWriter(out, scene).write();
}

}  // namespace listaduplaenc_detail

void writeSvg(std::ostream& out, ListaEnc const& list, Language language,
              SvgOptions const& options) {
    bool const pt = language == Language::portuguese;
    listaduplaenc_detail::SvgScene scene;
    scene.language = language;
    node const* const head = list.head;
    RingVerdict const verdict = ringVerdict(list);
    scene.verdict = verdictText(verdict, language);
    auto const text = [language](node const& e) {
        return listaduplaenc_detail::elementText(e, language);
    };
    auto const key = [](node const& e) { return std::to_string(e.key); };
    if (head == nullptr) {
        scene.note = pt ? "head: nulo\n(nunca preenchida)" : "head: null\n(never filled)";
        listaduplaenc_detail::Ring<node, NodeLinks> const none{nullptr, NodeLinks(), nullptr};
        listaduplaenc_detail::buildSvgScene<node>(scene, none, nullptr, verdict, options, text,
                                                  true, key);
    } else {
        scene.header = true;
        if (head->next == nullptr) {
            scene.note = pt ? "(esvaziada)" : "(emptied)";
        }
        node const* const first = head->next == head ? nullptr : head->next;
        listaduplaenc_detail::Ring<node, NodeLinks> const ring{first, NodeLinks(), head};
        listaduplaenc_detail::buildSvgScene<node>(scene, ring, head->next, verdict, options, text,
                                                  true, key);
    }
    listaduplaenc_detail::writeSvgScene(out, scene);
}

void writeSvg(std::ostream& out, ListaEnc const& list, Language language) {
    writeSvg(out, list, language, SvgOptions());
}

void writeSvg(std::ostream& out, ListaEnc const& list) {
    writeSvg(out, list, Language::english, SvgOptions());
}

bool writeSvgFile(std::string const& path, ListaEnc const& list, Language language,
                  SvgOptions const& options) {
    return listaduplaenc_detail::writeFile(
        path, [&](std::ostream& out) { writeSvg(out, list, language, options); });
}

LISTADUPLAENC_END_NAMESPACE
