#pragma once
// A fresh folder of a test's own under the temporary directory, removed with all it holds. Its name
// is made unique by the system, so that tests running side by side never share one.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

class CTestDir {
public:
    explicit CTestDir(const std::string& tag = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("pendral_" + tag + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        m_dir = pattern;
    }
    ~CTestDir() {
        // A test may have taken the write permission away.
        std::error_code ec;
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    CTestDir(const CTestDir&) = delete;
    CTestDir& operator=(const CTestDir&) = delete;

    // The path of a file in the folder.
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    const std::filesystem::path& Dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};
