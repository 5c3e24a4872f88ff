// The explorer's engine as the page sees it: one explorer::Session, run a
// line at a time from JavaScript, each step handed back as a plain object.
//
//   const session = new engine.Session(false);   // true: passos on from the start
//   const step = session.run("inserir 10 dez", 0, true);
//   // step.ok, step.out, step.err: what exploraduplaenc --sem-desenho writes
//   // to standard output and standard error for the line, byte for byte;
//   // step.command: the line held one; step.svg: the ring after it (empty
//   // for a blank line or a comment, or when run without pictures); step.writes:
//   // with passos and pictures, each link written, {step, code, svg};
//   // step.walks: with passos and pictures, each walk over the ring, {text,
//   // afterWrites} (the compara line the terminal shows, and how many writes
//   // came before it); step.finished: after sair. When memory runs
// out outside inserir (which reports it and aborts the engine), the step is
// {aborted: true, err}.
//
// The answers are what the terminal's --sem-desenho prints: no text drawing,
// no echo; the pictures are the SVG writer's, with its data-* attributes.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "explorer.h"
#include "listaduplaenc.h"
#include "listaduplaenc_svg.h"

namespace {

using emscripten::val;

explorer::Options pageOptions(bool steps) {
    explorer::Options options;
    options.draw = false;
    options.echo = false;
    options.pictures = true;
    options.steps = steps;
    options.frames = true;  // pictures of each write whenever passos is on
    return options;
}

// Texts cross as UTF-8 through JavaScript's own encoder and decoder, on the
// engine's memory in place: nothing is allocated on the C++ side for them
// but the std::string a line becomes, so that memory running out is always
// met inside run(). A byte order mark is a character like any other.
val const& encoder() {
    static val const shared = val::global("TextEncoder").new_();
    return shared;
}

val const& decoder() {
    static val const shared = [] {
        val options = val::object();
        options.set("ignoreBOM", true);
        return val::global("TextDecoder").new_(val("utf-8"), options);
    }();
    return shared;
}

val textOf(char const* bytes, std::size_t size) {
    return decoder().call<val>("decode", val(emscripten::typed_memory_view(
                                             size, reinterpret_cast<unsigned char const*>(bytes))));
}

val textOf(std::string const& bytes) {
    return textOf(bytes.data(), bytes.size());
}

std::string bytesOf(val const& text) {
    val const encoded = encoder().call<val>("encode", text);
    std::string bytes(encoded["length"].as<std::size_t>(), '\0');
    val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
        .call<void>("set", encoded);
    return bytes;
}

class PageSession {
public:
    explicit PageSession(bool steps) : session_(pageOptions(steps)) {}

    // Runs one line (a JavaScript string) as typed (lineNumber 0) or as line
    // `lineNumber` of a script, whose messages then name it; with `drawn`,
    // with the picture of the ring after it and of each write (a replay
    // leaves them out of the lines it does not show: a picture costs as
    // much as the ring is long).
    val run(val const& line, int lineNumber, bool drawn) {
        try {
            session_.setPictures(drawn);
            explorer::Step const step = session_.run(bytesOf(line), lineNumber);
            std::string const svg =
                drawn && step.command ? explorer::svgOf(step.picture) : std::string();
            std::vector<std::string> frames;
            frames.reserve(step.writes.size());
            for (explorer::Write const& write : step.writes) {
                frames.push_back(explorer::svgOf(write.picture));
            }
            return shown(step, svg, frames);
        } catch (std::bad_alloc const&) {
            // Memory ran out outside inserir's own guard: the session may be
            // half way through the command, so the page stops it.
            val failed = val::object();
            failed.set("aborted", true);
            static char const kExhausted[] = "exploraduplaenc: memória esgotada\n";
            failed.set("err", textOf(kExhausted, sizeof kExhausted - 1));
            return failed;
        }
    }

    // The ring before any command: a list never filled.
    std::string firstSvg() const {
        std::ostringstream svg;
        listaduplaenc::writeSvg(svg, session_.list(), listaduplaenc::Language::portuguese);
        return svg.str();
    }

private:
    val shown(explorer::Step const& step, std::string const& svg,
              std::vector<std::string> const& frames) const {
        val result = val::object();
        result.set("ok", step.ok);
        result.set("command", step.command);
        result.set("out", textOf(step.out));
        result.set("err", textOf(step.err));
        result.set("svg", textOf(svg));
        val writes = val::array();
        for (std::size_t k = 0; k < step.writes.size(); ++k) {
            val write = val::object();
            write.set("step", textOf(step.writes[k].step));
            write.set("code", textOf(step.writes[k].code));
            write.set("svg", textOf(frames[k]));
            writes.call<void>("push", write);
        }
        result.set("writes", writes);
        val walks = val::array();
        for (explorer::Walk const& walk : step.walks) {
            val shownWalk = val::object();
            shownWalk.set("text", textOf(walk.text));
            shownWalk.set("afterWrites", static_cast<double>(walk.afterWrites));
            walks.call<void>("push", shownWalk);
        }
        result.set("walks", walks);
        result.set("finished", session_.finished());
        return result;
    }

    explorer::Session session_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(explorador) {
    emscripten::class_<PageSession>("Session")
        .constructor<bool>()
        .function("run", &PageSession::run)
        .function("firstSvg", &PageSession::firstSvg);
}
