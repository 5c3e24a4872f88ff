// ringProblem and writeDot, and their templates for a ring of one's own: every
// invariant broken in turn through the public links, sound rings in every
// state, and each picture's links read back and compared with the real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_hooks.h"
#include "allocations_seen.h"
#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"
#include "listaduplaenc_svg.h"
#include "ring_cases.h"
#include "ring_check.h"

namespace {

using listaduplaenc::Language;
using listaduplaenc::RingNames;
using listaduplaenc::ringProblem;
using listaduplaenc::ringProblemOf;
using listaduplaenc::writeDot;
using listaduplaenc::writeDotOf;
using ring_cases::BreakableList;
using ring_cases::BrokenCase;
using ring_cases::BrokenCaseNamed;
using ring_cases::BrokenCases;
using ring_cases::Keys;
using ring_cases::LinksOf;
using ring_cases::LinksOfList;
using ring_cases::NamedLinks;
using ring_cases::No;
using ring_cases::OwnRing;
using ring_cases::SoundCase;
using ring_cases::SoundCases;

// The word "valor" is part of the name made here, so a verdict reads "element 2 (valor 30)" from
// the overloads that take no RingNames. The `valor` lambdas further down return the digits alone,
// because there the word comes from the third field of RingNames.
std::string ValorName(No const& n) {
    return "valor " + std::to_string(n.valor);
}

// ---- Reading a picture ------------------------------------------------------

// The attributes between brackets: name=value, the value bare or quoted.
std::map<std::string, std::string> Attributes(std::string const& text) {
    // One name=value pair is taken per turn of the loop, and `i` stands at the start of a name
    // when a turn begins. There must be an equals sign in each pair and an end to each quoted
    // value, since neither search has a way out of malformed text.
    std::map<std::string, std::string> attributes;
    std::size_t i = 0;
    while (i < text.size()) {
        // With `label="next", color=red` the equals sign is at 5 and the opening quote at 6. The
        // quoted loop runs from 7 to the closing quote at 11, `i` moves to 12, and the comma and
        // space there take it to 14, where `color` starts.
        std::size_t const equals = text.find('=', i);
        std::string const name = text.substr(i, equals - i);
        std::string value;
        i = equals + 1;
        if (text[i] == '"') {
            for (++i; text[i] != '"'; ++i) {
                // A backslash and the character after it are both kept, and the second is not
                // tested, so an escaped quote does not end the value. The value therefore stays in
                // its DOT spelling, which is why the expected labels in the tests are written with
                // their escapes.
                if (text[i] == '\\') {
                    value += text[i++];
                }
                value += text[i];
            }
            ++i;
        } else {
            // The last bare value has no comma after it: std::min then turns npos into the end of
            // the text, so that `end - i` is the length of what is left.
            std::size_t const end = std::min(text.find(',', i), text.size());
            value = text.substr(i, end - i);
            i = end;
        }
        attributes[name] = value;
        // After the last pair `i` equals the size of the text. compare accepts that position and
        // sees an empty piece, which differs from the separator, so the loop ends there.
        if (text.compare(i, 2, ", ") == 0) {
            i += 2;
        }
    }
    return attributes;
}

// A picture read back: each edge in the form of LinksOf, each node's label as
// it stands in the DOT source, and the lines that are neither.
struct Picture {
    // One string a link, in the order drawn: "e2 -> e0 prev red thick" is the prev of e2, coloured
    // red and drawn with the wide pen. Tests compare the whole vector, so the order of the links
    // counts as well.
    std::vector<std::string> links;
    // From the node's name in the DOT source, such as e0 or null0, to its label with the escapes
    // left in.
    std::map<std::string, std::string> labels;
    // Tests expect this to be empty. A line that the reader does not understand, or a node
    // declared twice, thus fails a test instead of being passed over.
    std::vector<std::string> unread;
};

// `next` and `prev` are the names the links are drawn with; the links read
// back are called next and prev whatever their names.
Picture ReadPicture(std::string const& dot, std::string const& next = "next",
                    std::string const& prev = "prev") {
    // These lines are matched whole, so a change to the writer's fixed lines must be made here
    // too; otherwise the changed line lands in `unread` or is taken for a node.
    std::set<std::string> const frame = {"  rankdir=LR;",
                                         "  node [shape=box, fontname=\"Helvetica\"];",
                                         "  edge [fontname=\"Helvetica\", fontsize=10];", "}"};
    Picture picture;
    std::istringstream lines(dot);
    std::string line;
    // The opening line is dropped without a look, as the graph's name depends on which function
    // drew it. Tests that care compare the start of the DOT text themselves.
    std::getline(lines, line);  // digraph ... {
    while (std::getline(lines, line)) {
        // The first " [" is the one that opens the attributes, because the node names and the
        // arrow before it hold no bracket. A label with " [" in its text comes later and does not
        // disturb the split.
        std::size_t const open = line.find(" [");
        if (frame.count(line) != 0) {
            continue;
        }
        // The order of the tests matters: a line shorter than two characters fails the first
        // comparison, so `line.size() - 2` is not reached with a size that would wrap below zero.
        if (line.compare(0, 2, "  ") != 0 || open == std::string::npos ||
            line.compare(line.size() - 2, 2, "];") != 0) {
            picture.unread.push_back(line);
            continue;
        }
        // In `  e0 -> e1 [label="next"];` the bracket's space is at 10. The subject is the 8
        // characters from 2, "e0 -> e1"; the attributes begin at 12 and are 26 - 10 - 4 = 12
        // characters long, which leaves out the final `];`.
        std::string const subject = line.substr(2, open - 2);
        auto attributes = Attributes(line.substr(open + 2, line.size() - open - 4));
        std::size_t const arrow = subject.find(" -> ");
        if (arrow == std::string::npos) {
            // emplace keeps the first label when a name comes again, and the repeated line is
            // reported through `unread`. A node with no label at all is stored with an empty one,
            // since operator[] creates it, and fails where its label is compared.
            if (!picture.labels.emplace(subject, attributes["label"]).second) {
                picture.unread.push_back("declared again: " + line);
            }
            continue;
        }
        // The attributes each kind of link has; anything else is shown.
        std::string link = attributes["label"];
        // The expected label is the text as drawn, taken before `link` is overwritten on the next
        // step. With `next` given as "prox", a link labelled prox is expected to keep that label
        // while being read back as next.
        std::map<std::string, std::string> expected = {{"label", link}};
        // A label that is neither of the two names is kept behind the word "unnamed", so it cannot
        // equal any link a test expects.
        link = link == next ? "next" : link == prev ? "prev" : "unnamed " + link;
        if (link == "prev") {
            expected["style"] = "dashed";
            expected["constraint"] = "false";
        }
        // Only the presence of a colour is looked at here. Its value is checked by the comparison
        // of the whole maps below, so a link in another colour reads as red "with other
        // attributes" and fails with its line shown.
        bool const red = attributes.count("color") != 0;
        if (red) {
            link += " red";
            expected["color"] = "red";
            expected["fontcolor"] = "red";
        }
        if (attributes.count("penwidth") != 0) {
            link += " thick";
            expected["penwidth"] = "3";
        }
        // The maps must be equal both ways: a missing dashed style on a prev, a pen width other
        // than 3 and an attribute that nobody expects all make the link's text differ from the
        // expected one.
        if (attributes != expected) {
            link += " with other attributes: " + line;
        }
        picture.links.push_back(subject + " " + link);
    }
    return picture;
}

// What `dot -Tplain` made of a picture: its exit status and what it wrote to
// standard error.
struct DotResult {
    // What std::system returned, not decoded further: the tests compare it with 0 alone.
    int status = -1;
    std::string errors;
    std::string output;
};

// Graphviz's dot as found when the tests were configured, or empty.
#ifdef LISTADUPLAENC_DOT
constexpr char kDot[] = LISTADUPLAENC_DOT;
#else
constexpr char kDot[] = "";
#endif

// ExpectGraphvizReads quietly does nothing when this is false, so the tests that use it still
// check the DOT text with ReadPicture. The test about ampersands has nothing to check without
// Graphviz and is skipped.
bool HaveDot() {
    return kDot[0] != '\0';
}

// Binary mode keeps line endings as they are in the file, so the result can be compared byte for
// byte with what a string stream received. A file that cannot be opened gives an empty string, the
// same as an empty file.
std::string ReadFile(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own for one test, removed with everything in it.
class ScratchFolder {
public:
    // create_directory returns true only for the call that made the folder. If the name is already
    // taken it returns false and another number is tried, so two tests running at once do not
    // share a folder. Other errors are thrown, which keeps the loop from running on without end.
    ScratchFolder() {
        auto const base = std::filesystem::temp_directory_path();
        std::random_device random;
        for (;;) {
            path_ = base / ("listaduplaenc-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) {
                break;
            }
        }
    }
    // The overload with an error_code is used so that a file that cannot be removed does not throw
    // out of the destructor; the folder is then left behind and the test's result stands.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would remove the
    // folder under the other.
    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;
    std::filesystem::path const& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Input, output and errors go through three files in a folder that lives as long as this call.
// Both results are read into strings before the return, since the folder and its files are gone
// after it.
DotResult RunDot(std::string const& source) {
    ScratchFolder folder;
    auto const in = folder.path() / "in.dot";
    auto const out = folder.path() / "out.txt";
    auto const err = folder.path() / "err.txt";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before dot is started; a named stream would still hold the text in its buffer.
    std::ofstream(in, std::ios::binary) << source;
    // The paths are quoted for the shell because the temporary folder's path may have spaces in
    // it. The two redirections keep the drawing apart from the warnings, so that a test can
    // require the second file to be empty.
    std::string const command = std::string(kDot) + " -Tplain \"" + in.string() + "\" >\"" +
                                out.string() + "\" 2>\"" + err.string() + "\"";
    DotResult result;
    result.status = std::system(command.c_str());
    result.errors = ReadFile(err);
    result.output = ReadFile(out);
    return result;
}

// The label of each node as Graphviz drew it, from `dot -Tplain`: entities
// read, the label as it stands between its quotes there (a line break as
// `\n`, a quote as `\"`) when it is not one word.
std::map<std::string, std::string> DrawnLabels(std::string const& plain) {
    // A node's line in the plain format is the word node, its name, four numbers and then its
    // label, followed by style fields that are not read. Lines of other kinds, such as edges, are
    // passed over.
    std::map<std::string, std::string> labels;
    std::istringstream lines(plain);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind;
        std::string name;
        std::string number;
        fields >> kind >> name;
        if (kind != "node") {
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            fields >> number;  // the position and the size
        }
        // The quote can only be seen by peek once the space before the label is skipped. Formatted
        // reads stop at a space, so a quoted label has to be read a character at a time.
        fields >> std::ws;
        std::string label;
        if (fields.peek() == '"') {
            fields.get();
            // `c` is read anew before the test for a quote. After a backslash the inner get has
            // already taken the next character, so in `\"` the quote is added to the label and the
            // loop goes on; a lone quote ends it.
            for (char c = '\0'; fields.get(c) && c != '"';) {
                label += c;
                if (c == '\\' && fields.get(c)) {
                    label += c;
                }
            }
        } else {
            fields >> label;
        }
        labels[name] = label;
    }
    return labels;
}

// Graphviz, where it is installed, reads the picture without a word.
void ExpectGraphvizReads(std::string const& dot) {
    // Standard error must be empty as well as the status zero, because dot can warn about a label
    // or an attribute and still succeed.
    if (HaveDot()) {
        DotResult const read = RunDot(dot);
        EXPECT_EQ(read.status, 0);
        EXPECT_EQ(read.errors, "");
    }
}

// Leaves the language out, so what it returns is the default picture. ExpectPictureOf relies on
// that to check that the default is English.
std::string DotOf(ListaEnc const& list) {
    std::ostringstream out;
    writeDot(out, list);
    return out.str();
}

// Everything a picture of a list must be: exactly the links of the list with
// the named one thick, element boxes that show each element, a box of the
// right kind for null and for nodes outside the ring, and DOT that Graphviz
// reads without a word.
// The labels of a picture in each language.
struct PictureWords {
    // The values are spelled as in the DOT source, with a line break as a backslash and an n,
    // because ReadPicture does not decode the labels it returns.
    char const* header;
    char const* key;
    char const* null;
    // For the box named exactly "null". Boxes whose names only begin so, such as null0, carry the
    // plain word of the field before.
    char const* emptied;
    char const* outside;
    // For the single box named "head", which stands alone in its picture with no link to or from
    // it.
    char const* neverFilled;
};

PictureWords WordsIn(Language language) {
    if (language == Language::portuguese) {
        return {"cabeça",         "chave",
                "nulo",           "nulo\\n(esvaziada)",
                "fora\\ndo anel", "head: nulo\\n(nunca preenchida)"};
    }
    return {"header",
            "key",
            "null",
            "null\\n(emptied)",
            "outside\\nthe ring",
            "head: null\\n(never filled)"};
}

// Draws the list, reads the picture back and compares it with the real pointers, then checks nodes
// against links in both directions. `thick` names the links that the verdict blames, as in "e2
// prev + e0 next", and is empty for a sound list.
void ExpectPictureOf(ListaEnc const& list, std::string const& thick,
                     Language language = Language::english) {
    std::ostringstream out;
    listaduplaenc::writeDot(out, list, language);
    std::string const dot = out.str();
    if (language == Language::english) {
        // Compared as whole texts, so this also shows that drawing the same list twice gives the
        // same bytes.
        EXPECT_EQ(dot, DotOf(list)) << "English is what writeDot draws by default";
    }
    PictureWords const words = WordsIn(language);
    Picture const picture = ReadPicture(dot);
    // The expected links are worked out from the list's own pointers and not from the writer's
    // output. The DOT text goes with the failure, since the two vectors alone do not show which
    // line was wrong.
    EXPECT_EQ(picture.links, LinksOfList(list, thick)) << dot;
    EXPECT_EQ(picture.unread, std::vector<std::string>()) << dot;
    EXPECT_EQ(dot.rfind("digraph ListaEnc {\n", 0), 0U);
    std::set<std::string> named;
    // A link such as "e0 -> e1 next red" splits at its spaces into tail, arrow and head; the words
    // after those are not needed here.
    for (std::string const& link : picture.links) {
        std::istringstream linkWords(link);
        std::string tail;
        std::string arrow;
        std::string head;
        linkWords >> tail >> arrow >> head;
        named.insert(tail);
        named.insert(head);
    }
    for (auto const& [name, label] : picture.labels) {
        SCOPED_TRACE(name);
        if (name[0] == 'e') {
            // The number in a box's name is the count of steps along `next` from the first
            // element, so e2 is two steps on. This relies on the picture numbering elements in
            // walking order, and on each numbered element being reached before the walk breaks
            // off.
            node const* e = list.head->next;
            std::size_t const i = std::stoul(name.substr(1));
            for (std::size_t k = 0; k < i; ++k) {
                e = e->next;
            }
            // The element's text goes into the expected label unescaped. Lists given to this
            // function must therefore hold texts that need no escaping; the tests of LabelOfText
            // cover the others.
            EXPECT_EQ(label, std::to_string(i) + "\\n" + words.key + " " + std::to_string(e->key) +
                                 "\\n\\\"" + e->info + "\\\"");
        } else if (name.rfind("null", 0) == 0) {
            // The exact name is tested, not the prefix: "null" is the box of an emptied list, and
            // the numbered ones belong to links that are null in a ring that still has elements.
            EXPECT_EQ(label, name == "null" ? words.emptied : words.null);
        } else if (name.rfind("outside", 0) == 0) {
            EXPECT_EQ(label, words.outside);
        } else if (name == "head") {
            EXPECT_EQ(label, words.neverFilled);
        } else {
            EXPECT_EQ(name, "header");
            EXPECT_EQ(label, words.header);
        }
        // A declared box that no link touches would be a stray. The exception is the box of a list
        // never filled, which has no links to be reached by.
        EXPECT_TRUE(named.count(name) != 0 || name == "head") << "a node no link reaches";
    }
    // The other direction: Graphviz silently makes a box for a name that is used in a link and not
    // declared, with the name as its label, so a missing declaration would not show up as an error
    // there.
    for (std::string const& name : named) {
        EXPECT_EQ(picture.labels.count(name), 1U) << name << " is not declared";
    }
    ExpectGraphvizReads(dot);
}

// ---- Broken rings -----------------------------------------------------------

TEST(RingProblemTest, NamesTheFirstBrokenLinkAndWhereItPoints) {
    // A new ring is built for each case, so the links broken for one case do not carry over to the
    // next.
    for (BrokenCase const& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        BreakableList broken(c.keys);
        c.breakLinks(broken);
        EXPECT_EQ(ringProblem(broken.list), c.problem);
    }
}

// Where `link` of `from` really points, as a verdict must say it.
template <class Node>
void ExpectTargetIsReal(listaduplaenc::RingLinkOf<Node> const& named, Node* Node::*next,
                        Node* Node::*prev, std::vector<Node*> const& elements, Node const* header) {
    using listaduplaenc::RingLink;
    using listaduplaenc::RingPlace;
    // The members are reached through pointers to members, so the same check serves any node type,
    // whatever its links are called. The pointer is read again here, independently of what the
    // verdict stored.
    Node const* const to =
        named.link == RingLink::next ? named.element->*next : named.element->*prev;
    EXPECT_EQ(named.target.node, to);
    // An address is enough to find the element, as `elements` holds each one once; nothing is read
    // through `to`, which may point outside the ring.
    auto const at = std::find(elements.begin(), elements.end(), to);
    // Null is tested first, so a null link is not taken for the header node even if `header` is
    // null too. What is neither of these nor among the elements counts as outside, including a
    // node that was unlinked but still exists.
    RingPlace const place = to == nullptr                   ? RingPlace::null
                            : to == header && to != nullptr ? RingPlace::header
                            : at != elements.end()          ? RingPlace::element
                                                            : RingPlace::outside;
    EXPECT_EQ(named.target.place, place);
    // The position has a meaning only for an element, so it is not compared for the other three
    // places.
    if (place == RingPlace::element) {
        EXPECT_EQ(named.target.position, std::size_t(at - elements.begin()));
    }
}

// The elements along next from the first, each once, as the test sees them.
std::vector<node*> Reached(ListaEnc const& list) {
    // The walk ends at null, at the header node or at an element already met, so it also ends on a
    // loop that misses the first element: for 0, 1, 2 and back to 1 it returns three elements. The
    // search makes it quadratic, which suits the short rings of the cases. The list must have a
    // header node.
    std::vector<node*> reached;
    for (node* e = list.head->next; e != nullptr && e != list.head &&
                                    std::find(reached.begin(), reached.end(), e) == reached.end();
         e = e->next) {
        reached.push_back(e);
    }
    return reached;
}

// The verdict as data says what the message says: the links it names are
// those drawn thick, each one's element sits at its position, its target is
// where the link really points, and the partner of a disagreement is the
// other link of the node the named link points at.
TEST(RingVerdictTest, NamesTheSameLinksAsTheMessageAndThePicture) {
    using listaduplaenc::RingFault;
    using listaduplaenc::RingLink;
    for (BrokenCase const& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        BreakableList broken(c.keys);
        c.breakLinks(broken);
        listaduplaenc::RingVerdict const verdict = listaduplaenc::ringVerdict(broken.list);
        EXPECT_FALSE(verdict.sound());
        EXPECT_EQ(listaduplaenc::verdictText(verdict, Language::english), c.problem);
        // Here the header's next is the header itself, so there are no elements: Reached would
        // return nothing and positions would have no meaning. The link is checked against the
        // header node and the rest is passed over.
        if (verdict.fault == RingFault::headerItself) {
            EXPECT_EQ(verdict.link.element, broken.header);
            EXPECT_EQ(std::string(c.thick), "header next");
            continue;
        }
        std::vector<node*> const reached = Reached(broken.list);
        // Gives "e2 prev" and the like, the form into which NamedLinks splits the `thick` text of
        // the case, so that both sides can be compared as sets.
        auto const nameOf = [](listaduplaenc::RingLinkOf<node> const& named) {
            return "e" + std::to_string(named.position) +
                   (named.link == RingLink::next ? " next" : " prev");
        };
        std::set<std::string> named = {nameOf(verdict.link)};
        // ASSERT, not EXPECT, because the next step indexes with this position and must not run
        // with one that is out of range.
        ASSERT_LT(verdict.link.position, reached.size());
        EXPECT_EQ(verdict.link.element, reached[verdict.link.position]);
        ExpectTargetIsReal<node>(verdict.link, &node::next, &node::prev, reached, broken.header);
        // Say element 2's prev is element 0 while element 0's next is element 1. The link is e2
        // prev and its target e0; the partner must then be e0's other link, next, and must lead
        // somewhere other than back to element 2.
        if (verdict.fault == RingFault::disagrees) {
            EXPECT_EQ(verdict.partner.element, verdict.link.target.node);
            EXPECT_NE(verdict.partner.link, verdict.link.link);
            EXPECT_NE(verdict.partner.target.node, verdict.link.element);
        }
        // These are the two kinds whose words tell of a second link. For the others nothing is
        // asked of the partner's target.
        if (verdict.fault == RingFault::disagrees || verdict.fault == RingFault::notTheLast) {
            ExpectTargetIsReal<node>(verdict.partner, &node::next, &node::prev, reached,
                                     broken.header);
        }
        // A partner that belongs to a node outside the ring has no position and no box of its own
        // number, so it adds no name: such a case has a single thick link, as in "e1 prev".
        if (verdict.partnerInRing) {
            ASSERT_LT(verdict.partner.position, reached.size());
            EXPECT_EQ(verdict.partner.element, reached[verdict.partner.position]);
            named.insert(nameOf(verdict.partner));
        }
        // Equality of sets fails both for a link that the picture draws thick and the verdict does
        // not name, and for the reverse.
        EXPECT_EQ(named, NamedLinks(c.thick));
    }
}

// The one escaper, byte by byte, as a terminal line and as a quoted text
// show it: valid printable UTF-8 of each length kept, each form that is not
// UTF-8 (a lone continuation, overlong forms, a surrogate, past U+10FFFF, a
// sequence cut short or by another lead) and every control (C0, DEL, C1) in
// octal; the quoted text escapes its quotes, backslashes, line feeds and tabs
// as C does, the terminal line keeps them but the line feed; `&`, `<` and
// `>` are themselves in both.
TEST(EscaperTest, EveryKindOfByteAsATerminalAndAQuotedTextShowIt) {
    // `terminal` and `quoted` are the two expected spellings of the same bytes. They are written
    // as raw strings where the backslashes are part of the result, and as ordinary ones where real
    // UTF-8 bytes must appear.
    struct Case {
        std::string text;
        char const* terminal;
        char const* quoted;
    };
    // In the case with two leads in a row, \xc3\xc3\xa7, the first byte has no continuation and
    // becomes \303, and reading resumes at the very next byte, so the valid pair after it is kept.
    // The text that starts with a zero byte needs its length of 5, or the string would end before
    // it began.
    Case const cases[] = {
        {"plain ASCII ~", "plain ASCII ~", R"("plain ASCII ~")"},
        {"\xc3\xa7 \xe2\x82\xac \xf0\x9f\x99\x82", "\xc3\xa7 \xe2\x82\xac \xf0\x9f\x99\x82",
         "\"\xc3\xa7 \xe2\x82\xac \xf0\x9f\x99\x82\""},
        {"\x80|\xbf", R"(\200|\277)", R"("\200|\277")"},
        {"\xc0\xaf|\xc1\xbf|\xe0\x80\xaf|\xf0\x80\x80\xaf",
         R"(\300\257|\301\277|\340\200\257|\360\200\200\257)",
         R"("\300\257|\301\277|\340\200\257|\360\200\200\257")"},
        {"\xed\xa0\x80|\xf4\x90\x80\x80|\xf5\x80", R"(\355\240\200|\364\220\200\200|\365\200)",
         R"("\355\240\200|\364\220\200\200|\365\200")"},
        {"\xe2\x82|\xc3\xc3\xa7", "\\342\\202|\\303\xc3\xa7", "\"\\342\\202|\\303\xc3\xa7\""},
        {"& &amp; < > '", "& &amp; < > '", R"("& &amp; < > '")"},
        {"\"q\" \\ \t", "\"q\" \\ \t", R"("\"q\" \\ \t")"},
        {"a\nb\rc", R"(a\012b\015c)", R"("a\nb\015c")"},
        {std::string("\0\x01\x1b\x1f\x7f", 5), R"(\000\001\033\037\177)",
         R"("\000\001\033\037\177")"},
        {"\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\\302\\200\\302\\233\\302\\237\xc2\xa0",
         "\"\\302\\200\\302\\233\\302\\237\xc2\xa0\""},
        {"\xef\xbf\xbd\xef\xbf\xbe", "\xef\xbf\xbd\xef\xbf\xbe", "\"\xef\xbf\xbd\xef\xbf\xbe\""},
        {"", "", R"("")"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(listaduplaenc::terminalText(c.text), c.terminal);
        EXPECT_EQ(listaduplaenc::quotedText(c.text), c.quoted);
    }
}

// Each verdict's kind is the one its words tell, every kind is met by some
// broken ring, and a sound state is none. Only the kinds that name an
// element's link draw it thick: a verdict of none or of the header node
// names no element's link, whatever its fields hold, in any picture.
TEST(RingVerdictTest, ClassifiesEveryKindOfFaultAsItsWordsDo) {
    using listaduplaenc::RingFault;
    using listaduplaenc::RingLink;
    // The kind a message tells, from the words that only that kind uses.
    auto const told = [](std::string const& problem) {
        // The order of these tests matters. A message of the kind notTheLast also contains ",
        // whose ", so it must be recognised by its own phrase before that one is looked for, or it
        // would be told as a disagreement.
        if (problem.find("the header node itself") != std::string::npos) {
            return RingFault::headerItself;
        }
        if (problem.find("never comes back to element 0") != std::string::npos) {
            return RingFault::leadsBack;
        }
        if (problem.find(", not the last element, ") != std::string::npos) {
            return RingFault::notTheLast;
        }
        if (problem.find(", but element ") != std::string::npos ||
            problem.find(", whose ") != std::string::npos) {
            return RingFault::disagrees;
        }
        // What is left are the messages of a link that is null or leads to the header node, which
        // have no phrase beyond naming the target.
        return RingFault::endsAt;
    };
    // Collects the kinds met so that the comparison after the loop fails if the table of cases
    // loses its last example of one of them.
    std::set<RingFault> met;
    for (BrokenCase const& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        BreakableList broken(c.keys);
        c.breakLinks(broken);
        listaduplaenc::RingVerdict const verdict = listaduplaenc::ringVerdict(broken.list);
        EXPECT_EQ(verdict.fault, told(c.problem));
        // Checked as an equivalence: the two kinds on the left must have null or the header node
        // as the target, and a verdict of any other kind must not.
        EXPECT_EQ(verdict.fault == RingFault::endsAt || verdict.fault == RingFault::headerItself,
                  verdict.link.target.place == listaduplaenc::RingPlace::null ||
                      verdict.link.target.place == listaduplaenc::RingPlace::header);
        met.insert(verdict.fault);
    }
    EXPECT_EQ(met,
              (std::set<RingFault>{RingFault::headerItself, RingFault::endsAt, RingFault::leadsBack,
                                   RingFault::disagrees, RingFault::notTheLast}));
    for (ring_cases::SoundCase const& c : ring_cases::SoundCases()) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        c.reach(list);
        EXPECT_EQ(listaduplaenc::ringVerdict(list).fault, RingFault::none);
    }
    // A verdict whose link and partner are element 0's next and element 1's
    // prev, of each kind: it names them only when its kind names a link.
    ListaEnc list;
    AppendKeys(list, {1, 2});
    node const* const e0 = list.head->next;
    node const* const e1 = e0->next;
    for (RingFault const fault :
         {RingFault::none, RingFault::headerItself, RingFault::endsAt, RingFault::leadsBack,
          RingFault::disagrees, RingFault::notTheLast}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Filled in by hand with the same two links for each kind, so the kind is the one thing
        // that can change the answers of isNamed.
        listaduplaenc::RingVerdict verdict;
        verdict.fault = fault;
        verdict.link.element = e0;
        verdict.link.link = RingLink::next;
        verdict.partner.element = e1;
        verdict.partner.link = RingLink::prev;
        verdict.partnerInRing = true;
        bool const names = fault != RingFault::none && fault != RingFault::headerItself;
        EXPECT_EQ(listaduplaenc_detail::isNamed(verdict, e0, RingLink::next), names);
        EXPECT_EQ(listaduplaenc_detail::isNamed(verdict, e1, RingLink::prev), names);
        // Element 0 is in the verdict, but with its next. This shows that the element and the link
        // must both match for a link to be drawn thick.
        EXPECT_FALSE(listaduplaenc_detail::isNamed(verdict, e0, RingLink::prev));
    }
}

// Each kind of fault and each way of naming a target, in Portuguese.
TEST(RingProblemTest, SaysTheSameInPortuguese) {
    struct Case {
        char const* brokenCase;  // the name of one of BrokenCases()
        char const* texto;
    };
    Case const cases[] = {
        {"the header's next is the header", "o next da cabeça é a própria cabeça"},
        {"a next is null", "elemento 2 (chave 3): o next é nulo"},
        {"the first element's prev is the header", "elemento 0 (chave 1): o prev é a cabeça"},
        {"the walk along next loops back without the first element",
         "elemento 3 (chave 4): o next é o elemento 1 (chave 2), um elemento anterior, então, "
         "seguindo o next, nunca se volta ao elemento 0"},
        {"an element is its own next",
         "elemento 2 (chave 3): o next é o próprio elemento 2 (chave 3), então, seguindo o next, "
         "nunca se volta ao elemento 0"},
        {"an unlinked element is still the prev of the element after it",
         "elemento 0 (chave 10): o next é o elemento 1 (chave 30), mas o prev do elemento 1 é um "
         "nó fora do anel"},
        {"a prev points at an earlier element",
         "elemento 2 (chave 3): o prev é o elemento 0 (chave 1), mas o next do elemento 0 é o "
         "elemento 1 (chave 2)"},
        {"the last element's prev leaves the ring",
         "elemento 3 (chave 4): o prev é um nó fora do anel, cujo next é um nó fora do anel"},
        {"the first element's prev is outside, and links back to it",
         "elemento 0 (chave 1): o prev é um nó fora do anel, não o último elemento, o elemento 3 "
         "(chave 4), cujo next é o elemento 0"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.brokenCase);
        // The table here holds only the name and the Portuguese words; keys and damage come from
        // the shared case, so the names must match those in BrokenCases exactly. The English words
        // are checked on the same ring to tie the two texts together.
        BrokenCase const& broken = BrokenCaseNamed(c.brokenCase);
        BreakableList list(broken.keys);
        broken.breakLinks(list);
        EXPECT_EQ(ringProblem(list.list, Language::portuguese), c.texto);
        EXPECT_EQ(ringProblem(list.list, Language::english), broken.problem);
        EXPECT_EQ(
            listaduplaenc::verdictText(listaduplaenc::ringVerdict(list.list), Language::portuguese),
            c.texto);
    }
}

TEST(WriteDotTest, DrawsEveryLinkOfABrokenRingToItsRealTarget) {
    for (BrokenCase const& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        for (Language const language : {Language::english, Language::portuguese}) {
            BreakableList broken(c.keys);
            c.breakLinks(broken);
            ExpectPictureOf(broken.list, c.thick, language);
        }
    }
}

TEST(WriteDotTest, DrawsEveryElementOfARingWithOneWrongPrev) {
    BreakableList broken({1, 2, 3, 4});
    // Only this link is changed: element 1's next still leads to element 2, and element 0's next
    // to element 1. A picture that stopped at the first disagreement would lose e3, which the walk
    // along next still reaches.
    broken.nodes[2]->prev = broken.nodes[0];
    Picture const picture = ReadPicture(DotOf(broken.list));
    for (char const* element : {"e0", "e1", "e2", "e3"}) {
        EXPECT_EQ(picture.labels.count(element), 1U) << element;
    }
    std::vector<std::string> red;
    std::copy_if(picture.links.begin(), picture.links.end(), std::back_inserter(red),
                 [](std::string const& link) { return link.find(" red") != std::string::npos; });
    // e1's next is red because e2's prev no longer answers it, and e2's prev is red and thick
    // because it is the link blamed. e0's next, the partner in the verdict, is not here: e1's prev
    // answers it, so it is not red.
    EXPECT_EQ(red, (std::vector<std::string>{"e1 -> e2 next red", "e2 -> e0 prev red thick"}));
}

// ---- Sound rings ------------------------------------------------------------

TEST(RingProblemTest, FindsNothingWrongWithASoundList) {
    for (SoundCase const& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        c.reach(list);
        // Both ways of asking are tried: the library's text and the assertion that the other tests
        // use.
        EXPECT_EQ(ringProblem(list), "");
        EXPECT_TRUE(RingIsSound(list));
    }
}

TEST(RingVerdictTest, ASoundListHasASoundVerdictAndNoWords) {
    for (SoundCase const& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        c.reach(list);
        listaduplaenc::RingVerdict const verdict = listaduplaenc::ringVerdict(list);
        EXPECT_TRUE(verdict.sound());
        // No words in Portuguese either: a sound verdict must not be turned into a sentence that
        // says all is well, because callers take an empty text as the sign of a sound ring.
        EXPECT_EQ(listaduplaenc::verdictText(verdict, Language::portuguese), "");
        EXPECT_EQ(ringProblem(list, Language::portuguese), "");
    }
}

// Checking a sound ring allocates nothing, so that it costs no more than a
// walk and can run before every operation of a checked build.
using InspectAllocationTest = AllocationTest;

TEST_F(InspectAllocationTest, RingProblemAllocatesNothingOnASoundList) {
    for (SoundCase const& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        c.reach(list);
        // Opened after the list has been built, so that its own blocks are not counted. The
        // expectations up to the count are inside the scope as well, which works because they
        // allocate nothing when they pass.
        alloc::Scope scope;
        EXPECT_EQ(ringProblem(list), "");
        EXPECT_EQ(ringProblem(list, Language::portuguese), "");
        EXPECT_TRUE(listaduplaenc::ringVerdict(list).sound());
        EXPECT_EQ(scope.allocations(), 0);
    }
}

TEST(RingProblemTest, FindsNothingWrongAfterLimparNorWithTheDetachedElementsGone) {
    ListaEnc list;
    AppendKeys(list, {1, 2, 3});
    // Kept before limpar, after which the list has no way to its former elements. limpar detaches
    // them without releasing them, so the test has to do it.
    node* detached = list.head->next;
    list.limpar();
    EXPECT_EQ(ringProblem(list), "");
    // The second check runs with the elements gone, so it would read released memory if the
    // emptied list still led to one of them.
    ReleaseDetachedRing(detached);
    EXPECT_EQ(ringProblem(list), "") << "the emptied list reaches none of them";
}

TEST(WriteDotTest, DrawsEverySoundStateWithEachLinkOnceAndNoneRed) {
    for (SoundCase const& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        for (Language const language : {Language::english, Language::portuguese}) {
            ListaEnc list;
            c.reach(list);
            ExpectPictureOf(list, "", language);
        }
    }
}

// Rings long enough that a walk costing more than linear time would not end
// within the test's time limit, broken far from the first element.
TEST(RingProblemTest, AnswersInLinearTimeForLongRings) {
    // Comparing each element with all those before it would take about 5,000,000,000 steps at this
    // length, while a linear walk takes some 100,000.
    constexpr int kLength = 100000;
    ListaEnc list;
    // The list makes its header node and first element itself; the others are linked by hand, so
    // the time to build the ring does not depend on how inserir finds its place.
    list.inserir(0, "0");
    std::vector<node*> nodes = {list.head->next};
    for (int key = 1; key < kLength; ++key) {
        node* e = new node();
        e->key = key;
        // The link back and the link forward are set together for each element. The two that close
        // the ring are left for after the loop, so the ring must not be checked before then.
        e->prev = nodes.back();
        nodes.back()->next = e;
        nodes.push_back(e);
    }
    nodes.back()->next = nodes.front();
    nodes.front()->prev = nodes.back();
    EXPECT_EQ(ringProblem(list), "");

    // The last element now leads to element 100000 / 2 = 50000. The walk goes round the second
    // half without meeting element 0 again, so comparing with the first element alone would not
    // end it.
    nodes.back()->next = nodes[kLength / 2];
    EXPECT_EQ(ringProblem(list),
              "element 99999 (key 99999): next is element 50000 (key 50000), an earlier "
              "element, so the walk along next never comes back to element 0");
    std::ostringstream dot;
    writeDot(dot, list);
    EXPECT_NE(dot.str().find("  e99999 -> e50000 [label=\"next\", color=red, fontcolor=red, "
                             "penwidth=3];\n"),
              std::string::npos);
    // Closed again so that the next damage is the only one, since the verdict names the first
    // broken link.
    nodes.back()->next = nodes.front();

    // Element 99990's prev now leads to element 99998, whose next is element 99999. Every next is
    // sound, so the fault can only be found by comparing prev links, near the end of the ring.
    nodes[kLength - 10]->prev = nodes[kLength - 2];
    EXPECT_EQ(ringProblem(list),
              "element 99990 (key 99990): prev is element 99998 (key 99998), but element 99998's "
              "next is element 99999 (key 99999)");
    // The proper neighbour of 99990 is 99989, at kLength - 11. The ring is whole again when the
    // list goes out of scope.
    nodes[kLength - 10]->prev = nodes[kLength - 11];
}

// ---- A ring of one's own ----------------------------------------------------

TEST(RingProblemOfTest, ChecksAStructWithItsOwnMemberNames) {
    struct Case {
        char const* name;
        Keys values;
        // Given the ring by reference, it changes links in place; the sound cases pass a function
        // that does nothing.
        std::function<void(OwnRing&)> breakLinks;
        char const* problem;  // without a name for the elements
        char const* named;    // with ValorName
        char const* thick;
    };
    // In the case of a prev that points at another element, `r.nodes.data()` is the address of
    // node 0. Node 0's next is still node 1, so the two links named are e2 prev and e0 next, both
    // in the text and in `thick`.
    Case const cases[] = {
        {"empty", {}, [](OwnRing&) {}, "", "", ""},
        {"one element", {10}, [](OwnRing&) {}, "", "", ""},
        {"two elements", {10, 20}, [](OwnRing&) {}, "", "", ""},
        {"four elements", {10, 20, 30, 40}, [](OwnRing&) {}, "", "", ""},
        {"a prev is null",
         {10, 20, 30, 40},
         [](OwnRing& r) { r.nodes[2].ant = nullptr; },
         "element 2: prev is null",
         "element 2 (valor 30): prev is null",
         "e2 prev"},
        {"a next is null",
         {10, 20, 30},
         [](OwnRing& r) { r.nodes[1].prox = nullptr; },
         "element 1: next is null",
         "element 1 (valor 20): next is null",
         "e1 next"},
        {"a prev points at another element",
         {10, 20, 30, 40},
         [](OwnRing& r) { r.nodes[2].ant = r.nodes.data(); },
         "element 2: prev is element 0, but element 0's next is element 1",
         "element 2 (valor 30): prev is element 0 (valor 10), but element 0's next is element 1 "
         "(valor 20)",
         "e2 prev + e0 next"},
        {"the walk loops back",
         {10, 20, 30, 40},
         [](OwnRing& r) { r.nodes[3].prox = &r.nodes[1]; },
         "element 3: next is element 1, an earlier element, so the walk along next never comes "
         "back to element 0",
         "element 3 (valor 40): next is element 1 (valor 20), an earlier element, so the walk "
         "along next never comes back to element 0",
         "e3 next"},
        {"a prev leaves the ring",
         {10, 20, 30},
         [](OwnRing& r) { r.nodes[1].ant = &r.outsider; },
         "element 1: prev is a node outside the ring, whose next is a node outside the ring",
         "element 1 (valor 20): prev is a node outside the ring, whose next is a node outside "
         "the ring",
         "e1 prev"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        OwnRing ring(c.values);
        c.breakLinks(ring);
        No const* first = ring.first();
        // The same ring is asked twice, without and with a function that names its nodes. The
        // fault and positions must agree; the names in parentheses are all that differs.
        EXPECT_EQ(ringProblemOf(first, &No::prox, &No::ant), c.problem);
        EXPECT_EQ(ringProblemOf(ring.first(), &No::prox, &No::ant, ValorName), c.named);

        std::ostringstream out;
        writeDotOf(out, first, &No::prox, &No::ant, ValorName);
        Picture const picture = ReadPicture(out.str());
        EXPECT_EQ(picture.links, LinksOf<No>(first, &No::prox, &No::ant, nullptr, c.thick));
        EXPECT_EQ(picture.unread, std::vector<std::string>());
        for (auto const& [name, label] : picture.labels) {
            // The box of an empty ring is called "empty" and also begins with an e. Without the
            // second test std::stoul would be handed "mpty" and throw.
            if (name[0] != 'e' || name == "empty") {
                continue;  // null and outside boxes, the empty ring
            }
            std::size_t const i = std::stoul(name.substr(1));
            // The position can be used as an index into the values because no case of this table
            // unlinks an element from the walk along prox.
            EXPECT_EQ(label, std::to_string(i) + "\\nvalor " + std::to_string(c.values.at(i)));
        }
        EXPECT_EQ(out.str().rfind("digraph ring {\n", 0), 0U);
        ExpectGraphvizReads(out.str());
    }
}

// With its member names given, a ring of one's own is worded with them in
// both languages, and its picture draws its links under them.
TEST(RingProblemOfTest, UsesTheMemberNamesGivenInEitherLanguage) {
    struct Case {
        char const* name;
        Keys values;
        std::function<void(OwnRing&)> breakLinks;
        char const* english;
        char const* portugues;
        // Written with next and prev, not prox and ant, because ReadPicture translates the drawn
        // names back to those two.
        char const* thick;
    };
    // In the case of the unlinked element, node 0 leads straight to node 2, so the value 30 is at
    // position 1. Its ant is still node 1, which the walk no longer reaches: that node counts as
    // outside the ring although it sits in the same vector.
    Case const cases[] = {
        {"sound", {10, 20, 30}, [](OwnRing&) {}, "", "", ""},
        {"a prev is null",
         {10, 20, 30, 40},
         [](OwnRing& r) { r.nodes[2].ant = nullptr; },
         "element 2 (valor 30): ant is null",
         "elemento 2 (valor 30): o ant é nulo",
         "e2 prev"},
        {"an unlinked element is still the prev of the element after it",
         {10, 20, 30},
         [](OwnRing& r) { r.nodes[0].prox = &r.nodes[2]; },
         "element 0 (valor 10): prox is element 1 (valor 30), but element 1's ant is a node "
         "outside the ring",
         "elemento 0 (valor 10): o prox é o elemento 1 (valor 30), mas o ant do elemento 1 é um "
         "nó fora do anel",
         "e0 next + e1 prev"},
        {"the walk loops back",
         {10, 20, 30, 40},
         [](OwnRing& r) { r.nodes[3].prox = &r.nodes[1]; },
         "element 3 (valor 40): prox is element 1 (valor 20), an earlier element, so the walk "
         "along prox never comes back to element 0",
         "elemento 3 (valor 40): o prox é o elemento 1 (valor 20), um elemento anterior, então, "
         "seguindo o prox, nunca se volta ao elemento 0",
         "e3 next"},
        {"a prev leaves the ring",
         {10, 20, 30},
         [](OwnRing& r) { r.nodes[1].ant = &r.outsider; },
         "element 1 (valor 20): ant is a node outside the ring, whose prox is a node outside the "
         "ring",
         "elemento 1 (valor 20): o ant é um nó fora do anel, cujo prox é um nó fora do anel",
         "e1 prev"},
        {"the first element's prev is outside, and links back to it",
         {10, 20, 30},
         [](OwnRing& r) {
             // The outsider and element 0 now point at each other, so comparing a link with its
             // answer finds nothing wrong there. The fault shows only because the last element,
             // element 2, also has its prox at element 0.
             r.outsider.prox = r.nodes.data();
             r.nodes[0].ant = &r.outsider;
         },
         "element 0 (valor 10): ant is a node outside the ring, not the last element, element 2 "
         "(valor 30), whose prox is element 0",
         "elemento 0 (valor 10): o ant é um nó fora do anel, não o último elemento, o elemento 2 "
         "(valor 30), cujo prox é o elemento 0",
         "e0 prev + e2 next"},
    };
    // The order is the forward link, the backward link and the word put before a value. With
    // "valor" given here, the lambda below returns "30" and the message says "(valor 30)".
    RingNames const names = {"prox", "ant", "valor"};
    auto const valor = [](No const& n) { return std::to_string(n.valor); };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        OwnRing ring(c.values);
        c.breakLinks(ring);
        No const* first = ring.first();
        EXPECT_EQ(ringProblemOf(first, &No::prox, &No::ant, names, valor), c.english);
        EXPECT_EQ(ringProblemOf(first, &No::prox, &No::ant, names, valor, Language::portuguese),
                  c.portugues);
        // The verdict carries no words: the member names, the values and the language are given
        // only when it is turned into text. It must give the same sentence as the call that does
        // both at once.
        auto const verdict = listaduplaenc::ringVerdictOf(first, &No::prox, &No::ant);
        EXPECT_EQ(listaduplaenc::verdictTextOf(verdict, names, valor, Language::portuguese),
                  c.portugues);
        // Without the key's name the value stands alone; without a value,
        // the position does.
        std::string const bare = ringProblemOf(first, &No::prox, &No::ant, {"prox", "ant"});
        // The word must be absent both when there is no function for the value and, further down,
        // when there is one but no word for it. Whether the text is empty must not depend on the
        // names.
        EXPECT_EQ(bare.find("valor"), std::string::npos);
        EXPECT_EQ(bare.empty(), std::string(c.english).empty());
        EXPECT_EQ(ringProblemOf(first, &No::prox, &No::ant, {"prox", "ant"}, valor).find("valor"),
                  std::string::npos);

        for (Language const language : {Language::english, Language::portuguese}) {
            std::ostringstream out;
            writeDotOf(out, first, &No::prox, &No::ant, names, valor, language);
            // The reader has to be told the drawn names, or each link would come back as "unnamed
            // prox" or "unnamed ant".
            Picture const picture = ReadPicture(out.str(), "prox", "ant");
            EXPECT_EQ(picture.links, LinksOf<No>(first, &No::prox, &No::ant, nullptr, c.thick));
            EXPECT_EQ(picture.unread, std::vector<std::string>());
            for (auto const& [name, label] : picture.labels) {
                // No case here has an empty ring, so a name that begins with e is followed by a
                // number.
                if (name[0] == 'e') {
                    std::size_t const i = std::stoul(name.substr(1));
                    No const* e = first;
                    for (std::size_t k = 0; k < i; ++k) {
                        // The value is found by walking, not by index: once node 0 skips node 1,
                        // the box e1 shows 30, while the second value of the case is 20.
                        e = e->prox;
                    }
                    EXPECT_EQ(label, std::to_string(i) + "\\nvalor " + std::to_string(e->valor));
                } else if (name.rfind("outside", 0) == 0) {
                    EXPECT_EQ(label, language == Language::portuguese ? "fora\\ndo anel"
                                                                      : "outside\\nthe ring");
                }
            }
            ExpectGraphvizReads(out.str());
        }
    }
}

// A ring whose header node is inside it, as the textbook builds one: told so,
// the inspection calls the first node the header node and counts the
// elements from the one after it, in both languages and in the picture.
TEST(RingProblemOfTest, ASentinelIsTheHeaderNodeAndTheElementsCountFromTheNextOne) {
    struct Case {
        char const* name;
        // The node index is one more than the position in the words: breaking nodes[2] is told as
        // element 1.
        std::function<void(OwnRing&)> breakLinks;  // nodes[0] is the header node
        char const* english;
        char const* portugues;
        // Counts the boxes as drawn, header node included, so "e2 prev" here is the prev of the
        // element that the text calls element 1.
        char const* thick;
    };
    Case const cases[] = {
        {"sound", [](OwnRing&) {}, "", "", ""},
        {"an element's prev is null", [](OwnRing& r) { r.nodes[2].ant = nullptr; },
         "element 1 (valor 20): ant is null", "elemento 1 (valor 20): o ant é nulo", "e2 prev"},
        {"the last element's next is null instead of the header node",
         [](OwnRing& r) { r.nodes[3].prox = nullptr; }, "element 2 (valor 30): prox is null",
         "elemento 2 (valor 30): o prox é nulo", "e3 next"},
        {"the header node's next is null", [](OwnRing& r) { r.nodes[0].prox = nullptr; },
         "the header node: prox is null", "cabeça: o prox é nulo", "e0 next"},
        {"the header node's prev is the first element",
         [](OwnRing& r) { r.nodes[0].ant = &r.nodes[1]; },
         "the header node: ant is element 0 (valor 10), but element 0's prox is element 1 "
         "(valor 20)",
         "cabeça: o ant é o elemento 0 (valor 10), mas o prox do elemento 0 é o elemento 1 "
         "(valor 20)",
         "e0 prev + e1 next"},
        {"the first element's prev skips the header node",
         [](OwnRing& r) { r.nodes[1].ant = &r.nodes[3]; },
         "element 0 (valor 10): ant is element 2 (valor 30), but element 2's prox is the header "
         "node",
         "elemento 0 (valor 10): o ant é o elemento 2 (valor 30), mas o prox do elemento 2 é a "
         "cabeça",
         "e1 prev + e3 next"},
        {"the walk loops back past the header node",
         [](OwnRing& r) { r.nodes[3].prox = &r.nodes[1]; },
         "element 2 (valor 30): prox is element 0 (valor 10), an earlier element, so the walk "
         "along prox never comes back to the header node",
         "elemento 2 (valor 30): o prox é o elemento 0 (valor 10), um elemento anterior, então, "
         "seguindo o prox, nunca se volta à cabeça",
         "e3 next"},
    };
    RingNames names = {"prox", "ant", "valor"};
    // This flag is what moves the count: the first node is worded as the header node and the one
    // after it becomes element 0. The walk and the links checked are the same as without it.
    names.sentinel = true;
    auto const valor = [](No const& n) { return std::to_string(n.valor); };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The 0 belongs to the header node. No expected text or label contains it, so a value
        // shown for that node makes a test fail.
        OwnRing ring({0, 10, 20, 30});
        c.breakLinks(ring);
        No const* header = ring.first();
        EXPECT_EQ(ringProblemOf(header, &No::prox, &No::ant, names, valor), c.english);
        EXPECT_EQ(ringProblemOf(header, &No::prox, &No::ant, names, valor, Language::portuguese),
                  c.portugues);
        std::string const bare =
            ringProblemOf(header, &No::prox, &No::ant, names, Language::portuguese);
        EXPECT_EQ(bare.find("valor"), std::string::npos) << bare;
        for (Language const language : {Language::english, Language::portuguese}) {
            std::ostringstream out;
            writeDotOf(out, header, &No::prox, &No::ant, names, valor, language);
            Picture const picture = ReadPicture(out.str(), "prox", "ant");
            EXPECT_EQ(picture.links, LinksOf<No>(header, &No::prox, &No::ant, nullptr, c.thick));
            // The box keeps its name e0 in the DOT source and only its label changes, which is why
            // LinksOf can be used here as for a ring without a header node.
            EXPECT_EQ(picture.labels.at("e0"),
                      language == Language::portuguese ? "cabeça" : "header");
            if (picture.labels.count("e1") != 0) {  // not when the walk stops at once
                EXPECT_EQ(picture.labels.at("e1"), "0\\nvalor 10");
            }
            ExpectGraphvizReads(out.str());
        }
    }
    // The SVG picture names it so too, and words its verdict so.
    OwnRing broken({0, 10, 20, 30});
    broken.nodes[2].ant = nullptr;
    std::ostringstream svg;
    listaduplaenc::writeSvgOf(svg, broken.first(), &No::prox, &No::ant, names, valor,
                              Language::portuguese);
    EXPECT_NE(svg.str().find(">cabeça</tspan>"), std::string::npos);
    // The header node's value must not be drawn even though a function that could name it was
    // given.
    EXPECT_EQ(svg.str().find(">valor 0</tspan>"), std::string::npos) << "no value for it";
    EXPECT_NE(svg.str().find("elemento 1 (valor 20): o ant é nulo"), std::string::npos);
    // The header node alone is the empty ring, and sound.
    OwnRing alone({0});
    // Its two links lead to itself, which is right for a header node inside the ring. In a
    // ListaEnc, where the header node is outside, a next that leads to the header itself is a
    // fault.
    EXPECT_EQ(ringProblemOf(alone.first(), &No::prox, &No::ant, names, valor), "");
}

TEST(RingProblemOfTest, TheBareNamesShowThePositionOrTheValueAlone) {
    OwnRing ring({10, 20, 30});
    // The walk ends at element 1, so the messages name that element and not the last one.
    ring.nodes[1].prox = nullptr;
    auto const valor = [](No const& n) { return std::to_string(n.valor); };
    EXPECT_EQ(ringProblemOf(ring.first(), &No::prox, &No::ant, {"prox", "ant"}),
              "element 1: prox is null");
    EXPECT_EQ(ringProblemOf(ring.first(), &No::prox, &No::ant, {"prox", "ant"}, valor),
              "element 1 (20): prox is null");
    // Default names give the words next and prev in the Portuguese sentence as well; the language
    // changes the words around them.
    EXPECT_EQ(ringProblemOf(ring.first(), &No::prox, &No::ant, RingNames(), Language::portuguese),
              "elemento 1: o next é nulo");
    std::ostringstream out;
    writeDotOf(out, ring.first(), &No::prox, &No::ant, RingNames(), Language::portuguese);
    Picture const picture = ReadPicture(out.str());
    EXPECT_EQ(picture.labels.at("e0"), "0");
    EXPECT_EQ(picture.labels.at("null0"), "nulo");
    std::ostringstream empty;
    // An empty ring has no position to show, so its one box says in words that there is no first
    // node.
    writeDotOf(empty, nullptr, &No::prox, &No::ant, RingNames(), Language::portuguese);
    EXPECT_EQ(ReadPicture(empty.str()).labels,
              (std::map<std::string, std::string>{{"empty", "primeiro: nulo\\n(anel vazio)"}}));
}

TEST(RingProblemOfTest, AnEmptyRingIsSoundAndDrawsAsSuch) {
    // nullptr carries no node type of its own, so the type comes from the two pointers to members.
    EXPECT_EQ(ringProblemOf(nullptr, &No::prox, &No::ant), "");
    std::ostringstream out;
    writeDotOf(out, nullptr, &No::prox, &No::ant);
    Picture const picture = ReadPicture(out.str());
    EXPECT_EQ(picture.links, std::vector<std::string>());
    EXPECT_EQ(picture.labels,
              (std::map<std::string, std::string>{{"empty", "first: null\\n(empty ring)"}}));
}

TEST_F(InspectAllocationTest, RingProblemOfAllocatesNothingOnASoundRingAndNamesNothingUnasked) {
    OwnRing ring({10, 20, 30});
    int names = 0;
    auto const counting = [&names](No const& n) {
        // Counts the calls. Naming an element builds a string, so a sound ring must be found sound
        // without asking for a single name; the count is compared with 0 at the end.
        ++names;
        return std::to_string(n.valor);
    };
    RingNames const given = {"prox", "ant", "valor"};
    // The ring and the names are made before this point, so only the checks themselves are
    // measured.
    alloc::Scope scope;
    EXPECT_EQ(ringProblemOf(ring.first(), &No::prox, &No::ant, counting), "");
    EXPECT_EQ(
        ringProblemOf(ring.first(), &No::prox, &No::ant, given, counting, Language::portuguese),
        "");
    EXPECT_TRUE(listaduplaenc::ringVerdictOf(ring.first(), &No::prox, &No::ant).sound());
    EXPECT_EQ(scope.allocations(), 0);
    EXPECT_EQ(names, 0);
}

TEST(WriteDotOfTest, ALabelMayHoldLinesQuotesAndAnyByte) {
    struct Case {
        std::string label;
        std::string shown;  // as it stands in the DOT source
    };
    // The byte 0x01 is first shown as \001, and the backslash is then doubled for DOT. A line feed
    // in a caller's label is instead a real line break, a single \n in the source. In \xe2\x28\xa1
    // the second byte is a parenthesis and no continuation, so it is kept between two octal bytes.
    // An ampersand is written as an entity, because Graphviz decodes entities in labels.
    Case const cases[] = {
        {"a\nb \"q\" \\", R"(a\nb \"q\" \\)"},
        {"\x01\xff\x7f\t", R"(\\001\\377\\177\\011)"},
        {"Jo\xc3\xa3o \xf0\x9f\x99\x82", "Jo\xc3\xa3o \xf0\x9f\x99\x82"},
        {"C1 \xc2\x85", R"(C1 \\302\\205)"},
        {"surrogate \xed\xa0\x80", R"(surrogate \\355\\240\\200)"},
        {"overlong \xe0\x80\xaf", R"(overlong \\340\\200\\257)"},
        {"cut short \xe2\x82", R"(cut short \\342\\202)"},
        {"broken \xe2\x28\xa1", R"(broken \\342(\\241)"},
        {"&amp; &#38;", "&amp;amp; &amp;#38;"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.shown);
        OwnRing ring({1});
        std::ostringstream out;
        writeDotOf(out, ring.first(), &No::prox, &No::ant, [&c](No const&) { return c.label; });
        EXPECT_EQ(ReadPicture(out.str()).labels.at("e0"), "0\\n" + c.shown);
    }
    OwnRing ring({1});
    std::ostringstream bare;
    // With no function to name it, the box shows the position alone, with no line break after it.
    writeDotOf(bare, ring.first(), &No::prox, &No::ant);
    EXPECT_EQ(ReadPicture(bare.str()).labels.at("e0"), "0");
}

// ---- How texts and numbers are written --------------------------------------

std::string LabelOfText(std::string const& text) {
    // The key is fixed at 7 so that the part before the text is known and can be cut off. What is
    // returned keeps the quotes around the text and the DOT escapes.
    ListaEnc list;
    list.inserir(7, text);
    std::string const label = ReadPicture(DotOf(list)).labels.at("e0");
    std::string const prefix = "0\\nkey 7\\n";
    EXPECT_EQ(label.rfind(prefix, 0), 0U) << label;
    return label.substr(prefix.size());
}

TEST(WriteDotTest, ShowsAnyTextBetweenQuotesAsCWritesIt) {
    struct Case {
        // The last cases stand on each side of a limit: \xc2\x9f is the last C1 control and shown
        // in octal, \xc2\xa0 just after it is kept; \xed\x9f\xbf is the last code point before the
        // surrogates and \xee\x80\x80 the first after them; \xf4\x8f\xbf\xbf is U+10FFFF, the
        // highest there is.
        std::string text;
        std::string label;  // as it stands in the DOT source
    };
    // Two rounds of escaping are expected. The text a"b becomes "a\"b" as C writes it, and DOT
    // then escapes both quotes and backslashes, which gives \"a\\\"b\". The literal "\x01" "b" is
    // split because a hexadecimal escape takes all the hex digits that follow: in one piece it
    // would be the single byte 0x1b.
    Case const cases[] = {
        {"", R"(\"\")"},
        {" ", R"(\" \")"},
        {"plain", R"(\"plain\")"},
        {"a\"b", R"(\"a\\\"b\")"},
        {"back\\slash", R"(\"back\\\\slash\")"},
        {"two\nlines", R"(\"two\\nlines\")"},
        {"tab\there", R"(\"tab\\there\")"},
        {"{braces} <angles> |bar|", R"(\"{braces} <angles> |bar|\")"},
        {"\\N \\G \\E", R"(\"\\\\N \\\\G \\\\E\")"},
        {"Jo\xc3\xa3o \xe2\x82\xac \xf0\x9f\x99\x82",
         "\\\"Jo\xc3\xa3o \xe2\x82\xac \xf0\x9f\x99\x82\\\""},
        {std::string("nul\0and\x7f", 8), R"(\"nul\\000and\\177\")"},
        {"\x01"
         "b",
         R"(\"\\001b\")"},
        {"\x1b", R"(\"\\033\")"},
        {"\xff", R"(\"\\377\")"},
        {"cut \xc3", R"(\"cut \\303\")"},
        {"overlong \xc0\xaf", R"(\"overlong \\300\\257\")"},
        {"surrogate \xed\xa0\x80", R"(\"surrogate \\355\\240\\200\")"},
        {"C1 \xc2\x85", R"(\"C1 \\302\\205\")"},
        {"past U+10FFFF \xf4\x90\x80\x80", R"(\"past U+10FFFF \\364\\220\\200\\200\")"},
        {"lone continuation \x80", R"(\"lone continuation \\200\")"},
        {"continuations after one \x84\x80\x80\x80",
         R"(\"continuations after one \\204\\200\\200\\200\")"},
        {"\x1f \x20", R"(\"\\037  \")"},
        // The edges of each length of sequence, each side of it.
        {"\xc2\x9f \xc2\xa0 \xc2\xa9 \xdf\xbf",
         "\\\"\\\\302\\\\237 \xc2\xa0 \xc2\xa9 \xdf\xbf\\\""},
        {"\xe0\x9f\xbf \xe0\xa0\x80 \xed\x9f\xbf \xed\xbf\xbf \xee\x80\x80",
         "\\\"\\\\340\\\\237\\\\277 \xe0\xa0\x80 \xed\x9f\xbf \\\\355\\\\277\\\\277 "
         "\xee\x80\x80\\\""},
        {"\xf0\x8f\xbf\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf",
         "\\\"\\\\360\\\\217\\\\277\\\\277 \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf\\\""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LabelOfText(c.text), c.label);
    }
}

TEST(WriteDotTest, NoTwoTextsDrawAlike) {
    // Most entries come in pairs of a byte and the characters that spell its escape. A line feed
    // is drawn as \n, and a backslash followed by an n as \\n, so the picture still tells them
    // apart.
    std::vector<std::string> const texts = {
        "\x01"
        "b",
        "\x1b",
        "\\001b",
        "\\x01b",
        "\\033",
        "\n",
        "\\n",
        "\"",
        "\\\"",
        "\xc3\xa3",
        "\\303\\243",
        std::string(1, '\0'),
        "\\000",
        "\t",
        "\\t",
        "",
    };
    std::map<std::string, std::string> seen;
    for (std::string const& text : texts) {
        // emplace does not replace what is there, so when two texts give one label `at` leads to
        // the earlier of them, and the failure can name both.
        auto const [at, fresh] = seen.emplace(LabelOfText(text), text);
        EXPECT_TRUE(fresh) << testing::PrintToString(text) << " draws as "
                           << testing::PrintToString(at->second);
    }
}

// Graphviz reads entities in labels, `&amp;` and `&#38;` as `&`: each of
// these texts is drawn as it is, and so none draws like another.
TEST(WriteDotTest, GraphvizDrawsEveryAmpersandAsItIs) {
    if (!HaveDot()) {
        GTEST_SKIP() << "Graphviz's dot is not installed";
    }
    std::vector<std::string> const texts = {"&",    "&amp;",  "&#38;", "&#x26;",
                                            "&lt;", "a & b;", "&&",    "&amp;amp;"};
    // Holds what was drawn so far: if ampersands were written bare, "&" and "&amp;" would both
    // come out as & and the second insert would fail.
    std::set<std::string> drawn;
    for (std::string const& text : texts) {
        SCOPED_TRACE(text);
        ListaEnc list;
        list.inserir(7, text);
        DotResult const read = RunDot(DotOf(list));
        ASSERT_EQ(read.status, 0) << read.errors;
        // The label is copied out of the temporary map within this statement. If e0 was not drawn
        // at all, operator[] gives an empty label, which fails the next expectation.
        std::string const label = DrawnLabels(read.output)["e0"];
        EXPECT_EQ(label, "0\\nkey 7\\n\\\"" + text + "\\\"");
        EXPECT_TRUE(drawn.insert(label).second) << "drawn like another text";

        OwnRing ring({1});
        std::ostringstream own;
        // A label given by the caller has no quotes around it, so the same texts are tried once
        // more through that path.
        writeDotOf(own, ring.first(), &No::prox, &No::ant, [&text](No const&) { return text; });
        DotResult const ownRead = RunDot(own.str());
        EXPECT_EQ(DrawnLabels(ownRead.output)["e0"], "0\\n" + text);
    }
}

TEST(WriteDotTest, OutputIsTheSameWhateverTheStreamsFormat) {
    ListaEnc list;
    AppendKeys(list, {255, 1000, -7});
    std::string const plain = DotOf(list);
    std::ostringstream out;
    // With these settings 255 would come out as 0XFF if the writer sent numbers straight to the
    // stream, and the first item would be padded to 300 characters with x. The width lasts for one
    // insertion, the other settings until changed.
    out << std::setfill('x') << std::setw(300) << std::hex << std::showbase << std::uppercase;
    writeDot(out, list);
    EXPECT_EQ(out.str(), plain);
    // Guards the comparison itself: two pictures that were equally wrong would pass it, so the
    // plain one must show its keys in decimal.
    EXPECT_NE(plain.find("key 255"), std::string::npos) << plain;
    EXPECT_NE(plain.find("key -7"), std::string::npos) << plain;
}

// ---- Pictures in files ------------------------------------------------------

TEST(WriteDotFileTest, WritesThePictureToItsOwnFile) {
    ScratchFolder folder;
    BreakableList broken({1, 2, 3});
    // A broken ring is used so that the red and thick links go through the file as well.
    broken.nodes[1]->prev = nullptr;
    auto const path = (folder.path() / "ring.dot").string();
    EXPECT_TRUE(listaduplaenc::writeDotFile(path, broken.list));
    EXPECT_EQ(ReadFile(path), DotOf(broken.list));

    // The second picture is of an empty list. Had the file been appended to, or not cut short,
    // bytes of the first picture would remain and the comparison that follows would fail.
    EXPECT_TRUE(listaduplaenc::writeDotFile(path, ListaEnc())) << "an existing file is replaced";
    EXPECT_EQ(ReadFile(path), DotOf(ListaEnc()));

    OwnRing ring({10, 20});
    auto const own = (folder.path() / "own.dot").string();
    EXPECT_TRUE(listaduplaenc::writeDotFileOf(own, ring.first(), &No::prox, &No::ant, ValorName));
    std::ostringstream expected;
    writeDotOf(expected, ring.first(), &No::prox, &No::ant, ValorName);
    EXPECT_EQ(ReadFile(own), expected.str());
    // The overload without names is checked for its result alone; its text is the one that
    // writeDotOf gives without names.
    EXPECT_TRUE(listaduplaenc::writeDotFileOf(own, ring.first(), &No::prox, &No::ant));

    // In Portuguese, and with a ring's own member names.
    EXPECT_TRUE(listaduplaenc::writeDotFile(path, broken.list, Language::portuguese));
    std::ostringstream portugues;
    listaduplaenc::writeDot(portugues, broken.list, Language::portuguese);
    EXPECT_EQ(ReadFile(path), portugues.str());
    RingNames const names = {"prox", "ant", "valor"};
    auto const valor = [](No const& n) { return std::to_string(n.valor); };
    // The file keeps its path through all these calls, so each comparison also shows that the
    // previous picture was replaced.
    EXPECT_TRUE(listaduplaenc::writeDotFileOf(own, ring.first(), &No::prox, &No::ant, names, valor,
                                              Language::portuguese));
    std::ostringstream named;
    writeDotOf(named, ring.first(), &No::prox, &No::ant, names, valor, Language::portuguese);
    EXPECT_EQ(ReadFile(own), named.str());
    EXPECT_TRUE(listaduplaenc::writeDotFileOf(own, ring.first(), &No::prox, &No::ant, names));
    std::ostringstream bare;
    writeDotOf(bare, ring.first(), &No::prox, &No::ant, names);
    EXPECT_EQ(ReadFile(own), bare.str());
}

// Writing can fail after the file was opened: the picture is only known to
// be written once the file is closed.
TEST(WriteDotFileTest, SaysWhenTheDiskIsFull) {
    // On Linux this device opens normally and refuses each write for lack of space. A picture this
    // small may sit in the stream's buffer until the file is closed, so a result taken before that
    // would be true.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here to stand for a full disk";
    }
    ListaEnc list;
    AppendKeys(list, {1, 2, 3});
    EXPECT_FALSE(listaduplaenc::writeDotFile("/dev/full", list));
    OwnRing ring({1});
    EXPECT_FALSE(listaduplaenc::writeDotFileOf("/dev/full", ring.first(), &No::prox, &No::ant));
    EXPECT_FALSE(listaduplaenc::writeDotFile("/dev/full", list, Language::portuguese));
    EXPECT_FALSE(listaduplaenc::writeDotFileOf("/dev/full", ring.first(), &No::prox, &No::ant,
                                               RingNames(), Language::portuguese));
}

TEST(WriteDotFileTest, SaysWhenTheFileCannotBeWritten) {
    ScratchFolder folder;
    // The folder in the middle of the path does not exist, so the failure comes when the file is
    // opened, unlike that of a full disk.
    auto const nowhere = (folder.path() / "no such folder" / "ring.dot").string();
    ListaEnc list;
    AppendKeys(list, {1});
    EXPECT_FALSE(listaduplaenc::writeDotFile(nowhere, list));
    OwnRing ring({1});
    EXPECT_FALSE(listaduplaenc::writeDotFileOf(nowhere, ring.first(), &No::prox, &No::ant));
    // Shows that a failed call leaves no file behind and does not make the missing folder in order
    // to succeed.
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
