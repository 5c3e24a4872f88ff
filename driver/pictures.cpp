/*
 * Converts paths between UTF-8 and the system's own form, writes whole files, and builds the HTML
 * page of a session one step at a time. PageWriter expects open(), then add() once a step, then
 * close(). The three share one stream, the step count and two flags: open_ for a page under way,
 * failed_ for a write that went wrong. What they append goes through write(), which flushes at
 * once and skips the rest after a failure, so close() still reports an early error. A step's texts
 * pass through htmlText(); its SVG goes in as markup.
 */
#include "pictures.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "listaduplaenc_inspect.h"
#include "windows_api.h"

namespace explorer {

#ifdef _WIN32
std::wstring wideFromUtf8(std::string const& text) {
    // MultiByteToWideChar treats a length of 0 as an error, so an empty text is answered before
    // the call.
    if (text.empty()) {
        return std::wstring();
    }
    int const size = static_cast<int>(text.size());
    // The first call has no buffer and returns the length in UTF-16 units; the second fills a
    // string of that size. Since the byte count is passed, no terminating zero is counted: "é",
    // two bytes, gives a length of 1.
    int const length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::filesystem::path pathFromUtf8(std::string const& text) {
    return std::filesystem::path(wideFromUtf8(text));
}

std::string utf8FromPath(std::filesystem::path const& path) {
    return utf8FromWide(path.wstring());
}

std::string utf8FromWide(std::wstring const& text) {
    if (text.empty()) {
        return std::string();
    }
    int const size = static_cast<int>(text.size());
    // The same pair of calls the other way round. The last two arguments must be null for CP_UTF8,
    // which accepts no replacement character.
    int const length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}
#else
std::filesystem::path pathFromUtf8(std::string const& text) {
    // Here a path keeps its bytes as given, so UTF-8 needs no conversion in either direction.
    return std::filesystem::path(text);
}

std::string utf8FromPath(std::filesystem::path const& path) {
    return path.string();
}
#endif

namespace {

// A text as HTML shows it, line by line: each line through the library's XML
// escaper (which writes a line feed, like every control byte, as \ooo), and
// the line feeds kept between them for <pre> to show.
std::string htmlText(std::string const& text) {
    std::string shown;
    std::size_t start = 0;
    for (;;) {
        std::size_t const end = text.find('\n', start);
        // On the last line end is npos, and substr cuts the huge count down to what is left.
        // "a\nb" gives "a", a line feed, then "b"; a text that ends in a line feed adds an empty
        // last piece.
        shown += listaduplaenc::listaduplaenc_detail::xmlText(text.substr(start, end - start));
        if (end == std::string::npos) {
            return shown;
        }
        shown += '\n';
        start = end + 1;
    }
}

// Why a file could not be created, in words for the student.
std::string whyNot(int error) {
    // A code with no words of its own falls back on the system's text, and 0 means that the failed
    // call left no reason.
    switch (error) {
        case ENOENT:
            return "a pasta não existe";
        case EACCES:
        case EPERM:
            return "sem permissão para escrever ali";
        case EISDIR:
            return "é uma pasta";
        case EROFS:
            return "o disco só pode ser lido";
        case ENOSPC:
            return "o disco está cheio";
        default:
            return error != 0 ? std::strerror(error) : "erro desconhecido";
    }
}

// The start of the page: its head, with the style and the script that shows
// one step at a time, and the buttons. The script runs once the page is read,
// however much of it there is, and counts the steps then: a page whose
// session was cut short has no end, and a browser reads what is there.
constexpr char const* kPageStart = R"(<!DOCTYPE html>
<html lang="pt">
<head>
<meta charset="utf-8">
<title>exploraduplaenc: sessão</title>
<style>
body { font-family: sans-serif; margin: 1em 2em; }
section.passo { display: none; }
section.passo.atual { display: block; }
h2 code { font-size: 1.1em; }
pre { background: #f4f4f4; padding: .5em; white-space: pre-wrap; }
pre.erros { color: #b00020; background: #fdecea; border-left: 4px solid #b00020; }
span.recusado { color: #b00020; font-weight: normal; font-size: .8em; }
.quadro { display: flex; gap: 1em; align-items: flex-start; }
.desenho { flex: 0 1 auto; min-width: 0; }
.desenho svg { max-width: 100%; max-height: 80vh; width: auto; height: auto; }
pre.codigo { flex: 1 1 16em; background: #eef3fb; border-left: 4px solid #1f77b4; }
nav { position: sticky; top: 0; background: #fff; padding: .3em 0; }
nav button { font-size: 1em; margin-right: .5em; }
#aviso { color: #b00020; }
</style>
<noscript><style>section.passo { display: block; }</style></noscript>
<script>
document.addEventListener('DOMContentLoaded', () => {
  const passos = document.querySelectorAll('section.passo');
  const onde = document.getElementById('onde');
  let atual = 0;
  function mostra(i) {
    if (passos.length === 0) {
      onde.textContent = 'nenhum passo';
      return;
    }
    atual = Math.max(0, Math.min(passos.length - 1, i));
    passos.forEach((p, k) => p.classList.toggle('atual', k === atual));
    onde.textContent = 'passo ' + (atual + 1) + ' de ' + passos.length;
    // The address names the step shown, to be sent or kept.
    history.replaceState(null, '', '#passo-' + (atual + 1));
  }
  document.getElementById('anterior').onclick = () => mostra(atual - 1);
  document.getElementById('proximo').onclick = () => mostra(atual + 1);
  document.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowLeft') mostra(atual - 1);
    if (e.key === 'ArrowRight') mostra(atual + 1);
  });
  // The end of the page is written when the session ends; a page without it
  // was cut short, or is still being written.
  if (!document.getElementById('fim')) {
    document.getElementById('aviso').textContent =
      'a sessão não chegou ao fim (foi interrompida, ou ainda está em andamento): ' +
      'a página tem só os passos até ali';
  }
  // #passo-N opens the page at step N. No element has that id, or the
  // browser would scroll down to it and keep it there.
  function pedido() {
    const passo = /^#passo-(\d+)$/.exec(location.hash);
    return passo ? Number(passo[1]) - 1 : atual;
  }
  mostra(pedido());
  window.addEventListener('hashchange', () => mostra(pedido()));
});
</script>
</head>
<body>
<h1>exploraduplaenc</h1>
<nav><button id="anterior">&larr; anterior</button><button id="proximo">próximo &rarr;</button> <span id="onde"></span> <span id="aviso"></span></nav>
)";

// The page's script looks for this id: without the footer it warns that the session did not reach
// its end.
constexpr char const* kPageEnd = "<footer id=\"fim\"></footer>\n</body>\n</html>\n";

}  // namespace

bool writeText(std::filesystem::path const& path, std::string const& text) {
    // Binary mode keeps line feeds as they are on Windows too.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing writes out what is still buffered, so a full disk may show up only here, and the
    // check has to come after it.
    out.close();
    return !out.fail();
}

PageWriter::~PageWriter() {
    // A destructor cannot hand on the result of close(), so a caller that wants it must call
    // close() itself.
    if (open_) {
        close();
    }
}

bool PageWriter::write(std::string const& text) {
    // After a failure later texts are skipped, not appended behind the gap, and failed_ stays set
    // until the next open().
    if (!failed_) {
        out_ << text;
        out_.flush();
        failed_ = !out_;
    }
    return !failed_;
}

bool PageWriter::open(std::filesystem::path const& path, std::string& error) {
    // A writer can be used again: the page under way is ended first, and its result is dropped.
    if (open_) {
        close();
    }
    failed_ = false;
    steps_ = 0;
    // A call that succeeds need not reset errno, so an old value could otherwise be reported as
    // the reason for this failure.
    errno = 0;
    out_.clear();
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_.is_open()) {
        error = "não foi possível criar " + utf8FromPath(path) + ": " + whyNot(errno);
        return false;
    }
    // Set before the first write so that, if that write fails, close() or the destructor still
    // closes the file.
    open_ = true;
    if (!write(kPageStart)) {
        error = "não foi possível escrever " + utf8FromPath(path) + ": " + whyNot(errno);
        return false;
    }
    return true;
}

bool PageWriter::add(PageStep const& step) {
    if (!open_) {
        return false;
    }
    // Steps count from 1, and a step whose write fails is counted too. The section is built whole
    // and handed to write() once.
    ++steps_;
    std::string const number = std::to_string(steps_);
    std::string section =
        "<section class=\"passo" + std::string(step.ok ? "" : " recusado") + "\" data-passo=\"" +
        number + "\">\n<h2>passo " + number + ": <code>" + htmlText(step.command) + "</code>" +
        (step.ok ? "" : " <span class=\"recusado\">(linha recusada: a lista não mudou)</span>") +
        "</h2>\n";
    if (!step.output.empty()) {
        section += "<pre class=\"saida\">" + htmlText(step.output) + "</pre>\n";
    }
    if (!step.errors.empty()) {
        section += "<pre class=\"erros\">" + htmlText(step.errors) + "</pre>\n";
    }
    if (!step.svg.empty() || !step.code.empty()) {
        section += "<div class=\"quadro\">";
        if (!step.svg.empty()) {
            // The picture inline, from its root element on.
            std::size_t const root = step.svg.find("<svg");
            // An XML declaration or doctype has no place inside HTML, so what comes before "<svg"
            // is cut. Without that tag the box stays empty.
            section += "<div class=\"desenho\">" +
                       (root == std::string::npos ? std::string() : step.svg.substr(root)) +
                       "</div>";
        }
        if (!step.code.empty()) {
            section += "<pre class=\"codigo\">" + htmlText(step.code) + "</pre>";
        }
        section += "</div>\n";
    }
    section += "</section>\n";
    return write(section);
}

bool PageWriter::close() {
    if (!open_) {
        return false;
    }
    write(kPageEnd);
    out_.close();
    // Closing can fail after the writes went well, so its result is added to theirs.
    failed_ = failed_ || out_.fail();
    // From here a second close() returns false and the destructor does nothing.
    open_ = false;
    return !failed_;
}

}  // namespace explorer
