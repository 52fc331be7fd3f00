// SPDX-License-Identifier: MIT
// What comes down standard input (platform/standard_input.h): kept whole up to the most read,
// and a stream past that refused with the reason once that much has come, not kept until the
// disk is full.

#include "platform/standard_input.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

struct Spooled {
  std::optional<std::string> path;
  std::string error;
  std::int64_t sent = 0;  // what the sender got off before the reading ended
};

// Spools `size` bytes (or, for -1, bytes without end) sent down a socket on standard input with
// the most read set to `limit`; standard input is the test's own again afterwards.
Spooled Spool(std::int64_t size, std::int64_t limit) {
  int ends[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  Spooled r;
  std::thread sender([&] {
    const std::string block(64 << 10, 'x');
    while (size < 0 || r.sent < size) {
      std::size_t n =
          size < 0 ? block.size() : static_cast<std::size_t>(std::min<std::int64_t>(64 << 10, size - r.sent));
      ssize_t w = send(ends[1], block.data(), n, MSG_NOSIGNAL);
      if (w <= 0) break;  // the reader has gone
      r.sent += w;
    }
    shutdown(ends[1], SHUT_WR);
  });
  int saved = dup(STDIN_FILENO);
  dup2(ends[0], STDIN_FILENO);
  close(ends[0]);
  r.path = platform::SpoolStandardInput(&r.error, limit);
  dup2(saved, STDIN_FILENO);  // also closes our end of the socket: a sender without end stops
  close(saved);
  sender.join();
  close(ends[1]);
  return r;
}

std::int64_t SizeOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<std::int64_t>(std::distance(std::istreambuf_iterator<char>(in), {}));
}

TEST(StandardInput, AStreamUpToTheMostReadIsKeptWhole) {
  for (std::int64_t size : {std::int64_t{0}, std::int64_t{1000}, std::int64_t{1} << 20}) {
    Spooled r = Spool(size, std::int64_t{1} << 20);
    ASSERT_TRUE(r.path) << size << ": " << r.error;
    EXPECT_EQ(SizeOf(*r.path), size);
  }
}

TEST(StandardInput, AStreamPastTheMostReadIsRefusedWithTheReason) {
  const struct {
    std::int64_t size;
    std::int64_t limit;
    const char* error;
  } cases[] = {
      {(std::int64_t{1} << 20) + 1, std::int64_t{1} << 20,
       "standard input holds more than 1 MiB, the most read as a help file"},
      {-1, std::int64_t{1} << 20, "standard input holds more than 1 MiB, the most read as a help file"},
      {-1, 1000, "standard input holds more than 1000 bytes, the most read as a help file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Spooled r = Spool(c.size, c.limit);
    EXPECT_FALSE(r.path);
    EXPECT_EQ(r.error, c.error);
    // The reading stopped at the limit: what was sent is at most what the socket holds beyond it.
    if (c.size < 0) {
      EXPECT_LT(r.sent, c.limit + (std::int64_t{8} << 20));
    }
  }
}

}  // namespace
