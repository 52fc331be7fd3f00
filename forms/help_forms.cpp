#include "forms/help_forms.h"

#include "engine/help.h"
#include "find/find_all_handlers.h"
#include "main/main_handlers.h"
#include "ui/application.h"
#include "utils/utils_handlers.h"

namespace forms {

HelpForms::HelpForms(ui::Application& app, const ViewerConfig& config, engine::HelpState& state)
    : main_(app, config), utils_(app), findAll_(app, config.findAllScan) {
  if (config.aboutWindow) about_ = std::make_unique<About>(app);
  state.AttachWindows(*this);
  // Binding handlers touches no property, so no window is loaded yet.
  BindMainWindow(main_, state);
  BindNavigation(main_, state);
  BindButtonBar(main_, state, *this, config);
  BindUtilsDialog(utils_, state);
  BindFindBar(main_, state);
  BindFindAll(findAll_, state);
}

int RunViewer(ui::Application& app, const ViewerConfig& config,
              const std::function<void(engine::HelpState&, HelpForms&)>& ready) {
  engine::HelpState state(app, config.texts);
  HelpForms forms(app, config, state);
  if (ready) ready(state, forms);
  app.Execute([&] {
    if (!engine::HelpStartUp(state)) return;
    if (About* about = forms.AboutWindow()) about->Open();
  });
  return 0;
}

}  // namespace forms
