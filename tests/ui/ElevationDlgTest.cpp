// Set Elevation: validation, the up-down control at the ends of its range, and what OK and
// Cancel do to the view.
#include "UiTestSupport.h"

#include "ui/ElevationDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Its first segment rises by one: from a start of 10 its line reads "Level to up (10-11)".
const td4::Design kClimb = Track({{0x06, 0}, {0x04, 0}, {0x04, 0}, {0x09, 0}});

// Widgets are looked up by object name, so renaming one in the dialog breaks these tests.
QLineEdit* EditOf(QDialog* pDlg) {
    return pDlg->findChild<QLineEdit*>("IDC_ELEVATION");
}

void Click(QDialog* pDlg, const char* pszButton) {
    QTest::mouseClick(pDlg->findChild<QPushButton*>(pszButton), Qt::LeftButton);
}

// Sends real key events, so the box can refuse characters as it does for a person; setText would
// bypass its validator. The old text is deleted first, so the new one replaces it.
void TypeValue(QDialog* pDlg, const QString& strText) {
    QLineEdit* pEdit = EditOf(pDlg);
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Delete);
    QTest::keyClicks(pEdit, strText);
}

} // namespace

// OnSetElevation runs a modal dialog and returns only once that has closed. Each test therefore
// arms its answer with WhenShown first, lets it act inside the dialog's loop, and checks the view
// afterwards. Qt Test runs each test slot once for every row of the _data slot with its name.
class ElevationDlgTest : public QObject {
    Q_OBJECT
private slots:
    void layoutAndStart();
    void validation_data();
    void validation();
    void upDownStopsAtTheEnds_data();
    void upDownStopsAtTheEnds();
    void okRefillsEvenWhenUnchanged();
    void cancelEscAndCloseChangeNothing_data();
    void cancelEscAndCloseChangeNothing();
    void worksWithoutAFile();
};

void ElevationDlgTest::layoutAndStart() {
    ViewFixture f;
    // Not the usual start of 1, so the text in the box proves that it was filled from the view.
    f.pView->m_nStartElevation = 17;
    // A failed check inside the answer leaves only the lambda. The flag also catches a dialog that
    // never showed.
    bool bChecked = false;
    WhenShown<QDialog>([&](QDialog* pDlg) {
        QCOMPARE(pDlg->objectName(), QString("IDD_SETELEVATION"));
        QCOMPARE(pDlg->windowTitle(), QString("Set Elevation"));
        QLineEdit* pEdit = EditOf(pDlg);
        QCOMPARE(pEdit->text(), QString("17"));
        // The focus may arrive a little after the window shows, so this check waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), pEdit);
        auto* pOk = pDlg->findChild<QPushButton*>("IDOK");
        auto* pCancel = pDlg->findChild<QPushButton*>("IDCANCEL");
        QVERIFY(pOk->isDefault());
        QVERIFY(pCancel->x() < pOk->x());
        QVERIFY(pDlg->findChild<QWidget*>("IDC_ELEVATION_SPIN")->x() >= pEdit->geometry().right());
        // Typed characters other than digits do not get in.
        TypeValue(pDlg, "a-4b2 ");
        QCOMPARE(pEdit->text(), QString("42"));
        bChecked = true;
        // Leaves 42 in the box without accepting it; the view must still hold 17 below.
        pDlg->reject();
    });
    f.pView->OnSetElevation();
    QVERIFY(bChecked);
    QCOMPARE(f.pView->m_nStartElevation, 17);
}

void ElevationDlgTest::validation_data() {
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strMessage"); // empty: accepted
    const QString strInteger = "Please enter an integer.";
    const QString strRange = "Please enter an integer between 1 and 61.";
    QTest::newRow("empty") << "" << strInteger;
    // Digits alone count as an integer however long they are, so this gets the range message; only
    // the empty box gets the other one.
    QTest::newRow("too large for an int") << "99999999999" << strRange;
    QTest::newRow("0") << "0" << strRange;
    QTest::newRow("62") << "62" << strRange;
    QTest::newRow("1") << "1"
                       << "";
    QTest::newRow("61") << "61"
                        << "";
    // Read as decimal, so 007 is accepted as 7.
    QTest::newRow("leading zeros") << "007"
                                   << "";
}

void ElevationDlgTest::validation() {
    QFETCH(QString, strText);
    QFETCH(QString, strMessage);
    ViewFixture f;
    f.Open(kClimb);
    bool bAnswered = false;
    WhenShown<QDialog>([&](QDialog* pDlg) {
        TypeValue(pDlg, strText);
        Click(pDlg, "IDOK");
        // Set before the checks, so a failed check is not also reported as a dialog that never
        // showed.
        bAnswered = true;
        if (strMessage.isEmpty()) {
            QVERIFY(!pDlg->isVisible());
            return;
        }
        // The dialog stays, the focus back in the box with its text selected.
        QVERIFY(pDlg->isVisible());
        QLineEdit* pEdit = EditOf(pDlg);
        // With the refused text selected, the next key typed replaces it.
        QCOMPARE(QApplication::focusWidget(), pEdit);
        QCOMPARE(pEdit->selectedText(), pEdit->text());
        QCOMPARE(pEdit->text(), strText);
        pDlg->reject();
    });
    f.pView->OnSetElevation();
    QVERIFY(bAnswered);

    if (strMessage.isEmpty()) {
        QVERIFY(f.viewMessages.shown.empty());
        // The number has to reach both the view and the first segment of the listing, which OK
        // fills again.
        QCOMPARE(f.pView->m_nStartElevation, strText.toInt());
        QCOMPARE(f.doc.m_pSegments[0].nStartElevation, strText.toInt());
    } else {
        QCOMPARE(f.viewMessages.shown.size(), 1u);
        QCOMPARE(f.viewMessages.shown[0].caption, std::string("Vyx Track Korvane"));
        QCOMPARE(f.viewMessages.shown[0].text, strMessage.toStdString());
        QCOMPARE(f.viewMessages.shown[0].icon, MessageIcon::exclamation);
        // A refused value leaves the start where it was, at 1.
        QCOMPARE(f.pView->m_nStartElevation, 1);
    }
}

// The control must stop rather than wrap: up from 61 stays at 61 and does not go to 1. The rows
// from 60 and 2 show that the ends themselves can be reached.
void ElevationDlgTest::upDownStopsAtTheEnds_data() {
    QTest::addColumn<int>("nStart");
    QTest::addColumn<bool>("bKey"); // the arrow key in the box, else the arrow button
    QTest::addColumn<bool>("bUp");
    QTest::addColumn<int>("nResult");
    QTest::newRow("up button at 61") << 61 << false << true << 61;
    QTest::newRow("up key at 61") << 61 << true << true << 61;
    QTest::newRow("down button at 1") << 1 << false << false << 1;
    QTest::newRow("down key at 1") << 1 << true << false << 1;
    QTest::newRow("up key at 60") << 60 << true << true << 61;
    QTest::newRow("down button at 2") << 2 << false << false << 1;
}

void ElevationDlgTest::upDownStopsAtTheEnds() {
    QFETCH(int, nStart);
    QFETCH(bool, bKey);
    QFETCH(bool, bUp);
    QFETCH(int, nResult);
    ViewFixture f;
    f.pView->m_nStartElevation = nStart;
    QString strShown;
    WhenShown<QDialog>([&](QDialog* pDlg) {
        if (bKey) {
            QTest::keyClick(EditOf(pDlg), bUp ? Qt::Key_Up : Qt::Key_Down);
        } else {
            auto* pSpin = pDlg->findChild<QWidget*>("IDC_ELEVATION_SPIN");
            QTest::mouseClick(pSpin->findChild<QToolButton*>(bUp ? "up" : "down"), Qt::LeftButton);
        }
        // Read before Return, which accepts the dialog and closes it.
        strShown = EditOf(pDlg)->text();
        QTest::keyClick(EditOf(pDlg), Qt::Key_Return);
    });
    f.pView->OnSetElevation();
    QCOMPARE(strShown, QString::number(nResult));
    QCOMPARE(f.pView->m_nStartElevation, nResult);
    // A value held at an end is still in range, so OK has nothing to complain about.
    QVERIFY(f.viewMessages.shown.empty());
}

void ElevationDlgTest::okRefillsEvenWhenUnchanged() {
    ViewFixture f;
    f.Open(kClimb);
    // Made after Open, so only signals that come from the dialog are counted.
    QSignalSpy refills(f.pView, &CKorvaneView::documentChanged);
    // The listing's elevations are scratch values; a refill writes them anew.
    f.doc.m_pSegments[0].nStartElevation = -5;
    WhenShown<QDialog>([](QDialog* pDlg) { Click(pDlg, "IDOK"); });
    f.pView->OnSetElevation();
    QCOMPARE(refills.count(), 1);
    // The -5 planted above is gone, so the listing really was filled again although the start
    // stayed 1.
    QCOMPARE(f.doc.m_pSegments[0].nStartElevation, 1);
    QCOMPARE(f.pView->m_nStartElevation, 1);
}

void ElevationDlgTest::cancelEscAndCloseChangeNothing_data() {
    QTest::addColumn<int>("nHow");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void ElevationDlgTest::cancelEscAndCloseChangeNothing() {
    QFETCH(int, nHow);
    ViewFixture f;
    f.Open(kClimb);
    const QStringList lines = f.Lines();
    QSignalSpy refills(f.pView, &CKorvaneView::documentChanged);
    WhenShown<QDialog>([nHow](QDialog* pDlg) {
        // A valid new value is typed first, so each way out has a change to discard.
        TypeValue(pDlg, "30");
        if (nHow == 0)
            Click(pDlg, "IDCANCEL");
        else if (nHow == 1)
            QTest::keyClick(EditOf(pDlg), Qt::Key_Escape);
        else
            pDlg->close();
    });
    f.pView->OnSetElevation();
    QCOMPARE(f.pView->m_nStartElevation, 1);
    QCOMPARE(refills.count(), 0);
    QCOMPARE(f.Lines(), lines);
}

void ElevationDlgTest::worksWithoutAFile() {
    ViewFixture f;
    WhenShown<QDialog>([](QDialog* pDlg) {
        TypeValue(pDlg, "10");
        QTest::keyClick(EditOf(pDlg), Qt::Key_Return);
    });
    f.pView->OnSetElevation();
    QCOMPARE(f.pView->m_nStartElevation, 10);
    QVERIFY(f.Lines().isEmpty());
    QCOMPARE(f.pView->m_ctlRideType->text(), QString("<No file loaded>"));
    // The start set without a file carries over to the next design opened: its first segment
    // begins at 10 and climbs to 11.
    f.Open(kClimb);
    QCOMPARE(f.Lines().front(), QString("0001\t\t\tLevel to up (10-11)"));
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
KORVANE_QT_TEST_MAIN(ElevationDlgTest)
#include "ElevationDlgTest.moc"
