// SPDX-License-Identifier: MIT
#pragma once
#include "forms/viewer_config.h"

namespace apps {
// Viewer 1: the user's guide, with the About window and the sibling-viewer buttons.
const forms::ViewerConfig& Viewer1Config();
}  // namespace apps
