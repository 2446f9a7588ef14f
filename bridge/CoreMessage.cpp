#include "bridge/CoreMessage.h"

#include "bridge/PathText.h"

#include <QCoreApplication>
#include <QStringList>

#include <string>

QString FillQForm(const QString& strForm, const QStringList& args) {
    QString strText;
    strText.reserve(strForm.size());
    for (qsizetype i = 0; i < strForm.size(); ++i) {
        const QChar c = strForm[i];
        if (c == QLatin1Char('%') && i + 1 < strForm.size() && strForm[i + 1] >= QLatin1Char('1') &&
            strForm[i + 1] <= QLatin1Char('9')) {
            const qsizetype n = strForm[i + 1].unicode() - '1';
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

QString TranslatedCoreText(std::string_view text) {
    const std::string strText(text);
    return QCoreApplication::translate(kMessageContext, strText.c_str());
}

QString TranslatedMessage(const CMessage& message) {
    QStringList args;
    for (const std::string& arg : message.Args())
        args.append(QStringFromCoreText(arg));
    return FillQForm(TranslatedCoreText(message.Form()), args);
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
