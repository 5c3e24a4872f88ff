// corrigeduplaenc: grades a class's own implementations of the list.
//
//   corrigeduplaenc ENTREGAS [--saida PASTA] [--testes PASTA] [--jobs N]
//                   [--compilador CXX] [--tempo S]
//
// Each folder of ENTREGAS is one student's. Their header (found by what it
// declares) and sources (those that define no main) are built with the
// runner, corretor.cpp, which this program carries inside itself; each case
// then runs in a fresh process with limits, and what the runner writes is
// compared with the expected account, which the same runner wrote on the
// project's own list. In --saida: notas.csv, one ALUNO.html each, index.html.
#include <dirent.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "embutidos.h"
#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"
#include "listaduplaenc_svg.h"
#include "processo.h"

namespace corretor {
int main(int argc, char** argv);  // the reference runner, on the project's list
}

namespace corrige {
namespace {

// ---- Files ------------------------------------------------------------------

bool readFile(std::string const& path, std::string& text, std::size_t atMost = 4u << 20) {
    // A file that cannot be opened returns false and leaves `text` as it was, so a caller that
    // ignores the result goes on with its own initial value, mostly an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    text.clear();
    char buffer[65536];
    // Blocks of 64 KiB are appended until the file ends or the limit is reached. The last block
    // may go past `atMost`, which the resize below cuts back. A longer file is therefore truncated
    // without an error, and its tail is not read.
    while (in && text.size() < atMost) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > atMost) {
        text.resize(atMost);
    }
    return true;
}

bool writeFile(std::string const& path, std::string const& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a write that fails only then, on a full disk for instance,
    // still sets the fail state that the return value reports. Testing before the close would miss
    // it.
    out.close();
    return !out.fail();
}

// stat follows symbolic links, so a link to a folder counts as a folder here. removeTree uses
// lstat because it needs the opposite.
bool isDirectory(std::string const& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the missing parents too, one prefix at a time: "/x//y" makes "/x/" and then "/x/y/", the
// empty part between the slashes being skipped.
bool makeDirectories(std::string const& path) {
    std::string partial;
    std::stringstream parts(path);
    if (!path.empty() && path[0] == '/') {
        partial = "/";
    }
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty()) {
            continue;
        }
        partial += part + "/";
        // EEXIST also comes back when the name belongs to a plain file, so it does not prove that
        // a folder is there. The isDirectory call at the end settles that for the complete path.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return isDirectory(path);
}

std::vector<std::string> entriesOf(std::string const& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent const* entry = ::readdir(dir)) {
            std::string const name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    // readdir gives names in no particular order. Sorting makes the order of submissions, and the
    // header that examine picks, the same from run to run. A folder that cannot be opened looks
    // like an empty one.
    std::sort(names.begin(), names.end());
    return names;
}

void removeTree(std::string const& path) {
    struct stat st {};
    // With lstat, a symbolic link inside the tree is unlinked itself and not followed, so nothing
    // outside the tree is deleted through it. A path that does not exist is simply ignored.
    if (::lstat(path.c_str(), &st) != 0) {
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        // rmdir accepts an empty folder only, so the contents have to go first.
        for (std::string const& name : entriesOf(path)) {
            removeTree(path + "/" + name);
        }
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

// Prefixes the current folder without resolving links, "." or "..". If the current folder cannot
// be read, the path comes back still relative.
std::string absolute(std::string const& path) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    char here[4096];
    if (::getcwd(here, sizeof here) == nullptr) {
        return path;
    }
    return std::string(here) + "/" + path;
}

bool endsWith(std::string const& text, std::string const& end) {
    // The size test must come first: with a text shorter than `end`, the unsigned subtraction
    // would wrap around to a huge position.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> linesOf(std::string const& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    // getline drops the line ends, and a final one adds no empty line: "a\nb" and "a\nb\n" both
    // give two lines. judge has to compare whole texts to see that difference.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A program on the PATH, or empty.
std::string findProgram(std::string const& name) {
    // As in a shell, a name with a slash is a path and is not looked up in PATH. It is made
    // absolute so that it no longer depends on the current folder.
    if (name.find('/') != std::string::npos) {
        return ::access(name.c_str(), X_OK) == 0 ? absolute(name) : std::string();
    }
    char const* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "/usr/bin:/bin" : path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry in PATH stands for the current folder. Folders usually carry the execute
        // permission as well, so access alone would accept a folder with the program's name.
        std::string const candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0 && !isDirectory(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

// ---- Texts for a page ---------------------------------------------------------

// A text as HTML shows it, line by line through the inspection's XML escaper.
std::string html(std::string const& text) {
    std::string out;
    std::vector<std::string> const lines = linesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are joined with "\n" between them, so a final newline of the text is dropped.
        out += (i == 0 ? "" : "\n") + listaduplaenc::listaduplaenc_detail::xmlText(lines[i]);
    }
    return out;
}

// A file name as a link's address: every byte but letters, digits and
// `-._~` percent-encoded, so that a student named "ana maria" or "a#b" links
// to their page.
std::string linkTo(std::string const& name) {
    std::string out;
    for (char const ch : name) {
        // isalnum needs a value that fits an unsigned char. A byte of a UTF-8 letter can be
        // negative as a plain char, and it would also print as more than two hexadecimal digits
        // below.
        auto const c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            // Room for the percent sign, two digits and the terminating zero: "#" becomes "%23",
            // and "a#b" becomes "a%23b".
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        }
    }
    return out;
}

std::string decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Quotes a field only when it holds a comma, a quote or a line end, and doubles the quotes inside:
// a"b becomes "a""b". Other names go into the file unchanged.
std::string csvField(std::string const& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char const c : text) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

// ---- The cases ------------------------------------------------------------------

struct Case {
    std::string name;                   // the file's name without .caso
    std::string title;                  // its first comment line
    std::string script;                 // the .caso as it is
    // Empty means that no account is known yet. makeExpected fills it before any submission is
    // graded, and judge relies on that.
    std::string expected;               // the expected account
    std::vector<std::string> commands;  // its lines that are commands, for the report
};

std::string titleOf(std::string const& script) {
    for (std::string const& line : linesOf(script)) {
        if (line.rfind("#", 0) == 0) {
            std::string title = line.substr(1);
            // When the line has nothing but spaces after the "#", find_first_not_of returns npos
            // and the erase empties the title. That first comment line still decides, and later
            // ones are not tried.
            title.erase(0, title.find_first_not_of(' '));
            return title;
        }
    }
    return std::string();
}

// ---- The accounts, compared ---------------------------------------------------------

bool comparable(std::string const& line) {
    return line.rfind("forma", 0) != 0 && line.rfind("nota:", 0) != 0;
}

// The text between the quotes of an `escreveu:` line, its escapes undone.
std::string unquoted(std::string const& quotedText) {
    std::string out;
    std::size_t i = quotedText.find('"');
    // A line without a quote gives an empty text, the same as a pair of quotes with nothing
    // between them.
    if (i == std::string::npos) {
        return out;
    }
    for (++i; i < quotedText.size() && quotedText[i] != '"'; ++i) {
        char c = quotedText[i];
        if (c == '\\' && i + 1 < quotedText.size()) {
            char const e = quotedText[++i];
            if (e == 'n') {
                c = '\n';
            } else if (e == 'r') {
                c = '\r';
            } else if (e == 't') {
                // Three octal digits give one byte: \101 is 65, the letter A. The bounds test
                // makes sure that three characters are left, and after the conversion `i` stands
                // on the last digit, from where the loop moves on.
                c = '\t';
            } else if (e >= '0' && e <= '7' && i + 2 < quotedText.size()) {
                c = static_cast<char>(std::stoi(quotedText.substr(i, 3), nullptr, 8));
                i += 2;
            } else {
                // Any other escaped character stands for itself, which covers the quote and the
                // backslash.
                c = e;
            }
        }
        out += c;
    }
    return out;
}

// What one case left for the report. An empty string means that the item does not apply, and
// reportPage leaves out the paragraph for it. After a pass only `passed` and `notes` carry
// anything.
struct CaseResult {
    bool passed = false;
    std::string operation;   // the command at which it failed
    std::string expected;    // the first differing line, as expected
    std::string got;         // and as it came
    std::string outputLine;  // for a difference in what was written: which line of it
    std::string reason;      // why the program stopped, when it did
    std::string verdict;     // the inspection's verdict, on a broken ring
    std::string svg;         // its picture
    std::string sanitizer;   // the sanitizer's report, cut to the student's frames
    std::vector<std::string> notes;
};

// ---- The picture of a broken ring -----------------------------------------------------

// Tokens of a `forma:` line: words, quoted texts, `;` and `|`.
std::vector<std::string> tokensOf(std::string const& text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
        } else if (text[i] == '"') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"') {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the token. `j` may run past the end when the closing quote is missing; substr
                // then stops at the end of the text, and the outer loop ends.
                j += text[j] == '\\' ? 2u : 1u;
            }
            // The quotes stay on the token, because unquoted looks for them. A `;` or `|` inside a
            // quoted text is part of it and does not separate elements.
            tokens.push_back(text.substr(i, j + 1 - i));
            i = j + 1;
        } else {
            // A plain token runs to the next space, so `;` and `|` are recognised as separators
            // only when spaces set them apart.
            std::size_t const j = std::min(text.find(' ', i), text.size());
            tokens.push_back(text.substr(i, j - i));
            i = j;
        }
    }
    return tokens;
}

// Draws the ring that a `forma:` line describes, with the project's own
// picture: a list of the project's nodes linked as the student's were.
std::string pictureOf(std::string const& shape) {
    using listaduplaenc::ListaEnc;
    using listaduplaenc::node;
    // Owns the nodes of the drawing. Each is a separate allocation, so the raw pointers in the
    // links stay valid while the vector grows.
    std::vector<std::unique_ptr<node>> nodes;  // the header node, the elements, then outside
    auto const fresh = [&nodes] {
        nodes.push_back(std::make_unique<node>());
        nodes.back()->next = nullptr;
        nodes.back()->prev = nullptr;
        nodes.back()->key = 0;
        return nodes.back().get();
    };
    node* const header = fresh();
    std::size_t ringSize = 0;
    ListaEnc mirror;
    mirror.head = header;
    header->next = nullptr;
    // Three shapes are fixed words: `nunca` has no header node at all, `cabeca-cabeca` a header
    // that points to itself, and `esvaziada` a header whose next is null, as set just above. Any
    // other text is read as a list of elements.
    if (shape == "nunca") {
        mirror.head = nullptr;
    } else if (shape == "cabeca-cabeca") {
        header->next = header;
    } else if (shape != "esvaziada") {
        // KEY TEXT NEXT PREV, `;` between elements, `|` before each node outside.
        std::vector<std::string> const tokens = tokensOf(shape);
        struct Entry {
            node* n;
            std::string next;
            std::string prev;
        };
        // Links are kept as text in a first pass and resolved in a second, since an element may
        // point to one that comes later in the line. For `5 "a" 1 cabeca ; 7 "b" cabeca 0`,
        // element 0 gets next = element 1 and prev = header, and element 1 gets next = header and
        // prev = element 0.
        std::vector<Entry> ring;
        std::vector<Entry> outside;
        bool out = false;
        std::size_t i = 0;
        while (i < tokens.size()) {
            if (tokens[i] == ";" || tokens[i] == "|") {
                out = tokens[i] == "|";
                ++i;
                continue;
            }
            // An element takes four tokens. A line cut short in the middle of one loses that
            // element, and the earlier ones are still drawn.
            if (i + 4 > tokens.size()) {
                break;
            }
            node* const n = fresh();
            n->key = std::atoi(tokens[i].c_str());
            n->info = unquoted(tokens[i + 1]);
            (out ? outside : ring).push_back({n, tokens[i + 2], tokens[i + 3]});
            i += 4;
        }
        // Turns the name of a link's end into a node: `nulo` is null, `cabeca` the header, `fora`
        // with a number a node outside the ring, and a bare number an element of the ring. A ring
        // number out of range gives null.
        auto const target = [&](std::string const& where) -> node* {
            if (where == "nulo") {
                return nullptr;
            }
            if (where == "cabeca") {
                return header;
            }
            if (where.rfind("fora", 0) == 0) {
                std::size_t const k = std::stoul(where.substr(4));
                if (k < outside.size()) {
                    return outside[k].n;
                }
                // The line has no entry for this outside node, so a blank one is made to give the
                // arrow an end. It goes into `nodes` alone, not into `ring` or `outside`, so the
                // loops running over those are not disturbed.
                return fresh();
            }
            std::size_t const k = std::stoul(where);
            return k < ring.size() ? ring[k].n : nullptr;
        };
        for (Entry& e : ring) {
            e.n->next = target(e.next);
            e.n->prev = target(e.prev);
        }
        for (Entry& e : outside) {
            e.n->next = target(e.next);
            e.n->prev = target(e.prev);
        }
        if (!ring.empty()) {
            header->next = ring[0].n;
        }
        ringSize = ring.size();
    }
    // The nodes outside the ring that its links reach (an element a removal
    // unlinked, say) are drawn apart, with their own links.
    listaduplaenc::SvgOptions options;
    // `nodes` holds the header at 0, the ring from 1 to ringSize, and the outside nodes after
    // them. With two elements and one node outside, index 3 is the first one drawn apart. This
    // needs the ring's elements to come before the first `|` in the line, and `ring` to be the
    // source of ringSize.
    for (std::size_t k = 1 + ringSize; k < nodes.size(); ++k) {
        options.apart.push_back(nodes[k].get());
    }
    options.apartNote = "fora do anel, mas um link do anel aponta para eles";
    std::ostringstream svg;
    listaduplaenc::writeSvg(svg, mirror, listaduplaenc::Language::portuguese, options);
    mirror.head = nullptr;  // the nodes are released by `nodes`, not by the list
    return svg.str();
}

// ---- The sanitizer's report ------------------------------------------------------------

// The report's first line, its stacks cut to the frames in the student's own
// files (shown by their names in the submission), and its summary.
std::string cutReport(std::string const& errors, std::vector<std::string> const& ownFolders) {
    std::vector<std::string> kept;
    bool inReport = false;
    // Matches a stack frame that has a source position, such as `#0 0x4f in f(int) /p/a.cpp:12:5`.
    // Group 1 is the function, group 2 the position with its line and column, group 3 the file
    // alone. Frames that name only a library and an offset do not match. The expression is built
    // once and then shared by the worker threads, which only read it.
    static std::regex const frame(R"(^\s*#\d+ 0x[0-9a-f]+ in (.*?) ((\S+):\d+(:\d+)?)\s*$)");
    for (std::string const& line : linesOf(errors)) {
        if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
            line.find("ERROR: LeakSanitizer") != std::string::npos ||
            line.find("runtime error:") != std::string::npos) {
            inReport = true;
            std::string shown = line;
            std::size_t const at = shown.find("ERROR: ");
            if (at != std::string::npos) {
                // Drops what comes before the tool's name, such as the process number, which
                // changes from run to run. The 7 is the length of "ERROR: ".
                shown = shown.substr(at + 7);
            }
            kept.push_back(shown);
            continue;
        }
        // Whatever the program itself wrote to the error output before the report is passed over.
        if (!inReport) {
            continue;
        }
        std::smatch m;
        if (std::regex_match(line, m, frame)) {
            std::string const file = m[3];
            std::string const location = m[2];
            for (std::string const& folder : ownFolders) {
                // The slash after the folder matters: without it, the folder "ana" would also
                // claim the files of "ana2". Frames from the runner and the standard library match
                // no folder and are dropped.
                if (file.rfind(folder + "/", 0) == 0) {
                    kept.push_back("    em " + std::string(m[1]) + " (" +
                                   location.substr(folder.size() + 1) + ")");
                    break;
                }
            }
            continue;
        }
        if (line.find("freed by thread") != std::string::npos) {
            kept.push_back("  liberado aqui:");
        } else if (line.find("previously allocated by thread") != std::string::npos ||
                   line.find("allocated from:") != std::string::npos) {
            // A leak's heading, such as "Direct leak of 32 byte(s) in 1 object(s) allocated
            // from:", tells how much was lost, so it is kept. The other allocation headings carry
            // only a thread number and are replaced by a short phrase.
            kept.push_back(line.find("leak") != std::string::npos ||
                                   line.find("Direct") != std::string::npos ||
                                   line.find("Indirect") != std::string::npos
                               ? "  " + line.substr(line.find_first_not_of(' '))
                               : "  alocado aqui:");
        } else if (line.find("SUMMARY:") != std::string::npos) {
            // The summary ends the report, and nothing after it is read. It names a file by its
            // full path, so the submission's folder is erased wherever it occurs; each erase
            // shortens the text, so the loop ends.
            std::string summary = line;
            for (std::string const& folder : ownFolders) {
                for (std::size_t at; (at = summary.find(folder + "/")) != std::string::npos;) {
                    summary.erase(at, folder.size() + 1);
                }
            }
            kept.push_back(summary);
            break;
        } else if ((line.find("READ of size") != std::string::npos ||
                    line.find("WRITE of size") != std::string::npos)) {
            // Cuts the address and the thread: "READ of size 8 at 0x60..." becomes "READ of size
            // 8:". Without " at 0x" the line stays whole.
            kept.push_back("  " + line.substr(0, line.find(" at 0x")) + ":");
        }
    }
    std::string out;
    for (std::string const& line : kept) {
        out += line + "\n";
    }
    // The standard library's names as a program writes them.
    for (char const* const longName :
         {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
          "std::basic_string<char, std::char_traits<char>, std::allocator<char> >",
          "std::__1::basic_string<char, std::__1::char_traits<char>, std::__1::allocator<char> >",
          "std::__cxx11::"}) {
        // The bare prefix comes last in the list, after the full names that contain it. Replacing
        // it first would break up the first name before it could be recognised. Every replacement
        // is shorter than what it replaces, so the loop below ends.
        std::string const from = longName;
        std::string const to = from == "std::__cxx11::" ? "std::" : "std::string";
        for (std::size_t at; (at = out.find(from)) != std::string::npos;) {
            out.replace(at, from.size(), to);
        }
    }
    return out;
}

// ---- One submission ------------------------------------------------------------------------

struct Submission {
    std::string name;
    std::string folder;
    std::string header;                // relative to the folder
    std::vector<std::string> sources;  // compiled
    std::vector<std::string> leftOut;  // .cpp files that define main
    std::vector<std::string> otherHeaders;
    // While this is false, `results` is empty and `passed` is 0. Once it is true, grade has added
    // one result per case, in the order of Settings::cases, and the pages rely on that to use one
    // index for both.
    bool compiled = false;
    std::string compileError;
    std::vector<CaseResult> results;
    int passed = 0;
    bool noNetwork = false;
    bool folderOnly = false;
};

// Filled in by run before the worker threads start. They receive it as const and share it without
// a lock, so nothing may change it while they run.
struct Settings {
    std::string submissions;
    std::string output = "correcao";
    std::string tests;
    std::string compiler;
    // Zero or less means one job for each core that the process may use.
    int jobs = 0;
    Limits limits;
    bool sanitizers = false;
    std::string work;       // OUTPUT/.trabalho
    std::string runnerDir;  // where the runner's files are written
    std::vector<Case> cases;
};

// The text of a source without its comments and literals, to look for
// declarations in it.
std::string codeOnly(std::string const& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            // Stops one before the newline, so that the loop's own step lands on it and copies it.
            // Lines therefore stay apart after a comment is removed.
            i = std::min(text.find('\n', i), text.size()) - 1;
        } else if (text.compare(i, 2, "/*") == 0) {
            std::size_t const end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
        } else if (text[i] == '"' || text[i] == '\'') {
            char const quote = text[i];
            // A literal ends at its closing quote or, failing that, at the end of the line, so a
            // stray quote cannot swallow the rest of the file. The backslash skips the next
            // character, which lets an escaped quote pass.
            for (++i; i < text.size() && text[i] != quote && text[i] != '\n'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                }
            }
            out += "\"\"";
        } else {
            out += text[i];
        }
    }
    return out;
}

// Collects paths relative to `folder`, going down at most three levels: a/b/c/x.cpp is found,
// a/b/c/d/x.cpp is not. isDirectory follows links, so this limit is also what ends a link that
// leads back to a parent. Folders whose names start with a dot are skipped.
void findFiles(std::string const& folder, std::string const& relative, int depth,
               std::vector<std::string>& files) {
    for (std::string const& name : entriesOf(folder + "/" + relative)) {
        std::string const path = relative.empty() ? name : relative + "/" + name;
        if (isDirectory(folder + "/" + path)) {
            if (depth < 3 && name[0] != '.') {
                findFiles(folder, path, depth + 1, files);
            }
        } else {
            files.push_back(path);
        }
    }
}

// Sorts a submission's files into the list's header, the sources to compile and those left out,
// judging by their contents once comments and literals are gone. It must run before build, which
// takes `header` and `sources` from here.
void examine(Submission& s) {
    std::vector<std::string> files;
    findFiles(s.folder, "", 0, files);
    // The brace or colon at the end asks for a definition, so a forward declaration such as `class
    // ListaEnc;` does not make a file the list's header.
    static std::regex const declaresList(R"(\b(class|struct)\s+ListaEnc\s*(final\s*)?[{:])");
    static std::regex const declaresNode(R"(\b(class|struct)\s+node\s*(final\s*)?[{:])");
    // The character before `main` may not be a letter, digit, underscore, colon, dot or `>`, which
    // leaves out `domain(` and `Foo::main(`. The opening brace is required too, so a mere
    // declaration of main does not count.
    static std::regex const definesMain(R"((^|[^\w:.>])main\s*\([^;{]*\)\s*\{)");
    std::vector<std::string> candidates;
    for (std::string const& file : files) {
        std::string text;
        readFile(s.folder + "/" + file, text);
        std::string const code = codeOnly(text);
        bool const isHeader = endsWith(file, ".h") || endsWith(file, ".hpp") ||
                              endsWith(file, ".hh") || endsWith(file, ".hxx");
        bool const isSource =
            endsWith(file, ".cpp") || endsWith(file, ".cc") || endsWith(file, ".cxx");
        if (isHeader) {
            if (std::regex_search(code, declaresList)) {
                candidates.push_back(file);
                // The first header that declares ListaEnc is taken, and a later one replaces it if
                // it declares `node` as well. When several declare both, the last in the search
                // order wins.
                if (s.header.empty() || std::regex_search(code, declaresNode)) {
                    s.header = file;
                }
            } else {
                s.otherHeaders.push_back(file);
            }
        } else if (isSource) {
            // The runner brings its own main, and a second one would make the link fail. The file
            // is set aside and named in the report, so that the student can see why it was not
            // compiled.
            if (std::regex_search(code, definesMain)) {
                s.leftOut.push_back(file);
            } else {
                s.sources.push_back(file);
            }
        }
    }
}

// The first error of the compiler's output, with the lines that show it, the
// paths cut to the submission's own names, the runner's marked as such.
std::string firstError(std::string const& errors, std::string const& folder,
                       std::string const& runnerDir) {
    std::vector<std::string> lines = linesOf(errors);
    std::string out;
    std::size_t start = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("error") != std::string::npos) {
            start = i;
            break;
        }
    }
    // When no line mentions an error, the excerpt starts at the top of the output. With no output
    // at all the result is empty, and build puts a sentence of its own in its place.
    if (start == lines.size()) {
        start = 0;
    }
    // Recognises the start of a diagnostic, such as "a.cpp:12:5: ". The excerpt stops there or at
    // a line that begins with "In ", and in any case after eight lines.
    static std::regex const located(R"(^[^ :]+:\d+:\d+: )");
    for (std::size_t i = start; i < lines.size() && i < start + 8; ++i) {
        // Up to the next diagnostic, or the context lines that lead to it.
        if (i > start && (std::regex_search(lines[i], located) || lines[i].rfind("In ", 0) == 0)) {
            break;
        }
        out += lines[i] + "\n";
    }
    std::string const prefix = folder + "/";
    for (std::size_t at; (at = out.find(prefix)) != std::string::npos;) {
        out.erase(at, prefix.size());
    }
    std::string const runner = runnerDir + "/";
    // This has to be known before the loop below, which replaces the very path being looked for.
    bool const inRunner = out.find(runner) != std::string::npos;
    for (std::size_t at; (at = out.find(runner)) != std::string::npos;) {
        out.replace(at, runner.size(), "[corretor] ");
    }
    if (inRunner) {
        out +=
            "\nO erro está no corretor, que usa a lista como ela deve ser declarada: o "
            "cabeçalho da entrega declara algo de outro jeito (um nome, um tipo, um membro "
            "que não é público).\n";
    }
    return out;
}

std::vector<std::string> sanitizerEnvironment(Settings const& settings) {
    // A shift by 20 bits turns bytes into megabytes: 268435456 gives 256.
    std::string const megabytes = std::to_string(settings.limits.memoryBytes >> 20);
    // The exit status 86 set here for both sanitizers is the one that stopReason looks for, so the
    // two must change together. A program built without sanitizers gets the same variables and
    // does not read them.
    return {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8",
            "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=86:allocator_may_return_null=1:"
            "malloc_limit_mb=" +
                megabytes + ":hard_rss_limit_mb=" + megabytes +
                ":detect_odr_violation=0:print_summary=1:detect_stack_use_after_return=0",
            "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86"};
}

// Compiles the runner and the student's sources into `work`/corretor, the path that grade then
// runs. Success is told by `compiled`. On failure `compileError` is left with some text, and the
// cases are not run.
void build(Settings const& settings, Submission& s, std::string const& work) {
    if (s.header.empty()) {
        s.compileError = "nenhum cabeçalho (.h, .hpp) da entrega declara a classe ListaEnc\n";
        return;
    }
    std::string const program = work + "/corretor";
    // Without optimisation: it builds in half the time, and the sanitizers'
    // reports name the student's lines as they wrote them.
    std::vector<std::string> argv = {settings.compiler, "-std=c++17", "-g", "-O0", "-w"};
    if (settings.sanitizers) {
        argv.insert(argv.end(),
                    {"-fsanitize=address,undefined", "-fno-sanitize-recover=undefined"});
    }
    // For "lista/ListaEnc.h" this adds "lista/". With no slash in the name, rfind returns npos,
    // adding 1 wraps it to 0, and the submission's folder itself is used.
    std::string const headerDir = s.folder + "/" + s.header.substr(0, s.header.rfind('/') + 1);
    // The header is included by force, so the runner can use the list without knowing what the
    // student called the file. The runner's own folder goes in with -iquote, which serves includes
    // in quotes and not those in angle brackets.
    argv.insert(argv.end(),
                {"-I" + s.folder, "-I" + headerDir, "-iquote", settings.runnerDir, "-include",
                 s.folder + "/" + s.header, settings.runnerDir + "/corretor.cpp"});
    for (std::string const& source : s.sources) {
        argv.push_back(s.folder + "/" + source);
    }
    argv.insert(argv.end(), {"-o", program});
    // The compiler gets limits of its own instead of those of a case. The 120 seconds are repeated
    // in the message below, so change both together.
    Limits limits;
    limits.seconds = 120;
    limits.outputBytes = 512LL << 20;
    limits.limitAddressSpace = false;
    limits.isolate = false;
    Outcome const outcome = runLimited(
        argv,
        {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
         "LC_ALL=C.UTF-8"},
        work, work + "/compilacao.saida", work + "/compilacao.erros", limits);
    std::string errors;
    readFile(work + "/compilacao.erros", errors);
    if (!outcome.exited || outcome.status != 0) {
        s.compileError = outcome.timedOut ? "a compilação não terminou em 120 s\n"
                                          : firstError(errors, s.folder, settings.runnerDir);
        if (s.compileError.empty()) {
            s.compileError = "o compilador parou sem dizer por quê\n";
        }
        return;
    }
    s.compiled = true;
}

// What went wrong when a case stopped without the runner's end.
std::string stopReason(Outcome const& outcome, std::string const& errors, Limits const& limits) {
    // The order of the tests matters. A timeout comes first, because a program stopped by force
    // may leave anything in its error output. Memory comes before the table of sanitizer errors,
    // so that a stop at the limit is not reported as some other fault.
    if (outcome.timedOut) {
        return "não terminou (laço infinito?): parado no limite de " + decimal(limits.seconds) +
               " s";
    }
    if (errors.find("rss-limit-exceeded") != std::string::npos ||
        errors.find("hard rss limit exhausted") != std::string::npos ||
        errors.find("allocator is out of memory") != std::string::npos ||
        errors.find("malloc_limit") != std::string::npos ||
        errors.find("Erro durante alocacao") != std::string::npos) {
        return "a memória passou do limite (" + std::to_string(limits.memoryBytes >> 20) + " MB)";
    }
    if (!outcome.exited) {
        // The system sends SIGXFSZ when a file grows past its size limit, and SIGXCPU when the
        // processor time runs out. Both are explained as limits, and other signals get their text
        // from signalText.
        if (outcome.status == SIGXFSZ) {
            return "a saída passou do limite (" + std::to_string(limits.outputBytes >> 10) + " KB)";
        }
        if (outcome.status == SIGXCPU) {
            return "não terminou (laço infinito?): passou do limite de tempo de processador";
        }
        return "o programa parou com " + signalText(outcome.status);
    }
    struct Kind {
        char const* found;
        char const* said;
    };
    // The first entry found in the error output wins, so a specific text must stand before a
    // general one that it contains. The null pointer line precedes the plain SEGV line for that
    // reason. With addresses printed in 12 digits, its ten zeros also match 0x000000000010, a
    // member read through a null pointer.
    static Kind const kinds[] = {
        {"heap-use-after-free",
         "uso de memória já liberada (heap-use-after-free): um nó lido ou "
         "escrito depois do seu delete"},
        {"double-free", "liberação dupla (double-free): o mesmo nó liberado duas vezes"},
        {"stack-overflow", "estouro da pilha (uma recursão sem fim?)"},
        {"SEGV on unknown address 0x0000000000", "acesso à memória por um ponteiro nulo (SEGV)"},
        {"SEGV on unknown address",
         "acesso inválido à memória (SEGV): um ponteiro inválido seguido"},
        {"heap-buffer-overflow", "acesso fora de um bloco alocado (heap-buffer-overflow)"},
        {"alloc-dealloc-mismatch",
         "liberação que não casa com a alocação (new com free, new[] "
         "com delete...)"},
        {"bad-free", "liberação de um endereço que não foi alocado (bad-free)"},
        {"runtime error:", "comportamento indefinido, visto pelo UndefinedBehaviorSanitizer"},
        {"LeakSanitizer", "vazamento de memória: há elementos que nunca foram liberados"},
    };
    for (Kind const& kind : kinds) {
        if (errors.find(kind.found) != std::string::npos) {
            return kind.said;
        }
    }
    if (outcome.status == 86) {
        return "o AddressSanitizer parou o programa";
    }
    // The state can be 0 here: judge also calls this when a program ended normally but before its
    // account reached "fim".
    return "o programa terminou com o estado " + std::to_string(outcome.status);
}

// Compares a case's account with the expected one.
CaseResult judge(Case const& c, std::string const& account, Outcome const& outcome,
                 std::string const& errors, Limits const& limits,
                 std::vector<std::string> const& ownFolders) {
    CaseResult r;
    std::vector<std::string> want;
    std::vector<std::string> got;
    std::vector<std::string> all = linesOf(account);
    // Both accounts go through the same filter, so index `i` below means the same step in `want`
    // and in `got`.
    for (std::string const& line : linesOf(c.expected)) {
        if (comparable(line)) {
            want.push_back(line);
        }
    }
    std::string shape;
    for (std::string const& line : all) {
        if (line.rfind("nota:", 0) == 0) {
            r.notes.push_back(line.substr(6));
        }
        if (comparable(line)) {
            got.push_back(line);
        }
    }
    // "fim" has to be the very last line of the account, which shows that the runner got through
    // the script. The exit status is checked separately, because a leak is found only after that
    // line was written.
    bool const finished = !all.empty() && all.back() == "fim";
    bool const cleanExit = outcome.exited && outcome.status == 0;
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) {
        ++i;
    }
    // Passing takes four things: no expected line missing, no extra line, the final "fim", and a
    // normal exit with status 0.
    if (i == want.size() && i == got.size() && finished && cleanExit) {
        r.passed = true;
        return r;
    }
    for (std::size_t k = std::min(i + 1, got.size()); k-- > 0;) {
        if (got[k].rfind("> ", 0) == 0) {
            r.operation = got[k].substr(2);
            break;
        }
    }
    // Nothing that came back names a command, as when the account is empty, so the expected line
    // names the one at which the program stopped.
    if (r.operation.empty() && i < want.size() && want[i].rfind("> ", 0) == 0) {
        r.operation = want[i].substr(2);
    }
    bool const stopped = !(finished && cleanExit);
    // The accounts agree to the end, and the case did not pass above, so the exit was not clean.
    // The last command is not to blame, and the text found by the search is replaced.
    if (finished && i == want.size() && i == got.size()) {
        r.operation =
            "o fim do caso, quando as listas que restam são destruídas e o programa termina";
    }
    if (i < want.size() && i < got.size()) {
        r.expected = want[i];
        r.got = got[i];
        if (want[i].rfind("escreveu: ", 0) == 0 && got[i].rfind("escreveu: ", 0) == 0) {
            std::vector<std::string> const a = linesOf(unquoted(want[i]));
            std::vector<std::string> const b = linesOf(unquoted(got[i]));
            std::size_t k = 0;
            while (k < a.size() && k < b.size() && a[k] == b[k]) {
                ++k;
            }
            std::string const wantText = unquoted(want[i]);
            std::string const gotText = unquoted(got[i]);
            // A missing or extra final newline is tested on the whole texts, because linesOf gives
            // the same lines for "1 2" and "1 2\n". Without this the page would report a
            // difference past the last line, with nothing on either side.
            if (gotText + "\n" == wantText) {
                r.outputLine = "falta o fim de linha (std::endl) no fim do que foi escrito";
            } else if (wantText + "\n" == gotText) {
                r.outputLine = "há um fim de linha a mais no fim do que foi escrito";
            } else {
                // `k` counts from 0 and the page from 1. When one text is a prefix of the other,
                // the shorter side has no such line and is shown as "nada".
                r.outputLine = "a linha " + std::to_string(k + 1) +
                               " do que foi escrito: esperado " +
                               (k < a.size() ? "«" + a[k] + "»" : "nada") + ", veio " +
                               (k < b.size() ? "«" + b[k] + "»" : "nada");
            }
        }
        if (got[i].rfind("anel quebrado", 0) == 0) {
            r.verdict = got[i].substr(got[i].find(": ") + 2);
        }
    } else if (i < want.size()) {
        r.expected = want[i];
        r.got = "(nada: o programa parou aqui)";
    } else if (i < got.size()) {
        r.expected = "(nada mais)";
        r.got = got[i];
    }
    for (std::string const& line : all) {
        // Each `forma` line overwrites the one before, so the picture shows the last shape that
        // the account recorded.
        if (line.rfind("forma", 0) == 0) {
            shape = line.substr(line.find(": ") + 2);
        }
    }
    if (!r.verdict.empty() && !shape.empty()) {
        r.svg = pictureOf(shape);
    }
    if (stopped) {
        r.reason = stopReason(outcome, errors, limits);
        // The memory case is recognised by words of stopReason's own sentence, so that sentence
        // and this search must be changed together. Such a stop shows neither a report nor raw
        // error output.
        bool const memory = r.reason.find("memória passou") != std::string::npos;
        r.sanitizer = memory ? std::string() : cutReport(errors, ownFolders);
        // With no sanitizer report to show, the first 15 lines of the error output take its place.
        // After a timeout they are left out.
        if (r.sanitizer.empty() && !errors.empty() && !outcome.timedOut && !memory) {
            std::vector<std::string> const lines = linesOf(errors);
            for (std::size_t k = 0; k < lines.size() && k < 15; ++k) {
                r.sanitizer += lines[k] + "\n";
            }
        }
    }
    return r;
}

// Runs one case in a folder made for it and removed afterwards; what is needed later is copied
// into the result first. The two flags are outputs, taken from the outcome, and tell which
// restrictions were in force.
CaseResult runCase(Submission const& s, std::vector<std::string> const& program, Case const& c,
                   std::string const& folder, std::vector<std::string> const& env,
                   Limits const& limits, bool& noNetwork, bool& folderOnly) {
    makeDirectories(folder);
    writeFile(folder + "/caso", c.script);
    std::vector<std::string> argv = program;
    // The runner receives the script's path and then the path for its account. The account has a
    // file of its own, apart from what the student's code prints, and if the program stops midway
    // judge works with what had been written to it.
    argv.push_back(folder + "/caso");
    argv.push_back(folder + "/relato");
    Outcome const outcome =
        runLimited(argv, env, folder, folder + "/saida", folder + "/erros", limits);
    noNetwork = outcome.noNetwork;
    folderOnly = outcome.folderOnly;
    std::string account;
    std::string errors;
    readFile(folder + "/relato", account);
    // A program in a loop may fill its error output, so only the first 256 KiB are read. The two
    // strings stay empty when their files do not exist, and an empty account fails the case.
    readFile(folder + "/erros", errors, 256u << 10);
    CaseResult r = judge(c, account, outcome, errors, limits, {s.folder});
    removeTree(folder);
    return r;
}

// Takes one submission through examine, build and the cases, on a worker thread. The results are
// written to `s` alone, and the settings are only read.
void grade(Settings const& settings, Submission& s) {
    std::string const work = settings.work + "/" + s.name;
    // A run that was interrupted may have left files here, and an old program must not be taken
    // for a new one.
    removeTree(work);
    makeDirectories(work);
    examine(s);
    build(settings, s, work);
    if (s.compiled) {
        Limits limits = settings.limits;
        // AddressSanitizer reserves terabytes of address space, so a cap on it would stop such a
        // program at the start. With sanitizers the memory is bounded by hard_rss_limit_mb in the
        // environment instead.
        limits.limitAddressSpace = !settings.sanitizers;
        std::vector<std::string> const env = sanitizerEnvironment(settings);
        for (std::size_t k = 0; k < settings.cases.size(); ++k) {
            bool noNetwork = false;
            bool folderOnly = false;
            s.results.push_back(runCase(s, {work + "/corretor"}, settings.cases[k],
                                        work + "/caso-" + std::to_string(k + 1), env, limits,
                                        noNetwork, folderOnly));
            s.folderOnly = folderOnly;
            s.noNetwork = noNetwork;
            s.passed += s.results.back().passed ? 1 : 0;
        }
    }
    removeTree(work);
}

// The grade goes from 0 to 10 in proportion to the cases passed: 7 of 12 give 5.83, which decimal
// shows as 5.8. The test for zero avoids a division by zero, and a submission that did not compile
// has passed none.
double gradeOf(Submission const& s, std::size_t cases) {
    return cases == 0 ? 0.0 : 10.0 * s.passed / static_cast<double>(cases);
}

// ---- The pages ----------------------------------------------------------------------------

char const* const kStyle =
    "body{font-family:sans-serif;max-width:60em;margin:1em auto;padding:0 1em;color:#222}"
    "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:.2em .6em;text-align:left}"
    ".ok{color:#176b1e}.falhou{color:#b00020;font-weight:bold}"
    "pre,code{background:#f4f4f4;padding:.1em .3em;white-space:pre-wrap}"
    "section{border-top:1px solid #ccc;margin-top:1.5em}svg{max-width:100%;height:auto}";

// Escapes the title itself, so callers pass it raw. The body is left open, and the caller has to
// add the closing tags.
std::string pageStart(std::string const& title) {
    return "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           html(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
}

std::string fileList(std::vector<std::string> const& files) {
    std::string out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        out += (i == 0 ? "" : ", ") + std::string("<code>") + html(files[i]) + "</code>";
    }
    return out.empty() ? "nenhum" : out;
}

// Text from submissions, cases and programs goes through html before it enters the page. The
// picture in `svg` is the exception, since it is markup already and would show as source if
// escaped.
std::string reportPage(Settings const& settings, Submission const& s) {
    std::size_t const total = settings.cases.size();
    std::string page = pageStart("Correção: " + s.name);
    page += "<h1>" + html(s.name) + "</h1>\n";
    page += "<p><a href=\"index.html\">Turma</a></p>\n";
    page += "<p>Nota: <strong>" + decimal(s.compiled ? gradeOf(s, total) : 0.0) + "</strong> (" +
            std::to_string(s.passed) + " de " + std::to_string(total) +
            " casos aprovados).</p>\n<ul>\n";
    page += "<li>Cabeçalho: " + (s.header.empty() ? std::string("nenhum") : fileList({s.header})) +
            "</li>\n";
    page += "<li>Compilados: " + fileList(s.sources) + "</li>\n";
    if (!s.leftOut.empty()) {
        page += "<li>Deixados de fora, porque definem <code>main</code> (o corretor tem o seu): " +
                fileList(s.leftOut) + "</li>\n";
    }
    page += std::string("<li>Compilado com C++17, <code>-g</code>") +
            (settings.sanitizers ? " e com AddressSanitizer e UndefinedBehaviorSanitizer" : "") +
            "; cada caso num processo novo, com limite de " + decimal(settings.limits.seconds) +
            " s, " + std::to_string(settings.limits.memoryBytes >> 20) + " MB de memória, " +
            std::to_string(settings.limits.outputBytes >> 10) + " KB de saída" +
            (s.noNetwork ? ", sem rede" : "") +
            (s.folderOnly ? ", só podendo escrever na sua pasta temporária" : "") +
            ".</li>\n</ul>\n";
    // This return is needed and not just shorter: `results` is empty for such a submission, and
    // the loops below index it for every case.
    if (!s.compiled) {
        page += "<h2 class=\"falhou\">Não compilou</h2>\n<p>O primeiro erro:</p>\n<pre>" +
                html(s.compileError) + "</pre>\n</body>\n</html>\n";
        return page;
    }
    page += "<table>\n<tr><th>Caso</th><th>O que verifica</th><th>Resultado</th></tr>\n";
    for (std::size_t k = 0; k < total; ++k) {
        Case const& c = settings.cases[k];
        bool const ok = s.results[k].passed;
        page +=
            "<tr><td>" +
            (ok ? html(c.name) : "<a href=\"#" + linkTo(c.name) + "\">" + html(c.name) + "</a>") +
            "</td><td>" + html(c.title) + "</td><td class=\"" +
            (ok ? "ok\">aprovado" : "falhou\">reprovado") + "</td></tr>\n";
    }
    page += "</table>\n";
    for (std::size_t k = 0; k < total; ++k) {
        CaseResult const& r = s.results[k];
        Case const& c = settings.cases[k];
        if (r.passed) {
            continue;
        }
        page += "<section id=\"" + html(c.name) + "\">\n<h2>" + html(c.name) + ": " +
                html(c.title) + "</h2>\n";
        if (!r.operation.empty()) {
            page += "<p>Na operação <code>" + html(r.operation) + "</code>:</p>\n";
        }
        page += "<ul>\n";
        if (!r.expected.empty()) {
            page += "<li>esperado: <code>" + html(r.expected) + "</code></li>\n";
            page += "<li>veio: <code>" + html(r.got) + "</code></li>\n";
        }
        if (!r.outputLine.empty()) {
            page += "<li>" + html(r.outputLine) + "</li>\n";
        }
        if (!r.reason.empty()) {
            page += "<li>" + html(r.reason) + "</li>\n";
        }
        page += "</ul>\n";
        if (!r.verdict.empty()) {
            page += "<p>O anel está quebrado: " + html(r.verdict) + ".</p>\n" + r.svg + "\n";
        }
        if (!r.sanitizer.empty()) {
            page += "<pre>" + html(r.sanitizer) + "</pre>\n";
        }
        page +=
            "<details><summary>O caso</summary>\n<pre>" + html(c.script) + "</pre>\n</details>\n";
        page += "</section>\n";
    }
    for (std::size_t k = 0; k < total; ++k) {
        for (std::string const& note : s.results[k].notes) {
            page += "<p>Nota (" + html(settings.cases[k].name) + "): " + html(note) + "</p>\n";
        }
    }
    page += "</body>\n</html>\n";
    return page;
}

std::string indexPage(Settings const& settings, std::vector<Submission> const& all) {
    std::size_t const total = settings.cases.size();
    std::string page = pageStart("Correção da turma");
    page += "<h1>Correção da turma</h1>\n<p>" + std::to_string(all.size()) + " entregas, " +
            std::to_string(total) +
            " casos. As notas também estão em <a href=\"notas.csv\">notas.csv</a>.</p>\n";
    page += "<table>\n<tr><th>Aluno</th><th>Compilou</th><th>Aprovados</th><th>Nota</th></tr>\n";
    // One counter per case, in the order of settings.cases. Submissions that did not compile have
    // no results and add nothing, as the note under the table says.
    std::vector<int> failures(total, 0);
    for (Submission const& s : all) {
        page += "<tr><td><a href=\"" + linkTo(s.name + ".html") + "\">" + html(s.name) +
                "</a></td><td>" + (s.compiled ? "sim" : "<span class=\"falhou\">não</span>") +
                "</td><td>" + std::to_string(s.passed) + " de " + std::to_string(total) +
                "</td><td>" + decimal(gradeOf(s, total)) + "</td></tr>\n";
        for (std::size_t k = 0; k < s.results.size(); ++k) {
            failures[k] += s.results[k].passed ? 0 : 1;
        }
    }
    page += "</table>\n<h2>Os casos que mais falharam</h2>\n";
    std::vector<std::size_t> order(total);
    for (std::size_t k = 0; k < total; ++k) {
        order[k] = k;
    }
    // Sorts indexes and leaves the cases where they are. Being stable, it keeps the cases' order
    // among equals: failures of 0, 3, 3 and 1 give the order 1, 2, 3, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return failures[a] > failures[b]; });
    page += "<table>\n<tr><th>Caso</th><th>O que verifica</th><th>Reprovados</th></tr>\n";
    for (std::size_t const k : order) {
        // The counts go down from here, so the first zero means that nothing is left to list.
        if (failures[k] == 0) {
            break;
        }
        page += "<tr><td>" + html(settings.cases[k].name) + "</td><td>" +
                html(settings.cases[k].title) + "</td><td>" + std::to_string(failures[k]) +
                "</td></tr>\n";
    }
    page +=
        "</table>\n<p>As entregas que não compilaram não entram nesta conta; a nota delas é "
        "0.</p>\n";
    page += "</body>\n</html>\n";
    return page;
}

std::string notesCsv(Settings const& settings, std::vector<Submission> const& all) {
    std::string csv = "aluno,compilou,casos,aprovados,nota\n";
    for (Submission const& s : all) {
        // The name is the one field that can hold a comma or a quote, so it alone goes through
        // csvField. The others are numbers and fixed words.
        csv += csvField(s.name) + "," + (s.compiled ? "sim" : "nao") + "," +
               std::to_string(settings.cases.size()) + "," + std::to_string(s.passed) + "," +
               decimal(gradeOf(s, settings.cases.size())) + "\n";
    }
    return csv;
}

// ---- Setting up --------------------------------------------------------------------------

bool loadCases(Settings& settings, std::string& problem) {
    // The map joins a script and its expected account under their common name, in whichever order
    // they come, and also puts the cases in name order.
    std::map<std::string, Case> found;
    if (settings.tests.empty()) {
        for (std::size_t k = 0; k < kCaseFileCount; ++k) {
            std::string const name = kCaseFiles[k].name;
            std::string const text(kCaseFiles[k].text, kCaseFiles[k].size);
            if (endsWith(name, ".caso")) {
                // 5 is the length of ".caso" and, below, 9 that of ".esperado".
                found[name.substr(0, name.size() - 5)].script = text;
            } else if (endsWith(name, ".esperado")) {
                found[name.substr(0, name.size() - 9)].expected = text;
            }
        }
    } else {
        for (std::string const& name : entriesOf(settings.tests)) {
            if (endsWith(name, ".caso")) {
                std::string const base = name.substr(0, name.size() - 5);
                readFile(settings.tests + "/" + name, found[base].script);
                // If the file is missing, `expected` stays empty, and makeExpected will produce
                // the account.
                readFile(settings.tests + "/" + base + ".esperado", found[base].expected);
            }
        }
    }
    for (auto& entry : found) {
        entry.second.name = entry.first;
        entry.second.title = titleOf(entry.second.script);
        // An account without a script gives nothing to run and is dropped, and so is an empty
        // script.
        if (!entry.second.script.empty()) {
            settings.cases.push_back(entry.second);
        }
    }
    if (settings.cases.empty()) {
        problem =
            "nenhum caso (.caso) em " + (settings.tests.empty() ? "corretor" : settings.tests);
        return false;
    }
    return true;
}

std::string selfPath() {
    char path[4096];
    // readlink does not add a terminating zero, so the string is built from the length it returns.
    // The link in /proc leads to the running program even when it was started by its bare name
    // through PATH.
    ssize_t const n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Writes the expected account of every case that has none, by running the
// reference (this program, on the project's own list) on it.
bool makeExpected(Settings& settings, std::string const& into, bool all, std::string& problem) {
    std::string const self = selfPath();
    // The project's own code, trusted; its memory is not capped, since this
    // program may be built with AddressSanitizer, which maps terabytes.
    Limits limits = settings.limits;
    limits.isolate = false;
    limits.limitAddressSpace = false;
    for (std::size_t k = 0; k < settings.cases.size(); ++k) {
        Case& c = settings.cases[k];
        // With `all` set, accounts that exist are made again. Otherwise they are kept, and only
        // the gaps are filled.
        if (!all && !c.expected.empty()) {
            continue;
        }
        std::string const folder = settings.work + "/referencia-" + std::to_string(k + 1);
        makeDirectories(folder);
        writeFile(folder + "/caso", c.script);
        Outcome const outcome =
            runLimited({self, "--referencia", folder + "/caso", folder + "/relato"},
                       {"LC_ALL=C.UTF-8"}, folder, folder + "/saida", folder + "/erros", limits);
        std::string account;
        readFile(folder + "/relato", account);
        // The account is in memory by now, so the folder goes before the outcome is tested, and no
        // return below leaves it behind.
        removeTree(folder);
        if (!outcome.exited || outcome.status != 0) {
            problem = "o caso " + c.name + " não roda na lista do projeto";
            return false;
        }
        // `c` is a reference into settings.cases, so the grading that follows sees the account
        // even when `into` is empty and no file is written.
        c.expected = account;
        if (!into.empty() && !writeFile(into + "/" + c.name + ".esperado", account)) {
            problem = "não consegui escrever " + into + "/" + c.name + ".esperado";
            return false;
        }
    }
    return true;
}

// Builds a tiny program with both sanitizers and runs it. Building alone would not be enough,
// because a program can link and still fail to start under them. On false the whole class is
// graded without sanitizers, for the same run.
bool probeSanitizers(Settings const& settings) {
    std::string const folder = settings.work + "/sondagem";
    makeDirectories(folder);
    writeFile(
        folder + "/s.cpp",
        "#include <string>\nint main() { std::string s(\"ok\"); return s.size() == 2 ? 0 : 1; }\n");
    Limits limits;
    limits.seconds = 60;
    limits.outputBytes = 256LL << 20;
    limits.limitAddressSpace = false;
    limits.isolate = false;
    std::vector<std::string> const env = {
        "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    Outcome built = runLimited({settings.compiler, "-std=c++17", "-fsanitize=address,undefined",
                                folder + "/s.cpp", "-o", folder + "/s"},
                               env, folder, folder + "/o", folder + "/e", limits);
    bool ok = built.exited && built.status == 0;
    if (ok) {
        // Uses the environment of the real cases, so an option that makes the sanitizers stop at
        // the start shows up here and not as a failure of every student.
        Outcome const ran = runLimited({folder + "/s"}, sanitizerEnvironment(settings), folder,
                                       folder + "/o", folder + "/e", limits);
        ok = ran.exited && ran.status == 0;
    }
    removeTree(folder);
    return ok;
}

void usage(std::ostream& out) {
    out << "uso: corrigeduplaenc ENTREGAS [--saida PASTA] [--testes PASTA] [--jobs N]\n"
           "                       [--compilador CXX] [--tempo SEGUNDOS]\n"
           "     corrigeduplaenc --esperados PASTA [--testes PASTA]\n"
           "Corrige as implementações da lista de uma turma: uma pasta por aluno em ENTREGAS.\n"
           "Escreve em PASTA (correcao/): notas.csv, ALUNO.html e index.html. man "
           "corrigeduplaenc.\n";
}

int run(int argc, char** argv) {
    // This has to come before the options are read, since they do not include --referencia. The
    // word is taken out of the arguments: program, --referencia, script, account becomes program,
    // script, account, as a student's runner receives them.
    if (argc >= 2 && std::strcmp(argv[1], "--referencia") == 0) {
        std::vector<char*> args = {argv[0]};
        for (int k = 2; k < argc; ++k) {
            args.push_back(argv[k]);
        }
        return corretor::main(static_cast<int>(args.size()), args.data());
    }
    Settings settings;
    std::string expectedInto;
    std::vector<std::string> positional;
    for (int k = 1; k < argc; ++k) {
        std::string const arg = argv[k];
        auto const value = [&]() -> std::string {
            if (k + 1 >= argc) {
                std::cerr << "corrigeduplaenc: " << arg << " precisa de um valor\n";
                std::exit(1);
            }
            // Moves the loop's own index, captured by reference, so that the value is not read
            // again as an option or a folder.
            return argv[++k];
        };
        if (arg == "--saida") {
            settings.output = value();
        } else if (arg == "--testes") {
            settings.tests = value();
        } else if (arg == "--jobs") {
            // Text that is not a number gives 0, which later means one job per core. In the same
            // way a useless --tempo gives 0, and the limit becomes 10 seconds below.
            settings.jobs = std::atoi(value().c_str());
        } else if (arg == "--compilador") {
            settings.compiler = value();
        } else if (arg == "--tempo") {
            settings.limits.seconds = std::atof(value().c_str());
        } else if (arg == "--esperados") {
            expectedInto = value();
        } else if (arg == "--help" || arg == "-h" || arg == "--ajuda") {
            usage(std::cout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "corrigeduplaenc: opção desconhecida: " << arg << "\n";
            usage(std::cerr);
            return 1;
        } else {
            positional.push_back(arg);
        }
    }
    if (settings.limits.seconds <= 0) {
        settings.limits.seconds = 10;
    }
    std::string problem;
    if (!settings.tests.empty() && !isDirectory(settings.tests)) {
        std::cerr << "corrigeduplaenc: a pasta de testes " << settings.tests << " não existe\n";
        return 1;
    }
    // This mode needs neither submissions nor a compiler. It writes the accounts of the project's
    // own list and ends. The working folder lies inside the target, so creating it creates the
    // target too.
    if (!expectedInto.empty()) {
        settings.work = absolute(expectedInto) + "/.trabalho";
        if (!makeDirectories(settings.work) || !loadCases(settings, problem) ||
            !makeExpected(settings, absolute(expectedInto), true, problem)) {
            std::cerr << "corrigeduplaenc: " << problem << "\n";
            removeTree(settings.work);
            return 1;
        }
        removeTree(settings.work);
        return 0;
    }
    if (positional.size() != 1) {
        usage(std::cerr);
        return 1;
    }
    // Absolute paths matter beyond this process: the compiler repeats them in its messages and the
    // sanitizers in their reports, and firstError and cutReport recognise the submission by that
    // prefix.
    settings.submissions = absolute(positional[0]);
    if (!isDirectory(settings.submissions)) {
        std::cerr << "corrigeduplaenc: a pasta de entregas " << positional[0] << " não existe\n";
        return 1;
    }
    settings.output = absolute(settings.output);
    settings.work = settings.output + "/.trabalho";
    if (!makeDirectories(settings.work)) {
        std::cerr << "corrigeduplaenc: não consegui criar " << settings.work << "\n";
        return 1;
    }
    std::string compiler;
    for (std::string const& candidate : settings.compiler.empty()
                                            ? std::vector<std::string>{"c++", "g++"}
                                            : std::vector<std::string>{settings.compiler}) {
        compiler = findProgram(candidate);
        if (!compiler.empty()) {
            break;
        }
    }
    if (compiler.empty()) {
        std::cerr << "corrigeduplaenc: "
                  << (settings.compiler.empty()
                          ? std::string("nenhum compilador de C++ (c++, g++)")
                          : "o compilador " + settings.compiler + " não existe")
                  << "; diga qual com --compilador\n";
        removeTree(settings.work);
        return 1;
    }
    settings.compiler = compiler;
    // Accounts that are missing are made before anything is graded. A case that fails on the
    // project's own list ends the run here, so no student is marked against it.
    if (!loadCases(settings, problem) || !makeExpected(settings, "", false, problem)) {
        std::cerr << "corrigeduplaenc: " << problem << "\n";
        removeTree(settings.work);
        return 1;
    }
    settings.runnerDir = settings.work + "/corretor";
    makeDirectories(settings.runnerDir);
    // The embedded runner is written out once, and the builds of all the submissions compile it
    // from this folder. It must be there before the workers start.
    for (std::size_t k = 0; k < kRunnerFileCount; ++k) {
        writeFile(settings.runnerDir + "/" + kRunnerFiles[k].name,
                  std::string(kRunnerFiles[k].text, kRunnerFiles[k].size));
    }
    // Depends on settings.compiler, already replaced by the path found above. The answer decides
    // the flags in build and the kind of memory limit in grade.
    settings.sanitizers = probeSanitizers(settings);

    std::vector<Submission> all;
    for (std::string const& name : entriesOf(settings.submissions)) {
        // Loose files beside the folders, and folders whose names start with a dot, are not
        // submissions.
        if (name[0] != '.' && isDirectory(settings.submissions + "/" + name)) {
            Submission s;
            s.name = name;
            s.folder = settings.submissions + "/" + name;
            all.push_back(s);
        }
    }
    // The cores this process may run on (taskset, a container's share), not
    // all the machine has.
    std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        cores = static_cast<std::size_t>(CPU_COUNT(&allowed));
    }
    // There are no more threads than submissions, and at least one: 30 submissions on 8 cores give
    // 8, and 3 give 3. With no submissions the single worker finds nothing to do and ends.
    std::size_t const jobs = std::max<std::size_t>(
        1, std::min<std::size_t>(
               all.size(), settings.jobs > 0 ? static_cast<std::size_t>(settings.jobs) : cores));
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex progress;
    bool const terminal = ::isatty(STDERR_FILENO) != 0;
    auto const worker = [&] {
        // The atomic increment hands each index to one thread only, so grade can write to all[k]
        // without a lock. `all` must not grow from here on, since the workers hold references into
        // it.
        for (std::size_t k; (k = next++) < all.size();) {
            grade(settings, all[k]);
            std::size_t const finished = ++done;
            if (terminal) {
                // The lock serves the terminal alone and keeps two progress messages from mixing.
                std::lock_guard<std::mutex> const lock(progress);
                std::cerr << "\rcorrigidas " << finished << " de " << all.size() << " entregas"
                          << std::flush;
            }
        }
    };
    if (terminal && !all.empty()) {
        std::cerr << "corrigidas 0 de " << all.size() << " entregas" << std::flush;
    }
    std::vector<std::thread> workers;
    for (std::size_t k = 0; k < jobs; ++k) {
        workers.emplace_back(worker);
    }
    for (std::thread& t : workers) {
        // The pages read `all` without a lock, which is sound only because every worker has ended
        // by then.
        t.join();
    }
    if (terminal && !all.empty()) {
        std::cerr << "\n";
    }
    bool written = writeFile(settings.output + "/notas.csv", notesCsv(settings, all)) &&
                   writeFile(settings.output + "/index.html", indexPage(settings, all));
    for (Submission const& s : all) {
        // writeFile stands before `written` in the expression on purpose: the other way round, one
        // failure would skip the pages of all the students after it.
        written =
            writeFile(settings.output + "/" + s.name + ".html", reportPage(settings, s)) && written;
    }
    removeTree(settings.work);
    if (!written) {
        std::cerr << "corrigeduplaenc: não consegui escrever em " << settings.output << "\n";
        return 1;
    }
    std::cout << "notas em " << settings.output << "/notas.csv, relatórios em " << settings.output
              << "/index.html\n";
    return 0;
}

}  // namespace
}  // namespace corrige

int main(int argc, char** argv) {
    return corrige::run(argc, argv);
}
