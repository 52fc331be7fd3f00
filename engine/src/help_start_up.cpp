// SPDX-License-Identifier: MIT
#include "engine/help.h"
#include "engine/help_controller.h"
#include "helpfile/topic_match.h"
#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/form.h"

namespace engine {

bool HelpController::StartUp() {
  ui::Application& app = app_;
  app.SetSetting(ui::kSetTitleBackActive, ui::kMagenta);
  app.SetSetting(ui::kSetDesktopBack, ui::kBlue);
  app.SetSetting(ui::kSetAccessKey, ui::kRed);
  const StartOptions& start = start_;
  bool registered = start.file.empty()
                        ? Register(texts_.helpFile)
                        : RegisterFile(start.file, start.fileShownAs.empty() ? start.file : start.fileShownAs);
  if (!registered) return false;
  if (start.wrap) SetWrap(true);
  SetOptions(ui::kCyan, ui::kBlack, ui::kWhite, ui::kBlack, ui::kWhite, ui::kLightCyan, kOptionUnloadOnClose);
  // Maximized before the first topic is shown, so that its first page is laid out on the whole screen.
  if (start.maximize) Windows().frmHelpMain().SetWindowState(ui::WindowState::kMaximized);
  const HelpSession& session = session_;
  if (start.state != nullptr && start.state->Loaded()) marks_ = start.state->Loaded()->marks;
  // --resume: the place the last run left first, so that a topic asked for comes after it (Back
  // goes to it) and one that is not found leaves the reader there.
  const bool resumed = ResumeReading();
  int before = session.HistoryCount();
  // A topic asked for is found by its name or the start of one name alone; one that is not there
  // has its message, with the nearest names when there are some, then Contents comes as without one.
  if (!start.topic.empty()) {
    const helpfile::TopicIndex& index = session.Index();
    const helpfile::TopicNameMatch match = helpfile::MatchTopicName(index, start.topic);
    if (match.topic != 0) {
      ShowTopic(std::string(index.TopicNames[static_cast<std::size_t>(match.topic)]));
    } else if (!match.nearest.empty()) {
      std::string names;
      for (std::int32_t k : match.nearest)
        names += (names.empty() ? "" : ", ") + std::string(index.TopicNames[static_cast<std::size_t>(k)]);
      app.MsgBox(texts_.topicNotFound + start.topic + "' not found. Did you mean: " + names + "?", texts_.topicTitle,
                 index.encoding);
    } else {
      ShowTopic(start.topic);
    }
  }
  if (resumed && session.IsOpen()) return true;
  if (session.HistoryCount() == before) ShowTopic(texts_.firstTopic);
  // A file without a topic of that name still opens, on its first topic, after the message (also
  // when that topic has no name, as zavocheck tells the author).
  if (session.HistoryCount() == before && session.IsOpen() && session.Index().TopicNames.size() > 1) ShowFirstTopic();
  if (session.HistoryCount() == before) {
    // Nothing could be shown: the user has seen why; a hidden window would only keep the program alive.
    CloseWindow();
    return false;
  }
  return true;
}

}  // namespace engine
