// SPDX-License-Identifier: MIT
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/help.h"
#include "engine/help_controller.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"

namespace engine {
namespace {

// The topic list read straight from the index in its sorted order: the list holds no copies of
// the names, and every later search reuses the order. It holds the index it lists, so a file
// registered again while the list is up (--watch) leaves it as it was opened; the name chosen is
// looked up in the index of then.
class TopicListSource final : public ui::ListSource {
 public:
  explicit TopicListSource(std::shared_ptr<const helpfile::TopicIndex> index)
      : index_(std::move(index)), order_(index_->SortedOrder()) {}
  int Count() const override { return static_cast<int>(order_.size()); }
  std::string_view Item(int index) const override {
    return index_->TopicNames[order_[static_cast<std::size_t>(index)]];
  }

 private:
  std::shared_ptr<const helpfile::TopicIndex> index_;
  std::span<const std::uint32_t> order_;  // of index_, which never changes
};

}  // namespace

void HelpController::Search() {
  const HelpSession& session = session_;
  if (!session.IsOpen()) {
    const char* kNoFile = "Help Search can only be used after registering a valid Help file.";
    if (session.FilePath().empty() || !Register(session.FilePath())) {
      app_.MsgBox(kNoFile, "Help");
      return;
    }
  }
  HelpWindows& w = Windows();
  ui::ListBox& list = w.lstSearch();  // the first use loads the dialog, hidden
  const helpfile::TopicIndex& index = session.Index();
  list.SetTextEncoding(index.encoding);  // the names are in the file's encoding
  TopicListSource source(session.SharedIndex().index);
  if (source.Count() > 0) {
    list.SetSource(&source);  // the dialog is unloaded below, which lets go of the source
  } else {
    // Without memory for the order the list sorts copies of the names itself, as far as it can.
    const helpfile::TopicNameTable& names = index.TopicNames;
    for (std::size_t k = 1; k < names.size(); ++k) list.AddItem(std::string(names[k]));
  }
  list.SetListIndex(0);
  ui::Form& dialog = w.frmHelpUtils();
  dialog.Show(true);
  std::string answer = dialog.Tag();
  dialog.Unload();
  ui::Form& main = w.frmHelpMain();
  if (main.Loaded() && main.Visible()) w.pctBackground().SetFocus();
  if (!answer.empty()) ShowTopic(answer);
}

}  // namespace engine
