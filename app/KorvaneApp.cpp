#include "app/KorvaneApp.h"

#include "KorvaneVersion.h"
#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/PathText.h"
#include "app/Resource.h"
#include "app/ShellRegistration.h"
#include "app/SingleInstance.h"
#include "app/UserFile.h"
#include "app/View.h"
#include "document/OpenDocument.h"
#include "ui/FileFilters.h"
#include "ui/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QSettings>

#include <cstdio>

namespace {

constexpr char kRegistryKey[] = "Local AppWizard-Generated Applications";
constexpr char kProgramName[] = "korvane";

// A line for the terminal, as the bytes it was made of.
void PrintError(const std::string& strText) {
    std::fwrite(strText.data(), 1, strText.size(), stderr);
}

// The commands that end the program before any window: answered on the terminal.
int RunWithoutWindow(const CCommandLineInfo& cmdInfo) {
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::ShowHelp:
        std::fputs(CommandLineHelpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CCommandLineInfo::ShowVersion:
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    case CCommandLineInfo::BadCommandLine:
        PrintError(FormatStrings(IDS_CMDLINE_BAD,
                                 {kProgramName, cmdInfo.m_strError.toLocal8Bit().constData()}));
        return 1;
    case CCommandLineInfo::FileDDE:
        // Started by the shell to answer open requests, which arrive here as new starts
        // with the file's path: there is nothing to wait for.
        RegisterShellFileTypes(QCoreApplication::applicationFilePath());
        return 0;
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        return 0;
    default:
        return 0;
    }
}

} // namespace

void SetApplicationNames() {
    Q_INIT_RESOURCE(korvane);
    QCoreApplication::setOrganizationName(QLatin1String(kRegistryKey));
    QCoreApplication::setApplicationName(LoadString(AFX_IDS_APP_TITLE));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION_TEXT));
}

CKorvaneApp::CKorvaneApp(CMessageBox* pMessages)
    : m_recentFileList(kMaxRecentFiles, QStringLiteral("Recent File List"),
                       QStringLiteral("File%1")),
      m_pOwnMessages(pMessages ? nullptr : std::make_unique<CQtMessageBox>()),
      m_messages(pMessages ? *pMessages : *m_pOwnMessages), m_docMessages(m_messages),
      m_doc(m_docMessages) {
    SetApplicationNames();
}

CKorvaneApp::~CKorvaneApp() {
    if (m_pOwnMessages)
        m_pOwnMessages->SetOwner(nullptr);
}

bool CKorvaneApp::InitInstance(const CCommandLineInfo& cmdInfo) {
    if (cmdInfo.RunsWithoutWindow()) {
        m_nExitCode = RunWithoutWindow(cmdInfo);
        return false;
    }
    LoadStdProfileSettings();

    QApplication::setWindowIcon(CMainFrame::AppIcon());
    m_pFrame = std::make_unique<CMainFrame>();
    m_pMainWnd = m_pFrame.get();
    if (m_pOwnMessages)
        m_pOwnMessages->SetOwner(m_pMainWnd);
    m_pView = new CKorvaneView(m_doc, m_messages, m_pMainWnd);
    m_pMainWnd->SetRecentFileList(&m_recentFileList);
    m_pMainWnd->SetView(m_pView);

    connect(m_pMainWnd->GetAction(ID_FILE_NEW), &QAction::triggered, this, &CKorvaneApp::OnFileNew);
    connect(m_pMainWnd->GetAction(ID_FILE_OPEN), &QAction::triggered, this,
            &CKorvaneApp::OnFileOpen);
    connect(m_pMainWnd->GetAction(ID_APP_ABOUT), &QAction::triggered, this,
            &CKorvaneApp::OnAppAbout);
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        connect(m_pMainWnd->GetAction(ID_FILE_MRU_FILE1 + i), &QAction::triggered, this,
                [this, i] { OnOpenRecentFile(i); });
    }
    connect(m_pMainWnd, &CMainFrame::filesDropped, this, &CKorvaneApp::OnDropFiles);
    connect(&m_watcher, &CDocumentWatcher::fileChanged, this, &CKorvaneApp::OnDocumentFileChanged);

    // Registration problems are never reported: the program works without it.
    RegisterShellFileTypes(QCoreApplication::applicationFilePath());

    if (!ProcessShellCommand(cmdInfo))
        return false;

    m_pMainWnd->show();
    m_pMainWnd->setAcceptDrops(true);
    return true;
}

void CKorvaneApp::LoadStdProfileSettings() {
    if (!CanUseSettingsFiles())
        return;
    QSettings settings;
    m_recentFileList.ReadList(settings);
    m_nNumPreviewPages = settings.value(QStringLiteral("Settings/PreviewPages"), 0).toInt();
}

bool CKorvaneApp::ProcessShellCommand(const CCommandLineInfo& cmdInfo) {
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return true;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(cmdInfo.m_strFileName)) {
            m_nExitCode = kExitOpenFailed;
            return false;
        }
        return true;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        if (!OpenDocumentFile(cmdInfo.m_strFileName)) {
            m_nExitCode = kExitOpenFailed;
            return false;
        }
        if (cmdInfo.m_strPrinterName.isEmpty())
            PrintError(FormatStrings(IDS_NOTHING_PRINTED, {kProgramName, cmdInfo.m_strFileName}));
        else
            PrintError(FormatStrings(IDS_NOTHING_SENT,
                                     {kProgramName, cmdInfo.m_strFileName,
                                      cmdInfo.m_strPrinterName.toLocal8Bit().constData()}));
        m_nExitCode = kExitNoPrinting;
        return false;
    default:
        m_nExitCode = RunWithoutWindow(cmdInfo);
        return false;
    }
}

int CKorvaneApp::ExitInstance() {
    if (m_pMainWnd != nullptr && CanUseSettingsFiles()) {
        QSettings settings;
        m_recentFileList.WriteList(settings);
        settings.sync();
    }
    return m_nExitCode;
}

int CKorvaneApp::Run() {
    QApplication::exec();
    return ExitInstance();
}

bool CKorvaneApp::OpenDocumentFile(const std::string& strPathName) {
    const std::string strFull = FullPathName(strPathName);
    const QString strWatched = QStringFromPath(strFull);
    const FILE_STAMP stamp = FILE_STAMP::Of(strWatched);
    switch (OnOpenDocument(m_doc, strFull)) {
    case OpenResult::opened:
        m_recentFileList.Add(strWatched);
        m_docMessages.Forget();
        m_watcher.Watch(strWatched, stamp);
        OnDocumentChanged(true);
        return true;
    case OpenResult::failed:
        // The document is empty and untitled now; the form keeps what it showed. A file that
        // failed as it changed is still the one the form shows: it is watched on.
        if (m_bReopening)
            m_watcher.Watch(strWatched, stamp);
        else
            m_watcher.Stop();
        OnDocumentChanged(false);
        return false;
    case OpenResult::cannotOpen:
        if (m_bReopening)
            m_watcher.Watch(strWatched, stamp);
        break;
    }
    return false;
}

void CKorvaneApp::OnDocumentFileChanged(const QString& strPathName) {
    // Not under a dialog or a message box, which may belong to a read under way.
    if (m_bReopening || QApplication::activeModalWidget() != nullptr) {
        m_watcher.Postpone();
        return;
    }
    m_bReopening = true;
    m_docMessages.SetReopening(true);
    OpenDocumentFile(PathFromQString(strPathName));
    m_docMessages.SetReopening(false);
    m_bReopening = false;
}

void CKorvaneApp::OnDocumentChanged(bool bRefillView) {
    m_pMainWnd->OnUpdateFrameTitle(QStringFromPath(m_doc.GetTitle()));
    // The form's refill brings the commands up to date; without one the frame does it.
    if (bRefillView)
        m_pView->OnInitialUpdate();
    else
        m_pMainWnd->UpdateCommandUI();
}

void CKorvaneApp::OnFileNew() {
    m_doc.OnNewDocument();
    OnDocumentChanged(true);
}

void CKorvaneApp::OnFileOpen() {
    QFileDialog dlg(m_pMainWnd, LoadString(IDS_OPEN_CAPTION));
    dlg.setObjectName(QStringLiteral("IDD_FILEOPEN"));
    // Qt's own dialog, whose filters match names in any letter case.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({GetDocString(DocStringIndex::filterName), AllFilesFilter()});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    OpenDocumentFile(PathFromQString(dlg.selectedFiles().constFirst()));
}

void CKorvaneApp::OnAppAbout() {
    CAboutDlg dlg(m_pMainWnd);
    dlg.exec();
}

void CKorvaneApp::OnOpenRecentFile(int nIndex) {
    if (nIndex < 0 || nIndex >= m_recentFileList.GetCount())
        return;
    const QString strPathName = m_recentFileList[nIndex];
    if (!OpenDocumentFile(PathFromQString(strPathName))) {
        m_recentFileList.Remove(strPathName);
        m_pMainWnd->UpdateCommandUI();
    }
}

void CKorvaneApp::OnDropFiles(const QStringList& paths) {
    for (const QString& strPath : paths)
        OpenDocumentFile(PathFromQString(strPath));
}

void CKorvaneApp::OnShellOpen(const std::string& strPathName) {
    RaiseWindow(m_pMainWnd);
    if (!strPathName.empty())
        OpenDocumentFile(strPathName);
}

int KorvaneMain(int argc, char* argv[]) {
    const CCommandLineInfo cmdInfo = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    SetApplicationNames();
    if (cmdInfo.RunsWithoutWindow()) {
        QCoreApplication app(argc, argv);
        return RunWithoutWindow(cmdInfo);
    }
    QApplication app(argc, argv);
    // The desktop entry that names this program, for the desktop's task list and icons.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane"));

    // One window for the session: a start with a file, or none, goes to the program that
    // is running, if there is one.
    CSingleInstance instance(cmdInfo.m_strDisplayName);
    CSingleInstance::Start start = CSingleInstance::Start::alone;
    if (cmdInfo.HandsOverToRunningProgram()) {
        start = instance.Begin(cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen
                                   ? FullPathName(cmdInfo.m_strFileName)
                                   : std::string());
        if (start == CSingleInstance::Start::handedOver)
            return 0;
        if (start == CSingleInstance::Start::alone && !instance.m_strMessage.isEmpty())
            PrintError(
                FormatStrings(IDS_TAKES_NO_HANDOVER,
                              {kProgramName, instance.m_strMessage.toLocal8Bit().constData()}));
    }

    CKorvaneApp theApp;
    if (!theApp.InitInstance(cmdInfo))
        return theApp.ExitInstance();
    if (start == CSingleInstance::Start::first) {
        if (instance.Listen())
            QObject::connect(&instance, &CSingleInstance::openRequested, &theApp,
                             &CKorvaneApp::OnShellOpen);
        else
            PrintError(
                FormatStrings(IDS_NO_LATER_STARTS,
                              {kProgramName, instance.m_strMessage.toLocal8Bit().constData()}));
    }
    return theApp.Run();
}
