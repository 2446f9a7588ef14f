// The collection in the desktop program: Open Folder and the folder it offers again, the
// panel's View item and its place kept for the next start, a folder on the command line,
// Enter and a double click opening a row's design as File Open does, the open design's
// marked row, and Set Elevation recomputing the table.
#include "AppTestSupport.h"

#include "app/CommandLine.h"
#include "app/Resource.h"
#include "ui/CollectionDock.h"
#include "ui/ElevationDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QWindow>

#include <QProcess>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "support/RandomDesigns.h"

namespace {

constexpr int kLoadTimeout = 20000; // loads take well under a second here

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A path a test made, as Qt's file dialogs give it: "/" on Windows too.
QString InDialog(const std::string& s) {
    return QDir::fromNativeSeparators(QKept(s));
}

CCollectionDock* DockOf(CMainFrame* pFrame) {
    return pFrame->findChild<CCollectionDock*>("IDW_COLLECTION");
}

CCollectionPanel* PanelOf(CMainFrame* pFrame) {
    return DockOf(pFrame)->GetPanel();
}

void WaitLoaded(CMainFrame* pFrame) {
    QTRY_VERIFY_WITH_TIMEOUT(!PanelOf(pFrame)->IsLoading(), kLoadTimeout);
}

// The table's row (as shown) of a design's path, or an invalid index.
QModelIndex ShownRow(CMainFrame* pFrame, const std::string& strPath, int nColumn = 0) {
    CCollectionPanel* pPanel = PanelOf(pFrame);
    const int nRow = pPanel->GetModel().RowOfPath(Kept(strPath));
    if (nRow < 0)
        return {};
    return pPanel->GetFilter().mapFromSource(pPanel->GetModel().index(nRow, nColumn));
}

// The paths of the marked rows.
QStringList MarkedRows(CMainFrame* pFrame) {
    QStringList marked;
    const CCollectionModel& model = PanelOf(pFrame)->GetModel();
    for (int i = 0; i < model.rowCount(); ++i) {
        if (model.index(i, 0).data(CCollectionModel::kMarkedRole).toBool())
            marked << Q(model.Row(i).strPath);
    }
    return marked;
}

// The folder the Open Folder dialog offers, and the answer: a folder to choose, or none.
struct FolderAnswer {
    QString strChoose;
    bool bShown = false;
    QString strTitle;
    QString strOffered; // the folder it is in
    QStringList selected;
};

void AnswerOpenFolder(FolderAnswer& answer) {
    WhenShown<QFileDialog>([&answer](QFileDialog* pDlg) {
        answer.bShown = true;
        answer.strTitle = pDlg->windowTitle();
        answer.strOffered = pDlg->directory().absolutePath();
        answer.selected = pDlg->selectedFiles();
        QCOMPARE(pDlg->fileMode(), QFileDialog::Directory);
        if (answer.strChoose.isEmpty()) {
            pDlg->reject();
            return;
        }
        pDlg->setDirectory(answer.strChoose);
        TypeFileName(pDlg, answer.strChoose);
        static_cast<QDialog*>(pDlg)->accept();
    });
}

} // namespace

class CollectionTest : public QObject {
    Q_OBJECT
private slots:
    void openFolderShowsItAndOffersItAgain();
    void viewItemShowsAndHidesThePanelAndIsKept();
    void openingKeepsTheFramesRoom();
    void theTablesColumnsAreKept();
    void thePanelsShareIsKept();
    void aNarrowWindowKeepsTheForm();
    void aFolderOnTheCommandLine();
    void enterAndDoubleClickOpenAsFileOpenDoes();
    void theOpenDesignsRowStaysMarked();
    void setElevationRecomputesTheTable();
    void exportTableWritesTheListersBytes();
    void exportTableOfAStoppedLoadSaysSo();
    void exportTableNeverWritesADesign();
};

void CollectionTest::openFolderShowsItAndOffersItAgain() {
    AppFixture f;
    QVERIFY(f.bStarted);
    QAction* pOpenFolder = f.Action(ID_FILE_OPEN_FOLDER);
    QCOMPARE(pOpenFolder->text(), QString("Open &Folder..."));
    QCOMPARE(pOpenFolder->shortcut(), QKeySequence("Ctrl+Shift+O"));
    QVERIFY(pOpenFolder->isEnabled());
    QVERIFY(DockOf(f.Frame())->isHidden());

    const std::filesystem::path folder = f.dir.path() / "designs";
    std::filesystem::create_directory(folder);
    f.Write("designs/a.td4", Straight(3));
    f.Write("designs/b.td4", Straight(5));
    FolderAnswer answer;
    answer.strChoose = Q(folder.string());
    AnswerOpenFolder(answer);
    pOpenFolder->trigger();
    QVERIFY(answer.bShown);
    QCOMPARE(answer.strTitle, QString("Open Folder"));
    WaitLoaded(f.Frame());
    QVERIFY(DockOf(f.Frame())->isVisible());
    QVERIFY(f.Action(ID_VIEW_COLLECTION)->isChecked());
    QCOMPARE(PanelOf(f.Frame())->GetModel().rowCount(), 2);
    QCOMPARE(PanelOf(f.Frame())->GetFolder(), Kept(folder.string()));
    // The form is as it was: no design has been opened.
    QCOMPARE(f.View()->GetDocument().GetPathName(), std::string());
    QVERIFY(f.messages.shown.empty());

    // Offered again: the dialog opens where the folder is, the folder chosen.
    FolderAnswer again;
    AnswerOpenFolder(again);
    pOpenFolder->trigger();
    QVERIFY(again.bShown);
    QCOMPARE(again.strOffered, InDialog(f.dir.path().string()));
    QVERIFY2(again.selected.contains(InDialog(folder.string())),
             qPrintable(again.selected.join(",")));

    // And after a restart.
    f.pApp->ExitInstance();
    f.pApp.reset();
    auto pApp = StartAgain(f.messages);
    QVERIFY(pApp);
    FolderAnswer next;
    AnswerOpenFolder(next);
    pApp->m_pMainWnd->GetAction(ID_FILE_OPEN_FOLDER)->trigger();
    QVERIFY(next.bShown);
    QCOMPARE(next.strOffered, InDialog(f.dir.path().string()));
    QVERIFY(next.selected.contains(InDialog(folder.string())));
}

void CollectionTest::viewItemShowsAndHidesThePanelAndIsKept() {
    TempDir folder;
    folder.Write("one.td4", td4::EncodeDesign(Straight(2)));
    {
        AppFixture f;
        CCollectionDock* pDock = DockOf(f.Frame());
        QVERIFY(pDock->isHidden());
        QCOMPARE(f.Frame()->dockWidgetArea(pDock), Qt::LeftDockWidgetArea);
        QAction* pItem = f.Action(ID_VIEW_COLLECTION);
        QCOMPARE(pItem->text(), QString("&Collection"));
        QVERIFY(pItem->isCheckable());
        QVERIFY(!pItem->isChecked());
        f.Frame()->show();
        // Turned on before any folder: the panel shows, empty.
        pItem->trigger();
        QVERIFY(pDock->isVisible());
        QCOMPARE(PanelOf(f.Frame())->GetFolder(), std::string());
        f.pApp->ExitInstance();
    }
    {
        // An empty panel takes no room at the next start.
        RecordingMessageBox messages;
        auto pApp = StartAgain(messages);
        QVERIFY(pApp);
        pApp->m_pMainWnd->show();
        QVERIFY(DockOf(pApp->m_pMainWnd)->isHidden());
        pApp->OpenFolder(folder.path().string());
        CCollectionDock* pDock = DockOf(pApp->m_pMainWnd);
        QVERIFY(pDock->isVisible());
        pApp->m_pMainWnd->addDockWidget(Qt::RightDockWidgetArea, pDock);
        pApp->ExitInstance();
    }
    {
        // Shown with a folder, it comes back with that folder, where it was.
        RecordingMessageBox messages;
        auto pApp = StartAgain(messages);
        QVERIFY(pApp);
        pApp->m_pMainWnd->show();
        CCollectionDock* pDock = DockOf(pApp->m_pMainWnd);
        QTRY_VERIFY(pDock->isVisible());
        QCOMPARE(pApp->m_pMainWnd->dockWidgetArea(pDock), Qt::RightDockWidgetArea);
        QCOMPARE(pDock->GetPanel()->GetFolder(), Kept(folder.path().string()));
        WaitLoaded(pApp->m_pMainWnd);
        QCOMPARE(pDock->GetPanel()->GetModel().rowCount(), 1);
        pApp->m_pMainWnd->UpdateCommandUI();
        QAction* pItem = pApp->m_pMainWnd->GetAction(ID_VIEW_COLLECTION);
        QVERIFY(pItem->isChecked());
        pItem->trigger();
        QVERIFY(pDock->isHidden());
        pApp->ExitInstance();
    }
    {
        RecordingMessageBox messages;
        auto pApp = StartAgain(messages);
        pApp->m_pMainWnd->show();
        CCollectionDock* pDock = DockOf(pApp->m_pMainWnd);
        QVERIFY(pDock->isHidden());
        // Turned on, the panel shows the folder it showed last.
        pApp->m_pMainWnd->GetAction(ID_VIEW_COLLECTION)->trigger();
        QVERIFY(pDock->isVisible());
        QCOMPARE(pDock->GetPanel()->GetFolder(), Kept(folder.path().string()));
        WaitLoaded(pApp->m_pMainWnd);
    }
}

// Opening a design fits the frame to the form only while the frame shows the form alone
// at the size the program gave it; a size the person chose, or a panel beside the form,
// stays, and the segment list takes the height it is given.
void CollectionTest::openingKeepsTheFramesRoom() {
    const QSize chosen(1200, 750);
    const struct {
        const char* pszCase;
        bool bResize;
        bool bFolder;
        bool bFits;
    } cases[] = {
        {"first-run look", false, false, true},
        {"a size the person chose", true, false, false},
        {"a panel beside the form", false, true, false},
        {"both", true, true, false},
    };
    for (const auto& c : cases) {
        AppFixture f;
        const std::string big = f.Write("big.td4", Straight(200));
        f.Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Frame()));
        if (c.bResize)
            f.Frame()->resize(chosen);
        if (c.bFolder) {
            f.pApp->OpenFolder(f.dir.path().string());
            WaitLoaded(f.Frame());
        }
        QApplication::processEvents();
        const QSize before = f.Frame()->size();
        // By the table's Enter where it shows, else as File Open opens.
        if (c.bFolder) {
            QTableView* pTable = PanelOf(f.Frame())->GetTable();
            pTable->setFocus();
            pTable->setCurrentIndex(ShownRow(f.Frame(), big));
            QTest::keyClick(pTable, Qt::Key_Return);
        } else {
            QVERIFY(f.pApp->OpenDocumentFile(big));
        }
        QCOMPARE(f.View()->GetDocument().GetPathName(), Kept(big));
        QApplication::processEvents();
        if (c.bFits) {
            const QSize form = f.View()->FormSize();
            QTRY_VERIFY2(f.View()->height() <= std::max(form.height(), 1) ||
                             f.Frame()->height() == f.Frame()->minimumHeight(),
                         c.pszCase);
        } else {
            QCOMPARE(f.Frame()->size(), before);
            // The list reaches down to the form's bottom.
            const QRect rcList = f.View()->m_ctlTrackList->geometry();
            QCOMPARE(rcList.bottom(), f.View()->height() - 3);
            if (c.bResize)
                QVERIFY2(f.View()->height() > 500, c.pszCase);
        }
    }

    // The size the person chose comes back at the next start, and an open keeps it.
    TempDir dir;
    const std::string design = dir.Write("d.td4", td4::EncodeDesign(Straight(50)));
    {
        AppFixture f;
        f.Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Frame()));
        f.Frame()->resize(chosen);
        QTRY_COMPARE(f.Frame()->size(), chosen);
        f.pApp->ExitInstance();
    }
    CCommandLineInfo cmdInfo;
    cmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
    cmdInfo.m_strFileName = design;
    RecordingMessageBox messages;
    CKorvaneApp app(&messages);
    QVERIFY(app.InitInstance(cmdInfo));
    QVERIFY(QTest::qWaitForWindowExposed(app.m_pMainWnd));
    QCOMPARE(app.m_pView->GetDocument().GetPathName(), Kept(design));
    QTRY_COMPARE(app.m_pMainWnd->size(), chosen);
    QVERIFY(app.m_pMainWnd->GetCollectionDock()->isHidden());
}

// Widths, order, hidden columns and the sort come back at the next start.
void CollectionTest::theTablesColumnsAreKept() {
    TempDir folder;
    folder.Write("a.td4", td4::EncodeDesign(Straight(2)));
    folder.Write("b.td4", td4::EncodeDesign(Straight(9)));
    int cxName = 0;
    {
        AppFixture f;
        f.pApp->OpenFolder(folder.path().string());
        WaitLoaded(f.Frame());
        QTableView* pTable = PanelOf(f.Frame())->GetTable();
        QHeaderView* pHeader = pTable->horizontalHeader();
        pTable->setColumnHidden(CCollectionModel::colVehicleType, true);
        cxName = pTable->columnWidth(CCollectionModel::colName) + 37;
        pTable->setColumnWidth(CCollectionModel::colName, cxName);
        pHeader->moveSection(pHeader->visualIndex(CCollectionModel::colSegments), 0);
        pTable->sortByColumn(CCollectionModel::colSegments, Qt::DescendingOrder);
        f.pApp->ExitInstance();
    }
    RecordingMessageBox messages;
    auto pApp = StartAgain(messages);
    QVERIFY(pApp);
    WaitLoaded(pApp->m_pMainWnd);
    QTableView* pTable = PanelOf(pApp->m_pMainWnd)->GetTable();
    QHeaderView* pHeader = pTable->horizontalHeader();
    QVERIFY(pTable->isColumnHidden(CCollectionModel::colVehicleType));
    QVERIFY(!pTable->isColumnHidden(CCollectionModel::colRideType));
    QCOMPARE(pTable->columnWidth(CCollectionModel::colName), cxName);
    QCOMPARE(pHeader->visualIndex(CCollectionModel::colSegments), 0);
    QCOMPARE(pHeader->sortIndicatorSection(), int(CCollectionModel::colSegments));
    QCOMPARE(pHeader->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(pTable->model()->index(0, CCollectionModel::colName).data().toString(),
             QString("b.td4"));
}

// At 640 pixels the collection gives way and the form stays whole.
void CollectionTest::aNarrowWindowKeepsTheForm() {
    AppFixture f;
    f.Frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.Frame()));
    for (int i = 0; i < 30; ++i)
        f.Write("design-" + std::to_string(i) + ".td4", Straight(3 + i));
    f.pApp->OpenFolder(f.dir.path().string());
    WaitLoaded(f.Frame());
    CCollectionDock* pDock = DockOf(f.Frame());
    const int cxForm = f.View()->FormSize().width();
    for (const int cx : {1280, 640, 1280}) {
        // As the window system resizes it for the person.
        f.Frame()->windowHandle()->resize(cx, 700);
        QTRY_COMPARE(f.Frame()->width(), cx);
        if (cx == 640) {
            // The panel is at its least before the form gives up any of its own width.
            QTRY_COMPARE(pDock->width(), pDock->minimumSizeHint().width());
            QVERIFY2(f.View()->width() >= cxForm * 3 / 4,
                     qPrintable(QString::number(f.View()->width())));
        } else {
            QTRY_VERIFY2(f.View()->width() >= cxForm,
                         qPrintable(QString::number(f.View()->width())));
        }
        QVERIFY(f.View()->isVisible() && pDock->isVisible());
        QVERIFY(f.View()->m_ctlTrackList->width() > 0);
    }
}

// The room the person gave the panel beside the form comes back with the frame: it is in the
// settings file as soon as the drag ends, not only once the program ends (a kill loses none).
void CollectionTest::thePanelsShareIsKept() {
    TempDir folder;
    folder.Write("a.td4", td4::EncodeDesign(Straight(2)));
    const auto share = [](CMainFrame* pFrame) {
        const double cxDock = DockOf(pFrame)->width();
        return cxDock / (cxDock + pFrame->GetActiveView()->width());
    };
    // As a later run would read the file now, without anything this one holds in memory.
    TempDir scratch;
    const auto shareOnDisk = [&scratch] {
        const QString copy = QString::fromStdString(scratch.File("copy.ini"));
        QFile::remove(copy);
        if (!QFile::copy(QSettings().fileName(), copy))
            return -1.0;
        return QSettings(copy, QSettings::IniFormat).value("Collection/Share", -1.0).toDouble();
    };
    double dShare = 0;
    {
        AppFixture f;
        f.Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Frame()));
        f.Frame()->resize(1200, 700);
        f.pApp->OpenFolder(folder.path().string());
        WaitLoaded(f.Frame());
        QApplication::processEvents();
        f.Frame()->resizeDocks({DockOf(f.Frame())}, {330}, Qt::Horizontal);
        QTRY_VERIFY(std::abs(DockOf(f.Frame())->width() - 330) < 5);
        dShare = share(f.Frame());
        QTRY_VERIFY2(std::abs(shareOnDisk() - dShare) < 0.01,
                     qPrintable(QString("%1, not %2").arg(shareOnDisk()).arg(dShare)));
        f.Frame()->close();
        f.pApp->ExitInstance();
    }
    RecordingMessageBox messages;
    auto pApp = StartAgain(messages);
    QVERIFY(pApp);
    QVERIFY(QTest::qWaitForWindowExposed(pApp->m_pMainWnd));
    QCOMPARE(pApp->m_pMainWnd->size(), QSize(1200, 700));
    QTRY_VERIFY2(std::abs(share(pApp->m_pMainWnd) - dShare) < 0.02,
                 qPrintable(QString("%1, was %2").arg(share(pApp->m_pMainWnd)).arg(dShare)));
}

void CollectionTest::aFolderOnTheCommandLine() {
    // However it is spelt: with a separator at the end as shells add, by a name that is no
    // text, through a link and "..", which the system reads after the link.
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "real" / "sub");
    struct Case {
        std::string strArgument;
        std::string strShown;
    };
    std::vector<Case> cases = {
        {(dir.path() / "real").string() + "/", (dir.path() / "real").string()},
    };
#ifndef Q_OS_WIN
    // Windows names are all text, and a Windows program makes no links.
    std::filesystem::create_directory(dir.path() / "odd \xff name");
    QVERIFY(MakeSymlink(dir.path() / "real" / "sub", dir.path() / "link"));
    const std::string real = std::filesystem::canonical(dir.path() / "real").string();
    cases.push_back(
        {(dir.path() / "odd \xff name").string(), (dir.path() / "odd \xff name").string()});
    cases.push_back({(dir.path() / "link" / "..").string(), real});
#endif
    for (const Case& c : cases) {
        qInfo() << c.strArgument.c_str();
        const std::string one = c.strShown + "/one.td4";
        {
            std::ofstream out(one, std::ios::binary);
            const td4::Bytes b = td4::EncodeDesign(Straight(2));
            out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        }
        const CCommandLineInfo cmdInfo = ParseCommandLine({"korvane", c.strArgument});
        QCOMPARE(cmdInfo.m_strFileName, c.strArgument);
        AppFixture f(cmdInfo);
        QVERIFY(f.bStarted);
        WaitLoaded(f.Frame());
        CCollectionPanel* pPanel = PanelOf(f.Frame());
        QCOMPARE(pPanel->GetFolder(), Kept(c.strShown));
        QCOMPARE(pPanel->GetModel().rowCount(), 1);
        QVERIFY(pPanel->GetModel().RowOfPath(Kept(one)) >= 0);
        QVERIFY(!DockOf(f.Frame())->isHidden());
        QVERIFY(f.messages.shown.empty());

        // And followed from there.
        const std::string two = c.strShown + "/two.td4";
        {
            std::ofstream out(two, std::ios::binary);
            const td4::Bytes b = td4::EncodeDesign(Straight(3));
            out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        }
        QTRY_VERIFY_WITH_TIMEOUT(pPanel->GetModel().RowOfPath(Kept(two)) >= 0, kLoadTimeout);
        std::filesystem::remove(one);
        std::filesystem::remove(two);
    }
}

void CollectionTest::enterAndDoubleClickOpenAsFileOpenDoes() {
    AppFixture f;
    const std::string a = f.Write("a.td4", Straight(3));
    const std::string b = f.Write("b.td4", Straight(7));
    f.pApp->OpenFolder(f.dir.path().string());
    WaitLoaded(f.Frame());
    f.Frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.Frame()));
    QTableView* pTable = PanelOf(f.Frame())->GetTable();

    // Enter on the current row.
    pTable->setFocus();
    pTable->setCurrentIndex(ShownRow(f.Frame(), b));
    QTest::keyClick(pTable, Qt::Key_Return);
    QCOMPARE(f.View()->GetDocument().GetPathName(), Kept(b));
    QCOMPARE(f.ListCount(), 7);
    QCOMPARE(f.Frame()->windowTitle(), QString("b.td4 - Vyx Track Korvane"));
    QCOMPARE(f.pApp->m_recentFileList[0], QKept(b));

    // A double click on another.
    const QModelIndex rowA = ShownRow(f.Frame(), a, CCollectionModel::colName);
    const QPoint at = pTable->visualRect(rowA).center();
    QVERIFY2(pTable->viewport()->rect().contains(at), "the row is out of sight");
    QTest::mouseClick(pTable->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(pTable->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(f.View()->GetDocument().GetPathName(), Kept(a));
    QCOMPARE(f.pApp->m_recentFileList[0], QKept(a));
    QCOMPARE(f.pApp->m_recentFileList[1], QKept(b));

    // A row whose file cannot be read: the open's own message, once, as File Open gives.
    f.WriteBytes("broken.td4", {0x05, 0x01});
    QTRY_VERIFY_WITH_TIMEOUT(ShownRow(f.Frame(), f.dir.File("broken.td4")).isValid(), kLoadTimeout);
    pTable->setCurrentIndex(ShownRow(f.Frame(), f.dir.File("broken.td4")));
    QTest::keyClick(pTable, Qt::Key_Enter);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].text, std::string("Unexpected file format."));
}

void CollectionTest::theOpenDesignsRowStaysMarked() {
    AppFixture f;
    const std::string a = f.Write("a.td4", Straight(3));
    const std::string b = f.Write("b.td4", Straight(4));
    QVERIFY(f.pApp->OpenDocumentFile(a));
    f.pApp->OpenFolder(f.dir.path().string());
    WaitLoaded(f.Frame());
    QCOMPARE(MarkedRows(f.Frame()), QStringList({QKept(a)}));
    QVERIFY(ShownRow(f.Frame(), a).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!ShownRow(f.Frame(), b).data(Qt::FontRole).value<QFont>().bold());

    // Opened by File Open, not from the table: the mark follows.
    QVERIFY(f.pApp->OpenDocumentFile(b));
    QCOMPARE(MarkedRows(f.Frame()), QStringList({QKept(b)}));
    // Sorting and filtering keep it.
    PanelOf(f.Frame())->GetTable()->sortByColumn(CCollectionModel::colName, Qt::DescendingOrder);
    QVERIFY(ShownRow(f.Frame(), b).data(CCollectionModel::kMarkedRole).toBool());
    // An empty document marks none.
    f.pApp->OnFileNew();
    QCOMPARE(MarkedRows(f.Frame()), QStringList());
}

void CollectionTest::setElevationRecomputesTheTable() {
    AppFixture f;
    td4::Design climb;
    for (int i = 0; i < 10; ++i)
        climb.segments.push_back({0x04, 0}); // up by one each
    const std::string file = f.Write("climb.td4", climb);
    f.pApp->OpenFolder(f.dir.path().string());
    WaitLoaded(f.Frame());
    const CCollectionModel& model = PanelOf(f.Frame())->GetModel();
    const auto highest = [&] {
        return model.index(model.RowOfPath(Kept(file)), CCollectionModel::colHighest)
            .data()
            .toString();
    };
    QCOMPARE(highest(), QString("11"));

    WhenShown<CElevationDlg>([](CElevationDlg* pDlg) {
        pDlg->findChild<QLineEdit*>("IDC_ELEVATION")->setText("40");
        QTest::mouseClick(pDlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    });
    f.Action(ID_EDIT_SETELEVATION)->trigger();
    QCOMPARE(f.View()->m_nStartElevation, 40);
    QTRY_COMPARE_WITH_TIMEOUT(highest(), QString("50"), kLoadTimeout);
    WaitLoaded(f.Frame());
    QCOMPARE(PanelOf(f.Frame())->GetStartElevation(), 40);
    // A folder shown next takes the same elevation.
    const std::filesystem::path other = f.dir.path() / "other";
    std::filesystem::create_directory(other);
    const std::string there = f.Write("other/c.td4", climb);
    f.pApp->OpenFolder(other.string());
    WaitLoaded(f.Frame());
    QCOMPARE(model.Row(model.RowOfPath(Kept(there))).figures.nHighest, 50);
}

void CollectionTest::exportTableWritesTheListersBytes() {
    AppFixture f;
    QAction* pExport = f.Action(ID_FILE_EXPORT_TABLE);
    QCOMPARE(pExport->text(), QString("Export &Table..."));
    QCOMPARE(pExport->shortcut(), QKeySequence("Ctrl+Shift+E"));
    QVERIFY(!pExport->isEnabled());

    const std::filesystem::path folder = f.dir.path() / "designs";
    std::filesystem::create_directory(folder);
    std::mt19937 rng(7);
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i)
        files.push_back(f.dir.Write("designs/r" + std::to_string(i) + ".td4",
                                    td4::EncodeDesign(td4::RandomDesign(rng))));
    td4::Design maze;
    maze.rideType = 20;
    files.push_back(f.Write("designs/maze.td4", maze));
    td4::Bytes mismatch = td4::EncodeDesign(Straight(4));
    mismatch.back() ^= 1;
    files.push_back(f.WriteBytes("designs/mismatch.td4", mismatch));
    files.push_back(f.WriteBytes("designs/broken.td4", {0x05, 0x01}));
    files.push_back(f.WriteBytes("designs/empty.td4", {}));
#ifdef Q_OS_WIN
    // Windows takes no '"' in a name: there the comma alone asks for quotes.
    files.push_back(f.Write("designs/a quoted, name.td4", Straight(3)));
#else
    files.push_back(f.Write("designs/a \"quoted\", name.td4", Straight(3)));
#endif
    std::sort(files.begin(), files.end());

    f.View()->m_nStartElevation = 12;
    f.View()->OnUpdate();
    f.pApp->OpenFolder(folder.string());
    WaitLoaded(f.Frame());
    QCOMPARE(PanelOf(f.Frame())->GetModel().rowCount(), int(files.size()));
    QVERIFY(pExport->isEnabled());

    // The rows shown, in the order shown: a few of them, by largest drop downwards.
    CCollectionPanel* pPanel = PanelOf(f.Frame());
    pPanel->findChild<QLineEdit*>("IDC_COLLECTION_FILTER")->setText("r1");
    pPanel->GetTable()->sortByColumn(CCollectionModel::colLargestDrop, Qt::DescendingOrder);
    const std::vector<const COLLECTION_ROW*> shown = pPanel->ShownRows();
    QCOMPARE(shown.size(), std::size_t(3)); // r1, r10, r11
    QStringList args{"--format=csv", "-e", "12"};
    for (const COLLECTION_ROW* pRow : shown)
        args << Q(pRow->strPath);

    const std::string out = f.dir.File("table.csv");
    bool bShown = false;
    QString strTitle;
    WhenShown<QFileDialog>([&](QFileDialog* pDlg) {
        bShown = true;
        strTitle = pDlg->windowTitle();
        QCOMPARE(pDlg->selectedFiles().value(0), InDialog((folder / "designs.csv").string()));
        TypeFileName(pDlg, Q(out));
        static_cast<QDialog*>(pDlg)->accept();
    });
    pExport->trigger();
    QVERIFY(bShown);
    QCOMPARE(strTitle, QString("Export Table"));
    for (const auto& message : f.messages.shown)
        QFAIL(message.text.c_str());
    QCOMPARE(f.Frame()->statusBar()->currentMessage(),
             QString("3 designs written to %1.").arg(Q(out)));

    QProcess lister;
    lister.start(KORVANE_LIST_PATH, args);
    QVERIFY2(lister.waitForFinished(20000), "korvane-list did not end within 20 s");
    const QByteArray expected = lister.readAllStandardOutput();
    QVERIFY(expected.count("\r\n") == qsizetype(shown.size()) + 1);
    const td4::Bytes written = ReadBytes(out);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(written.data()), qsizetype(written.size())),
             expected);
}

void CollectionTest::exportTableOfAStoppedLoadSaysSo() {
    AppFixture f;
    const std::filesystem::path folder = f.dir.path() / "designs";
    std::filesystem::create_directory(folder);
    std::mt19937 rng(11);
    const int nFiles = 60;
    for (int i = 0; i < nFiles; ++i)
        f.dir.Write("designs/r" + std::to_string(i) + ".td4",
                    td4::EncodeDesign(td4::RandomDesign(rng)));

    // Each load reads a few designs, then its workers wait: those of a load given up wait
    // until the next one begins, then end.
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        int nFree = 5;
        int nLoad = 0;
        bool bOpen = false;
        void Next() {
            const std::lock_guard lock(m);
            nFree = 5;
            ++nLoad;
            cv.notify_all();
        }
        void Open() {
            const std::lock_guard lock(m);
            bOpen = true;
            cv.notify_all();
        }
        ~Gate() { Open(); }
    } gate;
    CCollectionPanel* pPanel = PanelOf(f.Frame());
    pPanel->GetLoader().m_fnBeforeRead = [&gate](const std::string&) {
        std::unique_lock lock(gate.m);
        if (gate.nFree > 0) {
            --gate.nFree;
            return;
        }
        const int nLoad = gate.nLoad;
        gate.cv.wait(lock, [&] { return gate.bOpen || gate.nLoad != nLoad; });
    };
    f.pApp->OpenFolder(folder.string());
    QTRY_VERIFY_WITH_TIMEOUT(pPanel->GetModel().rowCount() >= 5, kLoadTimeout);

    // A new elevation while it loads, then Cancel.
    WhenShown<CElevationDlg>([](CElevationDlg* pDlg) {
        pDlg->findChild<QLineEdit*>("IDC_ELEVATION")->setText("12");
        QTest::mouseClick(pDlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    });
    f.Action(ID_EDIT_SETELEVATION)->trigger();
    QCOMPARE(pPanel->GetStartElevation(), 12);
    gate.Next();
    QTRY_VERIFY_WITH_TIMEOUT(pPanel->GetModel().rowCount() >= 5, kLoadTimeout);
    pPanel->Cancel();
    gate.Open();
    WaitLoaded(f.Frame());
    const int nRows = pPanel->GetModel().rowCount();
    QVERIFY(nRows >= 5 && nRows < nFiles);

    const std::string out = f.dir.File("table.csv");
    WhenShown<QFileDialog>([&](QFileDialog* pDlg) {
        TypeFileName(pDlg, Q(out));
        static_cast<QDialog*>(pDlg)->accept();
    });
    f.Action(ID_FILE_EXPORT_TABLE)->trigger();
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(Q(f.messages.shown[0].text),
             QString("The table is incomplete: its load was stopped with %1 of %2 designs read. "
                     "The file holds only the rows shown.")
                 .arg(nRows)
                 .arg(nFiles));

    // What was written is what the lister gives for those designs at the table's elevation.
    QStringList args{"--format=csv", "-e", "12"};
    for (const COLLECTION_ROW* pRow : pPanel->ShownRows())
        args << Q(pRow->strPath);
    QProcess lister;
    lister.start(KORVANE_LIST_PATH, args);
    QVERIFY(lister.waitForFinished(20000));
    const td4::Bytes written = ReadBytes(out);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(written.data()), qsizetype(written.size())),
             lister.readAllStandardOutput());
}

void CollectionTest::exportTableNeverWritesADesign() {
    AppFixture f;
    const std::string a = f.Write("a.td4", Straight(3));
    const std::string open = f.Write("open.txt", Straight(2));   // a design under another name
    const bool bLinked = MakeSymlink(a, f.dir.File("link.csv")); // none on Windows
    QVERIFY(f.pApp->OpenDocumentFile(open));
    f.pApp->OpenFolder(f.dir.path().string());
    WaitLoaded(f.Frame());
    const td4::Bytes before = ReadBytes(a);
    const td4::Bytes openBefore = ReadBytes(open);

    struct REFUSED {
        std::string strPath;
        bool bExisted;
    };
    std::vector<REFUSED> refused = {
        {a, true},                      // a design of the table
        {open, true},                   // the open design
        {f.dir.File("new.TD4"), false}, // any name of a design
    };
    if (bLinked)
        refused.push_back({f.dir.File("link.csv"), true}); // a link to a design
    for (const auto& c : refused) {
        QString strError;
        QVERIFY2(!DockOf(f.Frame())->ExportTable(c.strPath, strError), c.strPath.c_str());
        QCOMPARE(strError, QString("That is a track design, which is never written."));
        QCOMPARE(std::filesystem::exists(c.strPath), c.bExisted);
    }
    QVERIFY(ReadBytes(a) == before);
    QVERIFY(ReadBytes(open) == openBefore);

    // A failure is shown in a message box that names the file.
    QVERIFY(f.Action(ID_FILE_EXPORT_TABLE)->isEnabled());
    bool bAsked = false;
    WhenShown<QFileDialog>([&](QFileDialog* pDlg) {
        // Asked whether to replace it: yes.
        WhenShown<QMessageBox>([&bAsked](QMessageBox* pBox) {
            bAsked = true;
            pBox->button(QMessageBox::Yes)->click();
        });
        auto* pName = pDlg->findChild<QLineEdit*>("fileNameEdit");
        pName->setText(Q(a));
        pName->setFocus();
        QTest::keyClick(pName, Qt::Key_Return);
    });
    f.Action(ID_FILE_EXPORT_TABLE)->trigger();
    QVERIFY(bAsked);
    QVERIFY(ReadBytes(a) == before);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].text, "Could not write the table to " +
                                           QDir::toNativeSeparators(Q(a)).toStdString() +
                                           ".\n\nThat is a track design, which is never written.");
}

KORVANE_QT_TEST_MAIN(CollectionTest)
#include "CollectionTest.moc"
