// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "services/services.h"

namespace {

using ui::services::RunShell;

TEST(RunShell, ReturnsTheExitStatus) {
  struct Case {
    const char* command;
    int status;
  };
  // The quoted substitution works only if a real shell runs the command. 127 is the shell's own
  // status for a program not found; a shell killed by a signal is reported as 128 plus its number.
  const Case cases[] = {
      {"true", 0},
      {"exit 3", 3},
      {"exit 255", 255},
      {"test \"$(echo a b)\" = 'a b'", 0},
      {"/nonexistent/program-zavo", 127},
      {"kill -TERM $$", 128 + SIGTERM},
  };
  for (const Case& c : cases) EXPECT_EQ(RunShell(c.command), c.status) << c.command;
}

volatile sig_atomic_t interrupts = 0;
void CountInterrupt(int) { interrupts = interrupts + 1; }

TEST(RunShell, CallerIgnoresInterruptsWhileWaitingAndGetsItsHandlersBack) {
  struct sigaction counting = {};
  counting.sa_handler = CountInterrupt;
  sigemptyset(&counting.sa_mask);
  struct sigaction oldInt = {};
  struct sigaction oldQuit = {};
  sigaction(SIGINT, &counting, &oldInt);
  sigaction(SIGQUIT, &counting, &oldQuit);
  // Both signals are sent before the child exits, so a handler left active during the wait would
  // have counted them by the time RunShell returns.
  interrupts = 0;

  // The terminal's Ctrl+C reaches the whole foreground group; here the child sends it to us.
  EXPECT_EQ(RunShell("kill -INT $PPID; kill -QUIT $PPID; exit 4"), 4);
  EXPECT_EQ(interrupts, 0);

  struct sigaction afterInt = {};
  struct sigaction afterQuit = {};
  sigaction(SIGINT, nullptr, &afterInt);
  sigaction(SIGQUIT, nullptr, &afterQuit);
  EXPECT_EQ(afterInt.sa_handler, CountInterrupt);
  EXPECT_EQ(afterQuit.sa_handler, CountInterrupt);

  // The checks above are EXPECT, not ASSERT, so a failure still reaches this restoring of the
  // handlers.
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
}

// An ignored signal stays ignored across fork and exec. Unless SIGINT is reset in the child, the
// kill does nothing and the shell ends with 0.
TEST(RunShell, ChildTakesInterruptsAsUsualEvenWhenTheCallerIgnoresThem) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old = {};
  sigaction(SIGINT, &ignore, &old);
  EXPECT_EQ(RunShell("kill -INT $$; exit 0"), 128 + SIGINT);
  struct sigaction after = {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  sigaction(SIGINT, &old, nullptr);
}

// The signal mask is inherited too: with SIGTERM still blocked, the signal would stay pending and
// the shell would reach exit 0.
TEST(RunShell, ChildStartsWithNoSignalBlocked) {
  sigset_t block;
  sigset_t old;
  sigemptyset(&block);
  sigaddset(&block, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  EXPECT_EQ(RunShell("kill -TERM $$; exit 0"), 128 + SIGTERM);
  sigset_t after;
  // A null set only reads the mask. The caller's own block must survive the call, and SIGCHLD must
  // not be left blocked.
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  EXPECT_TRUE(sigismember(&after, SIGTERM));
  EXPECT_FALSE(sigismember(&after, SIGCHLD));
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace
