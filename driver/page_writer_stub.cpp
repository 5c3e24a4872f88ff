/*
 * Appends a session to an HTML file as numbered sections, one per step, with a script that shows
 * one section at a time. open() writes the head and the navigation buttons, add() escapes a step's
 * texts and appends its section, and close() writes the script and the closing tags. The calls
 * must come in that order: the script collects the sections parsed above it, and add() returns
 * false before the file is open and after it is closed. A failed write is remembered in failed_,
 * which makes later add() calls return false.
 */
#include "page_writer_stub.h"

#include <sstream>

#include "listaduplaenc_inspect.h"

namespace explorer {
namespace stub {

namespace {

// A text as the page shows it, line by line.
std::string shown(std::string const& text) {
    std::string html;
    std::istringstream lines(text);
    std::string line;
    // getline drops each line feed and one is put back after the escaped line, so "a" and "a\n"
    // both give "a\n", and an empty text gives nothing.
    while (std::getline(lines, line)) {
        html += listaduplaenc::detail::xmlText(line) + "\n";
    }
    return html;
}

// A picture as the page holds it: its <svg> element, without the document's
// prologue.
std::string svgElement(std::string const& svg) {
    std::size_t const start = svg.find("<svg");
    // Without this test substr(npos) would throw std::out_of_range; a step with no picture gets an
    // empty div instead.
    return start == std::string::npos ? std::string() : svg.substr(start);
}

}  // namespace

PageWriter::~PageWriter() {
    close();
}

bool PageWriter::open(std::filesystem::path const& path, std::string& error) {
    out_.open(path, std::ios::binary);
    out_ << "<!DOCTYPE html>\n<html lang=\"pt\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>exploraduplaenc: sessão</title>\n<style>\n"
            "body { font-family: sans-serif; margin: 1em 2em; }\n"
            "section { display: none; }\n"
            "section.atual { display: block; }\n"
            "pre { background: #f4f4f4; padding: .5em; white-space: pre-wrap; }\n"
            "pre.erro { color: #b00; }\n"
            "nav button { font-size: 1em; margin-right: .5em; }\n"
            "svg { max-width: 100%; height: auto; }\n"
            "</style>\n</head>\n<body>\n"
            "<h1>exploraduplaenc</h1>\n"
            "<nav><button id=\"anterior\">&larr; anterior</button>"
            "<button id=\"proximo\">próximo &rarr;</button> <span id=\"onde\"></span></nav>\n"
         << std::flush;
    // One test covers both a file that did not open and a failed write, because the stream keeps
    // its error state through the insertions.
    if (!out_) {
        error = "não foi possível escrever " + utf8FromPath(path);
        failed_ = true;
        return false;
    }
    return true;
}

bool PageWriter::add(PageStep const& step) {
    if (failed_ || !out_.is_open()) {
        return false;
    }
    ++steps_;
    out_ << "<section class=\"passo\" id=\"passo-" << steps_ << "\">\n<h2>passo " << steps_
         << ": <code>" << shown(step.command) << "</code></h2>\n";
    if (!step.output.empty()) {
        out_ << "<pre>" << shown(step.output) << "</pre>\n";
    }
    if (!step.errors.empty()) {
        out_ << "<pre class=\"erro\">" << shown(step.errors) << "</pre>\n";
    }
    if (!step.code.empty()) {
        out_ << "<pre class=\"codigo\">" << shown(step.code) << "</pre>\n";
    }
    out_ << "<div class=\"anel\">" << svgElement(step.svg) << "</div>\n</section>\n" << std::flush;
    failed_ = !out_;
    return !failed_;
}

bool PageWriter::close() {
    // closed_ lets the end be written once, so the destructor adds nothing after an explicit
    // close().
    if (out_.is_open() && !closed_) {
        closed_ = true;
        // #passo-N counts from 1 and the array from 0: #passo-3 asks for index 2. mostra() clamps,
        // so with five steps #passo-9 shows index 4.
        out_ << "<script>\n"
                "const passos = document.querySelectorAll('section.passo');\n"
                "let atual = 0;\n"
                "function mostra(i) {\n"
                "  if (passos.length === 0) return;\n"
                "  atual = Math.max(0, Math.min(passos.length - 1, i));\n"
                "  passos.forEach((p, k) => p.classList.toggle('atual', k === atual));\n"
                "  document.getElementById('onde').textContent =\n"
                "    'passo ' + (atual + 1) + ' de ' + passos.length;\n"
                "}\n"
                "document.getElementById('anterior').onclick = () => mostra(atual - 1);\n"
                "document.getElementById('proximo').onclick = () => mostra(atual + 1);\n"
                "document.addEventListener('keydown', (e) => {\n"
                "  if (e.key === 'ArrowLeft') mostra(atual - 1);\n"
                "  if (e.key === 'ArrowRight') mostra(atual + 1);\n"
                "});\n"
                "const pedido = /^#passo-(\\d+)$/.exec(location.hash);\n"
                "mostra(pedido ? Number(pedido[1]) - 1 : 0);\n"
                "</script>\n</body>\n</html>\n";
        out_.close();
        // Tested after close(), which writes out what is still buffered and can itself fail.
        failed_ = failed_ || !out_;
    }
    return !failed_;
}

}  // namespace stub
}  // namespace explorer
