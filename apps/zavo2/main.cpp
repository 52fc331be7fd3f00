// SPDX-License-Identifier: MIT
#include "common/program_main.h"
#include "zavo2/viewer2_config.h"

// Returns the shared program's exit status for viewer 2's configuration.
int main(int argc, char** argv) { return apps::ProgramMain(argc, argv, apps::Viewer2Config()); }
