#include "platform/Message.h"

#include "platform/Messages.h"

std::string_view MessageForm(MessageId id) {
    const auto i = static_cast<std::size_t>(id);
    return i < std::size(kMessageForms) ? kMessageForms[i].form : std::string_view();
}

CMessage::CMessage(MessageId id, std::initializer_list<std::string_view> args) : m_id(id) {
    m_args.reserve(args.size());
    for (const std::string_view arg : args)
        m_args.emplace_back(arg);
}

std::string FillForm(std::string_view form, const std::vector<std::string>& args) {
    std::string strText;
    strText.reserve(form.size());
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char c = form[i];
        if (c == '%' && i + 1 < form.size() && form[i + 1] >= '1' && form[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(form[i + 1] - '1');
            if (n < args.size()) {
                strText += args[n];
                ++i;
                continue;
            }
        }
        strText += c;
    }
    return strText;
}

std::string MessageText(const CMessage& message) {
    return FillForm(message.Form(), message.Args());
}

std::string MessageLine(const CMessage& message) {
    std::string strLine = MessageText(message);
    for (char& c : strLine) {
        if (c == '\n')
            c = ' ';
    }
    return strLine;
}
