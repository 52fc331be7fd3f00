#pragma once
// HelpState: the engine's one shared record, alive for the whole run, and what the engine needs
// to know of the viewer it runs in (its texts) and of its windows (the controls it drives).

#include <cstdint>
#include <string>
#include <vector>

#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"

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
};

constexpr int kHistoryMax = 50;

struct HelpState {
  HelpState(ui::Application& app, const ViewerTexts& texts) : App(app), Texts(texts) {}

  ui::Application& App;
  const ViewerTexts& Texts;
  HelpWindows* Windows = nullptr;

  // The index of the registered file.
  std::string FilePath;        // empty until a registration succeeds
  helpfile::HelpFile File;     // the open help file; closed = none
  helpfile::TopicIndex Index;  // Index.Topics and Index.TopicNames, entries 0..N

  // The current topic. Lines[1..L]; Lines[0] is unused so that line numbers are indexes.
  std::vector<std::string> Lines = std::vector<std::string>(1);
  std::int32_t MaxLineLen = 0;
  // Topic names as stored, History[1..HistoryCount], oldest first; the last is on display.
  std::vector<std::string> History = std::vector<std::string>(kHistoryMax + 1);
  int HistoryCount = 0;
  int HistoryMax = kHistoryMax;

  // The page position and the selected hyperlink (columns and lines from 1; LinkLine 0 = none).
  std::int32_t TopLine = 1;
  std::int32_t LeftCol = 1;
  std::string LinkText;
  std::int32_t LinkLine = 0;
  std::int32_t LinkCol = 0;
  std::string BlankLine;

  // Display options.
  int LinkColor = 4;
  int DialogBackColor = 7;
  int DialogForeColor = 0;
  int PageTop = 3;
  bool EscCloses = false;
  bool UnloadOnClose = false;

  bool Closing = false;

  // The number of lines of the current topic (the upper bound of Lines).
  std::int32_t LineCount() const { return static_cast<std::int32_t>(Lines.size()) - 1; }
};

}  // namespace engine
