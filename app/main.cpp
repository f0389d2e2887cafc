/*
 * Registers the commands, then returns App's result as the exit code.
 */
#include "app/App.h"

#include <iostream>

int main(int argc, char** argv) {
    app::App application(std::cout, std::cerr);
    app::RegisterCommands(application);
    return application.Run(argc, argv);
}
