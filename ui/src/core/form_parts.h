#pragma once
// Kinds of controls the form treats apart when it draws and routes input. Private to the runtime.

#include "ui/control.h"
#include "ui/scroll_bar.h"

namespace ui {

// Labels lie beneath the windowed controls and never take the focus.
inline bool IsLabel(const Control& c) { return c.Kind() == ControlKind::kLabel; }

// A scroll bar drawn on its form's frame line rather than among the controls.
inline bool IsFrameBar(const Control& c) {
  return (c.Kind() == ControlKind::kHScrollBar || c.Kind() == ControlKind::kVScrollBar) &&
         static_cast<const ScrollBar&>(c).OnFrame();
}

}  // namespace ui
