// The form: its texts before and after opening designs, the layout on resize, the shrink
// after an open and the enabled state of Export.
#include "UiTestSupport.h"

#include "ui/TabStopDelegate.h"

#include "support/ExampleDesigns.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <filesystem>

namespace {

// Copies of the four label texts, taken together, so a later open cannot change what a test is
// comparing.
struct FormTexts {
    QString ride, vehicle, mode, count;
};

FormTexts TextsOf(const CKorvaneView& view) {
    return {view.m_ctlRideType->text(), view.m_ctlVehicleType->text(), view.m_ctlOpMode->text(),
            view.m_ctlSegmentsLabel->text()};
}

} // namespace

class KorvaneViewTest : public QObject {
    Q_OBJECT
private slots:
    void formTextsBeforeAnyFile();
    void textsAfterOpeningExamples();
    void startElevationSurvivesANewDocument();
    void failedOpenKeepsTheTexts();
    void checksumNoteWhileADoubtfulDesignShows();
    void startHintUntilADesignOpens();
    void listMenuCopiesLines_data();
    void listMenuCopiesLines();
    void listMenuCopiesLinesOnlyWhereThereAreAny();
    void exportEnabledState_data();
    void exportEnabledState();
    void nothingMovesBeforeTheFirstInitialUpdate();
    void resizeFollowsTheWindow();
    void openShrinksTheFrameAndNeverGrowsIt();
    void startUpShrinksAFrameNotYetShown();
    void listIsUnsortedSingleSelectionWithUniformItems();
    void cutLinesShowWholeInATooltip();
    void longLinesScrollSideways();
};

void KorvaneViewTest::formTextsBeforeAnyFile() {
    ViewFixture f;
    // The first pass reads the form as it was built, the second reads it after the initial update
    // that ends the first pass.
    for (int pass = 0; pass < 2; ++pass) {
        const FormTexts texts = TextsOf(*f.pView);
        QCOMPARE(texts.ride, QString("<No file loaded>"));
        QCOMPARE(texts.vehicle, QString());
        QCOMPARE(texts.mode, QString());
        QCOMPARE(texts.count, QString("Track Segments:"));
        QVERIFY(f.Lines().isEmpty());
        QVERIFY(!f.pView->OnUpdateFileExport());
        // The start-up initial update of the empty document changes none of it.
        f.pView->OnInitialUpdate();
    }
    QCOMPARE(f.pView->m_nStartElevation, 1);
    QCOMPARE(f.pView->objectName(), QString("IDD_KORVANE_FORM"));
}

void KorvaneViewTest::textsAfterOpeningExamples() {
    ViewFixture f;
    f.Open(examples::kStationsAndChainLift);
    const FormTexts texts = TextsOf(*f.pView);
    QCOMPARE(texts.ride, QString("Wooden Roller Coaster"));
    QCOMPARE(texts.vehicle, QString("Wooden Roller Coaster Train"));
    QCOMPARE(texts.mode, QString("Normal Mode"));
    // The count is of segments, not of list lines: the 13 segments here make 10 lines, because
    // equal neighbours merge.
    QCOMPARE(texts.count, QString("Track segments (13 total):"));
    // A merged run shows its first and last number and its length between tabs; a single segment
    // leaves the length empty. Each elevation range starts where the previous line ended: 1-2,
    // then three climbs 2-5, then 5-4 and 4-3.
    QCOMPARE(
        f.Lines(),
        QStringList({"0001\t\t\tBegin station [terminal] (1)", "0002 - 0003\t2\tMiddle station (1)",
                     "0004\t\t\tEnd station [terminal] (1)",
                     "0005\t\t\tLevel to up [chain lift] (1-2)",
                     "0006 - 0008\t3\tUp [chain lift] (2-5)", "0009\t\t\tUp to level (5)",
                     "0010\t\t\tLevel to down (5-4)", "0011\t\t\tDown (4-3)",
                     "0012\t\t\tDown to level (3)", "0013\t\t\tLevel [inverted] (3)"}));

    // Set before the open, since the lines are made from it. From 58 the first segment ends at 59
    // and the three climbs end at 62, above the limit of 61, so their merged line shows TOO HIGH!
    // in place of a range. The steep drop starts at 62 and is marked too, although it ends at 58.
    f.pView->m_nStartElevation = 58;
    f.Open(examples::kClimbAndDrop, "Climb.td4");
    QCOMPARE(f.Lines(),
             QStringList({"0001\t\t\tLevel to up [chain lift] (58-59)",
                          "0002 - 0004\t3\tUp [chain lift] (TOO HIGH!)",
                          "0005\t\t\tUp to level (TOO HIGH!)", "0006\t\t\tDown steep (TOO HIGH!)",
                          "0007 - 0008\t2\tDown (58-56)", "0009\t\t\tDown to level (56)"}));
    QCOMPARE(f.pView->m_ctlSegmentsLabel->text(), QString("Track segments (9 total):"));

    // Header bytes without a name, and a hedge maze: the labels, but no lines.
    f.Open({.rideType = 20, .vehicleType = 0x4A, .operatingMode = 0x22, .segments = {{0, 0}}});
    QCOMPARE(TextsOf(*f.pView).vehicle, QString("Unknown (4ah)"));
    QCOMPARE(TextsOf(*f.pView).mode, QString("Unknown (22h)"));
    // The segment is still counted although the list stays empty.
    QCOMPARE(TextsOf(*f.pView).count, QString("Track segments (1 total):"));
    QVERIFY(f.Lines().isEmpty());
    QVERIFY(f.docMessages.shown.empty());
}

void KorvaneViewTest::startElevationSurvivesANewDocument() {
    ViewFixture f;
    // The start elevation belongs to the view, not to the document: neither a new document with
    // its initial update nor the next open puts it back to 1.
    f.pView->m_nStartElevation = 10;
    f.Open(examples::kStationsAndChainLift);
    f.doc.OnNewDocument();
    f.pView->OnInitialUpdate();
    QCOMPARE(f.pView->m_nStartElevation, 10);
    f.Open(examples::kSpeedsAndWideTurns, "Turns.td4");
    // Segments merge only when their details match as well: the 22 mph brakes form one line and
    // the 27 mph brake gets its own.
    QCOMPARE(f.Lines(),
             QStringList({"0001 - 0002\t2\tBrakes [22 mph] (10)", "0003\t\t\tBrakes [27 mph] (10)",
                          "0004\t\t\tBooster [67 mph] (10)",
                          "0005 - 0006\t2\tWide left turn, ortho to ortho (10)",
                          "0007\t\t\tWide right turn, ortho to diagonal (10)",
                          "0008 - 0010\t3\tWide left turn, banked, ortho to diagonal (10)"}));
}

void KorvaneViewTest::failedOpenKeepsTheTexts() {
    ViewFixture f;
    f.Open(examples::kStationsAndChainLift);
    const QStringList lines = f.Lines();
    // Data that run out: the open fails, no initial update, the view keeps what it showed.
    td4::Bytes truncated = td4::EncodeDesign(examples::kStationsAndChainLift);
    truncated.resize(truncated.size() / 2);
    QCOMPARE(OnOpenDocument(f.doc, f.dir.Write("Broken.td4", truncated)), OpenResult::failed);
    QCOMPARE(f.Lines(), lines);
    QCOMPARE(f.pView->m_ctlRideType->text(), QString("Wooden Roller Coaster"));
    // Export is off although the old lines are still on show, so its state cannot be worked out
    // from what the list holds.
    QVERIFY(!f.pView->OnUpdateFileExport());
}

void KorvaneViewTest::checksumNoteWhileADoubtfulDesignShows() {
    ViewFixture f;
    f.frame.show();
    QLabel* pNote = f.pView->m_ctlChecksumNote;
    QVERIFY(pNote->isHidden());

    const td4::Bytes doubtful =
        td4::WithTrailer(td4::EncodeGroups(td4::MakeImage(examples::kStationsAndChainLift)), 12345);
    QCOMPARE(OnOpenDocument(f.doc, f.dir.Write("Doubtful.td4", doubtful)), OpenResult::opened);
    f.pView->OnInitialUpdate();
    QVERIFY(pNote->isVisible());
    QVERIFY(pNote->accessibleName().contains("checksum"));
    QVERIFY(pNote->text().contains("Checksum"));
    // Beside the count, on its line, with the whole of its text in view.
    QLabel* pCount = f.pView->m_ctlSegmentsLabel;
    QCOMPARE(pNote->y(), pCount->y());
    QVERIFY(pNote->x() >= pCount->x() + pCount->fontMetrics().horizontalAdvance(pCount->text()));
    // A form wide enough for both texts, in whatever font the system gives it.
    const int cxNote = pNote->fontMetrics().horizontalAdvance(pNote->text());
    f.frame.resize(
        std::max(f.frame.width(), f.frame.width() - f.pView->width() + pNote->x() + cxNote + 8),
        f.frame.height());
    QTRY_VERIFY(pNote->width() >= cxNote);
    // The elevation changes nothing about the file: the note stays.
    f.pView->FillTrackList(5);
    QVERIFY(pNote->isVisible());

    // A sound design, and the empty document, have none.
    f.Open(examples::kStationsAndChainLift);
    QVERIFY(pNote->isHidden());
    QCOMPARE(OnOpenDocument(f.doc, f.dir.Write("Doubtful.td4", doubtful)), OpenResult::opened);
    f.pView->OnInitialUpdate();
    f.doc.OnNewDocument();
    f.pView->OnUpdate();
    QVERIFY(pNote->isHidden());
}

void KorvaneViewTest::startHintUntilADesignOpens() {
    ViewFixture f;
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    QLabel* pHint = f.pView->m_ctlStartHint;
    QVERIFY(pHint->isVisible());
    QCOMPARE(pHint->text(),
             QString("Open a track design with File &gt; Open (Ctrl+O), or drop one here."));
    // Over the list, inside it.
    QVERIFY(f.pView->m_ctlTrackList->viewport()->rect().contains(pHint->geometry()));

    // With examples at hand, a link to the one with the most track.
    const std::string examples = f.dir.File("examples");
    std::filesystem::create_directory(examples);
    f.dir.Write("examples/short.td4", td4::EncodeDesign(Track({{0x00, 0}})));
    const std::string longest =
        f.dir.Write("examples/long.td4", td4::EncodeDesign(examples::kStationsAndChainLift));
    f.dir.Write("examples/notes.txt", {'x'});
    f.pView->SetExamplesFolder(QString::fromStdString(examples));
    QVERIFY2(pHint->text().contains("<a href=\"example\">Open an example design (long.td4)</a>"),
             qPrintable(pHint->text()));
    QSignalSpy requested(f.pView, &CKorvaneView::openRequested);
    emit pHint->linkActivated("example");
    QCOMPARE(requested.count(), 1);
    // In Qt's own spelling, with "/" on every system.
    QCOMPARE(requested[0][0].toString(),
             QDir::fromNativeSeparators(QString::fromStdString(longest)));

    // An open design, even one without segments, takes its place; the empty document brings
    // it back.
    f.Open(Track({}));
    QVERIFY(!pHint->isVisible());
    f.doc.OnNewDocument();
    f.pView->OnUpdate();
    QVERIFY(pHint->isVisible());
    // No examples, no link.
    f.pView->SetExamplesFolder(QString::fromStdString(f.dir.File("nowhere")));
    QVERIFY(!pHint->text().contains("<a "));
}

void KorvaneViewTest::listMenuCopiesLines_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("right button") << "mouse";
    QTest::newRow("Menu key") << "menu key";
    QTest::newRow("Shift+F10") << "shift+f10";
}

void KorvaneViewTest::listMenuCopiesLines() {
    QFETCH(QString, how);
    ViewFixture f;
    f.frame.show();
    f.frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.frame));
    f.Open(examples::kStationsAndChainLift);
    QListView* pList = f.pView->m_ctlTrackList;
    pList->setFocus();
    const QModelIndex second = pList->model()->index(1, 0);
    const auto open = [&] {
        // Through the window, as the window system delivers them.
        QWindow* pWindow = f.frame.windowHandle();
        if (how == "mouse") {
            const QPoint pt =
                pList->viewport()->mapTo(&f.frame, pList->visualRect(second).center());
            QTest::mouseClick(pWindow, Qt::RightButton, {}, pt);
        } else {
            pList->setCurrentIndex(second);
            if (how == "menu key")
                QTest::keyClick(pWindow, Qt::Key_Menu);
            else
                QTest::keyClick(pWindow, Qt::Key_F10, Qt::ShiftModifier);
        }
        QTRY_COMPARE(QApplication::activePopupWidget(), f.pView->GetListMenu());
    };

    open();
    QMenu* pMenu = f.pView->GetListMenu();
    QStringList texts;
    for (const QAction* pAction : pMenu->actions())
        texts << pAction->text();
    QCOMPARE(texts, QStringList({"Copy &Line", "Copy &All Lines"}));
    // From the keyboard it opens below the chosen line, not wherever the pointer is.
    if (how != "mouse")
        QVERIFY(pMenu->geometry().top() >=
                pList->viewport()->mapToGlobal(pList->visualRect(second).bottomLeft()).y());
    pMenu->findChild<QAction*>("ID_COPY_LINE")->trigger();
    pMenu->hide();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("0002 - 0003\t2\tMiddle station (1)"));

    open();
    pMenu->findChild<QAction*>("ID_COPY_ALL_LINES")->trigger();
    pMenu->hide();
    QCOMPARE(QGuiApplication::clipboard()->text(), f.Lines().join('\n') + '\n');
}

void KorvaneViewTest::listMenuCopiesLinesOnlyWhereThereAreAny() {
    ViewFixture f;
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    QGuiApplication::clipboard()->setText("kept");
    QListView* pList = f.pView->m_ctlTrackList;
    pList->setFocus();
    QTest::keyClick(f.frame.windowHandle(), Qt::Key_Menu);
    QTRY_COMPARE(QApplication::activePopupWidget(), f.pView->GetListMenu());
    QMenu* pMenu = f.pView->GetListMenu();
    QVERIFY(!pMenu->findChild<QAction*>("ID_COPY_LINE")->isEnabled());
    QVERIFY(!pMenu->findChild<QAction*>("ID_COPY_ALL_LINES")->isEnabled());
    pMenu->hide();
    // Lines but none chosen: every line, but no one line.
    f.Open(examples::kStationsAndChainLift);
    pList->clearSelection();
    QTest::keyClick(f.frame.windowHandle(), Qt::Key_Menu);
    QTRY_COMPARE(QApplication::activePopupWidget(), pMenu);
    QVERIFY(!pMenu->findChild<QAction*>("ID_COPY_LINE")->isEnabled());
    QVERIFY(pMenu->findChild<QAction*>("ID_COPY_ALL_LINES")->isEnabled());
    pMenu->hide();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
}

void KorvaneViewTest::exportEnabledState_data() {
    QTest::addColumn<bool>("bOpen");
    QTest::addColumn<int>("nSegments");
    QTest::addColumn<bool>("bEnabled");
    QTest::newRow("no file") << false << 0 << false;
    QTest::newRow("no segments") << true << 0 << false;
    QTest::newRow("one segment") << true << 1 << true;
    QTest::newRow("segments") << true << 13 << true;
}

void KorvaneViewTest::exportEnabledState() {
    QFETCH(bool, bOpen);
    QFETCH(int, nSegments);
    QFETCH(bool, bEnabled);
    ViewFixture f;
    if (bOpen) {
        // The round brackets matter: they ask for nSegments copies of one segment, where braces
        // could be read as a list of elements.
        f.Open(Track(std::vector<td4::Segment>(static_cast<std::size_t>(nSegments), {0, 0})));
        QCOMPARE(f.pView->m_ctlSegmentsLabel->text(),
                 QString("Track segments (%1 total):").arg(nSegments));
    }
    QCOMPARE(f.pView->OnUpdateFileExport(), bEnabled);
    QVERIFY(!CKorvaneView::OnUpdateDisable());
}

void KorvaneViewTest::nothingMovesBeforeTheFirstInitialUpdate() {
    ViewFixture f;
    f.frame.resize(900, 800);
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    const QSize form = f.pView->FormSize();
    // The form's list: 232 dialog units wide, 91 high.
    const QRect rcList = f.pView->m_ctlTrackList->geometry();
    // Both checks compare with the form's own size, not the window's: until the first initial
    // update the list stays where the form put it.
    QVERIFY(rcList.right() < form.width());
    QVERIFY(rcList.bottom() < form.height());
    // Without a view wider than the form, the checks above would pass even if the list had
    // followed the window.
    QVERIFY(f.pView->width() > form.width());
}

void KorvaneViewTest::resizeFollowsTheWindow() {
    ViewFixture f;
    f.frame.resize(420, 400);
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    // Resizing moves the controls only after this call, and the two rectangles below are the
    // baseline taken after it.
    f.pView->OnInitialUpdate();
    const QRect rcSegments = f.pView->m_ctlSegmentsLabel->geometry();
    const QRect rcRide = f.pView->m_ctlRideType->geometry();

    // One size larger than the start and then a smaller one, so the controls must follow in both
    // directions.
    for (const QSize frameSize : {QSize(1000, 700), QSize(640, 480)}) {
        f.frame.resize(frameSize);
        QTRY_COMPARE(f.pView->size(), frameSize);
        const int cx = frameSize.width();
        const int cy = frameSize.height();
        const QRect rcList = f.pView->m_ctlTrackList->geometry();
        // The list keeps equal margins left and right: with x at 10 in a width of 1000 its edge
        // must be at 990. The sum is used because QRect::right() gives one pixel less.
        QCOMPARE(rcList.x() + rcList.width(), cx - rcList.x());
        QCOMPARE(rcList.y() + rcList.height(), cy - 2);
        for (QLabel* pLabel :
             {f.pView->m_ctlRideType, f.pView->m_ctlVehicleType, f.pView->m_ctlOpMode}) {
            const QRect rc = pLabel->geometry();
            QCOMPARE(rc.x() + rc.width(), cx - 4);
            QCOMPARE(rc.x(), rcRide.x());
            QCOMPARE(rc.height(), rcRide.height());
        }
        QCOMPARE(f.pView->m_ctlSegmentsLabel->geometry(), rcSegments);
    }
}

void KorvaneViewTest::openShrinksTheFrameAndNeverGrowsIt() {
    ViewFixture f;
    const QSize form = f.pView->FormSize();
    f.frame.resize(form + QSize(500, 500));
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    f.Open(examples::kStationsAndChainLift);
    // As small as the form, but not below the frame's minimum.
    const QSize expected = form.expandedTo(f.frame.minimumSize());
    QTRY_COMPARE(f.pView->size(), expected);

    // A frame already at its minimum stays as it is.
    f.frame.resize(f.frame.minimumSize());
    QTRY_COMPARE(f.frame.size(), f.frame.minimumSize());
    f.Open(examples::kStationsAndChainLift, "Again.td4");
    // Lets pending events run first; the size is already the expected one, so a comparison made at
    // once would miss a late resize.
    QTest::qWait(0);
    QCOMPARE(f.frame.size(), f.frame.minimumSize());
}

void KorvaneViewTest::startUpShrinksAFrameNotYetShown() {
    ViewFixture f;
    f.frame.resize(f.pView->FormSize() + QSize(500, 500));
    // The initial update comes before the frame is shown, so the smaller size has to survive the
    // showing.
    f.pView->OnInitialUpdate();
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    QTRY_COMPARE(f.pView->size(), f.pView->FormSize().expandedTo(f.frame.minimumSize()));
    const QRect rcList = f.pView->m_ctlTrackList->geometry();
    QCOMPARE(rcList.x() + rcList.width(), f.pView->width() - rcList.x());
}

void KorvaneViewTest::listIsUnsortedSingleSelectionWithUniformItems() {
    ViewFixture f;
    // Three different types, so nothing merges and the list has one row per segment.
    f.Open(Track({{0x0F, 0}, {0x00, 0}, {0x04, 0}}));
    QListView* pList = f.pView->findChild<QListView*>("IDC_TRACKLIST");
    QVERIFY(pList);
    QCOMPARE(pList->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(pList->uniformItemSizes());
    QCOMPARE(pList->model()->rowCount(), 3);
    QCOMPARE(pList->model()->index(0, 0).data().toString(), QString("0001\t\t\tDown to level (1)"));
    QCOMPARE(pList->model()->index(2, 0).data().toString(), QString("0003\t\t\tUp (1-2)"));
}

void KorvaneViewTest::cutLinesShowWholeInATooltip() {
    ViewFixture f;
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    // Long names that climb past the highest elevation.
    f.Open(Track({{0x00, 0}, {0xb7, 0}, {0xb8, 0}, {0xb7, 0}, {0xb8, 0}, {0xb7, 0}}));
    QListView* pList = f.pView->m_ctlTrackList;
    const auto tipOver = [&](int nRow) -> QString {
        QToolTip::hideText();
        // The old tooltip may take a moment to go. If it stays, the returned text matches no
        // expected value and the test fails instead of reading a stale tip.
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("(the last tooltip stays)");
        const QPoint at = pList->visualRect(pList->model()->index(nRow, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, pList->viewport()->mapToGlobal(at));
        QApplication::sendEvent(pList->viewport(), &help);
        // A fixed wait, because a tooltip that should not appear gives nothing to wait for.
        QTest::qWait(20);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(f.Lines().value(5), QString("0006\t\t\tLarge half loop left, normal to inverted "
                                         "(TOO HIGH!)"));
    QCOMPARE(tipOver(5), QString("0006   Large half loop left, normal to inverted (TOO HIGH!)"));
    QCOMPARE(tipOver(0), QString()); // "Level (1)" fits
    // Wide enough for every line, the list shows no tooltips.
    f.frame.resize(2000, f.frame.height());
    QTRY_VERIFY(pList->width() > 1500);
    QCOMPARE(tipOver(5), QString());
}

// A line longer than the list shows in full once the list is scrolled to its end, the
// elevations at the end of the line included.
void KorvaneViewTest::longLinesScrollSideways() {
    ViewFixture f;
    f.frame.resize(600, 500);
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    // Short lines first: the widest is found wherever it is.
    std::vector<td4::Segment> segments;
    for (int i = 0; i < 40; ++i)
        segments.push_back({static_cast<std::uint8_t>(i % 2 == 0 ? 0x00 : 0x09), 0});
    for (int i = 0; i < 6; ++i)
        segments.push_back({static_cast<std::uint8_t>(i % 2 == 0 ? 0xb7 : 0xb8), 0});
    f.Open(Track(segments));
    QListView* pList = f.pView->m_ctlTrackList;
    const QString strLong = f.Lines().value(44);
    QVERIFY2(strLong.contains("(TOO HIGH!)"), qPrintable(strLong));
    auto* pDelegate = static_cast<CTabStopDelegate*>(pList->itemDelegate());
    const qreal cxLong = pDelegate->TextWidth(strLong, pList->font());
    QVERIFY2(cxLong > pList->viewport()->width(), "the line fits: nothing to scroll");
    QScrollBar* pBar = pList->horizontalScrollBar();
    QTRY_VERIFY(pBar->maximum() > 0);
    pBar->setValue(pBar->maximum());
    const QModelIndex line = pList->model()->index(44, 0);
    pList->scrollTo(line);
    pBar->setValue(pBar->maximum());
    const QRect rcLine = pList->visualRect(line);
    QVERIFY2(rcLine.left() + cxLong <= pList->viewport()->width(),
             qPrintable(QString("%1 + %2 > %3")
                            .arg(rcLine.left())
                            .arg(cxLong)
                            .arg(pList->viewport()->width())));
    // Wide enough for every line, it has nothing to scroll.
    f.frame.resize(2000, f.frame.height());
    QTRY_COMPARE(pBar->maximum(), 0);
    // Nor has a design of short lines.
    f.frame.resize(600, 500);
    f.Open(Track({{0x00, 0}, {0x04, 0}}), "Short.td4");
    QTRY_COMPARE(pBar->maximum(), 0);
}

KORVANE_QT_TEST_MAIN(KorvaneViewTest)
#include "KorvaneViewTest.moc"
