// SPDX-License-Identifier: MIT
#include "forms/help_forms.h"

#include "engine/help.h"
#include "find/find_all_handlers.h"
#include "main/main_handlers.h"
#include "picker/picker_handlers.h"
#include "platform/file_watch.h"
#include "ui/application.h"
#include "utils/utils_handlers.h"

namespace forms {

void HelpForms::FindCountChanged() { ShowFindCount(main_, state_); }

HelpForms::HelpForms(ui::Application& app, const ViewerConfig& config, engine::HelpState& state)
    : state_(state),
      main_(app, config),
      utils_(app),
      findAll_(app, config.findAllScan),
      picker_(app),
      keyHelp_(app, config) {
  if (config.aboutWindow) about_ = std::make_unique<About>(app);
  state.AttachWindows(*this);
  // Binding handlers touches no property, so no window is loaded yet.
  BindMainWindow(main_, state);
  BindNavigation(main_, state);
  BindPageKeys(main_, state, *this);
  BindButtonBar(main_, state, *this, config);
  BindUtilsDialog(utils_, state);
  BindFindBar(main_, state);
  BindFindAll(findAll_, state);
  BindPicker(picker_, state);
}

int RunViewer(ui::Application& app, const ViewerConfig& config, const engine::StartOptions& start,
              const std::function<void(engine::HelpState&, HelpForms&)>& ready) {
  engine::HelpState state(app, config.texts, start);
  HelpForms forms(app, config, state);
  if (ready) ready(state, forms);
  bool started = false;
  // Made before the state goes: the watch's thread is stopped first.
  std::unique_ptr<platform::FileWatch> watch;
  app.Execute([&] {
    if (!engine::HelpStartUp(state)) return;
    started = true;
    if (start.watch) {
      // The change is taken on the program's thread, between two events.
      // A help file made from another file is made again when that one is saved.
      const std::string& watched = start.madeFrom.empty() ? state.Session().OpenPath() : start.madeFrom;
      watch = std::make_unique<platform::FileWatch>(watched, [&app, &state, &forms] {
        app.Post([&state, &forms] {
          engine::HelpWatchReload(state);
          RefreshFindAll(forms.FindAll(), state);  // its list, when it is up, is of the new file too
          RefreshPicker(forms.Picker(), state);    // and so are the picker's names
        });
      });
    }
    if (About* about = forms.AboutWindow()) about->Open();
  });
  if (app.EndSignal() != 0) return 128 + app.EndSignal();
  return started && !state.FileFailed() ? 0 : 1;
}

int RunViewer(ui::Application& app, const ViewerConfig& config,
              const std::function<void(engine::HelpState&, HelpForms&)>& ready) {
  return RunViewer(app, config, engine::StartOptions{}, ready);
}

}  // namespace forms
