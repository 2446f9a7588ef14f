// The registration of the .td4 type in the user's XDG folders: the MIME package and the
// desktop entry carry the document string's fields, the desktop finds the type by its
// extension in any letter case, a default is set only where none is, and unregistering
// takes it all away again.
#include "AppTestSupport.h"

#include "app/ShellRegistration.h"
#include "app/StringTable.h"

#include <QImage>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {

QString DataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString MimeAppsList() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/mimeapps.list";
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// The value of a key in a desktop entry.
QString EntryValue(const QString& text, const QString& key) {
    for (const QString& line : text.split('\n')) {
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    }
    return QString();
}

const QString kPackage = "/mime/packages/VyxTrackKorvane.Document.xml";
const QString kEntry = "/applications/korvane.desktop";

} // namespace

class ShellRegistrationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void filesCarryTheDocumentString();
    void theDesktopFindsTheTypeInAnyCase();
    void execNamesAProgramOffThePath();
    void aDefaultIsSetOnlyWhereNoneIs();
    void unregisterTakesItAllAway();
    void aFailureNeverStopsStartUp();
};

void ShellRegistrationTest::init() {
    QDir(DataHome()).removeRecursively();
    QFile::remove(MimeAppsList());
}

void ShellRegistrationTest::filesCarryTheDocumentString() {
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));

    const QString package = ReadText(DataHome() + kPackage);
    QVERIFY2(package.contains("<mime-type type=\"application/x-vyxtrack-td4\">"),
             qPrintable(package));
    QVERIFY(package.contains("<comment>" + GetDocString(DocStringIndex::regFileTypeName) +
                             "</comment>"));
    QCOMPARE(GetDocString(DocStringIndex::regFileTypeName), QString("VyxTra Document"));
    QVERIFY(
        package.contains("<glob pattern=\"*" + GetDocString(DocStringIndex::filterExt) + "\"/>"));
    QVERIFY(package.contains("<icon name=\"application-x-vyxtrack-td4\"/>"));

    const QString entry = ReadText(DataHome() + kEntry);
    QCOMPARE(EntryValue(entry, "Name"), GetDocString(DocStringIndex::windowTitle));
    QCOMPARE(EntryValue(entry, "Type"), QString("Application"));
    QCOMPARE(EntryValue(entry, "MimeType"), QString("application/x-vyxtrack-td4;"));
    QCOMPARE(EntryValue(entry, "Icon"), QString("korvane"));
    QVERIFY(EntryValue(entry, "Exec").endsWith(" %f"));

    for (int size : {16, 32, 64}) {
        for (const QString& icon :
             {QString("apps/korvane"), QString("mimetypes/application-x-vyxtrack-td4")}) {
            const QImage image(DataHome() +
                               QString("/icons/hicolor/%1x%1/%2.png").arg(size).arg(icon));
            QCOMPARE(image.size(), QSize(size, size));
        }
    }
    QVERIFY(ReadText(MimeAppsList())
                .contains("[Default Applications]\napplication/x-vyxtrack-td4=korvane.desktop;"));

    // A second start finds everything in place and leaves the files alone.
    const QDateTime written = QFileInfo(DataHome() + kEntry).lastModified();
    QTest::qWait(20);
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QCOMPARE(QFileInfo(DataHome() + kEntry).lastModified(), written);
}

void ShellRegistrationTest::theDesktopFindsTheTypeInAnyCase() {
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    // The database is read the first time it is asked, which is here.
    QMimeDatabase db;
    for (const char* name : {"Loop.td4", "LOOP.TD4", "loop.Td4"}) {
        const QMimeType type = db.mimeTypeForFile(QString(name), QMimeDatabase::MatchExtension);
        QCOMPARE(type.name(), QString("application/x-vyxtrack-td4"));
        QCOMPARE(type.comment(), QString("VyxTra Document"));
    }
}

void ShellRegistrationTest::execNamesAProgramOffThePath() {
    // A copy that is not installed registers its own full path, quoted as needed.
    QVERIFY(RegisterShellFileTypes("/opt/Track Tools/korvane"));
    QCOMPARE(EntryValue(ReadText(DataHome() + kEntry), "Exec"),
             QString("\"/opt/Track Tools/korvane\" %f"));
    QVERIFY(RegisterShellFileTypes("/opt/tools/korvane"));
    QCOMPARE(EntryValue(ReadText(DataHome() + kEntry), "Exec"), QString("/opt/tools/korvane %f"));
}

void ShellRegistrationTest::aDefaultIsSetOnlyWhereNoneIs() {
    const QString before = "[Added Associations]\ntext/plain=editor.desktop;\n\n"
                           "[Default Applications]\napplication/x-vyxtrack-td4=othertool.desktop;\n"
                           "text/plain=editor.desktop;\n";
    WriteText(MimeAppsList(), before);
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QCOMPARE(ReadText(MimeAppsList()), before);

    // Without a default for the type, ours joins the section and nothing else changes.
    const QString other = "[Default Applications]\ntext/plain=editor.desktop;\n\n"
                          "[Added Associations]\ntext/plain=editor.desktop;\n";
    WriteText(MimeAppsList(), other);
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QCOMPARE(ReadText(MimeAppsList()),
             QString("[Default Applications]\ntext/plain=editor.desktop;\n"
                     "application/x-vyxtrack-td4=korvane.desktop;\n\n"
                     "[Added Associations]\ntext/plain=editor.desktop;\n"));
}

void ShellRegistrationTest::unregisterTakesItAllAway() {
    WriteText(MimeAppsList(), "[Default Applications]\ntext/plain=editor.desktop;\n");
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QVERIFY(QFile::exists(DataHome() + kEntry));
    QVERIFY(UnregisterShellFileTypes());
    QVERIFY(!QFile::exists(DataHome() + kEntry));
    QVERIFY(!QFile::exists(DataHome() + kPackage));
    QVERIFY(!QFile::exists(DataHome() + "/icons/hicolor/32x32/apps/korvane.png"));
    QCOMPARE(ReadText(MimeAppsList()),
             QString("[Default Applications]\ntext/plain=editor.desktop;\n"));
}

void ShellRegistrationTest::aFailureNeverStopsStartUp() {
    // A file where the MIME folder should be: the package cannot be written.
    WriteText(DataHome() + "/mime", "in the way");
    QVERIFY(!RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    AppFixture f;
    QVERIFY(f.bStarted);
    QVERIFY(f.Frame()->isVisible());
    QVERIFY(f.messages.shown.empty());
    QVERIFY(QFile::exists(DataHome() + kEntry));
}

KORVANE_APP_TEST_MAIN(ShellRegistrationTest)
#include "ShellRegistrationTest.moc"
