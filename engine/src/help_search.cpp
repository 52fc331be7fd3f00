#include <string>

#include "engine/help.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"

namespace engine {

void HelpSearch(HelpState& s) {
  HelpSession& session = s.Session();
  if (!session.IsOpen()) {
    const char* kNoFile = "Help Search can only be used after registering a valid Help file.";
    if (session.FilePath().empty() || !HelpRegister(s, session.FilePath())) {
      s.App().MsgBox(kNoFile, "Help");
      return;
    }
  }
  HelpWindows& w = s.Windows();
  ui::ListBox& list = w.lstSearch();  // the first use loads the dialog, hidden
  const helpfile::TopicNameTable& names = session.Index().TopicNames;
  std::size_t n = names.size();
  for (std::size_t k = 1; k < n; ++k) list.AddItem(std::string(names[k]));
  list.SetListIndex(0);
  ui::Form& dialog = w.frmHelpUtils();
  dialog.Show(true);
  std::string answer = dialog.Tag();
  dialog.Unload();
  ui::Form& main = w.frmHelpMain();
  if (main.Loaded() && main.Visible()) w.pctBackground().SetFocus();
  if (!answer.empty()) HelpShowTopic(s, answer);
}

}  // namespace engine
