// SPDX-License-Identifier: MIT
#include <string>

#include "engine/help.h"
#include "helpfile/file_paths.h"
#include "helpfile/help_source.h"
#include "platform/directory.h"
#include "platform/read_only_file.h"
#include "platform/standard_input.h"
#include "ui/application.h"
#include "ui/form.h"

namespace engine {
namespace {

void ResetDisplayOptions(HelpState& s) {
  DisplayOptions& o = s.Options();
  o.PageTop = 3;
  o.LinkColor = s.App().Setting(ui::kSetAccessKey);
  o.DialogBackColor = ui::kWhite;
  o.DialogForeColor = ui::kBlack;
}

// Opens `openPath`, registered as `registered`; the messages name the file `shownName` (its
// invalid-file message), `notFoundName` (the missing-file one) and `readName` (the one for a
// file that is there but cannot be read).
bool Register(HelpState& s, const std::string& openPath, const std::string& registered, const std::string& shownName,
              const std::string& notFoundName, const std::string& readName) {
  helpfile::HelpFile::Status st = s.Session().Open(openPath, registered, s.Start().encoding);
  if (st != helpfile::HelpFile::Status::kOk) s.SetFileFailed();
  // The messages name the file by its path, in the locale's encoding (a UTF-8 locale's names are
  // UTF-8), not the help file's.
  const charset::Encoding paths = platform::LocaleIsUtf8() ? charset::Encoding::kUtf8 : charset::Encoding::kCp437;
  switch (st) {
    case helpfile::HelpFile::Status::kOk: break;
    case helpfile::HelpFile::Status::kNoTopics:
      s.App().MsgBox(shownName + " is not a valid Help file.", "Help", paths);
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
        s.App().MsgBox("Help file " + readName + " cannot be read: " + platform::OpenFailureReason(openPath) + ".",
                       "Help", paths);
      } else {
        s.App().MsgBox("Help file " + notFoundName + " not found.", "Help", paths);
      }
      HelpCloseWindow(s);
      return false;
    }
    default:
      // It opened but could not be read through.
      s.App().MsgBox("Help file " + readName + " cannot be read.", "Help", paths);
      HelpCloseWindow(s);
      return false;
  }
  s.View().PresentRegistration(s.Session());
  return true;
}

}  // namespace

bool HelpRegisterFile(HelpState& s, const std::string& path, const std::string& shownAs) {
  ResetDisplayOptions(s);
  // A bare name is registered with the current directory, so that registering it again never
  // looks it up by another letter case.
  std::string registered =
      path.find('/') == std::string::npos ? helpfile::JoinFilePath(platform::CurrentDirectory(), path) : path;
  return Register(s, path, registered, shownAs, shownAs, shownAs);
}

bool HelpRegister(HelpState& s, const std::string& fileName) {
  // Display defaults, whatever happens later.
  ResetDisplayOptions(s);

  // A bare name is the program's own file, looked for where a run looks for it (in the current
  // directory as a DOS name is: letter case ignored); it is registered where it was found.
  bool bare = fileName.find('/') == std::string::npos;
  std::string dir = bare ? platform::CurrentDirectory() : std::string();
  std::string path = helpfile::JoinFilePath(dir, fileName);
  std::string openPath = bare ? helpfile::FindOwnFile(fileName).path : path;
  std::string registered = bare ? openPath : fileName;

  return Register(s, openPath, registered, fileName, path, openPath);
}

void HelpCloseWindow(HelpState& s) {
  s.SetClosing();
  ui::Form& main = s.Windows().frmHelpMain();
  if (main.Loaded()) main.Unload();
}

}  // namespace engine
