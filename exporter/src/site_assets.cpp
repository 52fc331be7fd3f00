// SPDX-License-Identifier: MIT
#include "site_assets.h"

namespace exporter {

std::string_view SiteStylesheet() {
  // The PC text palette: 0 black #000000, 3 cyan #00aaaa, 7 white #aaaaaa, 11 light cyan
  // #55ffff, 4 red #aa0000, 15 bright white #ffffff.
  return R"css(/* zavoexport: the viewer's page colours. */
html { background: #aaaaaa; color: #000000; }
body { margin: 0; font-family: "DejaVu Sans Mono", "Liberation Mono", Consolas, monospace; font-size: 16px; }
nav { display: flex; flex-wrap: wrap; gap: 1ch; align-items: center; padding: 0.5em 1ch; background: #aaaaaa; }
nav a { color: #000000; background: #00aaaa; padding: 0 1ch; text-decoration: none; border: 1px solid #000000; }
nav a:focus, nav a:hover { color: #ffffff; outline: none; }
#search { font: inherit; width: 30ch; background: #ffffff; color: #000000; border: 1px solid #000000; padding: 0 0.5ch; }
#results { margin: 0 1ch; padding: 0.25em 1ch; list-style: none; background: #aaaaaa; border: 1px solid #000000; max-width: 78ch; }
#results[hidden] { display: none; }
#results li { margin: 0.25em 0; }
#results a { color: #000000; font-weight: bold; }
#results a:focus, #results a:hover { color: #0000aa; outline: none; }
#results .snippet { display: block; color: #000000; white-space: pre-wrap; overflow-wrap: anywhere; }
main { margin: 0 1ch 1em; }
h1 { font-size: 1em; font-weight: normal; margin: 0; padding: 0 1ch; background: #0000aa; color: #ffffff; max-width: 78ch; overflow: hidden; text-overflow: ellipsis; white-space: pre; }
pre.page { margin: 0; padding: 0.5em 1ch; background: #00aaaa; color: #000000; font: inherit; line-height: 1.25; max-width: 78ch; overflow-x: auto; white-space: pre; }
/* A link looks like the text around it until it is selected (Tab) or pointed at, then its text
   is light cyan on the page's cyan, as the viewer draws the selected link. */
pre.page a { color: #000000; text-decoration: none; }
pre.page a:focus, pre.page a:hover { color: #55ffff; outline: none; }
/* A link to no topic: shown, struck through in red, and not followable. */
pre.page .broken { color: #aa0000; text-decoration: line-through; }
ul.topics { margin: 0; padding: 0.5em 1ch 0.5em 3ch; background: #00aaaa; max-width: 76ch; }
ul.topics a { color: #000000; text-decoration: none; white-space: pre; }
ul.topics a:focus, ul.topics a:hover { color: #55ffff; outline: none; }
p.start { margin: 0; padding: 0.5em 1ch 0; background: #00aaaa; max-width: 78ch; }
p.start a { color: #000000; }
p.start a:focus, p.start a:hover { color: #55ffff; outline: none; }
)css";
}

std::string_view SiteSearchScript() {
  return R"js(// zavoexport: the search box over topic names and full text.
"use strict";
(function () {
  var box = document.getElementById("search");
  var list = document.getElementById("results");
  if (!box || !list) return;
  var maxResults = 50;
  var topics = null;  // [{n: name, f: file, t: text}], with lower-cased copies once loaded
  var loading = false;

  // The index is a script file beside the pages, so pages opened straight from the disk can
  // read it too; it is loaded on the first use of the box, not with every page.
  function load() {
    if (topics || loading) return;
    loading = true;
    var script = document.createElement("script");
    script.src = "search-index.js";
    script.onload = function () {
      var index = window.zavoSearchIndex;
      topics = index && index.topics ? index.topics : [];
      for (var i = 0; i < topics.length; i++) {
        topics[i].ln = topics[i].n.toLowerCase();
        topics[i].lt = topics[i].t.toLowerCase();
      }
      update();
    };
    script.onerror = function () { loading = false; };
    document.head.appendChild(script);
  }

  function snippet(text, at, length) {
    var from = Math.max(0, at - 30);
    var to = Math.min(text.length, at + length + 50);
    return (from > 0 ? "\u2026" : "") + text.slice(from, to).replace(/\s+/g, " ") + (to < text.length ? "\u2026" : "");
  }

  function addResult(topic, text) {
    var item = document.createElement("li");
    var link = document.createElement("a");
    link.href = topic.f;
    link.textContent = topic.n;
    item.appendChild(link);
    if (text) {
      var span = document.createElement("span");
      span.className = "snippet";
      span.textContent = text;
      item.appendChild(span);
    }
    list.appendChild(item);
  }

  function update() {
    while (list.firstChild) list.removeChild(list.firstChild);
    var query = box.value.trim().toLowerCase();
    if (!query || !topics) {
      list.hidden = true;
      return;
    }
    var count = 0, i;
    var byName = {};
    // Names first, then the topics whose text holds the words.
    for (i = 0; i < topics.length && count < maxResults; i++) {
      if (topics[i].ln.indexOf(query) >= 0) {
        addResult(topics[i], "");
        byName[i] = true;
        count++;
      }
    }
    for (i = 0; i < topics.length && count < maxResults; i++) {
      if (byName[i]) continue;
      var at = topics[i].lt.indexOf(query);
      if (at >= 0) {
        addResult(topics[i], snippet(topics[i].t, at, query.length));
        count++;
      }
    }
    if (count === 0) {
      var none = document.createElement("li");
      none.textContent = "No topic holds \u201c" + box.value.trim() + "\u201d.";
      list.appendChild(none);
    }
    list.hidden = false;
  }

  box.addEventListener("focus", load);
  box.addEventListener("input", function () {
    load();
    update();
  });
  box.addEventListener("keydown", function (event) {
    if (event.key === "Enter") {
      var first = list.querySelector("a");
      if (first) window.location.href = first.href;
    } else if (event.key === "Escape") {
      box.value = "";
      update();
    }
  });
})();
)js";
}

}  // namespace exporter
