// SPDX-License-Identifier: MIT
#include "replaced_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace converter {
namespace {

namespace fs = std::filesystem;

// ReplaceFile writes into a temporary file that CreateBeside opens in the target's own directory,
// so that the final rename normally stays within one file system. The order is write, flush,
// close, copy permissions, rename, and a failure in any of these steps removes the temporary file.
// Reasons come back as text; an empty optional means success.
constexpr int kNameAttempts = 100;

std::string SystemReason(int error) { return std::generic_category().message(error); }

// A name in the directory of `target` that is not taken yet, and the file opened under it.
struct TemporaryFile {
  fs::path Path;
  std::FILE* File = nullptr;
};

std::optional<TemporaryFile> CreateBeside(const fs::path& target, std::string& error) {
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::array<char, 16> tag{};
    std::snprintf(tag.data(), tag.size(), "%08x", static_cast<unsigned>(random()));
    // For docs/a.txt this gives a name such as docs/.a.txt.0012abcd.tmp.
    fs::path candidate = directory / ("." + target.filename().string() + "." + tag.data() + ".tmp");
    // "x": created here and now, never an existing file (nor one a symbolic link points to).
    errno = 0;
    if (std::FILE* f = std::fopen(candidate.c_str(), "wbx")) return TemporaryFile{std::move(candidate), f};
    // Only a taken name leads to another try; any other failure ends the search at once.
    if (errno != EEXIST) {
      error = SystemReason(errno != 0 ? errno : EIO);
      return std::nullopt;
    }
  }
  error = "no free name for a temporary file";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes) {
  const fs::path target(path);
  if (!target.has_filename()) return SystemReason(EISDIR);
  std::error_code ec;
  // A symbolic link is looked at itself, not followed, so a link to a directory passes the next
  // check and is replaced.
  const fs::file_status existing = fs::symlink_status(target, ec);
  if (fs::is_directory(existing)) return SystemReason(EISDIR);

  std::string error;
  std::optional<TemporaryFile> temporary = CreateBeside(target, error);
  if (!temporary) return error;
  auto fail = [&](std::string reason) -> std::optional<std::string> {
    std::error_code ignored;
    fs::remove(temporary->Path, ignored);
    return reason;
  };
  errno = 0;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), temporary->File) == bytes.size() && std::fflush(temporary->File) == 0;
  // Kept before fclose, which may set errno itself.
  const int writeError = errno;
  // fclose comes first in the condition so that the file is closed after a failed write too.
  if (std::fclose(temporary->File) != 0 || !written) {
    return fail(SystemReason(writeError != 0 ? writeError : (errno != 0 ? errno : EIO)));
  }
  if (fs::is_regular_file(existing)) {
    fs::permissions(temporary->Path, existing.permissions(), ec);
    if (ec) return fail(ec.message());
  }
  fs::rename(temporary->Path, target, ec);
  if (ec) return fail(ec.message());
  return std::nullopt;
}

}  // namespace converter
