// SPDX-License-Identifier: MIT
#include "ui/text_lines.h"

#include <algorithm>
#include <cstring>

namespace ui {
namespace {

// A gap of its own besides what an edit needs: typing goes on for a while before the text is
// moved again, and a large text gets a gap in proportion so growth stays amortized.
int SpareGap(int size) { return 4096 + size / 16; }

}  // namespace

void TextLines::Assign(std::string_view text) {
  int size = static_cast<int>(text.size());
  int gap = SpareGap(size);
  // Allocated before anything changes, so a text that does not fit leaves the old one whole.
  std::unique_ptr<char[]> buf(new char[static_cast<size_t>(size + gap)]);  // not zeroed: written before read
  buf_.swap(buf);
  buf.reset();
  size_ = size;
  capacity_ = size + gap;
  gapStart_ = 0;
  if (!text.empty()) std::memcpy(buf_.get() + gap, text.data(), text.size());
  starts_.assign(1, 0);
  try {
    ScanLines(0, size_, starts_);
  } catch (...) {
    size_ = gapStart_ = 0;  // no room for the line index: an empty text, the whole buffer its gap
    starts_.assign(1, 0);
    shiftFrom_ = 1;
    shift_ = 0;
    lengths_.Clear();
    lengths_.Add(0);
    throw;
  }
  shiftFrom_ = LineCount();
  shift_ = 0;
  lengths_.Clear();
  // The whole text lies after the gap: the lengths come straight from it, one pass.
  const char* t = buf_.get() + gap;
  auto lines = static_cast<size_t>(LineCount());
  for (size_t i = 0; i < lines; ++i) {
    int start = starts_[i], end = size_;
    if (i + 1 < lines) {
      end = starts_[i + 1] - 1;
      if (t[end] == '\n' && end - 1 >= start && t[end - 1] == '\r') --end;
    }
    lengths_.Add(end - start);
  }
}

std::string TextLines::Substr(int pos, int len) const {
  std::string out;
  if (len <= 0) return out;
  out.reserve(static_cast<size_t>(len));
  int end = pos + len;
  if (pos < gapStart_) out.append(buf_.get() + pos, static_cast<size_t>(std::min(end, gapStart_) - pos));
  int from = std::max(pos, gapStart_);
  if (from < end) out.append(buf_.get() + from + GapLength(), static_cast<size_t>(end - from));
  return out;
}

bool TextLines::Equals(std::string_view text) const {
  if (static_cast<int>(text.size()) != size_) return false;
  if (size_ == 0) return true;  // no buffer may be there yet, and memcmp takes no null pointer
  auto head = static_cast<size_t>(gapStart_);
  return std::memcmp(buf_.get(), text.data(), head) == 0 &&
         std::memcmp(buf_.get() + gapStart_ + GapLength(), text.data() + head, text.size() - head) == 0;
}

void TextLines::MoveGap(int pos) {
  int gap = GapLength();
  char* b = buf_.get();
  if (pos < gapStart_)
    std::memmove(b + pos + gap, b + pos, static_cast<size_t>(gapStart_ - pos));
  else if (pos > gapStart_)
    std::memmove(b + gapStart_, b + gapStart_ + gap, static_cast<size_t>(pos - gapStart_));
  gapStart_ = pos;
}

void TextLines::Reserve(int extra) {
  if (GapLength() >= extra) return;
  int gap = extra + SpareGap(size_);
  int capacity = size_ + gap;
  std::unique_ptr<char[]> grown(new char[static_cast<size_t>(capacity)]);
  if (buf_) {  // none before the first text: nothing to carry over (memcpy takes no null pointer)
    std::memcpy(grown.get(), buf_.get(), static_cast<size_t>(gapStart_));
    std::memcpy(grown.get() + gapStart_ + gap, buf_.get() + gapStart_ + GapLength(),
                static_cast<size_t>(size_ - gapStart_));
  }
  buf_ = std::move(grown);
  capacity_ = capacity;
}

int TextLines::Find(char ch, int from, int to) const {
  if (from >= to) return to;
  const char* b = buf_.get();
  if (from < gapStart_) {
    int end = std::min(to, gapStart_);
    if (const void* hit = std::memchr(b + from, ch, static_cast<size_t>(end - from)))
      return static_cast<int>(static_cast<const char*>(hit) - b);
    from = end;
  }
  if (from >= to) return to;
  const char* after = b + GapLength();
  const void* hit = std::memchr(after + from, ch, static_cast<size_t>(to - from));
  return hit ? static_cast<int>(static_cast<const char*>(hit) - after) : to;
}

void TextLines::ScanLines(int from, int to, std::vector<int>& out) const {
  if (!multiLine_) return;
  // The next CR and the next LF are each looked for again only once passed, so a kind that does
  // not occur costs one search, not one a line.
  int cr = Find('\r', from, to), lf = Find('\n', from, to);
  int i = from;
  for (;;) {
    if (cr < i) cr = Find('\r', i, to);
    if (lf < i) lf = Find('\n', i, to);
    int hit = std::min(cr, lf);
    if (hit >= to) return;
    i = hit + 1;
    if (hit == cr && i < size_ && At(i) == '\n') ++i;
    out.push_back(i);
  }
}

int TextLines::LineOf(int pos) const {
  // The starts before shiftFrom_ are stored as they are; those after lack shift_.
  auto settled = starts_.begin() + shiftFrom_;
  if (shiftFrom_ > 0 && (shiftFrom_ == LineCount() || pos < starts_[static_cast<size_t>(shiftFrom_)] + shift_))
    return static_cast<int>(std::upper_bound(starts_.begin(), settled, pos) - starts_.begin()) - 1;
  return static_cast<int>(std::upper_bound(settled, starts_.end(), pos - shift_) - starts_.begin()) - 1;
}

int TextLines::LineEnd(int line) const {
  if (line + 1 >= LineCount()) return size_;
  int next = Start(line + 1);
  if (At(next - 1) == '\n' && next - 2 >= Start(line) && At(next - 2) == '\r') return next - 2;
  return next - 1;
}

void TextLines::SettleShiftAt(int line) {
  line = std::clamp(line, 0, LineCount());
  if (shift_ != 0) {
    if (line > shiftFrom_)
      for (int i = shiftFrom_; i < line; ++i) starts_[static_cast<size_t>(i)] += shift_;
    else
      for (int i = line; i < shiftFrom_; ++i) starts_[static_cast<size_t>(i)] -= shift_;
  }
  shiftFrom_ = line;
}

void TextLines::CountLine(int line, int add) {
  int length = LineEnd(line) - Start(line);
  if (add > 0)
    lengths_.Add(length);
  else
    lengths_.Remove(length);
}

void TextLines::Replace(int pos, int len, std::string_view with) {
  if (len == 0 && with.empty()) return;
  int oldSize = size_;
  int added = static_cast<int>(with.size());
  int delta = added - len;
  // Only the line starts around the edit can change: from the line before it (its CR may pair
  // with an LF put at the start of the next line) to the first start past the edit's end, which
  // stays a start because the characters on both sides of it stay. Starts further on only shift.
  int lines = LineCount();
  int first = std::max(0, LineOf(pos) - 1);
  int kept = LineOf(pos + len) + 1;
  bool tail = kept < lines;
  int from = Start(first);
  int to = tail ? Start(kept) : oldSize;
  Reserve(added);  // first: a text short of memory for the edit stays as it was
  for (int i = first; i < kept; ++i) CountLine(i, -1);

  MoveGap(pos);
  if (!with.empty()) std::memcpy(buf_.get() + pos, with.data(), with.size());
  gapStart_ = pos + added;
  size_ += delta;  // the removed characters lay just past the gap, which now takes them in

  std::vector<int> fresh;
  ScanLines(from, to + delta, fresh);
  if (tail && !fresh.empty() && fresh.back() == to + delta) fresh.pop_back();
  SettleShiftAt(kept);
  shift_ += delta;
  auto replaced = static_cast<size_t>(kept - first - 1);
  if (fresh.size() == replaced) {
    std::copy(fresh.begin(), fresh.end(), starts_.begin() + first + 1);
  } else {
    auto gap = starts_.erase(starts_.begin() + first + 1, starts_.begin() + kept);
    starts_.insert(gap, fresh.begin(), fresh.end());
    shiftFrom_ += static_cast<int>(fresh.size()) - static_cast<int>(replaced);
  }
  for (int i = first; i <= first + static_cast<int>(fresh.size()); ++i) CountLine(i, 1);
}

}  // namespace ui
