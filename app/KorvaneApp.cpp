#include "app/KorvaneApp.h"

#include "KorvaneVersion.h"
#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/ShellRegistration.h"
#include "app/SingleInstance.h"
#include "app/UserFile.h"
#include "app/View.h"
#include "bridge/PathText.h"
#include "document/OpenDocument.h"
#include "platform/Path.h"
#include "ui/CollectionDock.h"
#include "ui/DesktopLaunch.h"
#include "ui/FileFilters.h"
#include "ui/StringTable.h"
#include "ui/Translation.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QSocketNotifier>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr char kRegistryKey[] = "Local AppWizard-Generated Applications";
constexpr char kProgramName[] = "korvane";
// The folder the collection showed last, which Open Folder offers again.
const QString kSettingsLastFolder = QStringLiteral("Collection/LastFolder");
// The frame's size, place and maximised state, as the person left them.
const QString kSettingsFrameGeometry = QStringLiteral("MainFrame/Geometry");

// A line for the terminal, as the bytes it was made of.
void PrintError(const std::string& strText) {
    std::fwrite(strText.data(), 1, strText.size(), stderr);
}

// The commands that end the program before any window: answered on the terminal.
int RunWithoutWindow(const CCommandLineInfo& cmdInfo) {
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::ShowHelp:
    case CCommandLineInfo::ShowHelpAll:
        std::fputs(CoreTextFromQString(CommandLineHelpText(cmdInfo.m_nShellCommand ==
                                                           CCommandLineInfo::ShowHelpAll))
                       .c_str(),
                   stdout);
        return 0;
    case CCommandLineInfo::ShowVersion:
        std::printf("%s %s\n", CoreTextFromQString(QCoreApplication::applicationName()).c_str(),
                    CoreTextFromQString(QCoreApplication::applicationVersion()).c_str());
        return 0;
    case CCommandLineInfo::BadCommandLine:
        PrintError(FormatStrings(IDS_CMDLINE_BAD,
                                 {kProgramName, CoreTextFromQString(cmdInfo.m_strError)}));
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

// While the window system starts: its complaints wait, and the fatal one, which Qt ends with
// an abort, becomes the one line that says there is no display and ends with status 1.
QStringList* g_pHeldMessages = nullptr;

void WindowSystemStartMessage(QtMsgType type, const QMessageLogContext&, const QString& strText) {
    if (type == QtFatalMsg) {
        PrintError(FormatStrings(IDS_NO_DISPLAY, {kProgramName}));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (g_pHeldMessages != nullptr)
        g_pHeldMessages->append(strText);
}

// Constructs the application inside app, which must outlive it; a start without any display
// to show a window on ends the program here.
void StartWindowSystem(std::optional<QApplication>& app, int& argc, char* argv[]) {
    QStringList held;
    g_pHeldMessages = &held;
    const QtMessageHandler previous = qInstallMessageHandler(WindowSystemStartMessage);
    app.emplace(argc, argv);
    qInstallMessageHandler(previous);
    g_pHeldMessages = nullptr;
    // The window system started after all: what it had to say is still worth saying.
    for (const QString& strText : held)
        std::fprintf(stderr, "%s\n", CoreTextFromQString(strText).c_str());
}

} // namespace

void SetApplicationNames() {
    Q_INIT_RESOURCE(korvane);
    // A default-constructed QSettings finds its storage by the organization and application names,
    // so both must be set before the first one is made. Changing either would leave the stored
    // recent files behind.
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
    m_strDocFolder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                     QStringLiteral(KORVANE_DOC_FROM_BIN));
}

CKorvaneApp::~CKorvaneApp() {
    // Detaches the box from the window before the members are destroyed.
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
    m_pView->SetExamplesFolder(m_strDocFolder + QStringLiteral("/examples"));
    connect(m_pView, &CKorvaneView::openRequested, this,
            [this](const QString& strPath) { OpenDocumentFile(PathFromQString(strPath)); });
    m_pMainWnd->SetRecentFileList(&m_recentFileList);
    m_pMainWnd->SetView(m_pView);

    connect(m_pMainWnd->GetAction(ID_FILE_NEW), &QAction::triggered, this, &CKorvaneApp::OnFileNew);
    connect(m_pMainWnd->GetAction(ID_FILE_OPEN), &QAction::triggered, this,
            &CKorvaneApp::OnFileOpen);
    connect(m_pMainWnd->GetAction(ID_FILE_OPEN_FOLDER), &QAction::triggered, this,
            &CKorvaneApp::OnFileOpenFolder);
    connect(m_pMainWnd->GetAction(ID_APP_ABOUT), &QAction::triggered, this,
            &CKorvaneApp::OnAppAbout);
    connect(m_pMainWnd->GetAction(ID_HELP_MANUAL), &QAction::triggered, this,
            &CKorvaneApp::OnHelpManual);
    // A row chosen in the collection opens as File Open would open it.
    connect(m_pMainWnd->GetCollectionDock()->GetPanel(), &CCollectionPanel::designActivated, this,
            [this](const std::string& strPath) { OpenDocumentFile(strPath); });
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        connect(m_pMainWnd->GetAction(ID_FILE_MRU_FILE1 + i), &QAction::triggered, this,
                [this, i] { OnOpenRecentFile(i); });
    }
    connect(m_pMainWnd, &CMainFrame::filesDropped, this, &CKorvaneApp::OnDropFiles);
    // Turned on with no folder in it, the panel shows the folder it showed last.
    connect(m_pMainWnd->GetAction(ID_VIEW_COLLECTION), &QAction::triggered, this,
            [this](bool bChecked) {
                if (bChecked && m_pMainWnd->GetCollectionDock()->GetPanel()->GetFolder().empty())
                    OpenLastFolder();
            });
    connect(&m_watcher, &CDocumentWatcher::fileChanged, this, &CKorvaneApp::OnDocumentFileChanged);
    // The session's end may come without a window being closed.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &CKorvaneApp::SaveStdProfileSettings);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &CKorvaneApp::SaveStdProfileSettings);

    // Registration problems are never reported: the program works without it.
    RegisterShellFileTypes(QCoreApplication::applicationFilePath());

    RestoreFramePlace();
    if (!ProcessShellCommand(cmdInfo))
        return false;
    RestoreCollection();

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
        if (!OpenPath(cmdInfo.m_strFileName)) {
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
            PrintError(
                FormatStrings(IDS_NOTHING_SENT, {kProgramName, cmdInfo.m_strFileName,
                                                 CoreTextFromQString(cmdInfo.m_strPrinterName)}));
        m_nExitCode = kExitNoPrinting;
        return false;
    default:
        m_nExitCode = RunWithoutWindow(cmdInfo);
        return false;
    }
}

// A frame that was never shown has no place of the person's to keep.
void CKorvaneApp::RestoreFramePlace() {
    if (!CanUseSettingsFiles())
        return;
    const QByteArray geometry = QSettings().value(kSettingsFrameGeometry).toByteArray();
    if (!geometry.isEmpty() && m_pMainWnd->restoreGeometry(geometry))
        m_pView->KeepFrameSize();
}

// The collection comes back with the folder it showed when the program ended; a panel with
// no folder to show takes no room.
void CKorvaneApp::RestoreCollection() {
    CCollectionDock* pDock = m_pMainWnd->GetCollectionDock();
    if (!pDock->GetPanel()->GetFolder().empty() || pDock->isHidden())
        return;
    if (!OpenLastFolder())
        pDock->hide();
}

bool CKorvaneApp::OpenLastFolder() {
    if (!CanUseSettingsFiles())
        return false;
    const QString strLast = QSettings().value(kSettingsLastFolder).toString();
    if (strLast.isEmpty() || !QFileInfo(strLast).isDir())
        return false;
    OpenFolder(PathFromQString(strLast));
    return true;
}

void CKorvaneApp::SaveStdProfileSettings() {
    if (m_pMainWnd != nullptr && CanUseSettingsFiles()) {
        QSettings settings;
        m_recentFileList.WriteList(settings);
        if (m_pMainWnd->m_bShownOnce)
            settings.setValue(kSettingsFrameGeometry, m_pMainWnd->saveGeometry());
        settings.sync();
    }
}

int CKorvaneApp::ExitInstance() {
    SaveStdProfileSettings();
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
        if (const QStringList before = m_recentFileList.m_arrNames;
            (m_recentFileList.Add(strWatched), m_recentFileList.m_arrNames != before))
            SaveStdProfileSettings();
        m_docMessages.Forget();
        m_watcher.Watch(strWatched, stamp);
        OnDocumentChanged(true);
        return true;
    case OpenResult::failed:
        // The document is empty and untitled now, and so is the form: nothing of the design
        // shown before stays on the screen as if it were this file's. A file that failed as
        // it changed is watched on, so that it shows again once it is whole.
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
        // The watcher keeps its old stamp, so the change is not lost: it is signalled again after
        // each settle time until no dialog is open. The flag is tested too because a message box
        // shown during a reopen runs its own event loop, in which the timer can fire.
        m_watcher.Postpone();
        return;
    }
    m_bReopening = true;
    // Both flags cover exactly this one call: one makes OpenDocumentFile keep watching after a
    // failure, the other makes the message filter remember what it has shown.
    m_docMessages.SetReopening(true);
    OpenDocumentFile(PathFromQString(strPathName));
    m_docMessages.SetReopening(false);
    m_bReopening = false;
}

void CKorvaneApp::OnDocumentChanged(bool bInitialUpdate) {
    m_pMainWnd->OnUpdateFrameTitle(ShownPath(m_doc.GetTitle()));
    // The form's refill brings the commands up to date. Only a design that opened lets the
    // form fit the frame to itself.
    if (bInitialUpdate)
        m_pView->OnInitialUpdate();
    else
        m_pView->OnUpdate();
}

void CKorvaneApp::OnFileNew() {
    m_doc.OnNewDocument();
    OnDocumentChanged(true);
}

// The desktop's own dialog where the platform has one (through the desktop portal where one
// runs), starting in the open design's folder, else in the folder last chosen, else in the
// folder of the most recent file.
QString CKorvaneApp::OpenDialogFolder() const {
    if (!m_doc.GetPathName().empty())
        return QFileInfo(QStringFromPath(m_doc.GetPathName())).absolutePath();
    if (!m_strLastFolder.isEmpty())
        return m_strLastFolder;
    if (m_recentFileList.GetCount() > 0)
        return QFileInfo(m_recentFileList[0]).absolutePath();
    return QString();
}

void CKorvaneApp::OnFileOpen() {
    QFileDialog dlg(m_pMainWnd, LoadString(IDS_OPEN_CAPTION));
    dlg.setObjectName(QStringLiteral("IDD_FILEOPEN"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({GetDocString(DocStringIndex::filterName), AllFilesFilter()});
    if (const QString strFolder = OpenDialogFolder();
        !strFolder.isEmpty() && QFileInfo(strFolder).isDir())
        dlg.setDirectory(strFolder);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString strChosen = dlg.selectedFiles().constFirst();
    m_strLastFolder = QFileInfo(strChosen).absolutePath();
    OpenDocumentFile(PathFromQString(strChosen));
}

void CKorvaneApp::OpenFolder(const std::string& strFolder) {
    std::string strFull = FullPathName(strFolder);
    // "." and "dir/" end in a separator once made full; the folder's name goes without.
    while (strFull.size() > 1 && (strFull.back() == '/' || strFull.back() == '\\'))
        strFull.pop_back();
    m_pMainWnd->GetCollectionDock()->ShowFolder(strFull);
    if (CanUseSettingsFiles()) {
        QSettings settings;
        settings.setValue(kSettingsLastFolder, SettingOfPath(QStringFromPath(strFull)));
    }
}

bool CKorvaneApp::OpenPath(const std::string& strPathName) {
    std::error_code ec;
    if (std::filesystem::is_directory(NativePath(strPathName), ec)) {
        OpenFolder(strPathName);
        return true;
    }
    return OpenDocumentFile(strPathName);
}

void CKorvaneApp::OnFileOpenFolder() {
    QFileDialog dlg(m_pMainWnd, LoadString(IDS_OPEN_FOLDER_CAPTION));
    dlg.setObjectName(QStringLiteral("IDD_OPEN_FOLDER"));
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::Directory);
    QString strLast =
        m_pMainWnd->GetCollectionDock()->GetPanel()->GetFolder().empty()
            ? QString()
            : QStringFromPath(m_pMainWnd->GetCollectionDock()->GetPanel()->GetFolder());
    if (strLast.isEmpty() && CanUseSettingsFiles())
        strLast = PathOfSetting(QSettings().value(kSettingsLastFolder));
    if (!strLast.isEmpty() && QFileInfo(strLast).isDir()) {
        const QFileInfo last(strLast);
        dlg.setDirectory(last.absolutePath());
        dlg.selectFile(last.fileName());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    OpenFolder(PathFromQString(dlg.selectedFiles().constFirst()));
}

void CKorvaneApp::OnAppAbout() {
    CAboutDlg dlg(m_pMainWnd);
    dlg.exec();
}

void CKorvaneApp::OnHelpManual() {
    const QString strManual = m_strDocFolder + QStringLiteral("/korvane.html");
    const auto tell = [this](const QString& strText) {
        m_messages.Show(kAppTitle, TextMessage(CoreTextFromQString(strText)),
                        MessageIcon::information);
    };
    if (!QFileInfo(strManual).isFile()) {
        tell(LoadString(IDS_MANUAL_MISSING).arg(QDir::toNativeSeparators(strManual)));
        emit manualEnded();
        return;
    }
    OpenWithDesktop(QUrl::fromLocalFile(strManual), this,
                    [this, tell, strManual](const QString& strReason) {
                        if (!strReason.isEmpty())
                            tell(LoadString(IDS_MANUAL_LAUNCH_FAILED)
                                     .arg(QDir::toNativeSeparators(strManual), strReason));
                        emit manualEnded();
                    });
}

void CKorvaneApp::OnOpenRecentFile(int nIndex) {
    if (nIndex < 0 || nIndex >= m_recentFileList.GetCount())
        return;
    const QString strPathName = m_recentFileList[nIndex];
    if (!OpenDocumentFile(PathFromQString(strPathName))) {
        m_recentFileList.Remove(strPathName);
        SaveStdProfileSettings();
        m_pMainWnd->UpdateCommandUI();
    }
}

void CKorvaneApp::OnDropFiles(const QStringList& paths) {
    // All paths load into the same document one after another, so when two files are dropped and
    // both open, the second is the one left showing.
    for (const QString& strPath : paths)
        OpenDocumentFile(PathFromQString(strPath));
}

void CKorvaneApp::OnShellOpen(const std::string& strPathName) {
    RaiseWindow(m_pMainWnd);
    if (!strPathName.empty())
        OpenPath(strPathName);
}

#ifdef Q_OS_UNIX
namespace {

// SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) end the program as closing
// its window does. The handler only writes a byte into a pipe; the event loop reads it.
int g_endPipe[2] = {-1, -1};

extern "C" void OnEndingSignal(int) {
    const int nSavedErrno = errno;
    const char c = 1;
    if (::write(g_endPipe[1], &c, 1) < 0) {
        // The pipe is full: an end is on its way already.
    }
    errno = nSavedErrno;
}

bool g_bEnding = false; // an ending signal came; read by the start before its event loop

void EndCleanlyOnSignals(CKorvaneApp& app) {
    if (::pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* pNotifier = new QSocketNotifier(g_endPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(pNotifier, &QSocketNotifier::activated, &app, [&app] {
        char buffer[16];
        while (::read(g_endPipe[0], buffer, sizeof buffer) > 0) {
        }
        g_bEnding = true;
        if (app.m_pMainWnd != nullptr)
            app.m_pMainWnd->close();
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int nSignal : {SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        // A signal the program was started to ignore (nohup) stays ignored.
        if (::sigaction(nSignal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(nSignal, &action, nullptr);
    }
}

} // namespace
#endif

int KorvaneMain(int argc, char* argv[]) {
    IgnoreRelativeBaseFolders();
    // The command line says which application object to make (none with a window for --help,
    // --version or a bad command line, which need no display), and translators need one.
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    CCommandLineInfo cmdInfo = ParseCommandLine(args);
    SetApplicationNames();
    if (cmdInfo.RunsWithoutWindow()) {
        QCoreApplication app(argc, argv);
        InstallTranslators(SystemLanguage());
        // The parser words what is wrong as it reads: read a bad command line once more, in
        // the language the program now speaks.
        if (cmdInfo.m_nShellCommand == CCommandLineInfo::BadCommandLine)
            cmdInfo = ParseCommandLine(args);
        return RunWithoutWindow(cmdInfo);
    }
    std::optional<QApplication> app;
    StartWindowSystem(app, argc, argv);
    InstallTranslators(SystemLanguage());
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
            PrintError(FormatStrings(IDS_TAKES_NO_HANDOVER,
                                     {kProgramName, CoreTextFromQString(instance.m_strMessage)}));
    }

    CKorvaneApp theApp;
#ifdef Q_OS_UNIX
    // From before the window: a signal while the first design opens ends the start too.
    EndCleanlyOnSignals(theApp);
#endif
    if (!theApp.InitInstance(cmdInfo))
        return theApp.ExitInstance();
#ifdef Q_OS_UNIX
    // One that a message box of the start already took: no event loop is left to end. One
    // still in the pipe ends the event loop that follows.
    if (g_bEnding)
        return theApp.ExitInstance();
#endif
    if (start == CSingleInstance::Start::first) {
        if (instance.Listen())
            QObject::connect(&instance, &CSingleInstance::openRequested, &theApp,
                             &CKorvaneApp::OnShellOpen);
        else
            PrintError(FormatStrings(IDS_NO_LATER_STARTS,
                                     {kProgramName, CoreTextFromQString(instance.m_strMessage)}));
    }
    return theApp.Run();
}
