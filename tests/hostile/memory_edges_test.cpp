// SPDX-License-Identifier: MIT
// The edges of memory and size on the user's actions: a Copy or Print that needs more memory
// than the process may have ends with a message and the viewer goes on; a Copy larger than the
// terminal's clipboard takes stays on the program's own clipboard and says so.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "hostile_help.h"
#include "ui/application.h"
#include "ui/clipboard_export.h"
#include "ui/form.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define ZAVO_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZAVO_TEST_SANITIZED 1
#endif

namespace hostile {
namespace {

using testutil::ViewerSession;

std::string Caption(ViewerSession& v) {
  std::string c;
  v.Call([&] { c = v.Forms().Main().Caption(); });
  return c;
}

// The message box on the screen, its title and text, then dismissed.
std::string TakeMessage(ViewerSession& v) {
  if (!v.MessageBoxActive()) return "(no message)";
  std::string title;
  v.Call([&] { title = v.Driver().App().ActiveForm()->Caption(); });
  std::string text = v.MessageText();
  for (char& ch : text) ch = ch == '\n' ? ' ' : ch;  // the box's lines, joined again
  text = title + ": " + text;
  v.DismissMessages(1);
  return text;
}

// The Copy dialog's caret and the length of its text.
int CopyCaret(ViewerSession& v) {
  int caret = 0;
  v.Call([&] { caret = v.Forms().Utils().txtCopyArea().SelStart(); });
  return caret;
}
int CopyLength(ViewerSession& v) {
  int length = 0;
  v.Call([&] { length = v.Forms().Utils().txtCopyArea().TextLength(); });
  return length;
}

std::size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// In a child process under an address-space limit that leaves room for small allocations but
// not for another copy of a 64 MiB topic, as `ulimit -v` would: the topic and the Copy dialog
// with its text are made first, then the limit is set and each action is tried. What each action
// showed comes back one line per action.
[[maybe_unused]] std::string ActionsUnderALimit() {  // not in a sanitized build, below
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    std::string report;
    try {
      const std::string big(64u << 20, 'x');
      ViewerSession v(2, HelpFile({".TOPIC:", "Contents",
                                   "\x11"
                                   "Big\x10",
                                   ".TOPIC:", "Big", big, "end"}));
      v.AllowFileChanges();  // the checks' own copy of the file would not fit under the limit
      v.Key(ui::Key::kTab);
      v.Key(ui::Key::kEnter);
      v.Char('p');
      rlimit limit{AddressSpaceInUse() + (16u << 20), RLIM_INFINITY};
      setrlimit(RLIMIT_AS, &limit);
      v.Key(ui::Key::kEnter);  // Copy (the default button), the whole text
      report += "copy: " + TakeMessage(v) + "\n";
      report += std::string("dialog stays: ") + (v.CopyDialogActive() ? "yes" : "no") + "\n";
      v.Char('i', ui::kAlt);  // the print bar
      report += "print bar: " + TakeMessage(v) + "\n";
      v.Key(ui::Key::kEscape);
      // The limit is drawn again above what is in use now. The Copy dialog opens without a copy
      // of the topic (it shows the topic's own lines), but an edit copies the line it changes,
      // and the 64 MiB line does not fit.
      limit.rlim_cur = AddressSpaceInUse() + (16u << 20);
      setrlimit(RLIMIT_AS, &limit);
      v.Char('p');
      report += "copy dialog: " + TakeMessage(v) + "\n";
      report += std::string("copy dialog open: ") + (v.CopyDialogActive() ? "yes" : "no") + "\n";
      v.Char('x');  // at the start of the long line
      report += "typing: " + TakeMessage(v) + "\n";
      report += std::string("copy dialog open: ") + (v.CopyDialogActive() ? "yes" : "no") + "\n";
      v.Key(ui::Key::kEnd);  // the dialog still answers: the caret at the line's end, the text whole
      report += "then: " + std::to_string(CopyCaret(v)) + " of " + std::to_string(CopyLength(v)) + "\n";
      v.Key(ui::Key::kEscape);
      report += "after: " + Caption(v) + (v.Running() ? ", running" : ", ended") + "\n";
      v.Char('c');
      report += "then: " + Caption(v) + "\n";
    } catch (const std::exception& e) {
      report += std::string("the program failed: ") + e.what() + "\n";
    }
    (void)!write(out[1], report.data(), report.size());
    _exit(0);
  }
  close(out[1]);
  std::string report;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) report += "the child died of signal " + std::to_string(WTERMSIG(status)) + "\n";
  return report;
}

TEST(MemoryEdges, CopyAndPrintWithoutTheMemoryForTheirTextSayITAndTheViewerGoesOn) {
#ifdef ZAVO_TEST_SANITIZED
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#else
  EXPECT_EQ(ActionsUnderALimit(),
            "copy: Copy: Insufficient memory to copy the text.\n"
            "dialog stays: yes\n"
            "print bar: Print: Insufficient memory to print the text.\n"
            "copy dialog: (no message)\n"
            "copy dialog open: yes\n"
            "typing: Copy: Insufficient memory to edit the text.\n"
            "copy dialog open: yes\n"
            "then: 67108864 of 67108869\n"
            "after: Help: Big, running\n"
            "then: Help: Contents\n");
#endif
}

// A text up to the clipboard sequence's limit goes to the terminal; one beyond it (800 KB makes
// more than 1 MiB of base64) only to the program's clipboard, with a message.
TEST(MemoryEdges, ACopyLargerThanTheTerminalsClipboardStaysOnOursWithAMessage) {
  struct Case {
    std::size_t lineBytes;
    bool exported;
    std::string message;
  };
  const Case cases[] = {
      {700000, true, "(no message)"},
      {800000, false,
       "Copy: The text is too large for the terminal's clipboard; it was copied to this program's clipboard only."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineBytes);
    const std::string line(c.lineBytes, 'y');
    ViewerSession v(2, HelpFile({".TOPIC:", "Contents", line}));
    v.Char('p');
    v.Key(ui::Key::kEnter);
    EXPECT_EQ(ui::ClipboardPayloadSize(line + "\r") > ui::kClipboardPayloadMax, !c.exported);
    EXPECT_EQ(TakeMessage(v), c.message);
    EXPECT_EQ(v.Driver().Clipboard(), line + "\r");
    EXPECT_EQ(v.Driver().Backend().exported.size(), c.exported ? 1u : 0u);
    EXPECT_FALSE(v.CopyDialogActive());
    EXPECT_EQ(Caption(v), "Help: Contents");
    EXPECT_SOUND(v, "the Copy");
  }
}

}  // namespace
}  // namespace hostile
