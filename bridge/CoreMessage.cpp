#include "bridge/CoreMessage.h"

#include "bridge/PathText.h"

#include <QCoreApplication>
#include <QStringList>

#include <string>

QString TranslatedCoreText(std::string_view text) {
    const std::string strText(text);
    return QCoreApplication::translate(kMessageContext, strText.c_str());
}

// The translated form is filled by the core's own one fill, so the window and the lister
// read an argument alike ("%1" inside a name stays as it is).
QString TranslatedMessage(const CMessage& message) {
    return QStringFromCoreText(
        FillForm(CoreTextFromQString(TranslatedCoreText(message.Form())), message.Args()));
}

QString SpokenSummary(const std::vector<CMessage>& parts) {
    QStringList shown;
    for (const CMessage& part : parts)
        shown.append(TranslatedMessage(part));
    return shown.join(QStringLiteral(", "));
}

QString TranslatedMessageLine(const CMessage& message) {
    QString strLine = TranslatedMessage(message);
    strLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return strLine;
}
