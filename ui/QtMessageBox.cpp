/*
 * Puts the core's messages on screen as modal Qt boxes. Show builds a new box for each call and
 * returns once the user has closed it; ShowOwnedMessage picks the parent for a single message.
 */
#include "ui/QtMessageBox.h"

#include <QMessageBox>

namespace {

QString FromLocal(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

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

void CQtMessageBox::Show(std::string_view caption, std::string_view text, MessageIcon icon) {
    // m_pOwner is a QPointer, so an owner already destroyed reads as null and the box opens
    // without a parent.
    QMessageBox box(IconOf(icon), FromLocal(caption), FromLocal(text), QMessageBox::Ok,
                    m_pOwner.data());
    box.setObjectName("CQtMessageBox");
    box.exec();
}

void ShowOwnedMessage(CMessageBox& messages, QWidget* pOwner, std::string_view caption,
                      std::string_view text, MessageIcon icon) {
    // A temporary box carries pOwner, so the owner stored in messages stays as it was.
    if (dynamic_cast<CQtMessageBox*>(&messages) != nullptr) {
        CQtMessageBox owned(pOwner);
        owned.Show(caption, text, icon);
    } else {
        messages.Show(caption, text, icon);
    }
}
