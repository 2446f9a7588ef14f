// Paths and the core's text on their way into Qt and back: every name keeps its bytes.
#include "bridge/PathText.h"

#include "support/QtTestSupport.h"

#include <QFile>
#include <QObject>
#include <QTest>

class PathTextTest : public QObject {
    Q_OBJECT
private slots:
    void aPathKeepsItsBytes_data();
    void aPathKeepsItsBytes();
    void coreTextIsUtf8();
};

void PathTextTest::aPathKeepsItsBytes_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("bText"); // valid UTF-8: Qt's file functions take it as it is
    QTest::newRow("plain") << QByteArray("/d/Coaster 1.td4") << true;
    QTest::newRow("accents") << QByteArray("/d/Entw\xc3\xbcrfe/caf\xc3\xa9.td4") << true;
    QTest::newRow("past U+FFFF") << QByteArray("/d/\xf0\x9f\x8e\xa2.td4") << true;
    // U+10080 and U+100FF: the second halves of their pairs are units that stand for bytes.
    QTest::newRow("pairs ending like bytes")
        << QByteArray("/\xf4\x80\x82\x80\xf4\x80\x83\xbf") << true;
#ifndef Q_OS_WIN
    QTest::newRow("Latin-1") << QByteArray("/d/caf\xe9.td4") << false;
    QTest::newRow("bytes that are no text") << QByteArray("/t/\xff\xfe.td4") << false;
    QTest::newRow("a lone continuation") << QByteArray("\x80x\xbf") << false;
    QTest::newRow("too long a form") << QByteArray("\xc0\x80\xe0\x80\xaf") << false;
    QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80\xed\xbf\xbf") << false;
    QTest::newRow("cut short") << QByteArray("a\xe2\x82") << false;
    QTest::newRow("a byte after a character past U+FFFF")
        << QByteArray("\xf4\x80\x82\x80\x80\xf0\x9f\x8e\xa2\xff") << false;
#else
    // A surrogate alone, as a Windows name may hold one.
    QTest::newRow("a surrogate alone") << QByteArray("C:\\d\\\xed\xa0\x80.td4") << false;
#endif
}

void PathTextTest::aPathKeepsItsBytes() {
    QFETCH(QByteArray, path);
    QFETCH(bool, bText);
    const QString str = QStringFromPath(path.toStdString());
    QCOMPARE(QByteArray::fromStdString(PathFromQString(str)), path);
    if (bText) {
        QCOMPARE(str, QString::fromUtf8(path));
#ifndef Q_OS_WIN
        // Qt's own file names agree; on Windows they are in the ANSI code page.
        QCOMPARE(QFile::encodeName(str), path);
#endif
    }
    // Also when it travels as text: a setting, a list of recent files, a signal.
    const QString copy(str.constData(), str.size());
    QCOMPARE(QByteArray::fromStdString(PathFromQString(copy)), path);
}

void PathTextTest::coreTextIsUtf8() {
    struct {
        QByteArray text;
        QString shown;
    } const cases[] = {
        {"Cannot open D:\\x.td4.", QStringLiteral("Cannot open D:\\x.td4.")},
        {"Entw\xc3\xbcrfe \xc2\xb7 67", QStringLiteral("Entw\u00fcrfe \u00b7 67")},
        {"caf\xe9.td4", QStringLiteral("caf\ufffd.td4")},
    };
    for (const auto& c : cases) {
        QCOMPARE(QStringFromCoreText(c.text.toStdString()), c.shown);
        QCOMPARE(QStringFromCoreText(CoreTextFromQString(c.shown)), c.shown);
    }
}

KORVANE_QT_TEST_MAIN(PathTextTest)
#include "PathTextTest.moc"
