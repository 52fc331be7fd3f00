// SPDX-License-Identifier: MIT
#pragma once
// frmPicker: the modal prompt that goes to a topic by its name. It opens with the places marked
// (m) listed first, the newest at the top, and all topic names under them; typing filters the
// names of all topics as they compare (letter case ignored), best match first, the marks gone; Up, Down, Page Up and
// Page Down move in the list, Enter shows the topic, Escape cancels.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "helpfile/name_match.h"
#include "helpfile/topic_index.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

namespace forms {

// The names of a ranking, read from the index they are of, as the list shows them, after the
// places marked while nothing is typed.
class PickedNames final : public ui::ListSource {
 public:
  int Count() const override { return static_cast<int>(marks.size() + ranking.ranked.size()); }
  std::string_view Item(int index) const override {
    const auto i = static_cast<std::size_t>(index);
    if (i < marks.size()) return marks[i].label;
    return (*names)->TopicNames[ranking.ranked[i - marks.size()]];
  }
  // The list's entry `index` is a mark: its number among the controller's marks.
  std::optional<std::size_t> MarkAt(int index) const {
    const auto i = static_cast<std::size_t>(index);
    return i < marks.size() ? std::optional<std::size_t>(marks[i].number) : std::nullopt;
  }

  struct ListedMark {
    std::string label;
    std::size_t number;
  };
  std::vector<ListedMark> marks;  // newest first
  const helpfile::SharedTopicIndex* names = nullptr;
  helpfile::TopicNameRanking ranking;
};

class FrmPicker : public ui::Form {
 public:
  explicit FrmPicker(ui::Application& app);

  ui::TextBox& txtName() {
    EnsureLoaded();
    return *parts.txtName;
  }
  ui::CommandButton& cmdOK() {
    EnsureLoaded();
    return *parts.cmdOK;
  }
  ui::CommandButton& cmdCancel() {
    EnsureLoaded();
    return *parts.cmdCancel;
  }
  ui::ListBox& lstNames() {
    EnsureLoaded();
    return *parts.lstNames;
  }
  ui::Label& lblCount() {
    EnsureLoaded();
    return *parts.lblCount;
  }

  struct Parts {
    ui::Label* lblName;
    ui::TextBox* txtName;
    ui::CommandButton* cmdOK;
    ui::CommandButton* cmdCancel;
    ui::ListBox* lstNames;
    ui::Label* lblCount;
  } parts;

  // One opening's state.
  struct Run {
    // The index the names are of: held, so that the file registered again under the open
    // picker (--watch) changes nothing the list shows until it is filtered anew.
    helpfile::SharedTopicIndex index;
    std::optional<helpfile::TopicNameQuery> query;  // of the names listed
    PickedNames listed;
    std::optional<std::string> chosen;      // the name Enter took; none when cancelled
    std::optional<std::size_t> chosenMark;  // or the mark it took
  } run;
};

}  // namespace forms
