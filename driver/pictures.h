// Pictures of an explorer session: each step's ring drawn by Graphviz's dot
// (found on the PATH when it runs), as SVG files or one HTML page of the
// whole session that opens offline.
#ifndef LISTADUPLAENC_DRIVER_PICTURES_H
#define LISTADUPLAENC_DRIVER_PICTURES_H

#include <filesystem>
#include <string>
#include <vector>

namespace explorer {

// Runs `dot -Tsvg` on the DOT text and writes the picture to `svgPath`. The
// program is started with its arguments as they are, never through a shell,
// so no path can change what runs. On failure, false and `error` says why
// (Graphviz missing, dot failing, a file that cannot be written).
bool renderSvg(std::string const& dot, std::filesystem::path const& svgPath, std::string& error);

// The SVG of the DOT text, without its XML prologue, or empty with `error`.
// With `keep` not empty, the picture is also left in that file (as
// renderSvg writes it), so that one run of dot serves both.
std::string svgOf(std::string const& dot, std::string& error,
                  std::filesystem::path const& keep = {});

// One step of a session as the page shows it.
struct Step {
    std::string command;
    std::string output;  // standard output and standard error of the step
    std::string svg;     // the ring after it, inline SVG
};

// A self-contained HTML page: the steps in order, one shown at a time, with
// buttons and the arrow keys to go back and forth. No script, style sheet or
// font comes from elsewhere.
std::string sessionPage(std::vector<Step> const& steps);

}  // namespace explorer

#endif  // LISTADUPLAENC_DRIVER_PICTURES_H
