// The registration of the .td4 type in the user's registry classes on Windows: the class
// carries the document string's fields, the extension is taken only where no other type
// holds it, and unregistering, by the function or by `-unregister` alone, takes away only
// what still names this program. Run in a Wine prefix of its own: every other test program
// registers the type as it starts.
#include "AppTestSupport.h"

#include "app/ShellRegistration.h"
#include "ui/StringTable.h"

#include <QDir>
#include <QProcess>

namespace {

QSettings Classes() {
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"),
                     QSettings::NativeFormat);
}

QString TypeId() {
    return GetDocString(DocStringIndex::regFileTypeId);
}

QString Value(const QString& key) {
    return Classes().value(key + QStringLiteral("/.")).toString();
}

bool HasKey(const QString& key) {
    QSettings classes = Classes();
    return classes.childGroups().contains(key, Qt::CaseInsensitive);
}

QString Native(const QString& strPath) {
    return QDir::toNativeSeparators(strPath);
}

// Another copy of the program, in a folder of its own.
const QString kOtherCopy = QStringLiteral("C:/Programs/Korvane 2/korvane.exe");

void ClearClasses() {
    QSettings classes = Classes();
    classes.remove(QStringLiteral(".td4"));
    classes.remove(TypeId());
    classes.sync();
}

} // namespace

class ShellRegistrationWinTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearClasses(); }

    void registersTheTypeAsTheProgramAlwaysHas();
    void keepsAnExtensionAnotherTypeHolds();
    void unregistersOnlyWhatNamesThisProgram_data();
    void unregistersOnlyWhatNamesThisProgram();
};

void ShellRegistrationWinTest::registersTheTypeAsTheProgramAlwaysHas() {
    const QString self = QCoreApplication::applicationFilePath();
    QVERIFY(RegisterShellFileTypes(self));
    QCOMPARE(TypeId(), QString("VyxTrackKorvane.Document"));
    QCOMPARE(Value(TypeId()), QString("VyxTra Document"));
    QCOMPARE(Value(TypeId() + "/DefaultIcon"), Native(self) + ",1");
    QCOMPARE(Value(TypeId() + "/shell/open/command"), "\"" + Native(self) + "\" \"%1\"");
    QCOMPARE(Value(".td4"), TypeId());
    QVERIFY(Classes().contains(".td4/ShellNew/NullFile"));

    // Registered again from elsewhere: the newer place wins.
    QVERIFY(RegisterShellFileTypes(kOtherCopy));
    QCOMPARE(Value(TypeId() + "/shell/open/command"), "\"" + Native(kOtherCopy) + "\" \"%1\"");
}

void ShellRegistrationWinTest::keepsAnExtensionAnotherTypeHolds() {
    {
        QSettings classes = Classes();
        classes.setValue(".td4/.", "Other.Viewer");
    }
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QCOMPARE(Value(".td4"), QString("Other.Viewer"));
    QVERIFY(!Classes().contains(".td4/ShellNew/NullFile"));
    QVERIFY(HasKey(TypeId()));

    QVERIFY(UnregisterShellFileTypes());
    QCOMPARE(Value(".td4"), QString("Other.Viewer"));
    QVERIFY(!HasKey(TypeId()));
}

void ShellRegistrationWinTest::unregistersOnlyWhatNamesThisProgram_data() {
    QTest::addColumn<bool>("bOurs");
    QTest::addColumn<bool>("bAlone");
    QTest::newRow("ours, by the function") << true << false;
    QTest::newRow("another copy's, by the function") << false << false;
    QTest::newRow("ours, by -unregister") << true << true;
    QTest::newRow("another copy's, by -unregister") << false << true;
}

void ShellRegistrationWinTest::unregistersOnlyWhatNamesThisProgram() {
    QFETCH(bool, bOurs);
    QFETCH(bool, bAlone);
    // -unregister is answered by the program started with it alone, which ends at once.
    const QString program = bAlone ? QFileInfo(KORVANE_ANSWERING_PATH).absoluteFilePath()
                                   : QCoreApplication::applicationFilePath();
    QVERIFY(RegisterShellFileTypes(bOurs ? program : kOtherCopy));
    if (bAlone) {
        QProcess run;
        run.start(program, {"-unregister"});
        QVERIFY2(run.waitForFinished(60000), qPrintable(run.errorString()));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
    } else {
        QVERIFY(UnregisterShellFileTypes());
    }
    QCOMPARE(HasKey(TypeId()), !bOurs);
    QCOMPARE(Value(".td4"), bOurs ? QString() : TypeId());
    if (!bOurs)
        QCOMPARE(Value(TypeId() + "/shell/open/command"), "\"" + Native(kOtherCopy) + "\" \"%1\"");
}

KORVANE_QT_TEST_MAIN(ShellRegistrationWinTest)
#include "ShellRegistrationWinTest.moc"
