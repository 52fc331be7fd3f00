// SPDX-License-Identifier: MIT
#include "find/find_all_handlers.h"

#include <mutex>
#include <optional>
#include <thread>

#include "dialog_look.h"
#include "engine/help.h"
#include "forms/help_forms.h"
#include "ui/application.h"

namespace forms {

// A scan on a thread of its own. Its hits wait in `pending` until the event loop's thread takes
// them (posted code, at most one post waiting at a time), so the dialog stays responsive.
class FindAllScan {
 public:
  struct Shared final : helpfile::TextHitSink {
    std::mutex mu;
    std::vector<helpfile::TextHit> pending;
    std::int64_t matched = 0, bytesDone = 0, bytesTotal = 0;
    // Lines the expression gave up on: how many, and the first, which the status names.
    std::int64_t gaveUp = 0;
    std::optional<helpfile::TextHit> firstGaveUp;
    bool posted = false, finished = false, readError = false;
    bool closed = false;  // the dialog no longer wants what comes
    std::atomic<bool> cancel{false};
    ui::Application* app = nullptr;
    std::function<void()> drain;

    void OnHits(std::vector<helpfile::TextHit>& hits, std::int64_t m, std::int64_t done, std::int64_t total) override {
      std::lock_guard lk(mu);
      for (auto& h : hits) {
        if (h.error.empty()) {
          pending.push_back(std::move(h));
          continue;
        }
        ++gaveUp;
        if (!firstGaveUp) firstGaveUp = std::move(h);
      }
      matched = m;
      bytesDone = done;
      bytesTotal = total;
      PostLocked();
    }
    void PostLocked() {
      if (posted || closed) return;
      posted = true;
      app->Post(drain);
    }
  };

  // The thread holds `index` (and the pattern) until it ends, whatever the session registers
  // meanwhile; the hits' topic numbers are of it.
  FindAllScan(ui::Application& app, const std::string& path, std::shared_ptr<const helpfile::TopicIndex> index,
              std::shared_ptr<const helpfile::TextPattern> pattern, const helpfile::TextScanOptions& options,
              std::function<void(Shared&)> onDrain)
      : shared_(std::make_shared<Shared>()), pattern_(std::move(pattern)) {
    shared_->app = &app;
    std::weak_ptr<Shared> weak = shared_;
    shared_->drain = [weak, onDrain = std::move(onDrain)] {
      if (auto sh = weak.lock()) onDrain(*sh);
    };
    thread_ = std::thread([sh = shared_, index = std::move(index), path, pattern = pattern_, options] {
      helpfile::TextScanResult r = helpfile::ScanTopicText(path, *index, *pattern, *sh, options, &sh->cancel);
      std::lock_guard lk(sh->mu);
      sh->finished = true;
      sh->readError = r.status != helpfile::HelpFile::Status::kOk;
      sh->matched = r.matched;
      sh->gaveUp = r.gaveUp;  // those past the list's cap too
      sh->PostLocked();
    });
  }
  ~FindAllScan() { Stop(); }
  FindAllScan(const FindAllScan&) = delete;
  FindAllScan& operator=(const FindAllScan&) = delete;

  // Cancels first, or the join would wait for the whole scan. The lock is taken only after the
  // join, since the thread needs it to finish. With `closed` set, a post still waiting changes
  // nothing in the dialog. A second call finds no thread to join and is harmless.
  void Stop() {
    shared_->cancel = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard lk(shared_->mu);
    shared_->closed = true;
  }
  bool Running() {
    std::lock_guard lk(shared_->mu);
    return !shared_->finished && !shared_->cancel;
  }

 private:
  std::shared_ptr<Shared> shared_;
  std::shared_ptr<const helpfile::TextPattern> pattern_;
  std::thread thread_;
};

std::string ToggleCaption(std::string_view label, bool on) {
  return std::string(on ? "[x] " : "[ ] ") + std::string(label);
}

// The entry of a hit, in the file's encoding: the name and the line as the file holds them.
std::string HitEntry(std::string_view topic, const helpfile::TextHit& hit, charset::Encoding encoding) {
  const char* dash = encoding == charset::Encoding::kUtf8 ? " \u2500 line " : " \xC4 line ";
  return std::string(topic) + dash + std::to_string(hit.line) + ": " + hit.text;
}

namespace {

std::string Count(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void Drain(FrmFindAll& d, const helpfile::TopicIndex& index, FindAllScan::Shared& sh) {
  std::vector<helpfile::TextHit> hits;
  std::int64_t matched = 0, done = 0, total = 0, gaveUp = 0;
  std::optional<helpfile::TextHit> firstGaveUp;
  bool finished = false, stopped = false, readError = false;
  {
    std::lock_guard lk(sh.mu);
    sh.posted = false;
    if (sh.closed) return;
    hits.swap(sh.pending);
    matched = sh.matched;
    done = sh.bytesDone;
    total = sh.bytesTotal;
    finished = sh.finished;
    stopped = sh.cancel;
    readError = sh.readError;
    gaveUp = sh.gaveUp;
    firstGaveUp = sh.firstGaveUp;
  }
  ui::ListBox& list = d.lstResults();
  for (auto& h : hits) {
    list.AddItem(HitEntry(index.TopicNames[static_cast<std::size_t>(h.topic)], h, index.encoding));
    d.run.hits.push_back(std::move(h));
  }
  if (list.ListIndex() < 0 && list.ListCount() > 0) list.SetListIndex(0);
  std::string status = Count(matched, "line", "lines") + " found";
  if (static_cast<std::int64_t>(d.run.hits.size()) < matched)
    status += ", the first " + std::to_string(d.run.hits.size()) + " listed";
  if (readError) {
    status = "The help file could not be read to its end; " + status;
  } else if (d.run.researched && finished && !stopped) {
    status = "The help file has changed: " + (matched == 0 ? std::string("no line matches.") : status);
  } else if (stopped) {
    status += "; stopped";
  } else if (!finished) {
    int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    status = "Searching... " + std::to_string(percent) + "%  " + status;
  } else if (matched == 0 && gaveUp == 0) {
    status = "No line matches.";
  }
  if (gaveUp > 0 && firstGaveUp) {
    // Such a line may hold a match: it is told, not taken for one that has none.
    status += "; " + Count(gaveUp, "line", "lines") + " too complex to search (" +
              std::string(index.TopicNames[static_cast<std::size_t>(firstGaveUp->topic)]) + " line " +
              std::to_string(firstGaveUp->line) + ")";
  }
  d.lblStatus().SetCaption(status);
}

// Scans the session's index for `text` compiled with `options`, listing afresh.
void Scan(FrmFindAll& d, engine::HelpState& s, const std::string& text, const helpfile::PatternOptions& options) {
  StopFindAll(d);
  d.run.hits.clear();
  d.lstResults().Clear();
  d.run.chosen = -1;
  d.run.scannedText = text;
  d.run.searched = {};
  d.run.researched = false;
  auto pattern = std::make_shared<const helpfile::TextPattern>(helpfile::TextPattern::Compile(text, options));
  d.run.pattern = pattern;
  if (!pattern->Valid()) {
    d.lblStatus().SetCaption("Not a valid expression: " + pattern->Error());
    return;
  }
  if (text.empty()) {
    d.lblStatus().SetCaption("Type a text and press Enter.");
    return;
  }
  const engine::HelpSession& session = s.Session();
  d.lblStatus().SetCaption("Searching...");
  d.run.searched = session.SharedIndex();
  std::shared_ptr<const helpfile::TopicIndex> index = d.run.searched.index;
  d.run.scan = std::make_shared<FindAllScan>(d.App(), session.FilePath(), index, pattern, d.ScanOptions(),
                                             [&d, index](FindAllScan::Shared& sh) { Drain(d, *index, sh); });
}

void StartScan(FrmFindAll& d, engine::HelpState& s) {
  d.run.options.encoding = s.Session().Index().encoding;  // the pattern is typed in the file's encoding
  Scan(d, s, d.txtPattern().Text(), d.run.options);
}

// The lines listed are of an index the session no longer has.
bool ListedOfAnOldIndex(const FrmFindAll& d, const engine::HelpState& s) {
  return d.run.searched.index && d.run.searched.generation != s.Session().IndexGeneration();
}

// Compares with the last scan started, not the last edit: a toggle switched twice counts as
// unchanged. Before the first scan it is true.
bool PatternChanged(FrmFindAll& d) {
  return !d.run.pattern || d.txtPattern().Text() != d.run.scannedText ||
         d.run.options.matchCase != d.run.pattern->Options().matchCase ||
         d.run.options.regex != d.run.pattern->Options().regex;
}

}  // namespace

// The scan's thread ends before the dialog it reports to.
FrmFindAll::~FrmFindAll() { StopFindAll(*this); }

void StopFindAll(FrmFindAll& d) {
  if (d.run.scan) d.run.scan->Stop();
}

void BindFindAll(FrmFindAll& d, engine::HelpState& s) {
  d.onLoad = [&d, &s] {
    PlaceDialog(d, s.Options());
    d.run = {};
  };
  d.onUnload = [&d](int&) {
    StopFindAll(d);
    d.run.scan.reset();
  };
  auto accept = [&d, &s] {
    if (PatternChanged(d)) {
      StartScan(d, s);
      return;
    }
    if (RefreshFindAll(d, s)) return;  // a line of an old version of the file is never shown
    int i = d.lstResults().ListIndex();
    if (i < 0 || i >= static_cast<int>(d.run.hits.size())) return;
    StopFindAll(d);
    d.run.chosen = i;
    d.Hide();
  };
  d.parts.cmdOK->onClick = accept;
  d.parts.lstResults->onDblClick = [&d, accept] {
    if (!PatternChanged(d) || !d.run.hits.empty()) {
      d.run.scannedText = d.txtPattern().Text();  // a double click takes the line clicked
      if (d.run.pattern) d.run.options = d.run.pattern->Options();
    }
    accept();
  };
  d.parts.cmdCancel->onClick = [&d] {
    // Escape stops a scan under way; without one it closes the dialog.
    if (d.run.scan && d.run.scan->Running()) {
      StopFindAll(d);
      d.lblStatus().SetCaption(d.lblStatus().Caption().substr(0, 0) + std::to_string(d.run.hits.size()) +
                               " lines listed; stopped");
      return;
    }
    d.run.chosen = -1;
    d.Hide();
  };
  d.parts.cmdMatchCase->onClick = [&d] {
    d.run.options.matchCase = !d.run.options.matchCase;
    d.cmdMatchCase().SetCaption(ToggleCaption("Match &case", d.run.options.matchCase));
  };
  d.parts.cmdRegex->onClick = [&d] {
    d.run.options.regex = !d.run.options.regex;
    d.cmdRegex().SetCaption(ToggleCaption("&Regular expression", d.run.options.regex));
  };
}

bool RefreshFindAll(FrmFindAll& d, engine::HelpState& s) {
  if (!d.Loaded() || !ListedOfAnOldIndex(d, s)) return false;
  // The same search as the user last asked for, in the new file's encoding, listed afresh.
  const charset::Encoding encoding = s.Session().Index().encoding;
  helpfile::PatternOptions options = d.run.pattern->Options();
  options.encoding = encoding;
  d.run.options.encoding = encoding;
  d.txtPattern().SetTextEncoding(encoding);
  d.lstResults().SetTextEncoding(encoding);
  const std::string text = d.run.scannedText;
  Scan(d, s, text, options);
  d.run.researched = true;
  return true;
}

void OpenFindAll(engine::HelpState& s, HelpForms& forms) {
  if (!s.Session().IsOpen()) return;
  FrmFindAll& d = forms.FindAll();
  d.txtPattern().SetFocus();  // the first use loads the dialog
  // The pattern is typed, and the results shown, in the file's encoding.
  d.txtPattern().SetTextEncoding(s.Session().Index().encoding);
  d.lstResults().SetTextEncoding(s.Session().Index().encoding);
  d.Show(true);
  StopFindAll(d);
  int chosen = d.Loaded() ? d.run.chosen : -1;
  helpfile::TextHit hit;
  std::shared_ptr<const helpfile::TextPattern> pattern;
  std::string name;
  if (chosen >= 0) {
    hit = d.run.hits[static_cast<std::size_t>(chosen)];
    pattern = d.run.pattern;
    // By the index the hit was found in; the topic is shown by its name.
    name = std::string(d.run.searched->TopicNames[static_cast<std::size_t>(hit.topic)]);
  }
  if (d.Loaded()) d.Unload();
  FrmHelpMain& main = forms.Main();
  if (main.Loaded() && main.Visible()) main.pctBackground().SetFocus();
  if (chosen < 0) return;
  engine::HelpShowFound(s, name, pattern, hit.line, hit.column);
}

}  // namespace forms
