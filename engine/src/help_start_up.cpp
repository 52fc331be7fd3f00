#include "engine/help.h"
#include "ui/application.h"
#include "ui/form.h"

namespace engine {

bool HelpStartUp(HelpState& s) {
  s.App.SetSetting(ui::kSetTitleBackActive, 5);
  s.App.SetSetting(ui::kSetDesktopBack, 1);
  s.App.SetSetting(ui::kSetAccessKey, 4);
  if (!HelpRegister(s, s.Texts.helpFile)) return false;
  HelpSetOptions(s, 3, 0, 7, 0, 7, 11, 2);
  int before = s.HistoryCount;
  HelpShowTopic(s, s.Texts.firstTopic);
  // A file without a topic of that name still opens, on its first topic, after the message.
  if (s.HistoryCount == before && s.File.IsOpen() && s.Index.TopicNames.size() > 1)
    HelpShowTopic(s, s.Index.TopicNames[1]);
  if (s.HistoryCount == before) {
    // Nothing could be shown: the user has seen why; a hidden window would only keep the program alive.
    HelpCloseWindow(s);
    return false;
  }
  return true;
}

}  // namespace engine
