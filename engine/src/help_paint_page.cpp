// SPDX-License-Identifier: MIT
#include "engine/help.h"

namespace engine {

void HelpPaintPage(HelpState& s, std::int32_t top, std::int32_t col) {
  if (!s.Session().ScrollTo(top, col)) return;
  // The new position is already stored, even when Pushing stops the painting here.
  if (s.View().Pushing()) return;
  s.View().PresentPage(s.Session());
}

}  // namespace engine
