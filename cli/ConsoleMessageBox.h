// The command-line lister's answer to the core's messages: one line on stderr per message,
// "korvane-list: FILE: text". Whether something went wrong the lister learns from what the
// core's calls return.
#pragma once

#include "platform/MessageBox.h"

#include <string>
#include <string_view>

inline constexpr std::string_view kProgramName = "korvane-list";

// Writes "korvane-list: subject: text" (or, without a subject, "korvane-list: text") as one
// line on stderr; a line feed inside the text becomes a single space, so that every message
// stays on one line.
void PrintMessage(std::string_view subject, std::string_view text);
void PrintMessage(std::string_view text);

class CConsoleMessageBox : public CMessageBox {
public:
    explicit CConsoleMessageBox(std::string strFileName) : m_strFileName(std::move(strFileName)) {}

    void Show(std::string_view caption, std::string_view text, MessageIcon icon) override;

private:
    std::string m_strFileName;
};
