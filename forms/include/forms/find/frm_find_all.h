// SPDX-License-Identifier: MIT
#pragma once
// frmFindAll: the modal dialog of the search of all topics' text — the pattern, Match case and
// Regular expression, and the lines found, listed while the scan runs.

#include <memory>
#include <string>
#include <vector>

#include "helpfile/text_pattern.h"
#include "helpfile/text_search.h"
#include "helpfile/topic_index.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

namespace forms {

class FindAllScan;

class FrmFindAll : public ui::Form {
 public:
  FrmFindAll(ui::Application& app, helpfile::TextScanOptions scanOptions);
  ~FrmFindAll() override;

  ui::TextBox& txtPattern() {
    EnsureLoaded();
    return *parts.txtPattern;
  }
  ui::CommandButton& cmdOK() {
    EnsureLoaded();
    return *parts.cmdOK;
  }
  ui::CommandButton& cmdCancel() {
    EnsureLoaded();
    return *parts.cmdCancel;
  }
  ui::CheckBox& cmdMatchCase() {
    EnsureLoaded();
    return *parts.cmdMatchCase;
  }
  ui::CheckBox& cmdRegex() {
    EnsureLoaded();
    return *parts.cmdRegex;
  }
  ui::ListBox& lstResults() {
    EnsureLoaded();
    return *parts.lstResults;
  }
  ui::Label& lblStatus() {
    EnsureLoaded();
    return *parts.lblStatus;
  }

  struct Parts {
    ui::Label* lblPattern;
    ui::TextBox* txtPattern;
    ui::CommandButton* cmdOK;
    ui::CommandButton* cmdCancel;
    ui::CheckBox* cmdMatchCase;
    ui::CheckBox* cmdRegex;
    ui::ListBox* lstResults;
    ui::Label* lblStatus;
  } parts;

  // One opening's state: the scan under way and what it has listed.
  struct Run {
    helpfile::PatternOptions options;
    std::shared_ptr<const helpfile::TextPattern> pattern;  // of the last scan started
    std::string scannedText;                               // its text, to tell a changed pattern
    helpfile::SharedTopicIndex searched;                   // the index it reads; the hits' numbers are of it
    bool researched = false;                               // run again on a new version of the file
    std::vector<helpfile::TextHit> hits;                   // the listed lines, by list index
    std::shared_ptr<FindAllScan> scan;                     // shared: its type is known only to the handlers
    int chosen = -1;                                       // the hit shown after the dialog, or -1
  } run;

  const helpfile::TextScanOptions& ScanOptions() const { return scanOptions_; }

 private:
  helpfile::TextScanOptions scanOptions_;
};

}  // namespace forms
