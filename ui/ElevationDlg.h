// "Set Elevation": the elevation of the first track segment, 1 to 61.
#pragma once

#include "platform/MessageBox.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// An up-down control for a buddy edit box: steps the number in the box within a range,
// without wrapping, from its two arrows or the arrow keys in the box.
class CSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(QWidget* pParent = nullptr);

    void SetBuddy(QLineEdit* pBuddy);
    void SetRange(int nLower, int nUpper);
    void SetPos(int nPos);
    void Step(int nDelta);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QLineEdit* m_pBuddy = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};

class CElevationDlg : public QDialog {
    Q_OBJECT
public:
    // Validation messages go to messages, owned by this dialog while it shows.
    CElevationDlg(CMessageBox& messages, QWidget* pParent = nullptr);

    // Shows m_nElevation; on OK it holds the value entered.
    int DoModal();

    CSpinButtonCtrl* m_ctlSpin;
    int m_nElevation = 0;

public slots:
    void accept() override;

private:
    void OnInitDialog();

    CMessageBox& m_messages;
    QLineEdit* m_pEdit;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
