#include "ui/ProfileDock.h"

#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "platform/SaveFile.h"
#include "profile/ProfileSvg.h"
#include "ui/KorvaneView.h"
#include "ui/QtMessageBox.h"
#include "ui/StringTable.h"
#include "ui/TrackListModel.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QListView>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <cstring>
#include <new>

namespace {

const QString kSettingsVisible = QStringLiteral("Profile/Visible");
const QString kSettingsArea = QStringLiteral("Profile/Area");
const QString kSettingsFloating = QStringLiteral("Profile/Floating");
const QString kSettingsGeometry = QStringLiteral("Profile/Geometry");

const QString kSvgFilter = LoadString(IDS_PROFILE_SVG_FILTER);
const QString kPngFilter = LoadString(IDS_PROFILE_PNG_FILTER);

bool IsDockArea(int nArea) {
    return nArea == Qt::LeftDockWidgetArea || nArea == Qt::RightDockWidgetArea ||
           nArea == Qt::TopDockWidgetArea || nArea == Qt::BottomDockWidgetArea;
}

std::string PathOf(const QString& str) {
    return QFile::encodeName(str).toStdString();
}

} // namespace

CProfileDock::CProfileDock(QMainWindow* pFrame, bool bUseSettings)
    : QDockWidget(LoadString(IDS_PROFILE_TITLE), pFrame), m_pFrame(pFrame),
      m_pPanel(new CProfilePanel(this)), m_pFigures(new CProfileFigures(this)),
      m_bUseSettings(bUseSettings) {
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

    // Its item's texts are the frame's, which shows it in the View menu.
    QAction* pToggle = toggleViewAction();

    m_pSavePicture = new QAction(LoadString(IDS_PROFILE_SAVE_PICTURE), this);
    m_pSavePicture->setObjectName(QStringLiteral("ID_PROFILE_SAVE_PICTURE"));
    m_pSavePicture->setEnabled(false);
    connect(m_pSavePicture, &QAction::triggered, this, &CProfileDock::OnSavePicture);
    m_pPanel->addAction(m_pSavePicture);
    m_pPanel->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_pPanel, &CProfilePanel::lineClicked, this, &CProfileDock::OnLineClicked);

    pFrame->addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
    RestoreSettings();

    // The item follows the panel, also when the panel first shows with the frame: only a
    // change from the state last settled is the person's.
    connect(pToggle, &QAction::toggled, this, [this](bool bShown) {
        if (m_bRestoring || bShown == m_bSettledVisible)
            return;
        m_bSettledVisible = bShown;
        if (bShown)
            OnShownByUser();
        SaveSettings();
    });
    connect(this, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        if (IsDockArea(area))
            m_area = area;
        if (!m_bRestoring)
            SaveSettings();
    });
    connect(this, &QDockWidget::topLevelChanged, this, [this] {
        if (!m_bRestoring)
            SaveSettings();
    });
    pFrame->installEventFilter(this);
}

void CProfileDock::SetView(CKorvaneView* pView) {
    m_pView = pView;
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

void CProfileDock::OnListSelectionChanged() {
    if (m_pView == nullptr)
        return;
    const QModelIndexList rows = m_pView->m_ctlTrackList->selectionModel()->selectedIndexes();
    const int nLine = rows.isEmpty() ? -1 : rows.constFirst().row();
    const bool bKnown = nLine >= 0 && nLine < m_pPanel->GetProfile().GetLineCount();
    m_pPanel->SetMarkedLine(bKnown ? nLine : -1);
}

// Turned on while docked, the panel takes its room from the form; where the form would get
// less than its own size, the frame grows by the panel instead, as far as the screen allows.
void CProfileDock::OnShownByUser() {
    if (isFloating() || m_pView == nullptr ||
        (m_pFrame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QSize form = m_pView->FormSize();
    const QSize view = m_pView->size();
    const int nSeparator =
        style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    const QSize panel = sizeHint() + QSize(nSeparator, nSeparator);
    QSize grow;
    if (m_area == Qt::TopDockWidgetArea || m_area == Qt::BottomDockWidgetArea)
        grow.setHeight(std::max(0, form.height() - (view.height() - panel.height())));
    else
        grow.setWidth(std::max(0, form.width() - (view.width() - panel.width())));
    if (grow.isNull())
        return;
    QSize size = m_pFrame->size() + grow;
    if (const QScreen* pScreen = m_pFrame->screen())
        size = size.boundedTo(pScreen->availableSize());
    m_pFrame->resize(size.expandedTo(m_pFrame->size()));
}

void CProfileDock::RestoreSettings() {
    if (!m_bUseSettings)
        return;
    m_bRestoring = true;
    const QSettings settings;
    const int nArea = settings.value(kSettingsArea, int(Qt::BottomDockWidgetArea)).toInt();
    if (IsDockArea(nArea) && nArea != Qt::BottomDockWidgetArea) {
        m_area = static_cast<Qt::DockWidgetArea>(nArea);
        m_pFrame->addDockWidget(m_area, this);
    }
    const bool bVisible = settings.value(kSettingsVisible, false).toBool();
    m_bSettledVisible = bVisible;
    if (settings.value(kSettingsFloating, false).toBool()) {
        setFloating(true);
        restoreGeometry(settings.value(kSettingsGeometry).toByteArray());
        // A floating panel is a window of its own: it shows once the frame does.
        m_bShowWithFrame = bVisible;
    } else {
        setVisible(bVisible);
    }
    m_bRestoring = false;
}

void CProfileDock::SaveSettings() {
    if (!m_bUseSettings)
        return;
    QSettings settings;
    settings.setValue(kSettingsVisible, !isHidden());
    settings.setValue(kSettingsArea, int(m_area));
    settings.setValue(kSettingsFloating, isFloating());
    if (isFloating())
        settings.setValue(kSettingsGeometry, saveGeometry());
}

bool CProfileDock::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pFrame) {
        if (pEvent->type() == QEvent::Show && m_bShowWithFrame) {
            m_bShowWithFrame = false;
            m_bRestoring = true;
            show();
            m_bRestoring = false;
        } else if (pEvent->type() == QEvent::Close && isFloating()) {
            SaveSettings(); // where the floating panel was moved to
        }
    }
    return QDockWidget::eventFilter(pWatched, pEvent);
}

void CProfileDock::OnSavePicture() {
    if (!m_pPanel->GetProfile().HasSegments())
        return;
    QFileDialog dlg(window(), LoadString(IDS_PROFILE_SAVE_CAPTION));
    dlg.setObjectName(QStringLiteral("IDD_SAVE_PICTURE"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters({kSvgFilter, kPngFilter});
    dlg.setDefaultSuffix(QStringLiteral("svg"));
    connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& strFilter) {
        dlg.setDefaultSuffix(strFilter == kPngFilter ? QStringLiteral("png")
                                                     : QStringLiteral("svg"));
    });
    const QFileInfo design(QFile::decodeName(m_pView->GetDocument().GetPathName().c_str()));
    QString strName = QFile::decodeName(m_strTitle.c_str());
    if (strName.endsWith(QStringLiteral(".td4"), Qt::CaseInsensitive))
        strName.chop(4);
    if (!m_pView->GetDocument().GetPathName().empty())
        dlg.setDirectory(design.path());
    dlg.selectFile(strName + QStringLiteral(".svg"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;

    const QString strPath = dlg.selectedFiles().constFirst();
    QString strError;
    if (SavePicture(strPath, strError))
        return;
    const std::string strText =
        LoadString(IDS_PROFILE_SAVE_FAILED).arg(strPath, strError).toLocal8Bit().toStdString();
    ShowOwnedMessage(m_pView->GetDocument().GetMessageBox(), window(), kAppTitle, strText,
                     MessageIcon::exclamation);
}

bool CProfileDock::SavePicture(const QString& strPath, QString& strError) {
    std::string bytes;
    if (strPath.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        bytes = ProfileSvg(m_pPanel->GetProfile(), m_strTitle);
    } else {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(m_pPanel->RenderImage())) {
            strError = writer.errorString();
            return false;
        }
        bytes.assign(png.constData(), static_cast<std::size_t>(png.size()));
    }

    // The same safe write as an export: never into the open design, under any name, and
    // an existing file keeps its bytes until the picture is whole.
    std::vector<FILE_IDENTITY> keep;
    if (m_pView != nullptr && !m_pView->GetDocument().GetPathName().empty()) {
        keep.push_back(m_pView->GetDocument().GetFileIdentity());
        keep.push_back(IdentityOfPath(m_pView->GetDocument().GetPathName()));
    }
    CSaveFile file;
    CSaveFile::Status status = file.Open(PathOf(strPath), std::move(keep), CStdioFile::typeBinary);
    int nOsError = 0;
    if (status == CSaveFile::ok) {
        try {
            file.GetFile().WriteString(bytes);
            status = file.Commit();
        } catch (const CFileException& e) {
            status = CSaveFile::cannotWrite;
            nOsError = e.m_lOsError;
        }
    }
    if (status == CSaveFile::ok)
        return true;
    if (status == CSaveFile::refused)
        strError = LoadString(IDS_PROFILE_OPEN_DESIGN);
    else
        strError =
            QString::fromLocal8Bit(std::strerror(nOsError != 0 ? nOsError : file.m_nOsError));
    file.Abort();
    return false;
}
