// What the Qt test programs share: a private home for the program and every process it
// starts, and a way to answer a modal window once it shows.
#pragma once

#include "support/PrivateHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFont>
#include <QLineEdit>
#include <QListView>
#include <QObject>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

// The environment of a program that a test starts: the offscreen platform, and home and
// XDG folders of its own in root.
inline QProcessEnvironment PrivateEnvironment(const QString& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_CURRENT_DESKTOP");
    for (const auto& [name, path] : MakePrivateFolders(root.toStdString()))
        env.insert(QString::fromStdString(name), QString::fromStdString(path));
    return env;
}

#ifdef Q_OS_WIN
// What the Linux runs get from their private folders. The settings: in a file in the
// private config folder rather than under the one registry key that every test program of
// the Wine prefix would share. The fonts: the offscreen platform of Windows reads the fonts
// of one folder (QT_QPA_FONTDIR, Debian's DejaVu under Wine) and knows no "Sans Serif", the
// family its theme asks for: DejaVu Sans stands in, rather than the folder's first font.
inline void UsePrivatePlatform() {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       qEnvironmentVariable("XDG_CONFIG_HOME"));
    QFont::insertSubstitution("Sans Serif", "DejaVu Sans");
}
#else
inline void UsePrivatePlatform() {}
#endif

// main() of a Qt test program: the private home first, then the application object.
#define KORVANE_QT_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char** argv) {                                                              \
        PrivateHome home;                                                                          \
        QApplication app(argc, argv);                                                              \
        UsePrivatePlatform();                                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// How long a window that shows may take to become the active one.
constexpr int kActivationTimeout = 20000;

// Calls answer with the first visible modal window of type T as soon as one shows and is
// active; the answer must close it. The platform makes a window active a while after it
// shows, longer on a loaded machine, and until then no widget of it has the keyboard focus;
// one that is not active within kActivationTimeout is answered all the same, and a check of
// its focus fails. A window the answer leaves open (after a failed check, say) is closed, so
// that no modal loop waits for ever.
template <class T> void WhenShown(std::function<void(T*)> answer) {
    auto* pTimer = new QTimer;
    pTimer->setInterval(5);
    auto pShown = std::make_shared<QElapsedTimer>();
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, answer, pShown] {
        T* pWindow = qobject_cast<T*>(QApplication::activeModalWidget());
        if (pWindow == nullptr || !pWindow->isVisible())
            return;
        if (!pShown->isValid())
            pShown->start();
        if (!pWindow->isActiveWindow() && pShown->elapsed() < kActivationTimeout)
            return;
        pTimer->stop();
        pTimer->deleteLater();
        answer(pWindow);
        if (pWindow->isVisible())
            pWindow->close();
    });
    pTimer->start();
}

// Types a path into a file dialog's name box, as a person would. selectFile() leaves the box
// as it is while the box has the focus, which it has once the dialog is active.
inline void TypeFileName(QFileDialog* pDlg, const QString& strPath) {
    auto* pName = pDlg->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(pName != nullptr);
    pName->setText(strPath);
}

// The names a file dialog lists in its current folder, sorted, once it has read nCount of
// them; fewer when it never lists that many.
inline QStringList ListedFiles(QFileDialog* pDlg, int nCount) {
    auto* pFiles = pDlg->findChild<QListView*>("listView");
    if (pFiles == nullptr)
        return {};
    // Qt's model makes a folder's files visible when it next sorts them; on a loaded machine
    // that sort can run before the files are read, and the folder then looks empty until
    // something sorts it again. Choosing the filter that is chosen already does, as a person
    // would; a model that has its rows is left alone. Fewer is an answer too: the caller
    // compares the names.
    QElapsedTimer waited;
    waited.start();
    qint64 nLastChosen = 0;
    while (pFiles->model()->rowCount(pFiles->rootIndex()) < nCount && waited.elapsed() < 30000) {
        QTest::qWait(20);
        if (waited.elapsed() - nLastChosen >= 1000) {
            nLastChosen = waited.elapsed();
            pDlg->selectNameFilter(pDlg->selectedNameFilter());
        }
    }
    QStringList names;
    for (int i = 0; i < pFiles->model()->rowCount(pFiles->rootIndex()); ++i)
        names << pFiles->model()->index(i, 0, pFiles->rootIndex()).data().toString();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// The desktop's opener, xdg-open, stood in for by a script in folder that notes its argument
// and ends with nStatus; nStatus -1 for no opener at all. While it lives the folder is the
// whole search path, so no program of the person's starts.
class FakeOpener {
public:
    FakeOpener(const std::filesystem::path& folder, int nStatus)
        : m_script(folder / "xdg-open"), m_path(qgetenv("PATH")) {
        std::filesystem::create_directories(folder);
        if (nStatus >= 0) {
            std::ofstream(m_script)
                << "#!/bin/sh\nprintf '%s' \"$1\" >\"$0.arg\"\nexit " << nStatus << "\n";
            std::filesystem::permissions(m_script, std::filesystem::perms::owner_all);
        }
        qputenv("PATH", QByteArray::fromStdString(folder.string()));
    }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;
    ~FakeOpener() { qputenv("PATH", m_path); }

    // What the opener was given, or empty.
    std::string Argument() const {
        std::ifstream arg(m_script.string() + ".arg");
        return std::string(std::istreambuf_iterator<char>(arg), {});
    }

private:
    std::filesystem::path m_script;
    QByteArray m_path;
};
