// SPDX-License-Identifier: MIT
#include "common/program_main.h"
#include "zavo1/viewer1_config.h"

// Returns the shared program's exit status for viewer 1's configuration.
int main(int argc, char** argv) { return apps::ProgramMain(argc, argv, apps::Viewer1Config()); }
