// Reads each picture named on the command line back strictly, as
// svg_picture.h does (the XML, the boxes and links, the geometry), and prints
// every problem with the file it is in; a page (.html) is checked picture by
// picture, each from its <svg to its </svg>. Exit status 1 when any picture
// has a problem, or none was found, 2 when a file cannot be read.
// Usage: svg_check FILE...
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "svg_picture.h"

int main(int argc, char** argv) {
    int status = 0;
    std::size_t pictures = 0;
    for (int k = 1; k < argc; ++k) {
        std::string const name = argv[k];
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            std::cerr << "svg_check: cannot read " << name << '\n';
            return 2;
        }
        std::ostringstream read;
        read << in.rdbuf();
        std::string const text = read.str();
        std::vector<std::string> documents;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0) {
            for (std::size_t at = text.find("<svg"); at != std::string::npos;
                 at = text.find("<svg", at + 1)) {
                std::size_t const end = text.find("</svg>", at);
                documents.push_back(
                    text.substr(at, end == std::string::npos ? std::string::npos : end + 6 - at));
            }
        } else {
            documents.push_back(text);
        }
        for (std::size_t d = 0; d < documents.size(); ++d) {
            ++pictures;
            svg_picture::Element root;
            svg_picture::Picture picture;
            for (std::string const& problem : svg_picture::Problems(documents[d], root, picture)) {
                std::cout << name << (documents.size() > 1 ? "#" + std::to_string(d + 1) : "")
                          << ": " << problem << '\n';
                status = 1;
            }
        }
    }
    if (pictures == 0) {
        std::cout << "svg_check: no picture\n";
        return 1;
    }
    return status;
}
