// The command-line programs' answer to the core's messages: one line on stderr per message,
// "korvane-list: FILE: text". Whether something went wrong a program learns from what the
// core's calls return.
#pragma once

#include "platform/EscapedName.h"
#include "platform/MessageBox.h"

#include <string>
#include <string_view>

// The name every line begins with, defined once by each program that links these.
extern const std::string_view kProgramName;

// Why an output is refused that leads to a track design, or would be named as one.
inline constexpr std::string_view kNeverADesign = "a track design file is never written";

// Writes "PROGRAM: subject: text" (or, without a subject, "PROGRAM: text") as one
// line on stderr. The subject is a file's name, escaped; a line feed inside the text
// becomes a single space, so that every message stays on one line, and any other control
// character in it is escaped. Bytes that are not UTF-8 text show as U+FFFD.
void PrintMessage(std::string_view subject, std::string_view text);
void PrintMessage(std::string_view text);

// Writes text (a help or a version) on standard output; a failed write is said on stderr
// and gives false.
bool PrintToStandardOutput(std::string_view text);

class CConsoleMessageBox : public CMessageBox {
public:
    explicit CConsoleMessageBox(std::string strFileName) : m_strFileName(std::move(strFileName)) {}

    void Show(std::string_view caption, const CMessage& message, MessageIcon icon) override;
    std::string FileNameInText(std::string_view strPath) const override {
        return EscapeControls(strPath);
    }

private:
    std::string m_strFileName;
};
