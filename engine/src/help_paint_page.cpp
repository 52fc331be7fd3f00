// SPDX-License-Identifier: MIT
// The page's commands: painting at a position, scrolling, the page's new size, the link walk and
// following links.

#include <string>

#include "engine/help.h"
#include "engine/help_controller.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/picture_box.h"

namespace engine {

PageSize HelpController::Page() {
  ui::PictureBox& page = Windows().pctBackground();
  return {page.ScaleWidth(), page.ScaleHeight()};
}

void HelpController::PaintPage(std::int32_t top, std::int32_t col) {
  if (!session_.ScrollTo(top, col)) return;
  view_->PresentPage(session_);
}

void HelpController::FitWrapWidth() { session_.SetWrapWidth(wrap_ ? MaxInt(Page().width, 1) : 0); }

void HelpController::SetWrap(bool on) {
  wrap_ = on;
  // Before the window is on the screen (--wrap at start-up) its showing lays the page out.
  if (!Windows().frmHelpMain().Shown()) {
    FitWrapWidth();
    return;
  }
  PageResized();
}

void HelpController::PageResized() {
  FitWrapWidth();  // a page of another width wraps its lines anew
  std::int32_t top = session_.TopLine(), col = session_.LeftCol();
  // Too low a window keeps its page, ranges and page step, and is only painted again.
  if (Windows().frmHelpMain().ScaleHeight() > 3) {
    view_->FitPageStep();
    // A bar whose value the new range moved takes the page with it.
    if (auto moved = view_->FitHorizontalRange(session_)) col = *moved;
    if (auto moved = view_->FitVerticalRange(session_)) top = *moved;
  }
  PaintPage(top, col);
}

void HelpController::CoverRows(int rows) {
  view_->SetCoveredRows(rows);
  if (auto moved = view_->FitVerticalRange(session_)) PaintPage(*moved, session_.LeftCol());
}

void HelpController::SelectLink(bool backward) {
  switch (session_.SelectLink(backward, Page())) {
    case HelpSession::LinkResult::kSelected: Repaint(); break;
    case HelpSession::LinkResult::kNoEndMarker: app_.MsgBox("No topic end marker found.", "Help"); break;
    case HelpSession::LinkResult::kNone: break;
  }
}

void HelpController::FollowLink() {
  if (session_.LinkText().empty()) return;
  const std::string topic = session_.LinkText();
  ShowTopic(topic);
}

void HelpController::FollowLinkAt(int x, int y) {
  // A click never repaints by itself: only a link it is on shows a topic.
  if (session_.LinkAt(x, y) != HelpSession::ClickResult::kLink) return;
  const std::string topic = session_.LinkText();
  ShowTopic(topic);
}

}  // namespace engine
