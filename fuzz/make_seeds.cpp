// SPDX-License-Identifier: MIT
// Writes the seed corpora of the fuzz targets into corpus/<target>/ (run by hand after a change
// of the input formats: make_seeds DIR, with DIR the fuzz directory). The seeds are small help
// files with the format's edge cases, and scripts of the user's usual roads through both viewers.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "event_script.h"

namespace {

using zavo_fuzz::Action;
using zavo_fuzz::Script;

// Every line gets `end`, the last one too, so the result ends in a line end unless the list is
// empty. `end` is read up to its first NUL; a seed that holds NUL bytes goes through Bytes
// instead.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string out;
  for (const auto& l : lines) out += l + end;
  return out;
}

// A small help file of the usual shape: Contents with links, a long and a wide topic, tabs,
// a link to a missing topic, a broken link, nested markers and a link to itself.
std::string SmallHelp() {
  // 0x11 starts a link and 0x10 ends it. A literal is split after "\x11" where the next letter is
  // a hex digit, because a hex escape takes every such digit that follows: "\x11First" would be
  // read as \x11F and "irst". "\x11Second" needs no split, as S is no hex digit.
  std::vector<std::string> lines = {".TOPIC:",
                                    "Contents",
                                    "Start with \x11"
                                    "First\x10 or \x11Second\x10.",
                                    "\t\x11Tabs\x10\t\t\x11Missing\x10",
                                    "See \x11"
                                    "Contents\x10 again; nested \x11\x11x\x10\x10; broken \x11no end",
                                    ".TOPIC:",
                                    "First",
                                    "Back to \x11"
                                    "Contents\x10. " +
                                        std::string(120, 'w') + " \x11Second\x10",
                                    ".TOPIC:",
                                    "Second"};
  for (int i = 1; i <= 40; ++i)
    lines.push_back("Line " + std::to_string(i) +
                    (i % 7 == 0 ? " \x11"
                                  "First\x10"
                                : ""));
  // The adjacent literals without a comma form one line of the topic; a comma between them would
  // split the link over two lines. The topic x is the target of the nested markers in Contents.
  for (const char* l : {".TOPIC:", "Tabs", "\ta\t\tb",
                        "a\tb\tc\t\x11"
                        "Contents\x10",
                        ".TOPIC:", "x", "The x topic."})
    lines.push_back(l);
  return Lines(lines);
}

// A literal with its NUL bytes.
template <std::size_t N>
std::string Bytes(const char (&s)[N]) {
  // N counts the literal's closing NUL, hence N - 1. The length has to be passed, since a string
  // built from the pointer alone would end at the first NUL inside.
  return std::string(s, N - 1);
}

// The directory must exist already, so main creates each one before its first seed. A seed of the
// same name is replaced.
void Write(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps CR, LF and byte 26 as they are on every platform. The stream is a temporary,
  // so the file is closed at the end of the statement.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The second argument is the action's parameter and the key, character or coordinates start at the
// third, hence the 0 in Op(kKey, 0, kPgDn). The casts are needed because braces refuse a narrowing
// int; they keep the low eight bits, so values must lie in 0 to 255.
Action Op(Action::Kind kind, int param = 0, int a = 0, int b = 0, int c = 0, int d = 0) {
  return Action{kind,
                static_cast<std::uint8_t>(param),
                static_cast<std::uint8_t>(a),
                static_cast<std::uint8_t>(b),
                static_cast<std::uint8_t>(c),
                static_cast<std::uint8_t>(d)};
}

// Key indexes of the script's key table.
enum { kEnter, kEscape, kTabKey, kBackspace, kDelete, kInsert, kLeft, kRight, kUp, kDown, kHome, kEnd, kPgUp, kPgDn };

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FUZZ-DIR\n");
    return 2;
  }
  const std::filesystem::path corpus = std::filesystem::path(argv[1]) / "corpus";

  // help_file: files
  const std::filesystem::path hf = corpus / "help_file";
  // Missing parents are created as well and an existing directory is no error, so the tool can run
  // again over an old corpus.
  std::filesystem::create_directories(hf);
  // Kept for the later sections: the viewer scripts, the conversions and the text searches use the
  // same file.
  const std::string small = SmallHelp();
  Write(hf / "small_help", small);
  Write(hf / "lf_only", Lines({".TOPIC:", "Contents", "one", "\x11two\x10", ".TOPIC:", "two", "2"}, "\n"));
  Write(hf / "cr_only", Lines({".TOPIC:", "Contents", "one", "\x11two\x10", ".TOPIC:", "two", "2"}, "\r"));
  // "\n\r" is two line ends, an LF and then a lone CR, so an empty line follows B; "\r\r\n" after
  // C is likewise a CR and then a CR LF. The last line has no end at all.
  Write(hf / "mixed_ends",
        ".TOPIC:\rContents\nA\r\nB\n\rC\r\r\n.TOPIC: \r\nB\r\n\x11"
        "Contents\x10");
  Write(hf / "markers_only", Lines({".TOPIC:", ".TOPIC:", ".TOPIC:", ".TOPIC:  "}));
  // The file stops right after a marker, where the topic's name line would come.
  Write(hf / "marker_last", Lines({".TOPIC:", "Contents", "text", ".TOPIC:"}));
  Write(hf / "before_first_marker", Lines({"no topic", "here", ".TOPIC:", "Contents", "body"}));
  // Near misses of a marker: lower case, a leading blank, and text after the colon.
  Write(hf / "no_marker", Lines({"just text", ".topic:", " .TOPIC:", ".TOPIC: x"}));
  // Byte 26 ends a help file, here in the middle of a line, with a complete topic behind it. The
  // literal is split because the a of "after" would join the hex escape.
  Write(hf / "ctrl_z", Lines({".TOPIC:", "Contents", "before"}) +
                           "half\x1a"
                           "after\r\n.TOPIC:\r\nHidden\r\n");
  Write(hf / "nul_bytes", Bytes(".TOPIC:\r\nCon\0tents\r\nA\0B\r\n.TOPIC:\r\nContents\r\n\0\0\0\r\n"));
  // Terminal control sequences stand in the body, in a link and in a topic name, the three places
  // from which text can reach the screen.
  Write(hf / "escapes", Lines({".TOPIC:", "Contents", "\x1b[2J\x1b]0;title\x07\x1b]52;c;cHduZWQ=\x07",
                               "\x11\x1b[31mred\x10", ".TOPIC:", "\x1b[31mred",
                               "\x1b[10;10H\x1b"
                               "c"}));
  // Each link is 10 bytes, a marker on either side of the eight letters, so the 200 of them make
  // one line of 2000 bytes.
  Write(hf / "links_many", Lines({".TOPIC:", "Contents", [] {
                                    std::string l;
                                    for (int i = 0; i < 200; ++i)
                                      l += "\x11"
                                           "Contents\x10";
                                    return l;
                                  }()}));
  // Names that differ only in case or in blanks around them. Bytes 0x81 and 0x9A are the small and
  // capital U with diaeresis in code page 437, so matching that link to its topic takes case
  // folding beyond ASCII.
  Write(hf / "case_names", Lines({".TOPIC:", "contents", "lower", ".TOPIC:", "CONTENTS", "upper",
                                  ".TOPIC:", " Contents ", "spaced", ".TOPIC:",
                                  "\x81"
                                  "ber",
                                  "\x11\x9a"
                                  "BER\x10"}));
  std::string bytes;
  // The counter is an int because an eight-bit one would wrap before 256 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  // The bytes are in ascending order, so 27 to 255 lie behind byte 26, the end of the file. The
  // convert section writes the same 256 bytes without the topic lines.
  Write(hf / "every_byte", ".TOPIC:\r\nContents\r\n" + bytes + "\r\n");
  // The first topics of the bundled author's reference, cut at a marker line.
  {
    std::ifstream in(std::filesystem::path(argv[1]) / ".." / "docs" / "ZAVO2.TXT", std::ios::binary);
    std::string docs((std::istreambuf_iterator<char>(in)), {});
    // Searching from offset 6000 makes the excerpt at least 6002 bytes long. A file that is absent
    // or shorter gives npos, and then no seed is written.
    std::size_t cut = docs.find("\r\n.TOPIC:\r\n", 6000);
    // The two bytes added keep the CR LF of the last line and leave out the marker after it.
    if (cut != std::string::npos) Write(hf / "zavo2_excerpt", docs.substr(0, cut + 2));
  }
  Write(hf / "tabs", Lines({".TOPIC:", "Contents", "\tx", "a\t\tb", "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t|"}));
  // A UTF-8 file: wide characters, combining marks, invalid bytes, control and bidirectional code
  // points, both forms of link markers.
  const std::string utf8 = "\xEF\xBB\xBF" + Lines({".TOPIC:", "Contents",
                                                   "\xE6\xBC\xA2\t\xE5\xAD\x97 e\xCC\x81 \xE2\x97\x84\xC3\x9C"
                                                   "ber\xE2\x96\xBA \x11Other\x10",
                                                   "a\xFF\xC3(b\x01\xC2\x85\xE2\x80\xAE\xE2\x80\x8B\xCC\x81", ".TOPIC:",
                                                   "\xC3\x9C"
                                                   "ber",
                                                   "\xE6\xBC\xA2\xE6\xBC\xA2\xE6\xBC\xA2", ".TOPIC:", "Other",
                                                   "\x11"
                                                   "Contents\x10"});
  // The byte order mark matters here: the text holds invalid bytes, so without the mark the
  // encoding rule would not take it for UTF-8.
  Write(hf / "utf8_page", utf8);

  // viewer_input: a file and a script
  const std::filesystem::path vi = corpus / "viewer_input";
  std::filesystem::create_directories(vi);
  // The bytes come from EncodeScript, and the fuzz target turns them back with DecodeScript, so
  // the seeds must be written again whenever that encoding changes.
  auto script = [&](const char* name, int viewer, int w, int h, const std::string& file,
                    const std::vector<Action>& actions) {
    Script s{viewer, w, h, file, actions};
    Write(vi / name, zavo_fuzz::EncodeScript(s));
  };
  // Viewer 2 at 80x25: the page is at column 8, row 5.
  script("v2_keys", 2, 80, 25, small,
         {Op(Action::kTab), Op(Action::kTab), Op(Action::kEnterEscape), Op(Action::kChar, 0, 'b'), Op(Action::kTab, 1),
          Op(Action::kKey, 0, kPgDn), Op(Action::kKey, 2, kEnd), Op(Action::kKey, 0, kRight), Op(Action::kKey, 0, kEnd),
          Op(Action::kKey, 0, kHome), Op(Action::kKey, 2, kHome), Op(Action::kChar, 0, 'c'), Op(Action::kTab),
          Op(Action::kTab), Op(Action::kTab), Op(Action::kTab), Op(Action::kTab), Op(Action::kEnterEscape)});
  script("v2_utf8", 2, 80, 25, utf8,
         {Op(Action::kTab), Op(Action::kTab), Op(Action::kKey, 0, kRight), Op(Action::kClick, 0, 12, 5),
          Op(Action::kEnterEscape), Op(Action::kChar, 0, 'b'), Op(Action::kChar, 0, 'p'), Op(Action::kKey, 1, kRight),
          Op(Action::kKey, 1, kRight), Op(Action::kEnterEscape), Op(Action::kChar, 0, 's'), Op(Action::kEnterEscape)});
  script(
      "v2_dialogs", 2, 80, 25, small,
      {Op(Action::kChar, 0, 's'), Op(Action::kKey, 0, kDown), Op(Action::kKey, 0, kDown), Op(Action::kEnterEscape),
       Op(Action::kChar, 0, 'c'), Op(Action::kChar, 0, 't'), Op(Action::kEnterEscape), Op(Action::kChar, 0, 'p'),
       Op(Action::kKey, 1, kRight), Op(Action::kKey, 1, kRight), Op(Action::kKey, 1, kDown), Op(Action::kChar, 0, 'Z'),
       Op(Action::kKey, 0, kBackspace), Op(Action::kAltChar, 0, 'i'), Op(Action::kEnterEscape),
       Op(Action::kChar, 0, 'p'), Op(Action::kEnterEscape, 1), Op(Action::kChar, 0, 's'), Op(Action::kEnterEscape, 1)});
  script("v2_mouse", 2, 80, 25, small,
         {Op(Action::kClick, 0, 20, 5), Op(Action::kClick, 0, 10, 5), Op(Action::kWheel, 1, 30, 10),
          Op(Action::kWheel, 0, 30, 10), Op(Action::kDrag, 0, 40, 1, 30, 3), Op(Action::kDrag, 0, 73, 22, 50, 12),
          Op(Action::kClick, 0, 71, 1), Op(Action::kClick, 0, 68, 1), Op(Action::kDoubleClick, 0, 40, 1),
          Op(Action::kClick, 0, 72, 10), Op(Action::kClick, 0, 40, 23), Op(Action::kChar, 0, 's'),
          Op(Action::kDoubleClick, 0, 20, 6), Op(Action::kClick, 0, 10, 1)});
  // The resizes arrive between the key that opens the dialog and the one that answers it, so the
  // dialog is laid out anew while a choice is pending.
  script("v2_resize_dialog", 2, 80, 25, small,
         {Op(Action::kChar, 0, 's'), Op(Action::kResize, 0, 19, 5), Op(Action::kResize, 0, 99, 29),
          Op(Action::kResize, 0, 0, 0), Op(Action::kResize, 0, 79, 24), Op(Action::kKey, 0, kDown),
          Op(Action::kEnterEscape), Op(Action::kResize, 0, 39, 11), Op(Action::kTab), Op(Action::kEnterEscape)});
  // The session has opened the file before the first action, so the change leaves the viewer with
  // what it knew of the old one.
  script("v2_file_cut", 2, 80, 25, small,
         {Op(Action::kChangeFile, 0, 100), Op(Action::kClick, 0, 20, 5), Op(Action::kEnterEscape), Op(Action::kTab)});
  // Each change is followed by a request for a topic, which makes the viewer meet the new bytes at
  // once. The changes take parameters 1 to 3; v2_file_cut has 0.
  script("v2_file_grown", 2, 80, 25, small,
         {Op(Action::kChangeFile, 1, 200), Op(Action::kShowTopic, 0, 2), Op(Action::kChangeFile, 2, 7),
          Op(Action::kShowTopic, 0, 3), Op(Action::kEnterEscape), Op(Action::kChangeFile, 3, 0),
          Op(Action::kShowTopic, 0, 1), Op(Action::kEnterEscape)});
  script("v2_tiny", 2, 20, 6, small,
         {Op(Action::kTab), Op(Action::kEnterEscape), Op(Action::kChar, 0, 'p'), Op(Action::kEnterEscape),
          Op(Action::kResize, 0, 0, 0), Op(Action::kChar, 0, 's'), Op(Action::kEnterEscape)});
  // kQuit with parameter 0 comes last because the target leaves its loop once the program has
  // stopped running.
  script("v2_quit_in_dialog", 2, 80, 25, small,
         {Op(Action::kChar, 0, 't'), Op(Action::kChar, 0, 'p'), Op(Action::kQuit)});
  // Pastes (kQuit with a parameter) on the page, in the find bar, the Find dialog and the Copy box.
  script("v2_pastes", 2, 80, 25, small,
         {Op(Action::kQuit, 1), Op(Action::kQuit, 8), Op(Action::kChar, 0, '/'), Op(Action::kQuit, 2),
          Op(Action::kQuit, 3), Op(Action::kEnterEscape), Op(Action::kChar, 0, 'F'), Op(Action::kQuit, 4),
          Op(Action::kQuit, 6), Op(Action::kEnterEscape, 1), Op(Action::kChar, 0, 'p'), Op(Action::kQuit, 5),
          Op(Action::kQuit, 7), Op(Action::kTab), Op(Action::kQuit, 1), Op(Action::kEnterEscape, 1)});
  // The first paste meets the About window; the click on its OK lets the next two reach what lies
  // behind it.
  script("v1_pastes", 1, 80, 25, small,
         {Op(Action::kQuit, 1), Op(Action::kClick, 0, 34, 21), Op(Action::kQuit, 1), Op(Action::kQuit, 8),
          Op(Action::kChar, 0, 'p'), Op(Action::kQuit, 1), Op(Action::kQuit, 8)});
  // Viewer 1: the About window first (its OK at column 31, row 21), the sibling buttons.
  script("v1_about", 1, 80, 25, small,
         {Op(Action::kClick, 0, 30, 8), Op(Action::kClick, 0, 34, 21), Op(Action::kTab), Op(Action::kEnterEscape),
          Op(Action::kAltChar, 0, '2'), Op(Action::kAltChar, 0, '3'), Op(Action::kChar, 0, 'b'),
          Op(Action::kKey, 4, 15), Op(Action::kKey, 4, 15)});
  // Key index 15 lies past the names of the enum above, which ends with kPgDn at 13.
  script("v1_close_main_first", 1, 80, 25, small,
         {Op(Action::kClick, 0, 2, 1), Op(Action::kClick, 0, 8, 1), Op(Action::kClick, 0, 30, 8),
          Op(Action::kKey, 4, 15)});
  script("v1_escape_options", 1, 100, 30, small,
         {Op(Action::kKey, 4, 15), Op(Action::kEnterEscape, 1), Op(Action::kChar, 0, 'p'), Op(Action::kKey, 3, kEnd),
          Op(Action::kEnterEscape), Op(Action::kChar, 0, 't')});
  // The help window dragged down to four inner rows (no row of page text), Tab, then grown.
  script("v1_page_without_rows", 1, 80, 25, small,
         {Op(Action::kKey, 4, 15), Op(Action::kDrag, 0, 78, 22, 78, 6), Op(Action::kTab), Op(Action::kTab, 1),
          Op(Action::kDrag, 0, 78, 6, 78, 22), Op(Action::kKey, 0, kPgUp)});
  script("v2_no_file", 2, 80, 25, "", {Op(Action::kEnterEscape), Op(Action::kTab)});
  script("v2_no_contents", 2, 80, 25, Lines({".TOPIC:", "Other", "\x11Other\x10"}),
         {Op(Action::kEnterEscape), Op(Action::kTab), Op(Action::kEnterEscape), Op(Action::kChar, 0, 'c'),
          Op(Action::kEnterEscape)});

  // input_decoder: terminal bytes (0xFD: the escape delay ran out)
  const std::filesystem::path id = corpus / "input_decoder";
  std::filesystem::create_directories(id);
  Write(id / "keys", "\x1b[A\x1b[1;5H\x1b[1;5F\x1b[Z\x1bOP\x1b[3~\x1b[15;2~\x1b\x1b[A\x1bx\xfd");
  // Button 0 pressed, released with the small m, and dragged (32 is the motion bit); then the
  // wheel both ways (64 and 65) and the right button.
  Write(id / "mouse_sgr", "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<32;11;5M\x1b[<64;3;4M\x1b[<65;3;4M\x1b[<2;1;1M");
  // The older form adds 32 to each of three bytes: "`!!" is 96, 33, 33, thus button code 64, the
  // wheel, at column 1, row 1.
  Write(id / "mouse_x10", "\x1b[M !!\x1b[M#!!\x1b[M`!!");
  // An escape byte alone is the Escape key only once the delay has run out; before another byte it
  // may mean Alt.
  Write(id / "alt_and_escape", "\x1b\xfd\x1b\x1b\xfd\x1bq\x1b\x1b\x1b\x1b\xfd");
  Write(id / "keycodes", "\xff\x01\xff\x05\xff\x0c\xfe\x50\x19\xff\x13");
  Write(id / "text", "hello \x03 \x1a \x7f \x08 \xfc\x25\xc4 \xc3\xa9");
  // Pastes: whole, with keys and escapes inside, cut short (the delay runs out), nested starts,
  // a start cut short, a stray end, a resize and a key code within.
  Write(id / "paste", "a\x1b[200~p\t\t\t\r\x03\x1b[A\x1b\x1b[201~b");
  // The first paste's end mark stops after "20" when the delay runs out, so the q behind it tests
  // which state the decoder is left in.
  Write(id / "paste_cut", "\x1b[200~p\t\r\x1b[20\xfdq\x1b[200~\xfd\x1b[201~\x1b[200\xfdx");
  // Three starts and three ends: a decoder that does not count the nesting leaves the paste at the
  // first end and meets two stray ones.
  Write(id / "paste_nested", "\x1b[200~a\x1b[200~\x1b[200~b\x1b[201~c\x1b[201~d\x1b[201~e\x1b\x1b[200~f\x1b[201~");
  Write(id / "paste_resize_keycode", "\x1b[200~\xfe\x50\x19x\xff\x01\xfc\x03\xc9y\x1b[201~\x1b[201~");

  // convert: text in either encoding, for zavopack's two conversions
  const std::filesystem::path cv = corpus / "convert";
  std::filesystem::create_directories(cv);
  Write(cv / "cp437_help", small);
  Write(cv / "every_byte", bytes);
  Write(cv / "utf8_help", Lines({".TOPIC:", "Contents", "\u2554\u2550\u2557 \u00dcber \u25c4Stra\u00dfe\u25ba",
                                 "\t\u03c0 \u00b1 \u00bd", ".TOPIC:", "Stra\u00dfe", "\u03b1"},
                                "\n"));
  // U+25CB and U+2192 are the glyphs code page 437 draws for bytes 9 and 26, which in a help file
  // are the tab and the end of the file. The last three bytes encode a surrogate.
  Write(cv / "utf8_refused",
        "\xef\xbb\xbf"
        "a\u2014b \u65e5 \u25cb \u2192 \x01 \xc2\x9b \u0301\r\n\xff\xc3(\xed\xa0\x80");
  Write(cv / "line_ends", Bytes("a\rb\r\nc\nd\n\re\0f\x1ag"));

  // utf8_decoder: bytes of a UTF-8 help file
  const std::filesystem::path u8 = corpus / "utf8_decoder";
  std::filesystem::create_directories(u8);
  Write(u8 / "byte_order_mark",
        "\xEF\xBB\xBF.TOPIC:\r\nContents\r\n\xE2\x97\x84"
        "Caf\xC3\xA9\xE2\x96\xBA\r\n");
  Write(u8 / "every_length", "a\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80\xE4\xB8\xAD\t\xCC\x81");
  // Overlong forms, a surrogate, a value above U+10FFFF, a stray continuation byte, 0xFF and a
  // lead without its second byte. The target expects one step of U+FFFD for each of the 15 bytes
  // before the parenthesis.
  Write(u8 / "invalid_forms", "\xC0\xAF\xE0\x80\x80\xED\xA0\x80\xF4\x90\x80\x80\x80\xFF\xC3(");
  // The last three bytes begin a four-byte sequence. The first invalid step is at 5 of 8 bytes,
  // and one more 0x80 would complete it, so IsValid must refuse the text but accept it when a cut
  // end is allowed.
  Write(u8 / "cut_at_end", "\xC3\xA9t\xC3\xA9\xF0\x9F\x98");
  Write(u8 / "controls", Bytes("\x01\x1B[2J\x7F\xC2\x9B\xE2\x80\xAE\xE2\x80\x8B\0\r\n\x1A"));
  Write(u8 / "folding",
        "\xC3\x89T\xC3\x89\xC3\xA9t\xC3\xA9\xC3\x9F\xE1\xBA\x9E\xC4\xB0\xC4\xB1\xCE\xA3\xCF\x82\xE2\x84\xAA");

  // The text search: an options byte (1 match case, 2 expression, 4 typed in UTF-8), the pattern,
  // a NUL, the help file.
  const std::filesystem::path ts = corpus / "text_search";
  std::filesystem::create_directories(ts);
  // The pattern must hold no NUL, because the target cuts at the first one after the options byte.
  // That byte is taken off before the cut, so options 0 is not mistaken for the separator.
  auto search = [](char options, const std::string& pattern, const std::string& help) {
    return std::string(1, options) + pattern + std::string(1, '\0') + help;
  };
  // With no y behind them, 25 x can be divided among the nested repeats in exponentially many
  // ways. The lines with "xxy" come after such a line, to show that giving up on one does not lose
  // the next.
  const std::string limit = Lines({".TOPIC:", "Contents", std::string(25, 'x'), "xxy here",
                                   std::string(25, 'x') + " then xxy", ".TOPIC:", "Other", "\txxy"});
  Write(ts / "match_limit", search(2, "(x+x+)+y", limit));
  Write(ts / "match_limit_typed", search(6, "(x+x+)+y", limit));
  // The group repeats once for each of the 3000 letters, which drives up the depth rather than the
  // number of attempts.
  Write(ts / "depth_limit", search(2, "(a|b?)*c", Lines({".TOPIC:", "Contents", std::string(3000, 'a') + "c"})));
  Write(ts / "empty_text", search(0, "", small));
  Write(ts / "empty_expression", search(2, "", small));
  Write(ts / "reset_start", search(2, "\\K", small));
  Write(ts / "literal", search(0, "line 1", small));
  // The euro sign has no byte in code page 437. It stands as a plain character, in a class, in
  // quoted text and in a negated class, each of which has to be translated in its own way.
  Write(ts / "cp437_unheld", search(6, "x\u20AC|[\u00E0-\u00E9\u20AC]|\\Q\u00E9\u20AC\\E|[^\u20AC]t", small));
  // A conversion that put a question mark for the missing character would wrongly find this line.
  Write(ts / "cp437_unheld_literal", search(4, "k\u20AC", Lines({".TOPIC:", "Contents", "k? here"})));
  Write(ts / "utf8_typed", search(6, "\u03C9|\u00C9t", utf8));
  return 0;
}
