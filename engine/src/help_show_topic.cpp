// SPDX-License-Identifier: MIT
#include <string>

#include "engine/help.h"
#include "engine/help_controller.h"
#include "platform/file_identity.h"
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

}  // namespace

// A help file changed since it was indexed is registered again before a topic is shown from it,
// keeping the user's topic, history and place. A file that can no longer be read at all ends the
// window as a topic that cannot be read does; a watched one stays as it was, saying why.
HelpController::Reloaded HelpController::ReloadIfChanged() {
  HelpSession& session = session_;
  if (!session.FileChanged()) return Reloaded::kNo;
  const PageSize size = Page();
  if (start_.watch) {
    helpfile::HelpFile::Status why = helpfile::HelpFile::Status::kOk;
    if (session.Reload(size, HelpSession::OnFailure::kKeep, &why) != HelpSession::ReloadResult::kUnreadable)
      return Reloaded::kYes;
    if (Windows().frmHelpMain().Loaded()) view_->PresentNotReloaded(session, texts_, NotReloadedReason(why));
    return Reloaded::kUnreadable;
  }
  if (session.Reload(size) == HelpSession::ReloadResult::kUnreadable) {
    fileFailed_ = true;
    app_.MsgBox("Insufficient memory to display Help.", texts_.memoryTitle);
    CloseWindow();
    return Reloaded::kUnreadable;
  }
  return Reloaded::kYes;
}

// What a ShowTopic or Back of the session came to, for the user: the new topic on the screen or
// the message of its failure.
void HelpController::Present(HelpSession::ShowResult result) {
  using Result = HelpSession::ShowResult;
  const ViewerTexts& t = texts_;
  HelpSession& session = session_;
  if (result == Result::kNotRegistered) {
    // The file was closed: registered again, the same name is asked for once more.
    std::string topic = session.Requested();
    if (session.FilePath().empty() || !Register(session.FilePath())) {
      app_.MsgBox("You must call the HelpRegister procedure before calling HelpShowTopic.", t.topicTitle);
      return;
    }
    result = session.ShowTopic(topic);
  }
  switch (result) {
    case Result::kShown: view_->PresentTopic(session, t); return;
    case Result::kEmptyName: app_.MsgBox(t.emptyTopic, t.topicTitle); return;
    case Result::kNotFound:
      // The name as the file spells its names: a link's text or a name given for it.
      app_.MsgBox(t.topicNotFound + session.Requested() + "' not found.", t.topicTitle, session.Index().encoding);
      return;
    case Result::kReadFailed:
      // The part that was read is never shown: the window closes.
      fileFailed_ = true;
      app_.MsgBox("Insufficient memory to display Help.", t.memoryTitle);
      CloseWindow();
      return;
    case Result::kNotRegistered:
    case Result::kNoHistory: return;
  }
}

// `show` asks the session for a topic. After a reload the page shows the new text at once when
// the topic asked for does not come (its message is read over the new text).
template <typename Show>
void HelpController::ShowAfterReload(Show&& show) {
  Reloaded reloaded = ReloadIfChanged();
  if (reloaded == Reloaded::kUnreadable) return;
  HelpSession::ShowResult result = show();
  if (reloaded == Reloaded::kYes && result != HelpSession::ShowResult::kShown &&
      result != HelpSession::ShowResult::kReadFailed && Windows().frmHelpMain().Loaded()) {
    view_->PresentTopic(session_, texts_);
  }
  Present(result);
}

void HelpController::ShowTopic(std::string_view topic) {
  // A copy: the name may point into the index (or the session's own strings), which the reload
  // before the show replaces.
  const std::string name(topic);
  ShowAfterReload([&] { return session_.ShowTopic(name); });
}

void HelpController::GoToMark(std::size_t k) {
  if (k >= marks_.size()) return;
  const ReadingPlace mark = marks_[k];
  // Moved before the topic is presented, so that it is painted once, at the mark's line.
  ShowAfterReload([&] {
    // A mark without a name is on the file's first topic, the one topic whose name can be empty.
    HelpSession::ShowResult r = mark.topic.empty() ? session_.ShowFirstTopic() : session_.ShowTopic(mark.topic);
    if (r == HelpSession::ShowResult::kShown) MoveToLine(mark.line);
    return r;
  });
}

void HelpController::ShowFirstTopic() {
  ShowAfterReload([&] { return session_.ShowFirstTopic(); });
}

void HelpController::Back() {
  ShowAfterReload([&] { return session_.Back(); });
}

void HelpController::Forward() {
  ShowAfterReload([&] { return session_.Forward(); });
}

bool HelpController::Reload() {
  Reloaded reloaded = ReloadIfChanged();
  if (reloaded == Reloaded::kYes && Windows().frmHelpMain().Loaded()) view_->PresentTopic(session_, texts_);
  if (reloaded == Reloaded::kYes) FollowFindCount(0, false, session_.CurrentMatch());  // of the new text
  return reloaded != Reloaded::kUnreadable;
}

void HelpController::WatchReload() {
  if (watch_.running) {
    watch_.again = true;
    return;
  }
  struct Running {
    WatchReloads& w;
    explicit Running(WatchReloads& watch) : w(watch) { w.running = true; }
    ~Running() { w.running = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(watch_);
  do {
    watch_.again = false;
    if (closing_ || !session_.IsOpen() || !Windows().frmHelpMain().Loaded()) return;
    WatchReloadOnce();
  } while (watch_.again);
}

void HelpController::WatchReloadOnce() {
  const std::string before = session_.ShownAs();
  // Deleted, or renamed away by an editor that has not yet written its new version: the
  // version on screen stays, and the caption says why nothing changes.
  if (start_.madeFrom.empty() ? session_.FileGone() : !platform::IdentityOfPath(start_.madeFrom)) {
    view_->PresentNotReloaded(session_, texts_, "the file is gone");
    return;
  }
  if (start_.remake) {
    if (const std::string why = start_.remake(); !why.empty()) {
      view_->PresentNotReloaded(session_, texts_, why);
      return;
    }
  }
  if (ReloadIfChanged() != Reloaded::kYes) return;
  view_->PresentTopic(session_, texts_);
  FollowFindCount(0, false, session_.CurrentMatch());  // the match kept, counted in the new text
  if (session_.ShownAs() != before) {
    app_.MsgBox(
        "The topic '" + before + "' is no longer in the help file: '" + session_.ShownAs() + "' is shown instead.",
        texts_.topicTitle, session_.Index().encoding);
  }
}

}  // namespace engine
