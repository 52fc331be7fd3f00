// SPDX-License-Identifier: MIT
#include "common/command_line.h"

#include <array>
#include <string_view>

#include "platform/visible_text.h"

namespace apps {
namespace {

using Action = CommandLine::Action;
using options::Argument;

// Turns the viewers' argument words into a CommandLine, and the words after --grep into a
// GrepLine, without opening a file or printing. Both parsers work from an option table:
// options::Parse matches the words against its rows, and the ids that come back are applied one by
// one. For the viewer, Apply fills the line while a count of actions and a topic flag travel
// beside it, and CheckCombination then judges the whole. WithDefaults comes last and tries the
// options of ZAVO_OPTIONS on that already valid line.
enum ViewerOption : int {
  kHelp,
  kVersion,
  kTopic,
  kList,
  kSorted,
  kDump,
  kDumpAll,
  kRaw,
  kWatch,
  kWrap,
  kMaximize,
  kEncoding,
  kGrep,
  kWhere,
  kResume,
};

// The id in a row is what Apply switches on, not the row's place: kHelp is 0, yet its row is near
// the end. A new row needs a case in Apply too, or its option is accepted and ignored, and a place
// in IsAction when it sets an action.
constexpr std::array kViewerOptions = {
    options::Option{kTopic, "--topic", 't', Argument::kRequired, "NAME",
                    "start at topic NAME, or the one name NAME starts, instead\nof Contents"},
    options::Option{kList, "--list", 0, Argument::kNone, "", "print the topic names, one a line, in file order"},
    options::Option{kSorted, "--sorted", 0, Argument::kNone, "", "with --list: in the order of the Search list"},
    options::Option{kDump, "--dump", 0, Argument::kOptional, "NAME",
                    "print topic NAME as text (default Contents; also --dump -t NAME;\nthe start of one name will do)"},
    options::Option{kDumpAll, "--dump-all", 0, Argument::kNone, "", "print every topic, each headed by its name"},
    options::Option{kRaw, "--raw", 0, Argument::kNone, "", "with --dump and --dump-all: keep the link markers"},
    options::Option{kWatch, "--watch", 0, Argument::kNone, "",
                    "show the file again whenever it is saved, at the same place"},
    options::Option{kWrap, "--wrap", 0, Argument::kNone, "",
                    "wrap lines longer than the page at its width (w in the window)"},
    options::Option{kMaximize, "--maximize", 'M', Argument::kNone, "", "start with the help window maximized"},
    options::Option{kResume, "--resume", 0, Argument::kNone, "",
                    "open the file where its window was last closed, with its history\n(kept in "
                    "$XDG_STATE_HOME/zavo, with the marks of m)"},
    options::Option{kEncoding, "--encoding", 0, Argument::kRequired, "NAME",
                    "read the help file as cp437 or utf-8, not as its start tells"},
    options::Option{kWhere, "--where", 0, Argument::kNone, "",
                    "print the help file a run would open and the directories it\nsearched: ., $ZAVOPATH, the "
                    "installation's share/zavo,\nthen for a manual $INFOPATH and /usr/share/info"},
    options::Option{
        kGrep, "--grep", 0, Argument::kRest, "[OPTION]... PATTERN [FILE]",
        "print topic:line:text of every line that holds PATTERN (first\non the command line; its options below)"},
    options::Option{kHelp, "--help", 'h', Argument::kNone, "", "show this help and exit"},
    options::Option{kVersion, "--version", 0, Argument::kNone, "", "show the version and exit"},
};

// These ids start at 0 again, so kGrepCase equals kHelp: an id means something only together with
// the table it was parsed from.
enum GrepOption : int { kGrepCase, kGrepRegex, kGrepRaw, kGrepEncoding };

constexpr std::array kGrepOptions = {
    options::Option{kGrepCase, "--case", 0, Argument::kNone, "", "letter case counts"},
    options::Option{kGrepRegex, "", 'E', Argument::kNone, "", "PATTERN is an extended regular expression"},
    options::Option{kGrepRaw, "--raw", 0, Argument::kNone, "", "keep the link markers of the lines printed"},
    options::Option{kGrepEncoding, "--encoding", 0, Argument::kRequired, "NAME",
                    "read the help file as cp437 or utf-8, not as its start tells"},
};

// The message is one line whatever the arguments it quotes hold: their control bytes as escapes.
ParsedCommandLine Fail(const std::string& error) {
  return {.ok = false, .line = {}, .error = platform::VisibleControls(error)};
}

// Quotes the name as it came; the callers escape its control bytes, through Fail or
// VisibleControls.
std::string UnknownEncoding(const std::string& name) { return "unknown encoding '" + name + "' (cp437 or utf-8)"; }

// The options' combinations that make no sense.
std::string CheckCombination(const CommandLine& l, int actions, bool topicOption) {
  // Comes first because l.action holds only the last action applied: after --list --dump it is
  // kDump, and only the count of 2 shows the clash.
  if (actions > 1) return "--help, --version, --list, --dump, --dump-all and --where exclude each other";
  if (l.sorted && l.action != Action::kList) return "--sorted goes with --list";
  if (l.raw && l.action != Action::kDump && l.action != Action::kDumpAll) return "--raw goes with --dump or --dump-all";
  if (l.watch && l.action != Action::kView) return "--watch goes with the viewer";
  if (l.wrap && l.action != Action::kView) return "--wrap goes with the viewer";
  if (l.maximize && l.action != Action::kView) return "--maximize goes with the viewer";
  if (l.resume && l.action != Action::kView) return "--resume goes with the viewer";
  if (l.watch && l.file == "-") return "--watch needs a help file, not standard input";
  if (l.action == Action::kWhere && l.file == "-") return "--where needs a help file's name, not standard input";
  // Asks for the flag rather than a filled l.topic, since --dump=NAME fills the topic as well.
  if (topicOption && l.action != Action::kView && l.action != Action::kDump)
    return "--topic goes with the viewer or --dump";
  return "";
}

}  // namespace

options::OptionTable ViewerOptions() { return kViewerOptions; }
options::OptionTable GrepOptions() { return kGrepOptions; }

namespace {

// The options that ask for something else than the window: not defaults.
bool IsAction(int id) {
  return id == kHelp || id == kVersion || id == kList || id == kDump || id == kDumpAll || id == kGrep || id == kWhere;
}

// What option `g` asks for, into `line`; an error, or "".
std::string Apply(const options::Given& g, CommandLine& line, int& actions, bool& topicOption) {
  // Every action goes through here, so that the count stays in step with line.action.
  auto setAction = [&](Action a) {
    line.action = a;
    ++actions;
  };
  switch (g.id) {
    case kHelp: setAction(Action::kHelp); break;
    case kVersion: setAction(Action::kVersion); break;
    case kList: setAction(Action::kList); break;
    case kDump:
      setAction(Action::kDump);
      // A bare --dump leaves the topic alone, so --topic A --dump still prints A; when both carry
      // a name, the later one stands.
      if (!g.value.empty()) line.topic = g.value;
      break;
    case kDumpAll: setAction(Action::kDumpAll); break;
    case kWhere: setAction(Action::kWhere); break;
    case kTopic:
      line.topic = g.value;
      topicOption = true;
      break;
    case kSorted: line.sorted = true; break;
    case kRaw: line.raw = true; break;
    case kWatch: line.watch = true; break;
    case kWrap: line.wrap = true; break;
    case kMaximize: line.maximize = true; break;
    case kResume: line.resume = true; break;
    case kEncoding:
      // A name that is no encoding is refused at once, before the rest is looked at.
      line.encoding = charset::ParseEncodingName(g.value);
      // line.encoding is already emptied here; both callers drop the line on an error.
      if (!line.encoding) return UnknownEncoding(g.value);
      break;
    // Only kGrep ends here, and neither caller passes it: ParseCommandLine returns before, and
    // WithDefaults refuses it as an action.
    default: break;
  }
  return "";
}

// There is no quoting: a value with a blank in it falls into two words. For "-M  --wrap" the first
// word spans 0 to 2, the search goes on from 2 and finds the next at 4; text that is empty or all
// blanks gives no words.
std::vector<std::string> SplitOnBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t\n", at)) != std::string_view::npos) {
    std::size_t end = text.find_first_of(" \t\n", at);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The defaults of ZAVO_OPTIONS under the command line's `line`: each that the command line does
// not give itself and that goes with what it asks for.
ParsedCommandLine WithDefaults(CommandLine line, const options::ParsedArgs& given, int actions, bool topicOption,
                               std::string_view defaults) {
  const std::string where = std::string(kOptionsVariable) + ": ";
  const options::ParsedArgs parsed = options::Parse(kViewerOptions, SplitOnBlanks(defaults));
  if (!parsed.Ok()) return Fail(where + parsed.error);
  if (!parsed.operands.empty()) return Fail(where + "options only, not '" + parsed.operands[0] + "'");
  for (const options::Given& d : parsed.options) {
    // d.word is the option's place among the split words, so the message shows it as the user
    // spelled it: in "--wrap --list" the refused word is number 1.
    if (IsAction(d.id)) return Fail(where + "'" + SplitOnBlanks(defaults)[d.word] + "' is no default option");
    bool own = false;
    // Compares ids, so -M on the command line also stands for a default --maximize. An option
    // found here is skipped before its value is looked at: with --encoding utf-8 given, an unknown
    // encoding name in the variable does no harm.
    for (const options::Given& g : given.options) own = own || g.id == d.id;
    if (own) continue;
    // Each default is tried on a copy, kept only if the combination still holds. With --list
    // given, the defaults "--wrap --sorted" lose --wrap, which needs the viewer, and keep
    // --sorted. A value that Apply refuses is an error all the same, not a default left out.
    CommandLine trial = line;
    int trialActions = actions;
    bool trialTopic = topicOption;
    if (std::string e = Apply(d, trial, trialActions, trialTopic); !e.empty()) return Fail(where + e);
    if (CheckCombination(trial, trialActions, trialTopic).empty()) line = trial;
  }
  return {.ok = true, .line = line, .error = {}};
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, std::string_view defaults) {
  const options::ParsedArgs parsed = options::Parse(kViewerOptions, args);
  if (!parsed.Ok()) return Fail(parsed.error);
  CommandLine line;
  int actions = 0;
  bool topicOption = false;
  for (const options::Given& g : parsed.options) {
    // Returns before the combination checks and the defaults: what follows --grep is read by
    // ParseGrepLine with its own table, where --raw needs no --dump.
    if (g.id == kGrep) {
      // The search has words of its own, so it comes first: `zavo1 --grep PATTERN FILE`.
      if (g.word != 0) return Fail("--grep comes first, before any other argument");
      line.action = Action::kGrep;
      line.grepArgs = parsed.rest;
      return {.ok = true, .line = line, .error = {}};
    }
    if (std::string e = Apply(g, line, actions, topicOption); !e.empty()) return Fail(e);
  }
  const std::vector<std::string>& files = parsed.operands;
  if (files.size() > 1) return Fail("one help file at most, not '" + files[0] + "' and '" + files[1] + "'");
  if (!files.empty()) line.file = files[0];
  // An empty line.file means that no FILE was given, so an operand of "" must be refused here or
  // it would pass for none.
  if (line.file.empty() && !files.empty()) return Fail("the help file's name is empty");
  if (std::string e = CheckCombination(line, actions, topicOption); !e.empty()) return Fail(e);
  // An empty topic would be taken for Contents, so --topic with an empty value is told instead.
  if (topicOption && line.topic.empty()) return Fail("--topic needs a topic's name");
  // Leaves before the defaults are parsed, so --help works even when ZAVO_OPTIONS holds a mistake.
  if (line.action == Action::kHelp || line.action == Action::kVersion) return {.ok = true, .line = line, .error = {}};
  return WithDefaults(line, parsed, actions, topicOption, defaults);
}

// Ends in one of three ways: ok, usage, or an error text. ok is set only at the very end, so each
// early return leaves it false.
ParsedGrepLine ParseGrepLine(const std::vector<std::string>& args) {
  const options::ParsedArgs parsed = options::Parse(kGrepOptions, args);
  ParsedGrepLine p;
  if (!parsed.Ok()) {
    p.error = platform::VisibleControls(parsed.error);
    return p;
  }
  for (const options::Given& g : parsed.options) {
    switch (g.id) {
      case kGrepCase: p.line.matchCase = true; break;
      case kGrepRegex: p.line.regex = true; break;
      case kGrepRaw: p.line.raw = true; break;
      case kGrepEncoding:
        p.line.encoding = charset::ParseEncodingName(g.value);
        // Stops before the operands are counted, so a bad encoding name is reported even when
        // PATTERN is missing too.
        if (!p.line.encoding) {
          p.error = platform::VisibleControls(UnknownEncoding(g.value));
          return p;
        }
        break;
      default: break;
    }
  }
  const std::vector<std::string>& words = parsed.operands;
  // No words or three and more ask for the usage, with error left empty; an empty PATTERN still
  // counts as a word.
  if (words.empty() || words.size() > 2) {
    p.usage = true;
    return p;
  }
  p.line.pattern = words[0];
  if (words.size() == 2) p.line.file = words[1];
  p.ok = true;
  return p;
}

}  // namespace apps
