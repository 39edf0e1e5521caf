#pragma once
// A temporary directory for the XML tests, removed with everything in it.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class CXmlTempDir {
public:
    explicit CXmlTempDir(const std::string& tag) {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("pendral_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CXmlTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CXmlTempDir(const CXmlTempDir&) = delete;
    CXmlTempDir& operator=(const CXmlTempDir&) = delete;

    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(m_path / name, std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(m_path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};
