// The core's message box on the desktop: a modal Qt message box with one OK button.
#pragma once

#include "platform/MessageBox.h"

#include <QPointer>
#include <QWidget>

class CQtMessageBox : public CMessageBox {
public:
    explicit CQtMessageBox(QWidget* pOwner = nullptr);
    void SetOwner(QWidget* pOwner);
    // The texts are bytes of the system's encoding (a path may be any bytes).
    void Show(std::string_view caption, std::string_view text, MessageIcon icon) override;
    // The same, with the file's name and the system's reason as the box's informative text.
    void ShowAboutFile(std::string_view caption, std::string_view text, MessageIcon icon,
                       std::string_view strPath, int nOsError) override;
    // The text in the window's language, translated by its form around the file's name.
    void ShowNamingFile(std::string_view caption, std::string_view text, MessageIcon icon,
                        std::string_view strName) override;

    // The width a box needs for the whole of its caption in the title bar, with the window
    // buttons beside it.
    static int CaptionWidth(const QString& strCaption, const QFont& font);

private:
    void ShowBox(std::string_view caption, const QString& strText, MessageIcon icon,
                 const QString& strInformative);

    QPointer<QWidget> m_pOwner;
};

// Shows a message through messages; when that is the desktop's message box, the box is
// owned by pOwner (a dialog's messages belong to the dialog). A text that names a file gives
// the name as strName (see CMessageBox::ShowNamingFile).
void ShowOwnedMessage(CMessageBox& messages, QWidget* pOwner, std::string_view caption,
                      std::string_view text, MessageIcon icon, std::string_view strName = {});

// The messages of one command of the core, each shown as ShowOwnedMessage shows it.
class COwnedMessageBox : public CMessageBox {
public:
    COwnedMessageBox(CMessageBox& messages, QWidget* pOwner)
        : m_messages(messages), m_pOwner(pOwner) {}
    void Show(std::string_view caption, std::string_view text, MessageIcon icon) override {
        ShowOwnedMessage(m_messages, m_pOwner, caption, text, icon);
    }
    void ShowNamingFile(std::string_view caption, std::string_view text, MessageIcon icon,
                        std::string_view strName) override {
        ShowOwnedMessage(m_messages, m_pOwner, caption, text, icon, strName);
    }
    std::string FileNameInText(std::string_view strPath) const override {
        return m_messages.FileNameInText(strPath);
    }

private:
    CMessageBox& m_messages;
    QWidget* m_pOwner;
};
