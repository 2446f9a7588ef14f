// A message of the core as it is kept until someone reads it: which text it is, its form
// (the English words with %1, %2 ... where its arguments go) and the arguments as text. The
// lister and every file take its English (MessageText); the window and the page translate
// the form in their reader's language and fill in the same arguments. No front end ever
// takes a finished sentence apart again.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Every message the core gives. The forms are in platform/Messages.h, in this order.
enum class MessageId : std::uint8_t {
    none, // no message: the form is empty
    text, // a text given as it is, already in the reader's words: "%1"
    checksumMismatch,
    checksumNote,
    unexpectedFileFormat,
    failedToOpenDocument,
    emptyFile,
    cannotOpen,
    cannotRead,
    errorCreatingOutputFile,
    errorWritingOutputFile,
    listingOutOfMemory,
    pleaseEnterAnInteger,
    integerRange,
    notAnIntegerFrom,
    notRegularFile,
    willNotWriteOverDesign,
    designName,
    keptFileMoved,
    creatingKeptFileMoved,
    creatingNotRegularFile,
    diskFull,
    segmentsLabel,
    profileNoDesign,
    profileNoSegmentLines,
    stationLegend,
    chainLiftLegend,
    elevationAxis,
    segmentAxis,
    summaryLowest,
    summaryHighest,
    summaryTooHighOne,
    summaryTooHighMany,
    summaryTooLowOne,
    summaryTooLowMany,
    summaryAllWithin,
    count
};

// The context under which the window's and the page's translations keep the core's forms.
inline constexpr char kMessageContext[] = "Messages";

// The form of id in English.
std::string_view MessageForm(MessageId id);

class CMessage {
public:
    CMessage() = default;
    CMessage(MessageId id, std::initializer_list<std::string_view> args);
    explicit CMessage(MessageId id) : m_id(id) {}

    MessageId Id() const { return m_id; }
    std::string_view Form() const { return MessageForm(m_id); }
    const std::vector<std::string>& Args() const { return m_args; }
    bool IsEmpty() const { return m_id == MessageId::none; }

    friend bool operator==(const CMessage&, const CMessage&) = default;

private:
    MessageId m_id = MessageId::none;
    std::vector<std::string> m_args;
};

// A text that is already what the reader is to read, carried as a message.
inline CMessage TextMessage(std::string_view text) {
    return CMessage(MessageId::text, {text});
}

// form with %1 to %9 replaced by args, in one pass: what an argument holds, a "%1" among
// it, stays as it is. A mark without its argument stays too.
std::string FillForm(std::string_view form, const std::vector<std::string>& args);

// The message in English, as the lister writes it and every file holds it.
std::string MessageText(const CMessage& message);
// The same on one line, its line feeds as spaces: a table's cell, a script's "error".
std::string MessageLine(const CMessage& message);
