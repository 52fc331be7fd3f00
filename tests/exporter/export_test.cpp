// SPDX-License-Identifier: MIT
// zavoexport as its users call it: the pages it writes (text escaped, links where the viewer's
// lookup leads), the search index, the text files, and its exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cp437.h"
#include "common/signal_while_writing.h"
#include "common/temp_dir.h"
#include "exporter/site_writer.h"
#include "exporter/zavoexport_cli.h"
#include "helpfile/help_file.h"
#include "platform/visible_text.h"

namespace {

namespace fs = std::filesystem;
using testutil::TempDir;

// The lines in code page 437 (written here in UTF-8, the markers as ◄ and ►), each ended by CR LF.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += charset::cp437::FromUtf8(line);
    out += "\r\n";
  }
  return out;
}

// Returns the bytes unchanged: binary mode keeps line ends as they are on disk. A file that cannot
// be opened gives an empty string, the same as an empty file, so a test that needs the page to
// exist must check its content.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int Status;
  std::string Out;
  std::string Err;
};

// Runs the command inside the test process, with string streams for standard output and standard
// error. Relative paths in the arguments therefore resolve against the test's own current
// directory.
Outcome Zavoexport(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = exporter::ZavoexportMain(args, out, err);
  return {status, out.str(), err.str()};
}

// The text block of a page, between <pre class="page"> and </pre>.
std::string PageText(const std::string& html) {
  const std::string open = "<pre class=\"page\">";
  std::size_t from = html.find(open);
  // The search starts at the opening tag, so an earlier </pre> does not count. If the tag was not
  // found, from is npos and this search finds nothing either. The tag's length is added only after
  // both checks, because npos plus a length would wrap round to a small offset.
  std::size_t to = html.find("</pre>", from);
  if (from == std::string::npos || to == std::string::npos) return "(no text block)";
  from += open.size();
  return html.substr(from, to - from);
}

// The text block with the exporter's own elements taken out: what is left is text only.
std::string WithoutLinkTags(const std::string& text) {
  // The pattern accepts just the exact forms the exporter writes: a page name of lower-case
  // letters, digits and hyphens, or a title without quotes and angle brackets. An element with one
  // more attribute does not match and keeps its '<', which the callers then look for. The regex is
  // static, so it is compiled once.
  static const std::regex tags(R"(<a href="[a-z0-9-]+\.html">|</a>|<span class="broken" title="[^"<>]*">|</span>)");
  return std::regex_replace(text, tags, "");
}

class Export : public ::testing::Test {
 protected:
  // Writes `bytes` as HELP.TXT and exports it as a site into site/; expects success.
  void ExportSite(const std::string& bytes) {
    file_ = dir_.Write("HELP.TXT", bytes);
    Outcome r = Zavoexport({"--html", site_.string(), file_});
    // A failed ASSERT returns from this helper only, and the calling test runs on. Its later
    // checks then read missing pages as empty strings and fail too.
    ASSERT_EQ(r.Status, 0) << r.Err;
  }
  std::string Page(const std::string& stem) { return Read(site_ / (stem + ".html")); }

  TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialized in the order of
  // their declaration. The directory itself is not made here; the export creates it, unless a test
  // does so first.
  fs::path site_ = dir_.path() / "site";
  std::string file_;
};

TEST_F(Export, NothingOfTheFileBecomesMarkup) {
  ExportSite(Lines({".TOPIC:", "Contents", "x ◄<b>&amp;► y", ".TOPIC:", "<script>alert('x')</script> & \"q\"",
                    "<script>alert(1)</script></pre><img src=x onerror=alert(2)>", "'single' \"double\" &lt;",
                    "◄Contents\" onclick=\"alert(3)►"}) +
             charset::cp437::FromUtf8("control: ") + std::string("\x01\x02\x1b\x7f\x00|", 6) + "\r\n");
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
  // Two pairs of names collide on purpose. "Twice" and "TWICE" differ only in letter case, and
  // "Getting started" and "Getting  started" only in the number of blanks. Their pages are
  // therefore expected with a hyphen and eight hexadecimal digits after the stem, while "Contents"
  // has no rival and stays contents.html.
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
  // Copied out as a string, because the search for the tab link below fills m again. The digits
  // are taken from the page rather than written down here, so the test does not depend on how they
  // are computed.
  const std::string firstTwice = m[1];
  // Letter case ignored; the first of two topics of a name; each topic its own page.
  EXPECT_NE(text.find("Case: ◄<a href=\"getting-started-"), std::string::npos) << text;
  // The first topic in the file wins, not the first in the sorted list: "TWICE" sorts ahead of
  // "Twice", but its page holds the line "second".
  EXPECT_NE(Page(firstTwice).find("first"), std::string::npos);
  // Broken links are kept, shown as such.
  EXPECT_NE(text.find("Broken: ◄<span class=\"broken\" title=\"No topic named &quot;Nowhere&quot; in this "
                      "file\">Nowhere</span>►"),
            std::string::npos);
  // The blank after the marker belongs to the name, so " Twice" does not match the topic "Twice".
  EXPECT_NE(text.find("spaces count: ◄<span class=\"broken\""), std::string::npos);
  // A ◄ without ►, a stray ► and an empty link are text, as on the screen.
  EXPECT_NE(text.find("Unclosed: ◄Twice\n"), std::string::npos);
  // The lone ► stays as it is, while ◄► is expected as a broken link with an empty name and
  // nothing between its tags.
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
  // Text after a TAB goes on at the next column divisible by four, counting from 1, and the
  // markers take a column each. The TAB at column 5 becomes three blanks and puts x at 8. The one
  // at 18 becomes two and puts "started" at 20, which is why the name has two blanks.
  std::regex tabLink(R"(Tab:   x ◄<a href="(getting-started-[0-9a-f]{8})\.html">Getting  started</a>►)");
  ASSERT_TRUE(std::regex_search(text, m, tabLink)) << text;
  // The line "tabs" exists only under the name with two blanks, so this tells its page from that
  // of "Getting started".
  EXPECT_NE(Page(m[1]).find(">tabs\n</pre>"), std::string::npos);

  // The index lists every topic, sorted as the Search list sorts them: letter case ignored, then
  // by the bytes.
  const std::string index = Read(site_ / "index.html");
  std::vector<std::string> listed;
  std::regex item(R"(<li><a href="([a-z0-9-]+)\.html">([^<]*)</a></li>)");
  for (auto it = std::sregex_iterator(index.begin(), index.end(), item); it != std::sregex_iterator(); ++it)
    listed.push_back((*it)[2]);
  // Two orders are decided late. "Getting  started" comes first because its second blank is less
  // than the 's' of the other name. "TWICE" and "Twice" are equal without letter case, so their
  // bytes decide: 'W' (0x57) is less than 'w' (0x77).
  EXPECT_EQ(listed, (std::vector<std::string>{"Contents", "Getting  started", "Getting started", "TWICE", "Twice"}));
}

// A line of links inside links (every ◄ before a ► starts one) or of many links: the page grows
// with the line, as no broken link's title repeats the rest of the line; a long title is cut.
TEST_F(Export, APageGrowsWithItsLinesNotTheirSquare) {
  struct Shape {
    const char* what;
    std::string (*line)(std::size_t n);
  };
  const Shape shapes[] = {
      {"nested", [](std::size_t n) { return std::string(n, '\x11') + "x\x10"; }},
      {"nested pairs", [](std::size_t n) { return std::string(n, '\x11') + std::string(n, '\x10'); }},
      {"many",
       [](std::size_t n) {
         std::string line;
         for (std::size_t i = 0; i < n; ++i) line += "\x11gone\x10 ";
         return line;
       }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    std::vector<std::size_t> sizes;
    for (std::size_t n : {std::size_t{0}, std::size_t{2000}, std::size_t{4000}}) {
      ExportSite(".TOPIC:\r\nContents\r\n" + shape.line(n) + "\r\n");
      sizes.push_back(Page("contents").size());
    }
    // Twice the line, about twice the text: 4 times for a page that grows with the square.
    const double growth = static_cast<double>(sizes[2] - sizes[0]) / static_cast<double>(sizes[1] - sizes[0]);
    EXPECT_LT(growth, 2.2) << sizes[0] << " " << sizes[1] << " " << sizes[2];
  }
  ExportSite(Lines({".TOPIC:", "Contents", "◄" + std::string(100, 'a') + "►"}));
  EXPECT_NE(PageText(Page("contents"))
                .find("<span class=\"broken\" title=\"No topic named &quot;" + std::string(80, 'a') +
                      "…&quot; in this file\">" + std::string(100, 'a') + "</span>"),
            std::string::npos)
      << PageText(Page("contents"));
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
  // The classic theme draws the viewer's page: black on cyan, the title bright white on blue, the
  // selected link light cyan (the browser test checks the colours as drawn).
  const std::string css = Read(site_ / "style.css");
  EXPECT_NE(css.find(":root[data-theme=\"classic\"] {"), std::string::npos);
  EXPECT_NE(css.find("--page-bg: #00aaaa; --page-fg: #000000; --title-bg: #0000aa; --title-fg: #ffffff;"),
            std::string::npos);
  EXPECT_NE(css.find("--focus-fg: #55ffff;"), std::string::npos);
}

// Each page says where it is: its title and description, the topics before and after it in the
// file, and the topics that link to it (each once, in file order, not itself).
TEST_F(Export, EveryPageLeadsOn) {
  ExportSite(
      Lines({".TOPIC:", "Contents", "", "   See ◄Last► and ◄middle►.  ", ".TOPIC:", "Middle",
             "◄Last►, ◄Last► again, ◄Middle► itself, ◄Nowhere►", ".TOPIC:", "Last", "<b>\"x\" & 'y'</b> ◄Contents►"}));
  const std::string contents = Page("contents");
  EXPECT_NE(contents.find("<title>Contents</title>\n<meta name=\"description\" content=\"See Last and middle.\">"),
            std::string::npos)
      << contents;
  EXPECT_NE(contents.find("<a href=\"contents.html\">Contents</a>\n<a href=\"index.html\">All topics</a>\n"),
            std::string::npos);
  EXPECT_EQ(contents.find("rel=\"prev\""), std::string::npos);
  EXPECT_NE(contents.find("<span>Next: <a href=\"middle.html\" rel=\"next\">Middle</a></span>"), std::string::npos);
  EXPECT_NE(contents.find("Linked from: <a href=\"last.html\">Last</a>.</p>"), std::string::npos) << contents;

  const std::string middle = Page("middle");
  EXPECT_NE(middle.find("<span>Previous: <a href=\"contents.html\" rel=\"prev\">Contents</a></span>\n"
                        "<span>Next: <a href=\"last.html\" rel=\"next\">Last</a></span>"),
            std::string::npos)
      << middle;
  EXPECT_NE(middle.find("Linked from: <a href=\"contents.html\">Contents</a>.</p>"), std::string::npos) << middle;

  const std::string last = Page("last");
  EXPECT_NE(last.find("<meta name=\"description\" content=\"&lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/b&gt; "
                      "Contents\">"),
            std::string::npos)
      << last;
  EXPECT_EQ(last.find("rel=\"next\""), std::string::npos);
  EXPECT_NE(last.find("Linked from: <a href=\"contents.html\">Contents</a>, <a href=\"middle.html\">Middle</a>.</p>"),
            std::string::npos)
      << last;
  EXPECT_FALSE(fs::exists(site_ / "sitemap.xml"));
}

TEST_F(Export, BaseUrlWritesASitemap) {
  file_ = dir_.Write("HELP.TXT", Lines({".TOPIC:", "Contents", "x", ".TOPIC:", "Second topic", "y"}));
  for (const char* base : {"https://example.org/docs&more", "https://example.org/docs&more/"}) {
    Outcome r = Zavoexport({"--html", site_.string(), "--base-url", base, file_});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Read(site_ / "sitemap.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
              "<url><loc>https://example.org/docs&amp;more/index.html</loc></url>\n"
              "<url><loc>https://example.org/docs&amp;more/contents.html</loc></url>\n"
              "<url><loc>https://example.org/docs&amp;more/second-topic.html</loc></url>\n"
              "</urlset>\n");
  }
  for (const char* base : {"--base-url=example.org", "--base-url=", "--base-url=javascript:alert(1)"}) {
    Outcome r = Zavoexport({"--html", site_.string(), base, file_});
    EXPECT_EQ(r.Status, 2) << base;
    EXPECT_NE(r.Err.find("--base-url needs an http:// or https:// address"), std::string::npos) << r.Err;
  }
  Outcome r = Zavoexport({"--html", site_.string(), file_, "--base-url"});
  EXPECT_EQ(r.Status, 2);
}

// The addresses of a sitemap file, which must be exactly a urlset (or, `index`, a sitemapindex)
// of one address an entry; nothing when it is anything else.
std::optional<std::vector<std::string>> SitemapLocations(const std::string& xml, bool index) {
  const std::string set = index ? "sitemapindex" : "urlset", entry = index ? "sitemap" : "url";
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + set +
                           " xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
  const std::string end = "</" + set + ">\n";
  if (!xml.starts_with(head) || !xml.ends_with(end)) return std::nullopt;
  std::vector<std::string> locations;
  const std::string open = "<" + entry + "><loc>", close = "</loc></" + entry + ">\n";
  for (std::size_t at = head.size(); at < xml.size() - end.size();) {
    const std::size_t to = xml.find(close, at);
    if (xml.compare(at, open.size(), open) != 0 || to == std::string::npos) return std::nullopt;
    std::string loc = xml.substr(at + open.size(), to - at - open.size());
    if (loc.find_first_of("<>&\"\n") != std::string::npos) return std::nullopt;
    locations.push_back(std::move(loc));
    at = to + close.size();
  }
  return locations;
}

// Past 50,000 addresses, the most a sitemap file may hold, the sitemap comes in parts of at most
// as many, which sitemap.xml lists; at 50,000 it is still one file.
TEST(ZavoexportSitemap, PastFiftyThousandPagesItComesInParts) {
  struct Case {
    int topics;
    std::vector<std::size_t> parts;  // the addresses of each part; none: sitemap.xml alone
  };
  for (const Case& c : {Case{49'999, {}}, Case{50'000, {50'000, 1}}}) {
    SCOPED_TRACE(c.topics);
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < c.topics; ++i) bytes += ".TOPIC:\r\nT" + std::to_string(i) + "\r\n";
    const std::string file = dir.Write("MANY.TXT", bytes);
    const fs::path site = dir.path() / "site";
    Outcome r = Zavoexport({"--html", site.string(), "--base-url", "https://example.org/h", file});
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::vector<std::string> pages;
    const std::optional<std::vector<std::string>> top = SitemapLocations(Read(site / "sitemap.xml"), !c.parts.empty());
    ASSERT_TRUE(top) << Read(site / "sitemap.xml").substr(0, 300);
    if (c.parts.empty()) {
      pages = *top;
      EXPECT_FALSE(fs::exists(site / "sitemap-1.xml"));
    } else {
      std::vector<std::string> listed;
      for (std::size_t i = 1; i <= c.parts.size(); ++i) {
        const std::string name = "sitemap-" + std::to_string(i) + ".xml";
        listed.push_back("https://example.org/h/" + name);
        const std::optional<std::vector<std::string>> part = SitemapLocations(Read(site / name), false);
        ASSERT_TRUE(part) << name;
        EXPECT_EQ(part->size(), c.parts[i - 1]) << name;
        pages.insert(pages.end(), part->begin(), part->end());
      }
      EXPECT_EQ(*top, listed);
      EXPECT_FALSE(fs::exists(site / ("sitemap-" + std::to_string(c.parts.size() + 1) + ".xml")));
    }
    // Every page of the site once: the index page and each topic's, as the directory holds them.
    std::vector<std::string> expected{"https://example.org/h/index.html"};
    for (const auto& e : fs::directory_iterator(site)) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(".html") && name != "index.html") expected.push_back("https://example.org/h/" + name);
    }
    ASSERT_EQ(expected.size(), std::size_t(c.topics) + 1);
    std::sort(pages.begin(), pages.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pages, expected);
  }
}

// The pages declare the language --lang names, "en" without it; a tag of another form is refused.
TEST_F(Export, PagesDeclareTheLanguageOfTheFile) {
  file_ = dir_.Write("HELP.TXT", Lines({".TOPIC:", "Contents", "Inhalt"}));
  struct Case {
    std::vector<std::string> lang;  // the option, if any
    const char* declared;
  };
  for (const Case& c :
       {Case{{}, "en"}, Case{{"--lang", "de"}, "de"}, Case{{"--lang=pt-BR"}, "pt-BR"},
        Case{{"--lang", "zh-Hant-TW"}, "zh-Hant-TW"}, Case{{"--lang", "sl-rozaj-1994"}, "sl-rozaj-1994"}}) {
    std::vector<std::string> args{"--html", site_.string(), file_};
    args.insert(args.end(), c.lang.begin(), c.lang.end());
    Outcome r = Zavoexport(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::string html = std::string("<!DOCTYPE html>\n<html lang=\"") + c.declared + "\">\n";
    EXPECT_TRUE(Page("contents").starts_with(html)) << c.declared;
    EXPECT_TRUE(Page("index").starts_with(html)) << c.declared;
  }
  for (const char* tag :
       {"", "e", "en-", "-en", "en--GB", "e1", "en_GB", "de\"><script>", "toolongtag", "en-123456789"}) {
    Outcome r = Zavoexport({"--html", site_.string(), "--lang", tag, file_});
    EXPECT_EQ(r.Status, 2) << tag;
    EXPECT_NE(r.Err.find("--lang needs a language tag of letters, digits and '-' (en, pt-BR)"), std::string::npos)
        << r.Err;
  }
  EXPECT_TRUE(Page("contents").starts_with("<!DOCTYPE html>\n<html lang=\"sl-rozaj-1994\">")) << "left as it was";
}

// A large file's search index comes in files of about a megabyte, the first naming the others,
// which hold every topic once, in file order.
TEST_F(Export, ALargeSearchIndexComesInParts) {
  std::string bytes = Lines({".TOPIC:", "Contents", "first"});
  const std::string line(1000, 'x');
  constexpr int kTopics = 2500;
  for (int i = 1; i <= kTopics; ++i) bytes += Lines({".TOPIC:", "T" + std::to_string(i), line});
  ExportSite(bytes);
  const std::string first = Read(site_ / "search-index.js");
  ASSERT_TRUE(first.starts_with("window.zavoSearchIndex = {\"file\": \"")) << first.substr(0, 100);
  EXPECT_TRUE(first.ends_with("\n], \"more\": [\"search-index-2.js\", \"search-index-3.js\"]};\n"))
      << first.substr(first.size() - 100);
  EXPECT_FALSE(fs::exists(site_ / "search-index-4.js"));
  std::string all = first;
  for (const char* part : {"search-index-2.js", "search-index-3.js"}) {
    const std::string text = Read(site_ / part);
    EXPECT_TRUE(text.starts_with("window.zavoSearchIndexPart = {\"topics\": [\n{\"n\": \"T")) << part;
    EXPECT_TRUE(text.ends_with("\"}\n]};\n")) << part;
    EXPECT_LT(text.size(), std::size_t{3} << 20) << part;
    all += text;
  }
  std::vector<std::string> names;
  static const std::regex name(R"re(\{"n": "([^"]*)", "f")re");
  for (auto it = std::sregex_iterator(all.begin(), all.end(), name); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1]);
  ASSERT_EQ(names.size(), std::size_t{kTopics + 1});
  for (int i = 1; i <= kTopics; ++i) EXPECT_EQ(names[static_cast<std::size_t>(i)], "T" + std::to_string(i));
}

TEST_F(Export, TextFilesAreWhatTheViewerShows) {
  // The empty line after the name "Intro" is part of the topic and must come out as the text
  // file's first line. The name itself is not written into the file.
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

// A Markdown document is exported as the viewers show it: converted, a file a topic.
TEST_F(Export, AMarkdownDocumentIsExportedAsTheViewersShowIt) {
  const std::string cache = (dir_.path() / "cache").string();
  const char* old = std::getenv("XDG_CACHE_HOME");
  const std::optional<std::string> before = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);  // the conversions' cache is the test's own
  file_ = dir_.Write("guide.md", "# Guide\n\nStart with the [usage](#usage).\n\n## Usage\n\nRun it.\n");
  const fs::path text = dir_.path() / "text";
  const Outcome r = Zavoexport({"--text", text.string(), file_});
  if (before)
    setenv("XDG_CACHE_HOME", before->c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, text.string() + ": 3 text files\n");
  EXPECT_EQ(Read(text / "guide.txt"), "Start with the ◄usage►.\n");
  EXPECT_EQ(Read(text / "usage.txt"), "Run it.\n");
}

TEST_F(Export, ReplacesALinkInTheOutputInsteadOfWritingThroughIt) {
  const std::string outside = dir_.Write("outside.html", "keep me");
  fs::create_directories(site_);
  // Placed under the very name the export will use for the topic Intro. Opening that path for
  // writing would follow the link and overwrite outside.html, so the page has to take the link's
  // place.
  fs::create_symlink(outside, site_ / "intro.html");
  ExportSite(Lines({".TOPIC:", "Contents", "◄Intro►", ".TOPIC:", "Intro", "Hello"}));
  EXPECT_EQ(Read(outside), "keep me");
  EXPECT_FALSE(fs::is_symlink(site_ / "intro.html"));
  EXPECT_NE(Page("intro").find("Hello"), std::string::npos);
}

// A UTF-8 help file: both link forms, a wide character and a combining mark before a TAB, control
// and invisible code points, text that looks like markup; with `invalid`, a line holding an
// invalid byte and a cut sequence (which makes it look like code page 437 to the sniffing).
std::string Utf8File(bool invalid) {
  std::string out;
  for (std::string_view line :
       {std::string_view(".TOPIC:"), std::string_view("Contents"),
        std::string_view("Both forms: ◄Ärger► and \x11ärger\x10, ◄Nirgends►."),
        std::string_view("漢\tx|é\tx|e\xCC\x81\tx|\t|"), std::string_view("bad \xFF byte, cut \xE2\x97 end"),
        std::string_view("ctl \x01 \x7F nel \xC2\x85 rlo \xE2\x80\xAE zw \xE2\x80\x8B."),
        std::string_view("<b>&amp; ◄<ü>►"), std::string_view(".TOPIC:"), std::string_view("Ärger"),
        std::string_view("Text über Ärger."), std::string_view(".TOPIC:"), std::string_view("Apfel"),
        std::string_view("x")}) {
    // The byte 0xFF cannot occur in valid UTF-8, so it serves to pick out the bad line. Without
    // that line the file is valid from end to end and can be recognized as UTF-8.
    if (!invalid && line.find('\xFF') != std::string_view::npos) continue;
    out += line;
    out += "\r\n";
  }
  return out;
}

TEST(ZavoexportEncodings, PagesShowTheTextOfTheFilesEncoding) {
  struct Case {
    std::string Name;
    std::string File;
    std::vector<std::string> Options;
    std::string Stem;                 // the page looked at
    std::vector<std::string> InText;  // each found in its text block
    std::vector<std::string> Listed;  // the index page's topics, in order
  };
  // The start of a broken link's element, up to where its name begins; each case adds the escaped
  // name and the rest.
  const std::string broken = "<span class=\"broken\" title=\"No topic named &quot;";
  // The page name rger.html has no trace of the Ä, as only ASCII letters and digits go into it.
  // Read as code page 437, ◄ is the three bytes E2 97 84, shown as Γùä, and starts no link; the
  // single bytes 0x11 and 0x10 still do. That link then breaks, because ä (C3 A4) reads as ├ñ and
  // Ä (C3 84) as ├ä, which are not two cases of one letter. In the last case é is the byte 0x82,
  // which cannot stand alone in UTF-8, while the markers are ASCII bytes and still link.
  const std::vector<Case> cases = {
      {"utf-8 named: both link forms lead to the topic, letter case folded; invalid bytes one U+FFFD each",
       Utf8File(true),
       {"--encoding=utf-8"},
       "contents",
       {"Both forms: ◄<a href=\"rger.html\">Ärger</a>► and ◄<a href=\"rger.html\">ärger</a>►, ◄" + broken +
            "Nirgends&quot; in this file\">Nirgends</span>►.\n",
        // Tabs by cells: 漢 takes two, é one, e and its combining accent one (by bytes: 4, 4, 3).
        "\n漢 x|é x|e\xCC\x81 x|  |\n", "\nbad \uFFFD byte, cut \uFFFD\uFFFD end\n",
        "\nctl \u2401 \u2421 nel \uFFFD rlo \uFFFD zw \uFFFD.\n",
        "\n&lt;b&gt;&amp;amp; ◄" + broken + "&lt;ü&gt;&quot; in this file\">&lt;ü&gt;</span>►\n"},
       {"Apfel", "Contents", "Ärger"}},
      {"utf-8 sniffed",
       Utf8File(false),
       {},
       "contents",
       {"Both forms: ◄<a href=\"rger.html\">Ärger</a>► and ◄<a href=\"rger.html\">ärger</a>►", "\n漢 x|é x|"},
       {"Apfel", "Contents", "Ärger"}},
      {"the same bytes read as code page 437: a glyph a byte, tabs by bytes, only the bytes link",
       Utf8File(true),
       {"--encoding", "cp437"},
       "contents",
       {"Both forms: Γùä├ärgerΓû║ and ◄" + broken + "├ñrger&quot; in this file\">├ñrger</span>►, ΓùäNirgendsΓû║.\n",
        "\nµ╝ó    x|├⌐    x|e╠ü   x|  |\n", "\nbad \u00A0 byte, cut Γù end\n"},
       {"Apfel", "Contents", "├ärger"}},
      {"a code page 437 file read as UTF-8: its accented byte is invalid",
       Lines({".TOPIC:", "Contents", "caf\u00E9 ◄Contents►"}),
       {"--encoding=utf-8"},
       "contents",
       {"caf\uFFFD ◄<a href=\"contents.html\">Contents</a>►\n"},
       {"Contents"}},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so a page left by one encoding cannot satisfy the checks of
    // the next.
    TempDir dir;
    const std::string file = dir.Write("HELP.TXT", c.File);
    const fs::path site = dir.path() / "site";
    std::vector<std::string> args = c.Options;
    args.insert(args.end(), {"--html", site.string(), file});
    Outcome r = Zavoexport(args);
    ASSERT_EQ(r.Status, 0) << c.Name << ": " << r.Err;
    const std::string text = PageText(Read(site / (c.Stem + ".html")));
    for (const std::string& want : c.InText)
      EXPECT_NE(text.find(want), std::string::npos) << c.Name << "\n" << want << "\nin\n" << text;
    EXPECT_EQ(WithoutLinkTags(text).find('<'), std::string::npos) << c.Name;
    const std::string index = Read(site / "index.html");
    std::vector<std::string> listed;
    std::regex item(R"(<li><a href="[a-z0-9-]+\.html">([^<]*)</a></li>)");
    for (auto it = std::sregex_iterator(index.begin(), index.end(), item); it != std::sregex_iterator(); ++it)
      listed.push_back((*it)[1]);
    EXPECT_EQ(listed, c.Listed) << c.Name;
  }
}

// A long first line is cut for the description at 160 bytes, never inside a character.
TEST(ZavoexportEncodings, DescriptionsAreCutBetweenCharacters) {
  TempDir dir;
  const std::string box = "\xE2\x94\x80";  // ─, three bytes
  std::string file = "\xEF\xBB\xBF";
  for (std::size_t n : {157, 158, 159})
    file += ".TOPIC:\nT" + std::to_string(n) + "\n" + std::string(n, 'a') + box + box + " ◄x►\n";
  const std::string path = dir.Write("HELP.TXT", file);
  const fs::path site = dir.path() / "site";
  Outcome r = Zavoexport({"--html", site.string(), path});
  ASSERT_EQ(r.Status, 0) << r.Err;
  for (const auto& [stem, description] : std::vector<std::pair<std::string, std::string>>{
           {"t157", std::string(157, 'a') + box}, {"t158", std::string(158, 'a')}, {"t159", std::string(159, 'a')}}) {
    EXPECT_NE(Read(site / (stem + ".html")).find("<meta name=\"description\" content=\"" + description + "\">"),
              std::string::npos)
        << stem;
  }
}

TEST(ZavoexportEncodings, Utf8SearchIndexAndTextFiles) {
  TempDir dir;
  const std::string file = dir.Write("HELP.TXT", Utf8File(true));
  const fs::path site = dir.path() / "site", text = dir.path() / "text";
  Outcome r = Zavoexport({"--encoding=utf-8", "--html", site.string(), "--text", text.string(), file});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The four links are Ärger, ärger, Nirgends and <ü>. The first two lead to the same topic and
  // the last two to none.
  EXPECT_EQ(r.Out, site.string() + ": 3 topic pages, 4 links (2 to no topic)\n" + text.string() + ": 3 text files\n");
  const std::string search = Read(site / "search-index.js");
  EXPECT_NE(search.find("{\"n\": \"Contents\", \"f\": \"contents.html\", \"t\": \"Both forms: Ärger and ärger, "
                        "Nirgends.\\n漢 x|é x|e\xCC\x81 x|  |\\nbad \uFFFD byte"),
            std::string::npos)
      << search;
  // Markup characters stay unescaped here, unlike on the page, because this is text in a
  // JavaScript string. The markers round <ü> are dropped.
  EXPECT_NE(search.find("\\nctl \u2401 \u2421 nel \uFFFD rlo \uFFFD zw \uFFFD.\\n<b>&amp; <ü>\"}"), std::string::npos)
      << search;
  EXPECT_NE(search.find("{\"n\": \"Ärger\", \"f\": \"rger.html\", \"t\": \"Text über Ärger.\"}"), std::string::npos);
  EXPECT_EQ(Read(text / "contents.txt"),
            "Both forms: ◄Ärger► and ◄ärger►, ◄Nirgends►.\n漢 x|é x|e\xCC\x81 x|  |\nbad \uFFFD byte, cut "
            "\uFFFD\uFFFD end\nctl \u2401 \u2421 nel \uFFFD rlo \uFFFD zw \uFFFD.\n<b>&amp; ◄<ü>►\n");
}

// Every file of directory `dir` by name, with its bytes.
std::vector<std::pair<std::string, std::string>> Files(const fs::path& dir) {
  // Directory iteration has no fixed order, so the list is sorted; otherwise two equal directories
  // could compare as different. Subdirectories are not entered.
  std::vector<std::pair<std::string, std::string>> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    files.emplace_back(e.path().filename(), Read(e.path()));
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ZavoexportThreads, SeveralThreadsWriteWhatOneWrites) {
  // About 3 MB in 300 topics, so the topics are shared out in several parts of a megabyte.
  TempDir dir;
  std::string bytes = "before the first topic\r\n";
  for (int k = 0; k < 300; ++k) {
    bytes += ".TOPIC:\r\nTopic " + std::to_string(k) + (k % 3 == 0 ? "\n" : "\r\n");
    for (int line = 0; line < 100; ++line)
      bytes += "Line " + std::to_string(line) + "\tof \x11topic " + std::to_string((k * 7 + line) % 311) +
               "\x10 <&> text text text text text text text text text text text text\r";
  }
  const std::string file = dir.Write("HELP.TXT", bytes + "last line without an end");
  std::size_t brokenLinks = 0;  // the links to "topic 300" and on
  for (int k = 0; k < 300; ++k)
    for (int line = 0; line < 100; ++line) brokenLinks += (k * 7 + line) % 311 >= 300 ? 1 : 0;
  helpfile::HelpFile help;
  helpfile::TopicIndex index;
  ASSERT_EQ(help.Open(file), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(help.BuildIndex(index), helpfile::HelpFile::Status::kOk);
  const exporter::ExportSource source{help, index, file, file};
  std::vector<std::pair<std::string, std::string>> first;
  for (unsigned threads : {1u, 4u}) {
    const fs::path site = dir.path() / ("site" + std::to_string(threads));
    const fs::path text = dir.path() / ("text" + std::to_string(threads));
    const exporter::ExportResult html = exporter::WriteHtmlSite(source, site, threads);
    ASSERT_TRUE(html.ok) << html.error;
    // The pages, index.html, style.css, search.js and the search index in three files.
    EXPECT_EQ(html.files, 300u + 6u);
    EXPECT_EQ(html.links, 300u * 100u);
    EXPECT_EQ(html.brokenLinks, brokenLinks);
    ASSERT_TRUE(exporter::WriteTextFiles(source, text, threads).ok);
    auto files = Files(site);
    for (auto& f : Files(text)) files.push_back(std::move(f));
    ASSERT_EQ(files.size(), 2u * 300u + 6u);
    if (threads == 1) {
      first = std::move(files);
      EXPECT_NE(Read(text / "topic-299.txt").find("text text\nlast line without an end\n"), std::string::npos);
    } else {
      EXPECT_TRUE(files == first) << "the files differ from those of one thread";
    }
  }
}

TEST(ZavoexportCommand, ExitStatusAndMessages) {
  TempDir dir;
  const std::string good = dir.Write("GOOD.TXT", Lines({".TOPIC:", "Contents", "◄Gone►"}));
  const std::string notHelp = dir.Write("PLAIN.TXT", "no marker here\r\n");
  const std::string blocker = dir.Write("blocker", "a file where the directory should go");
  const std::string site = (dir.path() / "site").string();
  // A directory where the topic's page should go: that page cannot be written.
  const std::string occupied = (dir.path() / "occupied").string();
  fs::create_directories(occupied + "/contents.html");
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
      {{"-h"}, 0, "Usage: zavoexport --html OUTDIR [FILE]\n", ""},  // as in the other programs
      {{good}, 2, "", "zavoexport: nothing to do: give --html OUTDIR or --text OUTDIR"},
      {{"--html"}, 2, "", "zavoexport: option '--html' needs an argument"},
      {{"--html", site, "--frobnicate", good}, 2, "", "zavoexport: unknown option '--frobnicate'"},
      {{"--html", site, good, good}, 2, "", "zavoexport: one help file at a time"},
      {{"--html", site, (dir.path() / "MISSING.TXT").string()}, 2, "", "zavoexport: "},
      {{"--html", site, notHelp}, 2, "", "zavoexport: " + notHelp + ": not a help file: no .TOPIC: marker line\n"},
      {{"--html", site, dir.path().string()}, 2, "", "zavoexport: " + dir.path().string() + ": Is a directory\n"},
      {{"--html", blocker + "/site", good}, 1, "", "zavoexport: " + good + ": cannot make the directory "},
      {{"--text", blocker, good}, 1, "", "zavoexport: " + good + ": cannot make the directory " + blocker},
      {{"--html", occupied, good},
       1,
       "",
       "zavoexport: " + good + ": cannot write " + occupied + "/contents.html: Is a directory\n"},
      {{"--encoding=utf-8", "--html", site, good}, 0, site + ": 1 topic page", ""},
      {{"--encoding=ebcdic", "--html", site, good}, 2, "", "zavoexport: unknown encoding 'ebcdic': cp437 or utf-8"},
      {{"--html", site, good, "--encoding"}, 2, "", "zavoexport: option '--encoding' needs an argument"},
      {{"--html", site, good, "--encoding="}, 2, "", "zavoexport: unknown encoding '': cp437 or utf-8"},
      {{"--html=", good}, 2, "", "zavoexport: --html needs an output directory"},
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

// An OUTDIR that holds the help file under the name of one of the outputs: refused before
// anything is written, whatever the path or the name the file is given by.
// The parts of a large search index are not replaced by the help file either (their number is
// known only once written, so they are checked as they are written).
TEST(ZavoexportCommand, ASearchIndexPartIsNotWrittenOverTheHelpFile) {
  TempDir dir;
  std::string bytes = Lines({".TOPIC:", "Contents", "first"});
  for (int i = 1; i <= 2500; ++i) bytes += Lines({".TOPIC:", "T" + std::to_string(i), std::string(1000, 'x')});
  const fs::path site = dir.path() / "site";
  fs::create_directories(site);
  const std::string file = dir.Write("site/search-index-2.js", bytes);
  Outcome r = Zavoexport({"--html", site.string(), file});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "zavoexport: " + file + ": cannot write " + file + ": it is the help file\n");
  EXPECT_EQ(Read(file), bytes);
  EXPECT_FALSE(fs::exists(site / "search-index.js"));
}

TEST(ZavoexportCommand, RefusesToWriteOverTheHelpFile) {
  struct Case {
    const char* what;
    const char* link;               // a second name of HELP.TXT in the directory
    std::vector<std::string> args;  // "D" stands for the directory
    std::string err;                // what standard error holds
  };
  const std::string help = Lines({".TOPIC:", "Contents", "text"});
  const std::vector<Case> cases = {
      {"the text file of its topic",
       "contents.txt",
       {"--text", "D", "D/contents.txt"},
       "zavoexport: D/contents.txt: --text D would write over it (as D/contents.txt): nothing written\n"},
      {"the site's index",
       "index.html",
       {"--html", "D", "D/index.html"},
       "zavoexport: D/index.html: --html D would write over it (as D/index.html): nothing written\n"},
      {"through another path to the directory",
       "style.css",
       {"--html", "D/sub/..", "D/style.css"},
       "zavoexport: D/style.css: --html D/sub/.. would write over it (as D/sub/../style.css): nothing written\n"},
      {"under a page's name, the file named otherwise",
       "site/contents.html",
       {"--html", "D/site", "D/HELP.TXT"},
       "zavoexport: D/HELP.TXT: --html D/site would write over it (as D/site/contents.html): nothing written\n"},
      {"the second output, the first not written",
       "contents.txt",
       {"--html", "D/new", "--text", "D", "D/HELP.TXT"},
       "zavoexport: D/HELP.TXT: --text D would write over it (as D/contents.txt): nothing written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string d = dir.path().string();
    fs::create_directories(dir.path() / "sub");
    fs::create_directories(dir.path() / "site");
    const std::string original = dir.Write("HELP.TXT", help);
    fs::create_hard_link(original, dir.path() / c.link);
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a[0] == 'D' ? d + a.substr(1) : a);
    std::vector<fs::path> before;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) before.push_back(e.path());
    const Outcome r = Zavoexport(args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, std::regex_replace(c.err, std::regex("D"), d));
    EXPECT_EQ(Read(original), help);
    std::vector<fs::path> after;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) after.push_back(e.path());
    EXPECT_EQ(after, before);  // nothing made, nothing written
  }
}

// Control bytes in a name the user gave (a file, a directory, an option) are escaped in the
// message, as zavocheck and zavopack escape them: each message is one line, and nothing of a name
// acts on the terminal.
TEST(ZavoexportCommand, NamesInMessagesShowTheirControlBytes) {
  TempDir dir;
  const std::string raw =
                        "b\n\x1b[31m\x07"
                        "d",
                    shown = "b\\n\\e[31m\\x07d";
  const std::string good = dir.Write("GOOD.TXT", Lines({".TOPIC:", "Contents", "text"}));
  const std::string notHelp = dir.Write(raw + ".TXT", "no marker here\r\n");
  const std::string base = dir.path().string() + "/";
  fs::create_directories(base + raw + "/contents.txt");  // a directory where the page should go
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out;
    std::string Err;
  };
  const std::vector<Case> cases = {
      {{"--text", base + raw + "-site", good}, 0, base + shown + "-site: 1 text file\n", ""},
      {{"--html", base + "site", notHelp},
       2,
       "",
       "zavoexport: " + base + shown + ".TXT: not a help file: no .TOPIC: marker line\n"},
      {{"--text", base + raw, good}, 1, "", "zavoexport: " + good + ": cannot write " + base + shown + "/contents.txt"},
      {{"--html", base + "site", "--x" + raw}, 2, "", "zavoexport: unknown option '--x" + shown + "' (see --help)\n"},
      {{"--encoding=" + raw, "--html", base + "site", good},
       2,
       "",
       "zavoexport: unknown encoding '" + shown + "': cp437 or utf-8 (see --help)\n"},
  };
  for (const Case& c : cases) {
    Outcome r = Zavoexport(c.Args);
    const std::string what = platform::VisibleControls(c.Args.back());
    EXPECT_EQ(r.Status, c.Status) << what << "\n" << r.Err;
    EXPECT_EQ(r.Out, c.Out) << what;
    EXPECT_EQ(r.Err.substr(0, c.Err.size()), c.Err) << what;
    for (const std::string* text : {&r.Out, &r.Err}) {
      const std::string body = text->empty() ? "" : text->substr(0, text->size() - 1);
      EXPECT_TRUE(std::none_of(body.begin(), body.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
          << what << ": " << platform::VisibleControls(*text);
    }
  }
}

TEST(ZavoexportCommand, WithoutFileExportsTheViewersFile) {
  TempDir dir;
  dir.Write("zavo2.txt", Lines({".TOPIC:", "Contents", "volume two"}));
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  Outcome r = Zavoexport({"--text", "out"});
  // The current directory belongs to the whole process, so it is put back before the first ASSERT:
  // a failure there returns at once and would leave later tests in the temporary directory. The
  // relative "out" was resolved during the call, so the file is read through dir's full path.
  fs::current_path(before);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Read(dir.path() / "out" / "contents.txt"), "volume two\n");
}

// Every file under `dir` and what it holds.
std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = Read(e.path());
  }
  return files;
}

// The names of the files that differ between two trees (what each holds is too long to show).
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a) {
    if (auto it = b.find(name); it == b.end() || it->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : b) {
    if (!a.contains(name)) names.push_back(name);
  }
  return names;
}

// An export that cannot be written whole (a file-size limit, a signal) leaves the earlier
// export's files as they were, each whole, and no temporary file.
class ExportOverAnEarlierOne : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("HELP.TXT", Lines({".TOPIC:", "Contents", "◄Big►", ".TOPIC:", "Big", "small for now"}));
    ASSERT_EQ(Run(""), 0);
    fs::remove(dir_.path() / "out");
    fs::remove(dir_.path() / "err");
    earlier_ = Tree(dir_.path());
    // The help file grows past what a limit of a few kilobytes lets be written.
    dir_.Write("HELP.TXT", Lines({".TOPIC:", "Contents", "◄Big►", ".TOPIC:", "Big", std::string(64 << 10, 'b')}));
    earlier_["HELP.TXT"] = Read(dir_.path() / "HELP.TXT");
  }

  // The wait status of zavoexport --html site --text text HELP.TXT run in the directory after the
  // shell commands `before`, its output and errors in the files out and err there.
  int Run(const std::string& before) const {
    const std::string command = "cd '" + dir_.path().string() + "' && " + before + "'" + ZAVOEXPORT_PROGRAM +
                                "' --html site --text text HELP.TXT >out 2>err";
    return std::system(command.c_str());
  }

  TempDir dir_;
  std::map<std::string, std::string> earlier_;
};

TEST_F(ExportOverAnEarlierOne, AFileSizeLimitIsAWriteError) {
  // Room for the stylesheet and the script (blocks of 512 bytes), not for the big page.
  const int raw = Run("ulimit -f 64 && ");
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const std::string err = Read(dir_.path() / "err");
  fs::remove(dir_.path() / "out");
  fs::remove(dir_.path() / "err");
  EXPECT_NE(err.find("zavoexport: HELP.TXT: cannot write site/big.html: File too large\n"), std::string::npos) << err;
  EXPECT_NE(err.find("zavoexport: HELP.TXT: cannot write text/big.txt: File too large\n"), std::string::npos) << err;
  EXPECT_EQ(Differences(Tree(dir_.path()), earlier_), std::vector<std::string>{});
}

TEST_F(ExportOverAnEarlierOne, ASignalLeavesNoTemporaryFile) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    const testutil::SignalledRun run = testutil::SignalWhileWriting(ZAVOEXPORT_PROGRAM, {"--html", "site", "HELP.TXT"},
                                                                    dir_.path(), ZAVO_FILE_HOOKS, sig);
    ASSERT_TRUE(run.Stopped) << "zavoexport wrote no temporary file";
    EXPECT_TRUE(WIFSIGNALED(run.WaitStatus) && WTERMSIG(run.WaitStatus) == sig) << run.WaitStatus;
    EXPECT_EQ(Differences(Tree(dir_.path()), earlier_), std::vector<std::string>{});
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZAVO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZAVO_SANITIZED 1
#endif
#endif

// Too little memory for the site of a file of many topics (300,000 under a limit of about 250
// MiB, where 340 MiB do on one CPU and more on many): a message and status 1, not an abort, and
// the earlier site as it was, with no temporary file.
TEST(ZavoexportCommand, TooLittleMemoryIsAMessageAndLeavesTheEarlierSite) {
#ifdef ZAVO_SANITIZED
  GTEST_SKIP() << "a sanitizer reserves more address space than the limit allows: nothing to test";
#endif
  TempDir dir;
  dir.Write("SMALL.TXT", Lines({".TOPIC:", "Contents", "◄Second►", ".TOPIC:", "Second", "text"}));
  std::string many;
  const std::string pad(100, 'n');
  for (int i = 0; i < 300'000; ++i) many += ".TOPIC:\r\nT" + std::to_string(i) + pad + "\r\nx\r\n";
  dir.Write("MANY.TXT", many);
  const std::string cd = "cd '" + dir.path().string() + "' && ";
  const std::string program = "'" + std::string(ZAVOEXPORT_PROGRAM) + "'";
  ASSERT_EQ(std::system((cd + program + " --html site --base-url https://example.org SMALL.TXT >/dev/null").c_str()),
            0);
  const std::map<std::string, std::string> earlier = Tree(dir.path() / "site");
  const int raw = std::system((cd + "ulimit -v 260000 && " + program + " --html site MANY.TXT >out 2>err").c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(Read(dir.path() / "out"), "");
  // Short of memory while the file is indexed, or once the site's parts are built: either way
  // before the first file is replaced.
  const std::string err = Read(dir.path() / "err");
  EXPECT_TRUE(err == "zavoexport: MANY.TXT: not enough memory to export it; site not changed\n" ||
              err == "zavoexport: MANY.TXT: not enough memory to export it; nothing written\n")
      << err;
  EXPECT_EQ(Differences(Tree(dir.path() / "site"), earlier), std::vector<std::string>{});
}

// FILE '-' is standard input, as it is for the viewers and zavocheck: the pages are what the file
// itself gives.
TEST(ZavoexportCommand, FileDashIsStandardInput) {
  TempDir dir;
  const std::string help = dir.Write("HELP.TXT", Lines({".TOPIC:", "Contents", "piped text"}));
  const std::string command = "cd '" + dir.path().string() + "' && '" + ZAVOEXPORT_PROGRAM +
                              "' --text piped - <HELP.TXT >out 2>err && '" + ZAVOEXPORT_PROGRAM +
                              "' --text named HELP.TXT >>out 2>>err";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Read(dir.path() / "err");
  EXPECT_EQ(Files(dir.path() / "piped"), Files(dir.path() / "named"));
  EXPECT_NE(Read(dir.path() / "piped" / "contents.txt").find("piped text"), std::string::npos);
}

}  // namespace
