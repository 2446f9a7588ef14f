#include "ui/QtMessageBox.h"

#include "bridge/CoreMessage.h"
#include "bridge/PathText.h"
#include "platform/File.h"
#include "ui/StringTable.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::information:
        return QMessageBox::Information;
    case MessageIcon::exclamation:
        return QMessageBox::Warning;
    case MessageIcon::stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::Information;
}

} // namespace

CQtMessageBox::CQtMessageBox(QWidget* pOwner) : m_pOwner(pOwner) {}

void CQtMessageBox::SetOwner(QWidget* pOwner) {
    m_pOwner = pOwner;
}

int CQtMessageBox::CaptionWidth(const QString& strCaption, const QFont& font) {
    // Window managers set captions in a bold face, often a little larger than the dialog's,
    // and put an icon and up to three buttons of about the bar's height beside it.
    QFont title(font);
    title.setBold(true);
    const QFontMetrics metrics(title);
    const int cyBar = metrics.height() + 10;
    return metrics.horizontalAdvance(strCaption) * 6 / 5 + 4 * cyBar + 24;
}

void CQtMessageBox::ShowBox(std::string_view caption, const QString& strText, MessageIcon icon,
                            const QString& strInformative) {
    QMessageBox box(IconOf(icon), TranslatedCoreText(caption), strText, QMessageBox::Ok,
                    m_pOwner.data());
    box.setObjectName("CQtMessageBox");
    if (!strInformative.isEmpty())
        box.setInformativeText(strInformative);
    // A box sizes itself to its text, which can be shorter than its caption: a strut across
    // its grid keeps it wide enough for the whole caption.
    if (auto* pGrid = qobject_cast<QGridLayout*>(box.layout()))
        pGrid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle(), box.font()), 0,
                                       QSizePolicy::Minimum, QSizePolicy::Fixed),
                       pGrid->rowCount(), 0, 1, pGrid->columnCount());
    box.exec();
}

void CQtMessageBox::Show(std::string_view caption, const CMessage& message, MessageIcon icon) {
    ShowBox(caption, TranslatedMessage(message), icon, QString());
}

void CQtMessageBox::ShowAboutFile(std::string_view caption, const CMessage& message,
                                  MessageIcon icon, std::string_view strPath, int nOsError) {
    QString strInformative = LoadString(IDS_MESSAGE_FILE).arg(ShownPath(strPath));
    if (nOsError != 0)
        strInformative +=
            QLatin1Char('\n') +
            LoadString(IDS_MESSAGE_REASON).arg(QStringFromCoreText(SystemErrorText(nOsError)));
    ShowBox(caption, TranslatedMessage(message), icon, strInformative);
}

void ShowOwnedMessage(CMessageBox& messages, QWidget* pOwner, std::string_view caption,
                      const CMessage& message, MessageIcon icon) {
    CQtMessageBox owned(pOwner);
    CMessageBox& shown = dynamic_cast<CQtMessageBox*>(&messages) != nullptr ? owned : messages;
    shown.Show(caption, message, icon);
}

void ShowOwnedMessage(CMessageBox& messages, QWidget* pOwner, std::string_view caption,
                      const QString& strText, MessageIcon icon) {
    ShowOwnedMessage(messages, pOwner, caption, TextMessage(CoreTextFromQString(strText)), icon);
}
