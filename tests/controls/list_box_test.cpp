// SPDX-License-Identifier: MIT
// The list box as a user and a program meet it: sorting, keyboard and mouse selection, scrolling,
// and what the screen shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "controls_form.h"
#include "ui/cp437.h"

namespace ctltest {
namespace {

// The names stand in the sorted list's own order, so kFruit[i] is also the item expected at index
// i, whichever way the list is filled. The tests count on these places: Cherry is 4, Grape 8,
// Nectarine 15 and Pear 19, and with 6 rows in view the last possible TopIndex is 20 - 6 = 14. A
// name added, removed or changed here shifts the numbers expected below.
const std::vector<std::string> kFruit = {"Apple", "Apricot",   "Banana", "Blueberry", "Cherry", "Date", "Elderberry",
                                         "Fig",   "Grape",     "Guava",  "Kiwi",      "Lemon",  "Lime", "Mango",
                                         "Melon", "Nectarine", "Orange", "Papaya",    "Peach",  "Pear"};

// Reads through the list's public calls, so it works alike for added items and for a source.
// Callers run it inside Do or Get, on the program's thread.
std::vector<std::string> Items(ListBox& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.ListCount(); ++i) out.push_back(l.List(i));
  return out;
}

// Converts the CP437 items to UTF-8 so that a failure message is readable. The separator is left
// out while the result is still empty, so empty items at the front leave no trace: {"", "10"}
// gives "10". The source test therefore checks ListCount as well.
std::string Show(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : " | ") + charset::cp437::ToUtf8(x);
  return s;
}

// The list's item rows as they appear on the screen.
std::string ItemRow(Program& p, int row) { return p.d.Text(kItemX, kItemY + row, 18, 1); }

// Leaves the list without a selection, which the first-key, scroll bar and removal tests start
// from.
void Fill(Program& p) {
  p.Do([&] {
    for (const auto& f : kFruit) p.form->sorted->AddItem(f);
  });
}

// Items kept by the program, shown by the list without copies.
class VectorSource final : public ListSource {
 public:
  explicit VectorSource(std::vector<std::string> items) : items_(std::move(items)) {}
  int Count() const override { return static_cast<int>(items_.size()); }
  // Hands out a view into items_, with no range check, so the source has to outlive its use by the
  // list. The tests declare it before their Program, and it is therefore destroyed after the
  // program has gone.
  std::string_view Item(int index) const override { return items_[static_cast<size_t>(index)]; }

 private:
  std::vector<std::string> items_;
};

// The fruit given to the sorted list either way: added one by one, or by a source in sorted order.
enum class Filling { kAdded, kSource };

// The list is given the address of the caller's source, not of a local one. With kAdded the source
// is not used.
void Fill(Program& p, Filling filling, const VectorSource& source) {
  if (filling == Filling::kAdded) {
    Fill(p);
  } else {
    p.Do([&] { p.form->sorted->SetSource(&source); });
  }
}

struct SortCase {
  std::vector<std::string> added;
  std::vector<std::string> sorted;
};

TEST(ListBoxSorting, SortedListOrdersIgnoringCaseAndKeepsEqualItemsUnsortedListKeepsOrder) {
  // Items that differ only in case come out capitals first, whatever order they were added in:
  // Topic, topic, Topic ends as Topic, Topic, topic. Digits compare as characters, so "10" comes
  // before "9". The underscore (0x5F) follows the letter a because letters compare as capitals (A
  // is 0x41); compared as small letters (a is 0x61) it would come first.
  const SortCase cases[] = {
      {{"banana", "Apple", "cherry", "apple"}, {"Apple", "apple", "banana", "cherry"}},
      {{"Topic", "topic", "Topic"}, {"Topic", "Topic", "topic"}},
      {{"b", "B", "a", "A", "b"}, {"A", "a", "B", "b", "b"}},
      // é (0x82) sorts as É (0x90): after every ASCII letter.
      {{"\x82t\x82", "Eclair", "zoo", "\x90TE"}, {"Eclair", "zoo", "\x90TE", "\x82t\x82"}},
      {{"10", "9", "_x", "a", ""}, {"", "10", "9", "a", "_x"}},
      {{"Index", "index", "Index", "INDEX"}, {"INDEX", "Index", "Index", "index"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("added: " + Show(c.added));
    // A new program for each case, so that no items are left from the case before.
    Program p;
    std::vector<std::string> sorted, plain;
    p.Do([&] {
      for (const auto& s : c.added) {
        p.form->sorted->AddItem(s);
        p.form->plain->AddItem(s);
      }
      sorted = Items(*p.form->sorted);
      plain = Items(*p.form->plain);
    });
    EXPECT_EQ(Show(sorted), Show(c.sorted));
    EXPECT_EQ(Show(plain), Show(c.added));
  }
}

// Reading after each addition requires the order to be right at every step, not just once at the
// end. The first item is delta alone, then Alpha from the second addition on; the late "alpha"
// must go behind "Alpha", so the first item stays the same.
TEST(ListBoxSorting, ItemsAddedOneAtATimeBetweenReadsStillSort) {
  Program p;
  std::vector<std::string> seen;
  p.Do([&] {
    ListBox& l = *p.form->sorted;
    for (const char* s : {"delta", "Alpha", "charlie", "bravo", "alpha"}) {
      l.AddItem(s);
      seen.push_back(std::to_string(l.ListCount()) + ":" + l.List(0));
    }
    seen.push_back(Show(Items(l)));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"1:delta", "2:Alpha", "3:Alpha", "4:Alpha", "5:Alpha",
                                            "Alpha | alpha | bravo | charlie | delta"}));
}

TEST(ListBoxSorting, AddingKeepsTheSelectedItemSelectedWithoutAClick) {
  Program p;
  std::string text;
  int index = -1;
  size_t clicks = 0;
  p.Do([&] {
    ListBox& l = *p.form->sorted;
    l.AddItem("m");
    l.AddItem("x");
    l.SetListIndex(1);
    // SetListIndex raises a Click itself, so the count is taken after it and subtracted at the
    // end. Only the additions are measured: a and b go in before x and move it from 1 to 3, while
    // z goes in behind it and changes nothing.
    clicks = p.form->sortedClicks.size();
    l.AddItem("a");
    l.AddItem("b");
    l.AddItem("z");
    index = l.ListIndex();
    text = l.Text();
    clicks = p.form->sortedClicks.size() - clicks;
  });
  EXPECT_EQ(text, "x");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(clicks, 0u);
}

TEST(ListBoxSorting, AMillionItemsInRandomOrderEndUpSorted) {
  Program p;
  constexpr int kCount = 1000000;
  std::vector<std::string> names(kCount);
  char buf[16];
  for (int i = 0; i < kCount; ++i) {
    // Seven digits with leading zeros make text order equal number order, so after sorting item i
    // must be the name made from i. The longest name takes 5 + 7 characters and the terminator, 13
    // of the 16 bytes.
    std::snprintf(buf, sizeof buf, "Topic%07d", i);
    names[static_cast<size_t>(i)] = buf;
  }
  // The fixed seed gives the same order on every run with the same library, so a failure can be
  // repeated.
  std::shuffle(names.begin(), names.end(), std::mt19937(7));
  int count = 0, wrong = -1;
  // Added in slices, each its own turn of the program: a slow (sanitized, Debug) build gets the
  // driver's full wait for every slice rather than one for the whole million.
  constexpr int kSlice = 100000;
  // The inner loop runs a full slice without looking at kCount, so kCount must stay a multiple of
  // kSlice. The names are moved into the call and are not read again; the check below builds them
  // anew.
  for (int from = 0; from < kCount; from += kSlice) {
    p.Do([&] {
      ListBox& l = *p.form->sorted;
      for (int i = from; i < from + kSlice; ++i) l.AddItem(std::move(names[static_cast<size_t>(i)]));
    });
  }
  p.Do([&] {
    ListBox& l = *p.form->sorted;
    count = l.ListCount();
    // Compares inside one call and keeps only the first wrong index, which avoids a million
    // separate assertions and turns on the program's thread.
    for (int i = 0; i < count && wrong < 0; ++i) {
      std::snprintf(buf, sizeof buf, "Topic%07d", i);
      if (l.List(i) != buf) wrong = i;
    }
    // Brings the first item into view, so the screen rows checked below show items 0 to 5.
    l.SetListIndex(0);
  });
  EXPECT_EQ(count, kCount);
  EXPECT_EQ(wrong, -1) << "first item out of place";
  EXPECT_EQ(ItemRow(p, 0).substr(0, 12), "Topic0000000");
  EXPECT_EQ(ItemRow(p, 5).substr(0, 12), "Topic0000005");
}

// One key and the state it must leave. The steps run in order on the same list, so each
// expectation builds on the step before it.
struct KeyStep {
  const char* what;
  KeyEvent key;
  int index;  // ListIndex afterwards
  int top;    // TopIndex afterwards
};

KeyEvent K(Key k) { return {k, 0, kModNone}; }
// No time is given, so each letter made here starts a search of its own; the test of letters typed
// together sets timeMs itself.
KeyEvent C(char c) { return {Key::kChar, static_cast<std::uint8_t>(c), kModNone}; }

TEST(ListBoxKeys, ArrowsPagesHomeEndAndLettersMoveTheSelectionAndKeepItInView) {
  for (Filling filling : {Filling::kAdded, Filling::kSource}) {
    SCOPED_TRACE(filling == Filling::kAdded ? "items added" : "items from a source");
    VectorSource source(kFruit);
    Program p;
    Fill(p, filling, source);
    // Setting the index raises a Click, so the record is cleared afterwards and holds only what
    // the keys cause.
    p.Do([&] {
      p.form->sorted->SetListIndex(0);
      p.form->sorted->SetFocus();
      p.form->sortedClicks.clear();
    });
    // A page is 6 items and moves selection and view together: 0, 6, 12, then 18, where the view
    // stops at 14. PgUp from there gives 12 with top 8. A letter looks onward from the selection
    // and wraps, so b from 12 finds Banana at 2. The view moves only as far as needed: Papaya at
    // 17 becomes the bottom row with top 12, but when p wraps from 19 back to 17 that item is
    // already in view and top stays 14.
    const KeyStep steps[] = {
        {"Down", K(Key::kDown), 1, 0},
        {"Down", K(Key::kDown), 2, 0},
        {"Up", K(Key::kUp), 1, 0},
        {"End", K(Key::kEnd), 19, 14},
        {"Down at the end", K(Key::kDown), 19, 14},
        {"Home", K(Key::kHome), 0, 0},
        {"Up at the top", K(Key::kUp), 0, 0},
        {"PgDn", K(Key::kPageDown), 6, 6},
        {"PgDn", K(Key::kPageDown), 12, 12},
        {"PgDn near the end", K(Key::kPageDown), 18, 14},
        {"PgUp", K(Key::kPageUp), 12, 8},
        {"b", C('b'), 2, 2},
        {"b again", C('b'), 3, 2},
        {"b wraps", C('b'), 2, 2},
        {"P capital", C('P'), 17, 12},
        {"p", C('p'), 18, 13},
        {"p", C('p'), 19, 14},
        {"p wraps", C('p'), 17, 14},
        {"z: no item", C('z'), 17, 14},
        {"a wraps to the top", C('a'), 0, 0},
        {"Down", K(Key::kDown), 1, 0},
    };
    size_t changes = 0;
    // Matches the index set before the first key. Down at the end, Up at the top and z leave the
    // index alone, so the 21 steps must raise 18 Clicks.
    int prev = 0;
    for (const auto& s : steps) {
      SCOPED_TRACE(s.what);
      p.d.Send(s.key);
      auto [index, top] =
          p.Get([&] { return std::make_pair(p.form->sorted->ListIndex(), p.form->sorted->TopIndex()); });
      EXPECT_EQ(index, s.index);
      EXPECT_EQ(top, s.top);
      if (index != prev) ++changes;
      prev = index;
      // The selected item is on the screen, in the row its place in the view gives it.
      EXPECT_EQ(ItemRow(p, index - top).substr(0, kFruit[static_cast<size_t>(index)].size()),
                kFruit[static_cast<size_t>(index)]);
    }
    auto clicks = p.Get([&] { return p.form->sortedClicks; });
    EXPECT_EQ(clicks.size(), changes) << "one Click per change of the selection";
    EXPECT_EQ(clicks.back(), "Apricot");
  }
}

// Letters typed within a second of each other go to the first item starting with them all; the
// same letter again goes on to the next item with it; a key without a time stands alone.
TEST(ListBoxKeys, LettersTypedTogetherGoToTheFirstItemStartingWithThem) {
  for (Filling filling : {Filling::kAdded, Filling::kSource}) {
    SCOPED_TRACE(filling == Filling::kAdded ? "items added" : "items from a source");
    VectorSource source(kFruit);
    Program p;
    Fill(p, filling, source);
    p.Do([&] {
      p.form->sorted->SetListIndex(0);
      p.form->sorted->SetFocus();
    });
    // The second is counted from the previous letter, not the first: r at 2800 comes 900 ms after
    // a and still completes "pear". After a longer pause m starts afresh, and e makes it "me",
    // Melon. The second l moves on from Lemon to Lime, and g then matches nothing, so Lime stays.
    // The last two letters have time 0, so p finds Papaya, where "ap" would have stayed on Apple.
    const struct {
      char letter;
      std::int64_t timeMs;
      const char* want;
    } steps[] = {
        {'p', 1000, "Papaya"}, {'E', 1500, "Peach"}, {'a', 1900, "Peach"}, {'r', 2800, "Pear"},
        {'m', 5000, "Mango"},  {'e', 5200, "Melon"}, {'l', 7000, "Lemon"}, {'l', 7100, "Lime"},
        {'g', 7200, "Lime"},   {'a', 0, "Apple"},    {'p', 0, "Papaya"},
    };
    for (const auto& step : steps) {
      KeyEvent key = C(step.letter);
      key.timeMs = step.timeMs;
      p.d.Send(key);
      EXPECT_EQ(p.Get([&] { return p.form->sorted->Text(); }), step.want)
          << "after " << step.letter << " at " << step.timeMs << " ms";
    }
  }
}

TEST(ListBoxProgram, ASourceShowsItsItemsUntilItemsAreAddedClearedOrTheFormUnloaded) {
  // The empty string takes index 0, so alpha is 1, Beta 2, beta 3 and Gamma 4. The source must
  // already be in the list's sorted order.
  VectorSource source({"", "alpha", "Beta", "beta", "Gamma"});
  Program p;
  // Giving the list a source replaces the items added before, so "Dropped" must not appear among
  // those read below.
  p.Do([&] {
    p.form->sorted->AddItem("Dropped");
    p.form->sorted->SetSource(&source);
  });
  EXPECT_EQ(Show(p.Get([&] { return Items(*p.form->sorted); })), "alpha | Beta | beta | Gamma");
  EXPECT_EQ(p.Get([&] { return p.form->sorted->ListCount(); }), 5) << "the empty item comes first";
  EXPECT_EQ(p.Get([&] { return p.form->sorted->ListIndex(); }), -1);
  EXPECT_EQ(ItemRow(p, 1).substr(0, 5), "alpha");
  EXPECT_EQ(ItemRow(p, 4).substr(0, 5), "Gamma");
  // Letters: g finds Gamma, b the two betas in turn, and a letter no item starts with nothing.
  p.Do([&] { p.form->sorted->SetFocus(); });
  // Case is ignored: B moves from Beta to beta, and the next b wraps round to Beta. No item starts
  // with z, so the index stays 2.
  const std::pair<char, int> letters[] = {{'g', 4}, {'b', 2}, {'B', 3}, {'b', 2}, {'z', 2}, {'a', 1}};
  for (auto [letter, index] : letters) {
    SCOPED_TRACE(std::string(1, letter));
    p.d.Send(C(letter));
    EXPECT_EQ(p.Get([&] { return p.form->sorted->ListIndex(); }), index);
  }
  // An item added goes in among the source's, which the list now holds itself.
  p.Do([&] { p.form->sorted->AddItem("Delta"); });
  EXPECT_EQ(Show(p.Get([&] { return Items(*p.form->sorted); })), "alpha | Beta | beta | Delta | Gamma");
  // Clear must let go of the source too, or its five items would still be counted.
  p.Do([&] {
    p.form->sorted->SetSource(&source);
    p.form->sorted->Clear();
  });
  EXPECT_EQ(p.Get([&] { return p.form->sorted->ListCount(); }), 0);
  // The count is read in the same call as Unload. Once the window is unloaded, Execute returns and
  // the program sets form to null and destroys the window, so a later call could not go through
  // p.form.
  EXPECT_EQ(p.Get([&] {
    p.form->sorted->SetSource(&source);
    p.form->Unload();
    return p.form->sorted->ListCount();
  }),
            0)
      << "a new load starts empty";
}

// With ListIndex at -1, Down, Up and PgDn all pick the first item instead of moving from it, so
// PgDn gives 0 and not 6. End and a letter go straight to their item. Each key needs a new
// program, since it ends the state being tested.
TEST(ListBoxKeys, TheFirstKeyOnAListWithoutSelectionPicksAnItem) {
  const struct {
    const char* what;
    KeyEvent key;
    int expected;
  } cases[] = {{"Down", K(Key::kDown), 0}, {"Up", K(Key::kUp), 0}, {"End", K(Key::kEnd), 19},
               {"Home", K(Key::kHome), 0}, {"g", C('g'), 8},       {"PgDn", K(Key::kPageDown), 0}};
  for (const auto& [what, key, expected] : cases) {
    SCOPED_TRACE(what);
    Program p;
    Fill(p);
    p.Do([&] { p.form->sorted->SetFocus(); });
    p.d.Send(key);
    EXPECT_EQ(p.Get([&] { return p.form->sorted->ListIndex(); }), expected);
  }
}

// The list must not use up these keys: Enter reaches cmdOK, the default button, and leaves the
// selection at 4, and Tab goes on to lstPlain, next in tab order.
TEST(ListBoxKeys, EnterAndTabAreLeftToTheForm) {
  Program p;
  Fill(p);
  p.Do([&] {
    p.form->sorted->SetListIndex(4);
    p.form->sorted->SetFocus();
  });
  p.d.PressKey(Key::kEnter);
  EXPECT_EQ(p.Get([&] { return p.form->okClicks; }), 1) << "Enter pressed the default button";
  EXPECT_EQ(p.Get([&] { return p.form->sorted->ListIndex(); }), 4);
  p.d.PressKey(Key::kTab);
  EXPECT_EQ(p.Get([&] { return p.form->ActiveControl() == p.form->plain; }), true);
}

TEST(ListBoxScreen, ShowsItemsInAFrameWithTheSelectionInSelectionColours) {
  Program p;
  p.Do([&] {
    for (const char* s : {"Gamma", "alpha", "Beta"}) p.form->sorted->AddItem(s);
    // Index 1 is counted in sorted order, so it is Beta, in the second item row, although Beta was
    // added last.
    p.form->sorted->SetListIndex(1);
    p.form->sorted->SetFocus();
  });
  EXPECT_EQ(p.d.Text(2, 2, 20, 8),
            "┌──────────────────┐\n"
            "│alpha             │\n"
            "│Beta              │\n"
            "│Gamma             │\n"
            "│                  │\n"
            "│                  │\n"
            "│                  │\n"
            "└──────────────────┘");
  const int selFg = p.d.App().Setting(kSetSelectionFore), selBg = p.d.App().Setting(kSetSelectionBack);
  // Goes over all 18 columns inside the frame, because the selection colours must fill the whole
  // row and not only the cells under the text, while the rows above and below keep the list's own
  // background.
  for (int x = kItemX; x < kItemX + 18; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(p.d.At(x, kItemY + 1).fg, selFg);
    EXPECT_EQ(p.d.At(x, kItemY + 1).bg, selBg);
    EXPECT_EQ(p.d.At(x, kItemY).bg, kWhite);
    EXPECT_EQ(p.d.At(x, kItemY + 2).bg, kWhite);
  }
  EXPECT_EQ(p.d.At(kItemX, kItemY).fg, kBlack);

  // With the focus elsewhere the selection is still marked, in the list's colours reversed.
  p.Do([&] { p.form->area->SetFocus(); });
  EXPECT_EQ(p.d.At(kItemX, kItemY + 1).fg, kWhite);
  EXPECT_EQ(p.d.At(kItemX, kItemY + 1).bg, kBlack);
  EXPECT_EQ(p.d.At(kItemX, kItemY).bg, kWhite);
}

// The frame leaves 18 columns for text, and "A very long topic " fills exactly these. Both frame
// lines must still be there.
TEST(ListBoxScreen, LongItemsAreClippedAtTheFrame) {
  Program p;
  p.Do([&] { p.form->plain->AddItem("A very long topic name that does not fit"); });
  EXPECT_EQ(p.d.Text(2, 12, 20, 1), "│A very long topic │");
}

// Finds the scroll bar's thumb by its solid block and returns the screen row, or -1 when there is
// none, as in a list whose items all fit.
int ThumbRow(Program& p) {
  for (int y = kItemY; y < kItemY + kItemRows; ++y)
    if (p.d.At(kListBarX, y).ch == 0xDB) return y;
  return -1;
}

// The arrows take the first and last item rows, 3 and 8, which leaves rows 4 to 7 as the track.
// Seven items in six rows allow only top 0 and top 1, so the thumb stands at one end of the track
// or the other: row 4, then row 7.
TEST(ListBoxScreen, AScrollBarOnTheRightFrameLineWhenItemsOutnumberRows) {
  Program p;
  p.Do([&] {
    for (int i = 0; i < 6; ++i) p.form->sorted->AddItem(kFruit[static_cast<size_t>(i)]);
  });
  EXPECT_EQ(p.d.At(kListBarX, kItemY).ch, 0xB3) << "six items fit: plain frame line";
  p.Do([&] { p.form->sorted->AddItem("Zucchini"); });
  EXPECT_EQ(p.d.At(kListBarX, kItemY).ch, 0x1E);
  EXPECT_EQ(p.d.At(kListBarX, kItemY + kItemRows - 1).ch, 0x1F);
  EXPECT_EQ(ThumbRow(p), kItemY + 1);
  EXPECT_EQ(p.d.At(kListBarX, kItemY + 2).ch, 0xB0);
  p.Do([&] { p.form->sorted->SetTopIndex(1); });
  EXPECT_EQ(ThumbRow(p), kItemY + kItemRows - 2);
  EXPECT_EQ(ItemRow(p, 0).substr(0, 7), "Apricot");
}

TEST(ListBoxProgram, ListIndexTextRemoveAndClear) {
  Program p;
  Fill(p);
  struct Seen {
    int index;
    std::string text;
  };
  std::vector<Seen> seen;
  std::vector<std::string> clicks;
  p.Do([&] {
    ListBox& l = *p.form->sorted;
    // Records index and text together after each step; the seven records are compared outside the
    // call, in the same order.
    auto note = [&] { seen.push_back({l.ListIndex(), l.Text()}); };
    note();              // nothing selected
    l.SetListIndex(15);  // scrolls it into view
    note();
    l.SetListIndex(20);  // out of range: ignored
    l.SetListIndex(-2);
    note();
    l.RemoveItem(0);  // before the selection: it moves up with its item
    note();
    l.RemoveItem(14);  // the selected item itself
    note();
    // Apple and Nectarine are gone by now, so index 3 is Cherry. Setting -1 afterwards is a change
    // too and raises a Click with empty text. Removing items, even the selected one, raises none,
    // which is why the record ends with just three entries.
    l.SetListIndex(3);
    l.SetListIndex(-1);
    note();
    l.Clear();
    // Here the index field holds the item count, and List(0) on the emptied list must give an
    // empty string.
    seen.push_back({l.ListCount(), l.List(0)});
    clicks = p.form->sortedClicks;
  });
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[0].index, -1);
  EXPECT_EQ(seen[0].text, "");
  EXPECT_EQ(seen[1].index, 15);
  EXPECT_EQ(seen[1].text, "Nectarine");
  EXPECT_EQ(seen[2].index, 15);
  EXPECT_EQ(seen[3].index, 14);
  EXPECT_EQ(seen[3].text, "Nectarine");
  EXPECT_EQ(seen[4].index, -1);
  EXPECT_EQ(seen[5].index, -1);
  EXPECT_EQ(seen[6].index, 0);
  EXPECT_EQ(seen[6].text, "");
  // The program setting ListIndex raises Click on each real change.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Nectarine", "Cherry", ""}));
}

TEST(ListBoxProgram, EveryLoadStartsEmpty) {
  Program p;
  Fill(p);
  // Both values are read before the call ends, while the window still exists: after Unload the
  // program leaves Execute and p.form becomes null.
  auto after = p.Get([&] {
    p.form->sorted->SetListIndex(3);
    p.form->Unload();
    return std::make_pair(p.form->sorted->ListCount(), p.form->sorted->ListIndex());
  });
  EXPECT_EQ(after.first, 0);
  EXPECT_EQ(after.second, -1);
}

// With the view at the top, the row offset is the item's index: row 2 is Banana and row 5 is Date.
// The click also gives the list the focus, which the selection colour checked at the end depends
// on.
TEST(ListBoxMouse, AClickSelectsTheItemUnderThePointer) {
  Program p;
  Fill(p);
  p.d.Click(kItemX + 4, kItemY + 2);
  EXPECT_EQ(p.Get([&] { return p.form->sorted->Text(); }), "Banana");
  EXPECT_EQ(p.Get([&] { return p.form->ActiveControl() == p.form->sorted; }), true);
  p.d.Click(kItemX + 4, kItemY + 2);  // the same item again: no change, no Click
  p.d.Click(kItemX, kItemY + 5);
  EXPECT_EQ(p.Get([&] { return p.form->sortedClicks; }), (std::vector<std::string>{"Banana", "Date"}));
  EXPECT_EQ(p.d.At(kItemX, kItemY + 5).bg, p.d.App().Setting(kSetSelectionBack));
}

TEST(ListBoxMouse, ADoubleClickRaisesDblClickWithTheClickedItemSelected) {
  Program p;
  Fill(p);
  // Starts on another item, so the text recorded by the DblClick handler shows that the selection
  // moved before the event was raised. One wheel step makes item 3 the top row, and the row below
  // it is item 4, Cherry.
  p.Do([&] { p.form->sorted->SetListIndex(0); });
  p.d.Wheel(kItemX, kItemY, true);  // items 3..8 in view
  p.d.DoubleClick(kItemX + 2, kItemY + 1);
  EXPECT_EQ(p.Get([&] { return p.form->sortedDblClicks; }), (std::vector<std::string>{"Cherry"}));
  EXPECT_EQ(p.Get([&] { return p.form->sorted->ListIndex(); }), 4);
}

TEST(ListBoxMouse, ADoubleClickBelowTheLastItemRaisesNothing) {
  Program p;
  p.Do([&] {
    p.form->sorted->AddItem("only");
    p.form->sorted->SetListIndex(0);
  });
  // The only item is in the first row, so this lands on an empty row inside the frame. It must
  // neither raise DblClick nor change the selection.
  p.d.DoubleClick(kItemX, kItemY + 3);
  EXPECT_TRUE(p.Get([&] { return p.form->sortedDblClicks; }).empty());
  EXPECT_EQ(p.Get([&] { return p.form->sorted->ListIndex(); }), 0);
}

TEST(ListBoxMouse, TheWheelScrollsTheViewNotTheSelection) {
  Program p;
  Fill(p);
  p.Do([&] { p.form->sorted->SetListIndex(1); });
  // One wheel step moves the view three items, limited to 0 and 14: from 12 it goes to 14 and not
  // 15. The selected item 1 scrolls out of view and stays selected, and the single Click counted
  // at the end comes from SetListIndex.
  const std::pair<bool, int> wheel[] = {{true, 3}, {true, 6}, {false, 3}, {false, 0}, {false, 0}, {true, 3},
                                        {true, 6}, {true, 9}, {true, 12}, {true, 14}, {true, 14}};
  int n = 0;
  for (const auto& [down, top] : wheel) {
    SCOPED_TRACE(n++);
    p.d.Wheel(kItemX + 1, kItemY + 1, down);
    EXPECT_EQ(p.Get([&] { return p.form->sorted->TopIndex(); }), top);
    EXPECT_EQ(ItemRow(p, 0).substr(0, kFruit[static_cast<size_t>(top)].size()), kFruit[static_cast<size_t>(top)]);
  }
  EXPECT_EQ(p.Get([&] { return p.form->sorted->ListIndex(); }), 1);
  EXPECT_EQ(p.Get([&] { return p.form->sortedClicks.size(); }), 1u);
}

TEST(ListBoxMouse, TheScrollBarStepsPagesAndDragsTheView) {
  Program p;
  Fill(p);
  auto top = [&] { return p.Get([&] { return p.form->sorted->TopIndex(); }); };
  p.d.Click(kListBarX, kItemY + kItemRows - 1);  // ▼
  EXPECT_EQ(top(), 1);
  p.d.Click(kListBarX, kItemY);  // ▲
  EXPECT_EQ(top(), 0);
  // At top 0 the thumb is in the first track row, so the last track row lies below it and the
  // click moves the view by a page of 6.
  p.d.Click(kListBarX, kItemY + kItemRows - 2);  // the track below the thumb: a page
  EXPECT_EQ(top(), 6);
  int thumb = ThumbRow(p);
  // Stops the test if no thumb was found, since -1 would then be used as the row where the drag
  // starts.
  ASSERT_GT(thumb, kItemY);
  p.d.Drag(kListBarX, thumb, kListBarX, kItemY + kItemRows - 2);
  EXPECT_EQ(top(), 14);
  EXPECT_EQ(ItemRow(p, kItemRows - 1).substr(0, 4), "Pear");
  // The thumb has moved since the first drag, so its row is looked up again. The ends of the track
  // stand for the ends of the range: 14 with Pear in the last row, and 0.
  p.d.Drag(kListBarX, ThumbRow(p), kListBarX, kItemY + 1);
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(p.Get([&] { return p.form->sorted->ListIndex(); }), -1) << "the bar moves the view only";
}

TEST(ListBoxMouse, DraggingMovesTheSelectionAndScrollsPastTheEdge) {
  Program p;
  Fill(p);
  p.d.Drag(kItemX, kItemY, kItemX, kItemY + 3);
  EXPECT_EQ(p.Get([&] { return p.form->sorted->ListIndex(); }), 3);
  // Ends at screen row 11, below the list's frame and level with lstPlain, yet the list that took
  // the button press must go on following the mouse. How far it scrolls is left open: the test
  // asks only that the view moved and that the selection is its bottom row.
  p.d.Drag(kItemX, kItemY + 3, kItemX, kItemY + kItemRows + 2);
  auto [index, top] = p.Get([&] { return std::make_pair(p.form->sorted->ListIndex(), p.form->sorted->TopIndex()); });
  EXPECT_GT(top, 0);
  EXPECT_EQ(index, top + kItemRows - 1) << "the selection is the bottom row";
  EXPECT_EQ(p.d.At(kItemX, kItemY + kItemRows - 1).bg, p.d.App().Setting(kSetSelectionBack));
}

}  // namespace
}  // namespace ctltest
