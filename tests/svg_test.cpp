// writeSvg and writeSvgOf: every link of each picture read back from its
// attributes and compared with the ring's real links (for the broken rings and
// the sound states the DOT pictures are tested with), the links a caller says
// changed, the nodes drawn apart, long rings, texts, and the XML itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"
#include "listaduplaenc_svg.h"
#include "ring_cases.h"
#include "ring_check.h"
#include "svg_picture.h"

namespace {

using listaduplaenc::Language;
using listaduplaenc::RingLink;
using listaduplaenc::RingNames;
using listaduplaenc::SvgOptions;
using listaduplaenc::writeSvg;
using listaduplaenc::writeSvgOf;
using ring_cases::BreakableList;
using ring_cases::BrokenCase;
using ring_cases::BrokenCases;
using ring_cases::Keys;
using ring_cases::No;
using ring_cases::OwnRing;
using ring_cases::SoundCase;
using ring_cases::SoundCases;

// ---- Reading a picture back -------------------------------------------------

// XML text with its entities read.
std::string XmlDecoded(std::string const& text) {
    static std::map<std::string, std::string> const entities = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool read = false;
        if (text[i] == '&') {
            for (auto const& [entity, c] : entities) {
                if (text.compare(i, entity.size(), entity) == 0) {
                    out += c;
                    i += entity.size();
                    read = true;
                    break;
                }
            }
            EXPECT_TRUE(read) << "an entity XML does not define at " << text.substr(i, 8);
        }
        if (!read) {
            out += text[i++];
        }
    }
    return out;
}

// One element of the picture: its attributes, and for a group the lines of
// text it shows.
struct Tag {
    std::map<std::string, std::string> attributes;
    std::vector<std::string> lines;
    std::set<std::string> classes() const {
        std::set<std::string> words;
        std::istringstream in(attributes.count("class") != 0 ? attributes.at("class") : "");
        for (std::string w; in >> w;) {
            words.insert(w);
        }
        return words;
    }
};

// Every `<name ...>` of the picture whose class holds `word`, in order.
std::vector<Tag> TagsOf(std::string const& svg, std::string const& name, std::string const& word) {
    std::vector<Tag> tags;
    std::string const open = "<" + name + " ";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        Tag tag;
        std::size_t i = at + open.size();
        // name="value" pairs up to the end of the tag.
        for (;;) {
            while (svg[i] == ' ') {
                ++i;
            }
            std::size_t const equals = svg.find("=\"", i);
            std::size_t const close = svg.find('>', i);
            if (equals == std::string::npos || equals > close) {
                i = close + 1;
                break;
            }
            std::size_t const quote = svg.find('"', equals + 2);
            tag.attributes[svg.substr(i, equals - i)] =
                XmlDecoded(svg.substr(equals + 2, quote - equals - 2));
            i = quote + 1;
        }
        if (name == "g") {
            std::size_t const stop = svg.find("</g>", i);
            for (std::size_t s = svg.find("<tspan", i); s < stop; s = svg.find("<tspan", s + 1)) {
                std::size_t const from = svg.find('>', s) + 1;
                tag.lines.push_back(
                    XmlDecoded(svg.substr(from, svg.find("</tspan>", from) - from)));
            }
        }
        if (tag.classes().count(word) != 0) {
            tags.push_back(tag);
        }
    }
    return tags;
}

// A picture's links in the form of ring_cases::LinksOf: "e1 -> e2 next red
// thick", the header node as `header`, null as `null`, a node outside the
// ring as `outside`, a node drawn apart as `aN`. Each link's look must agree
// with its classes: red exactly when it breaks the ring (and thicker than a
// whole link), thickest exactly when the verdict names it, dashed exactly
// when it is a prev.
std::vector<std::string> LinksIn(std::string const& svg) {
    auto const end = [](std::string const& name) -> std::string {
        if (name == "cabeca") {
            return "header";
        }
        if (name == "nulo") {
            return "null";
        }
        if (name == "fora") {
            return "outside";
        }
        if (name.empty() || name[0] == 'a') {
            return name;
        }
        return "e" + name;
    };
    std::vector<std::string> links;
    for (Tag const& path : TagsOf(svg, "path", "ligacao")) {
        auto const& a = path.attributes;
        std::set<std::string> const classes = path.classes();
        bool const red = classes.count("quebrada") != 0;
        bool const thick = classes.count("nomeada") != 0;
        std::string const link = a.at("data-ligacao");
        std::string text = end(a.at("data-de")) + " -> " + end(a.at("data-para")) + " " + link;
        text += red ? " red" : "";
        text += thick ? " thick" : "";
        text += classes.count("mudou") != 0 ? " changed" : "";
        EXPECT_EQ(a.at("stroke") == "#cc0000", red) << text;
        EXPECT_EQ(a.at("stroke-width"), thick ? "3.5" : red ? "2.6" : "1.4") << text;
        EXPECT_EQ(a.count("stroke-dasharray") != 0, link == "prev") << text;
        EXPECT_TRUE(link == "next" || link == "prev") << text;
        links.push_back(text);
    }
    return links;
}

// The links as ring_cases computes them, with every null and every node
// outside the ring called alike, as the picture calls them.
std::vector<std::string> Unnumbered(std::vector<std::string> links) {
    std::regex const numbered("(null|outside)[0-9]+");
    for (std::string& link : links) {
        link = std::regex_replace(link, numbered, "$1");
    }
    return links;
}

std::string SvgOf(ListaEnc const& list, Language language, SvgOptions const& options) {
    std::ostringstream out;
    writeSvg(out, list, language, options);
    return out.str();
}

std::string SvgOf(ListaEnc const& list, Language language) {
    std::ostringstream out;
    writeSvg(out, list, language);
    EXPECT_EQ(out.str(), SvgOf(list, language, SvgOptions())) << "no options, nothing added";
    return out.str();
}

std::string SvgOf(ListaEnc const& list) {
    std::ostringstream out;
    writeSvg(out, list);
    return out.str();
}

std::string ReadFile(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Python as found when the tests were configured, or empty.
#ifdef LISTADUPLAENC_PYTHON
constexpr char kPython[] = LISTADUPLAENC_PYTHON;
#else
constexpr char kPython[] = "";
#endif

// Every picture a test drew, kept to be read by an XML parser when it ends.
std::vector<std::string>& Drawn() {
    static std::vector<std::string> pictures;
    return pictures;
}

std::string Kept(std::string svg) {
    Drawn().push_back(svg);
    return svg;
}

// Every picture is XML that Python's parser reads, with the SVG namespace on
// its root.
void ExpectWellFormedXml(std::vector<std::string> const& pictures) {
    if (kPython[0] == '\0' || pictures.empty()) {
        return;
    }
    std::filesystem::path const folder =
        std::filesystem::temp_directory_path() /
        ("listaduplaenc-xml-" + std::to_string(std::random_device()()));
    std::filesystem::create_directory(folder);
    std::string files;
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        std::filesystem::path const file = folder / (std::to_string(k) + ".svg");
        std::ofstream(file, std::ios::binary) << pictures[k];
        files += " \"" + file.string() + "\"";
    }
    std::filesystem::path const check = folder / "check.py";
    std::ofstream(check, std::ios::binary)
        << "import sys, xml.dom.minidom\n"
           "for name in sys.argv[1:]:\n"
           "    root = xml.dom.minidom.parse(name).documentElement\n"
           "    assert root.tagName == 'svg', name\n"
           "    assert root.getAttribute('xmlns') == 'http://www.w3.org/2000/svg', name\n";
    std::string const command = std::string(kPython) + " \"" + check.string() + "\"" + files;
    EXPECT_EQ(std::system(command.c_str()), 0) << pictures.size() << " pictures in " << folder;
    std::filesystem::remove_all(folder);
}

// Every picture read back strictly (svg_picture.h): the XML, its boxes and
// links with their data-* attributes, and the geometry a reader depends on.
void ExpectSoundPictures(std::vector<std::string> const& pictures) {
    for (std::string const& svg : pictures) {
        svg_picture::Element root;
        svg_picture::Picture picture;
        std::vector<std::string> const problems = svg_picture::Problems(svg, root, picture);
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems) << "\n" << svg;
    }
}

// Each test's pictures are read back once it is done, strictly, and by
// Python's XML parser; where python3 is missing, that check alone is left out.
class WriteSvgTest : public testing::Test {
protected:
    void TearDown() override {
        ExpectSoundPictures(Drawn());
        ExpectWellFormedXml(Drawn());
        Drawn().clear();
    }
};

// Everything a picture of a list must be: exactly the list's links, the named
// ones thick and the ones that break the ring red; one group per element
// reached along next, with its position, its key and its text as the DOT
// pictures show them; the header node's words in the language.
void ExpectSvgOf(ListaEnc const& list, std::string const& thick, Language language) {
    std::string const svg = Kept(SvgOf(list, language));
    if (language == Language::english) {
        EXPECT_EQ(svg, SvgOf(list)) << "English is what writeSvg draws by default";
    }
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
    EXPECT_EQ(LinksIn(svg), Unnumbered(ring_cases::LinksOfList(list, thick))) << svg;
    bool const pt = language == Language::portuguese;
    std::vector<Tag> const elements = TagsOf(svg, "g", "elemento");
    std::size_t i = 0;
    if (list.head != nullptr && list.head->next != nullptr && list.head->next != list.head) {
        std::set<node const*> seen;
        for (node const* e = list.head->next;
             e != nullptr && e != list.head && seen.insert(e).second; e = e->next, ++i) {
            SCOPED_TRACE(i);
            ASSERT_LT(i, elements.size());
            EXPECT_EQ(elements[i].attributes.at("data-posicao"), std::to_string(i));
            EXPECT_EQ(elements[i].attributes.at("data-chave"), std::to_string(e->key));
            EXPECT_EQ(elements[i].lines,
                      (std::vector<std::string>{std::to_string(i),
                                                (pt ? "chave " : "key ") + std::to_string(e->key),
                                                "\"" + e->info + "\""}));
        }
    }
    EXPECT_EQ(elements.size(), i);
    std::vector<Tag> const header = TagsOf(svg, "g", "cabeca");
    EXPECT_EQ(header.size(), list.head == nullptr ? 0U : 1U);
    if (!header.empty()) {
        EXPECT_EQ(header[0].lines, std::vector<std::string>{pt ? "cabeça" : "header"});
    }
    EXPECT_EQ(TagsOf(svg, "path", "mudou").size(), 0U) << "no link changed";
    EXPECT_EQ(TagsOf(svg, "g", "omitidos").size(), 0U) << "a short ring is drawn whole";
}

// ---- Broken rings and sound states ------------------------------------------

// The elements along next from the first, each once.
std::vector<node*> NodesAlongNext(ListaEnc const& list) {
    std::vector<node*> reached;
    if (list.head == nullptr) {
        return reached;
    }
    for (node* e = list.head->next; e != nullptr && e != list.head &&
                                    std::find(reached.begin(), reached.end(), e) == reached.end();
         e = e->next) {
        reached.push_back(e);
    }
    return reached;
}

TEST_F(WriteSvgTest, DrawsEveryLinkOfABrokenRingToItsRealTarget) {
    for (BrokenCase const& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        for (Language const language : {Language::english, Language::portuguese}) {
            BreakableList broken(c.keys);
            c.breakLinks(broken);
            ExpectSvgOf(broken.list, c.thick, language);
            // The verdict is written above the ring, as the inspection words it.
            std::vector<std::string> const verdict = {
                listaduplaenc::ringProblem(broken.list, language)};
            std::string const svg = SvgOf(broken.list, language);
            std::size_t const at = svg.find("<text class=\"veredito\"");
            ASSERT_NE(at, std::string::npos);
            std::size_t const from = svg.find('>', at) + 1;
            EXPECT_EQ(XmlDecoded(svg.substr(from, svg.find('<', from) - from)), verdict[0]);
        }
        // The header node's next and element 1's prev said to have changed:
        // those two links, wherever they point, and no others are marked.
        BreakableList broken(c.keys);
        c.breakLinks(broken);
        SvgOptions options;
        options.changed = {{broken.header, RingLink::next}, {broken.nodes.back(), RingLink::prev}};
        std::vector<std::string> expected =
            Unnumbered(ring_cases::LinksOfList(broken.list, c.thick));
        std::vector<node*> const reached = NodesAlongNext(broken.list);
        std::size_t const last = std::size_t(
            std::find(reached.begin(), reached.end(), broken.nodes.back()) - reached.begin());
        for (std::string& link : expected) {
            if (link.rfind("header -> ", 0) == 0 ||
                (link.rfind("e" + std::to_string(last) + " -> ", 0) == 0 &&
                 link.find(" prev") != std::string::npos)) {
                link += " changed";
            }
        }
        EXPECT_EQ(LinksIn(Kept(SvgOf(broken.list, Language::english, options))), expected);
    }
}

TEST_F(WriteSvgTest, DrawsEverySoundStateWithEachLinkOnceAndNoneRed) {
    for (SoundCase const& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        for (Language const language : {Language::english, Language::portuguese}) {
            ListaEnc list;
            c.reach(list);
            ExpectSvgOf(list, "", language);
            std::string const svg = SvgOf(list, language);
            EXPECT_EQ(TagsOf(svg, "path", "quebrada").size(), 0U);
            EXPECT_EQ(svg.find("veredito"), std::string::npos) << "a sound ring has no verdict";
            EXPECT_TRUE(RingIsSound(list));
        }
    }
}

TEST_F(WriteSvgTest, SaysWhenAListWasNeverFilledOrEmptied) {
    ListaEnc never;
    EXPECT_EQ(TagsOf(SvgOf(never, Language::portuguese), "g", "nota").at(0).lines,
              (std::vector<std::string>{"head: nulo", "(nunca preenchida)"}));
    ListaEnc emptied;
    emptied.inserir(1, "um");
    delete emptied.pop();
    std::string const svg = SvgOf(emptied, Language::portuguese);
    EXPECT_EQ(TagsOf(svg, "g", "nota").at(0).lines, (std::vector<std::string>{"(esvaziada)"}));
    EXPECT_EQ(LinksIn(svg), (std::vector<std::string>{"header -> null next"}));
    EXPECT_NE(svg.find(">nulo</text>"), std::string::npos) << "the null mark says nulo";
}

// ---- What the caller adds: changed links, nodes apart ------------------------

// The links the caller says changed are highlighted, those and no others, and
// the legend says what the highlight means; an element unlinked by a removal
// is drawn apart with its two links, still pointing at its old neighbours.
TEST_F(WriteSvgTest, HighlightsTheChangedLinksAndDrawsTheUnlinkedElementApart) {
    ListaEnc list;
    AppendKeys(list, {10, 20, 30, 40});
    node* const removed = list.remover(30);
    node* const before = list.GetNth(1);
    node* const after = list.GetNth(2);
    SvgOptions options;
    options.changed = {{before, RingLink::next}, {after, RingLink::prev}};
    options.apart = {removed, before, nullptr, list.head};  // only the first is apart
    options.apartNote = "desligado da lista, não liberado por ela";
    std::string const svg = Kept(SvgOf(list, Language::portuguese, options));

    std::vector<std::string> changed;
    for (Tag const& path : TagsOf(svg, "path", "mudou")) {
        changed.push_back(path.attributes.at("data-de") + " " + path.attributes.at("data-ligacao") +
                          " " + path.attributes.at("data-para"));
    }
    EXPECT_EQ(changed, (std::vector<std::string>{"1 next 2", "2 prev 1"}));
    EXPECT_EQ(TagsOf(svg, "path", "realce").size(), 2U) << "one highlight under each";
    std::vector<std::string> legend;
    for (Tag const& line : TagsOf(svg, "g", "legenda")) {
        legend.push_back(line.lines.empty() ? "" : line.lines[0]);
    }
    EXPECT_NE(svg.find(">mudou (contorno largo)</text>"), std::string::npos);
    EXPECT_EQ(SvgOf(list, Language::portuguese).find(">mudou (contorno largo)</text>"),
              std::string::npos)
        << "no legend of changes where nothing changed";

    std::vector<Tag> const apart = TagsOf(svg, "g", "aparte");
    ASSERT_EQ(apart.size(), 1U);
    EXPECT_EQ(apart[0].attributes.at("data-aparte"), "0");
    EXPECT_EQ(apart[0].attributes.at("data-chave"), "30");
    EXPECT_EQ(apart[0].lines, (std::vector<std::string>{"a0", "chave 30", "\"30\""}));
    std::vector<std::string> links = LinksIn(svg);
    std::vector<std::string> const own(links.end() - 2, links.end());
    // Its own links are left as they were, to its old neighbours, which no
    // longer link back: out of the ring, they break nothing and are not red.
    EXPECT_EQ(own, (std::vector<std::string>{"a0 -> e2 next", "a0 -> e1 prev"}));
    links.erase(links.end() - 2, links.end());
    std::vector<std::string> expected = Unnumbered(ring_cases::LinksOfList(list, ""));
    expected[3] += " changed";
    expected[6] += " changed";
    EXPECT_EQ(links, expected);
    EXPECT_NE(svg.find(">desligado da lista, não liberado por ela</text>"), std::string::npos);
    EXPECT_TRUE(RingIsSound(list));
    delete removed;
}

// After limpar the detached elements still link to one another: drawn apart,
// their links end at each other and none is red; one that points at itself is
// drawn pointing at itself, and a link into the ring to a node apart ends at
// that node.
TEST_F(WriteSvgTest, DrawsDetachedElementsApartLinkedToEachOther) {
    ListaEnc list;
    AppendKeys(list, {1, 2, 3});
    std::vector<node*> const detached = NodesOf(list);
    list.limpar();
    SvgOptions options;
    options.apart = {detached.begin(), detached.end()};
    std::string const svg = Kept(SvgOf(list, Language::english, options));
    EXPECT_EQ(LinksIn(svg),
              (std::vector<std::string>{"header -> null next", "a0 -> a1 next", "a0 -> a2 prev",
                                        "a1 -> a2 next", "a1 -> a0 prev", "a2 -> a0 next",
                                        "a2 -> a1 prev"}));
    ReleaseDetachedRing(detached[0]);

    OwnRing ring({10, 20});
    ring.nodes[1].ant = &ring.outsider;  // the outsider is its own prox and ant
    listaduplaenc::SvgOptionsOf<No> own;
    own.apart = {&ring.outsider};
    std::ostringstream out;
    writeSvgOf(
        out, ring.first(), &No::prox, &No::ant, RingNames{"prox", "ant", "valor"},
        [](No const& n) { return std::to_string(n.valor); }, Language::portuguese, own);
    std::string const drawn = Kept(out.str());
    EXPECT_EQ(LinksIn(drawn), (std::vector<std::string>{"e0 -> e1 next red", "e0 -> e1 prev",
                                                        "e1 -> e0 next", "e1 -> a0 prev red thick",
                                                        "a0 -> a0 next", "a0 -> a0 prev"}));
    EXPECT_EQ(TagsOf(drawn, "g", "aparte").at(0).lines,
              (std::vector<std::string>{"a0", "valor 99"}));
    EXPECT_NE(drawn.find(">elemento 1 (valor 20): o ant é um nó fora do anel, cujo prox é um nó "
                         "fora do anel</text>"),
              std::string::npos)
        << "the verdict in the ring's own names";
    EXPECT_NE(drawn.find(">prox: por fora</text>"), std::string::npos) << "the legend's names";

    // A node apart whose links end at null and at a node not drawn.
    node loose;
    node elsewhere;
    loose.next = nullptr;
    loose.prev = &elsewhere;
    ListaEnc one;
    one.inserir(5, "cinco");
    SvgOptions looseOnly;
    looseOnly.apart = {&loose};
    EXPECT_EQ(LinksIn(Kept(SvgOf(one, Language::english, looseOnly))),
              (std::vector<std::string>{"header -> e0 next", "e0 -> e0 next", "e0 -> e0 prev",
                                        "a0 -> null next", "a0 -> outside prev"}));
}

// ---- Long rings and the size of a picture ------------------------------------

std::set<std::size_t> DrawnPositions(std::string const& svg) {
    std::set<std::size_t> positions;
    for (Tag const& e : TagsOf(svg, "g", "elemento")) {
        if (e.attributes.count("data-posicao") != 0) {
            positions.insert(std::stoul(e.attributes.at("data-posicao")));
        }
    }
    return positions;
}

std::size_t Omitted(std::string const& svg) {
    std::size_t count = 0;
    for (Tag const& gap : TagsOf(svg, "g", "omitidos")) {
        count += std::stoul(gap.attributes.at("data-omitidos"));
    }
    return count;
}

// A long ring draws both ends and the elements around what changed and
// around the unlinked element's old neighbours, counts the rest, and keeps
// every drawn element's links with their real targets.
TEST_F(WriteSvgTest, ALongRingKeepsTheChangedLinksAndBothEnds) {
    Keys keys;
    for (int k = 0; k < 100; ++k) {
        keys.push_back(k);
    }
    ListaEnc list;
    AppendKeys(list, keys);
    node* const removed = list.remover(60);  // positions 59 and 60 now meet
    SvgOptions options;
    options.changed = {{list.GetNth(59), RingLink::next}, {list.GetNth(60), RingLink::prev}};
    options.apart = {removed};
    std::string const svg = Kept(SvgOf(list, Language::portuguese, options));
    std::set<std::size_t> const drawn = DrawnPositions(svg);
    for (std::size_t p : {0U, 1U, 2U, 58U, 59U, 60U, 61U, 96U, 97U, 98U}) {
        EXPECT_EQ(drawn.count(p), 1U) << p;
    }
    EXPECT_LE(drawn.size(), 20U);
    EXPECT_EQ(drawn.size() + Omitted(svg), 99U) << "every element drawn or counted";
    EXPECT_EQ(TagsOf(svg, "path", "mudou").size(), 2U);
    std::vector<std::string> const links = LinksIn(svg);
    EXPECT_EQ(links.size(), 1 + 2 * drawn.size() + 2);
    for (char const* expected : {"e2 -> e3 next", "e96 -> e95 prev", "e98 -> e0 next",
                                 "e0 -> e98 prev", "a0 -> e60 next", "a0 -> e59 prev"}) {
        EXPECT_EQ(std::count(links.begin(), links.end(), expected), 1) << expected;
    }
    // The element apart alone, nothing said to have changed: the elements it
    // still points at are drawn, with their neighbours.
    SvgOptions apartOnly;
    apartOnly.apart = {removed};
    std::set<std::size_t> const around =
        DrawnPositions(Kept(SvgOf(list, Language::english, apartOnly)));
    for (std::size_t p : {58U, 59U, 60U, 61U}) {
        EXPECT_EQ(around.count(p), 1U) << p;
    }
    EXPECT_TRUE(RingIsSound(list));
    delete removed;

    // A broken link far from both ends is drawn, thick, with its element.
    BreakableList broken(keys);
    broken.nodes[70]->prev = nullptr;
    std::string const far = Kept(SvgOf(broken.list));
    EXPECT_EQ(DrawnPositions(far).count(70), 1U);
    std::vector<std::string> const farLinks = LinksIn(far);
    EXPECT_EQ(std::count(farLinks.begin(), farLinks.end(), "e70 -> null prev red thick"), 1);
    EXPECT_EQ(std::count(farLinks.begin(), farLinks.end(), "e69 -> e70 next red"), 1);
}

// A ring of one's own of every length that matters, empty, one element, a
// few, just within and past the elision limit: as a reader takes it (the
// strict reading in TearDown checks the geometry), with every element drawn
// or counted once and every drawn element's two links.
TEST_F(WriteSvgTest, DrawsRingsOfOnesOwnOfEveryLengthAsAReaderTakesThem) {
    for (std::size_t n : {0U, 1U, 2U, 3U, 30U, 31U, 200U}) {
        SCOPED_TRACE(n);
        Keys keys;
        for (std::size_t k = 0; k < n; ++k) {
            keys.push_back(static_cast<int>(k) * 10);
        }
        OwnRing ring(keys);
        std::ostringstream out;
        writeSvgOf(
            out, ring.first(), &No::prox, &No::ant, RingNames{"prox", "ant", "valor"},
            [](No const& e) { return std::to_string(e.valor); }, Language::portuguese);
        std::string const svg = Kept(out.str());
        svg_picture::Element root;
        svg_picture::Picture picture;
        EXPECT_TRUE(svg_picture::Problems(svg, root, picture).empty());
        std::size_t const drawn = n <= 30 ? n : 6;
        EXPECT_EQ(picture.elements, n);
        EXPECT_EQ(picture.elided, n - drawn);
        EXPECT_EQ(picture.links.size(), 2 * drawn);
        EXPECT_EQ(picture.boxes.count("cabeca"), 0U) << "a ring of one's own has no header node";
        std::vector<Tag> const note = TagsOf(svg, "g", "nota");
        EXPECT_EQ(note.size(), n == 0 ? 1U : 0U);
        if (n == 0) {
            EXPECT_EQ(note[0].lines, (std::vector<std::string>{"primeiro: nulo", "(anel vazio)"}));
        }
        for (svg_picture::Element const* link : picture.links) {
            EXPECT_FALSE(link->hasClass("quebrada")) << link->get("data-de");
        }
    }
}

// A long ring draws the elements around the link its verdict names, and a
// verdict of none or of the header node pulls in none, whatever its fields
// hold.
TEST_F(WriteSvgTest, OnlyAVerdictThatNamesALinkDrawsItsElementsInALongRing) {
    using listaduplaenc::RingFault;
    OwnRing ring(Keys(100, 7));
    auto const drawn = [&ring](RingFault fault) {
        listaduplaenc::RingVerdictOf<No> verdict;
        verdict.fault = fault;
        verdict.link.element = &ring.nodes[50];
        verdict.link.link = RingLink::next;
        listaduplaenc_detail::SvgScene scene;
        auto const none = [](No const&) { return std::string(); };
        listaduplaenc_detail::buildSvgScene(
            scene, listaduplaenc_detail::ringOf<No>(ring.first(), &No::prox, &No::ant),
            ring.first(), verdict, listaduplaenc::SvgOptionsOf<No>(), none, false, none);
        std::set<std::size_t> positions;
        for (listaduplaenc_detail::SvgSlot const& slot : scene.slots) {
            if (!slot.elided) {
                positions.insert(slot.firstPosition);
            }
        }
        return positions;
    };
    EXPECT_EQ(drawn(RingFault::none), (std::set<std::size_t>{0, 1, 2, 97, 98, 99}));
    EXPECT_EQ(drawn(RingFault::headerItself), drawn(RingFault::none));
    EXPECT_EQ(drawn(RingFault::endsAt),
              (std::set<std::size_t>{0, 1, 2, 49, 50, 51, 52, 97, 98, 99}));
}

// One picture's size grows with the elements it draws, not with the ring,
// and linearly: twice the elements drawn make about twice the bytes.
TEST_F(WriteSvgTest, APicturesSizeIsBoundedAndLinearInTheElementsDrawn) {
    auto const sizeOf = [](std::size_t n, std::size_t drawnAtMost) {
        OwnRing ring(Keys(n, 7));
        listaduplaenc::SvgOptionsOf<No> options;
        options.drawnAtMost = drawnAtMost;
        std::ostringstream out;
        writeSvgOf(out, ring.first(), &No::prox, &No::ant, RingNames(), Language::english, options);
        return static_cast<double>(out.str().size());
    };
    std::size_t const all = std::numeric_limits<std::size_t>::max();
    EXPECT_LT(sizeOf(100000, 30), 1.2 * sizeOf(100, 30)) << "a long ring draws no more";
    double const small = sizeOf(400, all);
    double const large = sizeOf(1600, all);
    EXPECT_LT(large / small, 4.0 * 1.25) << "four times the elements, about four times the bytes";
}

// ---- Texts -------------------------------------------------------------------

// A box shows a text as the DOT pictures show it, written as XML text: the
// characters XML gives a meaning to as entities, bytes that are not printable
// UTF-8 (and the two characters XML does not allow) as \ooo.
TEST_F(WriteSvgTest, ShowsEveryTextAsTheDotPicturesDoInXml) {
    struct Case {
        std::string text;
        std::string shown;  // once XML's entities are read
    };
    Case const cases[] = {
        {"plain", "\"plain\""},
        {"a & b <c> 'd'", "\"a & b <c> 'd'\""},
        {"&amp; &#38;", "\"&amp; &#38;\""},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"two\nlines\ttab", R"("two\nlines\ttab")"},
        {"Jo\xc3\xa3o \xf0\x9f\x99\x82", "\"Jo\xc3\xa3o \xf0\x9f\x99\x82\""},
        {std::string("nul\0\x1b\x7f", 6), R"("nul\000\033\177")"},
        {"C1 \xc2\x9b bad \xff", R"("C1 \302\233 bad \377")"},
        {"cut \xe2\x82", R"("cut \342\202")"},
        // Longer than a box shows: cut with an ellipsis, its closing quote
        // kept, never inside an escape; the box's title holds it whole.
        {std::string(40, 'x'), "\"" + std::string(21, 'x') + "\xe2\x80\xa6\""},
        {"Jo\xc3\xa3o " + std::string(30, 'a'),
         "\"Jo\xc3\xa3o " + std::string(16, 'a') + "\xe2\x80\xa6\""},
        {"abcdefghijklmnopqrs\xff tail", "\"abcdefghijklmnopqrs\xe2\x80\xa6\""},
        {"abcdefghijklmnopqr\x80 tail", "\"abcdefghijklmnopqr\xe2\x80\xa6\""},
        {"abcdefghijklmnopqrs\nxyz tail", "\"abcdefghijklmnopqrs\\n\xe2\x80\xa6\""},
        {"two  blanks   kept", "\"two  blanks   kept\""},
        {"not XML \xef\xbf\xbe \xef\xbf\xbf, XML \xef\xbf\xbd",
         "\"not XML \\357\\277\\276 \\357\\277\\277, XML \xef\xbf\xbd\""},
        // Byte by byte: one of each length of UTF-8 kept, each form that is
        // not UTF-8 (a lone continuation, an overlong form, a surrogate, past
        // U+10FFFF, a sequence cut by another lead) in octal.
        {"A\xc3\xa7\xe2\x82\xac\xf0\x90\x8d\x88", "\"A\xc3\xa7\xe2\x82\xac\xf0\x90\x8d\x88\""},
        {"\x80 \xbf", R"("\200 \277")"},
        {"\xc0\xaf \xc1\xbf", R"("\300\257 \301\277")"},
        {"\xe0\x80\xaf", R"("\340\200\257")"},
        {"\xf0\x80\x80\xaf", R"("\360\200\200\257")"},
        {"\xed\xa0\x80", R"("\355\240\200")"},
        {"\xf4\x90\x80\x80", R"("\364\220\200\200")"},
        {"\xc3\xc3\xa7", "\"\\303\xc3\xa7\""},
        {"\x01\x1f\x7f", R"("\001\037\177")"},
        {"\xc2\x80\xc2\x9f\xc2\xa0", "\"\\302\\200\\302\\237\xc2\xa0\""},
        {"<&>\"'", R"("<&>\"'")"},
        {";&;", "\";&;\""},
        {"a\xc3\xa7\xc3\xa3o & a\xc3\xa7\xc3\xa3o", "\"a\xc3\xa7\xc3\xa3o & a\xc3\xa7\xc3\xa3o\""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.shown);
        ListaEnc list;
        list.inserir(7, c.text);
        std::string const svg = Kept(SvgOf(list));
        EXPECT_EQ(TagsOf(svg, "g", "elemento").at(0).lines.at(2), c.shown);
        bool const cut = c.shown.find("\xe2\x80\xa6") != std::string::npos;
        EXPECT_EQ(svg.find("<title>") != std::string::npos, cut) << "the whole text as a title";
    }
    ListaEnc longOne;
    longOne.inserir(1, std::string(40, 'x'));
    EXPECT_NE(Kept(SvgOf(longOne)).find("<title>&quot;" + std::string(40, 'x') + "&quot;</title>"),
              std::string::npos);
    // A label of one's own: a line feed starts a new line, bytes as \ooo.
    OwnRing ring({1});
    std::ostringstream out;
    writeSvgOf(out, ring.first(), &No::prox, &No::ant,
               [](No const&) { return std::string("a<b\n\x01\xef\xbf\xbe \"q\" & \\"); });
    std::string const own = Kept(out.str());
    Tag const element = TagsOf(own, "g", "elemento").at(0);
    EXPECT_EQ(element.lines,
              (std::vector<std::string>{"0", "a<b", "\\001\\357\\277\\276 \"q\" & \\"}));
    EXPECT_EQ(element.attributes.at("data-chave"), "a<b\\012\\001\\357\\277\\276 \"q\" & \\");
}

// Numbers and coordinates are written alike whatever the stream's format.
TEST_F(WriteSvgTest, OutputIsTheSameWhateverTheStreamsFormat) {
    Keys keys;
    for (int k = 0; k < 40; ++k) {
        keys.push_back(k * 100);
    }
    ListaEnc list;
    AppendKeys(list, keys);
    std::string const plain = SvgOf(list);
    std::ostringstream out;
    out << std::setfill('x') << std::setw(300) << std::hex << std::showbase << std::showpos
        << std::uppercase << std::fixed << std::setprecision(5);
    writeSvg(out, list);
    EXPECT_EQ(out.str(), plain);
    EXPECT_NE(plain.find("data-omitidos=\"34\""), std::string::npos) << "40 elements, 6 drawn";
}

TEST_F(WriteSvgTest, WritesThePictureToAFileAndSaysWhenItCannot) {
    std::filesystem::path const folder =
        std::filesystem::temp_directory_path() /
        ("listaduplaenc-svg-" + std::to_string(std::random_device()()));
    std::filesystem::create_directory(folder);
    ListaEnc list;
    AppendKeys(list, {1, 2});
    std::string const path = (folder / "anel.svg").string();
    EXPECT_TRUE(listaduplaenc::writeSvgFile(path, list, Language::portuguese, SvgOptions()));
    EXPECT_EQ(ReadFile(path), SvgOf(list, Language::portuguese));
    EXPECT_FALSE(listaduplaenc::writeSvgFile((folder / "no such folder" / "a.svg").string(), list,
                                             Language::english, SvgOptions()));
    std::filesystem::remove_all(folder);
}

}  // namespace
