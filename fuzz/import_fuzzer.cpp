// SPDX-License-Identifier: MIT
// zavopack's importers on any bytes, read as Markdown and as an Info manual: Markdown always
// gives a help file, an Info manual one or a reason; a help file is valid UTF-8 (after a
// byte-order mark), holds as many marker lines as it says it has topics, each with a name, and
// no control character but TAB and its line ends.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "charset/encoding.h"
#include "converter/info_import.h"
#include "converter/markdown_import.h"
#include "helpfile/format.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckHelpText(const converter::Imported& r) {
  std::string_view text = r.text;
  if (text.starts_with(charset::utf8::kByteOrderMark)) text.remove_prefix(charset::utf8::kByteOrderMark.size());
  Check(charset::utf8::IsValid(text));
  std::size_t markers = 0;
  bool nameNext = false;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    Check(end != std::string_view::npos);  // every line ends
    const std::string_view line = text.substr(start, end - start);
    for (char c : line) Check(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
    if (nameNext) {
      Check(!line.empty());
      nameNext = false;
    } else if (line == helpfile::kTopicMarker) {
      ++markers;
      nameNext = true;
    }
    start = end + 1;
  }
  Check(!nameNext);
  Check(markers == r.topics);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const converter::Imported markdown =
      converter::MarkdownToHelp({{"a.md", bytes}, {"b.md", bytes}}, {.width = 20, .splitLevel = 3});
  Check(markdown.ok && markdown.topics >= 1);
  CheckHelpText(markdown);

  const converter::Imported info = converter::InfoToHelp(bytes, "a", [&](const std::string& part, std::string& error) {
    if (part.size() % 2 == 0) return std::optional<std::string>(bytes.substr(0, bytes.size() / 2));
    error = "not there";
    return std::optional<std::string>();
  });
  if (info.ok) {
    CheckHelpText(info);
  } else {
    Check(!info.error.empty() && info.text.empty());
  }
  return 0;
}
