// Placeholder until the text box lands: enough to build the layer.
#include "ui/text_box.h"

namespace ui {
TextBox::TextBox(Form& form, ControlDesign design) : Control(form, std::move(design)) {}
std::string TextBox::Text() { Load(); return text_; }
void TextBox::SetText(std::string t) { Load(); text_ = std::move(t); }
int TextBox::SelStart() { return 0; }
void TextBox::SetSelStart(int) {}
int TextBox::SelLength() { return 0; }
void TextBox::SetSelLength(int) {}
std::string TextBox::SelText() { return ""; }
void TextBox::SetSelText(std::string_view) {}
void TextBox::Reset() { Control::Reset(); text_ = design_.text; }
void TextBox::Draw(const Canvas&, const DrawContext&) {}
bool TextBox::HandleKey(const KeyEvent&) { return false; }
void TextBox::HandleMouse(const MouseEvent&) {}
bool TextBox::HandleWheel(int, bool) { return false; }
std::optional<std::pair<int, int>> TextBox::Caret() const { return std::nullopt; }
}  // namespace ui
