/*
 * Sets up Qt's own save dialog for the text export and adds a check box to it. The box's toggled
 * signal keeps m_bLaunch in step, so a caller can read the plain flag after the dialog closes.
 */
#include "ui/ExportDlg.h"

#include "ui/FileFilters.h"

#include <QGridLayout>
#include <QStringList>

CExportDlg::CExportDlg(const QString& strFileName, QWidget* pParent)
    : QFileDialog(pParent), m_btnLaunch(new QCheckBox(LoadString(IDS_EXPORT_LAUNCH), this)) {
    setObjectName("CExportDlg");
    // Only Qt's own dialog can carry the extra check box.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(LoadString(IDS_EXPORT_CAPTION));
    setNameFilters({LoadString(IDS_EXPORT_FILTER), AllFilesFilter()});
    setDefaultSuffix(QStringLiteral("txt"));
    if (!strFileName.isEmpty())
        selectFile(strFileName);

    // The box goes into a new last row across the grid of Qt's dialog. The cast guards against a
    // layout of another kind.
    m_btnLaunch->setObjectName("IDC_LAUNCH");
    m_btnLaunch->setChecked(false);
    if (auto* pGrid = qobject_cast<QGridLayout*>(layout()))
        pGrid->addWidget(m_btnLaunch, pGrid->rowCount(), 0, 1, pGrid->columnCount(), Qt::AlignLeft);
    connect(m_btnLaunch, &QCheckBox::toggled, this, &CExportDlg::OnLaunch);
}

QString CExportDlg::GetPathName() const {
    // The list can be empty, and front() would then be undefined; the result is an empty string.
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

void CExportDlg::OnLaunch() {
    m_bLaunch = m_btnLaunch->isChecked();
}
