#include <string>

#include "engine/help.h"
#include "helpfile/file_paths.h"
#include "platform/directory.h"
#include "platform/read_only_file.h"
#include "ui/application.h"
#include "ui/form.h"

namespace engine {

bool HelpRegister(HelpState& s, const std::string& fileName) {
  // Display defaults, whatever happens later.
  DisplayOptions& o = s.Options();
  o.PageTop = 3;
  o.LinkColor = s.App().Setting(ui::kSetAccessKey);
  o.DialogBackColor = ui::kWhite;
  o.DialogForeColor = ui::kBlack;

  // A bare name is looked for in the current directory as a DOS name is: letter case ignored.
  bool bare = fileName.find('/') == std::string::npos;
  std::string dir = bare ? platform::CurrentDirectory() : std::string();
  std::string path = helpfile::JoinFilePath(dir, fileName);
  std::string openPath = path;
  if (bare) {
    if (auto found = helpfile::FindFileNoCase(dir, fileName)) openPath = helpfile::JoinFilePath(dir, *found);
  }
  std::string registered = bare ? helpfile::JoinFilePath(dir, openPath.substr(openPath.rfind('/') + 1)) : fileName;

  switch (s.Session().Open(openPath, registered)) {
    case helpfile::HelpFile::Status::kOk: break;
    case helpfile::HelpFile::Status::kNoTopics:
      s.App().MsgBox(fileName + " is not a valid Help file.", "Help");
      return false;
    case helpfile::HelpFile::Status::kNoMemory:
      s.App().MsgBox("Insufficient memory to display Help.", "Help");
      HelpCloseWindow(s);
      return false;
    case helpfile::HelpFile::Status::kNotFound: {
      // A file that is there but cannot be opened says why; "not found" is for no file at all
      // (or something of the name that is no file, as a directory).
      const bool cannotOpen =
          !platform::IsMissing(openPath) && (platform::IsRegularFile(openPath) || !platform::PathExists(openPath));
      if (cannotOpen) {
        s.App().MsgBox("Help file " + openPath + " cannot be read: " + platform::OpenFailureReason(openPath) + ".",
                       "Help");
      } else {
        s.App().MsgBox("Help file " + path + " not found.", "Help");
      }
      HelpCloseWindow(s);
      return false;
    }
    default:
      // It opened but could not be read through.
      s.App().MsgBox("Help file " + openPath + " cannot be read.", "Help");
      HelpCloseWindow(s);
      return false;
  }
  s.View().PresentRegistration(s.Session());
  return true;
}

void HelpCloseWindow(HelpState& s) {
  s.SetClosing();
  ui::Form& main = s.Windows().frmHelpMain();
  if (main.Loaded()) main.Unload();
}

}  // namespace engine
