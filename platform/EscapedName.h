// A name as it stands in a one-line message: on a terminal, and in the error field of a
// table row, whichever program wrote the row.
#pragma once

#include <string>
#include <string_view>

// Whether a byte is a C0 control character or DEL.
bool IsControlCharacter(char c);

// Appends c written out: \n, \t, \r, \\ or \xHH.
void AppendEscapedCharacter(std::string& strLine, char c);

// A name with its control characters written out as \n, \t, \r or \xHH, and a backslash
// as \\, so that a name can neither start a line of its own nor send a terminal a command,
// and two names never print alike. On Windows a backslash separates folders and stays.
std::string EscapeControls(std::string_view name);
