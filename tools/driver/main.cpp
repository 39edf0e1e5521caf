// pendral-driver: the program's document operations without a window, for tests and development.

#include "Command.h"
#include "Driver.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Nothing here writes through stdio: the streams may buffer on their own.
    std::ios::sync_with_stdio(false);
    driver::SetProcessEndsAfterCommand(true);
    std::vector<std::string> args(argv + 1, argv + argc);
    return driver::RunDriver(args, std::cout, std::cerr);
}
