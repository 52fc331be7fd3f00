// SPDX-License-Identifier: MIT
#pragma once
#include "forms/viewer_config.h"

namespace apps {
// Viewer 2: the help-file author's reference.
const forms::ViewerConfig& Viewer2Config();
}  // namespace apps
