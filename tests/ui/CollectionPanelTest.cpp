// The collection panel on real folders: its rows and figures against the command-line
// lister, sorting by value, the filter, the folder followed as it changes, Cancel, broken
// and hostile files as rows, and the small picture's red.
#include "UiTestSupport.h"

#include "bridge/PathText.h"
#include "listing/VocabularyTables.h"
#include "profile/DesignRow.h"
#include "profile/ProfileChart.h"
#include "support/RandomDesigns.h"
#include "ui/CollectionMenus.h"
#include "ui/CollectionPanel.h"
#include "ui/ProfilePanel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loads take well under a second here; the bound only keeps a fault from hanging the run.
constexpr int kLoadTimeout = 20000;
// The folder's changes show within about a second; the bound is generous for a loaded box.
constexpr int kFollowTimeout = 15000;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

td4::Design Climb(int nUp, int nSegments = 0) {
    // Type 4 climbs by one step, type 0 stays level (the listing's vocabulary).
    td4::Design design;
    design.rideType = 15;
    for (int i = 0; i < nUp; ++i)
        design.segments.push_back({0x04, 0});
    for (int i = nUp; i < nSegments; ++i)
        design.segments.push_back({0x00, 0});
    return design;
}

struct Panel {
    Panel() { panel.resize(1200, 600); }
    void Show(const std::string& folder, int nElevation = 1) {
        panel.ShowFolder(folder, nElevation);
        WaitLoaded();
    }
    void WaitLoaded() { QTRY_VERIFY_WITH_TIMEOUT(!panel.IsLoading(), kLoadTimeout); }
    int Rows() { return panel.GetModel().rowCount(); }
    // The row of a path as the test made it, in the program's spelling of it.
    const COLLECTION_ROW* Row(const std::string& path) {
        const int n = panel.GetModel().RowOfPath(FullPathName(path));
        return n < 0 ? nullptr : &panel.GetModel().Row(n);
    }
    // The names of the rows as the table shows them, top to bottom.
    QStringList Shown() {
        QStringList names;
        const CCollectionFilter& f = panel.GetFilter();
        for (int i = 0; i < f.rowCount(); ++i)
            names << f.index(i, CCollectionModel::colName).data().toString();
        return names;
    }
    QString Status() { return panel.findChild<QLabel*>("IDC_COLLECTION_STATUS")->text(); }
    CCollectionPanel panel;
};

// The lister's JSON objects of the files, by path.
std::map<std::string, QJsonObject> ListerObjects(const std::vector<std::string>& files,
                                                 int nElevation) {
    QProcess lister;
    QStringList args{"--format=json", "-e", QString::number(nElevation)};
    for (const std::string& f : files)
        args << Q(f);
    lister.start(KORVANE_LIST_PATH, args);
    std::map<std::string, QJsonObject> objects;
    if (!lister.waitForFinished(20000))
        return objects;
    for (const QByteArray& line : lister.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        objects[o["file"].toString().toStdString()] = o;
    }
    return objects;
}

// Holds every worker at its next file until released, once nFree files have gone through.
struct Gate {
    void Hold(CCollectionLoader& loader, int nFreeFiles = 0) {
        nFree = nFreeFiles;
        loader.m_fnBeforeRead = [this](const std::string&) {
            std::unique_lock lock(m);
            if (nFree > 0) {
                --nFree;
                return;
            }
            ++nWaiting;
            cv.notify_all();
            cv.wait(lock, [this] { return bOpen; });
        };
    }
    void Open() {
        const std::lock_guard lock(m);
        bOpen = true;
        cv.notify_all();
    }
    int Waiting() {
        const std::lock_guard lock(m);
        return nWaiting;
    }
    std::mutex m;
    std::condition_variable cv;
    bool bOpen = false;
    int nWaiting = 0;
    int nFree = 0;
};

int RedPixels(const QImage& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            n += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    }
    return n;
}

} // namespace

class CollectionPanelTest : public QObject {
    Q_OBJECT
private slots:
    void rowsAndFiguresAreTheListers();
    void onlyDesignNamesAndSubfoldersWhenAsked();
    void numbersSortAsNumbers_data();
    void numbersSortAsNumbers();
    void namesSortAsFileManagersSortThem();
    void filterMatchesNameAndRideType();
    void countsAreWrittenAsTheLocaleWritesNumbers();
    void rowMenuOpensTheFolderAndCopiesThePath_data();
    void rowMenuOpensTheFolderAndCopiesThePath();
    void headerMenuHidesAndShowsColumns();
    void vehicleTypesFitTheirColumn();
    void profileCellsAreNamedForScreenReaders();
    void followsAddedChangedAndRemovedFiles();
    void followsAFileWrittenInPlace();
    void aRemovedFolderEmptiesTheTable();
    void aFolderThatNeverRestsIsStillFollowed();
    void cancelStopsReading();
    void aStoppedLoadStaysStopped();
    void aRestartedLoadShowsOnlyTheNewOne();
    void aFolderChangedWhileLoadingEndsAsTheFolderIs();
    void rowsComeAndGoInRuns();
    void brokenAndHostileFilesAreRows();
    void newStartingElevationRecomputes();
    void pictureKeepsLittleAndLooksTheSame();
    void pictureIsRedExactlyWhereTheTrackLeavesTheBand_data();
    void pictureIsRedExactlyWhereTheTrackLeavesTheBand();
};

void CollectionPanelTest::rowsAndFiguresAreTheListers() {
    TempDir dir;
    std::mt19937 rng(21);
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i)
        files.push_back(
            dir.Write("r" + std::to_string(i) + ".td4", td4::EncodeDesign(td4::RandomDesign(rng))));
    td4::Bytes bad = td4::EncodeDesign(Climb(3, 5));
    bad.back() ^= 0x5a; // the trailer no longer matches
    files.push_back(dir.Write("mismatch.td4", bad));
    files.push_back(dir.Write("short.td4", {0x01, 0x02}));
    std::sort(files.begin(), files.end());

    for (int nElevation : {1, 37}) {
        Panel p;
        p.Show(dir.path().string(), nElevation);
        QCOMPARE(p.Rows(), int(files.size()));
        const auto objects = ListerObjects(files, nElevation);
        QCOMPARE(objects.size(), files.size());
        for (const std::string& file : files) {
            const COLLECTION_ROW* pRow = p.Row(file);
            QVERIFY2(pRow != nullptr, file.c_str());
            const QJsonObject o = objects.at(file);
            if (o.contains("error")) {
                QVERIFY(!pRow->bRead);
                QCOMPARE(Q(MessageLine(pRow->error)), o["error"].toString());
                continue;
            }
            QVERIFY2(pRow->bRead, MessageText(pRow->error).c_str());
            QCOMPARE(Q(pRow->strName), o["name"].toString());
            QCOMPARE(Q(pRow->strRideType), o["ride_type"]["name"].toString());
            QCOMPARE(Q(pRow->strVehicleType), o["vehicle_type"]["name"].toString());
            QCOMPARE(Q(pRow->strOpMode), o["operating_mode"]["name"].toString());
            QCOMPARE(pRow->nSegments, o["segment_count"].toInt());
            QCOMPARE(pRow->bChecksumMatches, o["checksum"]["matches"].toBool());
            const QJsonValue summary = o["summary"];
            QCOMPARE(pRow->bHasFigures, summary.isObject());
            if (!pRow->bHasFigures)
                continue;
            const PROFILE_FIGURES& fig = pRow->figures;
            for (const FIGURE_VALUE& value : FigureValues(fig)) {
                const QJsonValue listed =
                    summary[QString::fromUtf8(value.key.data(), qsizetype(value.key.size()))];
                if (value.bYesNo)
                    QCOMPARE(value.nValue != 0, listed.toBool());
                else
                    QCOMPARE(value.nValue, qint64(listed.toDouble()));
            }
            QVERIFY(pRow->pPicture != nullptr);
            // What the table shows is what the lister says.
            const CCollectionModel& model = p.panel.GetModel();
            const int nRow = model.RowOfPath(file);
            const std::pair<int, const char*> cells[] = {
                {CCollectionModel::colLowest, "lowest"},
                {CCollectionModel::colHighest, "highest"},
                {CCollectionModel::colBelowStart, "below_start"},
                {CCollectionModel::colDrops, "drops"},
                {CCollectionModel::colLargestDrop, "largest_drop"},
                {CCollectionModel::colChainLift, "chain_lift_segments"},
                {CCollectionModel::colTooHigh, "too_high_segments"},
                {CCollectionModel::colTooLow, "too_low_segments"},
            };
            for (const auto& [nColumn, key] : cells)
                QCOMPARE(model.index(nRow, nColumn).data().toString(),
                         QString::number(qint64(summary[key].toDouble())));
            QCOMPARE(model.index(nRow, CCollectionModel::colSegments).data().toString(),
                     QString::number(o["segment_count"].toInt()));
        }
        // The mismatch carries its mark, and the cell says so to a screen reader too.
        const CCollectionModel& m = p.panel.GetModel();
        const QModelIndex mark =
            m.index(m.RowOfPath(dir.File("mismatch.td4")), CCollectionModel::colChecksum);
        QVERIFY(!mark.data().toString().isEmpty());
        QCOMPARE(mark.data(Qt::AccessibleTextRole).toString(),
                 QString("The checksum does not match."));
        QCOMPARE(m.index(m.RowOfPath(dir.File("r0.td4")), CCollectionModel::colChecksum)
                     .data()
                     .toString(),
                 QString());
        // The file that cannot be read is no design, and counted apart.
        QCOMPARE(p.Status(), QString("%1 designs, 1 file cannot be read").arg(files.size() - 1));
    }
}

void CollectionPanelTest::onlyDesignNamesAndSubfoldersWhenAsked() {
    TempDir dir;
    const td4::Bytes design = td4::EncodeDesign(Climb(2, 4));
    dir.Write("a.td4", design);
    dir.Write("B.TD4", design);
    dir.Write("c.Td4", design);
    dir.Write("notes.txt", design);
    dir.Write("d.td4.bak", design);
    dir.Write(".td4", design); // a hidden name that ends in the extension too
    std::filesystem::create_directories(dir.path() / "sub" / "deeper");
    dir.Write("sub/e.td4", design);
    dir.Write("sub/deeper/f.td4", design);
    // A link back up must not make the scan go round for ever (a Windows program makes none).
    std::error_code ec;
    std::filesystem::create_directory_symlink(dir.path(), dir.path() / "sub" / "loop", ec);
#ifndef Q_OS_WIN
    QVERIFY(!ec);
#endif

    Panel p;
    p.Show(dir.path().string());
    QCOMPARE(p.Shown(), QStringList({".td4", "a.td4", "B.TD4", "c.Td4"}));

    p.panel.findChild<QCheckBox*>("IDC_COLLECTION_SUBFOLDERS")->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(p.Rows() == 6 && !p.panel.IsLoading(), kLoadTimeout);
    QVERIFY(p.Row(dir.File("sub/deeper/f.td4")) != nullptr);
    QVERIFY(p.Row(dir.File("sub/e.td4")) != nullptr);
    // The folder column tells the folders apart, below the one shown.
    QTableView* pTable = p.panel.GetTable();
    QVERIFY(!pTable->isColumnHidden(CCollectionModel::colFolder));
    const CCollectionModel& model = p.panel.GetModel();
    const auto folderOf = [&](const std::string& path) {
        return model.index(model.RowOfPath(FullPathName(path)), CCollectionModel::colFolder)
            .data()
            .toString();
    };
    QCOMPARE(folderOf(dir.File("a.td4")), QString());
    QCOMPARE(folderOf(dir.File("sub/e.td4")), QString("sub"));
    QCOMPARE(folderOf(dir.File("sub/deeper/f.td4")), QDir::toNativeSeparators("sub/deeper"));
    QCOMPARE(model.headerData(CCollectionModel::colFolder, Qt::Horizontal, Qt::DisplayRole),
             QVariant("Folder"));
    // The folders below are followed too.
    const std::string g = dir.Write("sub/deeper/g.td4", design);
    QTRY_VERIFY_WITH_TIMEOUT(p.Row(g) != nullptr, kFollowTimeout);
    std::filesystem::remove(g);
    QTRY_VERIFY_WITH_TIMEOUT(p.Row(g) == nullptr, kFollowTimeout);

    p.panel.findChild<QCheckBox*>("IDC_COLLECTION_SUBFOLDERS")->setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(p.Rows() == 4 && !p.panel.IsLoading(), kLoadTimeout);
    QVERIFY(pTable->isColumnHidden(CCollectionModel::colFolder));
}

void CollectionPanelTest::numbersSortAsNumbers_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    // Segments 2, 10 and 100; highest 3, 11 and 101 from elevation 1. As text, 10 and 100
    // would come before 2.
    QTest::newRow("segments") << int(CCollectionModel::colSegments)
                              << QStringList({"two.td4", "ten.td4", "hundred.td4"});
    QTest::newRow("highest") << int(CCollectionModel::colHighest)
                             << QStringList({"two.td4", "ten.td4", "hundred.td4"});
    QTest::newRow("name") << int(CCollectionModel::colName)
                          << QStringList({"hundred.td4", "ten.td4", "two.td4"});
}

void CollectionPanelTest::numbersSortAsNumbers() {
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    TempDir dir;
    dir.Write("two.td4", td4::EncodeDesign(Climb(2)));
    dir.Write("ten.td4", td4::EncodeDesign(Climb(10)));
    dir.Write("hundred.td4", td4::EncodeDesign(Climb(100)));
    Panel p;
    p.Show(dir.path().string());
    QTableView* pTable = p.panel.GetTable();
    pTable->sortByColumn(column, Qt::AscendingOrder);
    QCOMPARE(p.Shown(), ascending);
    pTable->sortByColumn(column, Qt::DescendingOrder);
    std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(p.Shown(), ascending);
    // A click on the header sorts too.
    pTable->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(p.Shown(), ascending);
}

void CollectionPanelTest::namesSortAsFileManagersSortThem() {
    TempDir dir;
    // Equal designs but for two, which have more segments.
    const char* names[] = {"random-10.td4",
                           "random-2.td4",
                           "Random-3.td4",
                           "zebra.td4",
                           "\xc3\xa9"
                           "cole.td4",
                           "eagle.td4",
                           "random-1.td4"};
    for (const char* pszName : names)
        dir.Write(pszName, td4::EncodeDesign(Climb(2, 4)));
    dir.Write("zebra.td4", td4::EncodeDesign(Climb(2, 9)));
    dir.Write("eagle.td4", td4::EncodeDesign(Climb(2, 9)));
    Panel p;
    p.Show(dir.path().string());
    QTableView* pTable = p.panel.GetTable();
    const QString ecole = QString::fromUtf8("\xc3\xa9"
                                            "cole.td4");
    const QStringList byName = {"eagle.td4",    ecole,           "random-1.td4", "random-2.td4",
                                "Random-3.td4", "random-10.td4", "zebra.td4"};
    const struct {
        int nColumn;
        Qt::SortOrder order;
        QStringList shown;
    } cases[] = {
        {CCollectionModel::colName, Qt::AscendingOrder, byName},
        {CCollectionModel::colName,
         Qt::DescendingOrder,
         {"zebra.td4", "random-10.td4", "Random-3.td4", "random-2.td4", "random-1.td4", ecole,
          "eagle.td4"}},
        // Ties in name order, whichever way the column goes.
        {CCollectionModel::colSegments,
         Qt::AscendingOrder,
         {ecole, "random-1.td4", "random-2.td4", "Random-3.td4", "random-10.td4", "eagle.td4",
          "zebra.td4"}},
        {CCollectionModel::colSegments,
         Qt::DescendingOrder,
         {"eagle.td4", "zebra.td4", ecole, "random-1.td4", "random-2.td4", "Random-3.td4",
          "random-10.td4"}},
        {CCollectionModel::colRideType, Qt::AscendingOrder, byName},
    };
    for (const auto& c : cases) {
        pTable->sortByColumn(c.nColumn, c.order);
        QCOMPARE(p.Shown(), c.shown);
        // The export takes the rows as shown.
        QStringList exported;
        for (const COLLECTION_ROW* pRow : p.panel.ShownRows())
            exported << pRow->texts.strName;
        QCOMPARE(exported, c.shown);
    }
}

void CollectionPanelTest::filterMatchesNameAndRideType() {
    TempDir dir;
    td4::Design maze;
    maze.rideType = 20;
    dir.Write("garden.td4", td4::EncodeDesign(maze));
    td4::Design loop = Climb(3, 5);
    loop.vehicleType = 5;   // 'Ladybird' Cars
    loop.operatingMode = 4; // Shuttle Mode
    dir.Write("Loop Monster.td4", td4::EncodeDesign(loop));
    dir.Write("wild mouse.td4", td4::EncodeDesign(Climb(1, 2)));
    dir.Write("sky high.td4", td4::EncodeDesign(Climb(70, 72))); // climbs past 61
    dir.Write("broken.td4", {0x05, 0x01});
    Panel p;
    p.Show(dir.path().string());
    auto* pFilter = p.panel.findChild<QLineEdit*>("IDC_COLLECTION_FILTER");
    auto* pWithin = p.panel.findChild<QCheckBox*>("IDC_COLLECTION_WITHIN_BAND");
    QVERIFY(pFilter);
    QVERIFY(pWithin);
    QCOMPARE(pWithin->text(), QString("Only designs &within 1 to 61"));
    QCOMPARE(p.Status(), QString("4 designs, 1 file cannot be read"));

    const QStringList all = {"broken.td4", "garden.td4", "Loop Monster.td4", "sky high.td4",
                             "wild mouse.td4"};
    const struct {
        QString strText;
        bool bWithin;
        QStringList shown;
        QString strStatus;
    } cases[] = {
        {"", false, all, "4 designs, 1 file cannot be read"},
        {"loop", false, {"Loop Monster.td4"}, "1 of 4 designs, 1 file cannot be read"},
        {"hedge MAZE", false, {"garden.td4"}, "1 of 4 designs, 1 file cannot be read"},
        {"steel roller",
         false,
         {"Loop Monster.td4", "sky high.td4", "wild mouse.td4"},
         "3 of 4 designs, 1 file cannot be read"},
        {"ladybird", false, {"Loop Monster.td4"}, "1 of 4 designs, 1 file cannot be read"},
        {"shuttle mode", false, {"Loop Monster.td4"}, "1 of 4 designs, 1 file cannot be read"},
        {"nothing like it", false, {}, "0 of 4 designs, 1 file cannot be read"},
        // Only the designs that stay within 1 to 61; one with no segments does.
        {"",
         true,
         {"garden.td4", "Loop Monster.td4", "wild mouse.td4"},
         "3 of 4 designs, 1 file cannot be read"},
        {"steel",
         true,
         {"Loop Monster.td4", "wild mouse.td4"},
         "2 of 4 designs, 1 file cannot be read"},
    };
    for (const auto& c : cases) {
        pWithin->setChecked(c.bWithin);
        pFilter->clear();
        QTest::keyClicks(pFilter, c.strText);
        QCOMPARE(p.Shown(), c.shown);
        QCOMPARE(p.Status(), c.strStatus);
    }
}

// The counts in the person's own way of writing numbers.
void CollectionPanelTest::countsAreWrittenAsTheLocaleWritesNumbers() {
    TempDir dir;
    const td4::Bytes design = td4::EncodeDesign(Climb(2, 4));
    for (int i = 0; i < 1000; ++i)
        dir.Write("d" + std::to_string(i) + ".td4", design);
    for (int i = 0; i < 6; ++i)
        dir.Write("bad" + std::to_string(i) + ".td4", {0x05});
    const QLocale before;
    const struct {
        QLocale locale;
        QString strAll;
        QString strFiltered;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1,000 designs, 6 files cannot be read",
         "11 of 1,000 designs, 6 files cannot be read"},
        {QLocale(QLocale::German, QLocale::Germany), "1.000 designs, 6 files cannot be read",
         "11 of 1.000 designs, 6 files cannot be read"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        Panel p;
        p.Show(dir.path().string());
        QCOMPARE(p.Status(), c.strAll);
        p.panel.findChild<QLineEdit*>("IDC_COLLECTION_FILTER")->setText("d99");
        QCOMPARE(p.Status(), c.strFiltered);
    }
    QLocale::setDefault(before);
}

void CollectionPanelTest::rowMenuOpensTheFolderAndCopiesThePath_data() {
    QTest::addColumn<int>("nOpenerStatus"); // -1: there is no xdg-open
    QTest::addColumn<QString>("reason");    // empty: no message
    QTest::newRow("the file manager takes it") << 0 << QString();
    QTest::newRow("none takes it") << 4 << "no program on this system is set to open it";
    QTest::newRow("no opener") << -1 << "no program on this system is set to open it";
}

void CollectionPanelTest::rowMenuOpensTheFolderAndCopiesThePath() {
    QFETCH(int, nOpenerStatus);
    QFETCH(QString, reason);
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "sub");
    const std::string design = dir.Write("sub/a design.td4", td4::EncodeDesign(Climb(2, 4)));
    RecordingMessageBox messages;
    Panel p;
    p.panel.findChild<QCheckBox*>("IDC_COLLECTION_SUBFOLDERS")->setChecked(true);
    p.Show(dir.path().string());
    p.panel.GetMenus()->SetMessages(&messages);
    p.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.panel));
    QTableView* pTable = p.panel.GetTable();
    pTable->setFocus();
    pTable->setCurrentIndex(pTable->model()->index(0, CCollectionModel::colName));

    // The Menu key opens it, with its two items.
    QMenu* pMenu = p.panel.GetMenus()->GetRowMenu();
    QTest::keyClick(pTable, Qt::Key_Menu);
    QTRY_VERIFY(pMenu->isVisible());
    QStringList items;
    for (const QAction* pAction : pMenu->actions())
        items << pAction->text();
    QCOMPARE(items, QStringList({"Open Containing &Folder", "Copy &Path"}));
    pMenu->hide();

    pMenu->findChild<QAction*>("ID_COLLECTION_COPY_PATH")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(Q(design)));

#ifdef Q_OS_WIN
    QSKIP("Windows hands the folder to its shell, for which no test stands in as a script "
          "does for xdg-open");
#endif
    const FakeOpener opener(dir.path() / "bin", nOpenerStatus);
    QSignalSpy ended(p.panel.GetMenus(), &CCollectionMenus::folderLaunchEnded);
    pMenu->findChild<QAction*>("ID_COLLECTION_OPEN_FOLDER")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
    if (nOpenerStatus >= 0)
        QCOMPARE(opener.Argument(), (dir.path() / "sub").string());
    if (reason.isEmpty()) {
        QVERIFY(messages.shown.empty());
        return;
    }
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(Q(messages.shown[0].text), QString("The folder %1 could not be shown: %2.")
                                            .arg(Q((dir.path() / "sub").string()), reason));
}

void CollectionPanelTest::headerMenuHidesAndShowsColumns() {
    TempDir dir;
    dir.Write("a.td4", td4::EncodeDesign(Climb(2, 4)));
    Panel p;
    p.Show(dir.path().string());
    p.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.panel));
    QTableView* pTable = p.panel.GetTable();
    QHeaderView* pHeader = pTable->horizontalHeader();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            pHeader->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(pHeader, &click);
    QMenu* pMenu = p.panel.GetMenus()->GetHeaderMenu();
    QTRY_VERIFY(pMenu->isVisible());
    // Every column but the name, which always shows, and the folder, which follows Include
    // subfolders.
    QCOMPARE(pMenu->actions().size(), CCollectionModel::kColumns - 2);
    QAction* pVehicle = pMenu->findChild<QAction*>(
        QString("ID_COLLECTION_COLUMN_%1").arg(CCollectionModel::colVehicleType));
    QVERIFY(pVehicle);
    QCOMPARE(pVehicle->text(), QString("Vehicle type"));
    QVERIFY(pVehicle->isChecked());
    pVehicle->trigger();
    QVERIFY(pTable->isColumnHidden(CCollectionModel::colVehicleType));
    pMenu->hide();
    QApplication::sendEvent(pHeader, &click);
    QTRY_VERIFY(pMenu->isVisible());
    pVehicle = pMenu->findChild<QAction*>(
        QString("ID_COLLECTION_COLUMN_%1").arg(CCollectionModel::colVehicleType));
    QVERIFY(!pVehicle->isChecked());
    pVehicle->trigger();
    QVERIFY(!pTable->isColumnHidden(CCollectionModel::colVehicleType));
    QVERIFY(pTable->columnWidth(CCollectionModel::colVehicleType) > 20);
    pMenu->hide();
}

void CollectionPanelTest::vehicleTypesFitTheirColumn() {
    TempDir dir;
    td4::Design design = Climb(2, 4);
    design.vehicleType = 1; // Roller Coaster Train (facing backwards)
    dir.Write("backwards.td4", td4::EncodeDesign(design));
    Panel p;
    p.Show(dir.path().string());
    QTableView* pTable = p.panel.GetTable();
    const int cxColumn = pTable->columnWidth(CCollectionModel::colVehicleType);
    for (const char* pszName : g_vehicleTypeNames) {
        if (pszName != nullptr)
            QVERIFY2(pTable->fontMetrics().horizontalAdvance(QString::fromUtf8(pszName)) < cxColumn,
                     pszName);
    }
    // What the style needs for the cell of the design's name.
    const QModelIndex cell = pTable->model()->index(0, CCollectionModel::colVehicleType);
    QCOMPARE(cell.data().toString(), QString("Roller Coaster Train (facing backwards)"));
    pTable->resizeColumnToContents(CCollectionModel::colVehicleType);
    QVERIFY(pTable->columnWidth(CCollectionModel::colVehicleType) <= cxColumn);
}

// The small profile reads as "Profile of NAME", with the profile's summary as its
// description, as the profile panel's; a screen reader finds it through the table.
void CollectionPanelTest::profileCellsAreNamedForScreenReaders() {
    TempDir dir;
    dir.Write("Loop Monster.td4", td4::EncodeDesign(Climb(70, 72)));
    dir.Write("garden.td4", td4::EncodeDesign(td4::Design{}));
    Panel p;
    p.Show(dir.path().string());
    p.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.panel));
    QAccessibleInterface* pTable = QAccessible::queryAccessibleInterface(p.panel.GetTable());
    QVERIFY(pTable && pTable->tableInterface());
    const auto cell = [&](const QString& strName) -> QAccessibleInterface* {
        const QStringList shown = p.Shown();
        return pTable->tableInterface()->cellAt(int(shown.indexOf(strName)),
                                                CCollectionModel::colPicture);
    };
    QAccessibleInterface* pCell = cell("Loop Monster.td4");
    QVERIFY(pCell);
    QCOMPARE(pCell->text(QAccessible::Name), QString("Profile of Loop Monster.td4"));
    QCOMPARE(pCell->text(QAccessible::Description),
             QString("Lowest 1, Highest 71, 72 segments too high"));
    // A design with no segments draws no profile, and names none.
    QCOMPARE(cell("garden.td4")->text(QAccessible::Description), QString());
}

void CollectionPanelTest::followsAddedChangedAndRemovedFiles() {
    TempDir dir;
    dir.Write("one.td4", td4::EncodeDesign(Climb(1)));
    const std::string two = dir.Write("two.td4", td4::EncodeDesign(Climb(2)));
    Panel p;
    p.Show(dir.path().string());
    QCOMPARE(p.Rows(), 2);

    // Added.
    const std::string three = dir.Write("three.td4", td4::EncodeDesign(Climb(3)));
    QTRY_VERIFY_WITH_TIMEOUT(p.Row(three) != nullptr, kFollowTimeout);
    QCOMPARE(p.Row(three)->figures.nHighest, 4);

    // Replaced by a rename, as editors save.
    const std::string tmp = dir.Write("tmp.bin", td4::EncodeDesign(Climb(30)));
    std::filesystem::rename(tmp, two);
    QTRY_COMPARE_WITH_TIMEOUT(p.Row(two)->figures.nHighest, 31, kFollowTimeout);

    // Removed.
    std::filesystem::remove(three);
    QTRY_VERIFY_WITH_TIMEOUT(p.Row(three) == nullptr, kFollowTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(p.Rows(), 2, kFollowTimeout);
}

void CollectionPanelTest::followsAFileWrittenInPlace() {
#ifdef Q_OS_WIN
    QSKIP("Under Wine no file written in place in a watched folder reaches Qt's watcher");
#endif
    TempDir dir;
    const std::string two = dir.Write("two.td4", td4::EncodeDesign(Climb(2)));
    Panel p;
    p.Show(dir.path().string());
    // The same file, new bytes.
    {
        std::ofstream out(two, std::ios::binary | std::ios::trunc);
        const td4::Bytes bytes = td4::EncodeDesign(Climb(20));
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(p.Row(two)->figures.nHighest, 21, kFollowTimeout);
}

void CollectionPanelTest::aRemovedFolderEmptiesTheTable() {
    // Removed, or moved away as a desktop moves a folder to the trash: gone either way, and
    // a folder made again at its path is shown with its own designs.
#ifdef Q_OS_WIN
    QSKIP("Under Wine the shown folder's removal is not seen yet: the folder watch of Windows is "
          "still Qt's");
#endif
    const std::vector<std::pair<const char*, bool>> ways = {{"removed", false}, {"moved", true}};
    for (const auto& [what, bMove] : ways) {
        qInfo() << what;
        TempDir dir;
        const std::filesystem::path folder = dir.path() / "designs";
        std::filesystem::create_directory(folder);
        dir.Write("designs/one.td4", td4::EncodeDesign(Climb(1)));
        Panel p;
        p.Show(folder.string());
        QCOMPARE(p.Rows(), 1);
        QVERIFY(p.panel.IsShown());

        if (bMove)
            std::filesystem::rename(folder, dir.path() / "trash");
        else
            std::filesystem::remove_all(folder);
        QTRY_COMPARE_WITH_TIMEOUT(p.Rows(), 0, kFollowTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!p.panel.IsShown(), kFollowTimeout);
        QCOMPARE(p.Status(), QString("The folder %1 is gone.").arg(Q(folder.string())));

        std::filesystem::create_directory(folder);
        const std::string back = dir.Write("designs/back.td4", td4::EncodeDesign(Climb(2)));
        QTRY_VERIFY_WITH_TIMEOUT(p.Rows() == 1 && p.panel.IsShown() && p.Row(back) != nullptr,
                                 kFollowTimeout);
    }

    // A folder that is not there to begin with says so in its own words.
    TempDir dir;
    Panel missing;
    missing.Show((dir.path() / "never").string());
    QCOMPARE(missing.Rows(), 0);
    QVERIFY(!missing.panel.IsShown());
    QCOMPARE(
        missing.Status(),
        QString("%1 is not a folder that can be read.").arg(Q((dir.path() / "never").string())));
}

void CollectionPanelTest::aFolderThatNeverRestsIsStillFollowed() {
    TempDir dir;
    dir.Write("one.td4", td4::EncodeDesign(Climb(1)));
    Panel p;
    p.Show(dir.path().string());
    QCOMPARE(p.Rows(), 1);

    // Something in the folder changes more often than the settle time, all along.
    QTimer busy;
    int nWrites = 0;
    QObject::connect(&busy, &QTimer::timeout, [&] {
        std::filesystem::remove(dir.File("busy-" + std::to_string(nWrites) + ".txt"));
        dir.Write("busy-" + std::to_string(++nWrites) + ".txt", {1});
    });
    busy.start(CCollectionPanel::kSettleMs / 2);
    const std::string two = dir.Write("two.td4", td4::EncodeDesign(Climb(2)));
    QTRY_VERIFY_WITH_TIMEOUT(p.Row(two) != nullptr, kFollowTimeout);
    QVERIFY(nWrites > 0);
}

void CollectionPanelTest::cancelStopsReading() {
    TempDir dir;
    const int nFiles = 200;
    for (int i = 0; i < nFiles; ++i)
        dir.Write("d" + std::to_string(i) + ".td4", td4::EncodeDesign(Climb(i % 7)));
    Panel p;
    p.panel.show();
    Gate gate;
    gate.Hold(p.panel.GetLoader());
    p.panel.ShowFolder(dir.path().string(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(gate.Waiting() > 0, kLoadTimeout);

    // While it loads: the bar with its count, and Cancel.
    auto* pBar = p.panel.findChild<QProgressBar*>("IDC_COLLECTION_PROGRESS");
    auto* pCancel = p.panel.findChild<QPushButton*>("IDC_COLLECTION_CANCEL");
    QTRY_COMPARE_WITH_TIMEOUT(pBar->maximum(), nFiles, kLoadTimeout);
    QVERIFY(pBar->isVisible());
    QVERIFY(pBar->text().endsWith(QString("of %1 designs").arg(nFiles)));
    QVERIFY(pCancel->isVisible());
    QTest::mouseClick(pCancel, Qt::LeftButton);
    gate.Open();
    p.WaitLoaded();

    // The workers stop at their next file: only those already taken are read.
    QVERIFY2(p.Rows() < nFiles, qPrintable(QString::number(p.Rows())));
    QVERIFY(p.Rows() <= gate.Waiting());
    QVERIFY(!pBar->isVisible());
    QVERIFY(!pCancel->isVisible());
    QCOMPARE(p.Status(), QString("Stopped: %1 of %2 designs read.").arg(p.Rows()).arg(nFiles));
}

void CollectionPanelTest::aStoppedLoadStaysStopped() {
    TempDir dir;
    const int nFiles = 200;
    for (int i = 0; i < nFiles; ++i)
        dir.Write("d" + std::to_string(i) + ".td4", td4::EncodeDesign(Climb(i % 7)));
    Panel p;
    Gate gate;
    gate.Hold(p.panel.GetLoader(), 20);
    p.panel.ShowFolder(dir.path().string(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(gate.Waiting() > 0, kLoadTimeout);
    p.panel.Cancel();
    gate.Open();
    p.WaitLoaded();
    const int nRead = p.Rows();
    QVERIFY(nRead >= 20 && nRead < nFiles);

    // A change reads nothing new: a design removed goes, one added is not read, and the
    // stop still says how far the reading went.
    const std::string gone = p.panel.GetModel().Row(0).strPath;
    std::filesystem::remove(gone);
    dir.Write("added.td4", td4::EncodeDesign(Climb(3)));
    QTRY_VERIFY_WITH_TIMEOUT(p.Row(gone) == nullptr && !p.panel.IsLoading(), kFollowTimeout);
    QCOMPARE(p.Rows(), nRead - 1);
    QCOMPARE(p.Status(), QString("Stopped: %1 of %2 designs read.").arg(nRead - 1).arg(nFiles));

    // A new elevation recomputes what was read, and only that.
    p.panel.SetStartElevation(20);
    QTRY_VERIFY_WITH_TIMEOUT(!p.panel.IsLoading() && p.Rows() == nRead - 1, kLoadTimeout);
    for (int i = 0; i < p.Rows(); ++i)
        QCOMPARE(p.panel.GetModel().Row(i).nStartElevation, 20);

    // Opened again, the folder is read whole.
    p.panel.GetLoader().m_fnBeforeRead = nullptr;
    p.Show(dir.path().string());
    QCOMPARE(p.Rows(), nFiles);
}

void CollectionPanelTest::aRestartedLoadShowsOnlyTheNewOne() {
    // A load given up halfway for another: from the moment the new one starts, every row in
    // the table is of its elevation and folder, whatever the old one still had coming.
    TempDir dir;
    const int nFiles = 120;
    for (int i = 0; i < nFiles; ++i)
        dir.Write("a" + std::to_string(i) + ".td4", td4::EncodeDesign(Climb(i % 5)));
    std::filesystem::create_directory(dir.path() / "sub");
    for (int i = 0; i < 30; ++i)
        dir.Write("sub/b" + std::to_string(i) + ".td4", td4::EncodeDesign(Climb(2)));
    const std::string other = (dir.path() / "sub").string();

    enum class Restart { elevation, subfolders, folder };
    for (const Restart restart : {Restart::elevation, Restart::subfolders, Restart::folder}) {
        Panel p;
        Gate gate;
        gate.Hold(p.panel.GetLoader(), 15);
        p.panel.ShowFolder(dir.path().string(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(gate.Waiting() > 0 && p.Rows() > 0, kLoadTimeout);

        int nElevation = 1;
        std::string strFolder = dir.path().string();
        switch (restart) {
        case Restart::elevation:
            nElevation = 40;
            p.panel.SetStartElevation(nElevation);
            break;
        case Restart::subfolders:
            p.panel.findChild<QCheckBox*>("IDC_COLLECTION_SUBFOLDERS")->setChecked(true);
            break;
        case Restart::folder:
            strFolder = other;
            p.panel.ShowFolder(strFolder, 1);
            break;
        }
        int nWrong = 0;
        const CCollectionModel& m = p.panel.GetModel();
        const auto check = [&] {
            for (int i = 0; i < m.rowCount(); ++i) {
                const COLLECTION_ROW& row = m.Row(i);
                nWrong += row.nStartElevation != nElevation || !row.strPath.starts_with(strFolder);
            }
        };
        check();
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, check);
        QObject::connect(&m, &QAbstractItemModel::dataChanged, check);
        gate.Open();
        p.WaitLoaded();
        check();
        QCOMPARE(nWrong, 0);
        const int nExpected = restart == Restart::folder       ? 30
                              : restart == Restart::subfolders ? nFiles + 30
                                                               : nFiles;
        QCOMPARE(p.Rows(), nExpected);
    }
}

void CollectionPanelTest::aFolderChangedWhileLoadingEndsAsTheFolderIs() {
    TempDir dir;
    for (int i = 0; i < 100; ++i)
        dir.Write("d" + std::to_string(i) + ".td4", td4::EncodeDesign(Climb(1)));
    Panel p;
    Gate gate;
    gate.Hold(p.panel.GetLoader(), 10);
    p.panel.ShowFolder(dir.path().string(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(gate.Waiting() > 0, kLoadTimeout);

    // Added, removed and replaced while the rows are still coming.
    const std::string added = dir.Write("added.td4", td4::EncodeDesign(Climb(4)));
    std::filesystem::remove(dir.File("d50.td4"));
    const std::string tmp = dir.Write("tmp.bin", td4::EncodeDesign(Climb(9)));
    std::filesystem::rename(tmp, dir.File("d70.td4"));
    gate.Open();

    std::vector<std::string> designs;
    QVERIFY(FindDesigns(dir.path().string(), false, designs));
    QCOMPARE(designs.size(), std::size_t{100});
    const auto exactly = [&] {
        if (p.panel.IsLoading() || p.Rows() != int(designs.size()))
            return false;
        const COLLECTION_ROW* pReplaced = p.Row(dir.File("d70.td4"));
        return std::all_of(designs.begin(), designs.end(),
                           [&](const std::string& d) { return p.Row(d) != nullptr; }) &&
               pReplaced != nullptr && pReplaced->figures.nHighest == 10;
    };
    QTRY_VERIFY_WITH_TIMEOUT(exactly(), kFollowTimeout);
    QCOMPARE(p.Row(added)->figures.nHighest, 5);
}

void CollectionPanelTest::rowsComeAndGoInRuns() {
    CCollectionModel model;
    const auto rows = [](std::initializer_list<int> numbers) {
        std::vector<COLLECTION_ROW> made;
        for (int n : numbers) {
            COLLECTION_ROW row;
            row.strPath = "/d/" + std::to_string(n) + ".td4";
            row.nSegments = n;
            made.push_back(std::move(row));
        }
        return made;
    };
    std::vector<std::pair<int, int>> inserted, changed, removed;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int a, int b) { inserted.emplace_back(a, b); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex& b) {
                         changed.emplace_back(a.row(), b.row());
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int a, int b) { removed.emplace_back(a, b); });

    model.UpsertRows(rows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(inserted, (std::vector<std::pair<int, int>>{{0, 9}}));
    // Read again, and two new ones: one signal per run of neighbours.
    model.UpsertRows(rows({6, 1, 10, 2, 3, 11}));
    QCOMPARE(changed, (std::vector<std::pair<int, int>>{{1, 3}, {6, 6}}));
    QCOMPARE(inserted.back(), (std::pair<int, int>{10, 11}));

    // 2 to 4 and 7 are gone: two runs, from the end; a deadline already passed stops after
    // the first, and the next call goes on from there.
    std::vector<std::string> found;
    for (int n : {0, 1, 5, 6, 8, 9, 10, 11})
        found.push_back("/d/" + std::to_string(n) + ".td4");
    std::sort(found.begin(), found.end());
    const int nBelow = model.KeepOnly(found, model.rowCount(), QDeadlineTimer(0));
    QCOMPARE(removed, (std::vector<std::pair<int, int>>{{7, 7}}));
    QVERIFY(nBelow > 0);
    QCOMPARE(model.KeepOnly(found, nBelow), 0);
    QCOMPARE(removed, (std::vector<std::pair<int, int>>{{7, 7}, {2, 4}}));
    QCOMPARE(model.rowCount(), 8);
    for (int n : {0, 1, 5, 6, 8, 9, 10, 11}) {
        const int nRow = model.RowOfPath("/d/" + std::to_string(n) + ".td4");
        QVERIFY(nRow >= 0);
        QCOMPARE(model.Row(nRow).nSegments, n);
    }
    QCOMPARE(model.RowOfPath("/d/3.td4"), -1);
}

void CollectionPanelTest::brokenAndHostileFilesAreRows() {
    TempDir dir;
    dir.Write("good.td4", td4::EncodeDesign(Climb(2, 3)));
    std::filesystem::create_directory(dir.path() / "folder.td4");
    // Far longer than any design can be, without taking the room.
    const std::string huge = dir.File("huge.td4");
    { std::ofstream out(huge, std::ios::binary); }
    std::filesystem::resize_file(huge, std::uintmax_t{4} << 30);
    dir.Write("truncated.td4", {0x05, 0x01, 0x02});
    const std::string empty = dir.Write("empty.td4", {});
    std::vector<std::string> broken = {dir.File("folder.td4"), huge, dir.File("truncated.td4"),
                                       empty};
#ifndef Q_OS_WIN // Windows has no FIFOs, and a Windows program makes no links.
    const std::string fifo = dir.File("fifo.td4");
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string dangling = dir.File("dangling.td4");
    std::filesystem::create_symlink(dir.File("nowhere"), dangling);
    broken.push_back(fifo);
    broken.push_back(dangling);
#endif

    Panel p;
    p.Show(dir.path().string());
    QCOMPARE(p.Rows(), int(broken.size()) + 1);
    const auto objects = ListerObjects(broken, 1);
    for (const std::string& path : broken) {
        const COLLECTION_ROW* pRow = p.Row(path);
        QVERIFY2(pRow != nullptr, path.c_str());
        QVERIFY2(!pRow->bRead, path.c_str());
        QVERIFY(!pRow->error.IsEmpty());
        QCOMPARE(Q(MessageLine(pRow->error)), objects.at(path)["error"].toString());
        QCOMPARE(Q(std::string(pRow->strCode)), objects.at(path)["code"].toString());
        // The error shows in the row, and the row's tooltip says it too.
        const CCollectionModel& m = p.panel.GetModel();
        const int nRow = m.RowOfPath(path);
        QCOMPARE(m.index(nRow, CCollectionModel::colRideType).data().toString(),
                 Q(MessageLine(pRow->error)));
        QCOMPARE(m.index(nRow, CCollectionModel::colName).data(Qt::ToolTipRole).toString(),
                 Q(MessageLine(pRow->error)));
    }
    QVERIFY(p.Row(dir.File("good.td4"))->bRead);
}

void CollectionPanelTest::newStartingElevationRecomputes() {
    TempDir dir;
    const std::string file = dir.Write("climb.td4", td4::EncodeDesign(Climb(10, 12)));
    Panel p;
    p.Show(dir.path().string());
    QCOMPARE(p.Row(file)->figures.nHighest, 11);
    QCOMPARE(p.Row(file)->figures.nTooHighSegments, 0);

    p.panel.SetStartElevation(55);
    p.WaitLoaded();
    QTRY_COMPARE_WITH_TIMEOUT(p.Row(file)->figures.nHighest, 65, kLoadTimeout);
    const QJsonObject o = ListerObjects({file}, 55).at(file);
    QCOMPARE(p.Row(file)->figures.nTooHighSegments, o["summary"]["too_high_segments"].toInt());
    QVERIFY(p.Row(file)->figures.nTooHighSegments > 0);
    const CCollectionModel& m = p.panel.GetModel();
    QCOMPARE(m.index(0, CCollectionModel::colBelowStart).data().toString(), QString("0"));
}

// The chart drawn straight onto a painter, laid out as the row's picture is (no texts) and
// leaving out what the picture leaves out: the background, the grid, the ticks.
class CDirectChart : public CProfileCanvas {
public:
    explicit CDirectChart(CProfileCanvas& target) : m_target(target) {}
    double TextWidth(std::string_view) override { return 0; }
    double FontAscent() override { return 0; }
    double FontHeight() override { return 0; }
    void FillRect(const CHART_RECT& rc, ChartInk ink) override {
        if (ink != ChartInk::background)
            m_target.FillRect(rc, ink);
    }
    void DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) override {
        if (ink != ChartInk::grid && std::min(from.x, to.x) >= 0)
            m_target.DrawLine(from, to, ink, dWidth);
    }
    void DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink, double dWidth,
                      const std::vector<CHART_RECT>& clip) override {
        m_target.DrawPolyline(points, ink, dWidth, clip);
    }
    void DrawSpans(const std::vector<CHART_SPAN>& spans, ChartInk ink, double dWidth,
                   const std::vector<CHART_RECT>& clip) override {
        m_target.DrawSpans(spans, ink, dWidth, clip);
    }
    void DrawText(CHART_POINT, std::string_view, ChartInk, TextAlign) override {}

private:
    CProfileCanvas& m_target;
};

void CollectionPanelTest::pictureKeepsLittleAndLooksTheSame() {
    // Designs from a few segments to many more than the picture has columns: the picture
    // keeps what its width can show, and shows what the chart itself draws.
    std::mt19937 rng(5);
    QWidget widget;
    for (const int nSegments : {12, 150, 2000, 20000}) {
        td4::Design design;
        design.rideType = 15;
        for (int i = 0; i < nSegments; ++i) {
            // Up and down in runs, out of the band and back.
            const bool bUp = (i / (7 + int(rng() % 40))) % 2 == 0;
            design.segments.push_back({std::uint8_t(bUp ? 0x04 : 0x06), 0});
        }
        TempDir dir;
        const std::string file = dir.Write("d.td4", td4::EncodeDesign(design));
        const COLLECTION_ROW row = ReadCollectionRow(file, 30);
        QVERIFY(row.pPicture != nullptr);
        // About what a column's lowest and highest point take, whatever the segments.
        QVERIFY2(row.pPicture->MemoryUse() <= 16 * kCollectionPictureWidth,
                 qPrintable(QString::number(row.pPicture->MemoryUse())));

        const auto draw = [&](const std::function<void(CProfileCanvas&)>& paint) {
            QImage image(kCollectionPictureWidth, kCollectionPictureHeight, QImage::Format_RGB32);
            image.fill(widget.palette().color(QPalette::Base));
            QPainter painter(&image);
            paint(*MakeProfilePainterCanvas(painter, widget));
            return image;
        };
        const QImage recorded = draw([&](CProfileCanvas& canvas) { row.pPicture->Replay(canvas); });
        const QImage direct = draw([&](CProfileCanvas& canvas) {
            ReadDesignRow(file, 30, [&](const CElevationProfile& profile) {
                CDirectChart chart(canvas);
                const CProfileChart layout(profile, chart, kCollectionPictureWidth,
                                           kCollectionPictureHeight);
                layout.Draw(chart);
            });
        });
        int nDiffer = 0;
        for (int y = 0; y < direct.height(); ++y) {
            for (int x = 0; x < direct.width(); ++x) {
                const QColor a = direct.pixelColor(x, y);
                const QColor b = recorded.pixelColor(x, y);
                nDiffer += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                     std::abs(a.blue() - b.blue())}) > 48;
            }
        }
        QVERIFY2(nDiffer <= direct.width() * direct.height() / 100,
                 qPrintable(QString("%1 segments: %2 pixels differ").arg(nSegments).arg(nDiffer)));
    }
}

void CollectionPanelTest::pictureIsRedExactlyWhereTheTrackLeavesTheBand_data() {
    QTest::addColumn<int>("climb");
    QTest::addColumn<int>("elevation");
    QTest::addColumn<bool>("red");
    QTest::newRow("within") << 20 << 1 << false;
    QTest::newRow("level at the top") << 0 << 61 << false;
    QTest::newRow("above") << 20 << 50 << true;
}

void CollectionPanelTest::pictureIsRedExactlyWhereTheTrackLeavesTheBand() {
    QFETCH(int, climb);
    QFETCH(int, elevation);
    QFETCH(bool, red);
    TempDir dir;
    const std::string file = dir.Write("d.td4", td4::EncodeDesign(Climb(climb, climb + 8)));
    const COLLECTION_ROW row = ReadCollectionRow(file, elevation);
    QVERIFY(row.pPicture != nullptr);
    QWidget widget;
    QImage image(kCollectionPictureWidth, kCollectionPictureHeight, QImage::Format_RGB32);
    image.fill(widget.palette().color(QPalette::Base));
    QPainter painter(&image);
    row.pPicture->Replay(*MakeProfilePainterCanvas(painter, widget));
    painter.end();
    QCOMPARE(RedPixels(image) > 0, red);
    // The track is drawn in any case.
    QVERIFY(image != [&] {
        QImage blank(image.size(), QImage::Format_RGB32);
        blank.fill(widget.palette().color(QPalette::Base));
        return blank;
    }());
}

KORVANE_QT_TEST_MAIN(CollectionPanelTest)
#include "CollectionPanelTest.moc"
