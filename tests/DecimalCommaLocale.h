// Puts the C library into a decimal-comma locale, as the window system does on
// a German desktop, so a test can show that numbers are still read and written
// with a point. de_DE.UTF-8 is generated into a folder of this process when
// the system lacks it; when it cannot be made at all, the test fails.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace decimal_comma {

inline bool Activate()
{
    if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return true;
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quor-locale-" + std::to_string(::getpid()));
    static const bool generated = [] {
        std::filesystem::create_directories(folder);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // localedef reports warnings through its exit status as well; whether
        // the locale can be set is what counts.
        (void)std::system(command.c_str());
        ::setenv("LOCPATH", folder.c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)generated;
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

} // namespace decimal_comma

// For a test body: de_DE.UTF-8 with its decimal comma is the C library's
// locale from here to the end of the scope, then "C" again.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        active_ = decimal_comma::Activate() && std::string(std::localeconv()->decimal_point) == ",";
        if (!active_)
            ADD_FAILURE() << "the decimal-comma locale de_DE.UTF-8 could not be made (localedef and the "
                             "locales package are needed)";
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, "C"); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    bool Active() const { return active_; }

private:
    bool active_ = false;
};
