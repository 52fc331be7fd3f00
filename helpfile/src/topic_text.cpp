// SPDX-License-Identifier: MIT
#include "helpfile/topic_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "charset/cells.h"
#include "helpfile/format.h"
#include "helpfile/text_rules.h"
#include "platform/huge_pages.h"

namespace helpfile {
namespace {

constexpr std::int64_t kMaxLen = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::string_view ShapeUtf8Line(std::string_view line, std::string& folded, std::string& expanded) {
  // Most lines have neither a marker character (both start with 0xE2) nor a tab: those are
  // taken as they are.
  std::string_view text = line;
  if (!text.empty() && std::memchr(text.data(), '\xE2', text.size()) != nullptr) {
    folded.assign(text);
    folded.resize(FoldUtf8LinkMarkers(folded.data(), folded.size()));
    text = folded;
  }
  if (!text.empty() && std::memchr(text.data(), '\t', text.size()) != nullptr) {
    charset::cells::ExpandTabsInto(text, kTabStop, expanded);
    text = expanded;
  }
  return text;
}

void TopicText::AppendLine(std::string_view line) {
  const std::size_t oldSize = bytes_.size();
  std::int64_t cells = -1;  // -1: a byte a cell
  if (encoding_ == charset::Encoding::kUtf8) {
    const std::string_view text = ShapeUtf8Line(line, folded_, expanded_);
    bytes_.append(text.data(), text.size());
    cells = static_cast<std::int64_t>(charset::cells::LineCells(text, kTabStop));
  } else if (std::memchr(line.data(), '\t', line.size()) == nullptr) {
    bytes_.append(line.data(), line.size());
  } else {
    // Lines with tabs are the rarer kind: expanded through a string kept for them.
    ExpandTabsInto(line, expanded_);
    bytes_.append(expanded_.data(), expanded_.size());
  }
  const auto len = cells >= 0 ? cells : static_cast<std::int64_t>(bytes_.size() - oldSize);
  try {
    bytes_.push_back(kCarriageReturn);
    starts_.push_back(bytes_.size());
  } catch (...) {
    bytes_.truncate(oldSize);
    throw;
  }
  maxLineLen_ = std::max(maxLineLen_, static_cast<std::int32_t>(std::min(len, kMaxLen)));
}

void TopicText::AppendEmptyLines(std::size_t count) {
  Reserve(count, count);
  for (std::size_t k = 0; k < count; ++k) {
    bytes_.push_back(kCarriageReturn);
    starts_.push_back(bytes_.size());
  }
}

void TopicText::Reserve(std::size_t bytes, std::size_t lines) {
  bytes_.reserve(bytes_.size() + bytes);
  starts_.reserve(starts_.size() + lines);
}

TopicText::Fill TopicText::ResizeForFill(std::size_t bytes, std::size_t lines) {
  Clear();  // the encoding stays
  bytes_.resize_for_overwrite(bytes);
  starts_.resize_for_overwrite(lines + 1);
  // The fill writes every byte once, from several threads: a fault per 2 MiB, not per 4 KiB.
  platform::huge_pages::Advise(bytes_.data(), bytes);
  platform::huge_pages::Advise(starts_.data(), (lines + 1) * sizeof(std::uint64_t));
  starts_[0] = 0;
  return {bytes_.data(), starts_.data()};
}

void TopicText::ShrinkToFit() {
  bytes_.shrink_to_fit();
  starts_.shrink_to_fit();
}

void TopicText::Clear() {
  bytes_ = {};
  starts_ = {};
  starts_.push_back(0);
  maxLineLen_ = 0;
  expanded_ = {};
  folded_ = {};
}

}  // namespace helpfile
