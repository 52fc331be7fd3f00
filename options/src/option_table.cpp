// SPDX-License-Identifier: MIT
#include "options/option_table.h"

#include <algorithm>

namespace options {
namespace {

// Matches command-line words against the rows of a table and prints the same rows as help text.
// Parse walks the words once, looking up long names with Find and letters with FindShort, and
// stops early at an error or after a long option that takes the rest. Usage and Synopsis need only
// the table. Usage calls Names twice a row, first to measure the column and then to write it, so
// both calls must get the same anyShort.
const Option* FindShort(OptionTable table, char c) {
  for (const Option& o : table)
    if (o.shortName != 0 && o.shortName == c) return &o;
  return nullptr;
}

// The usage's left column for `o`: "-t, --topic=NAME", "    --list".
std::string Names(const Option& o, bool anyShort) {
  std::string names;
  if (o.shortName != 0) {
    names = std::string("-") + o.shortName;
    if (!o.longName.empty()) names += ", ";
  } else if (anyShort) {
    // Four spaces stand in for "-t, ", so long names line up whether or not a row has a letter.
    names = "    ";
  }
  names += o.longName;
  if (o.value.empty()) return names;
  switch (o.takes) {
    case Argument::kNone: break;
    case Argument::kRequired: names += (o.longName.empty() ? " " : "=") + std::string(o.value); break;
    case Argument::kOptional: names += "[=" + std::string(o.value) + "]"; break;
    case Argument::kRest: names += " " + std::string(o.value); break;
  }
  return names;
}

}  // namespace

const Option* Find(OptionTable table, std::string_view longName) {
  for (const Option& o : table)
    if (!o.longName.empty() && o.longName == longName) return &o;
  return nullptr;
}

ParsedArgs Parse(OptionTable table, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  // Options and operands gathered before the error stay in the result, so a caller must look at
  // Ok() first.
  auto fail = [&](std::string error) {
    parsed.error = std::move(error);
    return parsed;
  };
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t word = i;
    // The empty test must come before arg[0]; an empty word is an operand.
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    if (arg.starts_with("--")) {
      const std::size_t eq = arg.find('=');
      // Without '=' eq is npos and substr takes the whole word.
      const std::string name = arg.substr(0, eq);
      const Option* o = Find(table, name);
      if (o == nullptr) return fail("unknown option '" + name + "'");
      std::string value;
      if (eq != std::string::npos) {
        if (o->takes == Argument::kNone || o->takes == Argument::kRest)
          return fail("option '" + name + "' takes no argument");
        // Only the first '=' splits: "--name=a=b" gives "a=b", and "--name=" gives an empty value.
        value = arg.substr(eq + 1);
      } else if (o->takes == Argument::kRequired) {
        if (i + 1 >= args.size()) return fail("option '" + name + "' needs an argument");
        // The next word is taken whatever it looks like, even "--"; `word` still points at the
        // option.
        value = args[++i];
      }
      parsed.options.push_back({.id = o->id, .value = std::move(value), .word = word});
      if (o->takes == Argument::kRest) {
        parsed.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
        return parsed;
      }
      continue;
    }
    // Short options, one or more after one '-'; a value follows its letter or is the next word.
    for (std::size_t k = 1; k < arg.size(); ++k) {
      const Option* o = FindShort(table, arg[k]);
      if (o == nullptr) return fail(std::string("unknown option '-") + arg[k] + "'");
      if (o->takes == Argument::kNone || o->takes == Argument::kOptional) {
        parsed.options.push_back({.id = o->id, .value = {}, .word = word});
        continue;
      }
      // The rest of the word is the value, '=' included: "-x5" gives "5", "-x=5" gives "=5".
      std::string value = arg.substr(k + 1);
      if (value.empty()) {
        if (i + 1 >= args.size()) return fail(std::string("option '-") + arg[k] + "' needs an argument");
        value = args[++i];
      }
      parsed.options.push_back({.id = o->id, .value = std::move(value), .word = word});
      break;
    }
  }
  return parsed;
}

std::string Synopsis(OptionTable table) {
  std::string synopsis;
  for (const Option& o : table) {
    if (!synopsis.empty()) synopsis += ' ';
    synopsis += "[" + (o.longName.empty() ? std::string("-") + o.shortName : std::string(o.longName));
    if (o.takes == Argument::kRequired || o.takes == Argument::kRest) synopsis += " " + std::string(o.value);
    if (o.takes == Argument::kOptional) synopsis += "[=" + std::string(o.value) + "]";
    synopsis += "]";
  }
  return synopsis;
}

std::string Usage(OptionTable table) {
  constexpr std::size_t kMostNameWidth = 22;  // a longer name puts its help on the next line
  const bool anyShort = std::any_of(table.begin(), table.end(), [](const Option& o) { return o.shortName != 0; });
  std::size_t column = 0;
  for (const Option& o : table) {
    const std::size_t width = Names(o, anyShort).size();
    // Names too wide are left out, so one long name does not push every help text to the right.
    if (width <= kMostNameWidth) column = std::max(column, width);
  }
  column += 4;  // two spaces before the names, two after
  std::string usage;
  for (const Option& o : table) {
    std::string line = "  " + Names(o, anyShort);
    std::string_view help = o.help;
    do {
      const std::size_t end = std::min(help.find('\n'), help.size());
      // With a column of 26, a 22-wide name just fits (2 + 22 + 2); a 23-wide one gets its own
      // line.
      if (line.size() + 2 > column) {
        usage += line + '\n';
        line.clear();
      }
      line.resize(column, ' ');
      line += help.substr(0, end);
      usage += line + '\n';
      line.clear();
      // The min keeps the last piece, which has no '\n', from removing more than is left.
      help.remove_prefix(std::min(end + 1, help.size()));
    } while (!help.empty());
  }
  return usage;
}

}  // namespace options
