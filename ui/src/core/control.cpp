// SPDX-License-Identifier: MIT
#include "ui/control.h"

#include <cctype>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/text_layout.h"

namespace ui {

// Holds the properties shared by the controls of a form and draws captions with their access keys.
// Accessors load the form first, which resets its controls to their design values and runs its
// load handler; a setter that stored its value before loading would lose it to that reset. Setters
// then ask the form for a repaint. Reset is called with its class name because a derived part
// doesn't exist yet during this constructor.
Control::Control(Form& form, ControlDesign design) : form_(form), design_(std::move(design)) { Control::Reset(); }

void Control::Reset() {
  left_ = design_.left;
  top_ = design_.top;
  width_ = design_.width;
  height_ = design_.height;
  visible_ = design_.visible;
  enabled_ = design_.enabled;
  backColor_ = design_.backColor;
  foreColor_ = design_.foreColor;
  caption_ = design_.caption;
  tag_.clear();
  tabIndex_ = design_.tabIndex;
  tabStop_ = design_.tabStop;
}

void Control::Load() { form_.EnsureLoaded(); }
void Control::Invalidate() { form_.Invalidate(); }
Application& Control::App() const { return form_.App(); }

int Control::Left() {
  Load();
  return left_;
}
int Control::Top() {
  Load();
  return top_;
}
int Control::Width() {
  Load();
  return width_;
}
int Control::Height() {
  Load();
  return height_;
}

void Control::SetLeft(int v) {
  Load();
  left_ = v;
  Invalidate();
}
void Control::SetTop(int v) {
  Load();
  top_ = v;
  Invalidate();
}
void Control::SetWidth(int v) {
  Load();
  if (v < 0) v = 0;
  // An equal width stops here, so SizeChanged runs for real changes only.
  if (v == width_) return;
  width_ = v;
  SizeChanged();
  Invalidate();
}
void Control::SetHeight(int v) {
  Load();
  if (v < 0) v = 0;
  if (v == height_) return;
  height_ = v;
  SizeChanged();
  Invalidate();
}

// Goes through the setters one at a time, so changing both width and height calls SizeChanged
// twice, the first time with the old height.
void Control::Move(int left, int top, int width, int height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

bool Control::Visible() {
  Load();
  return visible_;
}
void Control::SetVisible(bool v) {
  Load();
  if (visible_ == v) return;
  visible_ = v;
  // The focus is only cleared here; the form's EnsureFocus picks the next control when it is
  // needed.
  if (!v && form_.Focused() == this) form_.SetFocused(nullptr);
  Invalidate();
}

bool Control::Enabled() {
  Load();
  return enabled_;
}
void Control::SetEnabled(bool v) {
  Load();
  if (enabled_ == v) return;
  enabled_ = v;
  if (!v && form_.Focused() == this) form_.SetFocused(nullptr);
  Invalidate();
}

int Control::BackColor() {
  Load();
  return backColor_;
}
void Control::SetBackColor(int c) {
  Load();
  if (!IsColor(c)) return;
  backColor_ = c;
  Invalidate();
}
int Control::ForeColor() {
  Load();
  return foreColor_;
}
void Control::SetForeColor(int c) {
  Load();
  if (!IsColor(c)) return;
  foreColor_ = c;
  Invalidate();
}

// Neither loads the form nor is undone by Reset, so the encoding outlasts an unload.
void Control::SetTextEncoding(charset::Encoding encoding) {
  textEncoding_ = encoding;
  Invalidate();
}

std::string Control::Caption() {
  Load();
  return caption_;
}
void Control::SetCaption(std::string c) {
  Load();
  caption_ = std::move(c);
  Invalidate();
}
std::string Control::Tag() {
  Load();
  return tag_;
}
void Control::SetTag(std::string t) {
  Load();
  tag_ = std::move(t);
}
int Control::TabIndex() {
  Load();
  return tabIndex_;
}
bool Control::TabStop() {
  Load();
  return tabStop_;
}
void Control::SetTabStop(bool v) {
  Load();
  tabStop_ = v;
}

// The form stores the control without testing it; EnsureFocus later replaces one that can't hold
// the focus.
void Control::SetFocus() {
  Load();
  form_.SetFocused(this);
}

void Control::Refresh() {
  Load();
  Invalidate();
}

// Gives the upper-case letter after the first single &, or 0 without one. A doubled && stands for
// a plain ampersand and is stepped over as a pair: "Save && E&xit" gives X. A final & has nothing
// to mark.
char Control::AccessKey() const {
  const std::string& c = caption_;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    if (c[i] != '&') continue;
    if (c[i + 1] == '&') {
      ++i;
      continue;
    }
    // The cast keeps bytes from 0x80 up from reaching toupper as negative values, which it doesn't
    // accept.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c[i + 1])));
  }
  return 0;
}

// Counts the bytes left once the marks are out: "E&xit" gives 4, "A && B" gives 5, and a lone & at
// the end counts as itself.
int CaptionLength(std::string_view caption) {
  int n = 0;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    ++n;
  }
  return n;
}

void DrawCaption(const Canvas& c, int x, int y, std::string_view caption, int fg, int bg, int accessColor, int maxWidth,
                 charset::Encoding encoding) {
  if (encoding == charset::Encoding::kUtf8) {
    // The marks taken out, the text laid out, then the access key's cell coloured.
    std::string shown;
    std::size_t access = std::string_view::npos;
    for (size_t i = 0; i < caption.size(); ++i) {
      if (caption[i] == '&' && i + 1 < caption.size()) {
        ++i;
        // The size before the append is the index the marked byte is about to get in shown.
        if (caption[i] != '&' && access == std::string_view::npos) access = shown.size();
      }
      shown += caption[i];
    }
    DrawText(c, x, y, shown, encoding, maxWidth, fg, bg);
    // Put takes a single byte, so only an ASCII access key is recoloured; a longer character keeps
    // the text colour.
    if (access != std::string_view::npos && static_cast<unsigned char>(shown[access]) < 0x80) {
      // Characters may take several bytes or two cells, so the byte index has to be turned into a
      // column.
      const int cell = charset::Utf8CellOfByte(shown, access, {});
      if (cell < maxWidth) c.Put(x + cell, y, static_cast<std::uint8_t>(shown[access]), accessColor, bg);
    }
    return;
  }
  bool marked = false;
  int col = 0;
  for (size_t i = 0; i < caption.size() && col < maxWidth; ++i) {
    char ch = caption[i];
    int color = fg;
    if (ch == '&' && i + 1 < caption.size()) {
      ch = caption[++i];
      // Only the first mark is coloured, the same one AccessKey reports; later marks are just
      // removed.
      if (ch != '&' && !marked) {
        color = accessColor;
        marked = true;
      }
    }
    c.Put(x + col, y, static_cast<std::uint8_t>(ch), color, bg);
    ++col;
  }
}

}  // namespace ui
