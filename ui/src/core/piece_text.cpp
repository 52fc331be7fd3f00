// SPDX-License-Identifier: MIT
#include "ui/piece_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace ui {
namespace {

// Offsets in the text are ints, as in TextLines: a shared text may be as large as a text that
// TextLines takes with its gap (a sixteenth of the text and 4 KiB more).
constexpr std::size_t kMaxShared = static_cast<std::size_t>(std::numeric_limits<int>::max() - 4096) / 17 * 16;

}  // namespace

PieceText::PieceText(bool multiLine) : multiLine_(multiLine) { Assign({}); }

void PieceText::Assign(std::string_view text) {
  // Made before anything changes, so a text that does not fit leaves the old one whole.
  auto own = std::make_unique<TextLines>(multiLine_);
  own->Assign(text);
  std::vector<Piece> pieces(1);
  pieces_.swap(pieces);
  pieces.clear();
  pieces_[0].own = std::move(own);
  shared_ = {};
  sharedLengths_.Clear();
  Renumber(0);
  size_ = pieces_[0].size;
}

void PieceText::Share(SharedLines lines) {
  if (!multiLine_ || lines.lines == 0) {
    Assign(lines.bytes);
    return;
  }
  if (lines.bytes.size() > kMaxShared) throw std::bad_alloc();
  // One pass over the line starts, none over the characters: the lengths for the longest line.
  LineLengths lengths;
  for (std::size_t k = 0; k < lines.lines; ++k)
    lengths.Add(static_cast<int>(lines.starts[k + 1] - lines.starts[k] - 1));
  std::vector<Piece> pieces(1);
  pieces[0].breaks = static_cast<int>(lines.lines);
  pieces_.swap(pieces);
  shared_ = std::move(lines);
  sharedLengths_ = std::move(lengths);
  Renumber(0);
  size_ = pieces_[0].size;
}

// Finding pieces and lines

std::size_t PieceText::PieceAt(int pos) const {
  auto after = std::upper_bound(pieces_.begin() + 1, pieces_.end(), pos,
                                [](int p, const Piece& piece) { return p < piece.pos; });
  return static_cast<std::size_t>(after - pieces_.begin()) - 1;
}

std::size_t PieceText::PieceOfLine(int line) const {
  auto after = std::upper_bound(pieces_.begin() + 1, pieces_.end(), line,
                                [](int l, const Piece& piece) { return l < piece.line; });
  return static_cast<std::size_t>(after - pieces_.begin()) - 1;
}

int PieceText::SharedStart(const Piece& p, std::size_t k) const {
  return static_cast<int>(shared_.starts[p.first + k] - shared_.starts[p.first]);
}

std::size_t PieceText::SharedLineAt(const Piece& p, int local) const {
  const std::uint64_t* begin = shared_.starts + p.first;
  const std::uint64_t* end = begin + p.breaks + 1;
  return static_cast<std::size_t>(std::upper_bound(begin, end, *begin + static_cast<std::uint64_t>(local)) - begin) - 1;
}

int PieceText::SharedLength(std::size_t line) const {
  return static_cast<int>(shared_.starts[line + 1] - shared_.starts[line] - 1);
}

char PieceText::At(int pos) const {
  const Piece& p = pieces_[PieceAt(pos)];
  const int local = pos - p.pos;
  if (p.own) return p.own->At(local);
  return shared_.bytes[static_cast<std::size_t>(shared_.starts[p.first]) + static_cast<std::size_t>(local)];
}

int PieceText::LineCount() const {
  const Piece& last = pieces_.back();
  return last.line + last.breaks + 1;
}

int PieceText::Start(int line) const {
  const Piece& p = pieces_[PieceOfLine(line)];
  const auto k = static_cast<std::size_t>(line - p.line);
  return p.pos + (p.own ? p.own->Start(static_cast<int>(k)) : SharedStart(p, k));
}

int PieceText::LineOf(int pos) const {
  const Piece& p = pieces_[PieceAt(pos)];
  const int local = pos - p.pos;
  return p.line + (p.own ? p.own->LineOf(local) : static_cast<int>(SharedLineAt(p, local)));
}

int PieceText::LineEnd(int line) const {
  if (line + 1 >= LineCount()) return size_;
  int next = Start(line + 1);
  if (At(next - 1) == '\n' && next - 2 >= Start(line) && At(next - 2) == '\r') return next - 2;
  return next - 1;
}

int PieceText::Longest() const {
  int longest = sharedLengths_.Longest();
  for (const Piece& p : pieces_)
    if (p.own) longest = std::max(longest, p.own->Longest());
  return longest;
}

// Reading

template <class Out>
void PieceText::Spans(int pos, int len, Out out) const {
  for (std::size_t k = PieceAt(pos); len > 0 && k < pieces_.size(); ++k) {
    const Piece& p = pieces_[k];
    const int local = pos - p.pos;
    const int n = std::min(len, p.size - local);
    if (p.own) {
      // The edited run's characters lie on both sides of its gap.
      std::string_view head = p.own->Head(), tail = p.own->Tail();
      auto from = static_cast<std::size_t>(local), count = static_cast<std::size_t>(n);
      if (from < head.size()) {
        std::size_t h = std::min(count, head.size() - from);
        out(head.substr(from, h));
        from += h, count -= h;
      }
      if (count > 0) out(tail.substr(from - head.size(), count));
    } else {
      out(shared_.bytes.substr(static_cast<std::size_t>(shared_.starts[p.first]) + static_cast<std::size_t>(local),
                               static_cast<std::size_t>(n)));
    }
    pos += n;
    len -= n;
  }
}

std::string PieceText::Substr(int pos, int len) const {
  std::string out;
  if (len <= 0) return out;
  out.reserve(static_cast<std::size_t>(len));
  Spans(pos, len, [&out](std::string_view span) { out.append(span); });
  return out;
}

bool PieceText::Equals(std::string_view text) const {
  if (static_cast<std::size_t>(size_) != text.size()) return false;
  bool same = true;
  std::size_t at = 0;
  Spans(0, size_, [&](std::string_view span) {
    same = same && std::memcmp(span.data(), text.data() + at, span.size()) == 0;
    at += span.size();
  });
  return same;
}

// Editing

void PieceText::Renumber(std::size_t k) {
  for (; k < pieces_.size(); ++k) {
    Piece& p = pieces_[k];
    if (k == 0) {
      p.pos = p.line = 0;
    } else {
      const Piece& before = pieces_[k - 1];
      p.pos = before.pos + before.size;
      p.line = before.line + before.breaks;
    }
    if (p.own) {
      p.size = p.own->Size();
      p.breaks = p.own->LineCount() - 1;
    } else {
      p.size = SharedStart(p, static_cast<std::size_t>(p.breaks));
    }
  }
}

std::size_t PieceText::OwnRange(int from, int to) {
  const std::size_t i = PieceAt(from);
  const std::size_t j = to > from ? PieceAt(to - 1) : i;
  if (i == j && pieces_[i].own) return i;
  // The run to edit: [from, to) and the whole of an edited run at either end.
  const int a = pieces_[i].own ? pieces_[i].pos : from;
  const int b = pieces_[j].own ? pieces_[j].pos + pieces_[j].size : to;
  // The largest edited run among the pieces takes in the rest, which costs the least copying;
  // with none, a new run holds them all.
  std::size_t base = pieces_.size();
  for (std::size_t k = i; k <= j; ++k)
    if (pieces_[k].own && (base == pieces_.size() || pieces_[k].size > pieces_[base].size)) base = k;
  // Pieces i..j become: what is left of a shared run before the edited run, the edited run, what
  // is left of a shared run after it. What may fail is done before the text changes.
  pieces_.reserve(pieces_.size() + 2);
  const Piece& pi = pieces_[i];
  const Piece& pj = pieces_[j];
  const bool head = !pi.own && a > pi.pos;
  const bool tail = !pj.own && b < pj.pos + pj.size;
  const std::size_t tailLine = tail ? SharedLineAt(pj, b - pj.pos) : 0;
  std::vector<Piece> replaced(static_cast<std::size_t>(1 + head + tail));
  if (head) {
    replaced[0].first = pi.first;
    replaced[0].breaks = static_cast<int>(SharedLineAt(pi, a - pi.pos));
  }
  if (tail) {
    replaced.back().first = pj.first + tailLine;
    replaced.back().breaks = pj.breaks - static_cast<int>(tailLine);
  }
  std::unique_ptr<TextLines> fresh;
  if (base < pieces_.size()) {
    // Grown in place, the other pieces as they were until nothing can fail any more.
    TextLines& run = *pieces_[base].own;
    const int runPos = pieces_[base].pos, runEnd = runPos + pieces_[base].size;
    const std::string before = Substr(a, runPos - a);
    const std::string after = Substr(runEnd, b - runEnd);
    run.Replace(run.Size(), 0, after);
    try {
      run.Replace(0, 0, before);
    } catch (...) {
      run.Replace(run.Size() - static_cast<int>(after.size()), static_cast<int>(after.size()), {});
      throw;
    }
  } else {
    fresh = std::make_unique<TextLines>(true);
    fresh->Assign(Substr(a, b - a));
  }
  // Nothing fails from here on. The shared lines taken in leave the shared lengths.
  for (std::size_t k = i; k <= j; ++k) {
    const Piece& p = pieces_[k];
    if (p.own) continue;
    const std::size_t begin = a <= p.pos ? 0 : SharedLineAt(p, a - p.pos);
    const std::size_t end = b >= p.pos + p.size ? static_cast<std::size_t>(p.breaks) : SharedLineAt(p, b - p.pos);
    for (std::size_t line = begin; line < end; ++line) sharedLengths_.Remove(SharedLength(p.first + line));
  }
  const std::size_t at = i + (head ? 1 : 0);
  replaced[head ? 1 : 0].own = base < pieces_.size() ? std::move(pieces_[base].own) : std::move(fresh);
  pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(i), pieces_.begin() + static_cast<std::ptrdiff_t>(j) + 1);
  pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i), std::make_move_iterator(replaced.begin()),
                 std::make_move_iterator(replaced.end()));
  Renumber(i);
  return at;
}

void PieceText::CutLines(int from, int to) {
  std::vector<Piece> kept;
  kept.reserve(pieces_.size() + 1);
  for (Piece& p : pieces_) {
    const int start = p.pos, end = p.pos + p.size;
    if (end <= from || start >= to) {
      kept.push_back(std::move(p));
    } else if (p.own) {
      if (start < from || end > to) {
        const int cut = std::max(start, from) - start;
        p.own->Replace(cut, std::min(end, to) - start - cut, {});
        kept.push_back(std::move(p));
      }
    } else {
      const std::size_t first = start < from ? SharedLineAt(p, from - start) : 0;
      const std::size_t last = end > to ? SharedLineAt(p, to - start) : static_cast<std::size_t>(p.breaks);
      for (std::size_t line = first; line < last; ++line) sharedLengths_.Remove(SharedLength(p.first + line));
      if (first > 0) {
        Piece head;
        head.first = p.first;
        head.breaks = static_cast<int>(first);
        kept.push_back(std::move(head));
      }
      if (last < static_cast<std::size_t>(p.breaks)) {
        Piece tail;
        tail.first = p.first + last;
        tail.breaks = p.breaks - static_cast<int>(last);
        kept.push_back(std::move(tail));
      }
    }
  }
  if (kept.empty()) kept.emplace_back().own = std::make_unique<TextLines>(true);
  pieces_ = std::move(kept);
  size_ -= to - from;
  Renumber(0);
}

void PieceText::Replace(int pos, int len, std::string_view with) {
  if (len == 0 && with.empty()) return;
  if (len > 0 && (pieces_.size() > 1 || !pieces_[0].own)) {
    // The whole lines inside the span go first, without being copied: the edit then copies
    // only the lines it starts and ends in. The line end before them must not be a CR that
    // would pair with an LF after them.
    const int line = LineOf(pos);
    const int from = line + 1 < LineCount() ? Start(line + 1) : size_;
    const int to = Start(LineOf(pos + len));
    if (from < to && (to == size_ || At(to) != '\n')) {
      CutLines(from, to);
      len -= to - from;
    }
  }
  // The lines TextLines looks at again after an edit (from the line before it, whose CR may
  // pair with an LF put first, to the first line start past its end, which stays a start) go
  // into one edited run; the pieces' edges then stay line starts.
  const int lines = LineCount();
  const int first = std::max(0, LineOf(pos) - 1);
  const int kept = LineOf(pos + len) + 1;
  const int from = Start(first);
  const int to = kept < lines ? Start(kept) : size_;
  const std::size_t k = OwnRange(from, to);
  Piece& p = pieces_[k];
  p.own->Replace(pos - p.pos, len, with);
  size_ += static_cast<int>(with.size()) - len;
  // Only the last run can be emptied (the separator before `to` stays): the text then ends with
  // the piece before it.
  if (p.own->Size() == 0 && pieces_.size() > 1) pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(k));
  Renumber(std::min(k, pieces_.size() - 1));
}

}  // namespace ui
