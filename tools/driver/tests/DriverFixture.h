#pragma once
// A test that runs driver commands in a temporary folder of its own and keeps what they printed.

#include "Driver.h"
#include "tests/TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace driver {

class DriverFixture : public ::testing::Test {
protected:
    // The path of a file in the test's folder.
    std::string P(const std::string& name) const { return m_temp.Path(name); }
    int Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = RunDriver(args, out, err);
        m_out = out.str();
        m_err = err.str();
        return status;
    }

    CTestDir m_temp{"driver"};
    const std::filesystem::path m_dir = m_temp.Dir();
    std::string m_out;
    std::string m_err;
};

} // namespace driver
