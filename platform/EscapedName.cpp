#include "platform/EscapedName.h"

#include <cstdio>

namespace {

bool IsEscapedInName(char c) {
#ifdef _WIN32
    return IsControlCharacter(c);
#else
    return IsControlCharacter(c) || c == '\\';
#endif
}

} // namespace

bool IsControlCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

void AppendEscapedCharacter(std::string& strLine, char c) {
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
    case '\\':
        strLine += "\\\\";
        break;
    default:
        char szHex[8];
        std::snprintf(szHex, sizeof szHex, "\\x%02x", static_cast<unsigned char>(c));
        strLine += szHex;
    }
}

std::string EscapeControls(std::string_view name) {
    std::string strEscaped;
    for (char c : name) {
        if (IsEscapedInName(c))
            AppendEscapedCharacter(strEscaped, c);
        else
            strEscaped += c;
    }
    return strEscaped;
}
