#include <new>
#include <string>
#include <vector>

#include "engine/help.h"
#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"

namespace engine {

void HelpShowTopic(HelpState& s, std::string_view topic) {
  const ViewerTexts& t = s.Texts;
  if (topic.empty()) {
    s.App.MsgBox(t.emptyTopic, t.topicTitle);
    return;
  }
  if (!s.File.IsOpen()) {
    const char* kNotRegistered = "You must call the HelpRegister procedure before calling HelpShowTopic.";
    if (s.FilePath.empty() || !HelpRegister(s, s.FilePath)) {
      s.App.MsgBox(kNotRegistered, t.topicTitle);
      return;
    }
  }
  std::int32_t i = s.Index.Find(topic);
  if (i == 0) {
    s.App.MsgBox(t.topicNotFound + std::string(topic) + "' not found.", t.topicTitle);
    return;
  }

  // The lines go straight into Lines, reusing its strings: a huge topic then costs only its reading.
  // A failure closes the window, so the part that was read is never shown.
  const helpfile::HelpTopicEntry& entry = s.Index.Topics[static_cast<size_t>(i)];
  std::int32_t maxLen = 0;
  helpfile::HelpFile::Status st;
  try {
    st = s.File.ReadTopic(entry.FilePos, entry.LineCount, s.Lines, maxLen, 1);  // Lines[0] is unused
  } catch (const std::bad_alloc&) {
    st = helpfile::HelpFile::Status::kNoMemory;
  }
  if (st != helpfile::HelpFile::Status::kOk) {
    s.App.MsgBox("Insufficient memory to display Help.", t.memoryTitle);
    HelpCloseWindow(s);
    return;
  }
  s.MaxLineLen = maxLen;
  std::int32_t L = s.LineCount();

  HelpWindows& w = *s.Windows;
  ui::PictureBox& page = w.pctBackground();
  ui::ScrollBar& hsc = w.hscHelp();
  ui::ScrollBar& vsc = w.vscHelp();
  std::int32_t W = page.ScaleWidth();
  hsc.SetValue(1);
  hsc.SetMin(1);
  hsc.SetMax(MaxInt(s.MaxLineLen - W + 1, 1));
  std::int32_t H = page.ScaleHeight();
  vsc.SetMax(MaxInt(L - H + 1, 1));
  vsc.SetValue(1);
  vsc.SetMin(1);

  ui::Form& main = w.frmHelpMain();
  main.SetCaption(t.captionPrefix + std::string(topic));
  if (main.ScaleHeight() > 3) vsc.SetLargeChange(page.ScaleHeight());

  ++s.HistoryCount;
  if (s.HistoryCount > s.HistoryMax) {
    for (int k = 2; k <= s.HistoryMax; ++k)
      s.History[static_cast<size_t>(k - 1)] = std::move(s.History[static_cast<size_t>(k)]);
    s.HistoryCount = s.HistoryMax;
  }
  s.History[static_cast<size_t>(s.HistoryCount)] = std::string(s.Index.TopicNames[static_cast<size_t>(i)]);

  w.cmdButtonBar(2).SetEnabled(s.HistoryCount >= 2);
  w.cmdButtonBar(3).SetEnabled(s.HistoryCount >= 3);

  if (main.WindowState() == 1) main.SetWindowState(0);

  s.LinkLine = 0;
  s.LinkCol = 0;
  HelpPaintPage(s, 1, 1);
}

}  // namespace engine
