// Turns the help document's text (Markdown) into the PDF file that the Help
// button opens, with A4 pages and page numbers.
#pragma once

#include <string>

// False, with a reason in error, when the source cannot be read or the PDF
// cannot be written.
bool WriteHelpPdf(const std::string& markdownPath, const std::string& pdfPath, std::string& error);
