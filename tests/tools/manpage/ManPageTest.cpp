// The man page written from a help text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/manpage/ManPage.h"

namespace quorin::tools {
namespace {

TEST(ManPage, FromTheHelpText) {
  // The raw string opens directly before "Usage:", so the usage line is the very first line of the
  // text.
  const char* help = R"(Usage: demo-tool [OPTION]... FILE
  or:  demo-tool --check DIR
Shows a file.

Reads FILE (a \ b).
.ini files too.

Options:
  --check DIR          check DIR, a folder
                       and its files
  --long-option-name ARG
                       described below
  -h, --help           show this text

Exit status:
  0                    fine
Text under the heading.
)";
  // In roff a dot at the start of a line marks a request, so the .ini line gets a zero-width \& in
  // front, and a literal backslash becomes \e. Hyphens in names and options are written as \-.
  const char* expected = R"(.TH DEMO\-TOOL 1 "" "quorin 1.2" "User Commands"
.SH NAME
demo\-tool \- Shows a file.
.SH SYNOPSIS
.B demo\-tool
[OPTION]... FILE
.br
.B demo\-tool
\-\-check DIR
.SH DESCRIPTION
Shows a file.
.PP
Reads FILE (a \e b).
\&.ini files too.
.SH OPTIONS
.TP
\fB\-\-check\fR \fIDIR\fR
check DIR, a folder
and its files
.TP
\fB\-\-long\-option\-name\fR \fIARG\fR
described below
.TP
\fB\-h,\fR \fB\-\-help\fR
show this text
.SH EXIT STATUS
.TP
\fB0\fR
fine
.PP
Text under the heading.
.SH SEE ALSO
.BR quorin (1) ,
.BR quorin\-dump (1)
)";
  // Each reference is split into name and section for .BR, with a comma after all but the last.
  TManPageInfo info{"demo-tool", 1, "quorin 1.2", {"quorin(1)", "quorin-dump(1)"}};
  EXPECT_EQ(ManPageFromHelp(help, info), expected);
}

TEST(ManPage, NeedsAUsageLineNamingTheProgram) {
  TManPageInfo info{"demo-tool", 1, "quorin 1.2", {}};
  // The first text has no usage line, the second has one for another program; both must be
  // refused.
  EXPECT_THROW(ManPageFromHelp("Shows a file.\n", info), std::runtime_error);
  EXPECT_THROW(ManPageFromHelp("Usage: other-tool FILE\n", info), std::runtime_error);
}

}  // namespace
}  // namespace quorin::tools
