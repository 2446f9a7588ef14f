#include "ConsoleMessageBox.h"

#include <cstdio>
#include <string>

namespace {

void WriteLine(std::string_view subject, bool bSubject, std::string_view text) {
    std::string strLine(kProgramName);
    strLine += ": ";
    if (bSubject) {
        strLine += EscapeControls(subject);
        strLine += ": ";
    }
    for (char c : text) {
        if (c == '\n')
            strLine += ' ';
        else if (IsControlCharacter(c))
            AppendEscapedCharacter(strLine, c);
        else
            strLine += c;
    }
    strLine += '\n';
    std::fwrite(strLine.data(), 1, strLine.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void PrintMessage(std::string_view subject, std::string_view text) {
    WriteLine(subject, true, text);
}

void PrintMessage(std::string_view text) {
    WriteLine({}, false, text);
}

bool PrintToStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintMessage(kErrorWritingOutputFile);
        return false;
    }
    return true;
}

void CConsoleMessageBox::Show(std::string_view, std::string_view text, MessageIcon) {
    PrintMessage(m_strFileName, text);
}
