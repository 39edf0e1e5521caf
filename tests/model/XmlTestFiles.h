/*
 * Wraps a tagged test directory with helpers that write and read whole files by name, so that a
 * test can compare a file's bytes exactly.
 */
#pragma once
// A temporary directory for the XML tests, removed with everything in it.

#include "TestDir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class CXmlTempDir : public CTestDir {
public:
    explicit CXmlTempDir(const std::string& tag) : CTestDir(tag) {}

    std::string File(const std::string& name) const { return CTestDir::Path(name); }
    const std::filesystem::path& Path() const { return Dir(); }

    void Write(const std::string& name, const std::string& bytes) const {
        // Binary mode leaves line ends as given, and the stream closes at the end of the method,
        // so a following Read finds the bytes written.
        std::ofstream out(Dir() / name, std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Dir() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};
