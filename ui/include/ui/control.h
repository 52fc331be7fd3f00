// SPDX-License-Identifier: MIT
#pragma once
// The base of every control: the properties all controls share, their design values, the events
// a handler can bind, and the hooks through which the form draws a control and routes input to it.
//
// A control belongs to its form for the form's whole life. Loading the form resets it to its
// design properties; any use of a property loads the form first.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "charset/encoding.h"
#include "ui/cell_grid.h"
#include "ui/input.h"

namespace ui {

class Form;
class Application;

enum class ControlKind { kPictureBox, kCommandButton, kHScrollBar, kVScrollBar, kListBox, kTextBox, kLabel, kCheckBox };

// A form's frame, and the frame of a picture box, text box or list box (which has no sizing
// frame: any style but kNone frames it).
enum class BorderStyle { kNone = 0, kFixed = 1, kSizable = 2 };

// The scroll bars a multi-line text box draws.
enum class ScrollBars { kNone = 0, kHorizontal = 1, kVertical = 2, kBoth = 3 };

// Where a control lies when it is drawn on its form's frame instead of among the controls.
enum class FrameLine { kNone, kBottom, kRight };

// A control's design: the properties it starts with on every load. One flat record for every kind,
// so that a window's design reads as a table; a field a kind has no use for is ignored.
// Designated initializers must follow this order.
struct ControlDesign {
  ControlKind kind = ControlKind::kLabel;
  std::string name;
  int index = -1;  // element of a control array, -1 when not in one
  int top = 0, left = 0, height = 1, width = 10;
  std::string caption;  // buttons, labels ("&" marks the access key)
  std::string text;     // text boxes
  bool visible = true;
  bool enabled = true;
  int backColor = kWhite, foreColor = kBlack;
  BorderStyle borderStyle = BorderStyle::kNone;  // picture box, text box, list box
  bool autoRedraw = false;                       // picture box
  int tabIndex = 0;
  bool tabStop = true;
  bool isDefault = false;                                                 // command button: Enter presses it
  bool isCancel = false;                                                  // command button: Escape presses it
  bool sorted = false;                                                    // list box
  bool multiLine = false;                                                 // text box
  ScrollBars scrollBars = ScrollBars::kNone;                              // text box
  int value = 0, min = 0, max = 32767, smallChange = 1, largeChange = 1;  // scroll bars
  bool onFrame = false;   // scroll bar drawn on its form's bottom (horizontal) or right (vertical) frame line
  std::string container;  // name of the picture box this control sits in; "" = the form
};

// Colours and state a control needs while it draws.
struct DrawContext {
  bool focused = false;  // the control has the focus of the active window
  bool formActive = false;
  int accessKeyColor = kRed;      // screen setting 0
  const int* settings = nullptr;  // the 18 screen settings
};

class Control {
 public:
  Control(Form& form, ControlDesign design);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return design_.kind; }
  const std::string& Name() const { return design_.name; }
  int Index() const { return design_.index; }
  Form& Parent() const { return form_; }
  const ControlDesign& Design() const { return design_; }

  // Properties. Every getter and setter loads the form first.
  int Left();
  int Top();
  int Width();
  int Height();
  virtual void SetLeft(int v);
  virtual void SetTop(int v);
  virtual void SetWidth(int v);
  virtual void SetHeight(int v);
  void Move(int left, int top, int width, int height);
  bool Visible();
  void SetVisible(bool v);
  bool Enabled();
  void SetEnabled(bool v);
  int BackColor();
  virtual void SetBackColor(int c);  // out-of-range colours are ignored
  int ForeColor();
  void SetForeColor(int c);
  std::string Caption();
  void SetCaption(std::string c);
  std::string Tag();
  void SetTag(std::string t);
  // The encoding of the text the control shows (its caption, items or content): code page 437,
  // a byte a cell, unless set; a UTF-8 text is laid out into cells (ui/text_layout.h).
  charset::Encoding TextEncoding() const { return textEncoding_; }
  void SetTextEncoding(charset::Encoding encoding);
  int TabIndex();
  bool TabStop();
  void SetTabStop(bool v);

  // Gives this control the focus of its form.
  void SetFocus();
  // Asks for a repaint (drawing is retained; the screen follows after the current event).
  void Refresh();

  // Events.
  std::function<void()> onClick;
  std::function<void()> onDblClick;
  std::function<void()> onChange;
  std::function<void(int keyAscii)> onKeyPress;
  std::function<void(int keyCode, int shift)> onKeyUp;
  std::function<void(int button, int shift, float x, float y)> onMouseUp;

  // Hooks of the forms layer (not for program code)

  // Restores the design properties and empties the content: the start of every load.
  virtual void Reset();
  // Draws the whole control into `c`, whose (0, 0) is the control's top-left cell.
  virtual void Draw(const Canvas& c, const DrawContext& ctx) = 0;
  // Whether the control can hold the focus at all (labels cannot).
  virtual bool CanFocus() const { return true; }
  // Keys the control handles itself (list navigation, editing). Returns true when used.
  virtual bool HandleKey(const KeyEvent&) { return false; }
  // Text pasted while it has the focus (UTF-8, as the terminal sent it). Only a text field takes
  // it, as text: nothing pasted is a key. Returns true when taken.
  virtual bool HandlePaste(std::string_view /*text*/) { return false; }
  // Mouse input in the control's own cells (0, 0 = its top-left cell, frame included; a control
  // on a frame line counts from the first cell after the frame's corner).
  virtual void HandleMouse(const MouseEvent&) {}
  // The wheel over the control: true when the control scrolled itself.
  virtual bool HandleWheel(int /*steps*/, bool /*horizontal*/) { return false; }
  // Where the caret stands, in the control's cells, when it has the focus.
  virtual std::optional<std::pair<int, int>> Caret() const { return std::nullopt; }
  // Whether a click (press and release on the control) raises OnClick.
  virtual bool ClicksOnRelease() const { return true; }
  // Whether its access key presses it (raises OnClick) besides giving it the focus.
  virtual bool PressesOnAccessKey() const { return false; }
  // Whether its access key gives the focus to the next control in the tab order instead (a
  // control that cannot take the focus itself).
  virtual bool PassesAccessKeyOn() const { return false; }
  // Whether Enter presses it while it has the focus.
  virtual bool PressesOnEnter() const { return false; }
  // Whether Enter (anywhere in the form) or Escape presses it.
  virtual bool IsDefault() const { return false; }
  virtual bool IsCancel() const { return false; }
  // Lies beneath the windowed controls: drawn first, hit last.
  virtual bool Windowless() const { return false; }
  // The frame line the control is drawn on, or FrameLine::kNone when it lies among the controls.
  virtual FrameLine OnFrameLine() const { return FrameLine::kNone; }
  // The letter after "&" in the caption, upper-cased, or 0.
  char AccessKey() const;
  // The inner offset of a framed control: where its content (and its children) start.
  virtual int InnerInset() const { return 0; }

  // The state as the layer draws and routes with it, without loading the form.
  Rect Bounds() const { return {left_, top_, width_, height_}; }
  bool IsVisible() const { return visible_; }
  bool IsEnabled() const { return enabled_; }
  int TabOrder() const { return tabIndex_; }
  bool IsTabStop() const { return tabStop_; }
  // The picture box the control sits in, or nullptr for the form.
  Control* Container() const { return container_; }
  void SetContainer(Control* c) { container_ = c; }

 protected:
  void Load();        // loads the form if needed
  void Invalidate();  // marks the screen for repainting
  Application& App() const;
  // Called after the size changed (a picture box resizes its buffer, a list rescrolls).
  virtual void SizeChanged() {}

  Form& form_;
  ControlDesign design_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true;
  int backColor_ = kWhite, foreColor_ = kBlack;
  charset::Encoding textEncoding_ = charset::Encoding::kCp437;
  std::string caption_, tag_;
  int tabIndex_ = 0;
  bool tabStop_ = true;

 private:
  Control* container_ = nullptr;
};

// Draws a caption with its access key: the letter after "&" in `accessColor`, "&&" as "&". A
// UTF-8 caption is laid out in cells (ui/text_layout.h).
void DrawCaption(const Canvas& c, int x, int y, std::string_view caption, int fg, int bg, int accessColor, int maxWidth,
                 charset::Encoding encoding = charset::Encoding::kCp437);
// The visible length of a caption (without the "&" marks).
int CaptionLength(std::string_view caption);

}  // namespace ui
