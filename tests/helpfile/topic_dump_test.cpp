// Topics as text: glyphs by character set, links as [name] or kept, tabs as on the screen, the
// Search list's order, and every topic in one pass agreeing with the index topic by topic.

#include "helpfile/topic_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "helpfile/help_file.h"

namespace {

using helpfile::TextCharset;
using helpfile::TextOptions;

class StringSink : public helpfile::TextSink {
 public:
  bool Write(std::string_view text) override {
    text_.append(text);
    return true;
  }
  std::string text_;
};

std::string Render(std::string_view line, TextOptions options) {
  StringSink sink;
  helpfile::TopicTextWriter out(sink, options);
  out.Line(line);
  out.Flush();
  return sink.text_;
}

TEST(TopicDump, EachByteBecomesItsGlyphOrAStandIn) {
  const struct {
    std::string bytes;
    TextCharset charset;
    bool keep;
    std::string text;
  } cases[] = {
      {"See \x11Links\x10.", TextCharset::kUtf8, false, "See [Links].\n"},
      {"See \x11Links\x10.", TextCharset::kUtf8, true, "See \u25C4Links\u25BA.\n"},
      {"See \x11Links\x10.", TextCharset::kAscii, true, "See <Links>.\n"},
      {"\x81\xC9\xCD\x01", TextCharset::kUtf8, false, "\u00FC\u2554\u2550\u263A\n"},
      {"\x81\xC9\xCD\x01", TextCharset::kAscii, false, "????\n"},
      {"a\tb", TextCharset::kUtf8, false, "a  b\n"},
      {"\tx", TextCharset::kUtf8, false, "   x\n"},
      {"abc\tx", TextCharset::kUtf8, false, "abc    x\n"},    // the TAB at column 4 runs 4 wide
      {"\x81\tx", TextCharset::kUtf8, false, "\u00FC  x\n"},  // columns are glyphs, not bytes
      {std::string(40, 'w') + "\x7F", TextCharset::kUtf8, false, std::string(40, 'w') + "\u2302\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Render(c.bytes, {.Charset = c.charset, .KeepLinkMarkers = c.keep}), c.text);
  }
}

TEST(TopicDump, TheSortedOrderIsCaseBlindThenByBytes) {
  helpfile::TopicIndex index;
  index.TopicNames.push_back("");
  for (const char* n : {"beta", "Alpha", "alpha", "ab",
                        "\x8E"
                        "rger",
                        "Zed"}) {
    index.TopicNames.push_back(n);
    index.Topics.push_back({});
  }
  index.Topics.push_back({});
  std::vector<std::string_view> sorted = helpfile::TopicNamesInOrder(index, true);
  std::vector<std::string_view> want = {"ab",
                                        "Alpha",
                                        "alpha",
                                        "beta",
                                        "Zed",
                                        "\x8E"
                                        "rger"};
  EXPECT_EQ(sorted, want);
  std::vector<std::string_view> inFile = helpfile::TopicNamesInOrder(index, false);
  EXPECT_EQ(inFile.front(), "beta");
  EXPECT_EQ(inFile.size(), 6u);
}

// Every topic through the index, one by one: what the one pass must write.
std::string ThroughTheIndex(const std::string& path, const TextOptions& options) {
  helpfile::HelpFile file;
  helpfile::TopicIndex index;
  if (file.Open(path) != helpfile::HelpFile::Status::kOk) return "<open>";
  if (file.BuildIndex(index) != helpfile::HelpFile::Status::kOk) return "<index>";
  StringSink sink;
  helpfile::TopicTextWriter out(sink, options);
  for (std::size_t k = 1; k < index.TopicNames.size(); ++k) {
    out.Heading(index.TopicNames[k]);
    EXPECT_EQ(helpfile::WriteTopicText(file, index, static_cast<std::int32_t>(k), out),
              helpfile::HelpFile::Status::kOk);
  }
  out.Flush();
  return sink.text_;
}

TEST(TopicDump, OnePassOverTheFileWritesTheIndexsTopics) {
  const std::string files[] = {
      ".TOPIC:\r\nContents\r\nhome \x11"
      "A\x10\r\n\tindented\r\n.TOPIC:\r\nA\r\nthe a\r\n",
      "before\nthe first\n.TOPIC:\nOne\n1\n.TOPIC:   \nTwo\n2\n",        // LF, a marker with spaces
      ".TOPIC:\rCR\rlines\r\r.TOPIC:\r\nmixed\n\rends\r\n",              // CR, mixed ends
      ".TOPIC:\r\nA\r\n.TOPIC:x is text\r\n.TOP\r\n.\r\n.TOPIC: x\r\n",  // near-markers
      ".TOPIC:\r\n.TOPIC:\r\nname is a marker line\r\n.TOPIC:\r\n",      // a marker as a name, one at the end
      ".TOPIC:\r\nCut\r\nkept\x1a then nothing\r\n.TOPIC:\r\nGone\r\n",  // byte 26 ends the file
      ".TOPIC:\r\n\r\nempty name\r\n.TOPIC:\r\nLast line without an end",
      ".TOPIC:\r\nWide\r\n" + std::string(5000, 'x') + "\t" + std::string(3000, '\x81') + "\r\nafter\r\n",
  };
  testutil::TempDir dir;
  int n = 0;
  for (const std::string& bytes : files) {
    std::string path = dir.Write("F" + std::to_string(n++) + ".TXT", bytes);
    for (bool keep : {false, true}) {
      TextOptions options{.Charset = TextCharset::kUtf8, .KeepLinkMarkers = keep};
      std::string want = ThroughTheIndex(path, options);
      for (std::size_t block :
           {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
        SCOPED_TRACE(testing::Message() << "file " << n - 1 << ", block " << block);
        StringSink sink;
        helpfile::TopicTextWriter out(sink, options);
        ASSERT_EQ(helpfile::WriteAllTopicsText(path, out, block), helpfile::HelpFile::Status::kOk);
        EXPECT_EQ(sink.text_, want);
      }
    }
  }
}

TEST(TopicDump, AFileWithoutMarkersOrMissingIsSaidSo) {
  testutil::TempDir dir;
  std::string plain = dir.Write("PLAIN.TXT", "no topic\r\n.TOPIC: x\r\n");
  StringSink sink;
  helpfile::TopicTextWriter out(sink, {});
  EXPECT_EQ(helpfile::WriteAllTopicsText(plain, out), helpfile::HelpFile::Status::kNoTopics);
  EXPECT_EQ(helpfile::WriteAllTopicsText(dir.path().string() + "/NONE.TXT", out),
            helpfile::HelpFile::Status::kNotFound);
  out.Flush();
  EXPECT_EQ(sink.text_, "");
}

}  // namespace
