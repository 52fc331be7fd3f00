// SPDX-License-Identifier: MIT
#include "picker/picker_handlers.h"

#include <algorithm>
#include <optional>
#include <string>

#include "dialog_look.h"
#include "forms/help_forms.h"
#include "main/main_handlers.h"
#include "ui/application.h"
#include "ui/key_codes.h"

namespace forms {
namespace {

std::string CountCaption(std::size_t matched, std::size_t topics) {
  if (matched == 0) return "No topic name matches.";
  return std::to_string(matched) + " of " + std::to_string(topics) + (topics == 1 ? " topic" : " topics");
}

// Lists the names that match what is typed, the best one selected. One more letter typed reads
// only the names the last query matched (the bench's picker row keeps each keystroke under 50 ms
// at a million topics); any other change reads them all.
void Filter(FrmPicker& d, engine::HelpState& s) {
  const helpfile::TopicIndex& index = *d.run.index;
  helpfile::TopicNameQuery query(d.txtName().Text(), index.encoding);
  PickedNames& listed = d.run.listed;
  listed.names = &d.run.index;
  ui::ListBox& list = d.lstNames();
  list.SetSource(nullptr);  // the list lets go of the names before they change
  if (d.run.query && query.Extends(*d.run.query)) {
    listed.ranking = helpfile::RankTopicNames(index.TopicNames, query, listed.ranking.matched);
  } else {
    listed.ranking = helpfile::RankTopicNames(index.TopicNames, query);
  }
  // The marks come first while nothing is typed: the picker is also the way back to them.
  listed.marks.clear();
  const std::vector<engine::ReadingPlace>& marks = s.Controller().Marks();
  if (d.txtName().Text().empty()) {
    for (std::size_t k = marks.size(); k-- > 0;) listed.marks.push_back({MarkLabel(marks[k]), k});
  }
  d.run.query = std::move(query);
  list.SetSource(&listed);
  if (listed.Count() > 0) list.SetListIndex(0);
  std::string count = CountCaption(listed.ranking.ranked.size(), index.TopicNames.size() - 1);
  if (!listed.marks.empty())
    count = std::to_string(listed.marks.size()) + (listed.marks.size() == 1 ? " mark, " : " marks, ") + count;
  d.lblCount().SetCaption(count);
}

// Up, Down, Page Up and Page Down typed in the name move the list's selection.
void MoveSelection(FrmPicker& d, int key) {
  ui::ListBox& list = d.lstNames();
  const int n = list.ListCount();
  if (n == 0) return;
  const int page = std::max(1, list.Height() - 2);
  const int at = list.ListIndex();
  int to = 0;
  switch (key) {
    case ui::kKeyUp: to = at - 1; break;
    case ui::kKeyDown: to = at + 1; break;
    case ui::kKeyPageUp: to = at - page; break;
    case ui::kKeyPageDown: to = at + page; break;
    default: return;
  }
  list.SetListIndex(std::clamp(to, 0, n - 1));
}

}  // namespace

void BindPicker(FrmPicker& d, engine::HelpState& s) {
  d.onLoad = [&d, &s] {
    PlaceDialog(d, s.Options());
    d.run = {};
  };
  d.onUnload = [&d](int&) {
    d.lstNames().SetSource(nullptr);
    d.run = {};
  };
  d.parts.txtName->onChange = [&d, &s] {
    if (d.run.index.index) Filter(d, s);
  };
  d.parts.txtName->onKeyUp = [&d](int key, int) { MoveSelection(d, key); };
  auto accept = [&d] {
    const int i = d.lstNames().ListIndex();
    if (i < 0) return;
    d.run.chosenMark = d.run.listed.MarkAt(i);
    if (!d.run.chosenMark) d.run.chosen = std::string(d.run.listed.Item(i));
    d.Hide();
  };
  d.parts.cmdOK->onClick = accept;
  d.parts.lstNames->onDblClick = accept;
  // A click picks a name; the keys stay with the name typed.
  d.parts.lstNames->onClick = [&d] {
    if (d.Focused() != d.parts.txtName) d.txtName().SetFocus();
  };
  d.parts.cmdCancel->onClick = [&d] {
    d.run.chosen.reset();
    d.run.chosenMark.reset();
    d.Hide();
  };
}

void RefreshPicker(FrmPicker& d, engine::HelpState& s) {
  if (!d.Loaded() || !d.run.index.index || d.run.index.generation == s.Session().IndexGeneration()) return;
  d.lstNames().SetSource(nullptr);
  d.run.index = s.Session().SharedIndex();
  d.run.query.reset();
  d.txtName().SetTextEncoding(d.run.index->encoding);
  d.lstNames().SetTextEncoding(d.run.index->encoding);
  Filter(d, s);
}

void OpenPicker(engine::HelpState& s, HelpForms& forms) {
  FrmPicker& d = forms.Picker();
  if (!s.Session().IsOpen()) return;
  d.txtName().SetFocus();  // the first use loads the dialog
  d.run.index = s.Session().SharedIndex();
  // The name is typed, and the names shown, in the file's encoding.
  d.txtName().SetTextEncoding(d.run.index->encoding);
  d.lstNames().SetTextEncoding(d.run.index->encoding);
  Filter(d, s);
  d.Show(true);
  std::optional<std::string> chosen = d.Loaded() ? d.run.chosen : std::nullopt;
  // A mark's number, or the count of marks when a name (or nothing) was chosen.
  const std::size_t chosenMark = d.Loaded() && d.run.chosenMark ? *d.run.chosenMark : s.Controller().Marks().size();
  if (d.Loaded()) d.Unload();
  FrmHelpMain& main = forms.Main();
  if (main.Loaded() && main.Visible()) main.pctBackground().SetFocus();
  if (chosenMark < s.Controller().Marks().size()) s.Controller().GoToMark(chosenMark);
  if (chosen) s.Controller().ShowTopic(*chosen);
}

}  // namespace forms
