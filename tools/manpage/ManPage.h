#pragma once
// Man pages written from a program's --help text, so that the two never
// disagree. The help text has this shape:
//
//   Usage: NAME ARGUMENTS          (one or more; further ones as "  or:  NAME ...")
//   One line: what the program does.
//
//   Paragraphs of description.
//
//   Heading:
//     --option ARG       what it does, continued on lines
//                        indented deeper
//     TERM               any other term and its description
//   Paragraph lines (not indented) belong to the heading above them.
#include <string>
#include <string_view>
#include <vector>

namespace quorin::tools {

struct TManPageInfo {
  std::string Name;  // "quorin-dump"
  int Section = 1;
  std::string Version;               // "quorin 0.1.0"
  std::vector<std::string> SeeAlso;  // other pages, as "quorin(1)"
};

// The page in the man(7) macros. Throws std::runtime_error when the text
// does not start with a usage line naming the program.
std::string ManPageFromHelp(std::string_view help, const TManPageInfo& info);

}  // namespace quorin::tools
