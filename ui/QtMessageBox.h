// The core's message box on the desktop: a modal Qt message box with one OK button.
#pragma once

#include "platform/MessageBox.h"

#include <QPointer>
#include <QWidget>

class CQtMessageBox : public CMessageBox {
public:
    explicit CQtMessageBox(QWidget* pOwner = nullptr);
    void SetOwner(QWidget* pOwner);
    // The message in the window's language.
    void Show(std::string_view caption, const CMessage& message, MessageIcon icon) override;
    // The same, with the file's name and the system's reason as the box's informative text.
    void ShowAboutFile(std::string_view caption, const CMessage& message, MessageIcon icon,
                       std::string_view strPath, int nOsError) override;

    // The width a box needs for the whole of its caption in the title bar, with the window
    // buttons beside it.
    static int CaptionWidth(const QString& strCaption, const QFont& font);

private:
    void ShowBox(std::string_view caption, const QString& strText, MessageIcon icon,
                 const QString& strInformative);

    QPointer<QWidget> m_pOwner;
};

// Shows a message through messages; when that is the desktop's message box, the box is
// owned by pOwner (a dialog's messages belong to the dialog).
void ShowOwnedMessage(CMessageBox& messages, QWidget* pOwner, std::string_view caption,
                      const CMessage& message, MessageIcon icon);
// The same for a text of the window's own, already in its language.
void ShowOwnedMessage(CMessageBox& messages, QWidget* pOwner, std::string_view caption,
                      const QString& strText, MessageIcon icon);

// The messages of one command of the core, each shown as ShowOwnedMessage shows it.
class COwnedMessageBox : public CMessageBox {
public:
    COwnedMessageBox(CMessageBox& messages, QWidget* pOwner)
        : m_messages(messages), m_pOwner(pOwner) {}
    void Show(std::string_view caption, const CMessage& message, MessageIcon icon) override {
        ShowOwnedMessage(m_messages, m_pOwner, caption, message, icon);
    }
    std::string FileNameInText(std::string_view strPath) const override {
        return m_messages.FileNameInText(strPath);
    }

private:
    CMessageBox& m_messages;
    QWidget* m_pOwner;
};
