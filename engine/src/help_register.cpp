#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <string>
#include <vector>

#include "engine/help.h"
#include "helpfile/file_paths.h"
#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/form.h"

namespace engine {

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX);
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool HelpRegister(HelpState& s, const std::string& fileName) {
  // Display defaults, whatever happens later.
  s.PageTop = 3;
  s.LinkColor = s.App.Setting(ui::kSetAccessKey);
  s.DialogBackColor = 7;
  s.DialogForeColor = 0;

  // A bare name is looked for in the current directory as a DOS name is: letter case ignored.
  bool bare = fileName.find('/') == std::string::npos;
  std::string dir = bare ? CurrentDirectory() : std::string();
  std::string path = helpfile::JoinFilePath(dir, fileName);
  std::string openPath = path;
  if (bare) {
    if (auto found = helpfile::FindFileNoCase(dir, fileName)) openPath = helpfile::JoinFilePath(dir, *found);
  }

  helpfile::HelpFile file;
  helpfile::HelpFile::Status st = file.Open(openPath);
  if (st != helpfile::HelpFile::Status::kOk) {
    s.File.Close();
    s.App.MsgBox("Help file " + path + " not found.", "Help");
    HelpCloseWindow(s);
    return false;
  }
  helpfile::TopicIndex index;
  st = file.BuildIndex(index);
  switch (st) {
    case helpfile::HelpFile::Status::kOk: break;
    case helpfile::HelpFile::Status::kNoTopics:
      s.File.Close();
      s.App.MsgBox(fileName + " is not a valid Help file.", "Help");
      return false;
    case helpfile::HelpFile::Status::kNoMemory:
      s.File.Close();
      s.App.MsgBox("Insufficient memory to display Help.", "Help");
      HelpCloseWindow(s);
      return false;
    default:
      // The file opened but could not be read through: for the user it is not there.
      s.File.Close();
      s.App.MsgBox("Help file " + path + " not found.", "Help");
      HelpCloseWindow(s);
      return false;
  }
  s.File = std::move(file);
  s.Index = std::move(index);

  s.HistoryCount = 0;
  s.Windows->cmdButtonBar(0).SetEnabled(true);  // the first use of the window's controls loads it
  s.Windows->cmdButtonBar(1).SetEnabled(true);
  s.HistoryMax = kHistoryMax;
  s.History.assign(static_cast<size_t>(kHistoryMax) + 1, std::string());
  s.BlankLine.assign(static_cast<size_t>(std::max(0, s.App.Width())), ' ');
  s.FilePath = bare ? helpfile::JoinFilePath(dir, openPath.substr(openPath.rfind('/') + 1)) : fileName;
  return true;
}

void HelpCloseWindow(HelpState& s) {
  s.Closing = true;
  ui::Form& main = s.Windows->frmHelpMain();
  if (main.Loaded()) main.Unload();
}

}  // namespace engine
