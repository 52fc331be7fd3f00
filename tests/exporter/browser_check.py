#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The exported site in a real browser: headless Chromium driven over the DevTools protocol.

Exports the help file, opens its Contents page from file://, presses Tab until a link is
selected and checks that it is drawn in the selected-link colour, clicks a link and checks the
new page's title and text, types into the search box and checks a result, and saves a
screenshot of each state under the build directory for a person to look at.

Usage: browser_check.py ZAVOEXPORT HELP_FILE OUT_DIR
Exit status: 0 passed, 1 failed, 77 Chromium is not installed or cannot start (the reason is
printed).
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
# The viewer's selected-link colour, light cyan (#55ffff), on the page's cyan.
SELECTED_LINK = "rgb(85, 255, 255)"
PAGE_BACKGROUND = "rgb(0, 170, 170)"


class Failure(Exception):
    pass


class CannotStart(Exception):
    pass


class Browser:
    """Chromium with the DevTools protocol on a pipe (fd 3 in, fd 4 out, NUL-ended JSON)."""

    def __init__(self, binary, profile):
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()

        # The parent's ends stay out of the child; the child's are moved to 3 and 4 after the
        # fork (subprocess would close them, hence close_fds=False).
        os.set_inheritable(self._to_chrome, False)
        os.set_inheritable(self._from_chrome, False)

        def child_fds():
            # Through fresh numbers first: either end may already be 3 or 4, and dup2 of a
            # descriptor onto itself would leave it closed on exec.
            read_end, write_end = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        args = [binary, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--disable-default-apps", "--no-default-browser-check",
                "--remote-debugging-pipe", "--user-data-dir=" + profile, "--window-size=900,700",
                "about:blank"]
        # Chromium refuses to run as root inside its sandbox.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self._log = open(os.path.join(profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT, preexec_fn=child_fds, close_fds=False)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise Failure("no answer from Chromium within the time allowed")
            chunk = os.read(self._from_chrome, 65536)
            if not chunk:
                raise CannotStart("Chromium closed its DevTools pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        try:
            os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        except BrokenPipeError:
            raise CannotStart("Chromium is not reading its DevTools pipe")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise Failure("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def wait_event(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    del self.events[i]
                    return event
            self.events.append(self._read_message(deadline))

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except (Failure, CannotStart, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._log.close()


def evaluate(browser, expression):
    result = browser.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
    if "exceptionDetails" in result:
        raise Failure("script error in %r: %s" % (expression, result["exceptionDetails"]))
    return result["result"].get("value")


def wait_for(browser, expression, what, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = evaluate(browser, expression)
        if value:
            return value
        time.sleep(0.05)
    raise Failure("timed out waiting for " + what)


def navigate(browser, url):
    browser.call("Page.navigate", {"url": url})
    browser.wait_event("Page.loadEventFired")


def key(browser, name, code, key_code, text=None):
    for kind in ("keyDown", "keyUp"):
        params = {"type": kind, "key": name, "code": code, "windowsVirtualKeyCode": key_code}
        if text and kind == "keyDown":
            params["text"] = text
        browser.call("Input.dispatchKeyEvent", params)


def screenshot(browser, path):
    data = browser.call("Page.captureScreenshot", {"format": "png"})["data"]
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(browser, site, shots):
    failures = []
    target = browser.call("Target.createTarget", {"url": "about:blank"}, session=False)
    attached = browser.call("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True},
                            session=False)
    browser.session = attached["sessionId"]
    browser.call("Page.enable")
    browser.call("Runtime.enable")
    browser.call("Log.enable")
    browser.call("Network.enable")
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": 900, "height": 700, "deviceScaleFactor": 1, "mobile": False})

    contents = "file://" + os.path.join(site, "contents.html")
    navigate(browser, contents)
    check(evaluate(browser, "document.title") == "Contents", "the first page's title is not Contents")
    check(evaluate(browser, "getComputedStyle(document.querySelector('pre.page')).backgroundColor")
          == PAGE_BACKGROUND, "the page is not the viewer's cyan")

    # Tab walks the links as in the viewer; past the navigation and the search box the first
    # link of the page is selected, drawn light cyan.
    page_link = None
    for _ in range(6):
        key(browser, "Tab", "Tab", 9)
        page_link = evaluate(browser, "document.activeElement.closest('pre.page') ? "
                                      "document.activeElement.textContent : null")
        if page_link:
            break
    check(page_link, "Tab never reached a link of the page")
    first_link = evaluate(browser, "document.querySelector('pre.page a').textContent")
    check(page_link == first_link, "Tab selected %r, not the first link %r" % (page_link, first_link))
    colour = evaluate(browser, "getComputedStyle(document.activeElement).color")
    check(colour == SELECTED_LINK, "the selected link is drawn in %s, not light cyan" % colour)
    screenshot(browser, os.path.join(shots, "export-contents-link-selected.png"))

    # A click on the link to "The page" shows that topic.
    box = evaluate(browser, """(() => {
        const a = [...document.querySelectorAll('pre.page a')].find(a => a.textContent === 'The page');
        if (!a) return null;
        a.scrollIntoView({block: 'center'});
        const r = a.getBoundingClientRect();
        return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    })()""")
    check(box, "Contents has no link to 'The page'")
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent",
                     {"type": kind, "x": box["x"], "y": box["y"], "button": "left", "clickCount": 1})
    wait_for(browser, "document.title === 'The page' && document.readyState === 'complete'",
             "the click to show the topic 'The page'")
    check(evaluate(browser, "location.href").endswith("/the-page.html"), "the link led elsewhere")
    text = evaluate(browser, "document.querySelector('pre.page').textContent")
    check("THE PAGE" in text, "the page 'The page' lacks its heading: %r" % text[:200])
    check("\u25c4Scrolling\u25ba" in text, "the page 'The page' does not show its link to Scrolling with its markers")
    check(evaluate(browser, "document.querySelector('h1').textContent") == "The page", "the page's heading")
    screenshot(browser, os.path.join(shots, "export-followed-link.png"))

    # The search box: a word of the text finds its topics, names first; a result is a link.
    browser.call("Runtime.evaluate", {"expression": "document.getElementById('search').focus()"})
    browser.call("Input.insertText", {"text": "clipboard"})
    wait_for(browser, "!document.getElementById('results').hidden && "
                      "document.querySelectorAll('#results a').length > 0", "search results")
    results = evaluate(browser, "[...document.querySelectorAll('#results a')].map(a => a.textContent)")
    check(results[0] == "The clipboard", "the first result for 'clipboard' is %r, not the topic's name" % results[0])
    check(len(results) > 1, "the full text search found only the name: %r" % results)
    screenshot(browser, os.path.join(shots, "export-search.png"))
    key(browser, "Enter", "Enter", 13, "\r")
    wait_for(browser, "document.title === 'The clipboard'", "Enter on the search box to show the first result")

    # Nothing was fetched from the network: every request of the session was a file of the site.
    for event in browser.events:
        if event.get("method") == "Network.requestWillBeSent":
            url = event["params"]["request"]["url"]
            if not url.startswith("file://" + site + "/") and url != "about:blank":
                failures.append("a request outside the site: " + url)
        if event.get("method") == "Log.entryAdded" and event["params"]["entry"].get("level") == "error":
            failures.append("the console reports: " + event["params"]["entry"].get("text", ""))
    return failures


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    zavoexport, help_file, out_dir = sys.argv[1:]
    binary = shutil.which("chromium") or shutil.which("chromium-browser")
    if not binary:
        print("SKIP: Chromium is not installed (tools/ensure-deps.sh installs the chromium package)")
        return SKIP
    shots = os.path.abspath(out_dir)
    os.makedirs(shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zavo-browser-")
    try:
        site = os.path.join(work, "site")
        done = subprocess.run([zavoexport, "--html", site, help_file], capture_output=True, text=True)
        if done.returncode != 0:
            print("FAIL: zavoexport: " + done.stderr)
            return 1
        profile = os.path.join(work, "profile")
        os.makedirs(profile)
        browser = Browser(binary, profile)
        try:
            try:
                browser.call("Browser.getVersion", session=False, timeout=60)
            except (CannotStart, Failure) as e:
                with open(os.path.join(profile, "chromium.log"), errors="replace") as log:
                    print("SKIP: Chromium cannot start (%s): %s" % (e, log.read()[-2000:]))
                return SKIP
            failures = run(browser, site, shots)
        except Failure as e:
            failures = [str(e)]
        finally:
            browser.close()
        for f in failures:
            print("FAIL: " + f)
        if failures:
            return 1
        print("the exported site in Chromium: Tab selects a link in light cyan, a click follows it, "
              "the search box finds by name and text; screenshots in " + shots)
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
