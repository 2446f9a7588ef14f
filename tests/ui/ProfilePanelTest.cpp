// The profile panel beside the form view: it follows every open and Set Elevation, shows the
// listing line under the pointer, chooses a line in the list when clicked and marks the
// line chosen there, saves its picture, and keeps its one red for the track outside 1 to 61.
#include "UiTestSupport.h"

#include "support/ExampleDesigns.h"
#include "ui/ProfileDock.h"
#include "ui/ProfilePanel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <filesystem>

#include <sys/stat.h>

namespace {

// The view's frame with the panel docked and showing.
struct PanelFixture : ViewFixture {
    PanelFixture() {
        pDock->SetView(pView);
        frame.resize(640, 700);
        frame.show();
        pDock->show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    }
    CProfilePanel* Panel() const { return pDock->GetPanel(); }
    QString LineText(int nLine) const { return Lines().value(nLine); }

    CProfileDock* pDock = new CProfileDock(&frame, true);
};

// What Set Elevation leaves when the person types nElevation and presses OK.
void SetElevation(ViewFixture& f, int nElevation) {
    WhenShown<QDialog>([nElevation](QDialog* pDlg) {
        auto* pEdit = pDlg->findChild<QLineEdit*>("IDC_ELEVATION");
        pEdit->setText(QString::number(nElevation));
        QTest::mouseClick(pDlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    });
    f.pView->OnSetElevation();
}

bool IsRed(QRgb px) {
    return qRed(px) > 150 && qGreen(px) < 80 && qBlue(px) < 80;
}

int CountPixels(const QImage& picture, const std::function<bool(QRgb)>& fnWhich) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += fnWhich(image.pixel(x, y));
    }
    return n;
}

// Types the name into the file dialog as a person would and presses its Save button.
void Answer(QFileDialog* pDlg, const QString& strPath) {
    auto* pName = pDlg->findChild<QLineEdit*>("fileNameEdit");
    auto* pButtons = pDlg->findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(pName != nullptr && pButtons != nullptr);
    pName->setFocus();
    pName->selectAll();
    QTest::keyClick(pName, Qt::Key_Delete);
    QTest::keyClicks(pName, strPath);
    if (pName->completer() && pName->completer()->popup())
        pName->completer()->popup()->hide();
    QTest::mouseClick(pButtons->button(QDialogButtonBox::Save), Qt::LeftButton);
}

// A point of the panel over the given line, half-way down the plot; (-1, -1) if none is.
QPoint PointOverLine(CProfilePanel* pPanel, int nLine) {
    const int y = pPanel->height() / 2;
    for (int x = 0; x < pPanel->width(); ++x) {
        if (pPanel->LineAt({x, y}) == nLine) {
            // The middle of the line's span, away from its neighbours.
            int x1 = x;
            while (x1 + 1 < pPanel->width() && pPanel->LineAt({x1 + 1, y}) == nLine)
                ++x1;
            return {(x + x1) / 2, y};
        }
    }
    return {-1, -1};
}

// n lines of one segment each: two types take turns, so that no run merges.
td4::Design Alternating(int n) {
    td4::Design design;
    for (int i = 0; i < n; ++i)
        design.segments.push_back({static_cast<std::uint8_t>(i % 2 == 0 ? 0x00 : 0x09), 0});
    return design;
}

} // namespace

class ProfilePanelTest : public QObject {
    Q_OBJECT
private slots:
    void followsOpenAndSetElevation();
    void aTrackAlongTheBandsEdgeShowsNoRedThere();
    void figuresWithTheChartFollowSetElevation();
    void hoverShowsTheListingLine();
    void clickChoosesTheLineInTheList();
    void choosingAListLineMarksItsSpan();
    void noteWithoutSegmentLines_data();
    void noteWithoutSegmentLines();
    void savesSvgAndPng();
    void savingNeverTouchesTheDesignAndReportsFailures();
    void readsOnADarkPalette();
    void stripsStandUnderTheirOwnKindOfSegment();
    void keyboardMovesFromLineToLine();
    void readsItsSummaryAndTheChosenLine();
    void scaleFitsTheDesign();
    void growsWithTheWindow();
};

void ProfilePanelTest::keyboardMovesFromLineToLine() {
    PanelFixture f;
    f.Open(examples::kStationsAndChainLift);
    CProfilePanel* pPanel = f.Panel();
    QVERIFY(pPanel->focusPolicy() & Qt::TabFocus);
    f.frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.frame));
    pPanel->setFocus();
    QTRY_VERIFY(pPanel->hasFocus());
    QListView* pList = f.pView->m_ctlTrackList;
    const int nLines = static_cast<int>(f.Lines().size());
    const auto chosen = [&] {
        const QModelIndexList rows = pList->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? -1 : rows.constFirst().row();
    };
    // key, the line chosen after it
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Right, 0},        {Qt::Key_Right, 1},
                                             {Qt::Key_Down, 2},         {Qt::Key_Left, 1},
                                             {Qt::Key_Up, 0},           {Qt::Key_Left, 0},
                                             {Qt::Key_End, nLines - 1}, {Qt::Key_Right, nLines - 1},
                                             {Qt::Key_Home, 0}};
    for (const auto& [key, nLine] : steps) {
        QTest::keyClick(pPanel, key);
        QCOMPARE(chosen(), nLine);
        QCOMPARE(pPanel->GetMarkedLine(), nLine);
        QVERIFY(pPanel->hasFocus()); // the list follows, the focus stays
    }

    // The context menu opens from the keyboard too.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        QList<QAction*> shown;
        bool bShown = false;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = pMenu->actions();
            bShown = true;
            pMenu->close();
        });
        QTest::keyClick(pPanel, key, modifiers);
        QTRY_VERIFY(bShown);
        QVERIFY(shown.contains(f.pDock->GetSavePictureAction()));
    }
}

void ProfilePanelTest::readsItsSummaryAndTheChosenLine() {
    PanelFixture f;
    CProfilePanel* pPanel = f.Panel();
    QCOMPARE(pPanel->accessibleName(), QString("Elevation Profile"));
    QCOMPARE(pPanel->accessibleDescription(), QString("No track design is open."));
    f.Open(examples::kStationsAndChainLift);
    QCOMPARE(pPanel->accessibleDescription(), QString("Lowest 1, Highest 5, all within 1 to 61"));

    // Through the accessibility interface, as a screen reader asks.
    QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pPanel);
    QVERIFY(pAccessible);
    QVERIFY(pAccessible->state().focusable);
    f.pView->m_ctlTrackList->setCurrentIndex(f.pView->m_ctlTrackList->model()->index(1, 0));
    QCOMPARE(
        pAccessible->text(QAccessible::Name),
        QString("Elevation Profile: Segments 2 to 3, 2 segments, Middle station, elevation 1"));
    QCOMPARE(pAccessible->text(QAccessible::Description),
             QString("Lowest 1, Highest 5, all within 1 to 61"));
}

// Fitted to a design from 30 to 40, the picture spends its height on 30 to 40: the track's
// top and bottom lie far apart, with the band's edges out of sight.
void ProfilePanelTest::scaleFitsTheDesign() {
    PanelFixture f;
    SetElevation(f, 30);
    td4::Design design;
    for (int i = 0; i < 10; ++i)
        design.segments.push_back({0x04, 0}); // gentle climbs, one step each
    f.Open(design, "Climb.td4");
    const CElevationProfile& profile = f.Panel()->GetProfile();
    QCOMPARE(profile.GetSummary().nLowest, 30);
    QCOMPARE(profile.GetSummary().nHighest, 40);
    // The rows of the track's colour: from near the plot's top to near its bottom.
    const QImage picture = f.Panel()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb text = f.Panel()->palette().color(QPalette::Text).rgb();
    int yTop = picture.height();
    int yBottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x) {
            if (picture.pixel(x, y) == text) {
                yTop = std::min(yTop, y);
                yBottom = std::max(yBottom, y);
            }
        }
    }
    QVERIFY2(
        yBottom - yTop > picture.height() / 3,
        qPrintable(
            QString("track from %1 to %2 of %3").arg(yTop).arg(yBottom).arg(picture.height())));
}

void ProfilePanelTest::growsWithTheWindow() {
    PanelFixture f;
    f.Open(examples::kStationsAndChainLift);
    // Resized as the window system resizes it for the person, within the screen.
    QWindow* pWindow = f.frame.windowHandle();
    const int cyScreen = f.frame.screen()->availableGeometry().height();
    const int cySmall = 480;
    if (cyScreen < cySmall + 200)
        QSKIP("The screen has no room for the window to grow (scaled up?)");
    // The panel takes its share at the frame's small size, as the program sets it.
    f.frame.resize(f.frame.width(), cySmall);
    pWindow->resize(f.frame.width(), cySmall);
    QTRY_COMPARE(f.frame.height(), cySmall);
    QTRY_VERIFY(f.pDock->height() >= f.Panel()->minimumSizeHint().height());
    const int nDock = f.pDock->height();
    const int nView = f.pView->height();

    pWindow->resize(f.frame.width(), cySmall + 180);
    QTRY_COMPARE(f.frame.height(), cySmall + 180);
    QTRY_VERIFY(f.pView->height() > nView);
    // Both take a share of the new room, in the proportion they had.
    QTRY_VERIFY2(f.pDock->height() > nDock + 40,
                 qPrintable(QString("dock %1 -> %2").arg(nDock).arg(f.pDock->height())));
    const double dBefore = double(nDock) / (nDock + nView);
    const double dAfter = double(f.pDock->height()) / (f.pDock->height() + f.pView->height());
    QVERIFY2(std::abs(dAfter - dBefore) < 0.05,
             qPrintable(QString("%1 -> %2").arg(dBefore).arg(dAfter)));
}

void ProfilePanelTest::followsOpenAndSetElevation() {
    PanelFixture f;
    QCOMPARE(f.Panel()->GetProfile().GetContent(), CElevationProfile::Content::noDesign);
    QVERIFY(!f.pDock->GetSavePictureAction()->isEnabled());

    f.Open(examples::kClimbAndDrop);
    const CElevationProfile& profile = f.Panel()->GetProfile();
    QCOMPARE(profile.GetStartElevation(), 1);
    QCOMPARE(profile.SummaryText(),
             std::string("Lowest -1 \u00b7 Highest 5 \u00b7 3 segments too low"));
    QCOMPARE(profile.GetLineCount(), f.Lines().size());
    QVERIFY(f.pDock->GetSavePictureAction()->isEnabled());
    QVERIFY(CountPixels(f.Panel()->grab().toImage(), IsRed) > 0);

    struct Step {
        int nElevation;
        const char* pszSummary;
        bool bRed;
    };
    for (const Step& step :
         {Step{58, "Lowest 56 \u00b7 Highest 62 \u00b7 5 segments too high", true},
          Step{20, "Lowest 18 \u00b7 Highest 24 \u00b7 all within 1 to 61", false}}) {
        SetElevation(f, step.nElevation);
        QCOMPARE(f.Panel()->GetProfile().GetStartElevation(), step.nElevation);
        QCOMPARE(f.Panel()->GetProfile().SummaryText(), std::string(step.pszSummary));
        QCOMPARE(CountPixels(f.Panel()->grab().toImage(), IsRed) > 0, step.bRed);
    }

    // Another design, at the elevation the view keeps.
    f.Open(examples::kStationsAndChainLift, "Other.td4");
    QCOMPARE(f.Panel()->GetProfile().GetStartElevation(), 20);
    QCOMPARE(f.Panel()->GetProfile().GetSummary().nStationSegments, 4);
}

// Level at 1, down below it and back to level at 1: red in the dip only, none along the level
// runs on the band's lower edge, which the clip of the red keeps clear of.
void ProfilePanelTest::aTrackAlongTheBandsEdgeShowsNoRedThere() {
    td4::Design design;
    const auto append = [&design](std::uint8_t bType, int nCount) {
        design.segments.insert(design.segments.end(), nCount, td4::Segment{bType, 0});
    };
    append(0x00, 8); // level
    append(0x0A, 4); // down 1 each
    append(0x04, 4); // up 1 each
    append(0x00, 8);
    PanelFixture f;
    f.Open(design);
    QCOMPARE(f.Panel()->GetProfile().GetSummary().nLowest, -3);
    const int nLastLine = f.Panel()->GetProfile().GetLineCount() - 1;
    // Where the edge falls within a pixel changes with the height: a range of them.
    for (int cy = 200; cy <= 320; cy += 3) {
        CProfilePanel panel;
        panel.resize(640, cy);
        panel.SetProfile(f.Panel()->GetProfile());
        const QImage picture = panel.RenderImage().convertToFormat(QImage::Format_RGB32);
        const qreal dRatio = picture.devicePixelRatio();
        QVERIFY(CountPixels(picture, IsRed) > 0);
        // The columns of the level runs, away from the dip's stroke where they meet it.
        const auto isLevel = [&](int x) {
            const int nLine = panel.LineAt({x, cy / 2});
            return nLine == 0 || nLine == nLastLine;
        };
        int nLevelColumns = 0;
        for (int x = 8; x + 8 < panel.width(); ++x) {
            if (!isLevel(x - 8) || !isLevel(x) || !isLevel(x + 8))
                continue;
            ++nLevelColumns;
            for (int y = 0; y < cy; ++y)
                QVERIFY2(!IsRed(picture.pixel(QPoint(x, y) * dRatio)),
                         qPrintable(QString("height %1: red at %2, %3").arg(cy).arg(x).arg(y)));
        }
        QVERIFY2(nLevelColumns > 100, qPrintable(QString::number(nLevelColumns)));
    }
}

// Every figure by its name in words with the chart, following Set Elevation; the ones whose
// name does not say it all explain themselves in a tooltip.
void ProfilePanelTest::figuresWithTheChartFollowSetElevation() {
    PanelFixture f;
    CProfileFigures* pFigures = f.pDock->GetFigures();
    QVERIFY(pFigures->isHidden());

    // 1 2 3 4 5 5 1 0 -1 -1: one drop of six, from 5 down to -1.
    f.Open(examples::kClimbAndDrop);
    QTRY_VERIFY(pFigures->isVisible());
    const auto shown = [&] {
        QStringList figures;
        for (const FIGURE_VALUE& figure : FigureValues(PROFILE_FIGURES{}))
            figures << pFigures->ShownText(QString::fromUtf8(figure.key.data(), figure.key.size()));
        return figures.join(QStringLiteral(", "));
    };
    QCOMPARE(shown(),
             QStringLiteral("Lines 6, Lowest -1, Highest 5, Above start 4, Below start 2, Climb 4, "
                            "Descent 6, Drops 1, Largest drop 6, Ends at start no, "
                            "Segments too high 0, Segments too low 3, Station segments 0, "
                            "Chain lift segments 4, Brake segments 0, Booster segments 0"));
    // The figures stand under the chart, in a few rows, each whole and on the panel.
    const QRect rcPanel(f.Panel()->mapTo(f.pDock, QPoint(0, 0)), f.Panel()->size());
    const QRect rcFigures(pFigures->mapTo(f.pDock, QPoint(0, 0)), pFigures->size());
    QVERIFY(rcFigures.top() >= rcPanel.bottom());
    QVERIFY(rcFigures.height() <= 6 * pFigures->fontMetrics().height());
    for (QLabel* pLabel : pFigures->findChildren<QLabel*>()) {
        QVERIFY2(pFigures->rect().contains(pLabel->geometry()),
                 qPrintable(pLabel->accessibleName()));
    }

    SetElevation(f, 58);
    QCOMPARE(pFigures->ValueText("lowest"), QStringLiteral("56"));
    QCOMPARE(pFigures->ValueText("highest"), QStringLiteral("62"));
    QCOMPARE(pFigures->ValueText("too_high_segments"), QStringLiteral("5"));
    QCOMPARE(pFigures->ValueText("too_low_segments"), QStringLiteral("0"));
    QCOMPARE(pFigures->ValueText("largest_drop"), QStringLiteral("6"));

    const auto tipOf = [&](const char* pszKey) {
        return pFigures
            ->findChild<QLabel*>(QStringLiteral("IDC_FIGURE_") + QString(pszKey).toUpper())
            ->toolTip();
    };
    QVERIFY(tipOf("drops").contains(QStringLiteral("A drop is a longest run")));
    QCOMPARE(tipOf("largest_drop"), tipOf("drops"));
    QVERIFY(tipOf("below_start").contains(QStringLiteral("below its first segment")));

    // A level track that ends where it starts.
    f.Open(td4::Design{.segments = {{0, 0}, {0, 0}}}, "Level.td4");
    QCOMPARE(pFigures->ValueText("ends_at_start"), QStringLiteral("yes"));
    QCOMPARE(pFigures->ValueText("drops"), QStringLiteral("0"));

    // No segment lines, no figures.
    f.Open(td4::Design{.rideType = 20, .segments = {{4, 0}}}, "Maze.td4");
    QVERIFY(pFigures->isHidden());
    QCOMPARE(pFigures->ValueText("lines"), QString());
}

void ProfilePanelTest::hoverShowsTheListingLine() {
    PanelFixture f;
    f.Open(examples::kStationsAndChainLift);
    // Line 4 is "0006 - 0008\t3\tUp [chain lift] (2-5)": its tabs become gaps.
    const QPoint pt = PointOverLine(f.Panel(), 4);
    QVERIFY(pt.x() >= 0);
    QHelpEvent help(QEvent::ToolTip, pt, f.Panel()->mapToGlobal(pt));
    QApplication::sendEvent(f.Panel(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("0006 - 0008  3  Up [chain lift] (2-5)"));
    QCOMPARE(f.LineText(4), QString("0006 - 0008\t3\tUp [chain lift] (2-5)"));

    // Outside the plot there is nothing to say.
    QHelpEvent outside(QEvent::ToolTip, QPoint(1, 1), f.Panel()->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(f.Panel(), &outside);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void ProfilePanelTest::clickChoosesTheLineInTheList() {
    PanelFixture f;
    f.Open(Alternating(120));
    QListView* pList = f.pView->m_ctlTrackList;
    for (int nLine : {100, 3, 119}) {
        const QPoint pt = PointOverLine(f.Panel(), nLine);
        QVERIFY2(pt.x() >= 0, qPrintable(QString::number(nLine)));
        QTest::mouseClick(f.Panel(), Qt::LeftButton, {}, pt);
        QCOMPARE(pList->currentIndex().row(), nLine);
        QVERIFY(pList->selectionModel()->isRowSelected(nLine));
        // Scrolled into view, and marked in the panel.
        const QRect rc = pList->visualRect(pList->currentIndex());
        QVERIFY(pList->viewport()->rect().contains(rc));
        QCOMPARE(f.Panel()->GetMarkedLine(), nLine);
    }
    // A click beside the plot chooses nothing.
    QTest::mouseClick(f.Panel(), Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(pList->currentIndex().row(), 119);
}

void ProfilePanelTest::choosingAListLineMarksItsSpan() {
    PanelFixture f;
    f.Open(examples::kStationsAndChainLift);
    QListView* pList = f.pView->m_ctlTrackList;
    const QImage before = f.Panel()->grab().toImage();
    pList->setCurrentIndex(pList->model()->index(4, 0));
    QCOMPARE(f.Panel()->GetMarkedLine(), 4);
    // The span is shaded: over the line the picture changes, elsewhere it does not.
    const QImage after = f.Panel()->grab().toImage();
    const QPoint over = PointOverLine(f.Panel(), 4);
    const QPoint away = PointOverLine(f.Panel(), 9);
    const qreal dRatio = after.devicePixelRatio();
    QVERIFY(before.pixel(over * dRatio) != after.pixel(over * dRatio));
    QCOMPARE(before.pixel(away * dRatio), after.pixel(away * dRatio));

    pList->clearSelection();
    QCOMPARE(f.Panel()->GetMarkedLine(), -1);
    pList->setCurrentIndex(pList->model()->index(2, 0));
    QCOMPARE(f.Panel()->GetMarkedLine(), 2);
    // A refill empties the list's choice, and the mark goes with it.
    SetElevation(f, 5);
    QCOMPARE(f.Panel()->GetMarkedLine(), -1);
}

void ProfilePanelTest::noteWithoutSegmentLines_data() {
    QTest::addColumn<int>("nRideType");
    QTest::addColumn<int>("nSegments");
    QTest::newRow("hedge maze") << 20 << 3;
    QTest::newRow("no segments") << 0 << 0;
}

void ProfilePanelTest::noteWithoutSegmentLines() {
    QFETCH(int, nRideType);
    QFETCH(int, nSegments);
    PanelFixture f;
    f.Open(examples::kStationsAndChainLift);
    td4::Design design = Alternating(nSegments);
    design.rideType = static_cast<std::uint8_t>(nRideType);
    f.Open(design, "None.td4");
    QCOMPARE(f.Panel()->GetProfile().GetContent(), CElevationProfile::Content::noSegmentLines);
    QCOMPARE(f.Panel()->LineAt(f.Panel()->rect().center()), -1);
    QVERIFY(!f.pDock->GetSavePictureAction()->isEnabled());
    // Nothing but the background and the note's text.
    const QImage picture = f.Panel()->grab().toImage();
    const QRgb background = f.Panel()->palette().color(QPalette::Base).rgb();
    const int nOther = CountPixels(picture, [&](QRgb px) { return px != background; });
    QVERIFY(nOther > 0);
    QVERIFY(nOther < picture.width() * picture.height() / 50);
}

void ProfilePanelTest::savesSvgAndPng() {
    PanelFixture f;
    f.Open(examples::kClimbAndDrop, "Climb.td4");
    const QString strFolder = QString::fromStdString(f.dir.path().string());

    QString strError;
    QVERIFY(f.pDock->SavePicture(strFolder + "/climb.svg", strError));
    const std::string svg = ReadText(f.dir.File("climb.svg"));
    QVERIFY(svg.rfind("<?xml", 0) == 0);
    QVERIFY(svg.find("<title>Climb.td4</title>") != std::string::npos);

    QVERIFY(f.pDock->SavePicture(strFolder + "/climb.png", strError));
    const QImage png(strFolder + "/climb.png");
    QCOMPARE(png.size(), f.Panel()->size() * f.Panel()->devicePixelRatioF());

    // Through the menu and its dialog: the PNG filter gives the name its suffix.
    QAction* pSave = f.pDock->GetSavePictureAction();
    QCOMPARE(pSave->objectName(), QString("ID_PROFILE_SAVE_PICTURE"));
    QCOMPARE(pSave->text(), QString("Save Picture As\u2026"));
    QVERIFY(f.Panel()->actions().contains(pSave));
    QCOMPARE(f.Panel()->contextMenuPolicy(), Qt::ActionsContextMenu);
    bool bAnswered = false;
    WhenShown<QFileDialog>([&](QFileDialog* pDlg) {
        bAnswered = true;
        QCOMPARE(pDlg->objectName(), QString("IDD_SAVE_PICTURE"));
        QCOMPARE(QFileInfo(pDlg->selectedFiles().value(0)).fileName(), QString("Climb.svg"));
        auto* pTypes = pDlg->findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(pTypes != nullptr);
        QCOMPARE(pDlg->nameFilters(), QStringList({"SVG Picture (*.svg)", "PNG Picture (*.png)"}));
        QTest::keyClick(pTypes, Qt::Key_Down);
        QCOMPARE(pDlg->defaultSuffix(), QString("png"));
        Answer(pDlg, "chosen");
    });
    pSave->trigger();
    QVERIFY(bAnswered);
    QVERIFY(!QImage(strFolder + "/chosen.png").isNull());
    QVERIFY(f.docMessages.shown.empty());
}

void ProfilePanelTest::savingNeverTouchesTheDesignAndReportsFailures() {
    PanelFixture f;
    const std::string design = f.Open(examples::kClimbAndDrop, "Climb.td4");
    const std::vector<std::uint8_t> bytes = ReadBytes(design);
    const QString strFolder = QString::fromStdString(f.dir.path().string());

    QString strError;
    QVERIFY(!f.pDock->SavePicture(QString::fromStdString(design), strError));
    QCOMPARE(strError, QString("That is the open design, which is never written."));
    QVERIFY(ReadBytes(design) == bytes);

    // A folder that is not there: nothing is made, and the reason is given.
    const QString strMissing = strFolder + "/missing/climb.svg";
    QVERIFY(!f.pDock->SavePicture(strMissing, strError));
    QVERIFY(!strError.isEmpty());
    QVERIFY(!std::filesystem::exists(strMissing.toStdString()));

    // Another design, under a name of a design in any case or through a link, and a FIFO:
    // refused at once, each with its reason, and nothing is made.
    const std::string other = f.dir.Write("other.td4", {'o'});
    struct REFUSAL {
        std::string path;
        QString strError;
    };
    std::vector<REFUSAL> refusals = {
        {other, "will not write over a track design"},
        {f.dir.File("NEW.TD4"), "will not write over a track design"},
    };
#ifndef Q_OS_WIN // Windows has no FIFOs, and a Windows program makes no links.
    std::filesystem::create_symlink("other.td4", f.dir.File("other.svg"));
    const std::string fifo = f.dir.File("fifo.svg");
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    refusals.push_back({f.dir.File("other.svg"), "will not write over a track design"});
    refusals.push_back({fifo, "Not a regular file"});
#endif
    for (const auto& c : refusals) {
        QVERIFY2(!f.pDock->SavePicture(QString::fromStdString(c.path), strError), c.path.c_str());
        QCOMPARE(strError, c.strError);
    }
    QCOMPARE(ReadText(other), std::string("o"));
    QVERIFY(!std::filesystem::exists(f.dir.File("NEW.TD4")));

    // Chosen in the dialog, and confirmed as a replacement: refused with a message that
    // names the file and the reason.
    WhenShown<QFileDialog>([&](QFileDialog* pDlg) {
        WhenShown<QMessageBox>(
            [](QMessageBox* pQuestion) { pQuestion->button(QMessageBox::Yes)->click(); });
        Answer(pDlg, "Climb.td4");
    });
    f.pDock->GetSavePictureAction()->trigger();
    QCOMPARE(f.docMessages.shown.size(), 1u);
    const RecordingMessageBox::Message& message = f.docMessages.shown[0];
    QCOMPARE(message.caption, std::string("Vyx Track Korvane"));
    QCOMPARE(message.text,
             "Could not save the picture as " +
                 QDir::toNativeSeparators(QString::fromStdString(design)).toStdString() +
                 ".\n\nThat is the open design, which is never written.");
    QCOMPARE(message.icon, MessageIcon::exclamation);
    QVERIFY(ReadBytes(design) == bytes);
}

void ProfilePanelTest::readsOnADarkPalette() {
    PanelFixture f;
    QPalette dark = f.Panel()->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    f.Panel()->setPalette(dark);
    f.Open(examples::kStationsAndChainLift);
    const QImage picture = f.Panel()->grab().toImage();
    const auto near = [](QRgb px, QColor c) {
        return std::abs(qRed(px) - c.red()) + std::abs(qGreen(px) - c.green()) +
                   std::abs(qBlue(px) - c.blue()) <
               30;
    };
    // Dark behind, the track and the numbers light, and the marks brighter than on light.
    QVERIFY(near(picture.pixel(1, 1), QColor(30, 30, 30)));
    QVERIFY(CountPixels(picture, [&](QRgb px) { return near(px, QColor(230, 230, 230)); }) > 100);
    QVERIFY(CountPixels(picture, [&](QRgb px) { return near(px, QColor(96, 150, 240)); }) > 20);
    QVERIFY(CountPixels(picture, [&](QRgb px) { return near(px, QColor(80, 190, 110)); }) > 20);
}

// Column by column of the picture, the station colour shows under station pieces and
// nowhere else, the chain-lift colour under chain-lifted segments and nowhere else, each in a
// row of its own. Brakes and station pieces whose flag byte has the chain-lift bit are no
// chain lifts.
void ProfilePanelTest::stripsStandUnderTheirOwnKindOfSegment() {
    const auto near = [](QRgb px, QColor c) {
        return std::abs(qRed(px) - c.red()) + std::abs(qGreen(px) - c.green()) +
                   std::abs(qBlue(px) - c.blue()) <
               30;
    };
    const QColor station(47, 111, 208);
    const QColor chainLift(46, 154, 76);
    PanelFixture f;
    for (const examples::STRIP_EXAMPLE& c : examples::kStripExamples) {
        f.Open(c.design, "Strips.td4");
        CProfilePanel* pPanel = f.Panel();
        const CElevationProfile& profile = pPanel->GetProfile();
        QCOMPARE(profile.GetSegmentCount(), static_cast<int>(c.design.segments.size()));
        const QImage picture = pPanel->RenderImage().convertToFormat(QImage::Format_RGB32);
        const qreal dRatio = picture.devicePixelRatio();
        int yLowestStation = -1; // the lowest top of a station strip's column
        int yHighestChain = -1;  // the highest top of a chain-lift strip's column
        for (int i = 0; i < profile.GetSegmentCount(); ++i) {
            const QByteArray what = QByteArray(c.pszWhat) + ", segment " + QByteArray::number(i);
            // The panel's columns over segment i's line, and its share of them.
            const int nLine = profile.LineOfSegment(i);
            const PROFILE_LINE line = profile.GetLine(nLine);
            const QPoint mid = PointOverLine(pPanel, nLine);
            QVERIFY2(mid.x() >= 0, what.constData());
            int x0 = mid.x();
            int x1 = mid.x();
            while (x0 > 0 && pPanel->LineAt({x0 - 1, mid.y()}) == nLine)
                --x0;
            while (x1 + 1 < pPanel->width() && pPanel->LineAt({x1 + 1, mid.y()}) == nLine)
                ++x1;
            const double dShare =
                (i - line.nFirstSegment + 0.5) / (line.nLastSegment - line.nFirstSegment + 1.0);
            const int x = x0 + static_cast<int>(dShare * (x1 - x0));
            // Down that column, over the rows that belong to the plot and its strips.
            int yStation = -1;
            int yChainLift = -1;
            for (int y = 0; y < pPanel->height(); ++y) {
                if (pPanel->LineAt({x, y}) != nLine)
                    continue;
                const QRgb px = picture.pixel(QPoint(x, y) * dRatio);
                if (near(px, station) && yStation < 0)
                    yStation = y;
                if (near(px, chainLift) && yChainLift < 0)
                    yChainLift = y;
            }
            const bool bStation =
                std::find(c.stations.begin(), c.stations.end(), i) != c.stations.end();
            const bool bChainLift =
                std::find(c.chainLifts.begin(), c.chainLifts.end(), i) != c.chainLifts.end();
            QVERIFY2((yStation >= 0) == bStation, what.constData());
            QVERIFY2((yChainLift >= 0) == bChainLift, what.constData());
            if (yStation >= 0)
                yLowestStation = std::max(yLowestStation, yStation);
            if (yChainLift >= 0 && (yHighestChain < 0 || yChainLift < yHighestChain))
                yHighestChain = yChainLift;
        }
        // The stations' row above the chain lifts' row, whichever segments carry them.
        if (yLowestStation >= 0 && yHighestChain >= 0)
            QVERIFY2(yLowestStation < yHighestChain, c.pszWhat);
    }
}

KORVANE_QT_TEST_MAIN(ProfilePanelTest)
#include "ProfilePanelTest.moc"
