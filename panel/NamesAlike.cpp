#include "panel/NamesAlike.h"

#include <map>

#include "script/TextFields.h"

std::optional<std::pair<std::size_t, std::size_t>> FirstNamesAlike(const std::vector<std::string>& names)
{
    // Each name's capitals computed once, mapped to where they first show.
    std::map<std::string, std::size_t> firstAlike;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto [first, isNew] = firstAlike.emplace(UpperCase(names[i]), i);
        if (!isNew)
            return std::make_pair(first->second, i);
    }
    return std::nullopt;
}
