// SPDX-License-Identifier: MIT
// zavoexport as its users call it: the pages it writes (text escaped, links where the viewer's
// lookup leads), the search index, the text files, and its exit status.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/temp_dir.h"
#include "helpfile/code_page.h"
#include "zavoexport_cli.h"

namespace {

namespace fs = std::filesystem;
using testutil::TempDir;

// The lines in code page 437 (written here in UTF-8, the markers as ◄ and ►), each ended by CR LF.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += helpfile::FromUtf8(line);
    out += "\r\n";
  }
  return out;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int Status;
  std::string Out;
  std::string Err;
};

Outcome Zavoexport(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = exporter::ZavoexportMain(args, out, err);
  return {status, out.str(), err.str()};
}

// The text block of a page, between <pre class="page"> and </pre>.
std::string PageText(const std::string& html) {
  const std::string open = "<pre class=\"page\">";
  std::size_t from = html.find(open);
  std::size_t to = html.find("</pre>", from);
  if (from == std::string::npos || to == std::string::npos) return "(no text block)";
  from += open.size();
  return html.substr(from, to - from);
}

// The text block with the exporter's own elements taken out: what is left is text only.
std::string WithoutLinkTags(const std::string& text) {
  static const std::regex tags(R"(<a href="[a-z0-9-]+\.html">|</a>|<span class="broken" title="[^"<>]*">|</span>)");
  return std::regex_replace(text, tags, "");
}

class Export : public ::testing::Test {
 protected:
  // Writes `bytes` as HELP.TXT and exports it as a site into site/; expects success.
  void ExportSite(const std::string& bytes) {
    file_ = dir_.Write("HELP.TXT", bytes);
    Outcome r = Zavoexport({"--html", site_.string(), file_});
    ASSERT_EQ(r.Status, 0) << r.Err;
  }
  std::string Page(const std::string& stem) { return Read(site_ / (stem + ".html")); }

  TempDir dir_;
  fs::path site_ = dir_.path() / "site";
  std::string file_;
};

TEST_F(Export, NothingOfTheFileBecomesMarkup) {
  ExportSite(Lines({".TOPIC:", "Contents", "x ◄<b>&amp;► y", ".TOPIC:", "<script>alert('x')</script> & \"q\"",
                    "<script>alert(1)</script></pre><img src=x onerror=alert(2)>", "'single' \"double\" &lt;",
                    "◄Contents\" onclick=\"alert(3)►"}) +
             helpfile::FromUtf8("control: ") + std::string("\x01\x02\x1b\x7f\x00|", 6) + "\r\n");
  const std::string page = Page("script-alert-x-script-q");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("<title>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;</title>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<h1>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;</h1>"),
            std::string::npos);
  const std::string text = PageText(page);
  EXPECT_EQ(WithoutLinkTags(text).find('<'), std::string::npos) << text;
  EXPECT_NE(text.find("&lt;script&gt;alert(1)&lt;/script&gt;&lt;/pre&gt;&lt;img src=x onerror=alert(2)&gt;"),
            std::string::npos);
  EXPECT_NE(text.find("&#39;single&#39; &quot;double&quot; &amp;lt;"), std::string::npos);
  // A link's text cannot leave its attribute: the broken link's title holds it escaped.
  EXPECT_NE(
      text.find("◄<span class=\"broken\" title=\"No topic named &quot;Contents&quot; onclick=&quot;alert(3)&quot; "
                "in this file\">Contents&quot; onclick=&quot;alert(3)</span>►"),
      std::string::npos)
      << text;
  // Control bytes are the glyphs the viewer shows: ☺ ☻ ← ⌂, NUL a blank.
  EXPECT_NE(text.find("control: ☺☻←⌂ |"), std::string::npos) << text;

  const std::string contents = PageText(Page("contents"));
  EXPECT_NE(contents.find("x ◄<span class=\"broken\" title=\"No topic named &quot;&lt;b&gt;&amp;amp;&quot; in this "
                          "file\">&lt;b&gt;&amp;amp;</span>► y"),
            std::string::npos)
      << contents;
  // The index page lists the name as text, and the search index holds it as a JSON string.
  const std::string index = Read(site_ / "index.html");
  EXPECT_NE(index.find(">&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;</a>"), std::string::npos);
  const std::string search = Read(site_ / "search-index.js");
  EXPECT_NE(
      search.find("{\"n\": \"<script>alert('x')<\\/script> & \\\"q\\\"\", \"f\": \"script-alert-x-script-q.html\""),
      std::string::npos)
      << search;
  EXPECT_EQ(search.find("</script"), std::string::npos);
}

TEST_F(Export, LinksLeadWhereTheViewerGoes) {
  ExportSite(Lines({".TOPIC:",
                    "Contents",
                    "Case: ◄getting STARTED►, first of two: ◄Twice►.",
                    "Broken: ◄Nowhere►, spaces count: ◄ Twice►.",
                    "Unclosed: ◄Twice",
                    "Stray: Twice► and ◄►.",
                    "Inside: ◄a ◄Twice► b",
                    "Tab:\tx ◄Getting\tstarted►",
                    ".TOPIC:",
                    "Getting started",
                    "◄Contents►",
                    ".TOPIC:",
                    "Twice",
                    "first",
                    ".TOPIC:",
                    "TWICE",
                    "second",
                    ".TOPIC:",
                    "Getting  started",
                    "tabs"}));
  const std::string text = PageText(Page("contents"));
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(text, m, std::regex(R"(first of two: ◄<a href="(twice-[0-9a-f]{8})\.html">Twice</a>►)")))
      << text;
  const std::string firstTwice = m[1];
  // Letter case ignored; the first of two topics of a name; each topic its own page.
  EXPECT_NE(text.find("Case: ◄<a href=\"getting-started-"), std::string::npos) << text;
  EXPECT_NE(Page(firstTwice).find("first"), std::string::npos);
  // Broken links are kept, shown as such.
  EXPECT_NE(text.find("Broken: ◄<span class=\"broken\" title=\"No topic named &quot;Nowhere&quot; in this "
                      "file\">Nowhere</span>►"),
            std::string::npos);
  EXPECT_NE(text.find("spaces count: ◄<span class=\"broken\""), std::string::npos);
  // A ◄ without ►, a stray ► and an empty link are text, as on the screen.
  EXPECT_NE(text.find("Unclosed: ◄Twice\n"), std::string::npos);
  EXPECT_NE(text.find("Stray: Twice► and ◄<span class=\"broken\" title=\"No topic named &quot;&quot; in this "
                      "file\"></span>►."),
            std::string::npos);
  // A ◄ inside a link starts its own, as a click there follows it.
  EXPECT_NE(text.find("Inside: ◄<span class=\"broken\" title=\"No topic named &quot;a ◄Twice&quot; in this file\">a "
                      "</span>◄<a href=\"" +
                      firstTwice + ".html\">Twice</a>► b"),
            std::string::npos)
      << text;
  // Tabs expand as on the screen, also inside a link, which then names "Getting  started"
  // (TABs at columns 5 and 18).
  EXPECT_NE(text.find("Tab:   x ◄<a href=\"getting-started-"), std::string::npos) << text;
  std::regex tabLink(R"(Tab:   x ◄<a href="(getting-started-[0-9a-f]{8})\.html">Getting  started</a>►)");
  ASSERT_TRUE(std::regex_search(text, m, tabLink)) << text;
  EXPECT_NE(Page(m[1]).find(">tabs\n</pre>"), std::string::npos);

  // The index lists every topic, sorted as the Search list sorts them: letter case ignored, then
  // by the bytes.
  const std::string index = Read(site_ / "index.html");
  std::vector<std::string> listed;
  std::regex item(R"(<li><a href="([a-z0-9-]+)\.html">([^<]*)</a></li>)");
  for (auto it = std::sregex_iterator(index.begin(), index.end(), item); it != std::sregex_iterator(); ++it)
    listed.push_back((*it)[2]);
  EXPECT_EQ(listed, (std::vector<std::string>{"Contents", "Getting  started", "Getting started", "TWICE", "Twice"}));
}

TEST_F(Export, SearchIndexHoldsNamesPagesAndText) {
  ExportSite(Lines({".TOPIC:", "Contents", "Read ◄Intro►\tfirst.", "Back\\slash", ".TOPIC:", "Intro", "Hello"}));
  const std::string search = Read(site_ / "search-index.js");
  EXPECT_EQ(search,
            "window.zavoSearchIndex = {\"file\": \"" + file_.substr(0, 0) +
                std::regex_replace(file_, std::regex("/"), "\\/") +
                "\", \"topics\": [\n"
                "{\"n\": \"Contents\", \"f\": \"contents.html\", \"t\": \"Read Intro   first.\\nBack\\\\slash\"},\n"
                "{\"n\": \"Intro\", \"f\": \"intro.html\", \"t\": \"Hello\"}\n]};\n");
  for (const char* asset : {"style.css", "search.js", "index.html"}) EXPECT_TRUE(fs::is_regular_file(site_ / asset));
  // The stylesheet draws the viewer's page: black on cyan, the selected link light cyan.
  const std::string css = Read(site_ / "style.css");
  EXPECT_NE(css.find("pre.page { margin: 0; padding: 0.5em 1ch; background: #00aaaa; color: #000000;"),
            std::string::npos);
  EXPECT_NE(css.find("pre.page a:focus, pre.page a:hover { color: #55ffff;"), std::string::npos);
}

TEST_F(Export, TextFilesAreWhatTheViewerShows) {
  file_ =
      dir_.Write("HELP.TXT",
                 Lines({".TOPIC:", "Contents", "Read ◄Intro►\tfirst.", "Box: ╔═╗ ü", ".TOPIC:", "Intro", "", "Hello"}));
  const fs::path text = dir_.path() / "text";
  Outcome r = Zavoexport({"--text", text.string(), file_});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, text.string() + ": 2 text files\n");
  EXPECT_EQ(Read(text / "contents.txt"), "Read ◄Intro►   first.\nBox: ╔═╗ ü\n");
  EXPECT_EQ(Read(text / "intro.txt"), "\nHello\n");
}

TEST_F(Export, ReplacesALinkInTheOutputInsteadOfWritingThroughIt) {
  const std::string outside = dir_.Write("outside.html", "keep me");
  fs::create_directories(site_);
  fs::create_symlink(outside, site_ / "intro.html");
  ExportSite(Lines({".TOPIC:", "Contents", "◄Intro►", ".TOPIC:", "Intro", "Hello"}));
  EXPECT_EQ(Read(outside), "keep me");
  EXPECT_FALSE(fs::is_symlink(site_ / "intro.html"));
  EXPECT_NE(Page("intro").find("Hello"), std::string::npos);
}

TEST(ZavoexportCommand, ExitStatusAndMessages) {
  TempDir dir;
  const std::string good = dir.Write("GOOD.TXT", Lines({".TOPIC:", "Contents", "◄Gone►"}));
  const std::string notHelp = dir.Write("PLAIN.TXT", "no marker here\r\n");
  const std::string blocker = dir.Write("blocker", "a file where the directory should go");
  const std::string site = (dir.path() / "site").string();
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out;  // the start of standard output
    std::string Err;  // the start of standard error
  };
  const std::vector<Case> cases = {
      {{"--html", site, good}, 0, site + ": 1 topic page, 1 link (1 to no topic)\n", ""},
      {{"--html=" + site, "--text", site + "-text", good}, 0, site + ": 1 topic page", ""},
      {{"--version"}, 0, "zavoexport ", ""},
      {{"--help"}, 0, "Usage: zavoexport --html OUTDIR [FILE]\n", ""},
      {{good}, 2, "", "zavoexport: nothing to do: give --html OUTDIR or --text OUTDIR"},
      {{"--html"}, 2, "", "zavoexport: --html needs an output directory"},
      {{"--html", site, "--frobnicate", good}, 2, "", "zavoexport: unknown option '--frobnicate'"},
      {{"--html", site, good, good}, 2, "", "zavoexport: one help file at a time"},
      {{"--html", site, (dir.path() / "MISSING.TXT").string()}, 2, "", "zavoexport: "},
      {{"--html", site, notHelp}, 2, "", "zavoexport: " + notHelp + ": not a help file: no .TOPIC: marker line\n"},
      {{"--html", site, dir.path().string()}, 2, "", "zavoexport: " + dir.path().string() + ": cannot open the file"},
      {{"--html", blocker + "/site", good}, 1, "", "zavoexport: " + good + ": cannot make the directory "},
      {{"--text", blocker, good}, 1, "", "zavoexport: " + good + ": cannot make the directory " + blocker},
  };
  for (const Case& c : cases) {
    Outcome r = Zavoexport(c.Args);
    std::string shown;
    for (const std::string& a : c.Args) shown += a + " ";
    EXPECT_EQ(r.Status, c.Status) << shown << "\n" << r.Err;
    EXPECT_EQ(r.Out.substr(0, c.Out.size()), c.Out) << shown;
    EXPECT_EQ(r.Err.substr(0, c.Err.size()), c.Err) << shown;
    if (c.Status != 0) {
      EXPECT_NE(r.Err.find('\n'), std::string::npos) << shown;
    }
  }
}

TEST(ZavoexportCommand, WithoutFileExportsTheViewersFile) {
  TempDir dir;
  dir.Write("zavo2.txt", Lines({".TOPIC:", "Contents", "volume two"}));
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  Outcome r = Zavoexport({"--text", "out"});
  fs::current_path(before);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Read(dir.path() / "out" / "contents.txt"), "volume two\n");
}

}  // namespace
