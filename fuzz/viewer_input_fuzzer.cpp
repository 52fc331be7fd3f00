// SPDX-License-Identifier: MIT
// Fuzz target: a help file and a stream of user input (keys, clicks, double clicks, drags, the
// wheel, resizes, Ctrl+C), with the help file changed under the viewer now and then, driven
// through the headless screen against zavo1 or zavo2. After every action the session must pass
// its checks; a crash, a sanitizer report, an exception or a program that stops coming back for
// input fails.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/viewer_session.h"
#include "event_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zavo_fuzz::Script script = zavo_fuzz::DecodeScript(data, size);
  zavo_fuzz::ViewerSession session(script.viewer, script.file, script.width, script.height);
  std::size_t step = 0;
  for (const zavo_fuzz::Action& action : script.actions) {
    bool running = zavo_fuzz::Perform(session, action);
    ++step;
    std::string problem = session.Check();
    if (!problem.empty()) {
      std::fprintf(stderr, "viewer_input_fuzzer: after action %zu (kind %d): %s\n", step, int{action.kind},
                   problem.c_str());
      std::abort();
    }
    if (!running) break;
  }
  return 0;
}
