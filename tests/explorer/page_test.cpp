// The --html page as PageWriter writes it: read back by a small HTML reader
// (tags matched, texts decoded), each step a section in order with what it
// wrote, a refused line's error marked, every text escaped, a path that cannot
// be written refused by open() before anything else, and a page whose session
// was cut short, without its end, still holding every step added.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "listaduplaenc.h"
#include "listaduplaenc_svg.h"
#include "pictures.h"

namespace {

// Bytes come back as they lie on disk, with no line-end translation, so a test can look for an
// exact text or for a byte that is not UTF-8. A file that cannot be opened gives an empty string,
// which the checks that follow then report.
std::string ReadFile(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own for each test, removed after it.
class PageWriterTest : public testing::Test {
protected:
    void SetUp() override {
        // The random number keeps two tests, or two runs side by side, from sharing a folder and
        // reading each other's pages.
        folder_ = std::filesystem::temp_directory_path() /
                  ("listaduplaenc-page-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // With an error code passed in, a file that cannot be deleted does not make remove_all()
        // throw out of TearDown().
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path const& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// An element as the page's reader sees it: its name, attributes, decoded text
// (its own and its children's) and children.
struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    // Filled while the element is open: PageReader::read() adds each piece of text to all the
    // elements open at that point.
    std::string text;
    std::vector<std::unique_ptr<Element>> children;
    // Set once the element's end has been read, or at once for one that needs no end tag. It stays
    // false for an element the page breaks off in, which is how a step cut in the middle shows.
    bool closed = false;

    // An attribute that is absent and one that is empty both give an empty string, so a check
    // against "" cannot tell them apart.
    std::string attribute(std::string const& key) const {
        for (auto const& a : attributes) {
            if (a.first == key) {
                return a.second;
            }
        }
        return std::string();
    }
    bool hasClass(std::string const& wanted) const {
        // The attribute is split at white space and whole words are compared: "passo recusado" has
        // the class "passo", but "passos" does not.
        std::istringstream classes(attribute("class"));
        std::string c;
        while (classes >> c) {
            if (c == wanted) {
                return true;
            }
        }
        return false;
    }
    // Every element below this one named `wanted` (all when it is empty), in
    // document order.
    void collect(std::string const& wanted, std::vector<Element const*>& found) const {
        // A child is added before its own children are visited, which gives document order. The
        // pointers belong to the tree and hold only while its root lives.
        for (auto const& child : children) {
            if (wanted.empty() || child->name == wanted) {
                found.push_back(child.get());
            }
            child->collect(wanted, found);
        }
    }
    std::vector<Element const*> all(std::string const& wanted) const {
        std::vector<Element const*> found;
        // The search begins at the children, so the element it is called on is never among the
        // results.
        collect(wanted, found);
        return found;
    }
    Element const* first(std::string const& wanted) const {
        std::vector<Element const*> const found = all(wanted);
        return found.empty() ? nullptr : found.front();
    }
};

// Reads a page as a browser's parser would for the pages written here, but
// strictly: every end tag must close the element open, a `<` in text or an
// `&` that starts no known entity is a fault. Elements left open at the end
// are allowed (a page cut short); `complete` says whether there were any.
struct PageReader {
    // Only a reference to the text is kept: the string has to outlive the reader.
    explicit PageReader(std::string const& text) : page(text) {}

    std::string const& page;
    std::size_t at = 0;
    std::string fault;
    bool complete = false;

    // These elements have no end tag. Were one pushed as open, the next end tag would not match it
    // and a sound page would be called faulty.
    static bool isVoid(std::string const& name) {
        return name == "meta" || name == "br" || name == "img" || name == "input" ||
               name == "link" || name == "hr";
    }

    // One pass from left to right, and what an entity gives is not read again: "&amp;lt;" becomes
    // "&lt;", not "<". A text escaped once therefore comes back exactly, and one escaped twice or
    // not at all shows up as a difference or a fault.
    std::string decoded(std::string const& raw) {
        static std::pair<char const*, char const*> const entities[] = {
            {"&lt;", "<"},  {"&gt;", ">"},        {"&amp;", "&"},       {"&quot;", "\""},
            {"&#39;", "'"}, {"&larr;", "\u2190"}, {"&rarr;", "\u2192"},
        };
        std::string text;
        for (std::size_t i = 0; i < raw.size();) {
            if (raw[i] != '&') {
                text += raw[i++];
                continue;
            }
            bool known = false;
            for (auto const& e : entities) {
                // Near the end of the text compare() has fewer characters to take and just finds
                // no match, so an entity cut off there counts as unknown.
                if (raw.compare(i, std::char_traits<char>::length(e.first), e.first) == 0) {
                    text += e.second;
                    i += std::char_traits<char>::length(e.first);
                    known = true;
                    break;
                }
            }
            if (!known) {
                // The text decoded so far is returned, and the fault ends the loop in read() at
                // its next test.
                fault = "a bare & in \"" + raw + "\"";
                return text;
            }
        }
        return text;
    }

    // Walks the page once, keeping the open elements as a stack with a nameless root at the
    // bottom. Each round takes the text up to the next "<" and then the tag found there. For
    // "<p>a<b>c</b></p>" the b gets "c", and the p gets "ac" because it is still open when "c" is
    // read.
    std::unique_ptr<Element> read() {
        auto root = std::make_unique<Element>();
        std::vector<Element*> open{root.get()};
        while (at < page.size() && fault.empty()) {
            std::size_t const tag = page.find('<', at);
            // With no "<" left, tag is npos and the count is larger than what remains, so substr()
            // takes the rest of the page.
            std::string const raw = page.substr(at, tag - at);
            std::string const text = decoded(raw);
            for (Element* e : open) {
                e->text += text;
            }
            if (tag == std::string::npos) {
                break;
            }
            at = tag;
            // Comments are tested before other "<!" markup because they start the same way and may
            // hold a ">" that does not end them.
            if (page.compare(at, 4, "<!--") == 0) {
                at = page.find("-->", at);
                at = at == std::string::npos ? page.size() : at + 3;
                continue;
            }
            if (page.compare(at, 2, "<!") == 0) {
                at = page.find('>', at) + 1;
                continue;
            }
            // The tag ends at the first ">", even one inside a quoted value, so attribute values
            // have to be written with "&gt;".
            std::size_t const end = page.find('>', at);
            if (end == std::string::npos) {
                break;  // a tag cut short: the end of a cut page
            }
            std::string const inside = page.substr(at + 1, end - at - 1);
            at = end + 1;
            // A tag starts with a letter or "/". An unescaped "1 < 2" leaves a space after the "<"
            // and is caught here. The cast is needed because isalpha() is undefined for a negative
            // char, which a UTF-8 byte can be.
            if (inside.empty() ||
                !(std::isalpha(static_cast<unsigned char>(inside[0])) != 0 || inside[0] == '/')) {
                fault = "a < in text: <" + inside + ">";
                break;
            }
            if (inside[0] == '/') {
                std::string const name = inside.substr(1);
                // A stack of one is just the root, so an end tag then has nothing to close.
                // Otherwise the name must be that of the innermost open element; crossed tags are
                // a fault, not repaired as a browser would.
                if (open.size() < 2 || open.back()->name != name) {
                    fault = "</" + name + "> closes <" + open.back()->name + ">";
                    break;
                }
                open.back()->closed = true;
                open.pop_back();
                continue;
            }
            auto element = std::make_unique<Element>();
            // The final slash is cut off before the name is read, so that "br/" gives the name
            // "br".
            bool const selfClosing = inside.back() == '/';
            std::istringstream parts(selfClosing ? inside.substr(0, inside.size() - 1) : inside);
            parts >> element->name;
            // Stream buffer iterators keep white space, which >> would drop, so values with spaces
            // stay whole.
            std::string rest((std::istreambuf_iterator<char>(parts)),
                             std::istreambuf_iterator<char>());
            // Each round takes one name="value" pair, starting at i. In ` class="passo"
            // data-passo="1"` the first round finds eq at 6, start at 1 and close at 13, giving
            // "class" and "passo", and goes on from 14. Only values in double quotes are
            // recognised.
            for (std::size_t i = 0; i < rest.size();) {
                std::size_t const eq = rest.find("=\"", i);
                if (eq == std::string::npos) {
                    break;
                }
                std::size_t const close = rest.find('"', eq + 2);
                std::size_t const start = rest.find_first_not_of(" \n", i);
                element->attributes.emplace_back(rest.substr(start, eq - start),
                                                 decoded(rest.substr(eq + 2, close - eq - 2)));
                i = close + 1;
            }
            // The pointer is taken before ownership moves to the parent. The element itself stays
            // where it is on the heap, so the pointer holds even when the list of children grows.
            Element* const added = element.get();
            open.back()->children.push_back(std::move(element));
            if (selfClosing || isVoid(added->name)) {
                added->closed = true;
            } else if (added->name == "script" || added->name == "style") {
                // The content of a script or style is raw: it is taken up to its end tag without
                // decoding or looking for tags, so a "<" or "&" in it is no fault. It goes to this
                // element's text alone, not to its parents'. Without an end tag, the rest of the
                // page is its text and it stays unclosed.
                std::string const closing = "</" + added->name + ">";
                std::size_t const stop = page.find(closing, at);
                added->text = page.substr(at, stop - at);
                at = stop == std::string::npos ? page.size() : stop + closing.size();
                added->closed = stop != std::string::npos;
            } else {
                // Only elements pushed here can receive text and children from what follows, until
                // their end tag pops them.
                open.push_back(added);
            }
        }
        // Only the root may be left: every element pushed was also popped by its own end tag.
        complete = fault.empty() && open.size() == 1;
        return root;
    }
};

// What outlives the reader. The tree holds copies of the page's text, not references into it.
struct ReadPage {
    std::unique_ptr<Element> root;
    std::string fault;
    bool complete = false;
};

// The reader and its reference end with this call, so a temporary can be passed, as in
// Read(ReadFile(path)).
ReadPage Read(std::string const& page) {
    PageReader reader(page);
    ReadPage read;
    read.root = reader.read();
    read.fault = reader.fault;
    read.complete = reader.complete;
    return read;
}

// A picture of a ring as the explorer draws one: the SVG writer's.
std::string PictureOf(std::vector<int> const& keys) {
    ListaEnc list;
    for (int const key : keys) {
        list.inserir(key, "n" + std::to_string(key));
    }
    std::ostringstream svg;
    listaduplaenc::writeSvg(svg, list, listaduplaenc::Language::portuguese);
    return svg.str();
}

// A missing element gives a text that no expected value matches, so the check fails with a
// readable message where following a null pointer would crash the test.
std::string TextOf(Element const* e) {
    return e == nullptr ? std::string("(none)") : e->text;
}

// The first element below `section` that `selector` ("pre.erros": a name and
// a class) picks, or null.
Element const* Part(Element const& section, std::string const& selector) {
    // "pre.erros" splits at 3 into the name "pre" and the class "erros". The selector needs both
    // parts.
    std::size_t const dot = selector.find('.');
    for (Element const* e : section.all(selector.substr(0, dot))) {
        if (e->hasClass(selector.substr(dot + 1))) {
            return e;
        }
    }
    return nullptr;
}

std::vector<Element const*> Sections(Element const& root) {
    std::vector<Element const*> sections;
    for (Element const* s : root.all("section")) {
        // Sections without the class are passed over, so the index in the result is the step's
        // number less one.
        if (s->hasClass("passo")) {
            sections.push_back(s);
        }
    }
    return sections;
}

// The three steps differ in what they leave empty: one with output, one refused with an error, one
// with a line of code. That way each block is checked both filled and empty.
TEST_F(PageWriterTest, ThreeStepsInOrderWithTheirOutputErrorsPicturesAndCode) {
    std::vector<explorer::PageStep> const steps = {
        {"inserir 10 dez", "inserido: 10\n", "", "", PictureOf({10}), true},
        {"remover 99", "", "exploraduplaenc: linha 2: remover: a chave 99 não está na lista\n", "",
         PictureOf({10}), false},
        {"inserir 20 vinte (passo 1: novo.next: novo -> cabeça)", "", "",
         "novo->next = head;  // listaduplaenc.cpp:123", PictureOf({10, 20}), true},
    };
    // The "ã" has the page opened, written and read back through a path that is not plain ASCII.
    std::filesystem::path const path = folder() / explorer::pathFromUtf8("sessão.html");
    std::string error;
    explorer::PageWriter writer;
    ASSERT_TRUE(writer.open(path, error)) << error;
    for (explorer::PageStep const& step : steps) {
        EXPECT_TRUE(writer.add(step));
    }
    EXPECT_TRUE(writer.close());

    std::string const page = ReadFile(path);
    ReadPage const read = Read(page);
    // Reading stops at a fault and leaves only part of the tree, so checking further would report
    // misleading differences.
    ASSERT_EQ(read.fault, "");
    EXPECT_TRUE(read.complete) << "an element is left open";
    EXPECT_NE(read.root->first("footer"), nullptr) << "no end of the page";
    // Nothing comes from elsewhere: no element takes a file by its address.
    std::vector<Element const*> everything;
    // An empty name collects the elements of every kind, those inside the inline pictures
    // included.
    read.root->collect("", everything);
    for (Element const* e : everything) {
        for (char const* fetches : {"src", "href", "xlink:href", "data"}) {
            EXPECT_EQ(e->attribute(fetches), "") << "<" << e->name << " " << fetches << ">";
        }
        EXPECT_NE(e->name, "link");
    }
    std::vector<Element const*> const sections = Sections(*read.root);
    // The loop below uses the same index for steps and sections, so a different count has to end
    // the test here.
    ASSERT_EQ(sections.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        Element const& section = *sections[i];
        std::string const number = std::to_string(i + 1);
        EXPECT_EQ(section.attribute("data-passo"), number);
        EXPECT_EQ(TextOf(section.first("code")), steps[i].command);
        // rfind() from position 0 can match only at the start: the heading must begin with this
        // text and may go on, as a refused step's does.
        EXPECT_EQ(TextOf(section.first("h2")).rfind("passo " + number + ": " + steps[i].command, 0),
                  0U)
            << TextOf(section.first("h2"));
        EXPECT_EQ(section.hasClass("recusado"), !steps[i].ok);
        Element const* const output = Part(section, "pre.saida");
        Element const* const errors = Part(section, "pre.erros");
        // A block that is not there counts as an empty one, so the page may leave out the blocks
        // of a step that has nothing for them.
        EXPECT_EQ(output == nullptr ? "" : output->text, steps[i].output);
        EXPECT_EQ(errors == nullptr ? "" : errors->text, steps[i].errors);
        Element const* const code = Part(section, "pre.codigo");
        EXPECT_EQ(code == nullptr ? "" : code->text, steps[i].code);
        // The picture inline, in its frame, beside the line of code.
        Element const* const frame = Part(section, "div.quadro");
        ASSERT_NE(frame, nullptr);
        Element const* const ring = Part(*frame, "div.desenho");
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(ring->first("svg"), nullptr);
        std::size_t elements = 0;
        for (Element const* g : ring->all("g")) {
            // The picture holds one such group for each element of the ring: one for the steps
            // drawn from {10}, two for the last, drawn from {10, 20}.
            elements += g->hasClass("elemento") ? 1U : 0U;
        }
        EXPECT_EQ(elements, i == 2 ? 2U : 1U);
        if (code != nullptr) {
            // Part() searched the whole section for the code; counting inside the frame shows that
            // a block of text stands next to the picture, and only one.
            EXPECT_EQ(frame->all("pre").size(), 1U) << "the code is not beside the picture";
        }
    }
    // The refused line says so in its heading, in words.
    EXPECT_NE(TextOf(sections[1]->first("h2")).find("recusada"), std::string::npos);
    // An accepted step must not carry the word, or finding it above would prove nothing.
    EXPECT_EQ(TextOf(sections[0]->first("h2")).find("recusada"), std::string::npos);
}

TEST_F(PageWriterTest, EveryTextIsEscaped) {
    struct Case {
        char const* what;
        explorer::PageStep step;
    };
    // Texts that already look escaped are here on purpose: "&amp;" in a command has to be written
    // as "&amp;amp;" for the reader to give back "&amp;". A writer that left existing entities
    // alone would return "&" and fail.
    std::vector<Case> const cases = {
        {"markup in a command and an answer",
         {"inserir 1 <b>&amp;\"x\"</b>", "1 < 2 & 3 > 2 \"sim\" 'não'\n", "", "", "", true}},
        {"a text that would end its block",
         {"inserir 2 x", "</pre><script>alert(1)</script>\n", "</pre></section><h1>", "", "",
          false}},
        {"several lines, an entity and a byte that is no UTF-8",
         {"buscar &lt;", "linha 1\nlinha 2 &#39;\nlinha 3 \xff\n", "", "a->next = b; // <&>", "",
          true}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file, so open() must replace the page before it. Steps left from an
        // earlier case would make the count of sections below wrong.
        std::filesystem::path const path = folder() / "escapes.html";
        std::string error;
        explorer::PageWriter writer;
        ASSERT_TRUE(writer.open(path, error)) << error;
        ASSERT_TRUE(writer.add(c.step));
        ASSERT_TRUE(writer.close());
        std::string const page = ReadFile(path);
        ReadPage const read = Read(page);
        ASSERT_EQ(read.fault, "");
        EXPECT_TRUE(read.complete);
        std::vector<Element const*> const sections = Sections(*read.root);
        ASSERT_EQ(sections.size(), 1U);
        Element const& section = *sections[0];
        EXPECT_EQ(TextOf(section.first("code")), c.step.command);
        Element const* const output = Part(section, "pre.saida");
        Element const* const errors = Part(section, "pre.erros");
        Element const* const code = Part(section, "pre.codigo");
        // A byte that is not UTF-8 is shown as its octal escape, as the
        // pictures show it.
        std::string expected = c.step.output;
        // The one byte 0xff, 255, becomes the four characters \377, its value in octal. The rest
        // of the output is expected unchanged.
        if (expected.find('\xff') != std::string::npos) {
            expected.replace(expected.find('\xff'), 1, "\\377");
        }
        EXPECT_EQ(output == nullptr ? "" : output->text, expected);
        EXPECT_EQ(errors == nullptr ? "" : errors->text, c.step.errors);
        EXPECT_EQ(code == nullptr ? "" : code->text, c.step.code);
        // The one script is the page's own. The second case holds a complete script element as
        // output, which would be counted here if it were written raw.
        EXPECT_EQ(read.root->all("script").size(), 1U) << "a text became a script";
        for (std::string const* raw : {&c.step.command, &c.step.output, &c.step.errors}) {
            // Only texts with a character that needs escaping are searched for; others rightly
            // stand in the page as they are. This looks at the page's bytes, so it does not depend
            // on the reader's decoding.
            if (raw->find_first_of("<&\"") != std::string::npos) {
                EXPECT_EQ(page.find(*raw), std::string::npos) << "written as it is: " << *raw;
            }
        }
    }
}

TEST_F(PageWriterTest, OpenRefusesAPathThatCannotBeWrittenAndWritesNothing) {
    // Gives the second case a path whose name is already taken by a folder.
    std::filesystem::create_directories(folder() / "uma pasta.html");
    struct Case {
        char const* what;
        std::filesystem::path path;
        char const* why;
    };
    std::vector<Case> cases = {
        {"a folder that does not exist",
         folder() / explorer::pathFromUtf8("não há") / "sessao.html", "a pasta não existe"},
#ifdef __linux__
        {"a folder in the file's place", folder() / "uma pasta.html", "é uma pasta"},
#else
        {"a folder in the file's place", folder() / "uma pasta.html", ""},
#endif
    };
#ifdef __linux__
    // Created, but every write fails: the start of the page is written and
    // flushed by open() itself.
    cases.push_back({"a disk that is full", "/dev/full", "o disco está cheio"});
#endif
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        explorer::PageWriter writer;
        EXPECT_FALSE(writer.open(c.path, error));
        // The message must name the path in UTF-8, so that the user sees which one was refused.
        EXPECT_NE(error.find(explorer::utf8FromPath(c.path)), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(error.rfind("não foi possível ", 0), 0U) << error;
        // After a refused open() the writer must go on refusing: neither a step nor the end of the
        // page may be reported as written.
        EXPECT_FALSE(writer.add({"inserir 1 um", "", "", "", "", true}));
        EXPECT_FALSE(writer.close());
    }
    // open() must not create the missing folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(folder() / explorer::pathFromUtf8("não há")));
}

// Reads the same file three times in one writer's life: after open(), after two steps with the
// writer still open, and after the writer is destroyed. The middle reading works only if add() has
// passed its bytes to the system before it returns.
TEST_F(PageWriterTest, APageCutShortHoldsEveryStepAdded) {
    std::filesystem::path const path = folder() / "cortada.html";
    std::string error;
    // Held by pointer so that the test can destroy the writer at a chosen moment and then read the
    // file.
    auto writer = std::make_unique<explorer::PageWriter>();
    ASSERT_TRUE(writer->open(path, error)) << error;
    // Before any step, the page is there already, with its script.
    {
        ReadPage const read = Read(ReadFile(path));
        ASSERT_EQ(read.fault, "");
        EXPECT_EQ(Sections(*read.root).size(), 0U);
        // The script comes before the steps, so a page that is cut later still has it.
        EXPECT_EQ(read.root->all("script").size(), 1U);
    }
    ASSERT_TRUE(writer->add({"inserir 10 dez", "ok\n", "", "", PictureOf({10}), true}));
    // A short step too, which a buffer would hold back.
    ASSERT_TRUE(writer->add({"buscar 10", "sim\n", "", "", "", true}));
    // As a session killed now leaves it: the steps there, in full, no end.
    {
        ReadPage const read = Read(ReadFile(path));
        ASSERT_EQ(read.fault, "");
        // No fault, yet an element still open: the page stops between tags and has not been ended.
        EXPECT_FALSE(read.complete);
        std::vector<Element const*> const sections = Sections(*read.root);
        ASSERT_EQ(sections.size(), 2U);
        EXPECT_EQ(TextOf(sections[0]->first("code")), "inserir 10 dez");
        EXPECT_EQ(TextOf(sections[1]->first("code")), "buscar 10");
        for (Element const* section : sections) {
            // The cut has to fall after a whole step: the page is open, but each section in it is
            // closed.
            EXPECT_TRUE(section->closed) << section->attribute("data-passo") << " cut";
        }
        EXPECT_EQ(read.root->first("footer"), nullptr);
    }
    // A writer that goes away unclosed (an exception, say) ends the page.
    writer.reset();
    // The file is read again because the destructor has written to it since: the end of the page
    // is now there, and the two steps are neither lost nor repeated.
    ReadPage const read = Read(ReadFile(path));
    ASSERT_EQ(read.fault, "");
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(Sections(*read.root).size(), 2U);
    EXPECT_NE(read.root->first("footer"), nullptr);
}

}  // namespace
