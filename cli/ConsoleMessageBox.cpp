#include "ConsoleMessageBox.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

void WriteLine(std::initializer_list<std::string_view> parts, std::string_view text) {
    std::string strLine(kProgramName);
    strLine += ": ";
    for (std::string_view part : parts) {
        strLine += part;
        strLine += ": ";
    }
    for (char c : text)
        strLine += (c == '\n') ? ' ' : c;
    strLine += '\n';
    std::fwrite(strLine.data(), 1, strLine.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void PrintMessage(std::string_view subject, std::string_view text) {
    WriteLine({subject}, text);
}

void PrintMessage(std::string_view text) {
    WriteLine({}, text);
}

void CConsoleMessageBox::Show(std::string_view, std::string_view text, MessageIcon) {
    PrintMessage(m_strFileName, text);
}
