// The help file changed on disk after the viewer registered it: the index still points into the
// old layout. Cut short, a topic can no longer be read (the memory message, the window closes,
// the program ends); grown or rewritten, the viewer shows what is there now without fault.

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/help.h"
#include "hostile_help.h"
#include "ui/application.h"

namespace hostile {
namespace {

using testutil::ViewerSession;

const std::string kHelp =
    HelpFile({".TOPIC:", "Contents", "Go to \x11Second\x10 or \x11Third\x10.", ".TOPIC:", "Second", "The second topic.",
              "Its second line.", ".TOPIC:", "Third", "The third topic."});

void Overwrite(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Caption(ViewerSession& v) {
  std::string c;
  v.Call([&] { c = v.Forms().Main().Caption(); });
  return c;
}

TEST(ChangedFile, TruncatedTheNextTopicGivesTheMemoryMessageAndTheWindowCloses) {
  struct Case {
    int viewer;
    std::size_t keep;  // bytes kept of the file
    const char* title;
  };
  // Cut before the topic's body, and inside it (its first line there, its second not).
  const std::size_t second = kHelp.find("The second");
  const Case cases[] = {{2, 0, "Help"}, {2, second + 5, "Help"}, {1, 0, "ZAVO1 Topic"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("viewer " + std::to_string(c.viewer) + ", " + std::to_string(c.keep) + " bytes kept");
    ViewerSession v(c.viewer, kHelp);
    v.AllowFileChanges();
    if (c.viewer == 1) v.Key(ui::Key::kF4, ui::kAlt);  // the About window first
    ASSERT_TRUE(v.MainShown());
    std::filesystem::resize_file(v.FilePath(), c.keep);
    v.Key(ui::Key::kTab);
    v.Key(ui::Key::kEnter);
    EXPECT_EQ(v.MessageText(), "Insufficient memory to display Help.");
    std::string title;
    v.Call([&] { title = v.Driver().App().ActiveForm()->Caption(); });
    EXPECT_EQ(title, c.title);
    EXPECT_SOUND(v, "the memory message");
    v.DismissMessages();
    EXPECT_TRUE(v.Driver().WaitFinished()) << "the program goes on after its only window closed";
  }
}

TEST(ChangedFile, Viewer1KeepsItsAboutWindowWhenTheHelpWindowClosesThatWay) {
  ViewerSession v(1, kHelp);
  v.AllowFileChanges();
  std::filesystem::resize_file(v.FilePath(), 0);
  v.Call([&] { engine::HelpShowTopic(v.State(), "Second"); });
  EXPECT_EQ(v.MessageText(), "Insufficient memory to display Help.");
  v.DismissMessages();
  EXPECT_FALSE(v.Forms().Main().Loaded());
  EXPECT_TRUE(v.Forms().AboutWindow()->Shown());
  EXPECT_SOUND(v, "the help window closed under the About window");
  v.Key(ui::Key::kF4, ui::kAlt);
  EXPECT_TRUE(v.Driver().WaitFinished());
}

TEST(ChangedFile, GrownTheIndexedTopicsShowAsBefore) {
  ViewerSession v(2, kHelp);
  v.AllowFileChanges();
  std::ofstream(v.FilePath(), std::ios::binary | std::ios::app) << HelpFile({".TOPIC:", "Added", "new"});
  v.Key(ui::Key::kTab);
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(Caption(v), "Help: Second");
  EXPECT_EQ(Trimmed(v.PageRow(1)), "Its second line.");
  EXPECT_SOUND(v, "a topic of a grown file");
  v.Call([&] { engine::HelpShowTopic(v.State(), "Added"); });
  EXPECT_EQ(v.MessageText(), "Help topic 'Added' not found.");
  v.DismissMessages();
  EXPECT_SOUND(v, "a topic added after registration");
}

TEST(ChangedFile, RewrittenInPlaceShowsWhatIsThereNow) {
  ViewerSession v(2, kHelp);
  v.AllowFileChanges();
  // The same length, other bytes: the topic's place now holds other text, marker lines included.
  std::string rewritten = kHelp;
  const std::size_t at = rewritten.find("The second topic.");
  rewritten.replace(at, 17, ".TOPIC:\r\nxxxx\x11yy\x10");
  ASSERT_EQ(rewritten.size(), kHelp.size());
  Overwrite(v.FilePath(), rewritten);
  v.Key(ui::Key::kTab);
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(Caption(v), "Help: Second");
  EXPECT_EQ(Trimmed(v.PageRow(0)), ".TOPIC:");
  EXPECT_EQ(Trimmed(v.PageRow(1)), "xxxx\x11yy\x10");
  EXPECT_SOUND(v, "a topic rewritten in place");
  v.Key(ui::Key::kTab);
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(v.MessageText(), "Help topic 'yy' not found.");
  v.DismissMessages();
  EXPECT_SOUND(v, "a link that the rewrite brought");
}

TEST(ChangedFile, ReplacedByANewFileTheOpenOneIsStillShown) {
  ViewerSession v(2, kHelp);
  v.AllowFileChanges();
  const std::string fresh = v.FilePath() + ".new";
  Overwrite(fresh, HelpFile({".TOPIC:", "Contents", "replaced"}));
  std::filesystem::rename(fresh, v.FilePath());
  v.Key(ui::Key::kTab);
  v.Key(ui::Key::kEnter);
  EXPECT_EQ(Caption(v), "Help: Second");
  EXPECT_EQ(Trimmed(v.PageRow(0)), "The second topic.");
  EXPECT_SOUND(v, "a topic of the replaced file");
}

}  // namespace
}  // namespace hostile
