// SPDX-License-Identifier: MIT
// Topics as text: glyphs by character set, links as [name] or kept, tabs as on the screen, the
// Search list's order, and every topic in one pass agreeing with the index topic by topic.

#include "helpfile/topic_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cp437.h"
#include "common/temp_dir.h"
#include "helpfile/format.h"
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
    EXPECT_EQ(Render(c.bytes, {.charset = c.charset, .keepLinkMarkers = c.keep}), c.text);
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

// --list hands the names over in batches: across several of them, of every length up to a long
// name's, each name comes whole, once, in the Search list's order or the file's.
TEST(TopicDump, EachTopicNameHandsOverEveryNameInTheListsOrder) {
  std::mt19937 rng(5);
  helpfile::TopicIndex index;
  index.TopicNames.push_back("");
  index.Topics.push_back({});
  std::vector<std::string> names;
  for (int k = 0; k < 300; ++k) {
    std::string name(rng() % 300, 'x');
    for (char& c : name) c = static_cast<char>('A' + rng() % 26);
    names.push_back(name);
    index.TopicNames.push_back(name);
    index.Topics.push_back({});
  }
  for (bool sorted : {true, false}) {
    SCOPED_TRACE(sorted ? "sorted" : "in file order");
    std::vector<std::string> handed;
    ASSERT_TRUE(helpfile::EachTopicName(index, sorted, [&](std::string_view name) { handed.emplace_back(name); }));
    std::vector<std::string> want = names;
    if (sorted) {
      std::stable_sort(want.begin(), want.end(), [](const std::string& a, const std::string& b) {
        return charset::cp437::CompareNoCase(a, b) < 0;
      });
    }
    EXPECT_EQ(handed, want);
  }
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
      ".TOPIC:\r\nA\r\nx\r\n\x1a\r\n.TOPIC:\r\nGone\r\n",                // byte 26 where a line begins
      ".TOPIC:\r\nA\r\n.TOPIC:\r\n\x1a",                                 // or where a name is due
      ".TOPIC:\r\n\r\nempty name\r\n.TOPIC:\r\nLast line without an end",
      ".TOPIC:\r\nWide\r\n" + std::string(5000, 'x') + "\t" + std::string(3000, '\x81') + "\r\nafter\r\n",
  };
  testutil::TempDir dir;
  int n = 0;
  for (const std::string& bytes : files) {
    std::string path = dir.Write("F" + std::to_string(n++) + ".TXT", bytes);
    for (bool keep : {false, true}) {
      TextOptions options{.charset = TextCharset::kUtf8, .keepLinkMarkers = keep};
      std::string want = ThroughTheIndex(path, options);
      for (std::size_t block :
           {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
        SCOPED_TRACE(testing::Message() << "file " << n - 1 << ", block " << block);
        StringSink sink;
        helpfile::TopicTextWriter out(sink, options);
        ASSERT_EQ(helpfile::WriteAllTopicsText(path, out, {.blockSize = block, .threads = 1}),
                  helpfile::HelpFile::Status::kOk);
        EXPECT_EQ(sink.text_, want);
        // Cut into parts of a few bytes, each converted by one of several threads.
        StringSink parts;
        helpfile::TopicTextWriter partsOut(parts, options);
        ASSERT_EQ(helpfile::WriteAllTopicsText(path, partsOut, {.blockSize = block, .partSize = 5, .threads = 3}),
                  helpfile::HelpFile::Status::kOk);
        partsOut.Flush();
        EXPECT_EQ(parts.text_, want);
      }
    }
  }
}

// The writer's glyphs one byte at a time, the plain way: what its sixteen-byte steps must agree with.
std::string ReferenceLine(std::string_view line, const TextOptions& options) {
  std::string text;
  std::size_t column = 0;
  for (char byte : line) {
    auto b = static_cast<unsigned char>(byte);
    if (byte == '\t') {
      std::size_t spaces = 4 - (column + 1) % 4;
      text.append(spaces, ' ');
      column += spaces;
      continue;
    }
    ++column;
    if (byte == helpfile::kLinkStart || byte == helpfile::kLinkEnd) {
      bool start = byte == helpfile::kLinkStart;
      if (!options.keepLinkMarkers)
        text += start ? "[" : "]";
      else if (options.charset == TextCharset::kAscii)
        text += start ? "<" : ">";
      else
        text += start ? "\u25C4" : "\u25BA";
    } else if (options.charset == TextCharset::kUtf8) {
      text += charset::cp437::ToUtf8(std::string_view(&byte, 1));
    } else {
      text += b >= 32 && b <= 126 ? byte : '?';
    }
  }
  return text + "\n";
}

// Random bytes, most of them plain text as help files have, the rest any byte at all.
std::string RandomBytes(std::mt19937& rng, std::size_t n) {
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned kind = rng() % 8;
    if (kind < 5)
      bytes += static_cast<char>(' ' + rng() % 95);
    else if (kind == 5)
      bytes += "\t\x11\x10"[rng() % 3];
    else
      bytes += static_cast<char>(rng() % 256);
  }
  return bytes;
}

TEST(TopicDump, TheFastPathWritesWhatAByteByByteReferenceDoes) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::string line = RandomBytes(rng, rng() % 200);
    for (TextCharset charset : {TextCharset::kUtf8, TextCharset::kAscii}) {
      for (bool keep : {false, true}) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", ascii " << (charset == TextCharset::kAscii)
                                        << ", keep " << keep);
        TextOptions options{.charset = charset, .keepLinkMarkers = keep};
        StringSink sink;
        helpfile::TopicTextWriter out(sink, options);
        // In pieces of random sizes, as the one-pass reader hands a line over across blocks.
        for (std::size_t at = 0; at < line.size();) {
          std::size_t n = std::min<std::size_t>(line.size() - at, 1 + rng() % 40);
          out.Piece(std::string_view(line).substr(at, n));
          at += n;
        }
        out.EndLine();
        out.Flush();
        EXPECT_EQ(sink.text_, ReferenceLine(line, options));
      }
    }
  }
}

// A help file of random lines: markers (some with spaces, some as names), near-markers, lines
// that begin with '.', links, CR, LF and CR LF ends, and now and then a byte 26.
std::string RandomHelpFile(std::mt19937& rng, bool withEndOfFile) {
  const char* ends[] = {"\r\n", "\n", "\r"};
  std::string file;
  int lines = 20 + static_cast<int>(rng() % 300);
  for (int i = 0; i < lines; ++i) {
    switch (rng() % 10) {
      case 0: file += ".TOPIC:"; break;
      case 1: file += ".TOPIC:" + std::string(rng() % 3, ' '); break;
      case 2: file += std::string(".TOPIC:x").substr(0, rng() % 9); break;
      case 3: file += "." + RandomBytes(rng, rng() % 10); break;
      default: file += RandomBytes(rng, rng() % 90); break;
    }
    if (withEndOfFile && rng() % 400 == 0) file += '\x1a';
    // A CR or LF may also sit inside a random line; the line's end is one of the three.
    file += ends[rng() % 3];
  }
  return file;
}

TEST(TopicDump, ThreadsCuttingTheFileAtMarkersWriteWhatOnePassDoes) {
  std::mt19937 rng(12);
  testutil::TempDir dir;
  for (int round = 0; round < 60; ++round) {
    std::string bytes = RandomHelpFile(rng, round % 3 == 2);
    if (round % 2 == 0) bytes = ".TOPIC:\r\nFirst\r\n" + bytes;  // some files start with a topic
    std::string path = dir.Write("R" + std::to_string(round) + ".TXT", bytes);
    TextOptions options{.charset = TextCharset::kUtf8, .keepLinkMarkers = round % 4 == 1};
    StringSink one;
    helpfile::TopicTextWriter oneOut(one, options);
    helpfile::HelpFile::Status want = helpfile::WriteAllTopicsText(path, oneOut, {.threads = 1});
    oneOut.Flush();
    if (want == helpfile::HelpFile::Status::kOk) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", ending "
                                      << testing::PrintToString(
                                             bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 12))));
      EXPECT_EQ(one.text_, ThroughTheIndex(path, options));
    }
    for (unsigned threads : {2u, 3u, 8u}) {
      for (std::size_t part : {std::size_t{1}, std::size_t{5}, std::size_t{64}, std::size_t{700}}) {
        for (std::size_t block : {std::size_t{3}, std::size_t{4096}}) {
          SCOPED_TRACE(testing::Message()
                       << "round " << round << ", threads " << threads << ", part " << part << ", block " << block);
          StringSink sink;
          helpfile::TopicTextWriter out(sink, options);
          EXPECT_EQ(helpfile::WriteAllTopicsText(path, out, {.blockSize = block, .partSize = part, .threads = threads}),
                    want);
          out.Flush();
          EXPECT_EQ(sink.text_, one.text_);
        }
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
