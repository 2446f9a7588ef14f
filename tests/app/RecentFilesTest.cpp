// The recent-file list: newest first, four at most, kept in the settings between runs,
// an entry that fails to open removed, and the names the File menu shows.
#include "AppTestSupport.h"
#include "UserFileFixtures.h"

#include "app/Resource.h"
#include "bridge/PathText.h"

#include <QAction>

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Clears the whole settings first, so other values must be set after this call. The keys count
// from 1 while the list counts from 0: names[0] becomes File1.
void WriteRecentList(const QStringList& names) {
    QSettings settings;
    settings.clear();
    for (qsizetype i = 0; i < names.size(); ++i)
        settings.setValue(QString("Recent File List/File%1").arg(i + 1), names[i]);
}

} // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT
private slots:
    // The settings the tests write are the program's, whichever test runs first.
    void initTestCase() { SetApplicationNames(); }
    void newestFirstAtMostFour();
    void keptInTheSettingsBetweenRuns();
    void anEntryThatFailsToOpenIsRemoved_data();
    void anEntryThatFailsToOpenIsRemoved();
    void displayNames_data();
    void displayNames();
    void aSettingsFileOfAnotherKindIsLeftAlone_data();
    void aSettingsFileOfAnotherKindIsLeftAlone();
    void aLinkToARegularFileIsSavedThrough();
#ifdef Q_OS_UNIX
    void aNameThatIsNoTextKeepsItsBytes();
#endif
#ifdef Q_OS_WIN
    void aNameInOtherLetterCaseIsTheSameEntry();
#endif
};

namespace {

// The default name gives the program's own settings file, in a folder named after the
// organization. Passing the organization's name alone gives the file beside that folder, which
// holds for all its programs.
QString SettingsFile(const QString& name = "Local AppWizard-Generated Applications/Vyx Track "
                                           "Korvane") {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/" + name + ".conf";
}

} // namespace

void RecentFilesTest::newestFirstAtMostFour() {
    AppFixture f;
    std::vector<std::string> paths;
    for (const char* name : {"A.td4", "B.td4", "C.td4", "D.td4", "E.td4"}) {
        // Five designs for four places: each opening puts its file in front, so after E the list
        // is E, D, C, B and A has dropped out.
        paths.push_back(f.Write(name, Straight(1)));
        QVERIFY(f.pApp->OpenDocumentFile(paths.back()));
    }
    QCOMPARE(f.pApp->m_recentFileList.m_arrNames,
             QStringList({Q(paths[4]), Q(paths[3]), Q(paths[2]), Q(paths[1])}));

    // Opening a listed file again moves it to the top, once; a relative name counts as
    // its full path.
    const QString cwd = QDir::currentPath();
    // With its folder as the current one, "./C.td4" names the same file as paths[2], and the list
    // has to see that.
    QDir::setCurrent(Q(f.dir.path().string()));
    QVERIFY(f.pApp->OpenDocumentFile("./C.td4"));
    QDir::setCurrent(cwd);
    // C goes from the third place to the first, E and D each move down one, and B stays last. The
    // count is still four, so no second entry for C was made.
    QCOMPARE(f.pApp->m_recentFileList.m_arrNames,
             QStringList({Q(paths[2]), Q(paths[4]), Q(paths[3]), Q(paths[1])}));

    // The menu shows the four, numbered; choosing one opens it.
    const std::vector<QAction*> actions = f.Frame()->GetRecentFileActions();
    QStringList texts;
    for (QAction* pAction : actions) {
        QVERIFY(pAction->isVisible());
        QVERIFY(pAction->isEnabled());
        QCOMPARE(pAction->statusTip(), QString("Open this document"));
        texts << pAction->text();
    }
    // The ampersand makes the number the item's access key, so the first entry can be chosen with
    // 1 and the last with 4.
    QVERIFY(texts[0].startsWith("&1 ") && texts[0].endsWith("C.td4"));
    QVERIFY(texts[3].startsWith("&4 ") && texts[3].endsWith("B.td4"));
    // With the order C, E, D, B the third item is D, which is paths[3]. Opening it through the
    // menu also moves it to the top.
    actions[2]->trigger();
    QCOMPARE(f.Frame()->windowTitle(), QString("D.td4 - Vyx Track Korvane"));
    QCOMPARE(f.pApp->m_recentFileList[0], Q(paths[3]));
}

void RecentFilesTest::keptInTheSettingsBetweenRuns() {
    TempDir dir;
    const std::string first = dir.Write("First.td4", td4::EncodeDesign(Straight(1)));
    const std::string second = dir.Write("Second.td4", td4::EncodeDesign(Straight(2)));
    // An old list with more entries than this run will leave.
    WriteRecentList({"/old/1.td4", "/old/2.td4", "/old/3.td4", "/old/4.td4"});
    QSettings().setValue("Settings/PreviewPages", 3);
    {
        RecordingMessageBox messages;
        CKorvaneApp app(&messages);
        QVERIFY(app.InitInstance({}));
        QCOMPARE(app.m_recentFileList.GetCount(), 4);
        QCOMPARE(app.m_nNumPreviewPages, 3);
        QVERIFY(app.OpenDocumentFile(first));
        QVERIFY(app.OpenDocumentFile(second));
        // Written as soon as it changes: a program ended by a signal loses nothing.
        QCOMPARE(QSettings().value("Recent File List/File1").toString(), Q(second));
        QCOMPARE(QSettings().value("Recent File List/File2").toString(), Q(first));
        QCOMPARE(app.ExitInstance(), 0);
    }

    // The settings file is the organization's and the application's, under the
    // user's config folder.
    const QString file = QSettings().fileName();
    QVERIFY2(file.startsWith(QDir::fromNativeSeparators(qEnvironmentVariable("XDG_CONFIG_HOME")) +
                             "/Local AppWizard-Generated Applications/Vyx Track Korvane"),
             qPrintable(file));
    QSettings settings;
    settings.beginGroup("Recent File List");
    QCOMPARE(settings.childKeys(), QStringList({"File1", "File2", "File3", "File4"}));
    QCOMPARE(settings.value("File1").toString(), Q(second));
    QCOMPARE(settings.value("File2").toString(), Q(first));
    QCOMPARE(settings.value("File3").toString(), QString("/old/1.td4"));
    settings.endGroup();

    RecordingMessageBox messages;
    CKorvaneApp next(&messages);
    QVERIFY(next.InitInstance({}));
    QCOMPARE(next.m_recentFileList.m_arrNames,
             QStringList({Q(second), Q(first), "/old/1.td4", "/old/2.td4"}));
    QVERIFY(next.m_pMainWnd->GetAction(ID_FILE_MRU_FILE1)->text().endsWith("Second.td4"));
}

void RecentFilesTest::anEntryThatFailsToOpenIsRemoved_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");
    // Here the path is listed but no such file is made. In the other row the file exists and holds
    // three bytes that are not a design, so it opens but cannot be decoded.
    QTest::newRow("gone") << false << "Cannot open";
    QTest::newRow("unreadable data") << true << "Unexpected file format.";
}

void RecentFilesTest::anEntryThatFailsToOpenIsRemoved() {
    QFETCH(bool, exists);
    QFETCH(QString, message);
    TempDir dir;
    const std::string good = dir.Write("Good.td4", td4::EncodeDesign(Straight(2)));
    const std::string bad = exists ? dir.Write("Bad.td4", {1, 2, 3}) : dir.File("Bad.td4");
    // The bad file comes first, so that it is the one behind the first menu item.
    WriteRecentList({Q(bad), Q(good)});

    RecordingMessageBox messages;
    CKorvaneApp app(&messages);
    QVERIFY(app.InitInstance({}));
    app.m_pMainWnd->GetAction(ID_FILE_MRU_FILE1)->trigger();

    // Exactly one message is expected, and the count is checked before the first one is read.
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QVERIFY2(Q(messages.shown[0].text).startsWith(message), messages.shown[0].text.c_str());
    // The good entry moves up into the freed first place. The window still has its untitled
    // document, and the second menu item, now without an entry, is hidden.
    QCOMPARE(app.m_recentFileList.m_arrNames, QStringList({Q(good)}));
    QCOMPARE(app.m_pMainWnd->windowTitle(), QString("Untitled - Vyx Track Korvane"));
    QVERIFY(!app.m_pMainWnd->GetAction(ID_FILE_MRU_FILE1 + 1)->isVisible());
    app.ExitInstance();
    QSettings settings;
    settings.beginGroup("Recent File List");
    // File2 was in the settings when the run began. With one entry left it must be deleted at the
    // end, or the removed file would come back at the next start.
    QCOMPARE(settings.childKeys(), QStringList({"File1"}));

    // Once the last entry has gone, the grayed placeholder stands in for the list.
    app.m_recentFileList.Remove(0);
    // The list was changed directly and not by a command, so the menu is brought up to date by
    // hand before it is looked at.
    app.m_pMainWnd->UpdateCommandUI();
    QAction* pFirst = app.m_pMainWnd->GetAction(ID_FILE_MRU_FILE1);
    // The placeholder is the first entry's own action with another text. It must therefore stay
    // visible while it is disabled.
    QCOMPARE(pFirst->text(), QString("Recent File"));
    QVERIFY(pFirst->isVisible());
    QVERIFY(!pFirst->isEnabled());
}

void RecentFilesTest::displayNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fits") << "/tracks/Loop.td4"
                          << "/tracks/Loop.td4";
    // A slash, 20 letters, a slash and 8 characters of file name make 30, so a path exactly at the
    // limit is not shortened.
    QTest::newRow("thirty exactly") << "/abcdefghijklmnopqrst/Loop.td4"
                                    << "/abcdefghijklmnopqrst/Loop.td4";
    // "/.../2024/summer/Loop.td4" has 25 characters. Adding "/tracks" would make 32, over the
    // limit of 30, so the shortening stops at that folder.
    QTest::newRow("the last folders that fit") << "/home/someone/tracks/2024/summer/Loop.td4"
                                               << "/.../2024/summer/Loop.td4";
    // The name alone has 35 characters, over the limit, and is still shown whole. The folders are
    // dropped, but the name itself is never cut in this case.
    QTest::newRow("only the name fits") << "/x/a-very-long-name-for-one-design.td4"
                                        << "a-very-long-name-for-one-design.td4";
}

void RecentFilesTest::displayNames() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    // With the system's separators, as the program keeps a path.
    QCOMPARE(CRecentFileList::GetDisplayName(QDir::toNativeSeparators(path),
                                             CRecentFileList::kMaxDisplayLength),
             QDir::toNativeSeparators(shown));
}

void RecentFilesTest::aSettingsFileOfAnotherKindIsLeftAlone_data() {
    // Two files in seven kinds give 14 rows. The kind travels as an int and is cast back in the
    // test.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    // The program's own file, and the organization's, which the settings fall back to.
    for (const QString& file :
         {SettingsFile(), SettingsFile("Local AppWizard-Generated Applications")}) {
        for (InPlace kind :
             {InPlace::fifo, InPlace::folder, InPlace::tooLarge, InPlace::danglingLink,
              InPlace::linkToFifo, InPlace::nullNode, InPlace::linkToZeroNode}) {
            QTest::addRow("%s as %s", qPrintable(QFileInfo(file).fileName()), InPlaceName(kind))
                << file << int(kind);
        }
    }
}

void RecentFilesTest::aSettingsFileOfAnotherKindIsLeftAlone() {
    QFETCH(QString, file);
    QFETCH(int, kind);
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    Q_UNUSED(kind);
    QSKIP("Windows has no FIFOs and no device nodes, and a Windows program makes no links");
#else
    QSettings().clear();
    QFile::remove(SettingsFile());
    TempDir dir;
    const QString scratch = Q(dir.File("scratch"));
    if (!MakeInPlace(InPlace(kind), file, scratch)) {
        QVERIFY(NeedsRoot(InPlace(kind)));
        QSKIP("device nodes can only be made as root");
    }
    const QByteArray was = WhatIsAt(file);
    {
        FifoWatchdog watchdog({file, scratch + "/fifo"});
        RecordingMessageBox messages;
        CKorvaneApp app(&messages);
        QVERIFY(app.InitInstance({}));
        QVERIFY(app.m_pMainWnd->isVisible());
        QVERIFY(app.OpenDocumentFile(dir.Write("Loop.td4", td4::EncodeDesign(Straight(2)))));
        QCOMPARE(app.ExitInstance(), 0);
        QVERIFY2(!watchdog.Released(), "the settings were read from a FIFO");
        QVERIFY(messages.shown.empty());
    }
    QCOMPARE(WhatIsAt(file), was);
    QCOMPARE(WhatIsAt(scratch + "/zero"),
             QByteArray(InPlace(kind) == InPlace::linkToZeroNode ? "char 1:5" : "absent"));
    QDir(file).removeRecursively();
    QFile::remove(file);
#endif
}

void RecentFilesTest::aLinkToARegularFileIsSavedThrough() {
#ifdef Q_OS_WIN
    QSKIP("A Windows program makes no links");
#else
    // Settings kept in a folder of their own, linked from the config folder.
    TempDir dir;
    const QString target = Q(dir.File("dotfiles/korvane.conf"));
    QDir().mkpath(QFileInfo(target).path());
    QFile(target).open(QIODevice::WriteOnly);
    QFile::remove(SettingsFile());
    MakeLink(target, SettingsFile());
    {
        RecordingMessageBox messages;
        CKorvaneApp app(&messages);
        QVERIFY(app.InitInstance({}));
        QVERIFY(app.OpenDocumentFile(dir.Write("Loop.td4", td4::EncodeDesign(Straight(2)))));
        QCOMPARE(app.ExitInstance(), 0);
    }
    QCOMPARE(WhatIsAt(SettingsFile()), "link to " + QFile::encodeName(target));
    QVERIFY(WhatIsAt(target).contains("Loop.td4"));
    QFile::remove(SettingsFile());
#endif
}

#ifdef Q_OS_UNIX
// A name of bytes that are no text, from the command line to the settings and back: the
// menu shows it with U+FFFD, the list keeps the bytes, and the next run opens it.
void RecentFilesTest::aNameThatIsNoTextKeepsItsBytes() {
    TempDir dir;
    const std::string path = dir.Write("Caf\xe9 \xff.td4", td4::EncodeDesign(Straight(3)));
    {
        RecordingMessageBox messages;
        CKorvaneApp app(&messages);
        CCommandLineInfo cmdInfo;
        cmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
        cmdInfo.m_strFileName = path;
        QVERIFY(app.InitInstance(cmdInfo));
        QCOMPARE(app.m_recentFileList.GetCount(), 1);
        QCOMPARE(PathFromQString(app.m_recentFileList[0]), path);
        QVERIFY(
            app.m_pMainWnd->GetAction(ID_FILE_MRU_FILE1)->text().endsWith("Caf\ufffd \ufffd.td4"));
        QCOMPARE(app.ExitInstance(), 0);
    }
    // As a later run reads the file (this one holds what it wrote in memory).
    QSettings().sync();
    const QString copy = QString::fromStdString(dir.File("copy.ini"));
    QVERIFY(QFile::copy(QSettings().fileName(), copy));
    QCOMPARE(PathFromQString(PathOfSetting(
                 QSettings(copy, QSettings::IniFormat).value("Recent File List/File1"))),
             path);

    RecordingMessageBox messages;
    const std::unique_ptr<CKorvaneApp> pNext = StartAgain(messages);
    QVERIFY(pNext);
    QCOMPARE(PathFromQString(pNext->m_recentFileList[0]), path);
    pNext->OnFileNew();
    pNext->m_pMainWnd->GetAction(ID_FILE_MRU_FILE1)->trigger();
    QCOMPARE(pNext->GetDocument().GetPathName(), path);
    QVERIFY(messages.shown.empty());
}
#endif

#ifdef Q_OS_WIN
// Windows names one file in any letter case: the list keeps it once and forgets it by
// any spelling.
void RecentFilesTest::aNameInOtherLetterCaseIsTheSameEntry() {
    TempDir dir;
    const QString strName = Q((dir.path() / "Loop.td4").string());
    CRecentFileList list(4, "Recent File List", "File%1");
    list.Add(strName);
    list.Add(strName.toUpper());
    QCOMPARE(list.m_arrNames.size(), qsizetype(1));
    list.Remove(strName.toLower());
    QVERIFY(list.m_arrNames.isEmpty());
}
#endif

KORVANE_QT_TEST_MAIN(RecentFilesTest)
#include "RecentFilesTest.moc"
