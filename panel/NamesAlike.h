// Two names that find the same variable: the gauges' equations and the
// recordings match a variable's name by its capitals, so of two names alike
// there one would be shown the other's data.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The positions of the first name that is alike in capitals to an earlier
// one, and of that earlier one (earlier, later); none when every name
// stands apart.
std::optional<std::pair<std::size_t, std::size_t>> FirstNamesAlike(const std::vector<std::string>& names);
