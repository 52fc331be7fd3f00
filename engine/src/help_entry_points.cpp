// SPDX-License-Identifier: MIT
// The engine's entry points: each a command of the viewer's controller.

#include "engine/help.h"

namespace engine {

// Forwards each call to the controller inside the HelpState passed in, so callers need only that
// state and these free functions. Nothing is kept or checked here: arguments go on in the order
// given, and results come back unchanged.
bool HelpRegister(HelpState& s, const std::string& fileName) { return s.Controller().Register(fileName); }
bool HelpRegisterFile(HelpState& s, const std::string& path, const std::string& shownAs) {
  return s.Controller().RegisterFile(path, shownAs);
}
// The view is passed on without a copy, so its characters must stay alive until the call returns.
void HelpShowTopic(HelpState& s, std::string_view topic) { s.Controller().ShowTopic(topic); }
void HelpShowFirstTopic(HelpState& s) { s.Controller().ShowFirstTopic(); }
void HelpBack(HelpState& s) { s.Controller().Back(); }
void HelpForward(HelpState& s) { s.Controller().Forward(); }
bool HelpReload(HelpState& s) { return s.Controller().Reload(); }
void HelpWatchReload(HelpState& s) { s.Controller().WatchReload(); }
void HelpPaintPage(HelpState& s, std::int32_t top, std::int32_t col) { s.Controller().PaintPage(top, col); }
// All seven values are plain ints, so swapped colours still compile. The flags are added together:
// 17 is 1 + 16, Escape closes the window and the Search button is hidden.
void HelpSetOptions(HelpState& s, int pageBack, int pageFore, int dialogBack, int dialogFore, int barBack,
                    int linkColor, int flags) {
  s.Controller().SetOptions(pageBack, pageFore, dialogBack, dialogFore, barBack, linkColor, flags);
}
void HelpSearch(HelpState& s) { s.Controller().Search(); }
HelpSession::FindResult HelpFindInPage(HelpState& s, std::shared_ptr<const helpfile::TextPattern> pattern,
                                       std::int32_t fromLine, PageSize page) {
  // Moving hands over this parameter's reference; a caller that passed a copy still holds its own.
  return s.Controller().FindInPage(std::move(pattern), fromLine, page);
}
HelpSession::FindResult HelpFindNext(HelpState& s, bool backward, PageSize page) {
  return s.Controller().FindNext(backward, page);
}
void HelpClearFind(HelpState& s) { s.Controller().ClearFind(); }
void HelpShowFound(HelpState& s, std::string_view topic, std::shared_ptr<const helpfile::TextPattern> pattern,
                   std::int32_t line, std::int32_t col) {
  s.Controller().ShowFound(topic, std::move(pattern), line, col);
}
void HelpCloseWindow(HelpState& s) { s.Controller().CloseWindow(); }
bool HelpStartUp(HelpState& s) { return s.Controller().StartUp(); }

}  // namespace engine
