/*
 * Turns a program's help text into a roff manual page in one pass over its lines. ManPageFromHelp
 * first takes the usage lines and the summary, then sorts each later line by its indent into
 * headings, paragraphs and option items. Two flags, inParagraph and inItem, remember what the
 * previous line belonged to. Text from the help goes through Escape before it reaches the page, so
 * that roff does not read it as commands.
 */
#include "tools/manpage/ManPage.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace quorin::tools {
namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in{std::string(text)};
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A line of spaces alone, or an empty one, gives its full length, which is what Blank tests for.
size_t Indent(const std::string& line) {
  const size_t n = line.find_first_not_of(' ');
  return n == std::string::npos ? line.size() : n;
}

bool Blank(const std::string& line) {
  return Indent(line) == line.size();
}

std::string Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// Text safe in roff: backslashes doubled as \e, a line never starting with
// a control character.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      // A plain hyphen may be typeset as a typographic one; \- keeps options such as --help
      // searchable and fit to copy.
      out += "\\-";
    } else {
      out += c;
    }
  }
  // \& prints nothing but takes the first column, so the dot or quote after it is read as text.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// An option's words in bold and its arguments in italics ("--game DIR");
// any other term in bold.
std::string Term(std::string_view term) {
  const bool option = term.starts_with('-');
  std::string out;
  std::istringstream words{std::string(term)};
  std::string word;
  while (words >> word) {
    if (!out.empty()) out += ' ';
    const bool argument = option && word[0] != '-';
    out += (argument ? "\\fI" : "\\fB") + Escape(word) + "\\fR";
  }
  return out;
}

// A usage line "NAME ARGS": the name in bold, the rest as written.
std::string Synopsis(std::string_view usage, const std::string& name) {
  // Relies on usage starting with name, which ManPageFromHelp checks before it keeps a line.
  const std::string rest = Trim(usage.substr(name.size()));
  return ".B " + Escape(name) + (rest.empty() ? "" : "\n" + Escape(rest));
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Where a term ends and its description starts: two spaces in a row.
size_t DescriptionStart(const std::string& line, size_t indent) {
  // The search begins after the indent, whose own two spaces would otherwise match.
  const size_t gap = line.find("  ", indent);
  if (gap == std::string::npos) return std::string::npos;
  const size_t start = line.find_first_not_of(' ', gap);
  return start;
}

}  // namespace

std::string ManPageFromHelp(std::string_view help, const TManPageInfo& info) {
  const std::vector<std::string> lines = Lines(help);
  size_t i = 0;
  std::vector<std::string> usages;
  for (; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.starts_with("Usage: ")) {
      line.remove_prefix(7);
    } else if (line.starts_with("  or:  ")) {
      line.remove_prefix(7);
    } else {
      break;
    }
    // A usage line for another program ends the list; if it is the first, the missing usage raises
    // the error below.
    if (!line.starts_with(info.Name)) break;
    usages.emplace_back(line);
  }
  if (usages.empty()) throw std::runtime_error("help text of " + info.Name + " has no usage line");
  const std::string summary = i < lines.size() ? Trim(lines[i++]) : std::string();

  std::ostringstream page;
  page << ".TH " << Upper(Escape(info.Name)) << ' ' << info.Section << " \"\" \""
       << Escape(info.Version) << "\" \"User Commands\"\n";
  page << ".SH NAME\n" << Escape(info.Name) << " \\- " << Escape(summary) << '\n';
  page << ".SH SYNOPSIS\n";
  for (size_t k = 0; k < usages.size(); ++k) {
    if (k > 0) page << ".br\n";
    page << Synopsis(usages[k], info.Name) << '\n';
  }
  page << ".SH DESCRIPTION\n" << Escape(summary) << '\n';
  bool inParagraph = false;
  bool inItem = false;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (Blank(line)) {
      inParagraph = inItem = false;
      continue;
    }
    const size_t indent = Indent(line);
    // "Options:" becomes a section, while a line with two spaces in a row stays a paragraph even
    // if it ends in a colon.
    if (indent == 0 && line.back() == ':' && line.find("  ") == std::string::npos) {
      page << ".SH " << Upper(Escape(line.substr(0, line.size() - 1))) << '\n';
      inParagraph = inItem = false;
    } else if (indent == 0) {
      // Only the first line opens a paragraph; the following ones join it until a blank line,
      // heading or item.
      if (!inParagraph) page << ".PP\n";
      page << Escape(line) << '\n';
      inParagraph = true;
      inItem = false;
    } else if (inItem && indent > 2) {
      page << Escape(Trim(line)) << '\n';  // the description goes on
    } else {
      // In "  --frame N            the animation" the term is cut from column 2 up to column 23,
      // and Term drops the trailing spaces. Without a gap the whole line is the term.
      const size_t start = DescriptionStart(line, indent);
      page << ".TP\n"
           << Term(line.substr(indent,
                               start == std::string::npos ? std::string::npos : start - indent))
           << '\n';
      if (start != std::string::npos) page << Escape(line.substr(start)) << '\n';
      inItem = true;
      inParagraph = false;
    }
  }
  if (!info.SeeAlso.empty()) {
    page << ".SH SEE ALSO\n";
    for (size_t k = 0; k < info.SeeAlso.size(); ++k) {
      const std::string& ref = info.SeeAlso[k];
      const size_t paren = ref.find('(');
      // .BR alternates bold and roman, so "quorin(1)" is split at its parenthesis into a bold name
      // and a roman section.
      page << ".BR " << Escape(ref.substr(0, paren)) << ' ' << ref.substr(paren)
           << (k + 1 < info.SeeAlso.size() ? " ," : "") << '\n';
    }
  }
  return page.str();
}

}  // namespace quorin::tools
