// SPDX-License-Identifier: MIT
#include "site_writer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "helpfile/code_page.h"
#include "html_text.h"
#include "output_files.h"
#include "site_assets.h"
#include "topic_file_names.h"
#include "topic_html.h"

namespace exporter {
namespace {

// Up to this much of the search index is gathered before it is written out.
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// Turns a help file into a static web site. WriteHtmlSite makes the directory, works out a file
// stem for each topic and writes the stylesheet and the script; then it reads each topic once and
// builds both its page and its search index entry from the same lines. The index file stays open
// through that loop, and the sorted topic list is written last. The first failure ends the export,
// and ExportResult carries its message with the counts reached by then.
const char* ReadFailure(helpfile::HelpFile::Status status) {
  switch (status) {
    case helpfile::HelpFile::Status::kNoMemory: return "not enough memory to read a topic";
    case helpfile::HelpFile::Status::kPastEnd: return "the file changed while it was exported";
    default: return "the file could not be read";
  }
}

// The two texts differ in encoding: titleBytes is in the help file's bytes and goes through
// AppendHtmlText, while shownName is already UTF-8 and is only escaped. The policy in the head
// admits scripts and styles from the site's own files alone, so an inline script or style added to
// a page would not run or apply.
void AppendPageHead(std::string& out, std::string_view titleBytes, std::string_view shownName) {
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'self'; "
      "style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<meta name=\"generator\" "
      "content=\"zavoexport\">\n<title>";
  AppendHtmlText(out, titleBytes);
  out += "</title>\n<meta name=\"description\" content=\"";
  AppendHtmlUtf8(out, shownName);
  out += "\">\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n";
}

// The ids "search" and "results" are the ones the search script looks up, so they must change
// together with it. The contents value goes into the href as it stands, which works because it is
// a page name made from a stem.
void AppendNavigation(std::string& out, const std::optional<std::string>& contents) {
  out += "<nav>\n<a href=\"index.html\">All topics</a>\n";
  if (contents) out += "<a href=\"" + *contents + "\">Contents</a>\n";
  out +=
      "<input id=\"search\" type=\"search\" placeholder=\"Search\" aria-label=\"Search topic names and text\" "
      "autocomplete=\"off\">\n</nav>\n<ul id=\"results\" aria-live=\"polite\" hidden></ul>\n";
}

// The script element comes after the search box and the result list, at the end of the body.
constexpr std::string_view kPageEnd = "<script src=\"search.js\"></script>\n</body>\n</html>\n";

}  // namespace

std::vector<std::size_t> TopicsByName(const helpfile::TopicNameTable& names) {
  const auto& upper = helpfile::UpperCp850Table();
  std::vector<std::size_t> order;
  order.reserve(names.size());
  // Entry 0 of the table is no topic, so numbering starts at 1.
  for (std::size_t k = 1; k < names.size(); ++k) order.push_back(k);
  // Names are compared by their upper-cased bytes up to the shorter length, then by length, then
  // by exact bytes. "Copy" comes before "Copying" because the first four bytes match and 4 < 7;
  // "COPY" comes before "Copy" because only the last test tells them apart and 'O' (0x4F) is below
  // 'o' (0x6F). For identical names the comparison is false both ways, and the stable sort leaves
  // them in file order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    std::string_view a = names[x], b = names[y];
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      const auto ua = upper[static_cast<unsigned char>(a[i])], ub = upper[static_cast<unsigned char>(b[i])];
      if (ua != ub) return ua < ub;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  });
  return order;
}

ExportResult WriteHtmlSite(const ExportSource& source, const std::filesystem::path& dir) {
  ExportResult result;
  if (!MakeOutputDirectory(dir, result.Error)) {
    result.Ok = false;
    return result;
  }
  const helpfile::TopicNameTable& names = source.Index.TopicNames;
  const std::vector<std::string> stems = TopicFileStems(names);
  // k must be a topic number from 1 up, since stems[0] is empty.
  auto pageOf = [&](std::int32_t k) { return stems[static_cast<std::size_t>(k)] + ".html"; };
  // A link leads where the viewer's lookup takes it: the first topic of that name.
  const LinkResolver resolve = [&](std::string_view text) -> std::optional<std::string> {
    if (std::int32_t k = source.Index.Find(text); k > 0) return pageOf(k);
    return std::nullopt;
  };
  // Looked up once for the whole site; without such a topic it is empty, and the navigation and
  // the index page leave the link out.
  std::optional<std::string> contents = resolve("Contents");

  // Takes the message by value, so a caller may pass result.Error itself although it is assigned
  // here. Files written before the failure stay in the directory.
  auto fail = [&](std::string error) {
    result.Ok = false;
    result.Error = std::move(error);
    return result;
  };
  if (!WriteWholeFile(dir / "style.css", SiteStylesheet(), result.Error) ||
      !WriteWholeFile(dir / "search.js", SiteSearchScript(), result.Error))
    return fail(result.Error);
  result.Files += 2;

  OutputFile searchIndex;
  if (!searchIndex.Open(dir / "search-index.js", result.Error)) return fail(result.Error);
  std::string json = "window.zavoSearchIndex = {\"file\": \"";
  AppendJsonUtf8(json, source.ShownName);
  json += "\", \"topics\": [\n";

  std::vector<std::string> lines;
  std::string page;
  std::string error;
  for (std::size_t k = 1; k < names.size(); ++k) {
    // Topics, names and stems share the topic number k as their index, so one number finds the
    // entry, the name and the page.
    const helpfile::HelpTopicEntry& entry = source.Index.Topics[k];
    std::int32_t maxLineLen = 0;
    helpfile::HelpFile::Status status = source.File.ReadTopic(entry.FilePos, entry.LineCount, lines, maxLineLen);
    if (status != helpfile::HelpFile::Status::kOk) return fail(ReadFailure(status));

    page.clear();
    AppendPageHead(page, names[k], source.ShownName);
    AppendNavigation(page, contents);
    page += "<main>\n<h1>";
    AppendHtmlText(page, names[k]);
    page += "</h1>\n<pre class=\"page\">";
    TopicHtmlCounts counts;
    for (const std::string& line : lines) {
      AppendLineHtml(page, line, resolve, counts);
      page += '\n';
    }
    page += "</pre>\n</main>\n";
    page += kPageEnd;
    // The page is closed before its links are added to the totals, so a page that fails is not
    // counted.
    if (!WriteWholeFile(dir / pageOf(static_cast<std::int32_t>(k)), page, error)) return fail(error);
    ++result.Files;
    result.Links += counts.Links;
    result.BrokenLinks += counts.BrokenLinks;

    // The separator depends on k and not on whether json is empty, because a flush empties json in
    // the middle of the list.
    json += k == 1 ? "{\"n\": \"" : ",\n{\"n\": \"";
    AppendJsonText(json, names[k]);
    json += "\", \"f\": \"" + pageOf(static_cast<std::int32_t>(k)) + "\", \"t\": \"";
    AppendSearchText(json, lines, 0);
    json += "\"}";
    // Tested only between topics, so the buffer can pass 1 MiB by the size of one topic's entry.
    if (json.size() >= kFlushBytes) {
      searchIndex.Write(json);
      json.clear();
    }
  }
  // Closes the array and object opened before the loop; with no topics the list is simply empty.
  json += "\n]};\n";
  searchIndex.Write(json);
  // Failures of the Write calls above show up only here.
  if (!searchIndex.Close(error)) return fail(error);
  ++result.Files;

  page.clear();
  AppendPageHead(page, "Topics", source.ShownName);
  AppendNavigation(page, contents);
  page += "<main>\n<h1>";
  AppendHtmlUtf8(page, source.ShownName);
  page += ": all topics</h1>\n";
  if (contents) page += "<p class=\"start\">Start with <a href=\"" + *contents + "\">Contents</a>.</p>\n";
  page += "<ul class=\"topics\">\n";
  for (std::size_t k : TopicsByName(names)) {
    page += "<li><a href=\"" + pageOf(static_cast<std::int32_t>(k)) + "\">";
    AppendHtmlText(page, names[k]);
    page += "</a></li>\n";
  }
  page += "</ul>\n</main>\n";
  page += kPageEnd;
  if (!WriteWholeFile(dir / "index.html", page, error)) return fail(error);
  // A full export of 10 topics counts 14 files: 10 pages, the stylesheet, the script, the search
  // index and this list.
  ++result.Files;
  return result;
}

}  // namespace exporter
