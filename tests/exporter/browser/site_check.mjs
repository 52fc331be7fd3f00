// SPDX-License-Identifier: MIT
// The exported site in a real browser, as its readers meet it: Debian's Chromium, headless,
// driven by puppeteer-core, with axe-core for the WCAG 2.1 A and AA rules.
//
// Exports the bundled guide and two small files of its own (one of hostile text, one of many
// topics) into a private directory, opens the pages from file:// and checks, in every theme:
// no axe violation on the index, a topic page and a results page; nothing scrolls sideways at
// 390x844; a keyboard-only walk reaches every link in order and Enter follows it; the search
// (every word in any order, ranked, snippets marked, more than 50 results, ?highlight= on the
// page it opens, "/" and the arrow keys); hostile text stays text in the DOM; nothing is
// requested outside the site. Screenshots of each theme go to OUT_DIR.
//
// Usage: node site_check.mjs ZAVOEXPORT HELP_FILE OUT_DIR
// Exit status: 0 passed, 1 failed, 77 skipped (Chromium or the npm packages missing; the
// reason is printed).

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const SKIP = 77;
const here = path.dirname(fileURLToPath(import.meta.url));
const [zavoexport, helpFile, outDir] = process.argv.slice(2);
if (!outDir) {
  console.log("usage: node site_check.mjs ZAVOEXPORT HELP_FILE OUT_DIR");
  process.exit(2);
}

let puppeteer;
try {
  puppeteer = (await import("puppeteer-core")).default;
} catch (e) {
  console.log("SKIP: puppeteer-core is not installed in " + here + " (tools/ensure-deps.sh runs npm ci there)");
  process.exit(SKIP);
}
const axePath = path.join(here, "node_modules", "axe-core", "axe.min.js");
if (!fs.existsSync(axePath)) {
  console.log("SKIP: axe-core is not installed in " + here + " (tools/ensure-deps.sh runs npm ci there)");
  process.exit(SKIP);
}
const axeSource = fs.readFileSync(axePath, "utf8");
const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => fs.existsSync(p));
if (!chromium) {
  console.log("SKIP: Chromium is not installed (tools/ensure-deps.sh installs the chromium package)");
  process.exit(SKIP);
}

const THEMES = ["light", "dark", "classic"];
const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}

// A help file in code page 437 from lines written in UTF-8 (◄ and ► are the link markers).
function helpBytes(lines) {
  const cp437 = { "◄": 0x11, "►": 0x10 };
  const bytes = [];
  for (const line of lines) {
    for (const ch of line) {
      const code = cp437[ch] ?? ch.codePointAt(0);
      if (code > 0x7f && !(ch in cp437)) throw new Error("not ASCII: " + ch);
      bytes.push(code);
    }
    bytes.push(0x0d, 0x0a);
  }
  return Buffer.from(bytes);
}

// Names and text that would be markup, script or an attribute's end if they were not escaped.
const HOSTILE_NAMES = [
  "<script>alert(1)</script>",
  "javascript:alert(2)",
  "\"quoted\" & 'single' <b>bold</b>",
  "ctl \x01\x1b[31m\x7f end",
];
function hostileFile() {
  const lines = [".TOPIC:", "Contents", "Hostile topics, all with the word alert:"];
  for (const name of HOSTILE_NAMES) lines.push("\u25c4" + name + "\u25ba");
  lines.push("\u25c4x\" onmouseover=\"alert(3)\u25ba <img src=x onerror=alert(4)> <a href=javascript:alert(5)>alert</a>");
  for (const name of HOSTILE_NAMES) {
    lines.push(".TOPIC:", name, "alert text <iframe src=javascript:alert(6)></iframe> ' \" & \x02", "\u25c4Contents\u25ba");
  }
  return helpBytes(lines);
}

// Enough topics for more than one page of results, with different numbers of hits.
function manyFile() {
  const lines = [".TOPIC:", "Contents", "Many topics."];
  for (let i = 1; i <= 120; i++) lines.push(".TOPIC:", "Topic " + i, "common ".repeat(1 + (i % 4)) + "word " + i);
  lines.push(".TOPIC:", "Common ground", "nothing else here, word");
  return helpBytes(lines);
}

// An index of several files: about 3 MB of text, a word only in the first and the last topic.
function bigFile() {
  const lines = [".TOPIC:", "Contents", "The needle is here."];
  const filler = "filler text of a large file, ".repeat(3);
  for (let i = 1; i <= 3000; i++) {
    lines.push(".TOPIC:", "Part topic " + i);
    for (let j = 0; j < 10; j++) lines.push(filler);
  }
  lines.push(".TOPIC:", "Last topic", "Another needle.");
  return helpBytes(lines);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "zavo-site-check-"));
function exportSite(file, name) {
  const site = path.join(work, name);
  execFileSync(zavoexport, ["--html", site, file], { stdio: ["ignore", "ignore", "inherit"] });
  return site;
}
fs.writeFileSync(path.join(work, "HOSTILE.TXT"), hostileFile());
fs.writeFileSync(path.join(work, "MANY.TXT"), manyFile());
const guide = exportSite(helpFile, "guide");
const hostile = exportSite(path.join(work, "HOSTILE.TXT"), "hostile");
const many = exportSite(path.join(work, "MANY.TXT"), "many");
fs.writeFileSync(path.join(work, "BIG.TXT"), bigFile());
const big = exportSite(path.join(work, "BIG.TXT"), "big");
const url = (site, file) => "file://" + path.join(site, file);
const shots = path.resolve(outDir);
fs.mkdirSync(shots, { recursive: true });

let browser;
try {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: path.join(work, "profile"),
    args: [
      "--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--disable-extensions", "--font-render-hinting=none",
      ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
    ],
  });
} catch (e) {
  console.log("SKIP: Chromium cannot start: " + e.message);
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(SKIP);
}

const page = await browser.newPage();
const sites = [guide, hostile, many, big].map((s) => "file://" + s + "/");
page.on("request", (request) => {
  const u = request.url();
  check(sites.some((s) => u.startsWith(s)) || u === "about:blank", "a request outside the site: " + u);
});
page.on("console", (message) => {
  if (message.type() === "error") failures.push("the console reports: " + message.text());
});
page.on("pageerror", (error) => failures.push("a script error: " + error.message));
page.on("dialog", async (dialog) => {
  failures.push("a dialog opened (script ran from the help text): " + dialog.message());
  await dialog.dismiss();
});

async function open(address) {
  await page.goto(address, { waitUntil: "load" });
}
async function setTheme(theme) {
  await page.select("#theme", theme);
  check((await page.evaluate(() => document.documentElement.dataset.theme)) === theme, "the theme " + theme + " is not set");
}
async function search(query) {
  await page.focus("#search");
  await page.evaluate(() => { document.getElementById("search").value = ""; });
  await page.keyboard.type(query);
  await page.waitForFunction(() => {
    const r = document.getElementById("results");
    return !r.hidden && r.querySelector(".count") && !/Searching/.test(r.querySelector(".count").textContent);
  });
}
const resultNames = () => page.$$eval("#results li > a", (as) => as.map((a) => a.textContent));
async function axe(what) {
  if (!(await page.evaluate(() => typeof window.axe !== "undefined"))) await page.evaluate(axeSource);
  const result = await page.evaluate(async () => {
    const r = await window.axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] }, preload: false });
    return r.violations.map((v) => v.id + " (" + v.nodes.length + "): " + v.nodes.slice(0, 3).map((n) => n.target.join(" ") + " " + n.failureSummary).join("; "));
  });
  for (const v of result) failures.push(what + ": " + v);
}
async function noSidewaysScroll(what) {
  const widths = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
  check(widths[0] <= widths[1], what + " at 390x844 scrolls sideways: " + widths[0] + " px of " + widths[1]);
}

try {
  await page.setViewport({ width: 1000, height: 760 });

  // The theme follows the system's preference until one is chosen, and the choice is remembered.
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  await open(url(guide, "contents.html"));
  const darkBg = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
  check(darkBg === "rgb(13, 17, 23)", "a dark system preference does not give the dark theme: " + darkBg);
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  const lightBg = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
  check(lightBg === "rgb(255, 255, 255)", "a light system preference does not give the light theme: " + lightBg);
  await setTheme("classic");
  await open(url(guide, "the-page.html"));
  check((await page.evaluate(() => document.documentElement.dataset.theme)) === "classic", "the theme chosen is not remembered");
  check((await page.evaluate(() => getComputedStyle(document.querySelector("pre.page")).backgroundColor)) === "rgb(0, 170, 170)",
        "the classic theme's page is not the viewer's cyan");

  for (const theme of THEMES) {
    await page.setViewport({ width: 1000, height: 760 });
    await open(url(guide, "index.html"));
    await setTheme(theme);
    await axe(theme + " index");
    await page.screenshot({ path: path.join(shots, "site-" + theme + "-index.png") });
    await open(url(guide, "the-page.html"));
    const link = await page.$eval("pre.page a", (a) => getComputedStyle(a).textDecorationLine);
    check(link.includes("underline"), theme + ": links are not underlined");
    await axe(theme + " topic page");
    await page.screenshot({ path: path.join(shots, "site-" + theme + "-topic.png") });
    await search("window title");
    await axe(theme + " results page");
    await page.screenshot({ path: path.join(shots, "site-" + theme + "-search.png") });
    // A page opened from a result, its words marked.
    await open(url(guide, "the-title-bar.html?highlight=window%20title"));
    await axe(theme + " topic page with marked words");

    await page.setViewport({ width: 390, height: 844 });
    for (const file of ["index.html", "contents.html", "command-line-options.html", "the-page.html"]) {
      await open(url(guide, file));
      await noSidewaysScroll(theme + " " + file);
    }
    await search("window title");
    await noSidewaysScroll(theme + " results");
    await page.screenshot({ path: path.join(shots, "site-" + theme + "-phone.png") });
  }
  await page.setViewport({ width: 1000, height: 760 });

  // A keyboard-only walk: Tab reaches every link of the page in document order, the focus is
  // drawn, and Enter follows the link.
  for (const theme of THEMES) {
    await open(url(guide, "the-page.html"));
    await setTheme(theme);
    await open(url(guide, "the-page.html"));
    const links = await page.$$eval("a[href]", (as) => as.map((a) => a.getAttribute("href")));
    const reached = [];
    for (let i = 0; i < links.length + 10 && reached.length < links.length; i++) {
      await page.keyboard.press("Tab");
      const focused = await page.evaluate(() => {
        const e = document.activeElement;
        const style = getComputedStyle(e);
        return { tag: e.tagName, href: e.getAttribute("href"), outline: style.outlineStyle, width: parseFloat(style.outlineWidth), color: style.color };
      });
      if (focused.tag !== "A") continue;
      reached.push(focused.href);
      check(focused.outline !== "none" && focused.width >= 2, theme + ": the focused link " + focused.href + " has no visible focus ring");
      if (theme === "classic" && reached.length === 3)
        check(focused.color === "rgb(85, 255, 255)", "classic: the selected link is drawn in " + focused.color + ", not light cyan");
    }
    check(JSON.stringify(reached) === JSON.stringify(links), theme + ": Tab reached " + JSON.stringify(reached) + ", not every link in order " + JSON.stringify(links));
  }
  await setTheme("light");
  await open(url(guide, "contents.html"));
  const firstPageLink = await page.$eval("pre.page a", (a) => a.getAttribute("href"));
  for (let i = 0; i < 30; i++) {
    await page.keyboard.press("Tab");
    if (await page.evaluate(() => !!document.activeElement.closest("pre.page"))) break;
  }
  await page.screenshot({ path: path.join(shots, "site-light-link-selected.png") });
  await Promise.all([page.waitForNavigation(), page.keyboard.press("Enter")]);
  check(page.url().endsWith("/" + firstPageLink), "Enter on the first link of Contents led to " + page.url());

  // A click on a link shows that topic, with its text and the way on.
  await open(url(guide, "contents.html"));
  await Promise.all([page.waitForNavigation(), page.evaluate(() => [...document.querySelectorAll("pre.page a")].find((a) => a.textContent === "The page").click())]);
  check((await page.title()) === "The page", "the click did not show 'The page'");
  const text = await page.$eval("pre.page", (e) => e.textContent);
  check(text.includes("\u25c4Scrolling\u25ba") || text.includes("\u25c4The help window\u25ba"), "the page 'The page' does not show its links with their markers");
  check((await page.$eval("a[rel=prev]", (a) => a.textContent)) === "Closing the viewer", "the previous topic in file order");
  check((await page.$eval("a[rel=next]", (a) => a.textContent)) === "Links", "the next topic in file order");
  check((await page.$$eval(".backlinks a", (as) => as.map((a) => a.textContent))).includes("Contents"), "'Linked from:' does not name Contents");

  // Every word in any order, letter case ignored; quotes for a phrase.
  await search("window title");
  const forwards = (await resultNames()).slice().sort();
  await search("TITLE Window");
  const backwards = (await resultNames()).slice().sort();
  check(forwards.length > 1 && JSON.stringify(forwards) === JSON.stringify(backwards),
        "'window title' and 'TITLE Window' find different topics: " + JSON.stringify([forwards, backwards]));
  const index = JSON.parse(fs.readFileSync(path.join(guide, "search-index.js"), "utf8").replace(/^window\.zavoSearchIndex = /, "").replace(/;\s*$/, ""));
  const holding = index.topics.filter((t) => /window/i.test(t.n + " " + t.t) && /title/i.test(t.n + " " + t.t)).map((t) => t.n).sort();
  check(JSON.stringify(forwards) === JSON.stringify(holding), "'window title' does not find every topic holding both words: " + JSON.stringify([forwards, holding]));
  await search("\"title bar\"");
  const phrase = await resultNames();
  const phraseHolding = index.topics.filter((t) => /title\sbar/i.test(t.n + " " + t.t)).length;
  check(phrase.length === phraseHolding && phrase[0] === "The title bar", "the phrase \"title bar\": " + JSON.stringify(phrase));
  await search("bar title");
  check((await resultNames()).length >= phrase.length, "the words of a phrase apart find fewer topics than the phrase");

  // Ranked: a name that holds the words first, then by the number of hits; several snippets a
  // topic with the words marked; more than 50 results on request.
  await open(url(many, "index.html"));
  await search("common word");
  let names = await resultNames();
  check(names[0] === "Common ground", "the topic named by the query is not first: " + names[0]);
  check(names.length === 50, "the first page of results is not 50: " + names.length);
  check(names[1] === "Topic 3" && names[2] === "Topic 7", "the topics with the most hits do not come next: " + names.slice(0, 4));
  check((await page.$eval("#results .count", (e) => e.textContent)) === "121 topics, the first 50 shown", "the count line");
  const marks = await page.$$eval("#results li:nth-of-type(2) mark", (ms) => ms.map((m) => m.textContent.toLowerCase()));
  check(marks.length >= 2 && marks.every((m) => m === "common" || m === "word"), "the words are not marked in the snippets: " + marks);
  await page.click("#results button");
  names = await resultNames();
  check(names.length === 100, "Show more does not show 100 results: " + names.length);
  await page.click("#results button");
  check((await resultNames()).length === 121, "all 121 results are not shown at the end");
  await open(url(guide, "index.html"));
  await search("window");
  const snippetCount = await page.$$eval("#results li", (lis) => Math.max(...lis.map((li) => li.querySelectorAll(".snippet").length)));
  check(snippetCount >= 2, "no topic shows several snippets: " + snippetCount);

  // "/" focuses the box, the arrow keys walk the results, Enter opens one with its words marked.
  await open(url(guide, "the-page.html"));
  await page.keyboard.press("/");
  check((await page.evaluate(() => document.activeElement.id)) === "search", "'/' does not focus the search box");
  await page.keyboard.type("clipboard");
  await page.waitForFunction(() => document.querySelectorAll("#results li > a").length > 1);
  const clip = await resultNames();
  check(clip[0] === "The clipboard", "the first result for 'clipboard' is " + clip[0]);
  const focusedName = () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  await page.keyboard.press("ArrowDown");
  check((await focusedName()) === clip[0], "ArrowDown does not go to the first result");
  await page.keyboard.press("ArrowDown");
  check((await focusedName()) === clip[1], "ArrowDown does not walk to the second result");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("ArrowUp");
  check((await focusedName()) === "search", "ArrowUp from the first result does not go back to the box");
  await Promise.all([page.waitForNavigation(), page.keyboard.press("Enter")]);
  check((await page.title()) === "The clipboard", "Enter does not open the first result");
  check(page.url().endsWith("?highlight=clipboard"), "the result's address has no highlight: " + page.url());
  const marked = await page.$$eval("pre.page mark", (ms) => ms.map((m) => m.textContent.toLowerCase()));
  check(marked.length > 0 && marked.every((m) => m === "clipboard"), "the opened page does not mark the word: " + marked);
  // The first mark is scrolled into view.
  const farDown = "the-clipboard.html?highlight=" + encodeURIComponent(await page.$eval("pre.page", (e) => e.textContent.match(/[A-Za-z]{4,}/g).pop()));
  await page.setViewport({ width: 390, height: 300 });
  await open(url(guide, farDown));
  const inView = await page.$eval("pre.page mark", (m) => { const r = m.getBoundingClientRect(); return r.top >= 0 && r.bottom <= innerHeight; });
  check(inView, "the first marked word is not scrolled into view");
  await page.setViewport({ width: 1000, height: 760 });

  // A large index comes in several files; the search finds what is in the first and the last.
  check(fs.existsSync(path.join(big, "search-index-3.js")), "a 3 MB index is not in parts");
  await open(url(big, "index.html"));
  await search("needle");
  await page.waitForFunction(() => !/still/.test(document.querySelector("#results .count").textContent));
  check(JSON.stringify(await resultNames()) === JSON.stringify(["Contents", "Last topic"]),
        "the search over the index's parts: " + JSON.stringify(await resultNames()));
  check((await page.$eval("#results .count", (e) => e.textContent)) === "2 topics", "the count line once every part is searched");

  // Hostile text stays text: in every page and in the search results.
  const hostilePages = fs.readdirSync(hostile).filter((f) => f.endsWith(".html"));
  for (const file of hostilePages) {
    await open(url(hostile, file));
    const dom = await page.evaluate(() => ({
      scripts: [...document.scripts].map((s) => s.getAttribute("src")),
      foreign: [...document.querySelectorAll("main img, main iframe, main b, main script, a[href^='javascript:'], [onmouseover], [onerror]")].map((e) => e.outerHTML.slice(0, 80)),
      hrefs: [...document.querySelectorAll("a[href]")].map((a) => a.getAttribute("href")),
      h1: document.querySelector("h1").textContent,
      title: document.title,
      description: document.querySelector("meta[name=description]").content,
    }));
    check(JSON.stringify(dom.scripts) === JSON.stringify(["search.js"]), file + ": scripts " + dom.scripts);
    check(dom.foreign.length === 0, file + ": the help text became elements: " + dom.foreign);
    check(dom.hrefs.every((h) => /^[a-z0-9-]+\.html$/.test(h)), file + ": a link that is not a page of the site: " + dom.hrefs);
    if (file !== "index.html" && file !== "contents.html") {
      check(HOSTILE_NAMES.some((n) => n.replace(/[\x00-\x1f\x7f]/g, "") === dom.h1.replace(/[^\x20-\x7e]/g, "")) && dom.title === dom.h1,
            file + ": the name is not shown as text: " + JSON.stringify(dom.h1));
      check(dom.description.startsWith("alert text <iframe"), file + ": the description " + JSON.stringify(dom.description));
    }
  }
  await open(url(hostile, "index.html"));
  await search("alert");
  const results = await page.evaluate(() => ({
    tags: [...new Set([...document.querySelectorAll("#results *")].map((e) => e.tagName))].sort(),
    names: [...document.querySelectorAll("#results li > a")].map((a) => a.textContent),
    snippets: [...document.querySelectorAll("#results .snippet")].map((s) => s.textContent).join("\n"),
  }));
  check(JSON.stringify(results.tags) === JSON.stringify(["A", "LI", "MARK", "OL", "P", "SPAN"]), "the results hold elements of the text: " + results.tags);
  check(results.names.includes("<script>alert(1)</script>") && results.names.includes("javascript:alert(2)"), "the hostile names are not results as text: " + results.names);
  check(results.snippets.includes("<iframe src=javascript:alert(6)></iframe>"), "the snippets do not show the text as it is");
  await page.screenshot({ path: path.join(shots, "site-hostile-search.png") });
} catch (e) {
  failures.push("the check stopped: " + (e.stack || e));
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}

for (const f of failures) console.log("FAIL: " + f);
if (failures.length > 0) process.exit(1);
console.log("the exported site in Chromium: no WCAG 2.1 AA violation in " + THEMES.join(", ") +
            ", no sideways scroll at 390x844, keyboard walk, search and hostile text as text; screenshots in " + shots);
