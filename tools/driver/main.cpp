// pendral-driver: the program's document operations without a window, for tests and development.

#include "Driver.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return driver::RunDriver(args, std::cout, std::cerr);
}
