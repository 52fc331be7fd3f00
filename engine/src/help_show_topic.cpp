#include <string>

#include "engine/help.h"
#include "ui/application.h"

namespace engine {
namespace {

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
      s.App().MsgBox(t.topicNotFound + session.Requested() + "' not found.", t.topicTitle);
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

}  // namespace

void HelpShowTopic(HelpState& s, std::string_view topic) { Present(s, s.Session().ShowTopic(topic)); }

void HelpBack(HelpState& s) { Present(s, s.Session().Back()); }

void HelpForward(HelpState& s) { Present(s, s.Session().Forward()); }

}  // namespace engine
