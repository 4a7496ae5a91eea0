// Exit statuses of both programs.
#pragma once

// The user answered 0 to the new-calculation question.
constexpr int kExitNormal = 1;
// Standard input ended, or could not be read, before a valid answer.
constexpr int kExitEndOfInput = 2;
// Memory ran out (EX_OSERR of sysexits.h).
constexpr int kExitOutOfMemory = 71;
// Standard output could not be written (EX_IOERR of sysexits.h).
constexpr int kExitWriteError = 74;
// A stop signal ends the program by that signal: the shell shows 128 + signal.
