// The application: start-up, the one document, the frame and its view, the commands that
// belong to the application, and the recent-file list.
#pragma once

#include "app/CommandLine.h"
#include "app/DocumentWatcher.h"
#include "app/RecentFileList.h"
#include "document/KorvaneDoc.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>

class CKorvaneView;
class CMainFrame;
class CQtMessageBox;

// Exit status when the program ends at start-up: the named file could not be opened, or
// a print was asked for, which this program cannot do.
inline constexpr int kExitOpenFailed = 1;
inline constexpr int kExitNoPrinting = 2;

class CKorvaneApp : public QObject {
    Q_OBJECT

public:
    // pMessages receives the document's and the open sequence's messages; null shows them in
    // message boxes owned by the main frame.
    explicit CKorvaneApp(CMessageBox* pMessages = nullptr);
    ~CKorvaneApp() override;

    // Start-up: settings and recent files, the document, frame and view, the shell
    // registration, then the command line. Returns false when the program is to end at
    // once, with m_nExitCode saying how.
    bool InitInstance(const CCommandLineInfo& cmdInfo);
    // Writes the recent-file list back; returns the exit status.
    int ExitInstance();
    // The message loop, then ExitInstance.
    int Run();

    // The open sequence of every path that arrives: the core reads the file, the caption,
    // the recent-file list and the view follow. False when the file did not open. The file
    // is watched from then on and read again when it changes on disk.
    bool OpenDocumentFile(const std::string& strPathName);

    // Shows the designs of a folder in the collection panel, and offers the folder again at
    // the next Open Folder.
    void OpenFolder(const std::string& strFolder);
    // A path from the command line or a later start: a folder goes to the collection, any
    // other path is opened as a design. False when a design did not open.
    bool OpenPath(const std::string& strPathName);

    void OnFileNew();
    void OnFileOpen();
    void OnFileOpenFolder();
    void OnAppAbout();
    // Help > Manual: the HTML manual in the person's browser, or a message that says why not.
    void OnHelpManual();
    void OnOpenRecentFile(int nIndex);
    void OnDropFiles(const QStringList& paths);
    // A later start's file, or none: the window comes to the front and opens it as File
    // Open would.
    void OnShellOpen(const std::string& strPathName);

    CKorvaneDoc& GetDocument() { return m_doc; }

signals:
    // Help > Manual is over: the browser took the manual, or the person was told why not.
    void manualEnded();

public:
    CMainFrame* m_pMainWnd = nullptr; // owned by m_pFrame
    CKorvaneView* m_pView = nullptr;  // a child of the frame
    CRecentFileList m_recentFileList;
    int m_nNumPreviewPages = 0;
    int m_nExitCode = 0;
    // The package's documentation folder: the manual and the example designs.
    QString m_strDocFolder;

private:
    void LoadStdProfileSettings();
    // Where File Open starts.
    QString OpenDialogFolder() const;
    // Writes the recent-file list into the settings, as soon as it changes and again at the
    // end, so that a program ended by a signal or by the session's end loses nothing.
    void SaveStdProfileSettings();
    bool ProcessShellCommand(const CCommandLineInfo& cmdInfo);
    // The frame's size, place and state from the settings, before anything opens.
    void RestoreFramePlace();
    void RestoreCollection();
    // Shows the folder the collection showed last; false when there is none any more.
    bool OpenLastFolder();
    // The caption and the form follow the document; bInitialUpdate also lets the form
    // shrink the frame to its size, as after an open.
    void OnDocumentChanged(bool bInitialUpdate);
    // The open file has changed on disk: read it again as File Open would, once no modal
    // window is in the way.
    void OnDocumentFileChanged(const QString& strPathName);

    std::unique_ptr<CQtMessageBox> m_pOwnMessages;
    CMessageBox& m_messages;
    CReopenMessages m_docMessages; // the document's, quiet about a failure already shown
    CKorvaneDoc m_doc;
    CDocumentWatcher m_watcher;
    bool m_bReopening = false;
    QString m_strLastFolder; // of the file last chosen in File Open, this session
    std::unique_ptr<CMainFrame> m_pFrame;
};

// Names under which settings are kept: the organization and the application title.
void SetApplicationNames();

// The whole program: main() calls this.
int KorvaneMain(int argc, char* argv[]);
