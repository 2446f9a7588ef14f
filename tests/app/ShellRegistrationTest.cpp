// The registration of the .td4 type in the user's XDG folders: the MIME package and the
// desktop entry carry the document string's fields, the desktop finds the type by its
// extension in any letter case, a default is set only where none is, and unregistering
// takes it all away again. The user's files are the user's: mimeapps.list keeps every byte
// but our line, files without our mark are never replaced, anything but a regular file is
// left alone without blocking, and a package's registration keeps the home untouched.
#include "AppTestSupport.h"
#include "UserFileFixtures.h"

#include "app/ShellRegistration.h"
#include "ui/StringTable.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

QString DataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ConfigHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString MimeAppsList() {
    return ConfigHome() + "/mimeapps.list";
}

// The private folder beside the home folders, for what the tests make on the side.
QString Scratch() {
    return QDir::cleanPath(qEnvironmentVariable("HOME") + "/scratch");
}

// A file that cannot be opened gives an empty array, the same as an empty file. Where the
// difference matters the tests ask QFile::exists as well.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ReadText(const QString& path) {
    return QString::fromUtf8(ReadFile(path));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failure here marks the test as failed but returns from this helper alone, so the caller
    // still runs on to its next line.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void WriteText(const QString& path, const QString& text) {
    WriteBytes(path, text.toUtf8());
}

void WriteScript(const QString& path, const QByteArray& text) {
    WriteBytes(path, "#!/bin/sh\n" + text);
    // Without the execute permission a search along the PATH would pass the script over.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The value of a key in a desktop entry.
QString EntryValue(const QString& text, const QString& key) {
    // The first matching line wins, whatever section it stands in. The "=" belongs to the match,
    // so asking for "Name" does not find a longer key that begins with it. A missing key gives a
    // null string.
    for (const QString& line : text.split('\n')) {
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    }
    return QString();
}

// Every file and folder below the folder, relative to it.
QStringList Tree(const QString& dir) {
    QStringList names;
    // Hidden and system entries are included, so dot files, pipes and broken links are seen too.
    // Folders are listed as well, which lets an empty folder left behind show up in a comparison.
    QDirIterator it(dir, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(dir).relativeFilePath(it.next());
    // The iterator promises no order, and the lists are compared as a whole.
    names.sort();
    return names;
}

// These paths start with a slash and are appended to a data folder, either the user's or the
// system-wide one that a test sets up.
const QString kPackage = "/mime/packages/VyxTrackKorvane.Document.xml";
const QString kEntry = "/applications/korvane.desktop";
// Without a line end, because that depends on the list the line is added to.
const QByteArray kOurLine = "application/x-vyxtrack-td4=korvane.desktop;";

// Where the cache builders record that they ran, one line each.
QString ToolLog() {
    return Scratch() + "/tools.log";
}

// A tool's name is logged after the real tool has returned, so this counts finished runs.
int ToolRuns(const char* tool) {
    return int(ReadFile(ToolLog()).count(QByteArray(tool) + "\n"));
}

// The cache builders run detached; this process adopts them (it is their subreaper), so
// that what the last test started can be waited for before its folders go. True when every
// one has ended, false when one still runs at the bound.
bool BuildersEnded(int nBoundMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
        if (pid < 0 && errno == ECHILD)
            return true;
        if (pid != 0)
            continue;
        if (waited.elapsed() > nBoundMs)
            return false;
        QTest::qSleep(10);
    }
}

// This program, as an installed package would have registered it for the whole system.
void InstallSystemWide(const QString& dir, const QString& exec, bool bPackage = true) {
    // The package can be left out to get an entry without its type, which must not count as a full
    // registration.
    if (bPackage)
        WriteBytes(dir + kPackage, ReadFile(":/res/VyxTrackKorvane.Document.xml"));
    WriteText(dir + kEntry, "[Desktop Entry]\nType=Application\nName=Vyx Track Korvane\nExec=" +
                                exec + " %f\nMimeType=application/x-vyxtrack-td4;\n");
}

} // namespace

class ShellRegistrationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void filesCarryTheDocumentString();
    void theDesktopFindsTheTypeInAnyCase();
    void execNamesAProgramOffThePath();
    void aDefaultIsSetOnlyWhereNoneIs();
    void mimeAppsListKeepsItsBytes_data();
    void mimeAppsListKeepsItsBytes();
    void whatIsNotARegularFileIsLeftAlone_data();
    void whatIsNotARegularFileIsLeftAlone();
    void onlyMarkedFilesAreReplaced();
    void aPackageRegistrationKeepsTheHomeAsItIs_data();
    void aPackageRegistrationKeepsTheHomeAsItIs();
    void unregisterTakesItAllAway();
    void aListChangedSinceLosesOnlyOurLine();
    void unregisterKeepsTheUsersOtherTypes();
    void cacheUpdatesDoNotHoldStartUp();
    void aFailureNeverStopsStartUp();

private:
    // The PATH with the wrappers' folder in front. initTestCase builds it and init sets it again
    // before each test, since a test may have changed the variable.
    QByteArray m_path;
};

void ShellRegistrationTest::initTestCase() {
    // The cache builders run through wrappers that say when they have finished, so that a
    // test can wait for them.
    QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
    m_path = qgetenv("PATH");
    const QString bin = Scratch() + "/bin";
    for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
        const QString real = QStandardPaths::findExecutable(tool);
        if (real.isEmpty())
            QSKIP(qPrintable(QString(tool) + " is not installed"));
        const QByteArray log = "'" + ToolLog().toLocal8Bit() + "'";
        WriteScript(bin + "/" + tool,
                    "'" + real.toLocal8Bit() + "' \"$@\"\necho " + tool + " >> " + log + "\n");
    }
    m_path = QFile::encodeName(bin) + ":" + m_path;
}

void ShellRegistrationTest::init() {
    // The last test's cache builders finish before its folders go.
    QVERIFY2(BuildersEnded(60000), "a cache builder of the last test still runs after a minute");
    qputenv("PATH", m_path);
    qputenv("XDG_DATA_DIRS", QFile::encodeName(Scratch() + "/system"));
    qunsetenv("XDG_CURRENT_DESKTOP");
    for (const QString& dir : {DataHome(), ConfigHome(), Scratch() + "/system", Scratch() + "/in"})
        QDir(dir).removeRecursively();
    QDir().mkpath(DataHome());
    QDir().mkpath(ConfigHome());
    QFile::remove(ToolLog());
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
    QVERIFY(package.contains("<!-- X-Korvane-Generated=true"));

    const QString entry = ReadText(DataHome() + kEntry);
    QCOMPARE(EntryValue(entry, "Name"), GetDocString(DocStringIndex::windowTitle));
    QCOMPARE(EntryValue(entry, "Type"), QString("Application"));
    QCOMPARE(EntryValue(entry, "MimeType"), QString("application/x-vyxtrack-td4;"));
    QCOMPARE(EntryValue(entry, "Icon"), QString("korvane"));
    QCOMPARE(EntryValue(entry, "X-Korvane-Generated"), QString("true"));
    QVERIFY(EntryValue(entry, "Exec").endsWith(" %f"));

    for (int size : {16, 32, 64, 128, 256}) {
        for (const QString& icon :
             {QString("apps/korvane"), QString("mimetypes/application-x-vyxtrack-td4")}) {
            const QImage image(DataHome() +
                               QString("/icons/hicolor/%1x%1/%2.png").arg(size).arg(icon));
            QCOMPARE(image.size(), QSize(size, size));
            QCOMPARE(image.text("X-Korvane-Generated"), QString("true"));
        }
    }
    QVERIFY(ReadFile(MimeAppsList()).contains("[Default Applications]\n" + kOurLine + "\n"));
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-mime-database"), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-desktop-database"), 1, 60000);
    QVERIFY(ReadText(DataHome() + "/applications/mimeinfo.cache").contains(kOurLine));

    // A second start finds everything in place and leaves the files and the caches alone.
    const QDateTime written = QFileInfo(DataHome() + kEntry).lastModified();
    QTest::qWait(20);
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QCOMPARE(QFileInfo(DataHome() + kEntry).lastModified(), written);
    QTest::qWait(200);
    QCOMPARE(ToolRuns("update-mime-database") + ToolRuns("update-desktop-database"), 2);
}

void ShellRegistrationTest::theDesktopFindsTheTypeInAnyCase() {
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-mime-database"), 1, 60000);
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
    // The space in the folder's name calls for quotes around the path, and "%f" stays outside
    // them.
    QCOMPARE(EntryValue(ReadText(DataHome() + kEntry), "Exec"),
             QString("\"/opt/Track Tools/korvane\" %f"));
    // The second call replaces the entry of the first, which carries the mark, and a path without
    // a space is written without quotes.
    QVERIFY(RegisterShellFileTypes("/opt/tools/korvane"));
    QCOMPARE(EntryValue(ReadText(DataHome() + kEntry), "Exec"), QString("/opt/tools/korvane %f"));
}

void ShellRegistrationTest::aDefaultIsSetOnlyWhereNoneIs() {
    const QString before = "[Added Associations]\ntext/plain=editor.desktop;\n\n"
                           "[Default Applications]\napplication/x-vyxtrack-td4=othertool.desktop;\n"
                           "text/plain=editor.desktop;\n";
    WriteText(MimeAppsList(), before);
    // Another program being the default is not a failure: the result is true and the list is
    // unchanged.
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QCOMPARE(ReadText(MimeAppsList()), before);
    // Unregistering must leave the other program's line for the same type alone as well.
    QVERIFY(UnregisterShellFileTypes());
    QCOMPARE(ReadText(MimeAppsList()), before);

    // A default in the desktop's own list counts as well.
    QFile::remove(MimeAppsList());
    // The variable holds several desktop names separated by colons. The list found below belongs
    // to the second one, in lower case, so looking at the first name alone would miss it.
    qputenv("XDG_CURRENT_DESKTOP", "X-Cinnamon:GNOME");
    WriteText(ConfigHome() + "/gnome-mimeapps.list",
              "[Default Applications]\napplication/x-vyxtrack-td4=othertool.desktop;\n");
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QVERIFY(!QFile::exists(MimeAppsList()));
}

void ShellRegistrationTest::mimeAppsListKeepsItsBytes_data() {
    QTest::addColumn<QByteArray>("before"); // a null array: no file
    QTest::addColumn<QByteArray>("registered");
    QTest::addColumn<QByteArray>("unregistered"); // a null array: no file

    const QByteArray line = kOurLine;
    QTest::newRow("no file") << QByteArray() << "[Default Applications]\n" + line + "\n"
                             << QByteArray();
    QTest::newRow("byte-order mark, another section")
        << QByteArray("\xEF\xBB\xBF[Added Associations]\ntext/plain=editor.desktop;\n")
        << "\xEF\xBB\xBF[Added Associations]\ntext/plain=editor.desktop;\n\n"
           "[Default Applications]\n" +
               line + "\n"
        << QByteArray("\xEF\xBB\xBF[Added Associations]\ntext/plain=editor.desktop;\n");
    QTest::newRow("byte-order mark before the section")
        << QByteArray("\xEF\xBB\xBF[Default Applications]\ntext/plain=editor.desktop;\n")
        << "\xEF\xBB\xBF[Default Applications]\ntext/plain=editor.desktop;\n" + line + "\n"
        << QByteArray("\xEF\xBB\xBF[Default Applications]\ntext/plain=editor.desktop;\n");
    const QByteArray latin1 = "# \xE9\xE8 r\xE9glages\n[Default Applications]\n"
                              "text/plain=\xE9"
                              "diteur.desktop;\n\n[Added Associations]\n"
                              "text/plain=\xE9"
                              "diteur.desktop;\n";
    QTest::newRow("Latin-1 bytes")
        << latin1
        << QByteArray(latin1).replace("diteur.desktop;\n\n", "diteur.desktop;\n" + line + "\n\n")
        << latin1;
    const QByteArray crlf = "[Default Applications]\r\ntext/plain=editor.desktop;\r\n\r\n"
                            "[Added Associations]\r\ntext/plain=editor.desktop;\r\n";
    QTest::newRow("CR LF lines") << crlf
                                 << QByteArray(crlf).replace(";\r\n\r\n",
                                                             ";\r\n" + line + "\r\n\r\n")
                                 << crlf;
    QTest::newRow("CR LF, a section of ours")
        << QByteArray("[Added Associations]\r\ntext/plain=editor.desktop;\r\n")
        << "[Added Associations]\r\ntext/plain=editor.desktop;\r\n\r\n"
           "[Default Applications]\r\n" +
               line + "\r\n"
        << QByteArray("[Added Associations]\r\ntext/plain=editor.desktop;\r\n");
    // The last line gets the line end it lacked while our line follows it, and loses it
    // again with our line.
    QTest::newRow("no line end at the end")
        << QByteArray("[Default Applications]\ntext/plain=editor.desktop;")
        << "[Default Applications]\ntext/plain=editor.desktop;\n" + line + "\n"
        << QByteArray("[Default Applications]\ntext/plain=editor.desktop;");
    QTest::newRow("an empty value of the type's")
        << QByteArray(
               "[Default Applications]\napplication/x-vyxtrack-td4=\ntext/plain=a.desktop;\n")
        << "[Default Applications]\ntext/plain=a.desktop;\n" + line + "\n"
        << QByteArray(
               "[Default Applications]\napplication/x-vyxtrack-td4=\ntext/plain=a.desktop;\n");
    // What was the user's before our line came stays the user's after it went.
    QTest::newRow("an empty file") << QByteArray("") << "[Default Applications]\n" + line + "\n"
                                   << QByteArray("");
    QTest::newRow("the user's own empty section")
        << QByteArray("[Default Applications]\n") << "[Default Applications]\n" + line + "\n"
        << QByteArray("[Default Applications]\n");
    QTest::newRow("an empty section and an empty line before another")
        << QByteArray("[Added Associations]\n\n[Default Applications]\n\n[Other]\nx=y\n")
        << "[Added Associations]\n\n[Default Applications]\n" + line + "\n\n[Other]\nx=y\n"
        << QByteArray("[Added Associations]\n\n[Default Applications]\n\n[Other]\nx=y\n");
    // Another program named in a second default section: no line of ours at all.
    const QByteArray twoSections = "[Default Applications]\ntext/plain=a.desktop;\n\n"
                                   "[Default Applications]\n"
                                   "application/x-vyxtrack-td4=othertool.desktop;\n";
    QTest::newRow("another program in a second section")
        << twoSections << twoSections << twoSections;
}

void ShellRegistrationTest::mimeAppsListKeepsItsBytes() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, registered);
    QFETCH(QByteArray, unregistered);
    // A null array means that no file is made, so that the registration starts without a list.
    if (!before.isNull())
        WriteBytes(MimeAppsList(), before);

    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QCOMPARE(ReadFile(MimeAppsList()), registered);
    QVERIFY(UnregisterShellFileTypes());
    // Asked separately, since ReadFile returns the same for a missing file and an empty one.
    QCOMPARE(QFile::exists(MimeAppsList()), !unregistered.isNull());
    QCOMPARE(ReadFile(MimeAppsList()), unregistered.isNull() ? QByteArray() : unregistered);
}

void ShellRegistrationTest::whatIsNotARegularFileIsLeftAlone_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("kind");
    const QString places[] = {"config/mimeapps.list", "config/gnome-mimeapps.list",
                              "data/applications/korvane.desktop",
                              "data/mime/packages/VyxTrackKorvane.Document.xml"};
    // Four places in seven kinds give 28 rows. The places are relative to HOME, so the test
    // depends on the config and data folders being HOME/config and HOME/data.
    for (const QString& place : places) {
        for (InPlace kind :
             {InPlace::fifo, InPlace::folder, InPlace::tooLarge, InPlace::danglingLink,
              InPlace::linkToFifo, InPlace::nullNode, InPlace::linkToZeroNode}) {
            QTest::addRow("%s as %s", qPrintable(place), InPlaceName(kind)) << place << int(kind);
        }
    }
}

void ShellRegistrationTest::whatIsNotARegularFileIsLeftAlone() {
    QFETCH(QString, place);
    QFETCH(int, kind);
    // Makes the registration look at gnome-mimeapps.list too, which two of the tests' places would
    // otherwise not need but that one does.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    const QString path = qEnvironmentVariable("HOME") + "/" + place;
    // Inside a folder that init removes, so pipes and nodes made for one row are gone before the
    // next.
    const QString scratch = Scratch() + "/in";
    if (!MakeInPlace(InPlace(kind), path, scratch)) {
        QVERIFY(NeedsRoot(InPlace(kind)));
        QSKIP("device nodes can only be made as root");
    }
    const QByteArray was = WhatIsAt(path);
    FifoWatchdog watchdog({path, scratch + "/fifo"});

    // The result is false because a part could not be done, although the other parts are still
    // carried out.
    QVERIFY(!RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QVERIFY2(!watchdog.Released(), "the registration blocked on a FIFO");
    QCOMPARE(WhatIsAt(path), was);
    QCOMPARE(WhatIsAt(scratch + "/zero"),
             QByteArray(QFile::exists(scratch + "/zero") ? "char 1:5" : "absent"));
    if (place.contains("mimeapps")) {
        // The entry is there, but a list that cannot be read might name a default already.
        QVERIFY(QFile::exists(DataHome() + kEntry));
        // A list that is too large is a regular file, so for that kind the content is checked. For
        // the other kinds the first half of the condition is enough.
        QVERIFY(!QFileInfo(MimeAppsList()).isFile() ||
                !ReadFile(MimeAppsList()).contains(kOurLine));
    } else {
        // The rest is in place; the default waits for an entry of ours.
        QVERIFY(QFile::exists(DataHome() + (place.contains("desktop") ? kPackage : kEntry)));
        // A blocked package does not keep the default from being set, but a blocked entry does, as
        // the default would then name an entry that is not ours.
        QCOMPARE(QFile::exists(MimeAppsList()), !place.contains("desktop"));
    }

    // Unregistering has to edit mimeapps.list itself, so it fails only when that one is blocked.
    // In the other places there is nothing of ours to take away, and leaving them alone counts as
    // success.
    QCOMPARE(UnregisterShellFileTypes(), place != "config/mimeapps.list");
    QVERIFY2(!watchdog.Released(), "unregistering blocked on a FIFO");
    QCOMPARE(WhatIsAt(path), was);
}

void ShellRegistrationTest::onlyMarkedFilesAreReplaced() {
    // The user's own entry under our name, and an icon of theirs.
    const QByteArray own = "[Desktop Entry]\nType=Application\nName=My Viewer\nExec=myviewer %f\n";
    // The entry has our file name but not the mark, and the mark decides.
    WriteBytes(DataHome() + kEntry, own);
    const QString icon = DataHome() + "/icons/hicolor/32x32/apps/korvane.png";
    WriteBytes(icon, ReadFile(":/res/document-32.png"));
    // False because two files were refused. The package is written all the same, while no default
    // is set, since the entry it would name is the user's.
    QVERIFY(!RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QCOMPARE(ReadFile(DataHome() + kEntry), own);
    QCOMPARE(ReadFile(icon), ReadFile(":/res/document-32.png"));
    QVERIFY(QFile::exists(DataHome() + kPackage));
    QVERIFY(!QFile::exists(MimeAppsList()));
    // Unregistering goes by the mark too: the package goes, while the user's entry and icon keep
    // their bytes.
    QVERIFY(UnregisterShellFileTypes());
    QCOMPARE(ReadFile(DataHome() + kEntry), own);
    QCOMPARE(ReadFile(icon), ReadFile(":/res/document-32.png"));
    QVERIFY(!QFile::exists(DataHome() + kPackage));

    // An entry that an older copy wrote carries the mark: it is brought up to date.
    QFile::remove(icon);
    // The mark is all this old entry has in common with a current one, and it is enough for the
    // entry to be replaced. The user's icon had to go first, or the result would be false again.
    WriteBytes(DataHome() + kEntry,
               "[Desktop Entry]\nExec=/old/korvane %f\nX-Korvane-Generated=true\n");
    QVERIFY(RegisterShellFileTypes("/new/korvane"));
    QCOMPARE(EntryValue(ReadText(DataHome() + kEntry), "Exec"), QString("/new/korvane %f"));
}

void ShellRegistrationTest::aPackageRegistrationKeepsTheHomeAsItIs_data() {
    QTest::addColumn<QString>("exec"); // @SELF@: this program's path
    QTest::addColumn<bool>("package");
    QTest::addColumn<bool>("homeWritten");
    // The first three rows name this program in different ways, and the home must stay as it is.
    // In the last three the system-wide registration does not serve this program, so the user's
    // own is written.
    QTest::newRow("this program") << "@SELF@" << true << false;
    QTest::newRow("this program, quoted") << "\"@SELF@\"" << true << false;
    // A bare name has to be searched for on the PATH and the link followed before it can be
    // compared with this program's path.
    QTest::newRow("this program by a link on the PATH") << "korvane-link" << true << false;
    QTest::newRow("another program") << "/usr/bin/true" << true << true;
    QTest::newRow("a program that is not there") << "/nowhere/korvane" << true << true;
    // An entry without the package leaves the type itself undefined, so it does not replace a
    // registration in the home.
    QTest::newRow("no MIME package") << "@SELF@" << false << true;
}

void ShellRegistrationTest::aPackageRegistrationKeepsTheHomeAsItIs() {
    QFETCH(QString, exec);
    QFETCH(bool, package);
    QFETCH(bool, homeWritten);
    const QString self = QCoreApplication::applicationFilePath();
    MakeLink(self, Scratch() + "/bin/korvane-link");
    InstallSystemWide(Scratch() + "/system", exec.replace("@SELF@", self), package);

    // True in all the rows: finding the work already done by a package is as good as doing it.
    QVERIFY(RegisterShellFileTypes(self));
    // init leaves the data folder empty, so even a single folder made there would show.
    QCOMPARE(!Tree(DataHome()).isEmpty(), homeWritten);
    QCOMPARE(QFile::exists(MimeAppsList()), homeWritten);
    // init does not clear the wrappers' folder, so the link is removed here to let the next row
    // make it again.
    QFile::remove(Scratch() + "/bin/korvane-link");
}

void ShellRegistrationTest::unregisterTakesItAllAway() {
    // What the user had before: their folders stay, and nothing of ours is left.
    WriteText(MimeAppsList(), "[Default Applications]\ntext/plain=editor.desktop;\n");
    const QStringList before = Tree(DataHome());
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-mime-database"), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-desktop-database"), 1, 60000);
    QVERIFY(QFile::exists(DataHome() + "/mime/mime.cache"));
    QVERIFY(QFile::exists(DataHome() + "/applications/mimeinfo.cache"));

    QVERIFY(UnregisterShellFileTypes());
    QCOMPARE(Tree(DataHome()), before);
    QCOMPARE(ReadText(MimeAppsList()),
             QString("[Default Applications]\ntext/plain=editor.desktop;\n"));
    // Nothing was left to rebuild.
    QTest::qWait(200);
    QCOMPARE(ToolRuns("update-mime-database") + ToolRuns("update-desktop-database"), 2);
}

// The user edited the list after our line went in: unregistering takes out our line and
// nothing else, the section header included, since it cannot tell whose it was.
void ShellRegistrationTest::aListChangedSinceLosesOnlyOurLine() {
    WriteBytes(MimeAppsList(), "[Default Applications]\n");
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QCOMPARE(ReadFile(MimeAppsList()), "[Default Applications]\n" + kOurLine + "\n");
    WriteBytes(MimeAppsList(), "[Default Applications]\n" + kOurLine + "\ntext/plain=e.desktop;");
    QVERIFY(UnregisterShellFileTypes());
    QCOMPARE(ReadFile(MimeAppsList()), QByteArray("[Default Applications]\ntext/plain=e.desktop;"));
}

void ShellRegistrationTest::unregisterKeepsTheUsersOtherTypes() {
    const QString other = DataHome() + "/mime/packages/Other.xml";
    WriteText(other, "<?xml version=\"1.0\"?>\n<mime-info "
                     "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                     "  <mime-type type=\"application/x-other\"><glob pattern=\"*.oth\"/>"
                     "</mime-type>\n</mime-info>\n");
    const QString entry = DataHome() + "/applications/other.desktop";
    WriteText(entry, "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
                     "MimeType=application/x-other;\n");
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-mime-database"), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-desktop-database"), 1, 60000);
    QVERIFY(ReadText(DataHome() + "/mime/globs2").contains("*.td4"));

    QVERIFY(UnregisterShellFileTypes());
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-mime-database"), 2, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-desktop-database"), 2, 60000);
    const QString globs = ReadText(DataHome() + "/mime/globs2");
    QVERIFY2(globs.contains("*.oth") && !globs.contains("*.td4"), qPrintable(globs));
    const QString cache = ReadText(DataHome() + "/applications/mimeinfo.cache");
    QVERIFY2(cache.contains("other.desktop") && !cache.contains("korvane"), qPrintable(cache));
    QVERIFY(QFile::exists(other));
    QVERIFY(QFile::exists(entry));
}

void ShellRegistrationTest::cacheUpdatesDoNotHoldStartUp() {
    // What the program starts detached must not stay this program's to reap, so for once the
    // builders are not adopted.
    QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 0) == 0);
    const auto adoptAgain = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 1); });
    // A cache builder that never ends by itself, and says who it is.
    const QString pidFile = Scratch() + "/in/slow.pid";
    const QString slow = Scratch() + "/in/bin/update-mime-database";
    WriteScript(slow, "echo $$ > '" + pidFile.toLocal8Bit() + "'\nexec sleep 600\n");
    qputenv("PATH", QFile::encodeName(Scratch() + "/in/bin") + ":" + m_path);
    // The pid the builder wrote once it has started, or 0 when it has not within the bound.
    const auto startedPid = [&] {
        QElapsedTimer waited;
        waited.start();
        while (!ReadFile(pidFile).endsWith('\n') && waited.elapsed() < 60000)
            QTest::qWait(20);
        const pid_t pid = ReadFile(pidFile).trimmed().toInt();
        QFile::remove(pidFile);
        return pid;
    };

    QElapsedTimer timer;
    timer.start();
    QVERIFY(RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    // The builder sleeps for ten minutes: a start-up that waited for it would take that long.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    const pid_t registration = startedPid();
    QVERIFY(registration > 0);

    // With a limit of a second it is stopped; nothing is left for this program to reap.
    QVERIFY(StartDesktopTool(slow, {DataHome() + "/mime"}, 1));
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
    QCOMPARE(errno, ECHILD);
    const pid_t limited = startedPid();
    QVERIFY(limited > 0);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(limited, 0) != 0, 60000);
    QVERIFY(::kill(registration, 0) == 0);
    ::kill(registration, SIGKILL);
    // Not adopted, the other builder is waited for by its record.
    QTRY_COMPARE_WITH_TIMEOUT(ToolRuns("update-desktop-database"), 1, 60000);
}

void ShellRegistrationTest::aFailureNeverStopsStartUp() {
    // A file where the MIME folder should be: the package cannot be written.
    WriteText(DataHome() + "/mime", "in the way");
    // The failure is reported by the result alone. The program must still start with its window
    // visible and no message shown.
    QVERIFY(!RegisterShellFileTypes(QCoreApplication::applicationFilePath()));
    AppFixture f;
    QVERIFY(f.bStarted);
    QVERIFY(f.Frame()->isVisible());
    QVERIFY(f.messages.shown.empty());
    // The entry does not depend on the package: it is written even though the folder for the
    // package could not be made.
    QVERIFY(QFile::exists(DataHome() + kEntry));
}

KORVANE_QT_TEST_MAIN(ShellRegistrationTest)
#include "ShellRegistrationTest.moc"
