// SPDX-License-Identifier: MIT
#include "common/viewer_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/help.h"
#include "helpfile/format.h"
#include "helpfile/text_pattern.h"
#include "ui/application.h"
#include "ui/label.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_layout.h"
#include "zavo1/viewer1_config.h"
#include "zavo2/viewer2_config.h"

namespace testutil {
namespace {

// Reads the file in binary so that line ends arrive as stored. A file that cannot be opened reads
// as an empty string, so in Check a vanished help file shows up as one of 0 bytes.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Makes bytes readable in a failure message: printable ASCII stays, while quotes, backslashes and
// other bytes become hex escapes, so byte 17 prints as \x11. Just the first 80 bytes are shown,
// with "..." after them if there are more. The loop variable is unsigned so that a byte above 127
// is not sign-extended and still takes two hex digits.
std::string Quote(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes.substr(0, 80)) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  if (bytes.size() > 80) out += "...";
  return out + "\"";
}

}  // namespace

// The session works in a scratch directory of its own. The working directory belongs to the whole
// process, so the old one is saved first for the destructor to restore, and sessions whose lives
// overlap must end in the reverse order of their start.
ViewerSession::ViewerSession(int viewer, std::string_view fileBytes, int width, int height, engine::StartOptions start)
    : viewer_(viewer), scratch_(std::make_unique<TempDir>()), fileBytes_(fileBytes), start_(std::move(start)) {
  oldDir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(scratch_->path());
  dir_ = std::filesystem::current_path().string();  // as getcwd spells it
  {
    // The inner block closes the stream, and so flushes it, before Start runs the viewer on the
    // file.
    std::ofstream out(FilePath(), std::ios::binary);
    out.write(fileBytes_.data(), static_cast<std::streamsize>(fileBytes_.size()));
  }
  Start(width, height);
}

// Runs the viewer on a directory the caller already has. No scratch_ is made, so the destructor
// deletes nothing here, and the file's bytes are read before Start so that Check can compare with
// the state before the viewer ran.
ViewerSession::ViewerSession(InDirectoryTag, int viewer, const std::filesystem::path& dir, int width, int height)
    : viewer_(viewer) {
  oldDir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
  dir_ = std::filesystem::current_path().string();
  fileBytes_ = ReadAll(FilePath());
  Start(width, height);
}

std::unique_ptr<ViewerSession> ViewerSession::InDirectory(int viewer, const std::filesystem::path& dir, int width,
                                                          int height) {
  return std::unique_ptr<ViewerSession>(new ViewerSession(InDirectoryTag{}, viewer, dir, width, height));
}

// RunViewer hands its state and forms to the callback, and the session keeps plain pointers to
// them without owning them. They are meaningful while the program runs, which is why the queries
// below ask Running() before they follow either pointer. A viewer_ other than 1 selects the second
// viewer's configuration.
void ViewerSession::Start(int width, int height) {
  driver_ = std::make_unique<ui::HeadlessDriver>(width, height);
  const forms::ViewerConfig& config = viewer_ == 1 ? apps::Viewer1Config() : apps::Viewer2Config();
  driver_->Start([this, &config](ui::Application& app) {
    forms::RunViewer(app, config, start_, [this](engine::HelpState& s, forms::HelpForms& f) {
      state_ = &s;
      forms_ = &f;
    });
  });
}

// The order matters: the driver goes while the program's directory still exists, then the process
// steps out of that directory, and last the scratch directory is deleted. The error_code overload
// keeps a failed change of directory from throwing out of the destructor.
ViewerSession::~ViewerSession() {
  driver_.reset();
  std::error_code ec;
  std::filesystem::current_path(oldDir_, ec);
  scratch_.reset();
}

std::string ViewerSession::FilePath() const { return dir_ + (viewer_ == 1 ? "/ZAVO1.TXT" : "/ZAVO2.TXT"); }

bool ViewerSession::MainShown() {
  if (!Running()) return false;
  forms::FrmHelpMain& m = forms_->Main();
  return m.Shown() && state_->Session().IsOpen();
}

// A message box is recognised by elimination: it is an active form that is neither the main
// window, the utilities form nor the About window. A further kind of window added to the viewers
// would therefore count as a message box here until it is excluded too.
bool ViewerSession::MessageBoxActive() {
  if (!Running()) return false;
  ui::Form* a = driver_->App().ActiveForm();
  if (a == nullptr) return false;
  if (a == &forms_->Main() || a == &forms_->Utils()) return false;
  return forms_->AboutWindow() == nullptr || a != forms_->AboutWindow();
}

// Joins the captions of the active box's labels with line feeds, in the order of its controls;
// other controls, such as buttons, are passed over. The result is empty when no box is active.
std::string ViewerSession::MessageText() {
  std::string text;
  if (!MessageBoxActive()) return text;
  driver_->Call([&] {
    ui::Form* a = driver_->App().ActiveForm();
    for (const auto& c : a->Controls()) {
      if (dynamic_cast<ui::Label*>(c.get()) == nullptr) continue;
      if (!text.empty()) text += '\n';
      text += c->Caption();
    }
  });
  return text;
}

// Presses Enter until no box is active. The limit stops the loop when Enter does not close a box
// or each answer brings up another, so a result equal to `limit` can mean that one is still open.
// The result counts key presses, not distinct boxes.
int ViewerSession::DismissMessages(int limit) {
  int n = 0;
  while (n < limit && MessageBoxActive()) {
    Key(ui::Key::kEnter);
    ++n;
  }
  return n;
}

// The utilities form must be loaded and active, and its caption must be "Copy"; the caption is
// what tells this dialog from the form's other uses.
bool ViewerSession::CopyDialogActive() {
  if (!Running()) return false;
  forms::FrmHelpUtils& u = forms_->Utils();
  if (!u.Loaded() || driver_->App().ActiveForm() != &u) return false;
  bool copy = false;
  driver_->Call([&] { copy = u.Caption() == "Copy"; });
  return copy;
}

// Whether the Copy dialog is active has to be asked before the event is delivered, because the
// event itself may close it. exportedSeen_ is the number of clipboard exports already accounted
// for: with 2 seen and 3 recorded, this event caused the third. The first problem is kept and
// later ones do not overwrite it; Check reports it.
void ViewerSession::Send(ui::InputEvent ev) {
  bool wasCopy = CopyDialogActive();
  driver_->Send(std::move(ev));
  const auto& exported = driver_->Backend().exported;
  if (exported.size() > exportedSeen_) {
    if (!wasCopy && clipboardProblem_.empty())
      clipboardProblem_ = "the terminal's clipboard was set from outside the Copy dialog: " + Quote(exported.back());
    exportedSeen_ = exported.size();
  }
}

// The clock is read once, so the release is stamped exactly 10 after its press.
void ViewerSession::Click(int x, int y, int button) {
  std::int64_t clock = Tick();
  Send(ui::MouseEvent{ui::MouseAction::kPress, button, x, y, ui::kModNone, clock});
  Send(ui::MouseEvent{ui::MouseAction::kRelease, button, x, y, ui::kModNone, clock + 10});
}

// Rows count from 0, and one outside the page gives an empty string.
std::string ViewerSession::PageRow(int row) {
  std::string bytes;
  driver_->Call([&] {
    const ui::CellGrid& g = forms_->Main().pctBackground().Buffer();
    if (row >= 0 && row < g.Height()) bytes = g.RowBytes(row);
  });
  return bytes;
}

// Turns a page cell, counted from 0, into a screen cell: window origin, 1 for the window's frame,
// the page's place in the window, its inner inset, then the cell. With the window at x 10, the
// page at 0 and no inset, column 3 is screen column 14. The position is worked out inside Call,
// and the click is sent after Call has returned.
void ViewerSession::ClickPage(int col, int row) {
  int x = 0, y = 0;
  driver_->Call([&] {
    forms::FrmHelpMain& m = forms_->Main();
    ui::PictureBox& page = m.pctBackground();
    ui::Rect fr = m.ScreenRect();
    ui::Rect pr = m.ControlRect(page);
    x = fr.x + 1 + pr.x + page.InnerInset() + col;
    y = fr.y + 1 + pr.y + page.InnerInset() + row;
  });
  Click(x, y);
}

std::pair<int, int> ViewerSession::PageSize() {
  std::pair<int, int> size;
  driver_->Call([&] {
    ui::PictureBox& page = forms_->Main().pctBackground();
    size = {page.ScaleWidth(), page.ScaleHeight()};
  });
  return size;
}

// Lines are numbered from 1, so entry 0 is skipped. Each line gets a carriage return, the last one
// too: lines "a" and "b" give "a\rb\r". The program must be running, since state_ is followed
// without asking.
std::string ViewerSession::TopicText() {
  std::string text;
  const engine::TopicLines lines = state_->Session().Lines();
  for (std::size_t i = 1; i < lines.size(); ++i) (text += lines[i]) += '\r';
  return text;
}

// Works out from the session what the page should show and compares it in stages: sizes and
// position, the page's cells, the scroll bars, then the screen. Later stages rely on the earlier
// ones, so the first mismatch ends the check. A return inside the lambda leaves just the lambda,
// which is why the text travels out through `problem`; empty means no mismatch.
std::string ViewerSession::CheckPage() {
  std::string problem;
  driver_->Call([&] {
    const engine::HelpSession& s = state_->Session();
    const int linkColor = state_->Options().LinkColor;
    forms::FrmHelpMain& m = forms_->Main();
    ui::PictureBox& page = m.pctBackground();
    const ui::CellGrid& g = page.Buffer();
    const int W = g.Width(), H = g.Height();
    const int fore = page.ForeColor(), back = page.BackColor();
    const std::int32_t L = s.LineCount();
    std::ostringstream why;
    if (W != page.ScaleWidth() || H != page.ScaleHeight()) {
      why << "page buffer " << W << "x" << H << " but ScaleWidth x ScaleHeight " << page.ScaleWidth() << "x"
          << page.ScaleHeight();
      problem = why.str();
      return;
    }
    // The page shows the topic's rows: its lines, or the rows they take when they are wrapped.
    const std::int32_t rows = s.RowCount();
    // Both positions count from 1. A topic without rows is excused from the upper bound, as no
    // TopLine could satisfy it.
    if (s.TopLine() < 1 || s.LeftCol() < 1 || (rows > 0 && s.TopLine() > rows)) {
      why << "TopLine " << s.TopLine() << ", LeftCol " << s.LeftCol() << " with " << rows << " rows of " << L
          << " lines";
      problem = why.str();
      return;
    }
    // The selected link's cells: a run in each row of the link's line, from the link's first
    // column the row shows.
    const bool linkShows = s.LinkLine() > 0 && s.LinkLine() <= L;
    // LinkCol counts bytes of the line, while the page counts cells, so the column is converted
    // before it is compared with page positions.
    const std::int64_t linkFrom = linkShows ? s.CellColumn(s.LinkLine(), s.LinkCol()) : std::int64_t{s.LinkCol()};
    // A UTF-8 topic's line is laid out into cells: the page's cells are that layout's.
    const bool cells = s.Encoding() == charset::Encoding::kUtf8;
    charset::TextLayoutOptions layout;
    layout.tabStop = static_cast<int>(helpfile::kTabStop);
    layout.linkMarkers = true;
    std::vector<ui::Cell> laidOut;
    for (int y = 0; y < H && problem.empty(); ++y) {
      // With TopLine 5, page row 2 shows display row 7. Rows past the topic's end have no line and
      // are expected to be blank.
      const std::int64_t r = std::int64_t{s.TopLine()} + y;
      const engine::DisplayRow shown = r <= rows ? s.Row(static_cast<std::int32_t>(r)) : engine::DisplayRow{};
      const std::int64_t n = shown.line;
      const std::optional<std::string_view> line =
          r <= rows ? std::optional(s.Lines()[static_cast<std::size_t>(n)]) : std::nullopt;
      // The cells of the page's row that show the line: a wrapped row ends before the page does.
      const int rowCells = std::min(W, shown.cells);
      // A row that does not show the link's line gets -1, so any link colour found in it is
      // reported.
      const int linkRow = linkShows && n == s.LinkLine() ? y : -1;
      // A link at cell column 12 in a row that begins at column 5 starts at page column 7. One
      // that begins left of the shown part is clamped to 0, where its visible remainder starts.
      const std::int64_t linkStart = std::max<std::int64_t>(0, linkFrom - shown.col);
      int runEnd = -1;  // one past the last link-coloured cell seen in this row
      if (cells) {
        ui::LayOutUtf8(line.value_or(std::string_view()), shown.col - 1, rowCells, layout, fore, back, laidOut);
        // The layout covers the row's own cells; the rest of the page's width is filled with
        // blanks in the page's colours, so that the loop below can index laidOut up to W - 1.
        laidOut.resize(static_cast<std::size_t>(W),
                       ui::Cell{' ', static_cast<std::uint8_t>(fore & 15), static_cast<std::uint8_t>(back & 15)});
      }
      // The find bar's matches in this row, painted in their own colours: page columns from, to.
      std::vector<std::pair<std::int64_t, std::int64_t>> matched;
      if (s.FindPattern() != nullptr && line) {
        std::vector<helpfile::TextSpan> spans;
        s.MatchesInLine(static_cast<std::int32_t>(n), spans);
        for (const helpfile::TextSpan& span : spans) {
          // A span counts bytes from 0 and columns count from 1, hence the + 1. A span at 4 of
          // length 3 becomes columns 5 to 8, and in a row that begins at column 1 page columns 4
          // to 7, the end excluded. For UTF-8 both ends are then converted from bytes to cells.
          std::int64_t from = static_cast<std::int64_t>(span.pos) + 1;
          std::int64_t to = static_cast<std::int64_t>(span.pos + span.len) + 1;
          if (cells) {
            from = s.CellColumn(static_cast<std::int32_t>(n), from);
            to = s.CellColumn(static_cast<std::int32_t>(n), to);
          }
          matched.emplace_back(from - shown.col, std::min<std::int64_t>(to - shown.col, rowCells));
        }
      }
      auto inMatch = [&](int x) {
        for (const auto& [from, to] : matched)
          if (x >= from && x < to) return true;
        return false;
      };
      const engine::DisplayOptions& colours = state_->Options();
      for (int x = 0; x < W; ++x) {
        const ui::Cell& c = g.At(x, y);
        // A cell in a match's range is treated as a match only if it has one of the two match
        // backgrounds; otherwise it goes through the ordinary checks below.
        if (inMatch(x) && (c.bg == colours.matchBack || c.bg == colours.currentMatchBack)) {
          // A match's colours replace the page's and the link's; its characters are the line's.
          std::size_t at = static_cast<std::size_t>(shown.col - 1) + static_cast<std::size_t>(x);
          std::uint8_t want = line && x < rowCells && at < line->size() ? static_cast<std::uint8_t>((*line)[at]) : ' ';
          if (cells) want = laidOut[static_cast<std::size_t>(x)].ch;
          if (c.ch != want) {
            why << "page cell (" << x << "," << y << ") in a find match shows byte " << int{c.ch} << ", not "
                << int{want};
            break;
          }
          if (c.fg == colours.currentMatchFore || c.fg == colours.matchFore || c.fg == linkColor) continue;
          why << "page cell (" << x << "," << y << ") in a find match has colour " << int{c.fg};
          break;
        }
        // `at` is the byte's index from 0: a row starting at column 5 has byte 6 at x 2. Past the
        // row's cells or the line's end a space is expected. For UTF-8 a byte is not a cell, so
        // the laid-out cell replaces this value.
        std::size_t at = static_cast<std::size_t>(shown.col - 1) + static_cast<std::size_t>(x);
        std::uint8_t want = line && x < rowCells && at < line->size() ? static_cast<std::uint8_t>((*line)[at]) : ' ';
        if (cells) {
          const ui::Cell& w = laidOut[static_cast<std::size_t>(x)];
          want = w.ch;
          if (c.cp != w.cp || c.part != w.part || c.marks != w.marks) {
            why << "page cell (" << x << "," << y << ") shows U+" << std::hex << static_cast<std::uint32_t>(c.cp)
                << ", line " << std::dec << n << " lays out U+" << std::hex << static_cast<std::uint32_t>(w.cp)
                << std::dec << " there";
            break;
          }
        }
        if (c.bg != back) {
          why << "page cell (" << x << "," << y << ") has background " << int{c.bg} << ", not " << back;
        } else if (c.fg != fore && fore != linkColor) {
          // The highlight must be one unbroken run that begins at linkStart. If that is 7, the
          // first link-coloured cell must be at 7, which sets runEnd to 8; were the next one at
          // 10, a gap at column 8 would be reported. This needs a link colour different from the
          // text's, as otherwise the two cannot be told apart.
          if (c.fg != linkColor) {
            why << "page cell (" << x << "," << y << ") has colour " << int{c.fg};
          } else if (y != linkRow) {
            why << "link colour in page row " << y << " (link line " << s.LinkLine() << ", top " << s.TopLine() << ")";
          } else if (runEnd < 0 && x != linkStart) {
            why << "the link's highlight starts at page column " << x << ", not " << linkStart;
          } else if (runEnd >= 0 && runEnd != x) {
            why << "the link's highlight in row " << y << " has a gap at column " << runEnd;
          } else {
            runEnd = x + 1;
          }
        } else if (c.ch != want) {
          why << "page cell (" << x << "," << y << ") shows byte " << int{c.ch} << ", line " << n << " has "
              << int{want} << " there (top " << s.TopLine() << ", left " << s.LeftCol() << "), line "
              << (line ? Quote(*line) : std::string("none"));
        }
        if (!why.str().empty()) break;
      }
      problem = why.str();
    }
    if (!problem.empty()) return;
    // The scroll bars mirror the position, over the range the topic and the page give. A page
    // without a row of text (viewer 1's framed page in a window four rows high) shows no line, and
    // its vertical bar reaches one past the last line, where nothing is painted; that is all.
    ui::ScrollBar& v = m.vscHelp();
    ui::ScrollBar& h = m.hscHelp();
    if (H == 0) return;
    if (v.Value() != s.TopLine() || h.Value() != s.LeftCol()) {
      why << "scroll bars at " << v.Value() << "/" << h.Value() << " but TopLine/LeftCol " << s.TopLine() << "/"
          << s.LeftCol();
      problem = why.str();
      return;
    }
    // The find bar over the page's last row leaves a row less for the text: the page scrolls
    // one row further, so that the topic's last line can show above it.
    const int textRows = H - (m.picFind().Visible() ? 1 : 0);
    // The bar's last value puts the final row at the bottom of the text area: 30 rows on 20 text
    // rows give 11, and 12 when the find bar takes one of them. A topic that fits gives 1.
    const int vMax = std::max(rows - textRows + 1, 1);
    // Wrapped rows leave nothing to scroll sideways, so the range shrinks to 1. Otherwise a
    // longest line of 100 on a page 78 wide gives 23.
    const int hMax = s.Wrapping() ? 1 : std::max(s.MaxLineLen() - W + 1, 1);
    if (v.Max() != vMax || h.Max() != hMax) {
      why << "scroll bar ranges " << v.Max() << "/" << h.Max() << ", the topic and page give " << vMax << "/" << hMax
          << " (" << L << " lines of up to " << s.MaxLineLen() << ", page " << W << "x" << H << ")";
      problem = why.str();
      return;
    }
    // Where no other window covers the main window, the screen shows the page's cells.
    ui::Application& app = driver_->App();
    if (m.WindowState() == ui::WindowState::kMinimized || app.FormsHidden()) return;
    const ui::Rect fr = m.ScreenRect();
    for (ui::Form* other : app.ZOrder())
      if (other != &m && other->Shown()) {
        const ui::Rect o = other->ScreenRect();
        // Rectangles that merely touch do not overlap. Any real overlap ends the check without a
        // problem, rather than working out which cells stay visible.
        if (o.x < fr.x + fr.w && fr.x < o.x + o.w && o.y < fr.y + fr.h && fr.y < o.y + o.h) return;
      }
    const ui::Rect pr = m.ControlRect(page);
    const int x0 = fr.x + 1 + pr.x + page.InnerInset(), y0 = fr.y + 1 + pr.y + page.InnerInset();
    const ui::CellGrid& screen = driver_->Backend().Grid();
    // Other controls of the window laid over the page (the find bar over its last row) cover it
    // where they are shown.
    std::vector<ui::Rect> over;
    for (const auto& c : m.Controls()) {
      // Controls inside a container are skipped, since the rectangle of the container itself is
      // what is recorded.
      if (c.get() == &page || !c->IsVisible() || c->Container() != nullptr) continue;
      const ui::Rect r = m.ControlRect(*c);
      over.push_back({fr.x + 1 + r.x, fr.y + 1 + r.y, r.w, r.h});
    }
    auto covered = [&](int sx, int sy) {
      for (const ui::Rect& r : over)
        if (sx >= r.x && sx < r.x + r.w && sy >= r.y && sy < r.y + r.h) return true;
      return false;
    };
    // Only the part of the page inside the window's frame and on the screen can show.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int sx = x0 + x, sy = y0 + y;
        // The frame takes one cell on each side: a window at x 0 and 80 wide has its inside at
        // columns 1 to 78.
        if (sx <= fr.x || sy <= fr.y || sx >= fr.x + fr.w - 1 || sy >= fr.y + fr.h - 1) continue;
        if (!screen.InBounds(sx, sy) || covered(sx, sy)) continue;
        // Whole cells are compared but the message names just their bytes, so two equal bytes in
        // it mean that the cells differ in something else, such as a colour.
        if (!(screen.At(sx, sy) == g.At(x, y))) {
          why << "screen cell (" << sx << "," << sy << ") is not page cell (" << x << "," << y << "): byte "
              << int{screen.At(sx, sy).ch} << " for " << int{g.At(x, y).ch};
          problem = why.str();
          return;
        }
      }
  });
  return problem;
}

// Returns the first broken rule, or an empty string. The clipboard and the file are looked at
// before Running() is asked, so they are still checked after the program has ended; what follows
// needs its live state.
std::string ViewerSession::Check() {
  if (!clipboardProblem_.empty()) return clipboardProblem_;
  // Under a message box the page may be between two states (a topic half read when its message
  // came); the checks of the page wait until it is answered.
  const bool settled = !MessageBoxActive();
  // The contents are compared, not just the length, so an edit that keeps the length is caught
  // too, although the message then gives an unchanged size.
  if (!fileMayChange_) {
    std::string now = ReadAll(FilePath());
    if (now != fileBytes_) return "the help file was changed: " + std::to_string(now.size()) + " bytes now";
  }
  if (!Running()) return "";
  std::string problem;
  driver_->Call([&] {
    ui::Application& app = driver_->App();
    const engine::HelpSession& s = state_->Session();
    if (app.LoadedFormCount() == 0) {
      problem = "no window is loaded but the program goes on";
      return;
    }
    if (!app.FormsHidden()) {
      bool any = false;
      for (ui::Form* f : app.ZOrder()) any = any || f->Shown();
      if (!any) problem = "the program waits for input with no window on the screen";
    }
    const ui::CellGrid& screen = driver_->Backend().Grid();
    ui::HeadlessBackend& b = driver_->Backend();
    if (problem.empty() && (screen.Width() != b.Width() || screen.Height() != b.Height()))
      problem = "the screen sent is " + std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()) +
                ", the terminal " + std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    if (problem.empty() && (s.HistoryCount() < 0 || s.HistoryCount() > engine::kHistoryMax))
      problem = "HistoryCount " + std::to_string(s.HistoryCount());
    if (problem.empty() && s.IsOpen()) {
      // History entries count from 1, and Find gives 0 for a name the file's index does not have.
      for (int i = 1; i <= s.HistoryCount() && problem.empty(); ++i)
        if (s.Index().Find(s.History(i)) == 0)
          problem = "history entry " + std::to_string(i) + " " + Quote(s.History(i)) + " is no topic of the file";
    }
    if (problem.empty() && settled && s.LinkLine() != 0 && s.IsOpen() && forms_->Main().Shown()) {
      const std::int32_t L = s.LineCount();
      // LinkCol counts from 1 and the marker is the byte just before the link: for LinkCol 5 that
      // is index 3. The tests run in this order so that the line number, the column's lower bound
      // and the line's length are settled before that byte is read.
      if (s.LinkLine() < 0 || s.LinkLine() > L || s.LinkCol() < 2 ||
          static_cast<std::size_t>(s.LinkCol() - 1) > s.Lines()[static_cast<std::size_t>(s.LinkLine())].size() ||
          s.Lines()[static_cast<std::size_t>(s.LinkLine())][static_cast<std::size_t>(s.LinkCol() - 2)] != '\x11')
        problem = "the selected link (line " + std::to_string(s.LinkLine()) + ", column " +
                  std::to_string(s.LinkCol()) + ") is not after a link marker";
    }
  });
  if (!problem.empty()) return problem;
  // The page is checked last and outside the lambda above, because CheckPage makes a Call of its
  // own.
  if (settled && MainShown()) return CheckPage();
  return "";
}

}  // namespace testutil
