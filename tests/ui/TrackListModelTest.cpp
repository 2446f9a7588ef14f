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
};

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
