// The explorer's engine as the page sees it: one explorer::Session, run a
// line at a time from JavaScript, each step handed back as a plain object.
//
//   const session = new engine.Session(false);   // true: passos on from the start
//   const step = session.run("inserir 10 dez", 0);
//   // step.ok, step.out, step.err: what exploraduplaenc --sem-desenho writes
//   // to standard output and standard error for the line, byte for byte;
//   // step.command: the line held one; step.svg: the ring after it (empty
//   // for a blank line or a comment); step.writes: with passos, each link
//   // written, {step, code, svg}; step.finished: after sair. When memory runs
// out outside inserir (which reports it and aborts the engine), the step is
// {aborted: true, err}.
//
// The answers are what the terminal's --sem-desenho prints: no text drawing,
// no echo; the pictures are the SVG writer's, with its data-* attributes.
// Texts cross into JavaScript as UTF-8.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <new>
#include <sstream>
#include <string>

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

class PageSession {
public:
    explicit PageSession(bool steps) : session_(pageOptions(steps)) {}

    // Runs one line as typed (lineNumber 0) or as line `lineNumber` of a
    // script, whose messages then name it.
    val run(std::string const& line, int lineNumber) {
        explorer::Step step;
        try {
            step = session_.run(line, lineNumber);
        } catch (std::bad_alloc const&) {
            // Memory ran out outside inserir's own guard: the session may be
            // half way through the command, so the page stops it.
            val failed = val::object();
            failed.set("aborted", true);
            failed.set("err", std::string("exploraduplaenc: memória esgotada\n"));
            return failed;
        }
        val result = val::object();
        result.set("ok", step.ok);
        result.set("command", step.command);
        result.set("out", step.out);
        result.set("err", step.err);
        result.set("svg", step.command ? explorer::svgOf(step.picture) : std::string());
        val writes = val::array();
        for (explorer::Write const& write : step.writes) {
            val shown = val::object();
            shown.set("step", write.step);
            shown.set("code", write.code);
            shown.set("svg", explorer::svgOf(write.picture));
            writes.call<void>("push", shown);
        }
        result.set("writes", writes);
        result.set("finished", session_.finished());
        return result;
    }

    // The ring before any command: a list never filled.
    std::string firstSvg() const {
        std::ostringstream svg;
        listaduplaenc::writeSvg(svg, session_.list(), listaduplaenc::Language::portuguese);
        return svg.str();
    }

private:
    explorer::Session session_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(explorador) {
    emscripten::class_<PageSession>("Session")
        .constructor<bool>()
        .function("run", &PageSession::run)
        .function("firstSvg", &PageSession::firstSvg);
}
