// The core's messages in the window's language: the form translated through the installed
// translators, then filled with the message's own arguments. Read at the moment a text is
// shown, so that it follows the language in force then.
#pragma once

#include "platform/Message.h"

#include <QString>

#include <string_view>
#include <vector>

// The message's form translated (under kMessageContext) and filled; its English where the
// form has no translation.
QString TranslatedMessage(const CMessage& message);
// The same on one line, its line feeds as spaces: a table's cell.
QString TranslatedMessageLine(const CMessage& message);
// The profile's summary as a screen reader reads it: its parts in the window's language,
// joined as a sentence's.
QString SpokenSummary(const std::vector<CMessage>& parts);
// One of the core's texts without arguments (a figure's label, a caption) in the window's
// language.
QString TranslatedCoreText(std::string_view text);
