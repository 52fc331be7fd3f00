// The button bar's commands, their letter shortcuts on the page, and the sibling viewers.

#include <cctype>

#include "engine/help.h"
#include "forms/help_forms.h"
#include "forms/main/main_handlers.h"
#include "forms/main/sibling.h"
#include "forms/utils/utils_handlers.h"
#include "ui/application.h"

namespace forms {

void ButtonBarCommand(engine::HelpState& s, HelpForms& forms, int index) {
  FrmHelpMain& main = forms.Main();
  switch (index) {
    case 0:
      main.pctBackground().SetFocus();
      engine::HelpShowTopic(s, s.Texts.firstTopic);
      break;
    case 1: engine::HelpSearch(s); break;
    case 2: {
      int c = s.HistoryCount;
      if (c < 2) return;
      s.HistoryCount = c - 2;
      main.pctBackground().SetFocus();
      std::string name = s.History[static_cast<size_t>(c - 1)];
      engine::HelpShowTopic(s, name);
      break;
    }
    case 3: {
      std::string name = OpenHistory(s, forms.Utils());
      if (main.Loaded()) main.pctBackground().SetFocus();
      if (!name.empty()) engine::HelpShowTopic(s, name);
      break;
    }
    case 4:
      OpenCopy(s, forms.Utils(), main);
      if (main.Loaded()) main.pctBackground().SetFocus();
      break;
    default: break;
  }
}

void BindButtonBar(FrmHelpMain& form, engine::HelpState& s, HelpForms& forms, const ViewerConfig& config) {
  for (int i = 0; i < 5; ++i) form.parts.cmdButtonBar[i]->OnClick = [&s, &forms, i] { ButtonBarCommand(s, forms, i); };

  for (size_t i = 0; i < config.siblings.size(); ++i) {
    std::string program = config.siblings[i].program;
    form.parts.siblings[i]->OnClick = [&form, program] {
      ui::Application& app = form.App();
      app.HideAllForms();
      app.RunCommandLine(SiblingCommandLine(program));
      app.ShowAllForms();
    };
  }

  form.parts.pctBackground->OnKeyPress = [&form, &s, &forms](int ascii) {
    switch (ascii) {
      case 13:
        if (!s.LinkText.empty()) {
          std::string topic = s.LinkText;
          engine::HelpShowTopic(s, topic);
        }
        return;
      case 27:
        if (!s.EscCloses) return;
        if (s.UnloadOnClose) {
          engine::HelpCloseWindow(s);
        } else {
          int cancel = 0;
          MainCloseRequest(form, s, cancel);
        }
        return;
      default: break;
    }
    // C S B T P press the bar's buttons, when they are both visible and enabled.
    static constexpr char kLetters[] = "CSBTP";
    int upper = ascii >= 0 && ascii < 128 ? std::toupper(ascii) : 0;
    for (int i = 0; i < 5; ++i) {
      if (upper != kLetters[i]) continue;
      ui::CommandButton& b = form.cmdButtonBar(i);
      if (b.Visible() && b.Enabled()) ButtonBarCommand(s, forms, i);
      return;
    }
  };
}

}  // namespace forms
