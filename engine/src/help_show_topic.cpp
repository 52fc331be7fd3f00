// SPDX-License-Identifier: MIT
#include <string>

#include "engine/help.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/picture_box.h"

namespace engine {
namespace {

// Why a watched file was not registered again, for the caption.
std::string NotReloadedReason(helpfile::HelpFile::Status why) {
  using Status = helpfile::HelpFile::Status;
  switch (why) {
    case Status::kNotFound: return "the file cannot be opened";
    case Status::kNoTopics: return "it has no topics";
    case Status::kNoMemory: return "not enough memory";
    case Status::kPastEnd: return "it ends inside the topic";
    case Status::kOk:
    case Status::kReadError: break;
  }
  return "it cannot be read";
}

enum class Reloaded { kNo, kYes, kUnreadable };

// A help file changed since it was indexed is registered again before a topic is shown from it,
// keeping the user's topic, history and place. A file that can no longer be read at all ends the
// window as a topic that cannot be read does; a watched one stays as it was, saying why.
Reloaded ReloadIfChanged(HelpState& s) {
  HelpSession& session = s.Session();
  if (!session.FileChanged()) return Reloaded::kNo;
  ui::PictureBox& page = s.Windows().pctBackground();
  const PageSize size{page.ScaleWidth(), page.ScaleHeight()};
  if (s.Start().watch) {
    helpfile::HelpFile::Status why = helpfile::HelpFile::Status::kOk;
    if (session.Reload(size, HelpSession::OnFailure::kKeep, &why) != HelpSession::ReloadResult::kUnreadable)
      return Reloaded::kYes;
    if (s.Windows().frmHelpMain().Loaded()) s.View().PresentNotReloaded(session, s.Texts(), NotReloadedReason(why));
    return Reloaded::kUnreadable;
  }
  if (session.Reload(size) == HelpSession::ReloadResult::kUnreadable) {
    s.SetFileFailed();
    s.App().MsgBox("Insufficient memory to display Help.", s.Texts().memoryTitle);
    HelpCloseWindow(s);
    return Reloaded::kUnreadable;
  }
  return Reloaded::kYes;
}

// What a ShowTopic or Back of the session came to, for the user: the new topic on the screen or
// the message of its failure.
void Present(HelpState& s, HelpSession::ShowResult result) {
  using Result = HelpSession::ShowResult;
  const ViewerTexts& t = s.Texts();
  HelpSession& session = s.Session();
  if (result == Result::kNotRegistered) {
    // The file was closed: registered again, the same name is asked for once more.
    std::string topic = session.Requested();
    if (session.FilePath().empty() || !HelpRegister(s, session.FilePath())) {
      s.App().MsgBox("You must call the HelpRegister procedure before calling HelpShowTopic.", t.topicTitle);
      return;
    }
    result = session.ShowTopic(topic);
  }
  switch (result) {
    case Result::kShown: s.View().PresentTopic(session, t); return;
    case Result::kEmptyName: s.App().MsgBox(t.emptyTopic, t.topicTitle); return;
    case Result::kNotFound:
      // The name as the file spells its names: a link's text or a name given for it.
      s.App().MsgBox(t.topicNotFound + session.Requested() + "' not found.", t.topicTitle, session.Index().Encoding);
      return;
    case Result::kReadFailed:
      // The part that was read is never shown: the window closes.
      s.SetFileFailed();
      s.App().MsgBox("Insufficient memory to display Help.", t.memoryTitle);
      HelpCloseWindow(s);
      return;
    case Result::kNotRegistered:
    case Result::kNoHistory: return;
  }
}

// `show` asks the session for a topic. After a reload the page shows the new text at once when
// the topic asked for does not come (its message is read over the new text).
template <typename Show>
void ShowAfterReload(HelpState& s, Show&& show) {
  Reloaded reloaded = ReloadIfChanged(s);
  if (reloaded == Reloaded::kUnreadable) return;
  HelpSession::ShowResult result = show();
  if (reloaded == Reloaded::kYes && result != HelpSession::ShowResult::kShown &&
      result != HelpSession::ShowResult::kReadFailed && s.Windows().frmHelpMain().Loaded()) {
    s.View().PresentReload(s.Session(), s.Texts());
  }
  Present(s, result);
}

}  // namespace

void HelpShowTopic(HelpState& s, std::string_view topic) {
  // A copy: the name may point into the index (or the session's own strings), which the reload
  // before the show replaces.
  const std::string name(topic);
  ShowAfterReload(s, [&] { return s.Session().ShowTopic(name); });
}

void HelpShowFirstTopic(HelpState& s) {
  ShowAfterReload(s, [&] { return s.Session().ShowFirstTopic(); });
}

void HelpBack(HelpState& s) {
  ShowAfterReload(s, [&] { return s.Session().Back(); });
}

bool HelpReload(HelpState& s) {
  Reloaded reloaded = ReloadIfChanged(s);
  if (reloaded == Reloaded::kYes && s.Windows().frmHelpMain().Loaded()) s.View().PresentReload(s.Session(), s.Texts());
  return reloaded != Reloaded::kUnreadable;
}

void HelpWatchReload(HelpState& s) {
  HelpState::WatchReloads& watch = s.Watch();
  if (watch.running) {
    watch.again = true;
    return;
  }
  struct Running {
    HelpState::WatchReloads& w;
    explicit Running(HelpState::WatchReloads& watch) : w(watch) { w.running = true; }
    ~Running() { w.running = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(watch);
  do {
    watch.again = false;
    HelpSession& session = s.Session();
    if (s.Closing() || !session.IsOpen() || !s.Windows().frmHelpMain().Loaded()) return;
    const std::string before = session.ShownAs();
    // Deleted, or renamed away by an editor that has not yet written its new version: the
    // version on screen stays, and the caption says why nothing changes.
    if (session.FileGone()) {
      s.View().PresentNotReloaded(session, s.Texts(), "the file is gone");
      continue;
    }
    if (ReloadIfChanged(s) != Reloaded::kYes) continue;
    s.View().PresentReload(session, s.Texts());
    if (session.ShownAs() != before) {
      s.App().MsgBox(
          "The topic '" + before + "' is no longer in the help file: '" + session.ShownAs() + "' is shown instead.",
          s.Texts().topicTitle, session.Index().Encoding);
    }
  } while (watch.again);
}

void HelpForward(HelpState& s) {
  ShowAfterReload(s, [&] { return s.Session().Forward(); });
}

}  // namespace engine
