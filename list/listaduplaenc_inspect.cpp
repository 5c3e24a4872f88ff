#include "listaduplaenc_inspect.h"

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>

LISTADUPLAENC_BEGIN_NAMESPACE

namespace {

// The links of the list's nodes, as the compiler sees them.
struct NodeLinks {
    static node const* next(node const* e) { return e->next; }
    static node const* prev(node const* e) { return e->prev; }
};

listaduplaenc_detail::Ring<node, NodeLinks> ringOf(ListaEnc const& list) {
    return {list.head->next, NodeLinks(), list.head};
}

// The word for a key, as a message or a picture shows it.
char const* keyWord(Language language) {
    return language == Language::portuguese ? "chave" : "key";
}

// What follows an element's position in a message: " (key 5)".
struct KeyName {
    Language language;
    std::string operator()(node const& e) const {
        return std::string(" (") + keyWord(language) + " " + std::to_string(e.key) + ")";
    }
};

listaduplaenc_detail::Words wordsOf(Language language) {
    return listaduplaenc_detail::wordsOf(language, RingNames());
}

// The length of the printable UTF-8 character that starts at text[i], or 0
// when none does there: a control character (C0, DEL or C1), or a byte that
// does not start a valid, shortest-form sequence of a scalar value.
std::size_t printableAt(std::string const& text, std::size_t i) {
    auto const byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned const lead = byte(i);
    if (lead >= 0x20U && lead < 0x7fU) {
        return 1;
    }
    std::size_t length = 0;
    unsigned code = 0;
    unsigned least = 0;
    if (lead >= 0xc2U && lead <= 0xdfU) {
        length = 2;
        code = lead & 0x1fU;
        least = 0x80U;
    } else if ((lead & 0xf0U) == 0xe0U) {
        length = 3;
        code = lead & 0x0fU;
        least = 0x800U;
    } else if (lead >= 0xf0U && lead <= 0xf4U) {
        length = 4;
        code = lead & 0x07U;
        least = 0x10000U;
    } else {
        return 0;
    }
    if (text.size() - i < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        unsigned const continuation = byte(i + k);
        if ((continuation & 0xc0U) != 0x80U) {
            return 0;
        }
        code = (code << 6U) | (continuation & 0x3fU);
    }
    bool const surrogate = code >= 0xd800U && code <= 0xdfffU;
    bool const c1Control = code <= 0x9fU;
    if (code < least || code > 0x10ffffU || surrogate || c1Control) {
        return 0;
    }
    return length;
}

// A byte as a backslash and three octal digits.
void appendOctal(std::string& to, unsigned char byte) {
    to += '\\';
    to += static_cast<char>('0' + ((byte >> 6U) & 7U));
    to += static_cast<char>('0' + ((byte >> 3U) & 7U));
    to += static_cast<char>('0' + (byte & 7U));
}

// How `escaped` writes what C, DOT and XML write differently.
struct Escapes {
    bool quoting;             // quotes, backslashes and line feeds escaped, as in a string
    bool tabs;                // a tab as "\t" (otherwise in octal; kept when not quoting)
    bool ampersands;          // `&` as "&amp;", for Graphviz reads entities
    char const* octalPrefix;  // before the backslash and three octal digits
    // XML text: no backslash before quotes and backslashes, a line feed in
    // octal like any other control byte, the five characters XML gives a
    // meaning as entities, and U+FFFE and U+FFFF, which XML does not allow, in
    // octal too.
    bool xml = false;
};

// The entity XML writes for `c`, or null when `c` stands for itself.
char const* xmlEntity(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\'':
            return "&#39;";
        default:
            return nullptr;
    }
}

// Whether the three bytes at text[i] are U+FFFE or U+FFFF.
bool notAnXmlCharacter(std::string const& text, std::size_t i) {
    return text.compare(i, 2, "\xef\xbf") == 0 &&
           (static_cast<unsigned char>(text[i + 2]) & 0xfeU) == 0xbeU;
}

// `text` with quotes and backslashes escaped by a backslash and a line feed as
// "\n" when quoting (XML writes its entities instead), valid printable UTF-8
// as it is, and every other byte as three octal digits, as `how` says.
std::string escaped(std::string const& text, Escapes const& how) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char const c = text[i];
        std::size_t length = printableAt(text, i);
        if (how.xml && length == 3 && notAnXmlCharacter(text, i)) {
            length = 0;
        }
        if (how.xml && xmlEntity(c) != nullptr) {
            out += xmlEntity(c);
        } else if (!how.quoting && !how.xml && (c == '"' || c == '\\' || c == '\t')) {
            out += c;
        } else if (how.quoting && (c == '"' || c == '\\')) {
            out += '\\';
            out += c;
        } else if (c == '\n' && how.quoting) {
            out += "\\n";
        } else if (c == '\t' && how.tabs) {
            out += "\\t";
        } else if (c == '&' && how.ampersands) {
            out += "&amp;";
        } else if (length != 0) {
            out.append(text, i, length);
            i += length;
            continue;
        } else {
            out += how.octalPrefix;
            appendOctal(out, static_cast<unsigned char>(c));
        }
        ++i;
    }
    return out;
}

// The text between quotes as C writes it: one way only to read it back, so
// that no two texts show alike.
std::string cQuoted(std::string const& text) {
    return "\"" + escaped(text, {true, true, false, ""}) + "\"";
}

// What an element's box shows after its position.
struct KeyAndText {
    Language language;
    std::string operator()(node const& e) const {
        return std::string(keyWord(language)) + " " + std::to_string(e.key) + "\n" +
               cQuoted(e.info);
    }
};

}  // namespace

std::string terminalText(std::string const& text) {
    return escaped(text, {false, false, false, ""});
}

std::string quotedText(std::string const& text) {
    return cQuoted(text);
}

namespace listaduplaenc_detail {

std::string dotLabel(std::string const& text) {
    // DOT shows "\\" as one backslash, so a byte shows as \ooo; it reads
    // "&amp;" and "&#38;" in a label as `&`, so `&` itself is "&amp;".
    return escaped(text, {true, false, true, "\\"});
}

std::string xmlText(std::string const& text) {
    return escaped(text, {false, false, false, "", true});
}

std::string elementText(node const& e, Language language) {
    return KeyAndText{language}(e);
}

void writeDotStart(std::ostream& out, char const* graph) {
    out.width(0);
    out << "digraph " << graph
        << " {\n"
           "  rankdir=LR;\n"
           "  node [shape=box, fontname=\"Helvetica\"];\n"
           "  edge [fontname=\"Helvetica\", fontsize=10];\n";
}

void writeDotEnd(std::ostream& out) {
    out << "}\n";
}

void checkRingBefore(ListaEnc const& list, char const* operation) {
    std::string const problem = ringProblem(list);
    if (!problem.empty()) {
        std::cerr << "listaduplaenc: broken ring before " << operation << ": " << problem
                  << std::endl;
        std::abort();
    }
}

}  // namespace listaduplaenc_detail

RingVerdict ringVerdict(ListaEnc const& list) {
    node const* const head = list.head;
    if (head == nullptr || head->next == nullptr) {
        return {};
    }
    if (head->next == head) {
        RingVerdict verdict;
        verdict.fault = RingFault::headerItself;
        verdict.link.element = head;
        verdict.link.target.place = RingPlace::header;
        verdict.link.target.node = head;
        return verdict;
    }
    return listaduplaenc_detail::verdictOf(ringOf(list));
}

std::string verdictText(RingVerdict const& verdict, Language language) {
    return listaduplaenc_detail::textOf(verdict, wordsOf(language), KeyName{language});
}

std::string ringProblem(ListaEnc const& list, Language language) {
    return verdictText(ringVerdict(list), language);
}

std::string ringProblem(ListaEnc const& list) {
    return ringProblem(list, Language::english);
}

void writeDot(std::ostream& out, ListaEnc const& list, Language language) {
    bool const pt = language == Language::portuguese;
    listaduplaenc_detail::writeDotStart(out, "ListaEnc");
    node const* const head = list.head;
    if (head == nullptr) {
        out << "  head [shape=plaintext, label=\""
            << (pt ? "head: nulo\\n(nunca preenchida)" : "head: null\\n(never filled)") << "\"];\n";
    } else {
        out << "  header [label=\"" << (pt ? "cabeça" : "header")
            << "\", style=\"rounded,filled\", fillcolor=\"#e8e8e8\"];\n";
        if (head->next == nullptr) {
            out << "  null [shape=plaintext, label=\""
                << (pt ? "nulo\\n(esvaziada)" : "null\\n(emptied)")
                << "\"];\n"
                   "  header -> null [label=\"next\"];\n";
        } else if (head->next == head) {
            out << "  header -> header [label=\"next\", color=red, fontcolor=red, penwidth=3];\n";
        } else {
            listaduplaenc_detail::drawRing(out, ringOf(list), KeyAndText{language},
                                           wordsOf(language));
        }
    }
    listaduplaenc_detail::writeDotEnd(out);
}

void writeDot(std::ostream& out, ListaEnc const& list) {
    writeDot(out, list, Language::english);
}

bool writeDotFile(std::string const& path, ListaEnc const& list, Language language) {
    return listaduplaenc_detail::writeFile(
        path, [&list, language](std::ostream& out) { writeDot(out, list, language); });
}

bool writeDotFile(std::string const& path, ListaEnc const& list) {
    return writeDotFile(path, list, Language::english);
}

LISTADUPLAENC_END_NAMESPACE
