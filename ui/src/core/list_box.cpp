// Placeholder until the list box lands: enough to build the layer.
#include "ui/list_box.h"

namespace ui {
ListBox::ListBox(Form& form, ControlDesign design) : Control(form, std::move(design)) {}
void ListBox::AddItem(std::string item) { Load(); items_.push_back(std::move(item)); }
void ListBox::RemoveItem(int) {}
void ListBox::Clear() { Load(); items_.clear(); listIndex_ = -1; }
int ListBox::ListCount() { Load(); return static_cast<int>(items_.size()); }
std::string ListBox::List(int i) { Load(); return i >= 0 && i < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(i)] : ""; }
int ListBox::ListIndex() { Load(); return listIndex_; }
void ListBox::SetListIndex(int i) { Load(); listIndex_ = i; }
std::string ListBox::Text() { return List(listIndex_); }
int ListBox::TopIndex() { return topIndex_; }
void ListBox::SetTopIndex(int i) { topIndex_ = i; }
void ListBox::Reset() { Control::Reset(); items_.clear(); listIndex_ = -1; topIndex_ = 0; }
void ListBox::Draw(const Canvas&, const DrawContext&) {}
bool ListBox::HandleKey(const KeyEvent&) { return false; }
void ListBox::HandleMouse(const MouseEvent&) {}
bool ListBox::HandleWheel(int, bool) { return false; }
int ListBox::Rows() const { return 0; }
void ListBox::Select(int) {}
void ListBox::ScrollIntoView() {}
}  // namespace ui
