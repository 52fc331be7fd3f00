// SPDX-License-Identifier: MIT
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "services/services.h"

namespace ui::services {

int RunShell(const std::string& commandLine) {
  // Like system(): Ctrl+C and Ctrl+\ at the terminal belong to the child while it runs, and
  // SIGCHLD is held so that no handler of ours reaps the child before we do.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt = {};
  struct sigaction oldQuit = {};
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigset_t childSignal;
  sigset_t oldMask;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  pthread_sigmask(SIG_BLOCK, &childSignal, &oldMask);

  const char* command = commandLine.c_str();
  pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here on: the parent may have other threads.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int s = 1; s < NSIG; ++s) {
      if (s != SIGKILL && s != SIGSTOP) sigaction(s, &byDefault, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    _exit(127);
  }

  int result = -1;
  if (pid > 0) {
    int status = 0;
    pid_t waited;
    do {
      waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == pid) {
      if (WIFEXITED(status)) {
        result = WEXITSTATUS(status);
      } else if (WIFSIGNALED(status)) {
        result = 128 + WTERMSIG(status);
      }
    }
  }

  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

}  // namespace ui::services
