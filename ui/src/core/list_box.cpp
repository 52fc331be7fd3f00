// SPDX-License-Identifier: MIT
#include "ui/list_box.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "charset/encoding.h"
#include "charset/unicode.h"
#include "scroll_track.h"
#include "ui/application.h"
#include "ui/cp437.h"
#include "ui/form.h"
#include "ui/text_layout.h"

namespace ui {
namespace {

constexpr std::int64_t kTypeAheadMs = 1000;

bool ItemLess(const std::string& a, const std::string& b) { return charset::cp437::CompareNoCase(a, b) < 0; }

}  // namespace

ListBox::ListBox(Form& form, ControlDesign design) : Control(form, std::move(design)) {}

void ListBox::Reset() {
  Control::Reset();
  // Swapped out rather than cleared, so that a dialog unloaded gives back the memory of its items.
  std::vector<std::string>().swap(items_);
  std::vector<std::string>().swap(pending_);
  source_ = nullptr;
  listIndex_ = -1;
  topIndex_ = 0;
  draggingThumb_ = draggingItems_ = false;
  typed_.clear();
}

// Items

void ListBox::Flush() {
  if (pending_.empty()) return;
  std::stable_sort(pending_.begin(), pending_.end(), ItemLess);
  if (items_.empty() || !ItemLess(pending_.front(), items_.back())) {
    items_.insert(items_.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
  } else {
    // On a tie the item already there comes first, so equal names keep the order they came in.
    std::vector<std::string> merged;
    merged.reserve(items_.size() + pending_.size());
    size_t i = 0, j = 0;
    int selected = -1;
    while (i < items_.size() || j < pending_.size()) {
      if (j == pending_.size() || (i < items_.size() && !ItemLess(pending_[j], items_[i]))) {
        if (static_cast<int>(i) == listIndex_) selected = static_cast<int>(merged.size());
        merged.push_back(std::move(items_[i++]));
      } else {
        merged.push_back(std::move(pending_[j++]));
      }
    }
    items_ = std::move(merged);
    listIndex_ = selected;
  }
  pending_.clear();
}

int ListBox::Count() const { return source_ ? source_->Count() : static_cast<int>(items_.size()); }

std::string_view ListBox::ItemAt(int index) const {
  return source_ ? source_->Item(index) : std::string_view(items_[static_cast<size_t>(index)]);
}

void ListBox::CopySource() {
  if (!source_) return;
  const ListSource* source = std::exchange(source_, nullptr);
  int n = source->Count();
  items_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) items_.emplace_back(source->Item(i));
}

void ListBox::SetSource(const ListSource* source) {
  Load();
  std::vector<std::string>().swap(items_);
  std::vector<std::string>().swap(pending_);
  source_ = source;
  listIndex_ = -1;
  topIndex_ = 0;
  Invalidate();
}

void ListBox::AddItem(std::string item) {
  Load();
  CopySource();
  if (Sorted()) {
    pending_.push_back(std::move(item));
  } else {
    items_.push_back(std::move(item));
  }
  Invalidate();
}

void ListBox::RemoveItem(int index) {
  Load();
  CopySource();
  Flush();
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_.erase(items_.begin() + index);
  if (index < listIndex_)
    --listIndex_;
  else if (index == listIndex_)
    listIndex_ = -1;
  Scroll(topIndex_);
  Invalidate();
}

void ListBox::Clear() {
  Load();
  std::vector<std::string>().swap(items_);
  std::vector<std::string>().swap(pending_);
  source_ = nullptr;
  listIndex_ = -1;
  topIndex_ = 0;
  Invalidate();
}

int ListBox::ListCount() {
  Load();
  Flush();
  return Count();
}

std::string ListBox::List(int index) {
  Load();
  Flush();
  return index >= 0 && index < Count() ? std::string(ItemAt(index)) : "";
}

int ListBox::ListIndex() {
  Load();
  Flush();
  return listIndex_;
}

void ListBox::SetListIndex(int index) {
  Load();
  Flush();
  Select(index);
}

std::string ListBox::Text() {
  Load();
  Flush();
  return listIndex_ >= 0 ? std::string(ItemAt(listIndex_)) : "";
}

int ListBox::TopIndex() {
  Load();
  Flush();
  return topIndex_;
}

void ListBox::SetTopIndex(int index) {
  Load();
  Flush();
  Scroll(index);
}

// Selection and scrolling

int ListBox::Rows() const { return std::max(0, height_ - 2); }

int ListBox::MaxTop() const { return std::max(0, Count() - Rows()); }

bool ListBox::HasBar() const { return Rows() >= 2 && Count() > Rows(); }

void ListBox::Scroll(int top) {
  top = std::clamp(top, 0, MaxTop());
  if (top == topIndex_) return;
  topIndex_ = top;
  Invalidate();
}

void ListBox::ScrollIntoView() {
  int top = topIndex_;
  if (listIndex_ >= 0) {
    int rows = std::max(1, Rows());
    if (listIndex_ < top)
      top = listIndex_;
    else if (listIndex_ >= top + rows)
      top = listIndex_ - rows + 1;
  }
  Scroll(top);
}

void ListBox::Select(int index) {
  if (index < -1 || index >= Count()) return;
  bool changed = index != listIndex_;
  listIndex_ = index;
  ScrollIntoView();
  if (!changed) return;
  Invalidate();
  if (onClick) onClick();
}

void ListBox::SizeChanged() {
  Flush();
  ScrollIntoView();
}

// Drawing

void ListBox::Draw(const Canvas& c, const DrawContext& ctx) {
  Flush();
  int fg = enabled_ ? foreColor_ : ctx.settings[kSetDisabledFore];
  c.Fill(0, 0, width_, height_, ' ', fg, backColor_);
  c.Box(0, 0, width_, height_, 1, fg, backColor_);
  int rows = Rows(), inner = std::max(0, width_ - 2);
  Canvas items = c.Sub(1, 1, inner, rows);
  for (int r = 0; r < rows; ++r) {
    int i = topIndex_ + r;
    if (i >= Count()) break;
    int itemFg = fg, itemBg = backColor_;
    if (i == listIndex_) {
      // With the focus elsewhere the choice stays visible, in the list's own colours reversed.
      if (ctx.focused) {
        itemFg = ctx.settings[kSetSelectionFore];
        itemBg = ctx.settings[kSetSelectionBack];
      } else {
        itemFg = backColor_;
        itemBg = fg;
      }
      items.Fill(0, r, inner, 1, ' ', itemFg, itemBg);
    }
    if (textEncoding_ == charset::Encoding::kUtf8) {
      DrawText(items, 0, r, ItemAt(i), textEncoding_, inner, itemFg, itemBg);
    } else {
      items.Text(0, r, ItemAt(i), itemFg, itemBg);
    }
  }
  if (!HasBar()) return;
  // The bar lies on the right frame line, between its corners.
  DrawScrollTrack(c, false, width_ - 1, 1, rows, ThumbCell(topIndex_, 0, MaxTop(), rows), enabled_, backColor_,
                  ctx.settings);
}

// Input

bool ListBox::HandleKey(const KeyEvent& k) {
  if (k.Has(kAlt)) return false;
  Flush();
  int n = Count();
  int rows = std::max(1, Rows());
  int cur = listIndex_;
  switch (k.key) {
    case Key::kUp:
    case Key::kDown:
    case Key::kPageUp:
    case Key::kPageDown:
    case Key::kHome:
    case Key::kEnd: break;
    case Key::kChar: {
      if (k.Has(kCtrl) || k.ch < 0x20) return false;
      const bool goesOn = k.timeMs != 0 && !typed_.empty() && k.timeMs - typedAtMs_ <= kTypeAheadMs;
      if (!goesOn) typed_.clear();
      typed_ += static_cast<char>(k.ch);
      typedAtMs_ = k.timeMs;
      // The same letter again goes on to the next item with it, as a single letter does.
      const bool oneLetter = std::all_of(typed_.begin(), typed_.end(), [&](char c) {
        return charset::cp437::UpperCp850(static_cast<std::uint8_t>(c)) == charset::cp437::UpperCp850(k.ch);
      });
      int i = !oneLetter                                   ? FirstWithPrefix(typed_)
              : TextEncoding() == charset::Encoding::kUtf8 ? NextWithFoldedLetter(cur, k.ch)
                                                           : NextWithLetter(cur, charset::cp437::UpperCp850(k.ch));
      if (i >= 0) Select(i);
      return true;
    }
    default: return false;
  }
  if (n == 0) return true;
  if (cur < 0 && k.key != Key::kHome && k.key != Key::kEnd) {
    // Nothing chosen yet: the first key picks the first item in view.
    Select(topIndex_);
    return true;
  }
  switch (k.key) {
    case Key::kUp: Select(std::max(0, cur - 1)); break;
    case Key::kDown: Select(std::min(n - 1, cur + 1)); break;
    case Key::kHome: Select(0); break;
    case Key::kEnd: Select(n - 1); break;
    case Key::kPageUp:
      // The page moves with the selection, which keeps its row when there is room.
      Scroll(topIndex_ - rows);
      Select(std::max(0, cur - rows));
      break;
    case Key::kPageDown:
      Scroll(topIndex_ + rows);
      Select(std::min(n - 1, cur + rows));
      break;
    default: break;
  }
  return true;
}

namespace {

// The item after `from` whose first letter, letterOf(i), is `key`, going round the list; in a
// sorted list the items of one letter lie together and two binary searches find them. -1 when
// none.
template <typename Letter, typename LetterOf>
int NextItemWithLetter(int from, int n, bool sorted, const Letter& key, LetterOf letterOf) {
  if (!sorted) {
    for (int step = 1; step <= n; ++step) {
      int i = (from + step) % n;
      if (letterOf(i) == key) return i;
    }
    return -1;
  }
  int lo = 0, hi = n;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (letterOf(mid) < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  const int first = lo;
  hi = n;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (letterOf(mid) <= key)
      lo = mid + 1;
    else
      hi = mid;
  }
  const int end = lo;
  if (first == end) return -1;
  return from >= first && from + 1 < end ? from + 1 : first;
}

}  // namespace

// A sorted list orders its items by their upper-cased first letter first.
int ListBox::NextWithLetter(int from, std::uint8_t upper) const {
  return NextItemWithLetter(from, Count(), Sorted(), static_cast<int>(upper), [this](int i) {
    std::string_view item = ItemAt(i);
    return item.empty() ? -1 : static_cast<int>(charset::cp437::UpperCp850(static_cast<std::uint8_t>(item[0])));
  });
}

// In a UTF-8 list the first characters compare by simple case folding: a sorted list orders
// its items by their folded bytes, and the folded first character is a prefix of those (UTF-8
// keeps code point order), so the items of one letter lie together there too. The key gives
// the code page's byte for its character.
int ListBox::NextWithFoldedLetter(int from, std::uint8_t typed) const {
  const std::string key = charset::unicode::FoldUtf8(charset::cp437::ToUtf8(std::string(1, static_cast<char>(typed))));
  return NextItemWithLetter(from, Count(), Sorted(), key, [this](int i) {
    std::string_view item = ItemAt(i);
    if (item.empty()) return std::string();
    const charset::utf8::Decoded first = charset::utf8::DecodeAt(item, 0);
    return charset::unicode::FoldUtf8(item.substr(0, first.length));
  });
}

// A sorted list orders its items by their folded names, so the items that start with a prefix lie
// together from the first whose folded start is not less than it.
int ListBox::FirstWithPrefix(const std::string& typed) const {
  const bool utf8 = TextEncoding() == charset::Encoding::kUtf8;
  const std::string key =
      utf8 ? charset::unicode::FoldUtf8(charset::cp437::ToUtf8(typed)) : charset::cp437::UpperCp850(typed);
  auto startOf = [&](int i) {
    const std::string_view item = ItemAt(i);
    if (utf8) return charset::unicode::FoldUtf8(item).substr(0, key.size());
    return charset::cp437::UpperCp850(item.substr(0, key.size()));
  };
  const int n = Count();
  int i = 0;
  if (Sorted()) {
    int hi = n;
    while (i < hi) {
      const int mid = i + (hi - i) / 2;
      if (startOf(mid) < key)
        i = mid + 1;
      else
        hi = mid;
    }
  } else {
    while (i < n && startOf(i) != key) ++i;
  }
  return i < n && startOf(i) == key ? i : -1;
}

void ListBox::HandleMouse(const MouseEvent& m) {
  Flush();
  int n = Count();
  int rows = Rows();
  if (m.action == MouseAction::kRelease) {
    draggingThumb_ = draggingItems_ = false;
    return;
  }
  if (m.action == MouseAction::kDrag) {
    if (draggingThumb_) {
      Scroll(static_cast<int>(ValueAtCell(m.y - 1, 0, MaxTop(), rows)));
    } else if (draggingItems_ && n > 0) {
      // Above or below the list the selection moves one item past the edge, which scrolls.
      int row = std::clamp(m.y - 1, -1, rows);
      Select(std::clamp(topIndex_ + row, 0, n - 1));
    }
    return;
  }
  if (m.action != MouseAction::kPress || m.button != 1) return;
  if (HasBar() && m.x == width_ - 1 && m.y >= 1 && m.y <= rows) {
    switch (TrackPartAt(m.y - 1, rows, ThumbCell(topIndex_, 0, MaxTop(), rows))) {
      case TrackPart::kBackArrow: Scroll(topIndex_ - 1); break;
      case TrackPart::kForwardArrow: Scroll(topIndex_ + 1); break;
      case TrackPart::kThumb: draggingThumb_ = true; break;
      case TrackPart::kPageBack: Scroll(topIndex_ - rows); break;
      case TrackPart::kPageForward: Scroll(topIndex_ + rows); break;
    }
    return;
  }
  if (m.y < 1 || m.y > rows || m.x < 1 || m.x > width_ - 2) return;
  draggingItems_ = true;
  int index = topIndex_ + m.y - 1;
  if (index >= n) return;
  unsigned gen = form_.LoadGeneration();
  Select(index);
  if (!form_.Loaded() || gen != form_.LoadGeneration()) return;  // the Click handler unloaded the form
  if (m.clicks == 2 && listIndex_ == index && onDblClick) onDblClick();
}

bool ListBox::HandleWheel(int steps, bool) {
  Flush();
  Scroll(topIndex_ + steps);
  return true;
}

}  // namespace ui
