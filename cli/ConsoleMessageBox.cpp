#include "ConsoleMessageBox.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

void AppendEscaped(std::string& strLine, char c) {
    switch (c) {
    case '\n':
        strLine += "\\n";
        break;
    case '\t':
        strLine += "\\t";
        break;
    case '\r':
        strLine += "\\r";
        break;
    default:
        char szHex[8];
        std::snprintf(szHex, sizeof szHex, "\\x%02x", static_cast<unsigned char>(c));
        strLine += szHex;
    }
}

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
        else if (IsControl(c))
            AppendEscaped(strLine, c);
        else
            strLine += c;
    }
    strLine += '\n';
    std::fwrite(strLine.data(), 1, strLine.size(), stderr);
    std::fflush(stderr);
}

} // namespace

std::string EscapeControls(std::string_view name) {
    std::string strEscaped;
    for (char c : name) {
        if (IsControl(c))
            AppendEscaped(strEscaped, c);
        else
            strEscaped += c;
    }
    return strEscaped;
}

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
