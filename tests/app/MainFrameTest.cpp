// The main frame: caption, menus, toolbar, status bar, command states and their keys, the
// About box, drops, and what a failed or doubtful open leaves on the screen.
#include "AppTestSupport.h"

#include "app/Resource.h"
#include "ui/ProfileDock.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

namespace {

const QString kUntitled = "Untitled - Vyx Track Korvane";

// Takes a full path but keeps its last part only: /tmp/x/Good.td4 gives "Good.td4 - Vyx Track
// Korvane".
QString Caption(const std::string& path) {
    return QString::fromStdString(std::filesystem::path(path).filename().string()) +
           " - Vyx Track Korvane";
}

// A menu as a list of lines: item texts with their key after a tab, "-" for a separator.
QStringList MenuItems(const QMenu* pMenu) {
    QStringList items;
    for (const QAction* pAction : pMenu->actions()) {
        // The & of the item texts is kept, so the mnemonics are compared too: New gives "&New", a
        // tab and "Ctrl+N". Hidden items are left out.
        if (pAction->isSeparator())
            items << "-";
        else if (pAction->isVisible())
            items << pAction->text() +
                         (pAction->shortcut().isEmpty()
                              ? QString()
                              : "\t" + pAction->shortcut().toString(QKeySequence::NativeText));
    }
    return items;
}

// Counts the presses of one key that reach a widget.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(int nKey) : m_nKey(nKey) {}
    int nPresses = 0;
    // Returning false lets the key go on to the widget, so counting changes nothing. A key that Qt
    // uses up as a shortcut never arrives as a KeyPress and is not counted.
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == m_nKey)
            ++nPresses;
        return false;
    }

private:
    int m_nKey;
};

// Records, with each message, what the window showed at that moment.
class WatchingMessageBox : public RecordingMessageBox {
public:
    std::function<void()> onShow;
    void Show(std::string_view caption, const CMessage& message, MessageIcon icon) override {
        if (onShow)
            onShow();
        RecordingMessageBox::Show(caption, message, icon);
    }
};

// The toolbar's buttons, separators left out.
QList<QAction*> ToolBarButtons(const CMainFrame* pFrame) {
    QList<QAction*> buttons;
    // The toolbar is found by its object name and used without a check, so it has to exist.
    // toolbarItemsInOrder() is the test that verifies this.
    for (QAction* pAction : pFrame->findChild<QToolBar*>("AFX_IDW_TOOLBAR")->actions()) {
        if (!pAction->isSeparator())
            buttons << pAction;
    }
    return buttons;
}

// Relative luminance, as contrast ratios are reckoned.
double Luminance(const QColor& color) {
    // Undoes the sRGB curve for one channel from 0 to 1. The three weights below add up to 1, so
    // black gives 0 and white gives 1.
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// The contrast ratio of each pixel of a picture, laid over the background, with it.
std::vector<double> ContrastRatios(const QImage& picture, const QColor& background) {
    QImage over(picture.size(), QImage::Format_ARGB32);
    over.fill(background);
    QPainter(&over).drawImage(0, 0, picture);
    const double dBackground = Luminance(background);
    std::vector<double> ratios;
    for (int y = 0; y < over.height(); ++y) {
        for (int x = 0; x < over.width(); ++x) {
            const double d = Luminance(over.pixelColor(x, y));
            ratios.push_back((std::max(d, dBackground) + 0.05) / (std::min(d, dBackground) + 0.05));
        }
    }
    return ratios;
}

// The pixels of a picture, laid over the background, whose contrast with it reaches the
// ratio.
int PixelsStandingOut(const QImage& picture, const QColor& background, double dRatio) {
    const std::vector<double> ratios = ContrastRatios(picture, background);
    return static_cast<int>(
        std::count_if(ratios.begin(), ratios.end(), [dRatio](double d) { return d >= dRatio; }));
}

// How far a picture, laid over the background, stands out from it: the mean contrast ratio
// of its pixels less 1, so that 0 is a picture that cannot be seen.
double Contrast(const QImage& picture, const QColor& background) {
    const std::vector<double> ratios = ContrastRatios(picture, background);
    double dSum = 0;
    for (double d : ratios)
        dSum += d - 1;
    return dSum / static_cast<double>(std::max<std::size_t>(1, ratios.size()));
}

// A dark desktop's palette: light text on dark faces.
QPalette DarkPalette() {
    // The two arguments are the button and the window colour, from which Qt derives the other
    // roles. The window's lightness of 45 is what the test below takes as dark.
    QPalette palette(QColor(53, 53, 53), QColor(45, 45, 45));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    return palette;
}

void ShowAndActivate(CMainFrame* pFrame) {
    pFrame->show();
    pFrame->activateWindow();
    // In a helper a failed QVERIFY leaves only the helper: the failure is recorded, but the
    // calling test goes on. Key presses and shortcuts need the active window.
    QVERIFY(QTest::qWaitForWindowActive(pFrame));
}

} // namespace

class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void captionNamesTheDocument();
    void failedOrEmptyOpenShowsTheEmptyDocument_data();
    void failedOrEmptyOpenShowsTheEmptyDocument();
    void checksumMessageComesBeforeTheFileShows();
    void menusItemByItem();
    void toolbarItemsInOrder();
    void toolbarPicturesForTwiceTheSize();
    void toolbarPicturesReadOnLightAndDark_data();
    void toolbarPicturesReadOnLightAndDark();
    void toolbarPicturesHaveNoRed();
    void grayedPicturesLookGrayed_data();
    void grayedPicturesLookGrayed();
    void largeIconsAreDrawnSmooth();
    void commandStates_data();
    void commandStates();
    void exportFollowsTheSegments();
    void commandsUpdateOncePerChange_data();
    void commandsUpdateOncePerChange();
    void deadKeysDoNothing_data();
    void deadKeysDoNothing();
    void enabledKeysRunTheirCommands();
    void manualOpensInTheBrowserOrSaysWhyNot_data();
    void manualOpensInTheBrowserOrSaysWhyNot();
    void openListsEveryFileUnderAllFiles();
    void everyControlHasAnAccessibleName();
    void startHintOpensTheExample();
    void fileDialogsStartBesideTheDesign();
    void aboutBoxClosesWithOkOrEscape_data();
    void aboutBoxClosesWithOkOrEscape();
    void statusBarShowsPromptsThenReady();
    void grayedItemsHighlightWithTheirPrompts();
    void promptGoesWhenThePointerLeavesOrAMenuCloses();
    void promptsShowWholeOrEndInAnEllipsis_data();
    void promptsShowWholeOrEndInAnEllipsis();
    void viewMenuHidesAndShowsTheBars();
    void frameKeepsItsMinimumSize();
    void dropOpensEachFileInTurn_data();
    void dropOpensEachFileInTurn();
};

void MainFrameTest::captionNamesTheDocument() {
    AppFixture f;
    QVERIFY(f.bStarted);
    QVERIFY(f.Frame()->isVisible());
    QCOMPARE(f.Frame()->windowTitle(), kUntitled);

    const std::string path = f.Write("Corkscrew.td4", Straight(3));
    QVERIFY(f.pApp->OpenDocumentFile(path));
    QCOMPARE(f.Frame()->windowTitle(), QString("Corkscrew.td4 - Vyx Track Korvane"));
    QCOMPARE(f.ListCount(), 3);

    // Started with a path, the caption names that file from the first.
    CCommandLineInfo cmdInfo;
    cmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
    cmdInfo.m_strFileName = path;
    // The first application is destroyed before the second is made. The rest of f stays, and with
    // it the temporary folder that path points into.
    f.pApp.reset();
    AppFixture g(cmdInfo);
    QVERIFY(g.bStarted);
    QCOMPARE(g.Frame()->windowTitle(), QString("Corkscrew.td4 - Vyx Track Korvane"));
    // A good file given at the start raises no message.
    QVERIFY(g.messages.shown.empty());
}

void MainFrameTest::failedOrEmptyOpenShowsTheEmptyDocument_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("fails");
    QTest::newRow("File Open") << "open" << true;
    QTest::newRow("recent file") << "recent" << true;
    QTest::newRow("hand-over") << "hand-over" << true;
    QTest::newRow("file of length 0") << "empty" << false;
}

void MainFrameTest::failedOrEmptyOpenShowsTheEmptyDocument() {
    QFETCH(QString, way);
    QFETCH(bool, fails);
    AppFixture f;
    const std::string good = f.Write("Good.td4", Straight(3));
    QVERIFY(f.pApp->OpenDocumentFile(good));
    QVERIFY(f.Action(ID_FILE_EXPORT)->isEnabled());
    QVERIFY(f.Frame()->GetProfileDock()->GetPanel()->GetProfile().HasSegments());

    // A file that cannot be opened at all changes nothing. Its message names the file and
    // the system's reason for the box's details.
    f.messages.shown.clear();
    QVERIFY(!f.pApp->OpenDocumentFile(f.dir.File("missing.td4")));
    QCOMPARE(f.Frame()->windowTitle(), Caption(good));
    QCOMPARE(f.pApp->GetDocument().m_nSegments, 3);
    QCOMPARE(f.ListCount(), 3);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].strFile, Kept(f.dir.File("missing.td4")));
    QCOMPARE(f.messages.shown[0].nOsError, ENOENT);

    f.messages.shown.clear();
    std::string path;
    if (way == "empty") {
        path = f.WriteBytes("Empty.td4", {});
        QVERIFY(f.pApp->OpenDocumentFile(path));
    } else {
        path = f.WriteBytes("Short.td4", {1, 2, 3});
        if (way == "recent") {
            f.pApp->m_recentFileList.Add(QString::fromStdString(path));
            f.pApp->OnOpenRecentFile(0);
        } else if (way == "hand-over") {
            f.pApp->OnShellOpen(path);
        } else {
            QVERIFY(!f.pApp->OpenDocumentFile(path));
        }
    }
    // The caption, the labels, the list, the commands and the profile all show the
    // document as it now is.
    QCOMPARE(f.Frame()->windowTitle(), fails ? kUntitled : Caption(path));
    QCOMPARE(f.pApp->GetDocument().m_nSegments, 0);
    QCOMPARE(f.ListCount(), 0);
    QCOMPARE(f.View()->m_ctlRideType->text(), QString("<No file loaded>"));
    QCOMPARE(f.View()->m_ctlVehicleType->text(), QString());
    QCOMPARE(f.View()->m_ctlOpMode->text(), QString());
    QCOMPARE(f.View()->m_ctlSegmentsLabel->text(), QString("Track Segments:"));
    QVERIFY(!f.Action(ID_FILE_EXPORT)->isEnabled());
    QVERIFY(!f.Frame()->GetProfileDock()->GetPanel()->GetProfile().HasSegments());
    if (fails) {
        QCOMPARE(f.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.messages.shown[0].caption, std::string("Vyx Track Korvane"));
        QCOMPARE(f.messages.shown[0].text, std::string("Unexpected file format."));
        QCOMPARE(f.messages.shown[0].strFile, path);
        QCOMPARE(f.messages.shown[0].nOsError, 0);
    } else {
        QVERIFY(f.messages.shown.empty());
    }
}

void MainFrameTest::checksumMessageComesBeforeTheFileShows() {
    TempDir dir;
    // The five segments are encoded as usual, and only the trailer is set by hand, to 12345. The
    // file can therefore be read in full and still draws a message.
    const std::string path = dir.Write(
        "Doubtful.td4", td4::WithTrailer(td4::EncodeGroups(td4::MakeImage(Straight(5))), 12345));

    // AppFixture does not serve here: it brings its own message box and starts the application in
    // its constructor, which leaves no moment to set onShow. Its steps are therefore done by hand.
    QSettings().clear();
    WatchingMessageBox messages;
    CKorvaneApp app(&messages);
    // Both start with values the checks below reject, so the test also fails if onShow is never
    // called.
    bool bFrameVisible = true;
    int nLinesShown = -1;
    // Runs in the middle of InitInstance(), so the frame and the view must already exist by the
    // time a message can be raised.
    messages.onShow = [&] {
        bFrameVisible = app.m_pMainWnd->isVisible();
        nLinesShown = app.m_pView->GetTrackListModel().GetCount();
    };
    CCommandLineInfo cmdInfo;
    cmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
    cmdInfo.m_strFileName = path;
    QVERIFY(app.InitInstance(cmdInfo));

    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].caption, std::string("Debug Message (non-fatal error)"));
    QCOMPARE(messages.shown[0].icon, MessageIcon::information);
    // The message came while the window was still hidden and its list empty. After InitInstance()
    // the same window is visible with 5 lines.
    QVERIFY(!bFrameVisible);
    QCOMPARE(nLinesShown, 0);
    // The file is shown all the same.
    QVERIFY(app.m_pMainWnd->isVisible());
    QCOMPARE(app.m_pMainWnd->windowTitle(), QString("Doubtful.td4 - Vyx Track Korvane"));
    QCOMPARE(app.m_pView->GetTrackListModel().GetCount(), 5);
}

void MainFrameTest::menusItemByItem() {
    AppFixture f;
    QMenuBar* pMenuBar = f.Frame()->menuBar();
    QStringList titles;
    for (const QAction* pAction : pMenuBar->actions())
        titles << pAction->text();
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Help"}));

    QCOMPARE(
        MenuItems(f.Frame()->findChild<QMenu*>("menuFile")),
        QStringList({"&New\tCtrl+N", "&Open...\tCtrl+O", "Open &Folder...\tCtrl+Shift+O",
                     "&Save\tCtrl+S", "Save &As...", "&Export ....",
                     "Export &Table...\tCtrl+Shift+E", "-", "&Print...\tCtrl+P", "Print Pre&view",
                     "P&rint Setup...", "-", "Recent File", "-", "E&xit\tCtrl+Q"}));
    QCOMPARE(MenuItems(f.Frame()->findChild<QMenu*>("menuEdit")),
             QStringList({"Set starting &elevation....\tCtrl+E"}));
    QCOMPARE(MenuItems(f.Frame()->findChild<QMenu*>("menuView")),
             QStringList({"&Toolbar", "&Status Bar", "Elevation &Profile", "&Collection"}));
    QCOMPARE(MenuItems(f.Frame()->findChild<QMenu*>("menuHelp")),
             QStringList({"Korvane &Manual\tF1", "-", "&About Vyx Track Korvane..."}));
    // The recent-file placeholder is grayed while the list is empty.
    QVERIFY(!f.Action(ID_FILE_MRU_FILE1)->isEnabled());
}

void MainFrameTest::toolbarItemsInOrder() {
    AppFixture f;
    auto* pToolBar = f.Frame()->findChild<QToolBar*>("AFX_IDW_TOOLBAR");
    QVERIFY(pToolBar);
    QStringList items;
    QStringList tips;
    for (QAction* pAction : pToolBar->actions()) {
        items << (pAction->isSeparator() ? QString("-") : pAction->objectName());
        if (!pAction->isSeparator()) {
            tips << pAction->toolTip();
            QVERIFY(!pAction->icon().isNull());
            // value(0) gives an invalid size when the icon has no picture, so that case fails the
            // comparison instead of reading past the list.
            QCOMPARE(pAction->icon().availableSizes().value(0), QSize(16, 15));
        }
    }
    QCOMPARE(items, QStringList({"ID_FILE_NEW", "ID_FILE_OPEN", "ID_FILE_SAVE", "-", "ID_EDIT_CUT",
                                 "ID_EDIT_COPY", "ID_EDIT_PASTE", "-", "ID_FILE_PRINT", "-",
                                 "ID_APP_ABOUT"}));
    QCOMPARE(tips, QStringList({"New", "Open", "Save", "Cut", "Copy", "Paste", "Print", "About"}));
    QVERIFY(pToolBar->isMovable());
    QVERIFY(pToolBar->isFloatable());
    QCOMPARE(pToolBar->allowedAreas(), Qt::AllToolBarAreas);
    QCOMPARE(f.Frame()->toolBarArea(pToolBar), Qt::TopToolBarArea);
    for (Qt::ToolBarArea area :
         {Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea}) {
        // Adding a toolbar the window already has moves it, so the same bar visits each of the
        // other three sides in turn.
        f.Frame()->addToolBar(area, pToolBar);
        QCOMPARE(f.Frame()->toolBarArea(pToolBar), area);
    }
}

void MainFrameTest::toolbarPicturesForTwiceTheSize() {
    AppFixture f;
    for (const QAction* pAction : ToolBarButtons(f.Frame())) {
        // What a button asks for at a scale factor of 2.
        const QPixmap pixmap = pAction->icon().pixmap(QSize(16, 15), 2.0);
        // At a factor of 2 the picture has 32 x 30 pixels but still takes up 16 x 15 units in the
        // layout.
        QCOMPARE(pixmap.size(), QSize(32, 30));
        QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(16, 15));
        // Drawn for the size, not blown up: no soft edge anywhere.
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // Smooth enlarging leaves pixels that are partly transparent along the edges. A picture
        // drawn for the size has only alpha 0 or 255, so a single pixel in between is a failure.
        int nSoft = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int nAlpha = qAlpha(image.pixel(x, y));
                nSoft += nAlpha != 0 && nAlpha != 255;
            }
        }
        QVERIFY2(nSoft == 0, qPrintable(pAction->objectName()));
    }
}

void MainFrameTest::toolbarPicturesReadOnLightAndDark_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void MainFrameTest::toolbarPicturesReadOnLightAndDark() {
    QFETCH(bool, dark);
    // The palette belongs to the whole application and would leak into later tests. The guard puts
    // it back even when a check leaves early, and it does so after f is gone, since f is made
    // later.
    const QPalette before = QApplication::palette();
    // Set before the fixture is built, so that the window and its icons are made under this
    // palette.
    QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    AppFixture f;
    const QColor face = f.Frame()->findChild<QToolBar*>()->palette().color(QPalette::Window);
    // Makes sure the palette reached the toolbar. Otherwise the dark row could pass on a light
    // face.
    QCOMPARE(face.lightness() < 128, dark);
    for (const QAction* pAction : ToolBarButtons(f.Frame())) {
        // Grayed buttons as the style grays them, against the same face.
        const bool bEnabled = pAction->isEnabled();
        const QImage picture =
            pAction->icon()
                .pixmap(QSize(16, 15), 1.0, bEnabled ? QIcon::Normal : QIcon::Disabled)
                .toImage();
        // The navy question mark and the black scissors of old had none on a dark face.
        const int n = PixelsStandingOut(picture, face, bEnabled ? 3.0 : 1.5);
        // A picture has 16 x 15 = 240 pixels, so at least one in fifteen has to stand out from the
        // face.
        QVERIFY2(n >= 16, qPrintable(QString("%1: %2").arg(pAction->objectName()).arg(n)));
    }
}

void MainFrameTest::grayedPicturesLookGrayed_data() {
    toolbarPicturesReadOnLightAndDark_data();
}

// A grayed button stands out from the face much less than the same button enabled, and
// has no colour; on a dark face as on a light one.
void MainFrameTest::grayedPicturesLookGrayed() {
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    AppFixture f;
    const QColor face = f.Frame()->findChild<QToolBar*>()->palette().color(QPalette::Window);
    for (const QAction* pAction : ToolBarButtons(f.Frame())) {
        const QIcon icon = pAction->icon();
        const double dNormal =
            Contrast(icon.pixmap(QSize(16, 15), 1.0, QIcon::Normal).toImage(), face);
        const QImage grayed = icon.pixmap(QSize(16, 15), 1.0, QIcon::Disabled).toImage();
        const double dGrayed = Contrast(grayed, face);
        const QString strWhat = QString("%1: contrast %2 enabled, %3 grayed")
                                    .arg(pAction->objectName())
                                    .arg(dNormal)
                                    .arg(dGrayed);
        QVERIFY2(dGrayed <= 0.6 * dNormal, qPrintable(strWhat));
        for (int y = 0; y < grayed.height(); ++y) {
            for (int x = 0; x < grayed.width(); ++x) {
                const QColor color = grayed.pixelColor(x, y);
                QVERIFY2(color.alpha() == 0 || color.hsvSaturationF() < 0.1,
                         qPrintable(strWhat + ": " + color.name()));
            }
        }
    }
}

// The icons of 128 and 256 pixels, which file managers and docks show large, are drawn from
// the shapes with smooth edges: more colours than the 16 of the small pictures, which a
// picture blown up from them would keep.
void MainFrameTest::largeIconsAreDrawnSmooth() {
    for (const char* pszName : {"korvane", "document"}) {
        for (int nSize : {128, 256}) {
            const QString strPath = QString(":/res/%1-%2.png").arg(pszName).arg(nSize);
            const QImage icon = QImage(strPath).convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(icon.size(), QSize(nSize, nSize));
            QSet<QRgb> colours;
            for (int y = 0; y < icon.height(); ++y) {
                for (int x = 0; x < icon.width(); ++x)
                    colours.insert(icon.pixel(x, y));
            }
            QVERIFY2(colours.size() > 32,
                     qPrintable(QString("%1: %2 colours").arg(strPath).arg(colours.size())));
        }
    }
}

void MainFrameTest::toolbarPicturesHaveNoRed() {
    AppFixture f;
    for (const QAction* pAction : ToolBarButtons(f.Frame())) {
        for (qreal dScale : {1.0, 2.0}) {
            const QImage picture = pAction->icon().pixmap(QSize(16, 15), dScale).toImage();
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor color = picture.pixelColor(x, y);
                    const int nHue = color.hsvHue();
                    // Hue is a circle, so red lies at both ends, 0 to 25 and 335 to 359. Grays
                    // have a hue of -1 and drop out. The colour (200, 40, 40) has hue 0,
                    // saturation 0.8 and value 0.78 and counts as red, while an orange of hue 30
                    // passes.
                    const bool bRed = color.alpha() > 0 && color.hsvSaturationF() >= 0.4 &&
                                      color.valueF() >= 0.3 && nHue >= 0 &&
                                      (nHue <= 25 || nHue >= 335);
                    QVERIFY2(!bRed, qPrintable(QString("%1 at %2, %3: %4")
                                                   .arg(pAction->objectName())
                                                   .arg(x)
                                                   .arg(y)
                                                   .arg(color.name())));
                }
            }
        }
    }
}

void MainFrameTest::commandStates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    // The name of a row is also the object name that commandStates() looks for. The ending _BUTTON
    // stands for the toolbar button, the plain name for the action in the menu.
    for (const char* name :
         {"ID_FILE_NEW", "ID_FILE_SAVE", "ID_FILE_SAVE_AS", "ID_FILE_PRINT",
          "ID_FILE_PRINT_PREVIEW", "ID_FILE_PRINT_SETUP", "ID_EDIT_CUT", "ID_EDIT_COPY",
          "ID_EDIT_PASTE", "ID_FILE_NEW_BUTTON", "ID_FILE_SAVE_BUTTON", "ID_EDIT_CUT_BUTTON",
          "ID_EDIT_COPY_BUTTON", "ID_EDIT_PASTE_BUTTON", "ID_FILE_PRINT_BUTTON"})
        QTest::newRow(name) << QString(name) << false;
    for (const char* name :
         {"ID_FILE_OPEN", "ID_EDIT_SETELEVATION", "ID_APP_EXIT", "ID_VIEW_TOOLBAR",
          "ID_VIEW_STATUS_BAR", "ID_APP_ABOUT", "ID_FILE_OPEN_BUTTON", "ID_APP_ABOUT_BUTTON"})
        QTest::newRow(name) << QString(name) << true;
}

void MainFrameTest::commandStates() {
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    AppFixture f;
    // With a design of four segments open, a grayed command is grayed for good and not for want of
    // a document.
    QVERIFY(f.pApp->OpenDocumentFile(f.Write("Loop.td4", Straight(4))));
    // Menus may bring their items up to date as they open, so each is told that it is about to
    // show before the states are read.
    for (QMenu* pMenu : f.Frame()->menuBar()->findChildren<QMenu*>())
        emit pMenu->aboutToShow();
    if (name.endsWith("_BUTTON")) {
        auto* pButton = f.Frame()->findChild<QToolButton*>(name);
        QVERIFY(pButton);
        QCOMPARE(pButton->isEnabled(), enabled);
    } else {
        auto* pAction = f.Frame()->findChild<QAction*>(name);
        QVERIFY(pAction);
        QCOMPARE(pAction->isEnabled(), enabled);
    }
}

void MainFrameTest::exportFollowsTheSegments() {
    AppFixture f;
    QAction* pExport = f.Action(ID_FILE_EXPORT);
    QVERIFY(!pExport->isEnabled());
    QVERIFY(f.pApp->OpenDocumentFile(f.Write("Some.td4", Straight(2))));
    QVERIFY(pExport->isEnabled());
    // A design without segments opens without an error, and yet there is nothing to export.
    QVERIFY(f.pApp->OpenDocumentFile(f.Write("None.td4", Straight(0))));
    QVERIFY(!pExport->isEnabled());
    // A disabled command does not run even when asked directly.
    QSignalSpy spy(pExport, &QAction::triggered);
    // trigger() on a disabled action emits nothing, so no slot of the command can run by this way
    // either.
    pExport->trigger();
    QCOMPARE(spy.count(), 0);
}

void MainFrameTest::commandsUpdateOncePerChange_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("updates");
    QTest::newRow("open") << "open" << 1;
    QTest::newRow("failed read") << "failed read" << 1;
    // A file that is not there changes no state, and so no update may follow. A read that fails
    // halfway does empty the document and counts as one change.
    QTest::newRow("missing file") << "missing file" << 0;
    QTest::newRow("drop of two files") << "drop" << 2;
    QTest::newRow("elevation set") << "elevation set" << 1;
    QTest::newRow("elevation cancelled") << "elevation cancelled" << 0;
}

void MainFrameTest::commandsUpdateOncePerChange() {
    QFETCH(QString, change);
    QFETCH(int, updates);
    AppFixture f;
    QVERIFY(f.pApp->OpenDocumentFile(f.Write("First.td4", Straight(2))));
    // Set up after the first file is open, so the count begins with the change under test.
    QSignalSpy spy(f.Frame(), &CMainFrame::commandsUpdated);

    if (change == "open") {
        QVERIFY(f.pApp->OpenDocumentFile(f.Write("Second.td4", Straight(3))));
    } else if (change == "failed read") {
        QVERIFY(!f.pApp->OpenDocumentFile(f.WriteBytes("Short.td4", {1, 2, 3})));
    } else if (change == "missing file") {
        QVERIFY(!f.pApp->OpenDocumentFile(f.dir.File("missing.td4")));
    } else if (change == "drop") {
        // Calls the handler directly instead of sending a drop event, so both files have been
        // opened when it returns and the count can be read at once.
        f.pApp->OnDropFiles({QString::fromStdString(f.Write("A.td4", Straight(1))),
                             QString::fromStdString(f.Write("B.td4", Straight(2)))});
    } else {
        const bool bSet = change == "elevation set";
        // The answer has to be arranged before trigger(), which does not return while the modal
        // dialog is open.
        WhenShown<QDialog>([&](QDialog* pDlg) {
            pDlg->findChild<QLineEdit*>("IDC_ELEVATION")->setText("7");
            QTest::mouseClick(pDlg->findChild<QPushButton*>(bSet ? "IDOK" : "IDCANCEL"),
                              Qt::LeftButton);
        });
        f.Action(ID_EDIT_SETELEVATION)->trigger();
        // OK takes over the 7 that was typed. Cancel keeps 1, the value from before, although the
        // box held 7 as well.
        QCOMPARE(f.View()->m_nStartElevation, bSet ? 7 : 1);
    }
    QCOMPARE(spy.count(), updates);
}

void MainFrameTest::deadKeysDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << ctrl;
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl;
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl;
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << shift;
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << ctrl;
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << shift;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl;
    QTest::newRow("Alt+Backspace") << int(Qt::Key_Backspace) << int(Qt::AltModifier);
    // F6 and Shift+F6 stand here without belonging to a grayed menu command. They too must not
    // reach the list.
    QTest::newRow("F6") << int(Qt::Key_F6) << 0;
    QTest::newRow("Shift+F6") << int(Qt::Key_F6) << shift;
}

void MainFrameTest::deadKeysDoNothing() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    AppFixture f;
    const std::string path = f.Write("Loop.td4", Straight(4));
    QVERIFY(f.pApp->OpenDocumentFile(path));
    ShowAndActivate(f.Frame());
    auto* pList = f.Frame()->findChild<QListView*>("IDC_TRACKLIST");
    QVERIFY(pList);
    pList->setFocus();
    // The second row, so that a step in either direction would show.
    pList->setCurrentIndex(pList->model()->index(1, 0));
    // A known text, so that a Cut or Copy that ran after all would be noticed.
    QGuiApplication::clipboard()->setText("as it was");

    // One spy for each action of the frame, so a key bound to the wrong command is caught as well.
    // They are held by pointer because a QSignalSpy cannot be copied.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAction* pAction : f.Frame()->findChildren<QAction*>())
        spies.push_back(std::make_unique<QSignalSpy>(pAction, &QAction::triggered));
    KeyCounter counter(key);
    KeyCounter downCounter(Qt::Key_Down);
    pList->installEventFilter(&counter);
    pList->installEventFilter(&downCounter);

    QTest::keyClick(pList, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Gives a command that was only queued the time to run before the counts are read.
    QTest::qWait(20);

    QCOMPARE(counter.nPresses, 0); // the control never saw the key
    for (const auto& pSpy : spies)
        QCOMPARE(pSpy->count(), 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("as it was"));
    QCOMPARE(f.Frame()->windowTitle(), Caption(path));
    QCOMPARE(f.pApp->GetDocument().m_nSegments, 4);
    QCOMPARE(pList->currentIndex().row(), 1);
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // Keys that are no accelerator still reach the list.
    QTest::keyClick(pList, Qt::Key_Down);
    // The counterpart to the zero above: the list does have the focus and the filters do count, so
    // a key that arrives is seen.
    QCOMPARE(downCounter.nPresses, 1);
    QCOMPARE(pList->currentIndex().row(), 2);
}

void MainFrameTest::enabledKeysRunTheirCommands() {
    AppFixture f;
    f.Write("lower.td4", Straight(1));
    const std::string upper = f.Write("UPPER.TD4", Straight(2));
    f.WriteBytes("notes.txt", {'x'});
    ShowAndActivate(f.Frame());
    auto* pList = f.Frame()->findChild<QListView*>("IDC_TRACKLIST");
    pList->setFocus();

    QString shown;
    WhenShown<QDialog>([&](QDialog* pDlg) {
        shown = pDlg->objectName();
        QTest::mouseClick(pDlg->findChild<QPushButton*>("IDCANCEL"), Qt::LeftButton);
    });
    QTest::keyClick(pList, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(shown, QString("IDD_SETELEVATION"));

    // Ctrl+O: the Open dialog with the document's filter first, then all files; the
    // filter matches the extension in any letter case.
    QStringList filters;
    QStringList listed;
    WhenShown<QFileDialog>([&](QFileDialog* pDlg) {
        filters = pDlg->nameFilters();
        pDlg->setDirectory(QString::fromStdString(f.dir.path().string()));
        listed = ListedFiles(pDlg, 2);
        // Typed into the name box, as a person would.
        pDlg->findChild<QLineEdit*>("fileNameEdit")->setText("UPPER.TD4");
        QMetaObject::invokeMethod(pDlg, "accept");
    });
    QTest::keyClick(pList, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(filters, QStringList({"VyxTrack Definition Files (*.td4)", "All Files (*)"}));
    QCOMPARE(listed, QStringList({"lower.td4", "UPPER.TD4"}));
    QCOMPARE(f.Frame()->windowTitle(), Caption(upper));

    // Ctrl+Q ends the program as Exit does.
    QTest::keyClick(pList, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!f.Frame()->isVisible());
}

void MainFrameTest::manualOpensInTheBrowserOrSaysWhyNot_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("nOpenerStatus");
    QTest::addColumn<QString>("message"); // @MANUAL@ for its path; empty for none
    QTest::newRow("the browser takes it") << true << 0 << QString();
    QTest::newRow("no browser")
        << true << 3
        << "The manual @MANUAL@ could not be shown: no program on this system is set to open it.";
    QTest::newRow("not installed")
        << false << 0 << "The manual is not installed: @MANUAL@ is missing.";
}

void MainFrameTest::manualOpensInTheBrowserOrSaysWhyNot() {
    QFETCH(bool, installed);
    QFETCH(int, nOpenerStatus);
    QFETCH(QString, message);
#ifdef Q_OS_WIN
    if (installed)
        QSKIP("Windows hands the manual to its shell, for which no test stands in as a script "
              "does for xdg-open");
#endif
    AppFixture f;
    const std::string strManual = f.dir.File("doc/korvane.html");
    std::filesystem::create_directories(f.dir.File("doc"));
    if (installed)
        f.WriteBytes("doc/korvane.html", {'<', 'p', '>'});
    f.pApp->m_strDocFolder = QString::fromStdString(f.dir.File("doc"));
    const FakeOpener opener(f.dir.File("bin"), nOpenerStatus);
    ShowAndActivate(f.Frame());

    QSignalSpy ended(f.pApp.get(), &CKorvaneApp::manualEnded);
    QTest::keyClick(f.Frame()->findChild<QListView*>("IDC_TRACKLIST"), Qt::Key_F1);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
    QCOMPARE(opener.Argument(), installed ? strManual : std::string());
    if (message.isEmpty()) {
        QVERIFY(f.messages.shown.empty());
        return;
    }
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].caption, std::string("Vyx Track Korvane"));
    QCOMPARE(
        QString::fromStdString(f.messages.shown[0].text),
        message.replace("@MANUAL@", QDir::toNativeSeparators(QString::fromStdString(strManual))));
}

// The names a screen reader gets for every control it can reach, through Qt's accessibility
// interfaces as the desktop's bus asks for them.
void CollectUnnamed(QAccessibleInterface* pAccessible, QStringList& unnamed, int nDepth = 0) {
    if (pAccessible == nullptr || nDepth > 40 || pAccessible->state().invisible)
        return;
    const QAccessible::Role role = pAccessible->role();
    const bool bControl = role == QAccessible::PushButton || role == QAccessible::Button ||
                          role == QAccessible::CheckBox || role == QAccessible::EditableText ||
                          role == QAccessible::SpinBox || role == QAccessible::List ||
                          role == QAccessible::ButtonMenu || pAccessible->state().focusable;
    if (bControl && pAccessible->text(QAccessible::Name).trimmed().isEmpty() &&
        role != QAccessible::ListItem)
        unnamed << QString("%1 (role %2)")
                       .arg(pAccessible->object() ? pAccessible->object()->objectName() : "?")
                       .arg(int(role));
    for (int i = 0; i < pAccessible->childCount(); ++i)
        CollectUnnamed(pAccessible->child(i), unnamed, nDepth + 1);
}

void MainFrameTest::everyControlHasAnAccessibleName() {
    AppFixture f;
    f.Frame()->GetProfileDock()->show();
    ShowAndActivate(f.Frame());
    QVERIFY(f.pApp->OpenDocumentFile(f.Write("Named.td4", Straight(3))));

    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(f.Frame()), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));

    const auto name = [](QObject* pObject) {
        return QAccessible::queryAccessibleInterface(pObject)->text(QAccessible::Name);
    };
    QCOMPARE(name(f.View()->m_ctlTrackList), QString("Track segments"));
    QCOMPARE(name(f.View()->m_ctlRideType), QString("Ride Type: Wooden Roller Coaster"));
    QCOMPARE(name(f.Frame()->findChild<QToolButton*>("ID_FILE_OPEN_BUTTON")), QString("Open"));
    QCOMPARE(name(f.Frame()->GetProfileDock()->GetPanel()), QString("Elevation Profile"));

    // The Set Elevation dialog: its field and the field's two arrows.
    QStringList dialog;
    QStringList dialogUnnamed;
    WhenShown<QDialog>([&](QDialog* pDlg) {
        CollectUnnamed(QAccessible::queryAccessibleInterface(pDlg), dialogUnnamed);
        dialog << name(pDlg->findChild<QLineEdit*>("IDC_ELEVATION"));
        for (const char* pszArrow : {"up", "down"})
            dialog << name(
                pDlg->findChild<QWidget*>("IDC_ELEVATION_SPIN")->findChild<QWidget*>(pszArrow));
        pDlg->reject();
    });
    f.Action(ID_EDIT_SETELEVATION)->trigger();
    QVERIFY2(dialogUnnamed.isEmpty(), qPrintable(dialogUnnamed.join(", ")));
    QCOMPARE(dialog, QStringList({"Starting elevation", "One higher", "One lower"}));
}

void MainFrameTest::startHintOpensTheExample() {
    AppFixture f;
    std::filesystem::create_directories(f.dir.File("doc/examples"));
    const std::string example = f.Write("doc/examples/Loop.td4", Straight(4));
    f.View()->SetExamplesFolder(QString::fromStdString(f.dir.File("doc/examples")));
    emit f.View()->m_ctlStartHint->linkActivated("example");
    QCOMPARE(f.Frame()->windowTitle(), Caption(example));
    QCOMPARE(f.ListCount(), 4);
    QVERIFY(!f.View()->m_ctlStartHint->isVisible());
}

void MainFrameTest::fileDialogsStartBesideTheDesign() {
    AppFixture f;
    for (const char* pszFolder : {"recent", "open", "chosen"})
        std::filesystem::create_directories(f.dir.File(pszFolder));
    const auto folder = [&](const char* pszFolder) {
        return QFileInfo(QString::fromStdString(f.dir.File(pszFolder))).absoluteFilePath();
    };
    // Where the next dialog starts; strChoose is the file to choose there, or none to cancel.
    const auto startsIn = [&](QAction* pCommand, const std::string& strChoose = {}) {
        QString strStart;
        WhenShown<QFileDialog>([&](QFileDialog* pDlg) {
            strStart = pDlg->directory().absolutePath();
            if (strChoose.empty()) {
                pDlg->reject();
            } else {
                TypeFileName(pDlg, QString::fromStdString(strChoose));
                QMetaObject::invokeMethod(pDlg, "accept");
            }
        });
        pCommand->trigger();
        return strStart;
    };
    QAction* pOpen = f.Action(ID_FILE_OPEN);

    // The most recent file's folder, before anything is open.
    f.pApp->m_recentFileList.Add(QString::fromStdString(f.Write("recent/Old.td4", Straight(1))));
    QCOMPARE(startsIn(pOpen), folder("recent"));
    // The open design's folder, for Open and Export alike.
    QVERIFY(f.pApp->OpenDocumentFile(f.Write("open/Now.td4", Straight(2))));
    QCOMPARE(startsIn(pOpen), folder("open"));
    QCOMPARE(startsIn(f.Action(ID_FILE_EXPORT)), folder("open"));
    // Once nothing is open, the folder last chosen in Open.
    const std::string broken = f.WriteBytes("chosen/Broken.td4", {1, 2, 3});
    QCOMPARE(startsIn(pOpen, broken), folder("open"));
    QCOMPARE(f.Frame()->windowTitle(), kUntitled);
    QCOMPARE(startsIn(pOpen), folder("chosen"));
}

void MainFrameTest::openListsEveryFileUnderAllFiles() {
    AppFixture f;
    f.Write("Loop.td4", Straight(1));
    f.WriteBytes("notes.txt", {'x'});
    // A name without a dot: it would be missing from the list if the second filter asked for an
    // extension.
    f.WriteBytes("README", {'x'});
    QStringList listed;
    WhenShown<QFileDialog>([&](QFileDialog* pDlg) {
        pDlg->setDirectory(QString::fromStdString(f.dir.path().string()));
        pDlg->selectNameFilter(pDlg->nameFilters().value(1));
        listed = ListedFiles(pDlg, 3);
        // Ends the modal dialog without a choice, and only then does OnFileOpen() below return.
        pDlg->reject();
    });
    f.pApp->OnFileOpen();
    QCOMPARE(listed, QStringList({"Loop.td4", "notes.txt", "README"}));
}

void MainFrameTest::aboutBoxClosesWithOkOrEscape_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("OK") << false;
    QTest::newRow("Escape") << true;
}

void MainFrameTest::aboutBoxClosesWithOkOrEscape() {
    QFETCH(bool, escape);
    AppFixture f;
    ShowAndActivate(f.Frame());
    QString title;
    QStringList texts;
    bool bClosed = false;
    WhenShown<QDialog>([&](QDialog* pDlg) {
        title = pDlg->windowTitle();
        for (const char* name : {"IDC_VERSION", "IDC_NOTICE", "IDC_LICENCE"})
            texts << pDlg->findChild<QLabel*>(name)->text();
        QVERIFY(!pDlg->findChild<QLabel*>("IDR_MAINFRAME")->pixmap().isNull());
        if (escape)
            QTest::keyClick(pDlg, Qt::Key_Escape);
        else
            QTest::mouseClick(pDlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        bClosed = !pDlg->isVisible();
    });
    QTest::mouseClick(f.Frame()->findChild<QToolButton*>("ID_APP_ABOUT_BUTTON"), Qt::LeftButton);
    QCOMPARE(title, QString("About Vyx Track Korvane"));
    QCOMPARE(texts.value(0), QString("Vyx Track Korvane Version 0.4 beta"));
    QVERIFY(!texts.value(1).isEmpty());
    QCOMPARE(texts.value(2), QString("Free software under the MIT licence."));
    QVERIFY(bClosed);
}

void MainFrameTest::statusBarShowsPromptsThenReady() {
    AppFixture f;
    ShowAndActivate(f.Frame());
    QStatusBar* pStatusBar = f.Frame()->statusBar();
    auto* pReady = pStatusBar->findChild<QLabel*>("ID_SEPARATOR");
    // "Ready" is a label inside the bar, whereas prompts are temporary messages. An empty
    // currentMessage() therefore means that the label has its place back.
    QCOMPARE(pReady->text(), QString("Ready"));
    QVERIFY(pReady->isVisible());
    for (const char* name : {"ID_INDICATOR_CAPS", "ID_INDICATOR_NUM", "ID_INDICATOR_SCRL"})
        QVERIFY(pStatusBar->findChild<QLabel*>(name)->isVisible());

    // The mouse resting on a button shows its prompt; leaving shows "Ready" again.
    auto* pOpen = f.Frame()->findChild<QToolButton*>("ID_FILE_OPEN_BUTTON");
    QTest::mouseMove(pOpen);
    QTRY_COMPARE(pStatusBar->currentMessage(), QString("Open an existing document"));
    QTest::mouseMove(f.View(), QPoint(5, 5));
    QTRY_COMPARE(pStatusBar->currentMessage(), QString());
    QVERIFY(pReady->isVisible());

    // A highlighted menu item shows its prompt while the menu is open.
    auto* pEdit = f.Frame()->findChild<QMenu*>("menuEdit");
    // popup() returns at once and leaves the menu open, so the test can go on while it shows.
    pEdit->popup(f.Frame()->mapToGlobal(QPoint(40, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(pEdit));
    pEdit->setActiveAction(f.Action(ID_EDIT_SETELEVATION));
    QTRY_COMPARE(pStatusBar->currentMessage(),
                 QString("Set the elevation for the first track segment"));
    pEdit->close();
    QTRY_COMPARE(pStatusBar->currentMessage(), QString());
}

void MainFrameTest::grayedItemsHighlightWithTheirPrompts() {
    AppFixture f;
    ShowAndActivate(f.Frame());
    QStatusBar* pStatusBar = f.Frame()->statusBar();
    auto* pFile = f.Frame()->findChild<QMenu*>("menuFile");
    // Spies on the items of the menu, so that the Enter at the end can be shown to have run none
    // of them.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAction* pAction : pFile->actions())
        spies.push_back(std::make_unique<QSignalSpy>(pAction, &QAction::triggered));

    pFile->popup(f.Frame()->mapToGlobal(QPoint(40, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(pFile));
    // The keys walk over the grayed items too: New comes first, then Open.
    QTest::keyClick(pFile, Qt::Key_Down);
    QCOMPARE(pFile->activeAction(), f.Action(ID_FILE_NEW));
    QTRY_COMPARE(pStatusBar->currentMessage(), QString("Create a new document"));
    // It shows where it is: its row is drawn unlike that of Save, grayed too but not active.
    const QImage menu = pFile->grab().toImage();
    // A point 2 pixels in from the corner of the row, away from text and icon, so it shows only
    // the fill behind them.
    const auto rowCorner = [&](int nID) {
        const QRect rc = pFile->actionGeometry(f.Action(nID));
        return menu.pixelColor(rc.left() + 2, rc.top() + 2);
    };
    // New is the active row and Save is not, while both are grayed. A different fill can therefore
    // come only from the highlight.
    QVERIFY(rowCorner(ID_FILE_NEW) != rowCorner(ID_FILE_SAVE));
    QTest::keyClick(pFile, Qt::Key_Down);
    QCOMPARE(pFile->activeAction(), f.Action(ID_FILE_OPEN));
    for (int nID : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT, ID_FILE_PRINT,
                    ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP}) {
        QAction* pAction = f.Action(nID);
        QVERIFY(!pAction->isEnabled());
        pFile->setActiveAction(pAction);
        QCOMPARE(pFile->activeAction(), pAction);
        QTRY_COMPARE(pStatusBar->currentMessage(), pAction->statusTip());
    }
    // Enter on a grayed item runs nothing.
    QTest::keyClick(pFile, Qt::Key_Return);
    QTest::qWait(20);
    // Print Setup was the last item made active, so the Enter went to a grayed one.
    for (const auto& pSpy : spies)
        QCOMPARE(pSpy->count(), 0);
    pFile->close();
}

void MainFrameTest::promptGoesWhenThePointerLeavesOrAMenuCloses() {
    AppFixture f;
    ShowAndActivate(f.Frame());
    QStatusBar* pStatusBar = f.Frame()->statusBar();
    auto* pPaste = f.Frame()->findChild<QToolButton*>("ID_EDIT_PASTE_BUTTON");
    // Paste is grayed, and a disabled button must still show its prompt.
    QTest::mouseMove(pPaste);
    QTRY_COMPARE(pStatusBar->currentMessage(), QString("Insert Clipboard contents"));

    // Help, About from the menu while the pointer rests on Paste, closed with Enter.
    auto* pHelp = f.Frame()->findChild<QMenu*>("menuHelp");
    bool bShown = false;
    WhenShown<QDialog>([&](QDialog* pDlg) {
        bShown = true;
        QTest::keyClick(pDlg, Qt::Key_Return);
    });
    pHelp->popup(f.Frame()->mapToGlobal(QPoint(40, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(pHelp));
    pHelp->setActiveAction(f.Action(ID_APP_ABOUT));
    QTRY_COMPARE(pStatusBar->currentMessage(), f.Action(ID_APP_ABOUT)->statusTip());
    QTest::keyClick(pHelp, Qt::Key_Return);
    // Both waits are needed: the dialog has to have been open, and it has to be gone before the
    // pointer moves again.
    QTRY_VERIFY(bShown);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QTest::mouseMove(f.View(), QPoint(5, 5));
    QTRY_COMPARE(pStatusBar->currentMessage(), QString());
    QCOMPARE(pStatusBar->findChild<QLabel*>("ID_SEPARATOR")->text(), QString("Ready"));

    // On X the grayed button may hear of no leave once the dialog has gone: the pointer
    // moving over the form is enough.
    QTest::mouseMove(pPaste);
    QTRY_COMPARE(pStatusBar->currentMessage(), QString("Insert Clipboard contents"));
    const QPointF at(5, 5);
    // Made by hand and sent straight to the form, so that Qt derives no leave event for the button
    // from it. The form has to clear the prompt by itself.
    QMouseEvent move(QEvent::MouseMove, at, f.View()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.View(), &move);
    // sendEvent() delivers before it returns, so there is nothing to wait for.
    QCOMPARE(pStatusBar->currentMessage(), QString());
    // Moves over the button itself keep its prompt.
    QTest::mouseMove(f.View(), QPoint(5, 5));
    QTest::mouseMove(pPaste);
    QTRY_COMPARE(pStatusBar->currentMessage(), QString("Insert Clipboard contents"));
    const QPointF inside(2, 2);
    QMouseEvent moveOn(QEvent::MouseMove, inside, pPaste->mapToGlobal(inside), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    // The counterpart: clearing at every mouse move would wipe out the prompt of the button under
    // the pointer.
    QApplication::sendEvent(pPaste, &moveOn);
    QCOMPARE(pStatusBar->currentMessage(), QString("Insert Clipboard contents"));
    QTest::mouseMove(f.View(), QPoint(5, 5));

    // A menu closed without a choice takes its prompt with it.
    pHelp->popup(f.Frame()->mapToGlobal(QPoint(40, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(pHelp));
    pHelp->setActiveAction(f.Action(ID_APP_ABOUT));
    QTRY_COMPARE(pStatusBar->currentMessage(), f.Action(ID_APP_ABOUT)->statusTip());
    QTest::keyClick(pHelp, Qt::Key_Escape);
    QTRY_COMPARE(pStatusBar->currentMessage(), QString());
}

void MainFrameTest::promptsShowWholeOrEndInAnEllipsis_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fontPixels"); // 0 for the status bar's own font
    QTest::addColumn<bool>("whole");
    QTest::newRow("the smallest width") << CMainFrame::kMinTrackWidth << 0 << true;
    QTest::newRow("a wide window") << 1200 << 0 << true;
    // At 40 pixels the prompts do not fit into the smallest window and have to be shortened.
    QTest::newRow("a font too large for the bar") << CMainFrame::kMinTrackWidth << 40 << false;
}

void MainFrameTest::promptsShowWholeOrEndInAnEllipsis() {
    QFETCH(int, width);
    QFETCH(int, fontPixels);
    QFETCH(bool, whole);
    AppFixture f;
    f.Frame()->resize(width, CMainFrame::kMinTrackHeight);
    ShowAndActivate(f.Frame());
    QStatusBar* pStatusBar = f.Frame()->statusBar();
    if (fontPixels != 0) {
        QFont font = pStatusBar->font();
        font.setPixelSize(fontPixels);
        pStatusBar->setFont(font);
    }
    auto* pButton = f.Frame()->findChild<QToolButton*>("ID_APP_ABOUT_BUTTON");
    for (int nID : {ID_APP_ABOUT, ID_APP_EXIT}) {
        const QString strPrompt = f.Action(nID)->statusTip();
        QStatusTipEvent tip(strPrompt);
        // The event Qt itself sends when the pointer enters a widget with a status tip. Sending it
        // by hand tests any prompt without its menu being open.
        QApplication::sendEvent(pButton, &tip);
        const QString strShown = pStatusBar->currentMessage();
        if (whole) {
            QCOMPARE(strShown, strPrompt);
        } else {
            // The ellipsis is one character, so chopped(1) removes just that. "Insert Clip…" would
            // pass for "Insert Clipboard contents", because "Insert Clip" is how it begins.
            QVERIFY2(strShown.endsWith(QChar(0x2026)), qPrintable(strShown));
            QVERIFY(strPrompt.startsWith(strShown.chopped(1)));
        }
        // Nothing of it runs under a pane or off the bar, where it would be cut.
        const int cxShown = pStatusBar->fontMetrics().horizontalAdvance(strShown);
        QVERIFY(cxShown < pStatusBar->width());
        // Panes that are hidden do not count, so the bar is free to put them away while a long
        // prompt needs the room.
        for (const QLabel* pPane : pStatusBar->findChildren<QLabel*>()) {
            if (pPane->isVisible() && pPane->objectName().startsWith("ID_INDICATOR"))
                QVERIFY2(cxShown < pPane->x(), qPrintable(pPane->objectName()));
        }
    }
    // Room the bar gains is the prompt's at once.
    f.Frame()->resize(3000, CMainFrame::kMinTrackHeight);
    // The loop ended with the prompt of Exit. It can come back whole only if the bar kept the full
    // text and not just the shortened one.
    QTRY_COMPARE(pStatusBar->currentMessage(), f.Action(ID_APP_EXIT)->statusTip());
    // Back to "Ready": the lock-key panes are there again.
    QStatusTipEvent none{QString()};
    // An empty tip is Qt's way of saying that the pointer has left.
    QApplication::sendEvent(pButton, &none);
    QCOMPARE(pStatusBar->currentMessage(), QString());
    QVERIFY(pStatusBar->findChild<QLabel*>("ID_SEPARATOR")->isVisible());
    for (const char* name : {"ID_INDICATOR_CAPS", "ID_INDICATOR_NUM", "ID_INDICATOR_SCRL"})
        QVERIFY(pStatusBar->findChild<QLabel*>(name)->isVisible());
}

void MainFrameTest::viewMenuHidesAndShowsTheBars() {
    AppFixture f;
    for (int nID : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        // The cast gives both branches one type, as QToolBar and QStatusBar share only the base
        // QWidget here.
        QWidget* pBar = nID == ID_VIEW_TOOLBAR
                            ? static_cast<QWidget*>(f.Frame()->findChild<QToolBar*>())
                            : f.Frame()->statusBar();
        QAction* pAction = f.Action(nID);
        QVERIFY(pAction->isCheckable());
        QVERIFY(pAction->isChecked());
        pAction->trigger();
        // isHidden() tells whether the bar itself was put away, whatever the state of the window
        // around it.
        QVERIFY(pBar->isHidden());
        QVERIFY(!pAction->isChecked());
        pAction->trigger();
        QVERIFY(!pBar->isHidden());
        QVERIFY(pAction->isChecked());
    }
}

void MainFrameTest::frameKeepsItsMinimumSize() {
    AppFixture f;
    // A request below the minimum is raised to the minimum, so the frame ends up larger than was
    // asked for.
    f.Frame()->resize(100, 100);
    QVERIFY(f.Frame()->width() >= 420);
    QVERIFY(f.Frame()->height() >= 400);
}

void MainFrameTest::dropOpensEachFileInTurn_data() {
    QTest::addColumn<bool>("brokenMiddle");
    QTest::newRow("three good files") << false;
    QTest::newRow("a broken one between") << true;
}

void MainFrameTest::dropOpensEachFileInTurn() {
    QFETCH(bool, brokenMiddle);
    AppFixture f;
    const std::string first = f.Write("First.td4", Straight(1));
    const std::string second =
        brokenMiddle ? f.WriteBytes("Second.td4", {1, 2, 3}) : f.Write("Second.td4", Straight(2));
    const std::string third = f.Write("Third.td4", Straight(3));
    QVERIFY(f.Frame()->acceptDrops());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                  QUrl::fromLocalFile(QString::fromStdString(second)),
                  QUrl::fromLocalFile(QString::fromStdString(third))});
    const QPoint at = f.Frame()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Frame(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Frame(), &drop);
    QVERIFY(drop.isAccepted());

    QTRY_COMPARE(f.Frame()->windowTitle(), Caption(third));
    QCOMPARE(f.ListCount(), 3);
    QStringList expected = {QKept(third), QKept(second), QKept(first)};
    if (brokenMiddle)
        expected.removeAt(1);
    QCOMPARE(f.pApp->m_recentFileList.m_arrNames, expected);
    QCOMPARE(f.messages.shown.size(), std::size_t(brokenMiddle ? 1 : 0));
}

KORVANE_QT_TEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
