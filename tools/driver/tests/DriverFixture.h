#pragma once
// A test that runs driver commands in a temporary folder of its own and keeps what they printed.

#include "Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace driver {

class DriverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pendral_driver_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // The path of a file in the test's folder.
    std::string P(const std::string& name) const { return (m_dir / name).string(); }
    int Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = RunDriver(args, out, err);
        m_out = out.str();
        m_err = err.str();
        return status;
    }

    std::filesystem::path m_dir;
    std::string m_out;
    std::string m_err;
};

} // namespace driver
