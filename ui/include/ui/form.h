// SPDX-License-Identifier: MIT
#pragma once
// A form: a window with a frame, a title bar and its controls.
//
// A form loads at its first use: any property, method or control access loads it, which resets
// the form and all its controls to their design properties and raises OnLoad. It keeps its
// properties until it is unloaded. Show makes it visible (and runs a nested event loop when
// modal, returning when the form is hidden or unloaded); Hide takes it off the screen; Unload
// raises OnUnload, whose handler may cancel.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/cell_grid.h"
#include "ui/control.h"

namespace ui {

class Application;
class PictureBox;
class CommandButton;
class ScrollBar;
class ListBox;
class TextBox;
class Label;

// Normal, minimized to a title on the bottom row, or covering the whole screen.
enum class WindowState { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// The boxes of a title bar: [■] at the left; [↓] then [↑] towards the right corner.
enum class TitleButton { kNone, kClose, kMinimize, kMaximize };

struct FormDesign {
  std::string caption;
  int top = 0, left = 0, height = 10, width = 40;
  BorderStyle borderStyle = BorderStyle::kSizable;
  bool controlBox = true;  // the close box in the title bar
  bool minButton = true;
  bool maxButton = true;
  int backColor = kWhite, foreColor = kBlack;
  bool autoRedraw = false;
  WindowState windowState = WindowState::kNormal;
  std::string tag;
};

class Form {
 public:
  Form(Application& app, FormDesign design);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Application& App() const { return app_; }

  // Lifetime
  bool Loaded() const { return loaded_; }
  // Loads the form if it is not loaded: design properties, then OnLoad.
  void EnsureLoaded();
  // Shows the form on top of the others; modal: runs events until it is hidden or unloaded.
  void Show(bool modal = false);
  void Hide();
  // Raises OnUnload; unless cancelled, unloads. Returns false when cancelled.
  bool Unload();
  // What the close box and Alt+F4 do: an unload request.
  void RequestClose() { Unload(); }

  // Properties (each loads the form)
  int Left();
  int Top();
  int Width();
  int Height();
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void Move(int left, int top, int width, int height);
  std::string Caption();
  void SetCaption(std::string c);
  // The encoding of the caption: code page 437 unless set (a UTF-8 caption is laid out in cells).
  charset::Encoding CaptionEncoding() const { return captionEncoding_; }
  void SetCaptionEncoding(charset::Encoding encoding);
  bool Visible();
  void SetVisible(bool v);
  int BackColor();
  void SetBackColor(int c);
  int ForeColor();
  void SetForeColor(int c);
  std::string Tag();
  void SetTag(std::string t);
  ui::WindowState WindowState();
  void SetWindowState(ui::WindowState s);
  // A short text at the right end of the bottom frame line (the help window's place in its
  // topic), where the frame's horizontal bar stops short of it; "" = none. It shows only while
  // it leaves that bar kMinFrameBar cells.
  const std::string& FrameNote() const { return frameNote_; }
  void SetFrameNote(std::string note);
  static constexpr int kMinFrameBar = 5;
  ui::BorderStyle BorderStyle() const { return design_.borderStyle; }
  bool AutoRedraw() const { return design_.autoRedraw; }
  // Inner size: the size less the frame.
  int ScaleWidth();
  int ScaleHeight();
  Control* ActiveControl();

  // Controls

  // Controls in their order in the form (position 1 is Controls()[0]).
  const std::vector<std::unique_ptr<Control>>& Controls() {
    EnsureLoaded();
    return controls_;
  }
  Control* FindControl(std::string_view name, int index = -1);

  // Events
  std::function<void()> onLoad;
  std::function<void()> onResize;
  std::function<void(int& cancel)> onUnload;

  // For the forms layer

  // Where the form is on the screen now (maximized and minimized states included).
  Rect ScreenRect() const;
  bool Shown() const { return loaded_ && visible_; }
  // Counts loads, so a handler can tell that its form was unloaded (and maybe loaded again) meanwhile.
  unsigned LoadGeneration() const { return loadGeneration_; }
  bool IsModal() const { return modal_; }
  void SetModal(bool modal) { modal_ = modal; }
  // Taken off the screen with all forms (Application::HideAllForms), while keeping its state.
  bool ScreenHidden() const { return screenHidden_; }
  void SetScreenHidden(bool hidden) { screenHidden_ = hidden && visible_; }
  Control* Focused() const { return focused_; }
  void SetFocused(Control* c);
  // Moves the focus to the next (or previous) tab stop; false when there is no other.
  bool FocusNext(bool backward);
  // The control under a point given in inner cells (topmost first), or nullptr.
  Control* ControlAt(int x, int y);
  // The control's rectangle in inner cells of the form (containers included).
  Rect ControlRect(const Control& c) const;
  // The cells of frame line `line` between its corners that a frame bar takes: the bottom line's
  // stop short of the frame note.
  int FrameLineLength(FrameLine line) const;
  // The title-bar box under column `x` of the form's top line, as Draw lays the boxes out.
  TitleButton TitleButtonAt(int x) const;
  void Draw(CellGrid& grid, bool active, const int* settings);
  // The screen cell of the focused control's caret, if it shows one.
  std::optional<std::pair<int, int>> CaretCell() const;
  // Routes a key to the form: the window keys (close, restore, move, size, minimize, maximize),
  // then access keys, default and cancel buttons, Tab, the focused control.
  void HandleKey(const KeyEvent& k);
  // Moving or sizing from the keyboard (Ctrl+F7, Ctrl+F8): while it lasts, every key goes to
  // MoveByKey, which returns false when the key (Enter, Escape) ended it.
  bool MovingByKeys() const { return keyMove_ != KeyMove::kNone; }
  bool MoveByKey(const KeyEvent& k);
  // Pasted text (UTF-8): to the focused control, which takes it only if it is a text field.
  void Paste(std::string_view text);
  // The mouse: a press on the form, which may capture the mouse (a drag of the window, of its
  // frame or of a control begins), so that the drags and the release that follow come to it;
  // `doubleClick` says the press was the second of a double click. Then the wheel.
  void MousePress(const MouseEvent& m, bool doubleClick);
  bool HasMouseCapture() const;
  void MouseDrag(const MouseEvent& m);
  void MouseRelease(const MouseEvent& m);
  void MouseWheel(const MouseEvent& m);
  // The screen changed size from `oldWidth` x `oldHeight`: a maximized window follows it; a
  // normal window that was wholly on the old screen and no longer fits is moved onto the new one
  // (and a sizable one made no larger than it), and goes back to its place and size once the
  // screen holds them again.
  void ScreenResized(int oldWidth, int oldHeight);
  // Unloads whatever OnUnload answers: the end of the program.
  void UnloadNow();
  // Sets the outer rectangle as the user drags or sizes; raises OnResize when the size changes.
  void UserMoveResize(int left, int top, int width, int height);
  // The smallest window a user can size: the title bar's boxes and two rows.
  static constexpr int kMinUserWidth = 12;
  static constexpr int kMinUserHeight = 2;
  void Invalidate();

 protected:
  // Adds a control of the design's kind; called by a form's constructor, in the form's order.
  Control& AddControl(const ControlDesign& design);
  template <class T>
  T& Add(const ControlDesign& design) {
    return static_cast<T&>(AddControl(design));
  }

 private:
  struct MouseCapture;
  enum class KeyMove { kNone, kMove, kSize };
  int Inset() const { return design_.borderStyle != BorderStyle::kNone ? 1 : 0; }
  void RaiseResize();
  // A normal window whose title bar is off the screen (it does not fit, or the screen shrank)
  // is moved so that the title bar is on it again.
  void BringTitleBarOnScreen();
  // A normal window that fitted the old screen, fitted to the new one (ScreenResized).
  void FitOnScreen(int oldWidth, int oldHeight);
  void EnsureFocus();
  bool Focusable(const Control& c) const;
  bool WindowKey(const KeyEvent& k);
  void ControlKey(const KeyEvent& k);
  MouseEvent ToControlCells(const Control& c, const MouseEvent& m) const;
  void PressFrame(const MouseEvent& m, int lx, int ly);
  MouseCapture& Capture(const MouseEvent& m);
  void DrawFrame(CellGrid& grid, const Rect& r, bool active, const int* settings);
  // The cells the frame note takes on the bottom line (a blank either side), 0 when it does not show.
  int FrameNoteCells() const;
  void DrawMinimized(CellGrid& grid, const Rect& r, bool active, const int* settings);
  void PressButton(Control& c);
  void RaiseKeyEvents(Control& target, const KeyEvent& k);

  Application& app_;
  FormDesign design_;
  std::vector<std::unique_ptr<Control>> controls_;
  bool loaded_ = false;
  bool visible_ = false;
  bool modal_ = false;
  bool shownSinceLoad_ = false;
  // The normal-state rectangle, kept while minimized or maximized.
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  // Where a shrunk screen moved the window from (its place and size before), until it fits there
  // again or is placed anew.
  std::optional<Rect> unfitted_;
  std::string caption_, tag_, frameNote_;
  charset::Encoding captionEncoding_ = charset::Encoding::kCp437;
  int backColor_ = kWhite, foreColor_ = kBlack;
  ui::WindowState windowState_ = ui::WindowState::kNormal;
  Control* focused_ = nullptr;
  unsigned loadGeneration_ = 0;
  bool screenHidden_ = false;  // taken off the screen by HideAllForms
  KeyMove keyMove_ = KeyMove::kNone;
  std::unique_ptr<MouseCapture> capture_;  // what a mouse press on the form started
};

// Virtual key codes of the KeyUp event, as the forms layer numbers keys.
int KeyCodeOf(const KeyEvent& k);
// The character code of the KeyPress event, or -1 when the key types no character.
int KeyAsciiOf(const KeyEvent& k);

}  // namespace ui
