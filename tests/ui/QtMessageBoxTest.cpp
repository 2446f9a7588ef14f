// The desktop's message box: its caption shows whole, and a message about a file names the
// file and the system's reason below the text.
#include "ui/QtMessageBox.h"
#include "support/QtTestSupport.h"

#include <QDir>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

#include <cerrno>

namespace {

struct SHOWN {
    QString strCaption;
    QString strText;
    QString strInformative;
    int cxBox = 0;
    int cxCaption = 0; // the caption's bold text alone
};

SHOWN ShowAndAnswer(const std::function<void(CQtMessageBox&)>& show) {
    SHOWN seen;
    WhenShown<QMessageBox>([&seen](QMessageBox* pBox) {
        seen.strCaption = pBox->windowTitle();
        seen.strText = pBox->text();
        seen.strInformative = pBox->informativeText();
        seen.cxBox = pBox->width();
        QFont bold(pBox->font());
        bold.setBold(true);
        seen.cxCaption = QFontMetrics(bold).horizontalAdvance(pBox->windowTitle());
        pBox->accept();
    });
    CQtMessageBox box;
    show(box);
    return seen;
}

} // namespace

class QtMessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void captionShowsWhole_data();
    void captionShowsWhole();
    void aMessageAboutAFileNamesItAndTheReason();
};

void QtMessageBoxTest::captionShowsWhole_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("checksum") << "Debug Message (non-fatal error)"
                              << "Checksum calculation failed.";
    QTest::newRow("open failure") << "Vyx Track Korvane"
                                  << "Unexpected file format.";
    QTest::newRow("one word") << "Track Korvane"
                              << "x";
    QTest::newRow("a long text") << "Vyx Track Korvane"
                                 << QString("A text far longer than its caption. ").repeated(8);
}

void QtMessageBoxTest::captionShowsWhole() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    const SHOWN seen = ShowAndAnswer([&](CQtMessageBox& box) {
        box.Show(caption.toStdString(), TextMessage(text.toStdString()), MessageIcon::exclamation);
    });
    QCOMPARE(seen.strCaption, caption);
    QCOMPARE(seen.strText, text);
    QVERIFY(seen.strInformative.isEmpty());
    // The caption's text, with room for the bar's icon and buttons beside it.
    QVERIFY2(seen.cxBox >= seen.cxCaption + 100,
             qPrintable(QString("box %1, caption %2").arg(seen.cxBox).arg(seen.cxCaption)));
    QVERIFY(seen.cxBox >= CQtMessageBox::CaptionWidth(caption, QApplication::font()) - 1);
}

void QtMessageBoxTest::aMessageAboutAFileNamesItAndTheReason() {
    struct ROW {
        int nOsError;
        QString strInformative;
    };
    for (const ROW& row :
         {ROW{ENOENT, "File: /designs/Loop.td4\nReason: No such file or directory."},
          ROW{0, "File: /designs/Loop.td4"}}) {
        const SHOWN seen = ShowAndAnswer([&](CQtMessageBox& box) {
            box.ShowAboutFile("Vyx Track Korvane", CMessage(MessageId::unexpectedFileFormat),
                              MessageIcon::exclamation, "/designs/Loop.td4", row.nOsError);
        });
        // The main text stays the message's own.
        QCOMPARE(seen.strText, QString("Unexpected file format."));
        // The name as the system spells it: on Windows with backslashes.
        QCOMPARE(seen.strInformative, QDir::toNativeSeparators(row.strInformative));
        QVERIFY(seen.cxBox >= seen.cxCaption + 100);
    }
}

KORVANE_QT_TEST_MAIN(QtMessageBoxTest)
#include "QtMessageBoxTest.moc"
