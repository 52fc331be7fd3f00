// SPDX-License-Identifier: MIT
#include "site_assets.h"

namespace exporter {
namespace {

// Holds the stylesheet and the browser script of an exported site as text built into the program,
// and hands each out through one accessor. The two halves meet in the browser: the script sets or
// removes the data-theme attribute that the stylesheet's palettes select on, and it creates the
// result list, snippets and mark elements that the stylesheet dresses. Ids and class names such as
// #search, #results, .snippet and pre.page are therefore shared between both texts and the page
// writer, and must be renamed in all of them at once.
constexpr std::string_view kStylesheet =
    R"css(/* zavoexport: three themes. Without a choice the light or the dark one follows the system's
   preference; "classic" is the viewers' PC palette. Every pair of colours here passes the
   WCAG 2.1 AA contrast (4.5:1 for text, 3:1 for the focus ring). */
:root {
  color-scheme: light;
  --bg: #ffffff; --fg: #1f2328; --muted: #57606a; --bar: #f6f8fa; --bar-fg: #1f2328; --border: #8c959f;
  --page-bg: #ffffff; --page-fg: #1f2328; --title-bg: transparent; --title-fg: #1f2328;
  --link: #0550ae; --visited: #6639ba; --link-hover-bg: #ddf4ff; --focus: #0969da; --focus-fg: inherit; --focus-bg: transparent;
  --broken: #b3261e; --mark-bg: #fff3a3; --mark-fg: #1f2328; --input-bg: #ffffff; --input-fg: #1f2328;
  --text-font: system-ui, -apple-system, "Segoe UI", "DejaVu Sans", sans-serif;
  --mono: "DejaVu Sans Mono", "Liberation Mono", Consolas, monospace;
}
@media (prefers-color-scheme: dark) {
  :root:not([data-theme]) {
    color-scheme: dark;
    --bg: #0d1117; --fg: #e6edf3; --muted: #9198a1; --bar: #161b22; --bar-fg: #e6edf3; --border: #6e7681;
    --page-bg: #0d1117; --page-fg: #e6edf3; --title-bg: transparent; --title-fg: #e6edf3;
    --link: #79c0ff; --visited: #d2a8ff; --link-hover-bg: #1f2d3d; --focus: #58a6ff;
    --broken: #ff7b72; --mark-bg: #e3b341; --mark-fg: #0d1117; --input-bg: #0d1117; --input-fg: #e6edf3;
  }
}
:root[data-theme="dark"] {
  color-scheme: dark;
  --bg: #0d1117; --fg: #e6edf3; --muted: #9198a1; --bar: #161b22; --bar-fg: #e6edf3; --border: #6e7681;
  --page-bg: #0d1117; --page-fg: #e6edf3; --title-bg: transparent; --title-fg: #e6edf3;
  --link: #79c0ff; --visited: #d2a8ff; --link-hover-bg: #1f2d3d; --focus: #58a6ff;
  --broken: #ff7b72; --mark-bg: #e3b341; --mark-fg: #0d1117; --input-bg: #0d1117; --input-fg: #e6edf3;
}
/* The viewers' page: black on cyan in a grey frame, the title bright white on blue; the selected
   link light cyan, here on black so that it stays readable (light cyan on cyan is not). */
:root[data-theme="classic"] {
  color-scheme: light;
  --bg: #aaaaaa; --fg: #000000; --muted: #000000; --bar: #aaaaaa; --bar-fg: #000000; --border: #000000;
  --page-bg: #00aaaa; --page-fg: #000000; --title-bg: #0000aa; --title-fg: #ffffff;
  --link: #000000; --visited: #000000; --link-hover-bg: #55ffff; --focus: #ffffff; --focus-fg: #55ffff; --focus-bg: #000000;
  --broken: #aa0000; --mark-bg: #ffff55; --mark-fg: #000000; --input-bg: #ffffff; --input-fg: #000000;
  --text-font: var(--mono);
}
html { background: var(--bg); color: var(--fg); }
body { margin: 0; font-family: var(--text-font); font-size: 16px; line-height: 1.5; }
a { color: var(--link); text-decoration: underline; text-underline-offset: 0.15em; }
a:visited { color: var(--visited); }
a:hover { background: var(--link-hover-bg); }
a:focus-visible, button:focus-visible, input:focus-visible, select:focus-visible {
  outline: 3px solid var(--focus); outline-offset: 1px; color: var(--focus-fg); background: var(--focus-bg);
}
:root[data-theme="classic"] a:focus-visible { outline-color: #000000; }
header { position: relative; background: var(--bar); color: var(--bar-fg); border-bottom: 1px solid var(--border); }
header nav { display: flex; flex-wrap: wrap; gap: 0.5em 1.5em; align-items: center; padding: 0.5em 1rem; max-width: 60rem; }
header nav a { color: var(--link); }
header label { display: inline-flex; gap: 0.5ch; align-items: center; }
#search, #theme, #results button {
  font: inherit; background: var(--input-bg); color: var(--input-fg); border: 1px solid var(--border);
  border-radius: 3px; padding: 0.1em 0.5ch; max-width: 100%; box-sizing: border-box;
}
#search { width: 24ch; }
/* The results lie over the page, so that showing them never lays out the page again (the index
   of a large file holds a hundred thousand links). */
#results { position: absolute; left: 0; right: 0; top: 100%; z-index: 1; max-height: 75vh; overflow-y: auto;
           margin: 0; padding: 0.5em 1rem 1em; background: var(--bar); color: var(--bar-fg);
           border-bottom: 2px solid var(--border); box-shadow: 0 0.25em 0.5em rgba(0, 0, 0, 0.3); }
#results > * { max-width: 60rem; }
#results[hidden] { display: none; }
#results ol { margin: 0.5em 0; padding-left: 2.5em; }
#results li { margin: 0.5em 0; }
#results li a { font-weight: bold; }
#results .snippet { display: block; font-family: var(--mono); font-size: 0.9em; white-space: pre-wrap; overflow-wrap: anywhere; }
#results .count { margin: 0; color: var(--muted); }
mark { background: var(--mark-bg); color: var(--mark-fg); }
main { margin: 0 auto 1em 0; padding: 0 1rem; max-width: calc(80ch + 2rem); }
h1 { font-family: var(--mono); font-size: 1.25em; font-weight: bold; margin: 0.75em 0 0.5em; padding: 0 1ch;
     background: var(--title-bg); color: var(--title-fg); white-space: pre-wrap; overflow-wrap: anywhere; }
/* The text keeps its columns where the screen is wide enough, and wraps (long words too) where
   it is not, so that nothing scrolls sideways. */
pre.page { margin: 0; padding: 0.5em 1ch; background: var(--page-bg); color: var(--page-fg);
           font-family: var(--mono); font-size: 1em; line-height: 1.3; white-space: pre-wrap; overflow-wrap: anywhere; }
/* A link to no topic: shown, struck through, and not followable. */
.broken { color: var(--broken); text-decoration: line-through; }
ul.topics { margin: 0; padding: 0.5em 1ch 0.5em 3ch; background: var(--page-bg); color: var(--page-fg); font-family: var(--mono); }
ul.topics a { white-space: pre-wrap; overflow-wrap: anywhere; }
p.start { margin: 0 0 0.5em; }
footer { margin: 0 auto 2em 0; padding: 0.5em 1rem; max-width: calc(80ch + 2rem); border-top: 1px solid var(--border); }
footer p { margin: 0.5em 0; overflow-wrap: anywhere; }
footer .pager { display: flex; flex-wrap: wrap; justify-content: space-between; gap: 0.5em 2em; }
)css";

constexpr std::string_view kSearchScript =
    R"js(// zavoexport: the theme, the search box over topic names and full text, and the marks of the
// words a result was opened for. Plain JavaScript; it builds everything with DOM calls and text
// nodes only, so nothing of the help file is ever parsed as markup, and it makes no request
// beyond the search index, a script file of the site (so that it loads from file:// too).
"use strict";
(function () {
  var root = document.documentElement;
  var themeKey = "zavo-theme";
  var themes = [["auto", "System"], ["light", "Light"], ["dark", "Dark"], ["classic", "Classic"]];
  var pageSize = 50;  // results shown at first, and more each time they are asked for

  function storedTheme() {
    try {
      return window.localStorage.getItem(themeKey) || "auto";
    } catch (e) {
      return "auto";
    }
  }
  function applyTheme(theme) {
    if (theme === "auto") root.removeAttribute("data-theme");
    else root.setAttribute("data-theme", theme);
  }
  // Before the page is drawn, so that it never flashes in another theme.
  applyTheme(storedTheme());

  // The words and "quoted phrases" of a query, lower-cased, each once.
  function parseQuery(text) {
    var terms = [];
    var re = /"([^"]*)(?:"|$)|([^\s"]+)/g;
    var m;
    while ((m = re.exec(text)) !== null) {
      var term = (m[1] !== undefined ? m[1] : m[2]).replace(/\s+/g, " ").trim().toLowerCase();
      if (term && terms.indexOf(term) < 0) terms.push(term);
    }
    return terms;
  }

  // Where the terms occur in `lower`: [{at, length}] in text order, at most `most`.
  function occurrences(lower, terms, most) {
    var found = [];
    for (var i = 0; i < terms.length; i++) {
      for (var at = lower.indexOf(terms[i]); at >= 0 && found.length < most; at = lower.indexOf(terms[i], at + terms[i].length))
        found.push({at: at, length: terms[i].length});
    }
    found.sort(function (a, b) { return a.at - b.at || b.length - a.length; });
    return found;
  }

  // Appends `text` to `parent`, the parts where the terms occur in <mark>.
  function appendMarked(parent, text, lower, terms) {
    var from = 0;
    var hits = occurrences(lower, terms, 1000);
    for (var i = 0; i < hits.length; i++) {
      if (hits[i].at < from) continue;
      if (hits[i].at > from) parent.appendChild(document.createTextNode(text.slice(from, hits[i].at)));
      var mark = document.createElement("mark");
      mark.textContent = text.slice(hits[i].at, hits[i].at + hits[i].length);
      parent.appendChild(mark);
      from = hits[i].at + hits[i].length;
    }
    if (from < text.length) parent.appendChild(document.createTextNode(text.slice(from)));
  }

  // The topics of a part of the index, numbered on from `first`, with what the search compares:
  // names and text lower-cased, white space in the text a space (so that a phrase may span a line
  // end, and the text and its lower case stay of one length for the snippets).
  function prepare(topics, first) {
    for (var i = 0; i < topics.length; i++) {
      var t = topics[i];
      t.i = first + i;
      t.ln = t.n.toLowerCase();
      t.lt = t.t.toLowerCase().replace(/\s/g, " ");
      // Lower-casing may change a text's length; its snippets are then cut from the lower case.
      if (t.lt.length !== t.t.length) t.t = t.lt;
    }
    return topics;
  }

  function count(lower, term) {
    var n = 0;
    for (var at = lower.indexOf(term); at >= 0; at = lower.indexOf(term, at + term.length)) n++;
    return n;
  }

  // Every topic of topics[from...] that holds every term in its name or text, added to `found`.
  function find(topics, from, terms, found) {
    for (var i = from; i < topics.length; i++) {
      var t = topics[i];
      var inName = 0, hits = 0, all = true;
      for (var j = 0; j < terms.length && all; j++) {
        var nameHits = count(t.ln, terms[j]);
        var textHits = count(t.lt, terms[j]);
        if (nameHits + textHits === 0) all = false;
        if (nameHits > 0) inName++;
        hits += nameHits + textHits;
      }
      if (all) found.push({topic: t, inName: inName, hits: hits});
    }
  }

  // Those with all the terms in the name first, then by how many terms the name holds, then by
  // the number of hits, then in file order.
  function rank(found, terms) {
    found.sort(function (a, b) {
      return (b.inName === terms.length) - (a.inName === terms.length) || b.inName - a.inName || b.hits - a.hits ||
             a.topic.i - b.topic.i;
    });
  }

  // Up to three pieces of the text around the hits, each with its words marked.
  function snippets(t, terms) {
    var pieces = [];
    var hits = occurrences(t.lt, terms, 200);
    var end = -1;
    for (var i = 0; i < hits.length && pieces.length < 3; i++) {
      if (hits[i].at < end) continue;
      var from = Math.max(0, hits[i].at - 30);
      var to = Math.min(t.t.length, hits[i].at + hits[i].length + 50);
      if (from < end) from = end;
      pieces.push([from, to]);
      end = to;
    }
    return pieces;
  }

  function start() {
    var box = document.getElementById("search");
    var results = document.getElementById("results");
    var nav = box ? box.parentNode : null;
    if (nav) {
      var label = document.createElement("label");
      label.appendChild(document.createTextNode("Theme "));
      var select = document.createElement("select");
      select.id = "theme";
      for (var i = 0; i < themes.length; i++) {
        var option = document.createElement("option");
        option.value = themes[i][0];
        option.textContent = themes[i][1];
        select.appendChild(option);
      }
      select.value = storedTheme();
      select.addEventListener("change", function () {
        applyTheme(select.value);
        try {
          window.localStorage.setItem(themeKey, select.value);
        } catch (e) { /* not kept: private mode or storage off */ }
      });
      label.appendChild(select);
      nav.appendChild(label);
    }
    markHighlight();
    if (!box || !results) return;

    var topics = null;     // the topics of the parts loaded so far
    var more = [];         // the files of the parts still to load
    var loading = false;
    var shown = pageSize;
    var search = null;     // the query searched: {query, terms, found, searched: topics looked at}

    function loadScript(file, done) {
      var script = document.createElement("script");
      script.src = file;
      script.onload = function () {
        document.head.removeChild(script);
        done();
      };
      script.onerror = function () { loading = false; };
      document.head.appendChild(script);
    }

    // The index is loaded on the first use of the box, not with every page: its first file, whose
    // topics are searched at once, then the others one after another, each searched as it comes.
    function load() {
      if (topics || loading) return;
      loading = true;
      loadScript("search-index.js", function () {
        var index = window.zavoSearchIndex;
        topics = prepare(index && index.topics ? index.topics : [], 0);
        more = index && index.more ? index.more.slice() : [];
        update();
        loadMore();
      });
    }
    function loadMore() {
      if (more.length === 0) {
        loading = false;
        update();
        return;
      }
      loadScript(more.shift(), function () {
        var part = window.zavoSearchIndexPart;
        window.zavoSearchIndexPart = null;
        var added = prepare(part && part.topics ? part.topics : [], topics.length);
        for (var i = 0; i < added.length; i++) topics.push(added[i]);
        update();
        loadMore();
      });
    }

    function resultLinks() { return results.querySelectorAll("li > a"); }

    function update() {
      var query = box.value.trim();
      var terms = parseQuery(query);
      while (results.firstChild) results.removeChild(results.firstChild);
      if (terms.length === 0) {
        results.hidden = true;
        return;
      }
      results.hidden = false;
      var status = document.createElement("p");
      status.className = "count";
      results.appendChild(status);
      if (!topics) {
        status.textContent = "Searching\u2026";
        return;
      }
      // Only the topics not yet looked at for this query are searched.
      if (!search || search.query !== query) search = {query: query, terms: terms, found: [], searched: 0};
      if (search.searched < topics.length) {
        find(topics, search.searched, terms, search.found);
        search.searched = topics.length;
        rank(search.found, terms);
      }
      var found = search.found;
      var partial = more.length > 0 ? " (still searching)" : "";
      if (found.length === 0) {
        status.textContent = "No topic holds \u201c" + query + "\u201d" + (partial ? " so far\u2026" : ".");
        return;
      }
      status.textContent = found.length + (found.length === 1 ? " topic" : " topics") +
                           (found.length > shown ? ", the first " + shown + " shown" : "") + partial;
      var list = document.createElement("ol");
      for (var i = 0; i < found.length && i < shown; i++) {
        var t = found[i].topic;
        var item = document.createElement("li");
        var link = document.createElement("a");
        link.href = t.f + "?highlight=" + encodeURIComponent(query);
        appendMarked(link, t.n, t.ln, terms);
        item.appendChild(link);
        var pieces = snippets(t, terms);
        for (var j = 0; j < pieces.length; j++) {
          var from = pieces[j][0], to = pieces[j][1];
          var span = document.createElement("span");
          span.className = "snippet";
          if (from > 0) span.appendChild(document.createTextNode("\u2026"));
          appendMarked(span, t.t.slice(from, to).replace(/\s+/g, " "), t.lt.slice(from, to).replace(/ +/g, " "), terms);
          if (to < t.t.length) span.appendChild(document.createTextNode("\u2026"));
          item.appendChild(span);
        }
        list.appendChild(item);
      }
      results.appendChild(list);
      if (found.length > shown) {
        var moreButton = document.createElement("button");
        moreButton.type = "button";
        moreButton.textContent = "Show " + Math.min(pageSize, found.length - shown) + " more";
        moreButton.addEventListener("click", function () {
          var at = resultLinks().length;
          shown += pageSize;
          update();
          var links = resultLinks();
          if (links[at]) links[at].focus();
        });
        results.appendChild(moreButton);
      }
    }

    box.addEventListener("focus", load);
    box.addEventListener("input", function () {
      shown = pageSize;
      load();
      update();
    });
    box.addEventListener("keydown", function (event) {
      var links = resultLinks();
      if (event.key === "Enter") {
        if (links[0]) window.location.href = links[0].href;
      } else if (event.key === "ArrowDown" && links[0]) {
        event.preventDefault();
        links[0].focus();
      } else if (event.key === "Escape") {
        box.value = "";
        update();
      }
    });
    // The arrow keys walk the results; up from the first goes back to the box.
    results.addEventListener("keydown", function (event) {
      if (event.key !== "ArrowDown" && event.key !== "ArrowUp" && event.key !== "Escape") return;
      var links = Array.prototype.slice.call(resultLinks());
      var at = links.indexOf(document.activeElement);
      if (at < 0) return;
      event.preventDefault();
      if (event.key === "Escape") box.focus();
      else if (event.key === "ArrowDown") links[Math.min(at + 1, links.length - 1)].focus();
      else if (at === 0) box.focus();
      else links[at - 1].focus();
    });
    // "/" anywhere but in a field goes to the search box.
    document.addEventListener("keydown", function (event) {
      if (event.key !== "/" || event.ctrlKey || event.metaKey || event.altKey) return;
      var target = event.target;
      var tag = target && target.tagName ? target.tagName.toLowerCase() : "";
      if (tag === "input" || tag === "textarea" || tag === "select" || (target && target.isContentEditable)) return;
      event.preventDefault();
      box.focus();
      box.select();
    });
  }

  // A page opened from a result (PAGE.html?highlight=QUERY): its words marked in the text, the
  // first one scrolled into view.
  function markHighlight() {
    var query = null;
    try {
      query = new URLSearchParams(window.location.search).get("highlight");
    } catch (e) {
      return;
    }
    var terms = query ? parseQuery(query) : [];
    var text = document.querySelector("pre.page");
    if (terms.length === 0 || !text) return;
    var walker = document.createTreeWalker(text, NodeFilter.SHOW_TEXT);
    var nodes = [];
    for (var node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);
    for (var i = 0; i < nodes.length; i++) {
      var value = nodes[i].nodeValue;
      var lower = value.toLowerCase();
      if (lower.length !== value.length || occurrences(lower, terms, 1).length === 0) continue;
      var marked = document.createDocumentFragment();
      appendMarked(marked, value, lower, terms);
      nodes[i].parentNode.replaceChild(marked, nodes[i]);
    }
    var first = text.querySelector("mark");
    if (first) first.scrollIntoView({block: "center"});
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
)js";

}  // namespace

// The view points at a constant with static lifetime, so it stays valid for the whole run and
// callers need not copy it. WriteHtmlSite writes it unchanged as style.css, the name that the head
// of each page links to.
std::string_view SiteStylesheet() { return kStylesheet; }

// Like the stylesheet, a view of static text that nobody has to free. WriteHtmlSite writes it as
// search.js, the name in the script element at the end of each page. The script in turn loads
// search-index.js by a relative name, so the three files have to lie in the same directory as the
// pages.
std::string_view SiteSearchScript() { return kSearchScript; }

}  // namespace exporter
