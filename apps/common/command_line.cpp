// SPDX-License-Identifier: MIT
#include "common/command_line.h"

#include <array>
#include <string_view>

#include "platform/visible_text.h"

namespace apps {
namespace {

using Action = CommandLine::Action;

// What an option does to the command line; `value` is its argument, when it takes one.
struct Option {
  std::string_view longName;  // "--topic"
  char shortName;             // 't', or 0
  enum class Value { kNone, kRequired, kOptional } value;
  bool isAction;  // says what the program does: one such option at most
  void (*apply)(CommandLine& line, const std::string& value);
};

void SetAction(CommandLine& line, Action a) { line.action = a; }

constexpr std::array kOptions = {
    Option{"--help", 'h', Option::Value::kNone, true,
           [](CommandLine& l, const std::string&) { SetAction(l, Action::kHelp); }},
    Option{"--version", 0, Option::Value::kNone, true,
           [](CommandLine& l, const std::string&) { SetAction(l, Action::kVersion); }},
    Option{"--topic", 't', Option::Value::kRequired, false, [](CommandLine& l, const std::string& v) { l.topic = v; }},
    Option{"--list", 0, Option::Value::kNone, true,
           [](CommandLine& l, const std::string&) { SetAction(l, Action::kList); }},
    Option{"--sorted", 0, Option::Value::kNone, false, [](CommandLine& l, const std::string&) { l.sorted = true; }},
    Option{"--dump", 0, Option::Value::kOptional, true,
           [](CommandLine& l, const std::string& v) {
             SetAction(l, Action::kDump);
             if (!v.empty()) l.topic = v;
           }},
    Option{"--dump-all", 0, Option::Value::kNone, true,
           [](CommandLine& l, const std::string&) { SetAction(l, Action::kDumpAll); }},
    Option{"--raw", 0, Option::Value::kNone, false, [](CommandLine& l, const std::string&) { l.raw = true; }},
    Option{"--watch", 0, Option::Value::kNone, false, [](CommandLine& l, const std::string&) { l.watch = true; }},
    // A name that is no encoding leaves the field empty; the parse then fails.
    Option{"--encoding", 0, Option::Value::kRequired, false,
           [](CommandLine& l, const std::string& v) { l.encoding = charset::ParseEncodingName(v); }},
};

const Option* FindLong(std::string_view name) {
  for (const Option& o : kOptions)
    if (o.longName == name) return &o;
  return nullptr;
}

const Option* FindShort(char c) {
  for (const Option& o : kOptions)
    if (o.shortName != 0 && o.shortName == c) return &o;
  return nullptr;
}

// The message is one line whatever the arguments it quotes hold: their control bytes as escapes.
ParsedCommandLine Fail(const std::string& error) {
  return {.ok = false, .line = {}, .error = platform::VisibleControls(error)};
}

// The options' combinations that make no sense.
std::string CheckCombination(const CommandLine& l, int actions, bool topicOption) {
  if (actions > 1) return "--help, --version, --list, --dump and --dump-all exclude each other";
  if (l.sorted && l.action != Action::kList) return "--sorted goes with --list";
  if (l.raw && l.action != Action::kDump && l.action != Action::kDumpAll) return "--raw goes with --dump or --dump-all";
  if (l.watch && l.action != Action::kView) return "--watch goes with the viewer";
  if (l.watch && l.file == "-") return "--watch needs a help file, not standard input";
  if (topicOption && l.action != Action::kView && l.action != Action::kDump)
    return "--topic goes with the viewer or --dump";
  return "";
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::vector<std::string> files;
  int actions = 0;
  bool topicOption = false;
  bool optionsEnd = false;
  // False when the value is not one the option takes.
  auto apply = [&](const Option& o, const std::string& value) {
    o.apply(line, value);
    if (o.isAction) ++actions;
    if (o.longName == "--topic") topicOption = true;
    return o.longName != "--encoding" || line.encoding.has_value();
  };
  auto badValue = [](const std::string& value) { return Fail("unknown encoding '" + value + "' (cp437 or utf-8)"); };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    if (arg.starts_with("--")) {
      std::size_t eq = arg.find('=');
      std::string name = arg.substr(0, eq);
      const Option* o = FindLong(name);
      if (o == nullptr) return Fail("unknown option '" + name + "'");
      if (eq != std::string::npos) {
        if (o->value == Option::Value::kNone) return Fail("option '" + name + "' takes no argument");
        if (!apply(*o, arg.substr(eq + 1))) return badValue(arg.substr(eq + 1));
        continue;
      }
      // An optional argument is given only as --option=VALUE, as getopt has it: the next word is
      // then never taken for it (`--dump FILE` dumps FILE's Contents).
      std::string value;
      if (o->value == Option::Value::kRequired) {
        if (i + 1 >= args.size()) return Fail("option '" + name + "' needs an argument");
        value = args[++i];
      }
      if (!apply(*o, value)) return badValue(value);
      continue;
    }
    // Short options, one or more after one '-'; a value follows its letter or is the next word.
    for (std::size_t k = 1; k < arg.size(); ++k) {
      const Option* o = FindShort(arg[k]);
      if (o == nullptr) return Fail(std::string("unknown option '-") + arg[k] + "'");
      if (o->value == Option::Value::kNone) {
        apply(*o, "");  // a flag has no value to refuse
        continue;
      }
      std::string value = arg.substr(k + 1);
      if (value.empty()) {
        if (i + 1 >= args.size()) return Fail(std::string("option '-") + arg[k] + "' needs an argument");
        value = args[++i];
      }
      if (!apply(*o, value)) return badValue(value);
      break;
    }
  }
  if (files.size() > 1) return Fail("one help file at most, not '" + files[0] + "' and '" + files[1] + "'");
  if (!files.empty()) line.file = files[0];
  if (line.file.empty() && !files.empty()) return Fail("the help file's name is empty");
  if (std::string e = CheckCombination(line, actions, topicOption); !e.empty()) return Fail(e);
  if (topicOption && line.topic.empty()) return Fail("--topic needs a topic's name");
  return {.ok = true, .line = line, .error = {}};
}

}  // namespace apps
