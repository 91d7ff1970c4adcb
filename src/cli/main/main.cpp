// vr6200-cli: the engineering tool on the command line.
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
    return vr6200::cli::RunCli(argc, argv, std::cout, std::cerr);
}
