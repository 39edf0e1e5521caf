#pragma once
// Runs a test under a German numeric locale (decimal comma), so that code which follows the process
// locale shows it. The locale is compiled once into the build tree when the system lacks it.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

class CGermanNumericLocale {
public:
    CGermanNumericLocale() {
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        m_active = Activate();
    }
    ~CGermanNumericLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    CGermanNumericLocale(const CGermanNumericLocale&) = delete;
    CGermanNumericLocale& operator=(const CGermanNumericLocale&) = delete;

    // False when no German locale could be had; the caller skips.
    bool IsActive() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;

    static bool Activate() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr)
                return IsDecimalComma();
        }
        namespace fs = std::filesystem;
        fs::path dir = fs::path(PENDRAL_BINARY_DIR) / "test-locales";
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!fs::exists(dir / "de_DE.UTF-8")) {
            std::string command =
                "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0 && !fs::exists(dir / "de_DE.UTF-8" / "LC_NUMERIC"))
                return false;
        }
        setenv("LOCPATH", dir.c_str(), 1);
        bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && IsDecimalComma();
        unsetenv("LOCPATH");
        return ok;
    }

    static bool IsDecimalComma() {
        const std::lconv* conv = std::localeconv();
        return conv != nullptr && conv->decimal_point != nullptr && std::string(conv->decimal_point) == ",";
    }
};

#define SKIP_WITHOUT_GERMAN_LOCALE(scope)                                                                    \
    if (!(scope).IsActive())                                                                                 \
    GTEST_SKIP() << "no German numeric locale on this system"
