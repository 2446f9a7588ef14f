// The one way the core shows a message to a person. The desktop program answers with a
// real message box, the command-line lister with a line on stderr, tests by recording.
#pragma once

#include "platform/Messages.h"

#include <string>
#include <string_view>

enum class MessageIcon { information, exclamation, stop };

class CMessageBox {
public:
    virtual ~CMessageBox() = default;
    // Modal where the front end has windows: returns once the person has seen it. The
    // caption is one of the core's (kAppTitle, kListingCaption, kChecksumCaption).
    virtual void Show(std::string_view caption, const CMessage& message, MessageIcon icon) = 0;
    // A message about one file: a front end may name the file (strPath, as given) and the
    // system's reason (nOsError, an errno value; 0 for none) beside the message. By default
    // the message alone.
    virtual void ShowAboutFile(std::string_view caption, const CMessage& message, MessageIcon icon,
                               std::string_view /*strPath*/, int /*nOsError*/) {
        Show(caption, message, icon);
    }
    // A file's name as this front end shows it inside a message: as it is, unless the
    // front end must keep control characters in a name from acting on its output.
    virtual std::string FileNameInText(std::string_view strPath) const {
        return std::string(strPath);
    }
};
