// The frame's status bar: the message pane, which shows "Ready" or the prompt of the
// command pointed at, and the Caps Lock, Num Lock and Scroll Lock panes.
#pragma once

#include <QStatusBar>
#include <QString>

class QLabel;

class CStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit CStatusBar(QWidget* pParent = nullptr);

    // Shows the prompt of the command pointed at; an empty one brings "Ready" back. While a
    // prompt shows, blank lock-key panes give it their room; a prompt that still does not
    // fit ends in "…" rather than in the middle of a word.
    void ShowPrompt(const QString& strPrompt);
    const QString& GetPrompt() const { return m_strPrompt; }
    // Shows the lock keys' state in their panes.
    void UpdateIndicators();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The prompt as it fits between the bar's left edge and the first pane it shows.
    QString FittedPrompt();

    QString m_strPrompt;
    QLabel* m_pMessagePane;
    QLabel* m_pIndicators[3] = {}; // CAP, NUM, SCRL
};
