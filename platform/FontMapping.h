// Face names of form files and drawing code map to installed families
// through one table. The substitutes keep the advance widths of the faces
// they replace. An empty or unknown name never reaches the font system as
// such (it would pick an arbitrary family).
#pragma once

#include <string>

std::string MapFaceName(const std::string& face);
