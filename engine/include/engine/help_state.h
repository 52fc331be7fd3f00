// SPDX-License-Identifier: MIT
#pragma once
// HelpState: the engine's side of one running viewer, alive for the whole run — the viewer's
// texts, what the run was asked to start with, and the controller (engine/help_controller.h) that
// owns the session, the display options and the view of them in the windows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/help_controller.h"
#include "engine/help_options.h"
#include "session/help_session.h"
#include "session/reading_state.h"

namespace ui {
class Application;
class Form;
class PictureBox;
class ScrollBar;
class CommandButton;
class ListBox;
}  // namespace ui

namespace engine {

// The texts and sizes in which the two viewers' engines differ.
struct ViewerTexts {
  std::string helpFile;       // "ZAVO1.TXT"
  std::string firstTopic;     // "Contents"
  std::string emptyTopic;     // message for an empty topic name
  std::string topicTitle;     // title of the topic messages
  std::string topicNotFound;  // before the name: "Help topic '"
  std::string captionPrefix;  // "Help: "
  std::string memoryTitle;    // title of the memory message
  int buttonStep = 11;        // columns from one bar button to the next
};

// What one run was asked to start with (the command line's FILE and --topic).
struct StartOptions {
  // "" = ViewerTexts::helpFile, found in the current directory whatever its letter case; else a
  // path opened as it is.
  std::string file;
  std::string fileShownAs;  // how messages name `file` ("" = as `file` says)
  std::string topic;        // "" = ViewerTexts::firstTopic
  // --watch: the file is watched and registered again whenever it has changed (HelpWatchReload);
  // a version that cannot be read leaves the last good one on the screen instead of ending.
  bool watch = false;
  // A help file made from a file of another format (a Markdown document, an Info manual) in
  // memory: with --watch that file is the one watched, and `remake` makes `file` again from it
  // before each reload, returning "" or why it could not (the caption says it, the help file
  // before stays).
  std::string madeFrom;
  std::function<std::string()> remake;
  // --wrap: lines longer than the page wrap at its width (w in the page turns it off and on).
  bool wrap = false;
  // -M, --maximize: the help window starts maximized (Ctrl+F10 gives it its normal size).
  bool maximize = false;
  // --encoding: the file's encoding as the user named it, kept on every registration of it;
  // otherwise told from the file's start each time.
  std::optional<charset::Encoding> encoding;
  // Where the reading state of this help file is kept (its marks, and with --resume where the
  // reader left it), read before the run; none for standard input or without a state directory:
  // marks then last as long as the run. Not owned: it outlives the run.
  ReadingStateFile* state = nullptr;
  // --resume: the topic, line and history the last run of the file left are shown again (an
  // explicit topic is shown after them, so Back goes there), and kept again when the window closes.
  bool resume = false;
};

// The windows the engine paints into and reads from. Each accessor that names a control loads its
// window, as any use of a control does.
class HelpWindows {
 public:
  virtual ~HelpWindows() = default;
  virtual ui::Form& frmHelpMain() = 0;
  virtual ui::PictureBox& pctBackground() = 0;
  virtual ui::ScrollBar& hscHelp() = 0;
  virtual ui::ScrollBar& vscHelp() = 0;
  virtual ui::CommandButton& cmdButtonBar(int index) = 0;
  virtual ui::Form& frmHelpUtils() = 0;
  virtual ui::ListBox& lstSearch() = 0;
  // The count of the find's matches came in or went (HelpController::CurrentFindCount).
  virtual void FindCountChanged() {}
};

class HelpState {
 public:
  HelpState(ui::Application& app, const ViewerTexts& texts, StartOptions start = {})
      : app_(app), texts_(texts), start_(std::move(start)), controller_(app, texts_, start_) {}
  HelpState(const HelpState&) = delete;
  HelpState& operator=(const HelpState&) = delete;

  ui::Application& App() const { return app_; }
  const ViewerTexts& Texts() const { return texts_; }
  const StartOptions& Start() const { return start_; }

  // The windows are made after the state and attached once, before the program starts.
  void AttachWindows(HelpWindows& windows) { controller_.AttachWindows(windows); }

  // The one door to the session, the display options and the view: commands go through it, and
  // what it holds is read through these.
  HelpController& Controller() { return controller_; }
  const HelpSession& Session() const { return controller_.Session(); }
  const DisplayOptions& Options() const { return controller_.Options(); }
  const HelpView& View() const { return controller_.View(); }
  bool Closing() const { return controller_.Closing(); }
  bool FileFailed() const { return controller_.FileFailed(); }

 private:
  ui::Application& app_;
  const ViewerTexts& texts_;
  StartOptions start_;
  HelpController controller_;
};

}  // namespace engine
