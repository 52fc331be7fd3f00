// SPDX-License-Identifier: MIT
#include <string>

#include "engine/help.h"
#include "engine/help_controller.h"
#include "helpfile/file_paths.h"
#include "helpfile/help_source.h"
#include "platform/directory.h"
#include "platform/read_only_file.h"
#include "platform/standard_input.h"
#include "ui/application.h"
#include "ui/form.h"

namespace engine {
HelpController::HelpController(ui::Application& app, const ViewerTexts& texts, const StartOptions& start)
    : app_(app), texts_(texts), start_(start) {}

void HelpController::AttachWindows(HelpWindows& windows) { view_ = std::make_unique<HelpView>(windows, options_); }

void HelpController::ResetDisplayOptions() {
  options_.PageTop = 3;
  options_.LinkColor = app_.Setting(ui::kSetAccessKey);
  options_.DialogBackColor = ui::kWhite;
  options_.DialogForeColor = ui::kBlack;
}

// Opens `openPath`, registered as `registered`; the messages name the file `shownName` (its
// invalid-file message), `notFoundName` (the missing-file one) and `readName` (the one for a
// file that is there but cannot be read).
bool HelpController::RegisterPath(const std::string& openPath, const std::string& registered,
                                  const std::string& shownName, const std::string& notFoundName,
                                  const std::string& readName) {
  helpfile::HelpFile::Status st = session_.Open(openPath, registered, start_.encoding);
  if (st != helpfile::HelpFile::Status::kOk) fileFailed_ = true;
  // The messages name the file by its path, in the locale's encoding (a UTF-8 locale's names are
  // UTF-8), not the help file's.
  const charset::Encoding paths = platform::LocaleIsUtf8() ? charset::Encoding::kUtf8 : charset::Encoding::kCp437;
  switch (st) {
    case helpfile::HelpFile::Status::kOk: break;
    case helpfile::HelpFile::Status::kNoTopics:
      app_.MsgBox(shownName + " is not a valid Help file.", "Help", paths);
      return false;
    case helpfile::HelpFile::Status::kNoMemory:
      app_.MsgBox("Insufficient memory to display Help.", "Help");
      CloseWindow();
      return false;
    case helpfile::HelpFile::Status::kNotFound: {
      // A file that is there but cannot be opened says why; "not found" is for no file at all
      // (or something of the name that is no file, as a directory).
      const bool cannotOpen =
          !platform::IsMissing(openPath) && (platform::IsRegularFile(openPath) || !platform::PathExists(openPath));
      if (cannotOpen) {
        app_.MsgBox("Help file " + readName + " cannot be read: " + platform::OpenFailureReason(openPath) + ".", "Help",
                    paths);
      } else {
        app_.MsgBox("Help file " + notFoundName + " not found.", "Help", paths);
      }
      CloseWindow();
      return false;
    }
    default:
      // It opened but could not be read through.
      app_.MsgBox("Help file " + readName + " cannot be read.", "Help", paths);
      CloseWindow();
      return false;
  }
  // A window that was not loaded starts from a blank page; the view's first use of its controls
  // loads it.
  if (!Windows().frmHelpMain().Loaded()) session_.StartPage();
  view_->PresentRegistration();
  return true;
}

bool HelpController::RegisterFile(const std::string& path, const std::string& shownAs) {
  ResetDisplayOptions();
  // A bare name is registered with the current directory, so that registering it again never
  // looks it up by another letter case.
  std::string registered =
      path.find('/') == std::string::npos ? helpfile::JoinFilePath(platform::CurrentDirectory(), path) : path;
  return RegisterPath(path, registered, shownAs, shownAs, shownAs);
}

bool HelpController::Register(const std::string& fileName) {
  // Display defaults, whatever happens later.
  ResetDisplayOptions();

  // A bare name is the program's own file, looked for where a run looks for it (in the current
  // directory as a DOS name is: letter case ignored); it is registered where it was found.
  bool bare = fileName.find('/') == std::string::npos;
  std::string dir = bare ? platform::CurrentDirectory() : std::string();
  std::string path = helpfile::JoinFilePath(dir, fileName);
  std::string openPath = bare ? helpfile::FindOwnFile(fileName).path : path;
  std::string registered = bare ? openPath : fileName;

  return RegisterPath(openPath, registered, fileName, path, openPath);
}

void HelpController::CloseWindow() {
  closing_ = true;
  ui::Form& main = Windows().frmHelpMain();
  if (main.Loaded()) main.Unload();
}

bool HelpController::CloseRequested() {
  KeepReadingPlace();  // hidden or closed, the window is left here
  if (!closing_ && !options_.UnloadOnClose) return false;
  session_.Close();
  return true;
}

}  // namespace engine
