// Export: the file dialog as it opens, the bytes written against the command-line lister,
// the refusals, a full disk, the launch and Cancel.
#include "UiTestSupport.h"

#include "bridge/PathText.h"
#include "support/ExampleDesigns.h"
#include "ui/ExportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include <sys/stat.h>

namespace {

// How a person answers the export dialog.
struct Answer {
    QString strPath;       // typed into the file name box; empty to take the proposal
    bool bTick = false;    // tick "Launch file after creation"
    bool bUntick = false;  // and untick it again
    bool bCancel = false;  // Esc instead of Enter
    bool bReplace = false; // answer Yes when asked to replace an existing file
};

// What the dialog showed when it opened.
struct Seen {
    bool bShown = false;
    QString strTitle;
    QString strProposed;
    QStringList filters;
    QString strSuffix;
    // Starts as true, so the check for an unticked box cannot pass on a value that was never
    // filled in.
    bool bTicked = true;
    bool bBoxBelow = false;
};

// Only arms the answer, so it must be called before OnFileExport, which blocks until the dialog
// closes. The answer is copied into the callback but seen is held by reference, so it has to
// outlive the dialog.
void AnswerExport(const Answer& answer, Seen& seen) {
    WhenShown<CExportDlg>([answer, &seen](CExportDlg* pDlg) {
        QLineEdit* pName = pDlg->findChild<QLineEdit*>("fileNameEdit");
        auto* pBox = pDlg->findChild<QCheckBox*>("IDC_LAUNCH");
        auto* pTypes = pDlg->findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(pName && pBox && pTypes);
        seen.bShown = true;
        seen.strTitle = pDlg->windowTitle();
        seen.strProposed = pName->text();
        seen.filters = pDlg->nameFilters();
        seen.strSuffix = pDlg->defaultSuffix();
        seen.bTicked = pBox->isChecked();
        // Both positions are mapped to the dialog because y() alone counts from each widget's own
        // parent.
        seen.bBoxBelow =
            pBox->mapTo(pDlg, QPoint(0, 0)).y() > pTypes->mapTo(pDlg, QPoint(0, 0)).y();

        // The name box has the focus as it has for a person, so typing selects only the file
        // named, not every folder along its path.
        pDlg->activateWindow();
        // If the window never becomes active the lambda returns here, and WhenShown closes the
        // dialog so that OnFileExport can return.
        QVERIFY(QTest::qWaitForWindowActive(pDlg));
        pName->setFocus();
        if (!answer.strPath.isEmpty()) {
            pName->selectAll();
            QTest::keyClick(pName, Qt::Key_Delete);
            QTest::keyClicks(pName, answer.strPath);
        }
        if (answer.bTick)
            QTest::mouseClick(pBox, Qt::LeftButton);
        if (answer.bUntick)
            QTest::mouseClick(pBox, Qt::LeftButton);
        // Clicking the box can move the focus away from the name.
        pName->setFocus();
        // An open completion popup could take the key that is meant to close the dialog.
        if (pName->completer() && pName->completer()->popup())
            pName->completer()->popup()->hide();
        // Armed before Return is sent, because the question opens during that key press and holds
        // it until answered.
        if (answer.bReplace) {
            WhenShown<QMessageBox>(
                [](QMessageBox* pQuestion) { pQuestion->button(QMessageBox::Yes)->click(); });
        }
        QTest::keyClick(pName, answer.bCancel ? Qt::Key_Escape : Qt::Key_Return);
    });
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A design whose export is far longer than the file's write buffer.
td4::Design LongDesign() {
    std::vector<td4::Segment> segments;
    for (int i = 0; i < 2000; ++i)
        segments.push_back({static_cast<std::uint8_t>(i % 2 ? 0x10 : 0x11), 0x80});
    return Track(segments);
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void dialogAsItOpens();
    void proposedName_data();
    void proposedName();
    void bytesEqualTheListersOutput();
    void replacesAFileOnlyAfterAsking();
    void neverWritesOverTheDesign_data();
    void neverWritesOverTheDesign();
    void refusesDesignNamesAndFifos_data();
    void refusesDesignNamesAndFifos();
    void fullDisk_data();
    void fullDisk();
    void launchOnlyWhenTicked_data();
    void launchOnlyWhenTicked();
    void launchThatFailsSaysWhy_data();
    void launchThatFailsSaysWhy();
    void permissions_data();
    void permissions();
    void cancelWritesNothing();
    void allFilesListsNamesWithoutADot();
};

void ExportTest::dialogAsItOpens() {
    ViewFixture f;
    f.Open(examples::kUnnamedHeaderBytes);
    const QString strBase = Q(f.dir.File("Line"));
    // The first pass creates Line.txt, so the second is asked whether to replace it and needs
    // bReplace.
    for (int pass = 0; pass < 2; ++pass) {
        Seen seen;
        // The name without an extension gets the default one.
        AnswerExport({.strPath = strBase, .bTick = true, .bReplace = pass > 0}, seen);
        f.pView->OnFileExport();
        QVERIFY(seen.bShown);
        QCOMPARE(seen.strTitle, QString("Export Track List"));
        QCOMPARE(seen.strProposed, QString("Line"));
        QCOMPARE(seen.filters, QStringList({"Text Files (*.txt)", "All Files (*)"}));
        QCOMPARE(seen.strSuffix, QString("txt"));
        // Unticked in every new dialog, also after an export that launched its file.
        QVERIFY(!seen.bTicked);
        QVERIFY(seen.bBoxBelow);
    }
    // Both passes tick the box, so each adds one launch.
    QCOMPARE(f.launched.size(), 2u);
    QCOMPARE(f.launched[0], QUrl::fromLocalFile(strBase + ".txt"));
    QVERIFY(ReadText(f.dir.File("Line.txt")).starts_with("Filename:\tLine.td4\r\n"));
    QVERIFY(f.viewMessages.shown.empty());
}

// Only a final .td4 is dropped, in upper, lower or mixed case. One extension goes at most, so
// Line.txt.td4 becomes Line.txt, and a foreign one such as .bin stays.
void ExportTest::proposedName_data() {
    QTest::addColumn<QString>("strFile");
    QTest::addColumn<QString>("strProposed");
    QTest::newRow("extension") << "Line.td4"
                               << "Line";
    QTest::newRow("upper case") << "LOOP.TD4"
                                << "LOOP";
    QTest::newRow("mixed case") << "Loop.Td4"
                                << "Loop";
    QTest::newRow("two extensions") << "Line.txt.td4"
                                    << "Line.txt";
    QTest::newRow("another extension") << "Line.bin"
                                       << "Line.bin";
}

void ExportTest::proposedName() {
    QFETCH(QString, strFile);
    QFETCH(QString, strProposed);
    ViewFixture f;
    f.Open(examples::kUnnamedHeaderBytes, strFile.toStdString());
    Seen seen;
    // Only the proposal matters here: the empty path leaves the name box as it opened, and Esc
    // ends the dialog without writing a file.
    AnswerExport({.strPath = QString(), .bCancel = true}, seen);
    f.pView->OnFileExport();
    QCOMPARE(seen.strProposed, strProposed);
}

void ExportTest::bytesEqualTheListersOutput() {
    const std::string strSample =
        qEnvironmentVariable("KORVANE_SAMPLES").toStdString() + "/small-coaster.td4";
    ViewFixture f;
    // The sample is a file that already exists, so it is opened in place and the view is then
    // updated by hand.
    QCOMPARE(OnOpenDocument(f.doc, strSample), OpenResult::opened);
    f.pView->OnInitialUpdate();
    // Must match the -e 10 given to the lister below, or the elevations in the two listings would
    // differ.
    f.pView->m_nStartElevation = 10;
    const std::string strOut = f.dir.File("export.txt");
    Seen seen;
    AnswerExport({.strPath = Q(strOut)}, seen);
    f.pView->OnFileExport();
    QVERIFY(seen.bShown);

    const std::string strCli = f.dir.File("cli.txt");
    QProcess lister;
    lister.start(KORVANE_LIST_PATH, {"-e", "10", "-o", Q(strCli), Q(strSample)});
    // The time limit makes a lister that hangs fail the test instead of blocking it.
    QVERIFY2(lister.waitForFinished(10000), "korvane-list did not end within 10 s");
    QCOMPARE(lister.exitCode(), 0);
    // ReadBytes gives an empty vector for a missing file, so without this check two missing
    // outputs would compare as equal.
    QVERIFY(!ReadBytes(strCli).empty());
    QVERIFY(ReadBytes(strOut) == ReadBytes(strCli));
    QVERIFY(f.viewMessages.shown.empty());
    QVERIFY(f.docMessages.shown.empty());
}

void ExportTest::replacesAFileOnlyAfterAsking() {
    ViewFixture f;
    f.Open(examples::kUnnamedHeaderBytes);
    // Far longer than the new listing, so old bytes would remain at the end if the file were
    // overwritten without being cut short.
    const std::string strOut = f.dir.Write("old.txt", td4::Bytes(100000, 'x'));
    Seen seen;
    AnswerExport({.strPath = Q(strOut), .bReplace = true}, seen);
    f.pView->OnFileExport();
    const std::string strText = ReadText(strOut);
    QVERIFY(strText.starts_with("Filename:\tLine.td4\r\n"));
    QVERIFY(strText.ends_with("0004\t\t\t (1)\r\n"));
    // The listing contains no x of its own, so any that is found comes from the old file.
    QVERIFY(strText.find('x') == std::string::npos);
}

void ExportTest::neverWritesOverTheDesign_data() {
    QTest::addColumn<bool>("bLink");
    QTest::newRow("the design's own path") << false;
    QTest::newRow("a link to the design") << true;
}

void ExportTest::neverWritesOverTheDesign() {
    QFETCH(bool, bLink);
    ViewFixture f;
    const std::string strDesign = f.Open(examples::kUnnamedHeaderBytes, "Line.txt");
    const td4::Bytes before = ReadBytes(strDesign);
    std::string strChosen = strDesign;
    if (bLink) {
        strChosen = f.dir.File("alias.txt");
        if (!MakeSymlink(strDesign, strChosen))
            QSKIP("A Windows program makes no links");
    }
    Seen seen;
    AnswerExport({.strPath = Q(strChosen), .bTick = true, .bReplace = true}, seen);
    f.pView->OnFileExport();
    QVERIFY(seen.bShown);
    QCOMPARE(f.viewMessages.shown.size(), 1u);
    QCOMPARE(f.viewMessages.shown[0].caption, std::string("Vyx Track Korvane"));
    QCOMPARE(f.viewMessages.shown[0].text, std::string("Error creating output file"));
    QCOMPARE(f.viewMessages.shown[0].icon, MessageIcon::information);
    QVERIFY(ReadBytes(strDesign) == before);
    QVERIFY(f.launched.empty());
}

void ExportTest::refusesDesignNamesAndFifos_data() {
    QTest::addColumn<QString>("strName");
    QTest::addColumn<bool>("bDesignName");
    QTest::newRow("another design") << "other.td4" << true;
    QTest::newRow("a new design's name") << "New.TD4" << true;
    QTest::newRow("a link to another design") << "link.txt" << true;
    QTest::newRow("a FIFO") << "fifo.txt" << false;
}

// Another design, or a FIFO that no one reads: a message at once, and nothing written.
void ExportTest::refusesDesignNamesAndFifos() {
    QFETCH(QString, strName);
    QFETCH(bool, bDesignName);
    ViewFixture f;
    f.Open(examples::kUnnamedHeaderBytes);
    const std::string strOther = f.dir.Write("other.td4", {'o'});
#ifdef Q_OS_WIN
    if (strName == "link.txt" || strName == "fifo.txt")
        QSKIP("Windows has no FIFOs, and a Windows program makes no links");
#else
    std::filesystem::create_symlink("other.td4", f.dir.File("link.txt"));
    QCOMPARE(::mkfifo(f.dir.File("fifo.txt").c_str(), 0600), 0);
#endif
    const std::string strChosen = f.dir.File(strName.toStdString());
    Seen seen;
    AnswerExport({.strPath = Q(strChosen), .bReplace = strName != "New.TD4"}, seen);
    f.pView->OnFileExport();
    QVERIFY(seen.bShown);
    QCOMPARE(f.viewMessages.shown.size(), 1u);
    QCOMPARE(f.viewMessages.shown[0].caption, std::string("Vyx Track Korvane"));
    if (bDesignName) {
        // As the program keeps a path: on Windows with the system's separators.
        const std::string strKept = FullPathName(strChosen);
        QCOMPARE(f.viewMessages.shown[0].text, strKept + ": will not write over a track design");
        QCOMPARE(f.viewMessages.shown[0].message.Args(), std::vector{strKept});
        QCOMPARE(f.viewMessages.shown[0].icon, MessageIcon::exclamation);
    } else {
        QCOMPARE(f.viewMessages.shown[0].text,
                 std::string("Error creating output file: Not a regular file"));
    }
    QCOMPARE(ReadText(strOther), std::string("o"));
    QVERIFY(!std::filesystem::exists(f.dir.File("New.TD4")));
}

void ExportTest::fullDisk_data() {
    QTest::addColumn<bool>("bLong");
    QTest::addColumn<QString>("strCaption");
    QTest::addColumn<QString>("strMessage"); // %1: the path
    QTest::addColumn<int>("nIcon");
    QTest::addColumn<int>("nLaunches");
    // A short text is still buffered when the file closes; closing finds the disk full
    // and nothing is launched.
    QTest::newRow("on closing") << false << "Vyx Track Korvane"
                                << "Disk full while accessing %1." << int(MessageIcon::stop) << 0;
    // A long one fails while the listing is written: the listing reports it, and a listing
    // that is not complete is not launched.
    QTest::newRow("while writing")
        << true << "Track Korvane"
        << "Error writing output file" << int(MessageIcon::information) << 0;
}

void ExportTest::fullDisk() {
    QFETCH(bool, bLong);
    QFETCH(QString, strCaption);
    QFETCH(QString, strMessage);
    QFETCH(int, nIcon);
    QFETCH(int, nLaunches);
#ifdef Q_OS_WIN
    QSKIP("Windows has no device that is always full, as /dev/full is");
#endif
    ViewFixture f;
    f.Open(bLong ? LongDesign() : examples::kUnnamedHeaderBytes);
    const std::string strFull = f.dir.File("full.txt");
    std::filesystem::create_symlink("/dev/full", strFull);
    Seen seen;
    AnswerExport({.strPath = Q(strFull), .bTick = true, .bReplace = true}, seen);
    f.pView->OnFileExport();
    QVERIFY(seen.bShown);

    std::vector<RecordingMessageBox::Message> shown = f.viewMessages.shown;
    shown.insert(shown.end(), f.docMessages.shown.begin(), f.docMessages.shown.end());
    QCOMPARE(shown.size(), 1u);
    QCOMPARE(Q(shown[0].caption), strCaption);
    QCOMPARE(Q(shown[0].text), strMessage.arg(Q(strFull)));
    QCOMPARE(int(shown[0].icon), nIcon);
    QCOMPARE(int(f.launched.size()), nLaunches);
}

void ExportTest::launchOnlyWhenTicked_data() {
    QTest::addColumn<bool>("bTick");
    QTest::addColumn<bool>("bUntick");
    QTest::addColumn<bool>("bLaunch");
    QTest::newRow("unticked") << false << false << false;
    QTest::newRow("ticked") << true << false << true;
    QTest::newRow("ticked, then unticked") << true << true << false;
}

void ExportTest::launchOnlyWhenTicked() {
    QFETCH(bool, bTick);
    QFETCH(bool, bUntick);
    QFETCH(bool, bLaunch);
    ViewFixture f;
    f.Open(examples::kUnnamedHeaderBytes);
    const std::string strOut = f.dir.File("out.txt");
    Seen seen;
    AnswerExport({.strPath = Q(strOut), .bTick = bTick, .bUntick = bUntick}, seen);
    f.pView->OnFileExport();
    // The file is written in every row; the tick decides only whether it is launched.
    QVERIFY(std::filesystem::exists(strOut));
    QCOMPARE(f.launched.size(), bLaunch ? 1u : 0u);
    if (bLaunch)
        QCOMPARE(f.launched[0], QUrl::fromLocalFile(Q(strOut)));
}

void ExportTest::launchThatFailsSaysWhy_data() {
    QTest::addColumn<int>("nOpenerStatus"); // -1: there is no xdg-open
    QTest::addColumn<QString>("reason");    // empty: no message
    QTest::newRow("a program takes it") << 0 << QString();
    QTest::newRow("no program for text files")
        << 3 << "no program on this system is set to open it.";
    QTest::newRow("the program fails") << 4 << "no program on this system is set to open it.";
    QTest::newRow("the opener fails otherwise")
        << 1 << "the desktop's opener (xdg-open) ended with status 1.";
    QTest::newRow("no opener at all") << -1 << "no program on this system is set to open it.";
}

void ExportTest::launchThatFailsSaysWhy() {
    QFETCH(int, nOpenerStatus);
    QFETCH(QString, reason);
#ifdef Q_OS_WIN
    QSKIP("Windows hands the file to its shell, for which no test stands in as a script does "
          "for xdg-open");
#endif
    ViewFixture f;
    f.Open(examples::kUnnamedHeaderBytes);
    const std::string strOut = f.dir.File("out.txt");
    const FakeOpener opener(f.dir.File("bin"), nOpenerStatus);
    f.pView->m_fnLaunch = [&f](const QUrl& url) { f.pView->OnLaunchFile(url); };
    QSignalSpy ended(f.pView, &CKorvaneView::launchEnded);
    Seen seen;
    AnswerExport({.strPath = Q(strOut), .bTick = true}, seen);
    f.pView->OnFileExport();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
    if (nOpenerStatus >= 0)
        QCOMPARE(opener.Argument(), strOut);
    if (reason.isEmpty()) {
        QVERIFY(f.viewMessages.shown.empty());
        return;
    }
    QCOMPARE(f.viewMessages.shown.size(), std::size_t(1));
    QCOMPARE(f.viewMessages.shown[0].caption, std::string("Vyx Track Korvane"));
    QCOMPARE(Q(f.viewMessages.shown[0].text), "The track list was written to " + Q(strOut) +
                                                  ", but it could not be shown: " + reason);
}

void ExportTest::permissions_data() {
    QTest::addColumn<int>("nUmask");
    QTest::addColumn<int>("nExisting"); // the permissions of an existing file, -1 for none
    QTest::addColumn<int>("nExpected");
    // A new file gets what any new file gets, 0666 less the umask.
    QTest::newRow("umask 022") << 022 << -1 << 0644;
    // 0666 with the bits of 027 cleared is 0640: the group loses write and others lose everything.
    QTest::newRow("umask 027") << 027 << -1 << 0640;
    QTest::newRow("umask 077") << 077 << -1 << 0600;
    // A file that is replaced keeps its own, so that a private listing stays private.
    QTest::newRow("replacing a private file") << 022 << 0600 << 0600;
}

void ExportTest::permissions() {
    QFETCH(int, nUmask);
    QFETCH(int, nExisting);
    QFETCH(int, nExpected);
#ifdef Q_OS_WIN
    QSKIP("Windows files have no POSIX modes");
#endif
    ViewFixture f;
    f.Open(examples::kUnnamedHeaderBytes);
    const std::string strOut = f.dir.File("out.txt");
    if (nExisting >= 0) {
        f.dir.Write("out.txt", {'o'});
        QCOMPARE(::chmod(strOut.c_str(), static_cast<mode_t>(nExisting)), 0);
    }
    Seen seen;
    AnswerExport({.strPath = Q(strOut), .bReplace = nExisting >= 0}, seen);
    const mode_t oldMask = ::umask(static_cast<mode_t>(nUmask));
    f.pView->OnFileExport();
    ::umask(oldMask);
    QVERIFY(seen.bShown);
    struct stat st {};
    QCOMPARE(::stat(strOut.c_str(), &st), 0);
    QCOMPARE(static_cast<int>(st.st_mode & 07777), nExpected);
    QCOMPARE(ReadText(strOut), examples::kUnnamedHeaderBytesExport);
}

void ExportTest::cancelWritesNothing() {
    ViewFixture f;
    f.Open(examples::kUnnamedHeaderBytes);
    const std::string strOut = f.dir.File("out.txt");
    Seen seen;
    // The path and the tick are both set before Esc, so cancelling has to discard each of them.
    AnswerExport({.strPath = Q(strOut), .bTick = true, .bCancel = true}, seen);
    f.pView->OnFileExport();
    QVERIFY(seen.bShown);
    QVERIFY(!std::filesystem::exists(strOut));
    QVERIFY(f.launched.empty());
    QVERIFY(f.viewMessages.shown.empty());
    // Without anything to export the command does nothing at all.
    ViewFixture empty;
    // No answer is armed, so a dialog opening here would leave the test waiting; returning at once
    // is part of what is tested.
    empty.pView->OnFileExport();
    QVERIFY(empty.viewMessages.shown.empty());
}

void ExportTest::allFilesListsNamesWithoutADot() {
    TempDir dir;
    dir.Write("Line.txt", {'x'});
    dir.Write("Line.td4", {'x'});
    dir.Write("README", {'x'});
    CExportDlg dlg("Line");
    dlg.setDirectory(Q(dir.path().string()));
    // Shown without exec, so the test goes on and can change the filter while the dialog is open.
    dlg.show();
    // The first filter is *.txt, so one name out of the three is expected.
    QCOMPARE(ListedFiles(&dlg, 1), QStringList({"Line.txt"}));
    // Entry 1 is "All Files (*)". The folder is listed again after the change, so ListedFiles
    // waits for three names.
    dlg.selectNameFilter(dlg.nameFilters().value(1));
    // The order is that of the sorting in ListedFiles, which ignores case: td4 comes before txt,
    // and README last.
    QCOMPARE(ListedFiles(&dlg, 3), QStringList({"Line.td4", "Line.txt", "README"}));
}

// Qt's file dialog saves its state in the user's settings; the private home made by this macro
// keeps that away from the person's own.
KORVANE_QT_TEST_MAIN(ExportTest)
#include "ExportTest.moc"
