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
// An exercise (the file's text) turns the session into a student's attempt:
//
//   const loaded = session.exercise(text);  // before any line: {ok, erro,
//   // titulo, enunciado, metas: [goal in words], permitido, dicas, svg: the
//   // prepared ring}; the preparation is run and never shown
//   session.conferir(lines)   // {certo, metas: [{meta, certo, porque}]}
//   session.entregar(lines, name)      // the code to hand in
//   session.dica(i)           // the hint i (from 0), or ''
//   engine.exerciseText(value)         // the text a #exercicio= value holds, or ''
//
// `lines` are the student's lines in effect; with an exercise, run() refuses
// the commands it does not allow and answers conferir, dica, entregar and
// enunciado as the terminal does.
//
// The answers are what the terminal's --sem-desenho prints: no text drawing,
// no echo; the pictures are the SVG writer's, with its data-* attributes.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "exercise.h"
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
            explorer::Step step;
            if (attempt_) {
                attempt_->setPictures(drawn);
                step = attempt_->run(bytesOf(line), lineNumber);
                if (drawn && step.command && !step.picture.header && step.picture.slots.empty() &&
                    step.picture.note.empty()) {
                    step.picture = attempt_->picture();  // a line the exercise answered or refused
                }
            } else {
                session_.setPictures(drawn);
                step = session_.run(bytesOf(line), lineNumber);
            }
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

    val exercise(val const& text) {
        val result = val::object();
        std::string error;
        auto loaded = std::make_unique<exercise::Exercise>();
        if (!exercise::load(bytesOf(text), *loaded, error)) {
            result.set("ok", false);
            result.set("erro", textOf(error));
            return result;
        }
        exercise_ = std::move(loaded);
        attempt_ = std::make_unique<exercise::Attempt>(*exercise_, session_.options());
        result.set("ok", true);
        result.set("titulo", textOf(exercise_->title));
        result.set("enunciado", textOf(exercise_->statement));
        result.set("metas", texts(exercise::goalsInWords(*exercise_)));
        result.set("permitido", exercise_->restricted ? texts(exercise_->allowed) : val::null());
        result.set("dicas", static_cast<int>(exercise_->hints.size()));
        result.set("svg", textOf(explorer::svgOf(attempt_->picture())));
        return result;
    }

    val conferir(val const& lines) const {
        val result = val::object();
        if (!exercise_) {
            return val::null();
        }
        exercise::Verdict const verdict = exercise::check(*exercise_, studentLines(lines));
        result.set("certo", verdict.met);
        val goals = val::array();
        for (exercise::GoalResult const& goal : verdict.goals) {
            val one = val::object();
            one.set("meta", textOf(goal.goal));
            one.set("certo", goal.met);
            one.set("porque", textOf(goal.why));
            goals.call<void>("push", one);
        }
        result.set("metas", goals);
        return result;
    }

    val entregar(val const& lines, val const& name) const {
        if (!exercise_) {
            return val::null();
        }
        return textOf(exercise::codeOf(*exercise_, studentLines(lines), bytesOf(name)));
    }

    val dica(int which) const {
        if (!exercise_ || which < 0 || static_cast<std::size_t>(which) >= exercise_->hints.size()) {
            return val("");
        }
        return textOf(exercise_->hints[static_cast<std::size_t>(which)]);
    }

    // The ring before any command: a list never filled, or the exercise's.
    std::string firstSvg() const {
        if (attempt_) {
            return explorer::svgOf(attempt_->picture());
        }
        std::ostringstream svg;
        listaduplaenc::writeSvg(svg, session_.list(), listaduplaenc::Language::portuguese);
        return svg.str();
    }

private:
    static val texts(std::vector<std::string> const& all) {
        val array = val::array();
        for (std::string const& one : all) {
            array.call<void>("push", textOf(one));
        }
        return array;
    }
    // The lines of a JavaScript array, but the exercise's own commands.
    std::vector<std::string> studentLines(val const& lines) const {
        std::vector<std::string> taken;
        std::size_t const count = lines["length"].as<std::size_t>();
        for (std::size_t i = 0; i < count; ++i) {
            std::string const line = bytesOf(lines[i]);
            if (!exercise::isOwnCommand(attempt_->session().commandOf(line))) {
                taken.push_back(line);
            }
        }
        return taken;
    }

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
        result.set("finished", attempt_ ? attempt_->session().finished() : session_.finished());
        return result;
    }

    explorer::Session session_;
    // With an exercise, the lines run on the attempt's prepared session.
    std::unique_ptr<exercise::Exercise> exercise_;
    std::unique_ptr<exercise::Attempt> attempt_;
};

std::string exerciseText(std::string const& value) {
    std::string text;
    return exercise::textOfFragment(value, text) ? text : std::string();
}

}  // namespace

EMSCRIPTEN_BINDINGS(explorador) {
    emscripten::class_<PageSession>("Session")
        .constructor<bool>()
        .function("run", &PageSession::run)
        .function("firstSvg", &PageSession::firstSvg)
        .function("exercise", &PageSession::exercise)
        .function("conferir", &PageSession::conferir)
        .function("entregar", &PageSession::entregar)
        .function("dica", &PageSession::dica);
    emscripten::function("exerciseText", &exerciseText);
}
