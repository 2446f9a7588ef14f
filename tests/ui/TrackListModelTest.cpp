// The list's lines as the model keeps them: every line back as it was added, however many
// blocks of storage they fill, and nothing kept once the list is emptied.
#include "ui/TrackListModel.h"
#include "support/QtTestSupport.h"

#include <QTest>

#include <string>
#include <vector>

class TrackListModelTest : public QObject {
    Q_OBJECT
private slots:
    void linesComeBackAsAdded();
    void linesReadAsWords_data();
    void linesReadAsWords();
};

void TrackListModelTest::linesReadAsWords_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("spoken");
    const auto row = [](const char* pszName, const char* pszLine, const char* pszSpoken) {
        QTest::newRow(pszName) << QString(pszLine) << QString(pszSpoken);
    };
    row("a run", "0002 - 0003\t2\tMiddle station (1)",
        "Segments 2 to 3, 2 segments, Middle station, elevation 1");
    row("one segment with a marker", "0001\t\t\tBegin station [terminal] (1)",
        "Segment 1, Begin station, terminal, elevation 1");
    row("two elevations", "0005\t\t\tLevel to up [chain lift] (1-2)",
        "Segment 5, Level to up, chain lift, elevation 1 to 2");
    row("too high", "0002 - 0004\t3\tUp [chain lift] (TOO HIGH!)",
        "Segments 2 to 4, 3 segments, Up, chain lift, too high");
    row("too low", "0006\t\t\tDown steep (TOO LOW!)", "Segment 6, Down steep, too low");
    row("a speed", "0001 - 0002\t2\tBrakes [22 mph] (10)",
        "Segments 1 to 2, 2 segments, Brakes, 22 mph, elevation 10");
    row("heading words", "0007\t\t\tWide right turn, ortho to diagonal (10)",
        "Segment 7, Wide right turn, ortho to diagonal, elevation 10");
    row("a type without a name", "0004\t\t\t (1)", "Segment 4, elevation 1");
    row("past four digits", "12345 - 12346\t2\tLevel (3)",
        "Segments 12345 to 12346, 2 segments, Level, elevation 3");
}

void TrackListModelTest::linesReadAsWords() {
    QFETCH(QString, line);
    QFETCH(QString, spoken);
    QCOMPARE(CTrackListModel::SpokenText(line), spoken);
    QVERIFY(!CTrackListModel::SpokenText(line).contains('\t'));

    // The model gives the words for assistive technology and the line itself for the eye.
    CTrackListModel model;
    model.AddString(line.toStdString());
    QCOMPARE(model.data(model.index(0, 0), Qt::AccessibleTextRole).toString(), spoken);
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), line);
}

void TrackListModelTest::linesComeBackAsAdded() {
    // Lines of every length from empty to long, some longer than a block, over enough text
    // to fill several blocks, so that lines meet the end of a block at every offset.
    std::vector<std::string> lines;
    std::size_t nBytes = 0;
    for (int i = 0; nBytes < 20u * 1024 * 1024; ++i) {
        const std::size_t nLength = (i % 1000 == 999) ? 5u * 1024 * 1024 : (i * 37) % 250;
        lines.emplace_back(nLength, static_cast<char>('a' + i % 26));
        nBytes += nLength;
    }
    CTrackListModel model;
    for (int nPass = 0; nPass < 2; ++nPass) {
        model.BeginFill();
        model.ResetContent();
        for (const std::string& line : lines)
            model.AddString(line);
        model.EndFill();
        QCOMPARE(model.GetCount(), static_cast<int>(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (model.GetText(static_cast<int>(i)) != lines[i])
                QFAIL(qPrintable(QString("line %1 differs").arg(i)));
        }
        QCOMPARE(model.rowCount(), static_cast<int>(lines.size()));
        QCOMPARE(model.data(model.index(1, 0)).toString(), QString::fromStdString(lines[1]));
    }
    model.ResetContent();
    QCOMPARE(model.GetCount(), 0);
    QVERIFY(model.GetText(0).empty());
}

KORVANE_QT_TEST_MAIN(TrackListModelTest)
#include "TrackListModelTest.moc"
