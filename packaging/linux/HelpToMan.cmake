# A manual page from the program's --help, for machines without help2man:
#
#   cmake -DPROGRAM=<program> -DOUTPUT=<page> -DNAME=<one line> -DINCLUDE=<extra.h2m> -P HelpToMan.cmake
#
# The page has the name line, the synopsis, the help text as it is, and the sections of
# the include file (help2man's format: "[SECTION]" lines, then roff text).
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${result}")
endif()
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)

# roff: a backslash is escaped, a line may not start with a control character, and a
# minus sign in an option is "\-".
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REPLACE "-" "\\-" help "${help}")

set(extra "")
if(INCLUDE)
  file(READ "${INCLUDE}" extra)
  string(REGEX REPLACE "(^|\n)\\[([^]\n]*)\\]" "\\1.SH \\2" extra "${extra}")
endif()

file(WRITE "${OUTPUT}" ".TH TUBE\\-RUNNER 6 \"\" \"${version}\" \"Games\"
.SH NAME
tube\\-runner \\- ${NAME}
.SH SYNOPSIS
.B tube\\-runner
[\\fIOPTIONS\\fR]
.SH OPTIONS
.nf
${help}.fi
${extra}")
