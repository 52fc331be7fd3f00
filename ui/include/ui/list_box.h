// SPDX-License-Identifier: MIT
#pragma once
// A list box: a framed column of items, sorted or in the order added, one of them selected.
// Keyboard: arrows, Page Up/Down, Home/End, a letter jumps to the next item starting with it;
// letters typed within a second of each other go to the first item starting with them all.
// Mouse: a click selects, a double click raises DblClick on the item clicked, the wheel scrolls.
// Click is raised whenever the selection changes, by the user or by the program.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace ui {

// Items a list box shows without holding copies of them: the source keeps them, in the list's
// order (for a sorted list, the order of cp437::CompareNoCase), and must outlive its use by the
// list (until Clear, Reset or another SetSource).
class ListSource {
 public:
  virtual int Count() const = 0;
  virtual std::string_view Item(int index) const = 0;

 protected:
  ~ListSource() = default;
};

class ListBox : public Control {
 public:
  ListBox(Form& form, ControlDesign design);

  // Adds an item: at its place in the sorted order when Sorted (cp437::CompareNoCase; an item
  // equal to one already there goes after it), otherwise at the end.
  void AddItem(std::string item);
  void RemoveItem(int index);
  // Shows the items of `source` in place of any added before, nothing selected. Adding or
  // removing an item afterwards first copies the source's items into the list.
  void SetSource(const ListSource* source);
  void Clear();
  int ListCount();
  std::string List(int index);  // "" when out of range
  // The selected item's number, -1 for none. Setting it out of range (other than -1) is ignored.
  int ListIndex();
  void SetListIndex(int index);
  // The selected item, "" for none.
  std::string Text();
  // The first item shown.
  int TopIndex();
  void SetTopIndex(int index);
  bool Sorted() const { return design_.sorted; }

  void Reset() override;
  void Draw(const Canvas& c, const DrawContext& ctx) override;
  bool HandleKey(const KeyEvent& k) override;
  void HandleMouse(const MouseEvent& m) override;
  bool HandleWheel(int steps, bool horizontal) override;
  bool ClicksOnRelease() const override { return false; }
  int InnerInset() const override { return 1; }

 private:
  int Rows() const;        // items visible at once
  int MaxTop() const;      // the largest TopIndex: the last page full
  bool HasBar() const;     // more items than rows: the scroll bar shows on the right frame line
  void Select(int index);  // scrolls to it, raises Click when the selection changes
  void ScrollIntoView();
  int Count() const;
  std::string_view ItemAt(int index) const;
  void CopySource();  // the source's items become the list's own
  // The next item after `from` (going round) whose first letter is `upper`, -1 for none.
  int NextWithLetter(int from, std::uint8_t upper) const;
  int NextWithFoldedLetter(int from, std::uint8_t typed) const;
  // The first item that starts with `typed` (code page bytes as keys give them), letter case
  // ignored as the list sorts; -1 for none.
  int FirstWithPrefix(const std::string& typed) const;
  void Scroll(int top);  // clamps, repaints
  // Sorted lists take new items into `pending_` and merge them in at the next read, so that
  // adding many items in any order costs a sort, not a vector insert per item.
  void Flush();
  void SizeChanged() override;
  std::vector<std::string> items_;
  std::vector<std::string> pending_;
  const ListSource* source_ = nullptr;
  int listIndex_ = -1;
  int topIndex_ = 0;
  bool draggingThumb_ = false;
  bool draggingItems_ = false;
  std::string typed_;           // the letters typed within a second of each other
  std::int64_t typedAtMs_ = 0;  // when the last of them came
};

}  // namespace ui
