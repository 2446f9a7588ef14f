// The desktop program given the broken and hostile inputs, through the open sequence that
// File Open, recent files, drops and the command line all end in: each opens, or fails
// with its message box, nothing changes the input, and the window stays usable.
#include "HostileInputs.h"

#include "app/AppTestSupport.h"
#include "app/Resource.h"
#include "bridge/PathText.h"
#include "support/HangGuard.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include <unistd.h>

namespace {

// How an open ends (the column "outcome").
constexpr int opened = 0;
constexpr int failed = 1;
constexpr int cannotOpen = 2;

struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

const QString kTitle =
    QString::fromUtf8(kAppTitle.data(), static_cast<qsizetype>(kAppTitle.size()));

QString TitleOf(const std::string& fileName) {
    return ShownPath(fileName) + " - " + kTitle;
}

// Root reads a file whatever its mode. For as long as it lives, this makes the process act
// as the unprivileged user 65534 when it runs as root, and gives root back afterwards.
class UnprivilegedWhileRoot {
public:
    UnprivilegedWhileRoot() {
        if (m_uid != 0)
            return;
        if (setegid(kNobody) != 0)
            return;
        if (seteuid(kNobody) != 0) {
            setegid(m_gid);
            return;
        }
        m_bSwitched = true;
    }
    UnprivilegedWhileRoot(const UnprivilegedWhileRoot&) = delete;
    UnprivilegedWhileRoot& operator=(const UnprivilegedWhileRoot&) = delete;
    ~UnprivilegedWhileRoot() {
        if (m_bSwitched && seteuid(m_uid) == 0)
            setegid(m_gid);
    }
    // Whether the process now runs as someone other than root.
    bool Unprivileged() const { return geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    const uid_t m_uid = geteuid();
    const gid_t m_gid = getegid();
    bool m_bSwitched = false;
};

} // namespace

class DesktopHostileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensOrFailsWithItsMessageBox_data();
    void opensOrFailsWithItsMessageBox();

private:
    // Opens the path as every front-end command does, answering each message box that
    // shows on the way with OK and keeping what it said.
    std::vector<ShownBox> Open(const std::string& path, bool* pbOpened);
    int Lines() const { return m_pApp->m_pView->GetTrackListModel().GetCount(); }
    void OpenGoodDesign();

    std::unique_ptr<CKorvaneApp> m_pApp;
    TempDir m_dir;
    std::string m_strGood;
};

static constexpr int kGoodLines = 4;

void DesktopHostileTest::initTestCase() {
    QSettings().clear();
    // No message box of its own: the desktop's real, modal ones.
    m_pApp = std::make_unique<CKorvaneApp>();
    QVERIFY(m_pApp->InitInstance(CCommandLineInfo()));
    m_strGood = m_dir.Write("good.td4", td4::EncodeDesign(Straight(kGoodLines)));
}

std::vector<ShownBox> DesktopHostileTest::Open(const std::string& path, bool* pbOpened) {
    std::vector<ShownBox> shown;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&shown] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (pBox == nullptr || !pBox->isVisible())
            return;
        shown.push_back({pBox->windowTitle(), pBox->text(), pBox->icon()});
        pBox->button(QMessageBox::Ok)->click();
    });
    timer.start();
    CHangGuard guard("opening " + path);
    *pbOpened = m_pApp->OpenDocumentFile(path);
    return shown;
}

void DesktopHostileTest::OpenGoodDesign() {
    bool bOpened = false;
    const std::vector<ShownBox> shown = Open(m_strGood, &bOpened);
    QVERIFY(bOpened);
    QVERIFY(shown.empty());
    QCOMPARE(Lines(), kGoodLines);
    QCOMPARE(m_pApp->m_pMainWnd->windowTitle(), TitleOf("good.td4"));
}

void DesktopHostileTest::opensOrFailsWithItsMessageBox_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("caption"); // empty: no message box
    QTest::addColumn<QString>("text");    // "$F" stands for the input's path
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("lines"); // of an input that opens

    const QString unexpected = "Unexpected file format.";
    const int warning = QMessageBox::Warning;
    const int information = QMessageBox::Information;
    const QString mismatch = QString::asprintf(
        "Checksum calculation failed.\nExpected = 0x12345678\nActual = 0x%08x",
        static_cast<unsigned>(ComputedChecksum(HostileInputNamed("WrongTrailerStillLists").bytes)));
    QTest::newRow("EmptyFile") << opened << QString() << QString() << 0 << 0;
    QTest::newRow("OneByte") << failed << kTitle << unexpected << warning << 0;
    QTest::newRow("TwoBytes") << failed << kTitle << unexpected << warning << 0;
    QTest::newRow("ThreeBytes") << failed << kTitle << unexpected << warning << 0;
    QTest::newRow("GroupClaimsMoreThanRemains") << failed << kTitle << unexpected << warning << 0;
    QTest::newRow("LastGroupReachesIntoTheTrailer")
        << failed << kTitle << unexpected << warning << 0;
    QTest::newRow("ExpandsPastTheCap")
        << failed << kTitle << QString("Failed to open document.") << warning << 0;
    QTest::newRow("ImageShorterThanTheHeader") << opened << QString() << QString() << 0 << 0;
    QTest::newRow("SegmentListRunsOffTheImage") << opened << QString() << QString() << 0 << 2;
    QTest::newRow("OnlyMiddleStations") << opened << QString() << QString() << 0 << 1;
    QTest::newRow("WrongTrailerStillLists")
        << opened << QString("Debug Message (non-fatal error)") << mismatch << information << 2;
    QTest::newRow("LeadingZerosInTheChecksums")
        << opened << QString("Debug Message (non-fatal error)")
        << QString("Checksum calculation failed.\nExpected = 0x00012345\nActual = 0x0097acaa")
        << information << 3;
    QTest::newRow("Directory") << cannotOpen << kTitle
                               << QString("Cannot open $F.\nIs a directory.") << warning << 0;
    QTest::newRow("UnreadableFile")
        << cannotOpen << kTitle << QString("Cannot open $F.\nPermission denied.") << warning << 0;
    QTest::newRow("MissingFile") << cannotOpen << kTitle
                                 << QString("Cannot open $F.\nNo such file or directory.")
                                 << warning << 0;
    QTest::newRow("NamedPipe") << cannotOpen << kTitle
                               << QString("Cannot open $F.\nNot a regular file.") << warning << 0;
    QTest::newRow("NameNotValidUtf8") << opened << QString() << QString() << 0 << 2;
}

void DesktopHostileTest::opensOrFailsWithItsMessageBox() {
    QFETCH(int, outcome);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(int, lines);
    const HostileInput& input = HostileInputNamed(QTest::currentDataTag());

    // Something on the screen first, to see what a failure leaves of it.
    OpenGoodDesign();

    TempDir inputs;
    const std::string path = MakeInput(inputs, input);
    const InputSnapshot before = TakeSnapshot(path);
    WaitOutClockTick();

    bool bOpened = false;
    std::vector<ShownBox> shown;
    if (input.kind == InputKind::unreadableFile) {
        // The user it runs as must reach the input; everything else stays root's.
        std::filesystem::permissions(inputs.path(), std::filesystem::perms(0755));
        UnprivilegedWhileRoot user;
        QVERIFY2(user.Unprivileged(), "cannot act as an unprivileged user");
        shown = Open(path, &bOpened);
    } else {
        shown = Open(path, &bOpened);
    }

    QCOMPARE(bOpened, outcome == opened);
    if (caption.isEmpty()) {
        QCOMPARE(shown.size(), std::size_t{0});
    } else {
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown[0].caption, caption);
        QCOMPARE(shown[0].text, text.replace("$F", QStringFromPath(path)));
        QCOMPARE(static_cast<int>(shown[0].icon), icon);
    }
    switch (outcome) {
    case opened:
        QCOMPARE(m_pApp->m_pMainWnd->windowTitle(), TitleOf(input.fileName));
        QCOMPARE(Lines(), lines);
        break;
    case failed: // an empty, untitled document, and the form shows it so
        QCOMPARE(m_pApp->m_pMainWnd->windowTitle(), TitleOf("Untitled"));
        QCOMPARE(Lines(), 0);
        break;
    case cannotOpen: // the document as it was
        QCOMPARE(m_pApp->m_pMainWnd->windowTitle(), TitleOf("good.td4"));
        QCOMPARE(Lines(), kGoodLines);
        break;
    }
    QCOMPARE(m_pApp->m_pMainWnd->GetAction(ID_FILE_EXPORT)->isEnabled(),
             m_pApp->GetDocument().m_nSegments != 0);
    QVERIFY2(TakeSnapshot(path) == before, "the input was changed");

    // Still usable: no window left waiting, and the next design opens as always.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(m_pApp->m_pMainWnd->isVisible());
    QVERIFY(m_pApp->m_pMainWnd->isEnabled());
    OpenGoodDesign();
}

KORVANE_QT_TEST_MAIN(DesktopHostileTest)

#include "DesktopHostileTest.moc"
