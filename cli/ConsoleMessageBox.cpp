#include "ConsoleMessageBox.h"

#include "platform/Utf8.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Appends text as valid UTF-8 on one line: a line feed becomes a space, any other control
// character is escaped, and each byte that is no part of a UTF-8 character becomes U+FFFD, so
// that a name in the system's bytes never leaves a terminal or a log with broken text.
void AppendLineText(std::string& strLine, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            std::uint32_t cp = 0;
            const std::size_t n = DecodeUtf8(text, i, cp);
            if (n == 0)
                strLine += kReplacementCharacter;
            else
                strLine.append(text.substr(i, n));
            i += n ? n : 1;
            continue;
        }
        if (c == '\n')
            strLine += ' ';
        else if (IsControlCharacter(c))
            AppendEscapedCharacter(strLine, c);
        else
            strLine += c;
        ++i;
    }
}

void WriteLine(std::string_view subject, bool bSubject, std::string_view text) {
    std::string strLine(kProgramName);
    strLine += ": ";
    if (bSubject) {
        AppendLineText(strLine, EscapeControls(subject));
        strLine += ": ";
    }
    AppendLineText(strLine, text);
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

void CConsoleMessageBox::Show(std::string_view, const CMessage& message, MessageIcon) {
    PrintMessage(m_strFileName, MessageText(message));
}
