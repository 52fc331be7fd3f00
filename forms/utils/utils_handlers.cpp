// SPDX-License-Identifier: MIT
#include "utils/utils_handlers.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dialog_look.h"
#include "main/main_handlers.h"
#include "ui/application.h"
#include "ui/key_codes.h"

namespace forms {
namespace {

// A user action that needs more memory than there is ends with a message; the viewer goes on.
// The texts of Copy and Print are as large as the topic, so these are the actions that can run
// out: what they had built is freed by the time the message shows.
constexpr const char* kNoMemoryToCopy = "Insufficient memory to copy the text.";
constexpr const char* kNoMemoryToPrint = "Insufficient memory to print the text.";

// Delete in the Bookmarks list takes the selected mark away; the list closes with the last.
void BindBookmarksDelete(FrmHelpUtils& d, engine::HelpState& s) {
  d.parts.lstHistory->onKeyUp = [&d, &s](int key, int) {
    if (key != ui::kKeyDelete || d.Caption() != "Bookmarks") return;
    ui::ListBox& list = d.lstHistory();
    const int i = list.ListIndex();
    const int count = static_cast<int>(s.Controller().Marks().size());
    if (i < 0 || i >= count) return;
    s.Controller().RemoveMark(static_cast<std::size_t>(count - 1 - i));  // listed newest first
    list.RemoveItem(i);
    if (list.ListCount() > 0) {
      list.SetListIndex(std::min(i, list.ListCount() - 1));
    } else {
      d.SetTag("");
      d.Hide();
    }
  };
}

}  // namespace

void BindUtilsDialog(FrmHelpUtils& d, engine::HelpState& s) {
  d.onLoad = [&d, &s] {
    PlaceDialog(d, s.Options());
    int back = s.Options().DialogBackColor, fore = s.Options().DialogForeColor;
    d.txtCopyArea().SetBackColor(back);
    d.cmdOK().SetBackColor(back);
    d.cmdCancel().SetBackColor(back);
    d.lblSelectText().SetBackColor(back);
    d.lstSearch().SetBackColor(back);
    d.lstHistory().SetBackColor(back);
    d.lblSelectTopic().SetBackColor(back);
    d.txtCopyArea().SetForeColor(fore);
    d.lblSelectText().SetForeColor(fore);
    d.lstSearch().SetForeColor(fore);
    d.lstHistory().SetForeColor(fore);
    d.lblSelectTopic().SetForeColor(fore);
  };

  auto accept = [&d] {
    std::string mode = d.Caption();
    if (mode == "Search") {
      d.SetTag(d.lstSearch().Text());
    } else if (mode == "History") {
      d.SetTag(d.lstHistory().Text());
    } else if (mode == "Bookmarks") {
      if (d.lstHistory().ListIndex() < 0) return;
      d.SetTag(std::to_string(d.lstHistory().ListIndex()));
    } else if (mode == "Copy") {
      ui::TextBox& t = d.txtCopyArea();
      try {
        if (t.SelLength() == 0) {
          t.SetSelStart(0);
          t.SetSelLength(t.TextLength());
        }
        d.App().SetClipboardText(t.SelText(), t.TextEncoding());
      } catch (const std::bad_alloc&) {
        d.App().MsgBox(kNoMemoryToCopy, "Copy");
        return;  // the dialog stays open, the clipboard as it was or with the whole text
      }
    } else {
      return;
    }
    d.Hide();
  };
  d.parts.cmdOK->onClick = accept;
  d.parts.lstSearch->onDblClick = accept;
  d.parts.lstHistory->onDblClick = accept;

  BindBookmarksDelete(d, s);

  d.parts.cmdCancel->onClick = [&d] {
    d.SetTag("");
    d.Hide();
  };

  d.parts.Command1->onClick = [&d] {
    ui::Application& app = d.App();
    app.HideAllForms();
    bool noMemory = false;
    try {
      app.PrintLine(d.txtCopyArea().Text(), d.txtCopyArea().TextEncoding());
    } catch (const std::bad_alloc&) {
      noMemory = true;
    }
    app.ShowAllForms();
    if (noMemory) app.MsgBox(kNoMemoryToPrint, "Print");
  };
}

std::string OpenHistory(engine::HelpState& s, FrmHelpUtils& d) {
  const engine::HelpSession& session = s.Session();
  d.lstHistory().SetTextEncoding(session.Index().encoding);  // the names are in the file's encoding
  for (int k = session.HistoryCount(); k >= 1; --k) d.lstHistory().AddItem(session.History(k));
  d.SetCaption("History");
  d.lstHistory().SetListIndex(1);
  d.lstHistory().SetVisible(true);
  d.lstSearch().SetVisible(false);
  d.Show(true);
  std::string result = d.Tag();
  d.Unload();
  return result;
}

int OpenMarks(engine::HelpState& s, FrmHelpUtils& d) {
  const std::vector<engine::ReadingPlace>& marks = s.Controller().Marks();
  d.lstHistory().SetTextEncoding(s.Session().Index().encoding);
  for (auto m = marks.rbegin(); m != marks.rend(); ++m) d.lstHistory().AddItem(MarkLabel(*m));
  d.SetCaption("Bookmarks");
  d.lstHistory().SetListIndex(0);
  d.lstHistory().SetVisible(true);
  d.lstSearch().SetVisible(false);
  d.Show(true);
  const std::string tag = d.Tag();
  d.Unload();
  if (tag.empty()) return -1;
  return static_cast<int>(marks.size()) - 1 - std::stoi(tag);
}

// Every line of the topic as held (tabs expanded, link markers included), each followed by one
// CR: the session keeps them in that form, and the text box shows them from the session's block
// (kept alive by the box while it shows them), copying only the lines that are edited.
ui::SharedLines CopyText(const engine::HelpState& s) {
  std::shared_ptr<const helpfile::TopicText> text = s.Session().SharedText();
  ui::SharedLines lines;
  lines.bytes = text->Joined();
  lines.starts = text->LineStarts();
  lines.lines = text->LineCount();
  lines.owner = std::move(text);
  return lines;
}

void OpenCopy(engine::HelpState& s, FrmHelpUtils& d, FrmHelpMain& main) {
  d.SetWidth(63);  // the first reference: Load has centred the dialog at its design width
  d.SetCaption("Copy");
  d.txtCopyArea().SetVisible(true);
  d.lstHistory().SetVisible(false);
  d.lstSearch().SetVisible(false);
  d.cmdOK().SetCaption("Copy");
  d.cmdOK().SetLeft(d.cmdOK().Left() + 8);
  d.cmdCancel().SetLeft(d.cmdOK().Left());
  d.lblSelectTopic().SetVisible(false);
  d.lblSelectText().SetVisible(true);
  ui::Application& app = d.App();
  d.SetLeft((app.Width() - main.Width()) / 2);
  d.SetTop((app.Height() - main.Height()) / 2);
  d.txtCopyArea().SetTextEncoding(s.Session().Encoding());  // the topic's lines as they are held
  try {
    d.txtCopyArea().ShareText(CopyText(s));
  } catch (const std::bad_alloc&) {
    d.Unload();
    app.MsgBox(kNoMemoryToCopy, "Copy");
    return;
  }
  d.Show(true);
  d.Unload();
}

}  // namespace forms
