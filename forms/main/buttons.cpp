// SPDX-License-Identifier: MIT
// The button bar's commands and the sibling viewers.

#include "engine/help.h"
#include "forms/help_forms.h"
#include "forms/main/sibling.h"
#include "main/main_handlers.h"
#include "ui/application.h"
#include "utils/utils_handlers.h"

namespace forms {

void ButtonBarCommand(engine::HelpState& s, HelpForms& forms, int index) {
  FrmHelpMain& main = forms.Main();
  switch (index) {
    case engine::kButtonContents:
      main.pctBackground().SetFocus();
      engine::HelpShowTopic(s, s.Texts().firstTopic);
      break;
    case engine::kButtonSearch: engine::HelpSearch(s); break;
    case engine::kButtonBack:
      if (s.Session().HistoryCount() < 2) return;
      main.pctBackground().SetFocus();
      engine::HelpBack(s);
      break;
    case engine::kButtonHistory: {
      std::string name = OpenHistory(s, forms.Utils());
      if (main.Loaded()) main.pctBackground().SetFocus();
      if (!name.empty()) engine::HelpShowTopic(s, name);
      break;
    }
    case engine::kButtonCopy:
      OpenCopy(s, forms.Utils(), main);
      if (main.Loaded()) main.pctBackground().SetFocus();
      break;
    default: break;
  }
}

void GoForward(engine::HelpState& s, HelpForms& forms) {
  if (s.Session().ForwardCount() == 0) return;
  forms.Main().pctBackground().SetFocus();
  engine::HelpForward(s);
}

void OpenKeyHelp(HelpForms& forms) {
  forms.KeyHelpWindow().Open();
  FrmHelpMain& main = forms.Main();
  if (main.Loaded() && main.Visible()) main.pctBackground().SetFocus();
}

void BindButtonBar(FrmHelpMain& form, engine::HelpState& s, HelpForms& forms, const ViewerConfig& config) {
  for (int i = 0; i < engine::kButtonBarCount; ++i)
    form.parts.cmdButtonBar[i]->onClick = [&s, &forms, i] { ButtonBarCommand(s, forms, i); };

  for (size_t i = 0; i < config.siblings.size(); ++i) {
    std::string program = config.siblings[i].program;
    form.parts.siblings[i]->onClick = [&form, program] {
      // A program that is not where the user put it is not run at all: the window stays as it
      // was, as it comes back after the shell's "not found".
      if (std::optional<std::string> commandLine = SiblingCommandLine(program)) {
        ui::Application& app = form.App();
        app.HideAllForms();
        app.RunCommandLine(*commandLine);
        app.ShowAllForms();
      }
      // The button took the focus with the click or its access key, whether or not its program
      // ran: the page gets it back, so that its keys work at once.
      if (form.Loaded()) form.pctBackground().SetFocus();
    };
  }
}

}  // namespace forms
