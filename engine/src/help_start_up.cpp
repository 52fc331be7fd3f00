// SPDX-License-Identifier: MIT
#include "engine/help.h"
#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/form.h"

namespace engine {

bool HelpStartUp(HelpState& s) {
  ui::Application& app = s.App();
  app.SetSetting(ui::kSetTitleBackActive, ui::kMagenta);
  app.SetSetting(ui::kSetDesktopBack, ui::kBlue);
  app.SetSetting(ui::kSetAccessKey, ui::kRed);
  const StartOptions& start = s.Start();
  bool registered = start.file.empty()
                        ? HelpRegister(s, s.Texts().helpFile)
                        : HelpRegisterFile(s, start.file, start.fileShownAs.empty() ? start.file : start.fileShownAs);
  if (!registered) return false;
  HelpSetOptions(s, ui::kCyan, ui::kBlack, ui::kWhite, ui::kBlack, ui::kWhite, ui::kLightCyan, kOptionUnloadOnClose);
  const HelpSession& session = s.Session();
  int before = session.HistoryCount();
  // A topic asked for that is not there has its message, then Contents comes as without one.
  if (!start.topic.empty()) HelpShowTopic(s, start.topic);
  if (session.HistoryCount() == before) HelpShowTopic(s, s.Texts().firstTopic);
  // A file without a topic of that name still opens, on its first topic, after the message (also
  // when that topic has no name, as zavocheck tells the author).
  if (session.HistoryCount() == before && session.IsOpen() && session.Index().TopicNames.size() > 1)
    HelpShowFirstTopic(s);
  if (session.HistoryCount() == before) {
    // Nothing could be shown: the user has seen why; a hidden window would only keep the program alive.
    HelpCloseWindow(s);
    return false;
  }
  return true;
}

}  // namespace engine
