// The PDF the Help button opens, written from the help document's source:
// every line of every example shows whole within the page's text area, so
// that what a reader types from the page is the example itself. Code lines
// do not wrap; a long one runs into the margin and off the page, where its
// end is lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "platform/HelpPdf.h"
#include "tests/CommandOutput.h"
#include "tests/HelpCodeBlocks.h"

namespace {

// The lines of the text inside the page's text area, each with its blanks
// collapsed. The pages are A4, 595 x 842 points, with side margins of 18 mm
// (51 points): the text area ends 544 points from the left edge. pdftotext
// (poppler) keeps only the characters inside the rectangle it is given.
std::set<std::string> LinesWithinTextArea(const std::string& pdf)
{
    std::string text;
    EXPECT_EQ(RunCommand("pdftotext -layout -x 0 -y 0 -W 544 -H 842 '" + pdf + "' -", text), 0);
    std::set<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.insert(CollapsedBlanks(line));
    return lines;
}

TEST(HelpPdf, EveryExampleLineShowsWholeWithinThePage)
{
    const std::string pdf = ::testing::TempDir() + "quor-help-test.pdf";
    std::string error;
    ASSERT_TRUE(WriteHelpPdf(HelpSourcePath(), pdf, error)) << error;
    const std::set<std::string> shown = LinesWithinTextArea(pdf);
    const auto blocks = HelpCodeBlocks(HelpSource());
    ASSERT_FALSE(blocks.empty());
    for (const HelpCodeBlock& block : blocks) {
        std::istringstream lines(block.text);
        std::string line;
        while (std::getline(lines, line)) {
            const std::string wanted = CollapsedBlanks(line);
            if (wanted.empty()) continue;
            EXPECT_TRUE(shown.count(wanted))
                << "the example at line " << block.line << " of docs/quor.md does not show whole: " << line;
        }
    }
    std::remove(pdf.c_str());
}

}  // namespace
