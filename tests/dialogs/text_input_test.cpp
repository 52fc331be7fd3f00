// SPDX-License-Identifier: MIT
// What reaches the text fields, headless through the whole viewer: characters typed in either
// encoding of the help file, in the find bar, the Find dialog and the Copy box.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "charset/cp437.h"
#include "common/viewer_session.h"

namespace {

// A key as the terminal's decoder gives it for a typed character: its code page 437 byte, or the
// character itself when the code page has no printable byte for it.
ui::KeyEvent Typed(char32_t cp) {
  const std::uint8_t b = cp < 0x80 ? static_cast<std::uint8_t>(cp) : charset::cp437::FromCodePoint(cp);
  if (b == '?' && cp != U'?') return ui::KeyEvent{ui::Key::kChar, 0, ui::kModNone, cp};
  return ui::KeyEvent{ui::Key::kChar, b};
}

const char* const kUtf8File = "\xEF\xBB\xBF.TOPIC:\r\nContents\r\nThe letter \xCF\x89 and caf\xC3\xA9.\r\n";
const char* const kCp437File = ".TOPIC:\r\nContents\r\nThe letter w and caf\x82.\r\n";

// A text field of the viewer: the key that opens it (Ctrl+End for the Copy box puts the caret
// after its text), and the box.
struct Field {
  const char* name;
  char open;
  std::function<ui::TextBox&(forms::HelpForms&)> box;
};

const Field kFields[] = {
    {"find bar", '/', [](forms::HelpForms& f) -> ui::TextBox& { return f.Main().txtFind(); }},
    {"Find dialog", 'F', [](forms::HelpForms& f) -> ui::TextBox& { return f.FindAll().txtPattern(); }},
    {"Copy box", 'p', [](forms::HelpForms& f) -> ui::TextBox& { return f.Utils().txtCopyArea(); }},
};

void OpenField(testutil::ViewerSession& v, const Field& field) {
  v.Char(field.open);
  if (field.open == 'p') v.Key(ui::Key::kEnd, ui::kCtrl);
}

std::string FieldText(testutil::ViewerSession& v, const Field& field) {
  std::string text;
  v.Call([&] { text = field.box(v.Forms()).Text(); });
  return text;
}

// The end of the field's text: the Copy box holds the topic before what was typed.
std::string FieldEnd(testutil::ViewerSession& v, const Field& field, std::size_t length) {
  std::string text = FieldText(v, field);
  return text.substr(text.size() - std::min(text.size(), length));
}

TEST(TextInput, CharactersOutsideCodePage437GoIntoAUtf8FilesFields) {
  for (const Field& field : kFields) {
    SCOPED_TRACE(field.name);
    testutil::ViewerSession v(2, kUtf8File);
    OpenField(v, field);
    for (char32_t cp : std::u32string(U"a\u03C9\u00E9\u20ACb")) v.Send(Typed(cp));
    EXPECT_EQ(FieldEnd(v, field, 9),
              "a\xCF\x89\xC3\xA9\xE2\x82\xAC"
              "b");
    EXPECT_TRUE(
        v.Driver().Contains("a\xCF\x89\xC3\xA9\xE2\x82\xAC"
                            "b"));
    EXPECT_EQ(v.Check(), "");
  }
}

// A code page 437 file's fields hold its bytes: a character the code page cannot hold is not
// typed, the others are, as before.
TEST(TextInput, ACp437FilesFieldsTakeWhatTheCodePageHolds) {
  for (const Field& field : kFields) {
    SCOPED_TRACE(field.name);
    testutil::ViewerSession v(2, kCp437File);
    OpenField(v, field);
    for (char32_t cp : std::u32string(U"a\u03C9\u00E9\u20ACb")) v.Send(Typed(cp));
    EXPECT_EQ(FieldEnd(v, field, 3),
              "a\x82"
              "b");
    EXPECT_EQ(v.Check(), "");
  }
}

// Typed into the find bar, the character finds itself on the page.
TEST(TextInput, AUtf8FindBarFindsACharacterOutsideCodePage437) {
  testutil::ViewerSession v(2, kUtf8File);
  v.Char('/');
  v.Send(Typed(U'\u03C9'));
  EXPECT_TRUE(v.Driver().Contains("Find:"));
  EXPECT_FALSE(v.Driver().Contains("Not found:"));
  v.Key(ui::Key::kEnter);
  engine::HelpSession::FindMatch m;
  v.Call([&] { m = v.State().Session().CurrentMatch(); });
  EXPECT_EQ(m.line, 1);
  EXPECT_EQ(m.col, 12);
}

// A paste on the page, in either viewer, is ignored: none of its characters acts as a key, so a
// pasted "p", three Tabs and Enter neither opens Copy nor prints, and no letter runs a sibling.
TEST(Paste, OnThePageIsIgnored) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    testutil::ViewerSession v(viewer, kCp437File);
    if (viewer == 1) v.Char('o', ui::kAlt);  // the About window closed
    const std::string before = v.Driver().Screen();
    for (const char* text : {"p\t\t\t\r", "p\t\t\t\r\x1b[A\x03", "CSBTP23/fFn\r\x1b\t\r"}) {
      v.Send(ui::PasteEvent{text});
      EXPECT_EQ(v.Check(), "");
    }
    EXPECT_TRUE(v.Running());
    EXPECT_EQ(v.Driver().Screen(), before);
    EXPECT_TRUE(v.Driver().Backend().printed.empty());
    EXPECT_TRUE(v.Driver().Backend().commands.empty());
  }
}

// A paste goes into the focused field as text: line breaks a CR in the Copy box and spaces in a
// one-line field (those at the end dropped), tabs spaces, other control characters left out; a
// CP437 file's field leaves out what the code page cannot hold. Nothing is printed, the field's
// window stays open.
TEST(Paste, GoesIntoTheFocusedFieldAsText) {
  struct Case {
    const char* file;
    const char* pasted;
    const char* oneLine;  // the find bar and the Find dialog
    const char* copyBox;
  };
  const Case cases[] = {
      {kCp437File, "p\t\t\t\r", "p   ", "p   \r"},
      {kCp437File,
       "a\x1b[A\x03\x7f\xC2\x9B"
       "b\r\nc\n",
       "a[Ab c", "a[Ab\rc\r"},
      {kCp437File, "caf\xC3\xA9 \xCF\x89!", "caf\x82 !", "caf\x82 !"},
      {kUtf8File, "caf\xC3\xA9 \xCF\x89\xFF!\r\n", "caf\xC3\xA9 \xCF\x89!", "caf\xC3\xA9 \xCF\x89!\r"},
  };
  for (const Case& c : cases) {
    for (const Field& field : kFields) {
      SCOPED_TRACE(std::string(field.name) + " " + c.pasted);
      testutil::ViewerSession v(2, c.file);
      OpenField(v, field);
      v.Send(ui::PasteEvent{c.pasted});
      const std::string expected = field.open == 'p' ? c.copyBox : c.oneLine;
      EXPECT_EQ(FieldEnd(v, field, expected.size()), expected);
      bool shown = false;
      v.Call([&] { shown = field.box(v.Forms()).Visible() && field.box(v.Forms()).Parent().Shown(); });
      EXPECT_TRUE(shown);
      EXPECT_TRUE(v.Driver().Backend().printed.empty());
      EXPECT_EQ(v.Check(), "");
    }
  }
}

// In the Copy dialog with the focus on the print bar's button, a paste is no Enter: nothing is
// printed.
TEST(Paste, OnAButtonIsIgnored) {
  testutil::ViewerSession v(1, kCp437File);
  v.Char('o', ui::kAlt);
  v.Char('p');
  ASSERT_TRUE(v.CopyDialogActive());
  const std::string text = v.TopicText();
  for (int i = 0; i < 3; ++i) v.Key(ui::Key::kTab);
  v.Send(ui::PasteEvent{"\r \r"});
  EXPECT_TRUE(v.CopyDialogActive());
  EXPECT_TRUE(v.Driver().Backend().printed.empty());
  std::string now;
  v.Call([&] { now = v.Forms().Utils().txtCopyArea().Text(); });
  EXPECT_EQ(now, text);
}

}  // namespace
