// helppdf: the help document's Markdown source to the PDF beside the program.
//
//   helppdf <source.md> <output.pdf>
#include <cstdio>
#include <string>

#include "platform/HelpPdf.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: helppdf <source.md> <output.pdf>\n");
        return 2;
    }
    std::string error;
    if (!WriteHelpPdf(argv[1], argv[2], error)) {
        std::fprintf(stderr, "helppdf: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
