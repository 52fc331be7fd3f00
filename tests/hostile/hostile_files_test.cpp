// SPDX-License-Identifier: MIT
// Help files a careless or hostile author can write, each through the whole viewer: what the
// user sees, and the session's checks (the page is the topic, the scroll bars follow it, nothing
// reaches the clipboard or the file) after every step.

#include <string>
#include <vector>

#include "engine/help.h"
#include "hostile_help.h"
#include "ui/cp437.h"

namespace hostile {
namespace {

using testutil::ViewerSession;

// The lambda writes into the local c by reference, so this relies on Call having run it to its end
// before it returns.
std::string Caption(ViewerSession& v) {
  std::string c;
  v.Call([&] { c = v.Forms().Main().Caption(); });
  return c;
}

TEST(HostileFiles, MarkersOnlyShowTheFirstTopicAfterTheMessage) {
  // Each marker's next line is its name, so this is two empty topics named like markers.
  ViewerSession v(2, HelpFile({".TOPIC:", ".TOPIC:", ".TOPIC:", ".TOPIC:  "}));
  EXPECT_EQ(v.MessageText(), "Help topic 'Contents' not found.");
  v.DismissMessages();
  ASSERT_TRUE(v.MainShown());
  EXPECT_EQ(Caption(v), "Help: .TOPIC:");
  // Entry 0 of the index holds no topic: numbering starts at 1, so two topics make a size of 3.
  // The four lines pair up as marker and name, marker and name, which leaves neither topic a body
  // line.
  EXPECT_EQ(v.State().Session().Index().TopicNames.size(), 3u);
  EXPECT_EQ(v.State().Session().LineCount(), 0);
  EXPECT_EQ(Trimmed(v.PageRow(0)), "");
  v.Key(ui::Key::kTab);
  v.Click(20, 8);
  v.Key(ui::Key::kEnd, ui::kCtrl);
  EXPECT_SOUND(v, "Tab, a click and Ctrl+End on an empty topic");
  // The Copy dialog opens even when there are no lines. Accepting it has to leave the clipboard
  // empty, without so much as a lone line end.
  v.Char('p');
  ASSERT_TRUE(v.CopyDialogActive());
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(v.Driver().Clipboard(), "");
  EXPECT_SOUND(v, "Copy of an empty topic");
}

TEST(HostileFiles, AMarkerOnTheLastLineIsAnEmptyTopicThatCannotBeShown) {
  // The last marker is appended without a line end, so no line follows that could be its name. It
  // is still indexed, as entry 2 with an empty name and no lines.
  ViewerSession v(2, HelpFile({".TOPIC:", "Contents", "body"}) + ".TOPIC:");
  ASSERT_TRUE(v.MainShown());
  ASSERT_EQ(v.State().Session().Index().TopicNames.size(), 3u);
  EXPECT_EQ(v.State().Session().Index().TopicNames[2], "");
  EXPECT_EQ(v.State().Session().Index().Topics[2].LineCount, 0);
  // The search list offers it (first, sorted before every name); choosing it is choosing
  // nothing, and asking for it is refused.
  v.Char('s');
  v.Key(ui::Key::kEnter);
  EXPECT_FALSE(v.MessageBoxActive());
  EXPECT_EQ(Caption(v), "Help: Contents");
  // The count of 1 is the Contents topic shown at the start. A second entry here would mean that
  // the empty choice had been treated as showing a topic.
  EXPECT_EQ(v.State().Session().HistoryCount(), 1);
  // Asking for the same empty name directly does give a message, unlike choosing it in the list,
  // and the page must stay on Contents.
  v.Call([&] { engine::HelpShowTopic(v.State(), v.State().Session().Index().TopicNames[2]); });
  EXPECT_EQ(v.MessageText(), "A Help topic must be supplied");
  v.DismissMessages();
  EXPECT_EQ(Caption(v), "Help: Contents");
  EXPECT_EQ(Trimmed(v.PageRow(0)), "body");
  EXPECT_SOUND(v, "choosing the empty name");
}

TEST(HostileFiles, LinesBeforeTheFirstMarkerOnlyAreNoHelpFile) {
  // Each line fails to be a marker for a different reason: plain text, lower case, a space before
  // the dot, and text after the colon. Without a single marker there is nothing to show, so the
  // program ends once the message is dismissed.
  ViewerSession v(2, HelpFile({"Some text", ".topic:", " .TOPIC:", ".TOPIC: Contents"}));
  EXPECT_EQ(v.MessageText(), "ZAVO2.TXT is not a valid Help file.");
  v.DismissMessages();
  EXPECT_TRUE(v.Driver().WaitFinished());
}

TEST(HostileFiles, ATenMegabyteLineScrollsToItsEndAndItsLinkIsReached) {
  // The literals are split after \x11 because a hex escape takes in every hex digit that follows,
  // and the C of Contents and the E of End are such digits. The line is 17 + 10,000,000 + 6 =
  // 10,000,023 characters long.
  const std::string wide =
      "Start \x11"
      "Contents\x10 " +
      std::string(10'000'000, 'x') +
      " \x11"
      "End\x10";
  ViewerSession v(2, HelpFile({".TOPIC:", "Contents", wide, "short", ".TOPIC:", "End", "the end"}));
  ASSERT_TRUE(v.MainShown());
  const auto [W, H] = v.PageSize();
  EXPECT_EQ(v.State().Session().MaxLineLen(), static_cast<std::int32_t>(wide.size()));
  v.Key(ui::Key::kEnd);
  // The last six cells are the space, the start marker, the three letters of End and the end
  // marker.
  EXPECT_EQ(v.PageRow(0).substr(static_cast<size_t>(W) - 6),
            " \x11"
            "End\x10");
  // Columns count from 1, and the line's last character sits in the page's last column. With W at
  // 80, LeftCol would be 10,000,023 - 80 + 1 = 9,999,944, and the page would show columns
  // 9,999,944 to 10,000,023.
  EXPECT_EQ(v.State().Session().LeftCol(), static_cast<std::int32_t>(wide.size()) - W + 1);
  EXPECT_SOUND(v, "End on the wide line");
  v.Key(ui::Key::kHome);
  EXPECT_EQ(Trimmed(v.PageRow(1)), "short");
  // Tab twice: the second link, 10 MB to the right, with its end marker in the last column.
  v.Key(ui::Key::kTab);
  v.Key(ui::Key::kTab);
  EXPECT_EQ(v.State().Session().LinkText(), "End");
  EXPECT_EQ(v.PageRow(0).substr(static_cast<size_t>(W) - 5),
            "\x11"
            "End\x10");
  EXPECT_SOUND(v, "Tab to the far link");
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(Caption(v), "Help: End");
  (void)H;
}

TEST(HostileFiles, ATopicOfAMillionLinesScrollsToItsLastLine) {
  std::string file = ".TOPIC:\r\nContents\r\n";
  for (int i = 1; i <= 1'000'000; ++i) file += "Line " + std::to_string(i) + "\r\n";
  ViewerSession v(2, file);
  ASSERT_TRUE(v.MainShown());
  ASSERT_EQ(v.State().Session().LineCount(), 1'000'000);
  const auto [W, H] = v.PageSize();
  v.Key(ui::Key::kEnd, ui::kCtrl);
  EXPECT_EQ(Trimmed(v.PageRow(H - 1)), "Line 1000000");
  EXPECT_EQ(v.State().Session().TopLine(), 1'000'000 - H + 1);
  EXPECT_SOUND(v, "Ctrl+End");
  v.Key(ui::Key::kPageUp);
  // Page Up moves by a full page with no line repeated: the bottom row now shows the line just
  // above the former top line, 999,980 if H were 20.
  EXPECT_EQ(Trimmed(v.PageRow(H - 1)), "Line " + std::to_string(1'000'000 - H));
  v.Key(ui::Key::kHome, ui::kCtrl);
  EXPECT_EQ(Trimmed(v.PageRow(0)), "Line 1");
  EXPECT_SOUND(v, "Ctrl+Home");
  (void)W;
}

TEST(HostileFiles, NulBytesAreCellsLikeAnyOther) {
  // The lengths are passed explicitly because a string built from the bare literal would stop at
  // its first NUL. They count the NULs: 6 for the body, and 3 + 1 + 5 = 9 for the name.
  const std::string body("A\0B\0\0C", 6);
  const std::string name("Con\0tents", 9);
  ViewerSession v(2,
                  HelpFile({".TOPIC:", name, "x", ".TOPIC:", "Contents", body, std::string("\x11") + name + "\x10"}));
  ASSERT_TRUE(v.MainShown());
  EXPECT_EQ(v.PageRow(0).substr(0, 6), body);
  v.Key(ui::Key::kTab);
  EXPECT_EQ(v.State().Session().LinkText(), name);
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(Caption(v), "Help: " + name);
  EXPECT_EQ(Trimmed(v.PageRow(0)), "x");
  EXPECT_SOUND(v, "following a link with NUL bytes in its name");
  // Back returns to Contents first, so the copy takes the body with its NULs and the link line.
  // Each copied line ends in a CR alone, and the link keeps its marker bytes.
  v.Char('b');
  v.Char('p');
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(v.Driver().Clipboard(), body + "\r\x11" + name + "\x10\r");
}

TEST(HostileFiles, ByteTwentySixEndsTheFile) {
  // The literal is split after \x1a because the d of dropped would be read as another digit of the
  // escape. Byte 26 cuts its own line short, yet the part before it still counts as a line of the
  // topic.
  ViewerSession v(2,
                  ".TOPIC:\r\nContents\r\nkept\x1a"
                  "dropped\r\n.TOPIC:\r\nHidden\r\nnever\r\n");
  ASSERT_TRUE(v.MainShown());
  EXPECT_EQ(v.State().Session().Index().TopicNames.size(), 2u);
  EXPECT_EQ(Trimmed(v.PageRow(0)), "kept");
  EXPECT_EQ(Trimmed(v.PageRow(1)), "");
  v.Call([&] { engine::HelpShowTopic(v.State(), "Hidden"); });
  EXPECT_EQ(v.MessageText(), "Help topic 'Hidden' not found.");
  v.DismissMessages();
  EXPECT_SOUND(v, "the topic after byte 26");
}

TEST(HostileFiles, LoneCrLoneLfAndMixedLineEndsEachEndALine) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> body;
  };
  // CR LF together is one line end; any other CR or LF is one by itself. So LF CR after "one"
  // leaves an empty line before "two", and in CR CR LF the first CR ends the name while the pair
  // ends an empty line. A line end at the very end of the file adds no further line.
  const Case cases[] = {
      {"lone CR", ".TOPIC:\rContents\rone\rtwo\r\rfour", {"one", "two", "", "four"}},
      {"lone LF", ".TOPIC:\nContents\none\ntwo\n\nfour\n", {"one", "two", "", "four"}},
      {"mixed", ".TOPIC:\r\nContents\none\r\ntwo\r\n\rfour\r", {"one", "two", "", "four"}},
      {"LF CR is two ends", ".TOPIC:\r\nContents\none\n\rtwo\r\n", {"one", "", "two"}},
      {"CR CR LF", ".TOPIC:\r\nContents\r\r\nend", {"", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerSession v(2, c.file);
    ASSERT_TRUE(v.MainShown()) << v.MessageText();
    // The count is checked as well as the rows, since the loop below looks only at the expected
    // rows and would miss a surplus line after them.
    EXPECT_EQ(v.State().Session().LineCount(), static_cast<std::int32_t>(c.body.size()));
    for (size_t i = 0; i < c.body.size(); ++i) EXPECT_EQ(Trimmed(v.PageRow(static_cast<int>(i))), c.body[i]);
    EXPECT_SOUND(v, c.what);
  }
}

// zavocheck tells the author that a file without Contents starts with its first topic, also when
// that topic's name is empty: the viewers do, and Back comes to it again.
TEST(HostileFiles, WithoutContentsAnUnnamedFirstTopicIsShownAfterTheMessage) {
  // LF then CR: two line ends, so the name line is empty and "Contents" is a body line.
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    ViewerSession v(viewer, ".TOPIC:\n\rContents\none \x11Other\x10\r\n.TOPIC:\r\nOther\r\nx\r\n");
    EXPECT_EQ(v.MessageText(), viewer == 1 ? "ZAVO1 topic 'Contents' not found." : "Help topic 'Contents' not found.");
    v.DismissMessages();
    ASSERT_TRUE(v.MainShown());
    EXPECT_EQ(v.State().Session().HistoryCount(), 1);
    EXPECT_EQ(Trimmed(v.PageRow(0)), "Contents");
    if (viewer == 1) v.Char('o', ui::kAlt);  // the About window's OK
    v.Key(ui::Key::kTab);
    v.Key(ui::Key::kEnter);
    EXPECT_EQ(Trimmed(v.PageRow(0)), "x");
    v.Char('b');
    EXPECT_FALSE(v.MessageBoxActive()) << v.MessageText();
    EXPECT_EQ(Trimmed(v.PageRow(0)), "Contents");
    EXPECT_EQ(Trimmed(v.PageRow(1)).substr(0, 3), "one");
  }
}

TEST(HostileFiles, AStartMarkerWithoutEndMarkerIsReportedAndNothingChanges) {
  ViewerSession v(2, HelpFile({".TOPIC:", "Contents",
                               "a \x11"
                               "broken link",
                               "and more"}));
  ASSERT_TRUE(v.MainShown());
  v.Key(ui::Key::kTab);
  EXPECT_EQ(v.MessageText(), "No topic end marker found.");
  v.DismissMessages();
  // A LinkLine of 0 means that no link is selected: the failed Tab must not leave a half-made
  // selection behind.
  EXPECT_EQ(v.State().Session().LinkLine(), 0);
  EXPECT_SOUND(v, "Tab to a broken link");
  v.Key(ui::Key::kTab, ui::kShift);
  EXPECT_EQ(v.MessageText(), "No topic end marker found.");
  v.DismissMessages();
  // A click on it finds no end marker in the line: nothing is followed.
  const int x = 4;
  // Page columns count from 0 in ClickPage, so 4 is the "r" of "broken", two cells right of the
  // start marker. Unlike Tab, the click gives no message.
  v.ClickPage(x, 0);
  EXPECT_FALSE(v.MessageBoxActive());
  EXPECT_EQ(v.State().Session().LinkText(), "");
  EXPECT_EQ(Caption(v), "Help: Contents");
  EXPECT_SOUND(v, "a click on a broken link");
}

// An empty link and a ◄ with no ► after it are reported each time Tab reaches them, and the
// next Tab goes on past them, so that every link after them is in reach of the keyboard.
TEST(HostileFiles, TabGoesOnPastAnEmptyLinkAndAMarkerWithoutEnd) {
  ViewerSession v(2, HelpFile({".TOPIC:", "Contents",
                               "\x11"
                               "A\x10 \x11\x10 \x11"
                               "B\x10",
                               "broken \x11no end",
                               "\x11"
                               "C\x10",
                               ".TOPIC:", "A", "a", ".TOPIC:", "B", "b", ".TOPIC:", "C", "c"}));
  ASSERT_TRUE(v.MainShown());
  // What one Tab (or Shift+Tab) came to: the message, or the link then selected.
  auto step = [&](std::uint8_t mods) {
    v.Key(ui::Key::kTab, mods);
    if (v.MessageBoxActive()) {
      std::string text = v.MessageText();
      v.DismissMessages();
      return "box: " + text;
    }
    return v.State().Session().LinkText();
  };
  const std::string box = "box: No topic end marker found.";
  struct Case {
    std::uint8_t mods;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {ui::kModNone, {"A", box, "B", box, "C", "A", box, "B"}},
      {ui::kShift, {box, "A", "C", box, "B", box, "A"}},  // on from B
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (std::size_t i = 0; i < c.steps.size(); ++i) got.push_back(step(c.mods));
    EXPECT_EQ(got, c.steps) << (c.mods == ui::kShift ? "Shift+Tab" : "Tab");
    EXPECT_SOUND(v, "Tab past faulty markers");
  }
  // The faulty marker left the selection where it was: Enter follows the link before it.
  EXPECT_EQ(step(ui::kModNone), box);
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(Caption(v), "Help: A");
  EXPECT_SOUND(v, "Enter after a faulty marker");
}

// A click on either marker of an empty link is a click on no link: no topic is asked for, so no
// message says that none was named.
TEST(HostileFiles, AClickOnAnEmptyLinkIsOnNoLink) {
  for (int x : {4, 5}) {
    SCOPED_TRACE(x);
    ViewerSession v(2, HelpFile({".TOPIC:", "Contents",
                                 "see \x11\x10 or \x11"
                                 "A\x10",
                                 ".TOPIC:", "A", "a"}));
    ASSERT_TRUE(v.MainShown());
    v.ClickPage(x, 0);
    EXPECT_FALSE(v.MessageBoxActive()) << v.MessageText();
    EXPECT_EQ(v.State().Session().LinkText(), "");
    EXPECT_EQ(Caption(v), "Help: Contents");
    v.Key(ui::Key::kEnter);
    EXPECT_EQ(Caption(v), "Help: Contents");
    EXPECT_SOUND(v, "a click on an empty link");
  }
}

TEST(HostileFiles, NestedMarkersSelectAndFollowByTheRules) {
  // ◄◄x►►: Tab takes the text from the first ◄ to the first ►, "◄x"; a click on x walks left to
  // the nearer ◄ and follows "x".
  ViewerSession v(2, HelpFile({".TOPIC:", "Contents", "\x11\x11x\x10\x10", ".TOPIC:", "x", "the x topic"}));
  ASSERT_TRUE(v.MainShown());
  v.Key(ui::Key::kTab);
  EXPECT_EQ(v.State().Session().LinkText(), "\x11x");
  // LinkCol counts from 1 and gives the first character after the start marker: the outer marker
  // is in column 1, so the text begins in column 2, at the inner marker.
  EXPECT_EQ(v.State().Session().LinkCol(), 2);
  EXPECT_SOUND(v, "Tab on nested markers");
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(v.MessageText(), "Help topic '\x11x' not found.");
  v.DismissMessages();
  EXPECT_SOUND(v, "Enter on nested markers");
  // The x is in cell 2 counted from 0. The same line thus yields two different names, depending on
  // whether the link is reached by key or by mouse.
  v.ClickPage(2, 0);
  EXPECT_EQ(Caption(v), "Help: x");
  EXPECT_EQ(Trimmed(v.PageRow(0)), "the x topic");
  EXPECT_SOUND(v, "a click inside nested markers");
}

TEST(HostileFiles, ALinkToItselfShowsTheTopicAgainAndTheHistoryStaysAtFifty) {
  ViewerSession v(2, HelpFile({".TOPIC:", "Contents",
                               "Again: \x11"
                               "Contents\x10"}));
  ASSERT_TRUE(v.MainShown());
  v.Key(ui::Key::kTab);
  for (int i = 0; i < 60; ++i) v.Key(ui::Key::kEnter);
  // The first showing and 60 more would make 61 entries, so the limit of 50 is reached and then
  // held for the last 11. Tab is pressed only once, so the count also shows that Enter goes on
  // following the link after the topic is shown again.
  EXPECT_EQ(v.State().Session().HistoryCount(), 50);
  EXPECT_EQ(v.State().Session().History(50), "Contents");
  EXPECT_EQ(v.State().Session().LinkLine(), 0);
  EXPECT_SOUND(v, "60 times Enter on a link to itself");
}

TEST(HostileFiles, ALinkToAMissingTopicIsReportedAndThePageStays) {
  ViewerSession v(2, HelpFile({".TOPIC:", "Contents", "Go \x11Nowhere\x10 now", "second line"}));
  ASSERT_TRUE(v.MainShown());
  v.Key(ui::Key::kTab);
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(v.MessageText(), "Help topic 'Nowhere' not found.");
  v.DismissMessages();
  EXPECT_EQ(Caption(v), "Help: Contents");
  // A failed jump leaves the link selected and adds nothing to the history, so the user can carry
  // on from the same place.
  EXPECT_EQ(v.State().Session().LinkText(), "Nowhere");
  EXPECT_EQ(v.State().Session().HistoryCount(), 1);
  EXPECT_EQ(Trimmed(v.PageRow(1)), "second line");
  EXPECT_SOUND(v, "a link to a missing topic");
}

TEST(HostileFiles, TwoThousandLinksOnOneLineAreVisitedInTurn) {
  std::string line;
  // Markers, name and a space take 5 to 8 characters a link, 14,890 in all, so the later links can
  // be reached only by scrolling sideways. Only T1999 has a topic: selecting a link does not need
  // its target to exist.
  for (int i = 0; i < 2000; ++i) line += "\x11T" + std::to_string(i) + "\x10 ";
  ViewerSession v(2, HelpFile({".TOPIC:", "Contents", line, ".TOPIC:", "T1999", "last"}));
  ASSERT_TRUE(v.MainShown());
  const auto [W, H] = v.PageSize();
  for (int i = 0; i < 2000; ++i) {
    v.Key(ui::Key::kTab);
    ASSERT_EQ(v.State().Session().LinkText(), "T" + std::to_string(i));
  }
  // The last one is far to the right: its end marker in the page's last column.
  EXPECT_EQ(v.PageRow(0).substr(static_cast<size_t>(W) - 7), "\x11T1999\x10");
  EXPECT_SOUND(v, "2,000 Tabs");
  // Tab wraps from the last link to the first and scrolls back to column 1; Shift+Tab then wraps
  // the other way.
  v.Key(ui::Key::kTab);
  EXPECT_EQ(v.State().Session().LinkText(), "T0");
  EXPECT_EQ(v.State().Session().LeftCol(), 1);
  v.Key(ui::Key::kTab, ui::kShift);
  EXPECT_EQ(v.State().Session().LinkText(), "T1999");
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(Caption(v), "Help: T1999");
  EXPECT_SOUND(v, "following the last of 2,000 links");
  (void)H;
}

TEST(HostileFiles, EveryByteIsShownAsItsGlyphAndCopiedExactly) {
  // Every byte but the line ends (10, 13) and the end of file (26), then byte 26 at the end.
  std::string bytes;
  // TAB (9) is left out too, because it fills several cells and would shift the bytes after it; it
  // gets a line of its own below. That leaves 252 bytes.
  for (int b = 0; b < 256; ++b)
    if (b != 9 && b != 10 && b != 13 && b != 26) bytes += static_cast<char>(b);
  std::string file = ".TOPIC:\r\nContents\r\n";
  for (size_t i = 0; i < bytes.size(); i += 50) file += bytes.substr(i, 50) + "\r\n";
  file += "tab\there\r\n\x1a";
  ViewerSession v(2, file);
  ASSERT_TRUE(v.MainShown());
  std::string shown;
  // The 252 bytes take six rows, 0 to 5, with only two bytes on the last. Its padding is also
  // collected, hence the cut to the length of bytes in the comparison.
  for (size_t row = 0; row * 50 < bytes.size(); ++row) shown += v.PageRow(static_cast<int>(row)).substr(0, 50);
  EXPECT_EQ(shown.substr(0, bytes.size()), bytes);
  // The TAB line follows on row 6. After the three cells of "tab" the TAB fills four, which puts
  // "here" at cell 7 counted from 0.
  EXPECT_EQ(Trimmed(v.PageRow(6)), "tab    here");
  EXPECT_SOUND(v, "showing every byte");
  // Links among them: Tab finds the first ◄ (byte 17) and takes the text up to ► (byte 16)
  // further on, across nothing but the same line.
  v.Key(ui::Key::kTab);
  v.DismissMessages();
  EXPECT_SOUND(v, "Tab among every byte");
  v.Char('p');
  ASSERT_TRUE(v.CopyDialogActive());
  // The expected text is taken before Enter accepts the dialog. The copy must then arrive
  // unchanged both on the program's own clipboard and, exactly once, among the texts exported by
  // the backend.
  const std::string text = v.TopicText();
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(v.Driver().Clipboard(), text);
  ASSERT_EQ(v.Driver().Backend().exported.size(), 1u);
  EXPECT_EQ(v.Driver().Backend().exported[0], text);
}

TEST(HostileFiles, EscapeSequencesAreGlyphsAndReachNoTerminal) {
  // These are sequences a terminal would act on: clear the screen, set the title, set the
  // clipboard, move the cursor and leave the alternate screen. On the page, byte 27 must appear as
  // ← and byte 7 as •, with the remaining characters as plain text.
  const std::string clear = "\x1b[2J\x1b[H", title = "\x1b]0;PWNED\x07", clip = "\x1b]52;c;cHduZWQ=\x07",
                    move =
                        "\x1b[10;10H\x1b"
                        "7\x1b[?1049l";
  // A title sequence inside a topic name also passes through the link, the caption and the search
  // list, which are drawn apart from the topic's own lines.
  const std::string name = "Esc\x1b]2;NAME\x1b\\";
  ViewerSession v(2, HelpFile({".TOPIC:", "Contents", clear, title, clip, move, "\x11" + name + "\x10", ".TOPIC:", name,
                               clear + title}));
  ASSERT_TRUE(v.MainShown());
  ui::HeadlessDriver& d = v.Driver();
  EXPECT_TRUE(d.Contains("←[2J←[H")) << d.Screen();
  EXPECT_TRUE(d.Contains("←]0;PWNED•"));
  EXPECT_TRUE(d.Contains("←]52;c;cHduZWQ=•"));
  EXPECT_TRUE(d.Contains("←[10;10H←7←[?1049l"));
  v.Key(ui::Key::kTab);
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(Caption(v), "Help: " + name);
  EXPECT_TRUE(d.Contains("Help: Esc←]2;NAME←\\"));
  EXPECT_TRUE(d.Contains("←[2J←[H←]0;PWNED•"));
  v.Char('s');
  v.Key(ui::Key::kEscape);
  v.Char('t');
  v.Key(ui::Key::kEscape);
  EXPECT_SOUND(v, "viewing escape sequences");
  // Nothing went to the terminal's clipboard, and the screen the terminal gets is all glyphs.
  EXPECT_TRUE(d.Backend().exported.empty());
  EXPECT_EQ(d.Clipboard(), "");
}

}  // namespace
}  // namespace hostile
