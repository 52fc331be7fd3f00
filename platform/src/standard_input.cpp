// SPDX-License-Identifier: MIT
#include "platform/standard_input.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/kept_bytes.h"

namespace platform {
namespace {

// "2 GiB", "64 KiB", "1000 bytes".
std::string SizeText(std::int64_t bytes) {
  // The largest unit that divides the size exactly wins: 1572864 bytes is no whole number of MiB,
  // so it reads "1536 KiB".
  for (const auto& [unit, size] : {std::pair{"GiB", std::int64_t{1} << 30}, std::pair{"MiB", std::int64_t{1} << 20},
                                   std::pair{"KiB", std::int64_t{1} << 10}}) {
    if (bytes >= size && bytes % size == 0) return std::to_string(bytes / size) + " " + unit;
  }
  return std::to_string(bytes) + " bytes";
}

// Copies until end of input and returns true. On false, `to` may already hold part of the data, so
// the caller has to discard it.
bool CopyAll(int from, int to, std::int64_t limit, std::string* error) {
  std::vector<char> buffer(std::size_t{1} << 20);
  std::int64_t total = 0;
  for (;;) {
    // One byte past the limit is asked for at most: it tells a stream that ends there from one
    // that goes on.
    const std::int64_t room = limit - total + 1;
    // With a limit of 10 and 10 bytes already copied, room is 1: a read of 0 bytes means the input
    // fits, a read of 1 makes the total 11 and fails.
    const std::size_t ask =
        room < static_cast<std::int64_t>(buffer.size()) ? static_cast<std::size_t>(room) : buffer.size();
    ssize_t n = read(from, buffer.data(), ask);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = std::string("cannot read standard input: ") + std::strerror(errno);
      return false;
    }
    total += n;
    if (total > limit) {
      if (error) *error = "standard input holds more than " + SizeText(limit) + ", the most read as a help file";
      return false;
    }
    // write may take fewer bytes than it was given, so the rest is offered again until the whole
    // block is out.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        if (error) *error = std::string("cannot keep standard input: ") + std::strerror(errno);
        return false;
      }
      done += w;
    }
  }
}

}  // namespace

// True for a FIFO or a socket; a terminal, a regular file or a closed descriptor gives false.
bool StandardInputIsPipe() {
  struct stat st {};
  if (fstat(STDIN_FILENO, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

std::optional<std::string> SpoolStandardInput(std::string* error, std::int64_t limit) {
  int fd = OpenUnlinkedFile();
  if (fd < 0) {
    if (error) *error = std::string("cannot make a temporary file: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (!CopyAll(STDIN_FILENO, fd, limit, error)) {
    close(fd);
    return std::nullopt;
  }
  // The input is used up by now, so descriptor 0 is pointed at /dev/null and later reads meet end
  // of file at once. If that open fails, the spooled copy is still returned.
  int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);  // dup2 clears close-on-exec on the copy
    close(null);
  }
  // The descriptor stays open to the end, so the path keeps opening the same bytes.
  return KeptPath(fd);
}

bool LocaleIsUtf8() {
  // A C program starts in the "C" locale; nl_langinfo tells the user's codeset only after the
  // environment's locale is set, which changes it for the whole process.
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace platform
