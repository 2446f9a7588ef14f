// The elevation profile in the desktop program: its View menu item, where the panel stands at
// the first start and at the next one, and that its red is the only red of the window.
#include "AppTestSupport.h"

#include "support/ExampleDesigns.h"
#include "ui/ProfileDock.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

// The lookup goes by type and object name together and gives null when the frame has no such
// child. The first test checks for that; the others use the result directly.
CProfileDock* DockOf(CMainFrame* pFrame) {
    return pFrame->findChild<CProfileDock*>("IDW_PROFILE");
}

// Counts the strongly red pixels outside rcExcept. The default rectangle is null and contains no
// point, so nothing is left out then. A pixel of (151, 79, 79) counts, one of (150, 0, 0) does
// not. The rectangle must be in the picture's own pixels, not in widget units.
int RedPixels(const QImage& picture, const QRect& rcExcept = QRect()) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            const bool bRed = qRed(px) > 150 && qGreen(px) < 80 && qBlue(px) < 80;
            n += bRed && !rcExcept.contains(QPoint(x, y));
        }
    }
    return n;
}

} // namespace

class ProfileDockTest : public QObject {
    Q_OBJECT
private slots:
    void hiddenAtTheBottomAtFirstStart();
    void shownAndPlaceKeptForTheNextStart();
    void floatingKeptForTheNextStart();
    void turningItOnMakesRoomForIt();
    void itsRedIsTheWindowsOnlyRed();
};

void ProfileDockTest::hiddenAtTheBottomAtFirstStart() {
    AppFixture f;
    QVERIFY(f.bStarted);
    CProfileDock* pDock = DockOf(f.Frame());
    QVERIFY(pDock != nullptr);
    QVERIFY(pDock->isHidden());
    QCOMPARE(f.Frame()->dockWidgetArea(pDock), Qt::BottomDockWidgetArea);

    // The item below the two bars' items, above the collection's: checkable, unchecked, no keys.
    const QList<QAction*> items = f.Frame()->findChild<QMenu*>("menuView")->actions();
    QCOMPARE(items.size(), 4);
    QAction* pItem = items[2];
    QCOMPARE(pItem, pDock->toggleViewAction());
    QCOMPARE(pItem->text(), QString("Elevation &Profile"));
    QVERIFY(pItem->isCheckable());
    QVERIFY(!pItem->isChecked());
    QVERIFY(pItem->shortcuts().isEmpty());
    QCOMPARE(pItem->statusTip(), QString("Show or hide the elevation profile"));

    pItem->trigger();
    QVERIFY(pDock->isVisible());
    QVERIFY(pItem->isChecked());
    pItem->trigger();
    QVERIFY(pDock->isHidden());
}

void ProfileDockTest::shownAndPlaceKeptForTheNextStart() {
    {
        // The fixture lives in a block of its own, so that the first program is gone before the
        // next one starts.
        AppFixture f;
        CProfileDock* pDock = DockOf(f.Frame());
        pDock->toggleViewAction()->trigger();
        // Moved away from the bottom, the place of a first start, so that finding it on the left
        // later can come only from the settings.
        f.Frame()->addDockWidget(Qt::LeftDockWidgetArea, pDock);
        QCOMPARE(f.Frame()->dockWidgetArea(pDock), Qt::LeftDockWidgetArea);
        f.pApp->ExitInstance();
    }
    RecordingMessageBox messages;
    {
        const auto pNext = StartAgain(messages);
        QVERIFY(pNext != nullptr);
        CProfileDock* pDock = DockOf(pNext->m_pMainWnd);
        QVERIFY(pDock->isVisible());
        QVERIFY(pDock->toggleViewAction()->isChecked());
        QCOMPARE(pNext->m_pMainWnd->dockWidgetArea(pDock), Qt::LeftDockWidgetArea);
        // Closed with its own button, it stays closed.
        pDock->close();
        pNext->ExitInstance();
    }
    // The third run shows that being hidden and the place are kept apart: the dock stays closed
    // but still belongs to the left side.
    const auto pLast = StartAgain(messages);
    QVERIFY(pLast != nullptr);
    QVERIFY(DockOf(pLast->m_pMainWnd)->isHidden());
    QCOMPARE(pLast->m_pMainWnd->dockWidgetArea(DockOf(pLast->m_pMainWnd)), Qt::LeftDockWidgetArea);
}

void ProfileDockTest::floatingKeptForTheNextStart() {
    QRect rcFloating;
    {
        AppFixture f;
        CProfileDock* pDock = DockOf(f.Frame());
        pDock->toggleViewAction()->trigger();
        pDock->setFloating(true);
        pDock->setGeometry(40, 50, 500, 260);
        // Read back instead of reusing 500 by 260, since the dock's own size limits may change
        // what was asked for.
        rcFloating = pDock->geometry();
        // Here the frame is closed before the program ends. The dock vanishes with it, yet must be
        // remembered as shown.
        f.Frame()->close();
        f.pApp->ExitInstance();
    }
    RecordingMessageBox messages;
    const auto pNext = StartAgain(messages);
    QVERIFY(pNext != nullptr);
    CProfileDock* pDock = DockOf(pNext->m_pMainWnd);
    QVERIFY(pDock->isFloating());
    // A floating dock is a top-level window of its own, so the check runs the event loop until it
    // appears.
    QTRY_VERIFY(pDock->isVisible());
    // The position is not compared, as a window system may place a top-level window elsewhere.
    QCOMPARE(pDock->size(), rcFloating.size());
}

void ProfileDockTest::turningItOnMakesRoomForIt() {
    AppFixture f;
    const std::string path = f.Write("Climb.td4", examples::kClimbAndDrop);
    QVERIFY(f.pApp->OpenDocumentFile(path));
    QApplication::processEvents();
    // Measured after the pending events have run, so that the opened design's layout is what the
    // later heights are compared with.
    const QSize form = f.View()->FormSize();
    const int cyFrame = f.Frame()->height();
    DockOf(f.Frame())->toggleViewAction()->trigger();
    // The frame has to grow for the dock instead of taking the height from the view. Both checks
    // poll because the resizing may need further events, and the second one allows a pixel of
    // rounding.
    QTRY_VERIFY(f.Frame()->height() > cyFrame);
    QTRY_VERIFY(f.View()->height() >= form.height() - 1);
}

void ProfileDockTest::itsRedIsTheWindowsOnlyRed() {
    AppFixture f;
    CProfileDock* pDock = DockOf(f.Frame());
    pDock->toggleViewAction()->trigger();
    f.Frame()->resize(700, 700);
    QVERIFY(QTest::qWaitForWindowExposed(f.Frame()));

    QVERIFY(f.pApp->OpenDocumentFile(f.Write("Climb.td4", examples::kClimbAndDrop)));
    // The grabbed picture is in device pixels while widget positions are in logical ones. At a
    // ratio of 2, a panel at (10, 400) of 300 by 100 becomes (20, 800) of 600 by 200.
    const qreal dRatio = f.Frame()->devicePixelRatioF();
    const QRect rcPanel(pDock->GetPanel()->mapTo(f.Frame(), QPoint(0, 0)) * dRatio,
                        pDock->GetPanel()->size() * dRatio);
    // From 1 the design falls to -1, from 58 it climbs to 62; from 20 it stays in the band.
    for (int nStart : {1, 58, 20}) {
        f.View()->m_nStartElevation = nStart;
        f.View()->OnUpdate();
        QApplication::processEvents();
        const QImage window = f.Frame()->grab().toImage();
        // The start elevations 1 and 58 must give some red and 20 none. The last case shows that
        // the red marks leaving the band and is not a fixed part of the drawing.
        QCOMPARE(RedPixels(window) > 0, nStart != 20);
        QCOMPARE(RedPixels(window, rcPanel), 0);
    }
}

KORVANE_QT_TEST_MAIN(ProfileDockTest)
#include "ProfileDockTest.moc"
