#include "ui/ProfileDock.h"

#include "bridge/CoreMessage.h"
#include "bridge/PathText.h"
#include "bridge/PngImage.h"
#include "listing/ExportTrackList.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "profile/ProfileSvg.h"
#include "ui/DockPlace.h"
#include "ui/KorvaneView.h"
#include "ui/QtMessageBox.h"
#include "ui/StringTable.h"
#include "ui/TrackListModel.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListView>
#include <QMainWindow>
#include <QVBoxLayout>

#include <new>

CProfileDock::CProfileDock(QMainWindow* pFrame, bool bUseSettings)
    : QDockWidget(LoadString(IDS_PROFILE_TITLE), pFrame), m_pPanel(new CProfilePanel(this)),
      m_pFigures(new CProfileFigures(this)) {
    setObjectName(QStringLiteral("IDW_PROFILE"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    // The chart takes what room there is; the figures keep the rows they need under it.
    auto* pContent = new QWidget(this);
    pContent->setObjectName(QStringLiteral("IDC_PROFILE_CONTENT"));
    auto* pColumn = new QVBoxLayout(pContent);
    pColumn->setContentsMargins(0, 0, 0, 0);
    pColumn->setSpacing(0);
    pColumn->addWidget(m_pPanel, 1);
    pColumn->addWidget(m_pFigures, 0);
    setWidget(pContent);

    m_pSavePicture = new QAction(LoadString(IDS_PROFILE_SAVE_PICTURE), this);
    m_pSavePicture->setObjectName(QStringLiteral("ID_PROFILE_SAVE_PICTURE"));
    m_pSavePicture->setEnabled(false);
    connect(m_pSavePicture, &QAction::triggered, this, &CProfileDock::OnSavePicture);
    m_pPanel->addAction(m_pSavePicture);
    m_pPanel->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_pPanel, &CProfilePanel::lineClicked, this, &CProfileDock::OnLineClicked);

    m_pPlace = new CDockPlace(this, pFrame, QStringLiteral("Profile"), Qt::BottomDockWidgetArea,
                              bUseSettings);
}

void CProfileDock::SetView(CKorvaneView* pView) {
    m_pView = pView;
    m_pPlace->SetView(pView);
    connect(pView, &CKorvaneView::documentChanged, this, &CProfileDock::Refresh);
    connect(pView->m_ctlTrackList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CProfileDock::OnListSelectionChanged);
    m_pPanel->m_fnLineText = [pView](int nLine) {
        const CTrackListModel& model = pView->GetTrackListModel();
        return model.data(model.index(nLine, 0)).toString();
    };
    Refresh();
}

void CProfileDock::Refresh() {
    if (m_pView == nullptr)
        return;
    const CKorvaneDoc& doc = m_pView->GetDocument();
    try {
        m_pPanel->SetProfile(CElevationProfile(doc, m_pView->m_nStartElevation));
    } catch (const std::bad_alloc&) {
        m_pPanel->SetProfile(CElevationProfile());
    }
    m_pFigures->SetProfile(m_pPanel->GetProfile());
    m_strTitle = std::string(FileNameOfPath(doc.GetPathName()));
    m_pSavePicture->setEnabled(m_pPanel->GetProfile().HasSegments());
    OnListSelectionChanged();
}

// A profile line has the same number as its row in the list. The panel is not marked here: making
// the row current selects it, and OnListSelectionChanged does the marking.
void CProfileDock::OnLineClicked(int nLine) {
    if (m_pView == nullptr)
        return;
    QListView* pList = m_pView->m_ctlTrackList;
    const QModelIndex index = pList->model()->index(nLine, 0);
    if (!index.isValid())
        return;
    pList->setCurrentIndex(index);
    pList->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// The list allows a single selection, so the first index is the whole choice. With 12 lines in the
// profile, rows 0 to 11 are marked; row 12 or no selection gives -1, which clears the mark.
void CProfileDock::OnListSelectionChanged() {
    if (m_pView == nullptr)
        return;
    const QModelIndexList rows = m_pView->m_ctlTrackList->selectionModel()->selectedIndexes();
    const int nLine = rows.isEmpty() ? -1 : rows.constFirst().row();
    const bool bKnown = nLine >= 0 && nLine < m_pPanel->GetProfile().GetLineCount();
    m_pPanel->SetMarkedLine(bKnown ? nLine : -1);
}

void CProfileDock::OnSavePicture() {
    if (!m_pPanel->GetProfile().HasSegments())
        return;
    QFileDialog dlg(window(), LoadString(IDS_PROFILE_SAVE_CAPTION));
    dlg.setObjectName(QStringLiteral("IDD_SAVE_PICTURE"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    const QString strPngFilter = LoadString(IDS_PROFILE_PNG_FILTER);
    dlg.setNameFilters({LoadString(IDS_PROFILE_SVG_FILTER), strPngFilter});
    dlg.setDefaultSuffix(QStringLiteral("svg"));
    connect(&dlg, &QFileDialog::filterSelected, &dlg,
            [&dlg, strPngFilter](const QString& strFilter) {
                dlg.setDefaultSuffix(strFilter == strPngFilter ? QStringLiteral("png")
                                                               : QStringLiteral("svg"));
            });
    const QFileInfo design(QStringFromPath(m_pView->GetDocument().GetPathName()));
    const QString strName = QStringFromPath(WithoutDesignExtension(m_strTitle));
    if (!m_pView->GetDocument().GetPathName().empty())
        dlg.setDirectory(design.path());
    dlg.selectFile(strName + QStringLiteral(".svg"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;

    const QString strPath = dlg.selectedFiles().constFirst();
    QString strError;
    if (SavePicture(strPath, strError))
        return;
    ShowOwnedMessage(m_pView->GetDocument().GetMessageBox(), window(), kAppTitle,
                     LoadString(IDS_PROFILE_SAVE_FAILED).arg(ShownPath(strPath), strError),
                     MessageIcon::exclamation);
}

bool CProfileDock::SavePicture(const QString& strPath, QString& strError) {
    std::string bytes;
    if (strPath.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        bytes = ProfileSvg(m_pPanel->GetProfile(), m_strTitle);
    } else if (!EncodePng(m_pPanel->RenderImage(), bytes, strError)) {
        return false;
    }

    // The same safe write as an export: never into the open design, under any name, nor
    // over any design, and an existing file keeps its bytes until the picture is whole.
    const ExportContent picture = [&bytes](CStdioFile& file, int& nOsError) {
        try {
            file.WriteString(bytes);
        } catch (const CFileException& e) {
            nOsError = e.m_lOsError;
            return FillResult::writeFailed;
        }
        return FillResult::filled;
    };
    EXPORT_OPTIONS options;
    options.nType = CStdioFile::typeBinary;
    const ExportResult result =
        ExportToFile(m_pView->GetDocument(), PathFromQString(strPath), picture, options, nullptr);
    switch (result.outcome) {
    case ExportOutcome::exported:
        return true;
    case ExportOutcome::refused:
        strError = LoadString(IDS_PROFILE_OPEN_DESIGN);
        break;
    case ExportOutcome::designName:
        strError = TranslatedMessage(CMessage(MessageId::willNotWriteOverDesign));
        break;
    case ExportOutcome::notAFile:
        strError = TranslatedMessage(CMessage(MessageId::notRegularFile));
        break;
    default:
        strError = QStringFromSystemError(result.nOsError);
        break;
    }
    if (!result.strKeptFileMovedTo.empty())
        strError += QStringLiteral("; ") +
                    TranslatedMessage({MessageId::keptFileMoved, {result.strKeptFileMovedTo}});
    return false;
}
