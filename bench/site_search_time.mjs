// SPDX-License-Identifier: MIT
// How long the search of an exported site takes to show its first results in headless Chromium:
// from the keys that focus the box and type the query to the first result on the screen, a fresh
// page each run. Its peer, in the same run and interleaved, is the same site with the whole
// index in one file (as it was before the index came in parts), made here in a scratch copy.
//
// Usage: node site_search_time.mjs SITE QUERY RUNS
// Prints one line: {"parts": [ms, ...], "whole": [ms, ...]}. Needs the browser test's npm
// packages (tests/exporter/browser, installed by tools/ensure-deps.sh) and Debian's chromium.

import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const [site, query, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 3);
const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "..", "tests", "exporter", "browser", "package.json"));
const puppeteer = (await import(pathToFileURL(require.resolve("puppeteer-core")).href)).default;

// The peer: the site's pages and script, the index's parts joined into search-index.js.
const whole = fs.mkdtempSync(path.join(os.tmpdir(), "zavo-search-time-"));
const first = fs.readFileSync(path.join(site, "search-index.js"), "utf8");
const more = first.match(/\], "more": \[([^\]]*)\]\};\n$/);
let joined = first;
if (more) {
  const names = JSON.parse("[" + more[1] + "]");
  joined = first.slice(0, more.index);
  for (const name of names) {
    const part = fs.readFileSync(path.join(site, name), "utf8");
    joined += ",\n" + part.slice(part.indexOf("[\n") + 2, part.lastIndexOf("\n]};"));
  }
  joined += "\n]};\n";
}
fs.writeFileSync(path.join(whole, "search-index.js"), joined);
for (const file of ["index.html", "search.js", "style.css"]) fs.symlinkSync(path.join(site, file), path.join(whole, file));

const browser = await puppeteer.launch({
  executablePath: fs.existsSync("/usr/bin/chromium") ? "/usr/bin/chromium" : "/usr/bin/chromium-browser",
  headless: true,
  userDataDir: path.join(whole, "profile"),
  args: ["--disable-gpu", "--no-first-run", "--disable-extensions", ...(process.getuid() === 0 ? ["--no-sandbox"] : [])],
});
async function firstResults(dir) {
  const page = await browser.newPage();
  await page.goto("file://" + path.join(dir, "index.html"), { waitUntil: "load" });
  const ms = await page.evaluate((q) => new Promise((resolve) => {
    const box = document.getElementById("search");
    const results = document.getElementById("results");
    const start = performance.now();
    const seen = () => {
      if (!results.querySelector("li > a")) return false;
      // Once drawn: the next frame after the results are in the page.
      requestAnimationFrame(() => resolve(performance.now() - start));
      return true;
    };
    new MutationObserver((_, observer) => { if (seen()) observer.disconnect(); }).observe(results, { childList: true, subtree: true });
    box.focus();
    box.value = q;
    box.dispatchEvent(new Event("input"));
  }), query);
  await page.close();
  return ms;
}
const out = { parts: [], whole: [] };
try {
  for (let r = 0; r < runs; r++) {
    out.parts.push(await firstResults(site));
    out.whole.push(await firstResults(whole));
  }
} finally {
  await browser.close();
  fs.rmSync(whole, { recursive: true, force: true });
}
console.log(JSON.stringify(out));
