// The file dialog of Export, with the "Launch file after creation" box below its own
// controls.
#pragma once

#include <QCheckBox>
#include <QFileDialog>
#include <QString>
#include <QWidget>

class CExportDlg : public QFileDialog {
    Q_OBJECT
public:
    // strFileName is the proposed name; empty for none.
    CExportDlg(const QString& strFileName, QWidget* pParent = nullptr);

    // The chosen file, with the default extension added to a name without one.
    QString GetPathName() const;

    bool m_bLaunch = false;
    QCheckBox* m_btnLaunch;

private:
    void OnLaunch();
};
