// The window in German and in French: the language chosen from the environment, menus and
// dialogs that show the translations, menus whose mnemonics stay apart, and labels and
// buttons wide enough for their texts.
#include "AppTestSupport.h"

#include "app/AboutDlg.h"
#include "app/CommandTable.h"
#include "app/Resource.h"
#include "bridge/CoreMessage.h"
#include "support/ExampleDesigns.h"
#include "ui/CollectionDock.h"
#include "ui/CollectionPanel.h"
#include "ui/ElevationDlg.h"
#include "ui/ExportDlg.h"
#include "ui/ProfileDock.h"
#include "ui/ProfilePanel.h"
#include "ui/QtMessageBox.h"
#include "ui/StringTable.h"
#include "ui/Translation.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

namespace {

// The letter after a single '&', lower case; none when the text has no mnemonic.
QChar Mnemonic(const QString& strText) {
    for (qsizetype i = 0; i + 1 < strText.size(); ++i) {
        if (strText[i] != QLatin1Char('&'))
            continue;
        if (strText[i + 1] != QLatin1Char('&'))
            return strText[i + 1].toLower();
        ++i;
    }
    return {};
}

QString WithoutMnemonic(QString strText) {
    strText.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    strText.remove(QLatin1Char('&'));
    strText.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return strText;
}

// Every label, check box and button that shows in pWindow and is narrower than its text,
// by name and text.
QStringList CutTexts(QWidget* pWindow) {
    QStringList cut;
    for (QLabel* pLabel : pWindow->findChildren<QLabel*>()) {
        if (!pLabel->isVisibleTo(pWindow) || pLabel->wordWrap() || pLabel->text().isEmpty() ||
            pLabel->textFormat() == Qt::RichText || pLabel->text().contains(QLatin1Char('\n')))
            continue;
        const QString strText = pLabel->buddy() ? WithoutMnemonic(pLabel->text()) : pLabel->text();
        if (pLabel->contentsRect().width() < pLabel->fontMetrics().horizontalAdvance(strText))
            cut.append(pLabel->objectName() + QLatin1Char('=') + strText);
    }
    // A table's headings, each in its column.
    for (QTableView* pTable : pWindow->findChildren<QTableView*>()) {
        const QHeaderView* pHeader = pTable->horizontalHeader();
        for (int nColumn = 0; nColumn < pHeader->count(); ++nColumn) {
            if (pHeader->isSectionHidden(nColumn))
                continue;
            const QString strHeading =
                pTable->model()->headerData(nColumn, Qt::Horizontal).toString();
            if (pHeader->sectionSize(nColumn) <
                pHeader->fontMetrics().horizontalAdvance(strHeading))
                cut.append(pTable->objectName() + QLatin1Char('=') + strHeading);
        }
    }
    for (QAbstractButton* pButton : pWindow->findChildren<QAbstractButton*>()) {
        if (!pButton->isVisibleTo(pWindow) || pButton->text().isEmpty())
            continue;
        if (pButton->width() < pButton->sizeHint().width())
            cut.append(pButton->objectName() + QLatin1Char('=') + pButton->text());
    }
    return cut;
}

// A text of a translation file as a pattern that a text shown in full matches: its
// arguments anything, its line ends a space too (a table's cell has one line). None for a
// text with fewer than three letters of its own, which says too little to tell.
std::optional<QRegularExpression> PatternOf(const QString& strText) {
    static const QRegularExpression mark(QStringLiteral("%[1-9nvm]"));
    QString strLetters = strText;
    strLetters.remove(mark);
    if (std::count_if(strLetters.cbegin(), strLetters.cend(),
                      [](QChar c) { return c.isLetter(); }) < 3)
        return std::nullopt;
    QStringList pieces;
    for (const QString& strPiece : strText.split(mark))
        pieces.append(QRegularExpression::escape(strPiece).replace(QStringLiteral("\\\n"),
                                                                   QStringLiteral("\\s")));
    return QRegularExpression(
        QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".*"))),
        QRegularExpression::DotMatchesEverythingOption);
}

// The texts of the translation file of strLanguage: those whose translation differs from
// them as they read in English, and their translations.
struct LANGUAGE_TEXTS {
    QList<QRegularExpression> english;
    QList<QRegularExpression> translated;
};
LANGUAGE_TEXTS TextsOf(const QString& strLanguage) {
    LANGUAGE_TEXTS texts;
    QFile file(QStringLiteral(KORVANE_TRANSLATIONS_DIR "/korvane_%1.ts").arg(strLanguage));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QString strSource;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            strSource = WithoutMnemonic(xml.readElementText());
            continue;
        }
        if (xml.name() != QLatin1String("translation") ||
            !xml.attributes().value(QLatin1String("type")).isEmpty())
            continue;
        QStringList translations;
        QString strPlain;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                break;
            if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                translations << xml.readElementText();
            else if (xml.isCharacters())
                strPlain += xml.text();
        }
        if (translations.isEmpty())
            translations << strPlain;
        bool bDiffers = false;
        for (const QString& strTranslation : translations) {
            bDiffers = bDiffers || WithoutMnemonic(strTranslation) != strSource;
            if (const auto pattern = PatternOf(WithoutMnemonic(strTranslation)))
                texts.translated.append(*pattern);
        }
        if (const auto pattern = PatternOf(strSource); pattern && bDiffers)
            texts.english.append(*pattern);
    }
    return texts;
}

// A painter's device that keeps the texts drawn on it and nothing else.
class CTextDevice : public QPaintDevice {
public:
    explicit CTextDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QStringList& Texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        default:
            return 96;
        }
    }

private:
    class CEngine : public QPaintEngine {
    public:
        CEngine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            texts.append(item.text());
        }
        Type type() const override { return User; }
        QStringList texts;
    };
    QSize m_size;
    mutable CEngine m_engine;
};

// Every text that pRoot and the widgets in it show or give a screen reader: titles, labels,
// buttons, actions and their tips, the cells and headings of tables and lists, and what the
// profile draws.
QStringList ShownTexts(QWidget* pRoot) {
    QStringList texts;
    QList<QWidget*> widgets = pRoot->findChildren<QWidget*>();
    widgets.prepend(pRoot);
    for (QWidget* pWidget : widgets) {
        texts << pWidget->windowTitle() << pWidget->toolTip() << pWidget->statusTip()
              << pWidget->accessibleName() << pWidget->accessibleDescription();
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
            texts << QTextDocumentFragment::fromHtml(pLabel->text()).toPlainText();
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
            texts << pButton->text();
        if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
            texts << pEdit->placeholderText();
        if (auto* pDialog = qobject_cast<QFileDialog*>(pWidget))
            texts << pDialog->nameFilters();
        if (auto* pMessage = qobject_cast<QMessageBox*>(pWidget))
            texts << pMessage->text() << pMessage->informativeText();
        for (QAction* pAction : pWidget->actions())
            texts << pAction->text() << pAction->statusTip() << pAction->toolTip();
        if (auto* pView = qobject_cast<QAbstractItemView*>(pWidget); pView && pView->model()) {
            const QAbstractItemModel* pModel = pView->model();
            for (int nColumn = 0; nColumn < pModel->columnCount(); ++nColumn)
                texts << pModel->headerData(nColumn, Qt::Horizontal).toString();
            for (int nRow = 0; nRow < std::min(pModel->rowCount(), 50); ++nRow) {
                for (int nColumn = 0; nColumn < pModel->columnCount(); ++nColumn) {
                    const QModelIndex index = pModel->index(nRow, nColumn);
                    for (const int nRole :
                         {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)})
                        texts << index.data(nRole).toString();
                }
            }
        }
        if (auto* pPanel = qobject_cast<CProfilePanel*>(pWidget)) {
            CTextDevice device(pPanel->size());
            pPanel->render(&device);
            texts << device.Texts();
        }
    }
    return texts;
}

// Those of texts, whole or in one of their lines or parts, that read as a text of the
// program in English and as none in the language.
QStringList StillEnglish(const QStringList& texts, const LANGUAGE_TEXTS& language) {
    const auto matches = [](const QList<QRegularExpression>& patterns, const QString& strText) {
        return std::any_of(patterns.cbegin(), patterns.cend(), [&](const QRegularExpression& p) {
            return p.match(strText).hasMatch();
        });
    };
    QStringList found;
    for (const QString& strText : texts) {
        QStringList pieces = {strText};
        for (const QString& strLine : strText.split(QLatin1Char('\n')))
            pieces << strLine.split(QStringLiteral(" \u00b7 ")) << strLine;
        for (const QString& strPiece : pieces) {
            const QString strShown = WithoutMnemonic(strPiece).trimmed();
            if (!strShown.isEmpty() && !found.contains(strShown) &&
                matches(language.english, strShown) && !matches(language.translated, strShown))
                found << strShown;
        }
    }
    return found;
}

// pWindow shown and laid out, as a person would see it.
QStringList CutTextsShown(QWidget* pWindow) {
    pWindow->show();
    if (!QTest::qWaitForWindowExposed(pWindow))
        return {QStringLiteral("the window never showed")};
    QApplication::processEvents();
    const QStringList cut = CutTexts(pWindow);
    pWindow->hide();
    return cut;
}

#define VerifyFits(pWindow)                                                                        \
    do {                                                                                           \
        const QStringList cut = CutTextsShown(pWindow);                                            \
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));                       \
    } while (false)

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void languageFromTheEnvironment_data();
    void languageFromTheEnvironment();
    void windowShowsTheTranslations_data();
    void windowShowsTheTranslations();
    void mnemonicsStayApartInEveryMenu_data();
    void mnemonicsStayApartInEveryMenu();
    void dialogsFitTheirTexts_data();
    void dialogsFitTheirTexts();
    void everyMessageFormTranslatedAndFilled_data();
    void everyMessageFormTranslatedAndFilled();
    void messagesShownInTheLanguage_data();
    void messagesShownInTheLanguage();
    void noTextOfTheWindowStaysEnglish_data();
    void noTextOfTheWindowStaysEnglish();
    void countsByEachLanguagesRule_data();
    void countsByEachLanguagesRule();
    void anEmptyFolderCountsByTheLanguagesRule();
};

void TranslationTest::languageFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                 << "en";
    QTest::newRow("LANG") << QByteArray() << QByteArray() << QByteArray()
                          << QByteArray("de_DE.UTF-8") << "de";
    QTest::newRow("LC_MESSAGES over LANG")
        << QByteArray() << QByteArray() << QByteArray("fr_CA.UTF-8") << QByteArray("de_DE") << "fr";
    QTest::newRow("LC_ALL over both") << QByteArray() << QByteArray("de_AT@euro")
                                      << QByteArray("fr_FR") << QByteArray("fr_FR") << "de";
    QTest::newRow("LANGUAGE first")
        << QByteArray("fr") << QByteArray("de_DE.UTF-8") << QByteArray() << QByteArray() << "fr";
    QTest::newRow("LANGUAGE's list past an unknown language")
        << QByteArray("it:pt_BR:de") << QByteArray() << QByteArray() << QByteArray() << "de";
    QTest::newRow("English in the list ends it")
        << QByteArray("en_GB:de") << QByteArray() << QByteArray() << QByteArray("fr_FR") << "en";
    QTest::newRow("unknown everywhere")
        << QByteArray("it") << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8") << "en";
    QTest::newRow("the C locale") << QByteArray() << QByteArray("C") << QByteArray()
                                  << QByteArray("de_DE") << "en";
    QTest::newRow("C.UTF-8") << QByteArray() << QByteArray() << QByteArray()
                             << QByteArray("C.UTF-8") << "en";
    QTest::newRow("empty entries")
        << QByteArray("::") << QByteArray() << QByteArray() << QByteArray("fr_BE.UTF-8") << "fr";
}

void TranslationTest::languageFromTheEnvironment() {
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(QString, expected);
    QCOMPARE(ChooseLanguage(language, lcAll, lcMessages, lang), expected);
}

void TranslationTest::windowShowsTheTranslations_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("menus");
    QTest::newRow("de") << "de" << QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "&Hilfe"};
    QTest::newRow("fr") << "fr" << QStringList{"&Fichier", "É&dition", "&Affichage", "A&ide"};
}

void TranslationTest::windowShowsTheTranslations() {
    QFETCH(QString, language);
    QFETCH(QStringList, menus);
    InstallTranslators(language);
    const auto english = qScopeGuard([] { InstallTranslators(QStringLiteral("en")); });
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/korvane_%1.qm").arg(language)));

    AppFixture app;
    QVERIFY(app.bStarted);
    QStringList shownMenus;
    for (QAction* pMenu : app.Frame()->menuBar()->actions())
        shownMenus.append(pMenu->text());
    QCOMPARE(shownMenus, menus);
    // Every command of a menu, its prompt and its tip, as the translation has them.
    for (const COMMAND_ENTRY& entry : CommandTable()) {
        if (entry.menu == CommandMenu::noMenu ||
            (entry.nID >= ID_FILE_MRU_FILE1 && entry.nID < ID_FILE_MRU_FILE1 + 4))
            continue;
        QAction* pAction = app.Action(entry.nID);
        const QString strText = translator.translate("CommandTable", entry.pszText);
        QVERIFY2(!strText.isEmpty(), entry.pszText);
        QCOMPARE(pAction->text(), strText);
        QCOMPARE(pAction->statusTip(), translator.translate("CommandTable", entry.pszPrompt));
    }
    // The form, the docks, the status bar and the dialogs.
    const QString strNoFile = translator.translate("StringTable", "<No file loaded>");
    QVERIFY(!strNoFile.isEmpty());
    QCOMPARE(app.View()->findChild<QLabel*>("IDC_RIDETYPE")->text(), strNoFile);
    QCOMPARE(app.Frame()->GetProfileDock()->windowTitle(), LoadString(IDS_PROFILE_TITLE));
    QCOMPARE(app.Frame()->GetCollectionDock()->windowTitle(), LoadString(IDS_COLLECTION_TITLE));
    for (const int nID : {IDS_PROFILE_TITLE, IDS_ELEVATION_CAPTION, IDS_EXPORT_CAPTION,
                          IDS_ABOUT_CAPTION, IDS_NO_FILE_LOADED, AFX_IDS_IDLEMESSAGE})
        QVERIFY2(LoadString(nID) != QString::fromUtf8(StringText(nID)), StringText(nID).data());
    RecordingMessageBox messages;
    CElevationDlg elevation(messages);
    QCOMPARE(elevation.windowTitle(), LoadString(IDS_ELEVATION_CAPTION));
    CExportDlg exportDlg(QStringLiteral("coaster"));
    QCOMPARE(exportDlg.windowTitle(), LoadString(IDS_EXPORT_CAPTION));
    QCOMPARE(exportDlg.m_btnLaunch->text(), LoadString(IDS_EXPORT_LAUNCH));
    // Qt's own buttons speak the language too, from Qt's translations.
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel"));
}

void TranslationTest::mnemonicsStayApartInEveryMenu_data() {
    QTest::addColumn<QString>("language");
    for (const char* pszLanguage : {"en", "de", "fr"})
        QTest::newRow(pszLanguage) << QString::fromLatin1(pszLanguage);
}

void TranslationTest::mnemonicsStayApartInEveryMenu() {
    QFETCH(QString, language);
    InstallTranslators(language);
    const auto english = qScopeGuard([] { InstallTranslators(QStringLiteral("en")); });
    AppFixture app;
    QVERIFY(app.bStarted);
    QList<QList<QAction*>> menus = {app.Frame()->menuBar()->actions()};
    for (QAction* pMenu : app.Frame()->menuBar()->actions())
        menus.append(pMenu->menu()->actions());
    menus.append(app.View()->findChild<QMenu*>("IDR_TRACKLIST_MENU")->actions());
    menus.append(app.Frame()->findChild<QMenu*>("IDR_COLLECTION_MENU")->actions());
    for (const QList<QAction*>& actions : menus) {
        QMap<QChar, QString> taken;
        for (const QAction* pAction : actions) {
            const QChar cMnemonic = Mnemonic(pAction->text());
            if (pAction->isSeparator() || cMnemonic.isNull())
                continue;
            QVERIFY2(!taken.contains(cMnemonic),
                     qPrintable(pAction->text() + " and " + taken.value(cMnemonic)));
            taken.insert(cMnemonic, pAction->text());
        }
    }
}

void TranslationTest::dialogsFitTheirTexts_data() {
    mnemonicsStayApartInEveryMenu_data();
}

void TranslationTest::dialogsFitTheirTexts() {
    QFETCH(QString, language);
    InstallTranslators(language);
    const auto english = qScopeGuard([] { InstallTranslators(QStringLiteral("en")); });
    AppFixture app;
    QVERIFY(app.bStarted);
    app.pApp->OpenDocumentFile(app.Write("coaster.td4", Straight(12)));
    VerifyFits(app.Frame());
    RecordingMessageBox messages;
    CElevationDlg elevation(messages);
    VerifyFits(&elevation);
    CExportDlg exportDlg(QStringLiteral("coaster"));
    VerifyFits(&exportDlg);
    CAboutDlg about;
    VerifyFits(&about);
    CCollectionPanel collection;
    VerifyFits(&collection);
}

void TranslationTest::everyMessageFormTranslatedAndFilled_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("nId");
    for (const char* pszLanguage : {"de", "fr"}) {
        for (const MESSAGE_FORM& entry : kMessageForms) {
            if (entry.id == MessageId::none || entry.id == MessageId::text)
                continue;
            QTest::addRow("%s %s", pszLanguage, entry.form.data())
                << QString::fromLatin1(pszLanguage) << int(entry.id);
        }
    }
}

// Every form of the core has its translation, and the arguments go into it as they are,
// whatever they hold: numbers below zero, names with digits, the summary's dot, a mark of
// a form, an ampersand.
void TranslationTest::everyMessageFormTranslatedAndFilled() {
    QFETCH(QString, language);
    QFETCH(int, nId);
    InstallTranslators(language);
    const auto english = qScopeGuard([] { InstallTranslators(QStringLiteral("en")); });
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/korvane_%1.qm").arg(language)));

    const auto id = static_cast<MessageId>(nId);
    const QString strForm = QString::fromUtf8(MessageForm(id).data());
    const QString strTranslated = translator.translate(kMessageContext, MessageForm(id).data());
    QVERIFY2(!strTranslated.isEmpty(), qPrintable(strForm));
    const QStringList args = {QStringLiteral("-20"), QStringLiteral("Loop 2 \u00b7 %1 & 3.td4"),
                              QStringLiteral("%2")};
    const CMessage message(id,
                           {args[0].toStdString(), args[1].toStdString(), args[2].toStdString()});
    const QString strShown = TranslatedMessage(message);
    // What the translation writes around its marks, with each mark's argument in its place.
    QString strExpected = strTranslated;
    qsizetype nAt = 0;
    static const QRegularExpression mark(QStringLiteral("%([1-9])"));
    for (QRegularExpressionMatch match = mark.match(strExpected); match.hasMatch();
         match = mark.match(strExpected, nAt)) {
        const QString& strArg = args.at(match.captured(1).toInt() - 1);
        strExpected.replace(match.capturedStart(), match.capturedLength(), strArg);
        nAt = match.capturedStart() + strArg.size();
    }
    QCOMPARE(strShown, strExpected);
    // The translation keeps every argument of the form.
    for (int n = 1; n <= 3; ++n) {
        const QString strMark = QLatin1Char('%') + QString::number(n);
        QCOMPARE(strTranslated.contains(strMark), strForm.contains(strMark));
    }
}

void TranslationTest::messagesShownInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    const auto summary = [](int nLowest, int nHighest, int nTooHigh, int nTooLow) {
        QStringList parts;
        for (const CMessage& part :
             ProfileSummaryMessages(nLowest, nHighest, nTooHigh, nTooLow, 1, 61))
            parts.append(TranslatedMessage(part));
        return parts.join(QStringLiteral(" \u00b7 "));
    };
    InstallTranslators(QStringLiteral("de"));
    QTest::newRow("de summary below zero")
        << "de" << summary(-20, 67, 3, 1)
        << "Tiefste -20 \u00b7 Höchste 67 \u00b7 3 Segmente zu hoch \u00b7 1 Segment zu tief";
    QTest::newRow("de summary within")
        << "de" << summary(9, 40, 0, 0)
        << "Tiefste 9 \u00b7 Höchste 40 \u00b7 alle innerhalb von 1 bis 61";
    QTest::newRow("de cannot open")
        << "de" << TranslatedMessage(CannotOpenMessage("/tmp/2 of 3 \u00b7 4.td4", "No such file"))
        << "/tmp/2 of 3 \u00b7 4.td4 kann nicht geöffnet werden.\nNo such file.";
    QTest::newRow("de checksum")
        << "de" << TranslatedMessage(ChecksumMismatchMessage(0x1a67c, 7))
        << "Die Berechnung der Prüfsumme ist fehlgeschlagen.\nErwartet = 0x0001a67c\n"
           "Tatsächlich = 0x00000007";
    QTest::newRow("de empty file")
        << "de" << TranslatedMessage(CMessage(MessageId::emptyFile)) << "leere Datei";
    InstallTranslators(QStringLiteral("fr"));
    QTest::newRow("fr summary below zero")
        << "fr" << summary(-20, 67, 1, 0)
        << "Plus basse -20 \u00b7 Plus haute 67 \u00b7 1 segment trop haut";
    QTest::newRow("fr design name")
        << "fr" << TranslatedMessage({MessageId::designName, {"%1 & 2.txt"}})
        << "%1 & 2.txt\u00a0: un tracé n’est jamais écrasé";
    InstallTranslators(QStringLiteral("en"));
}

// A few messages as a person reads them, word for word.
void TranslationTest::messagesShownInTheLanguage() {
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

void TranslationTest::noTextOfTheWindowStaysEnglish_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << "de";
    QTest::newRow("fr") << "fr";
}

// The window as a person uses it in their language: a design that goes below the ground
// open, its profile shown, a collection with files that hold no design, the dialogs, and
// the box of every message.
void TranslationTest::noTextOfTheWindowStaysEnglish() {
    QFETCH(QString, language);
    InstallTranslators(language);
    const auto english = qScopeGuard([] { InstallTranslators(QStringLiteral("en")); });
    const LANGUAGE_TEXTS languageTexts = TextsOf(language);
    QVERIFY(languageTexts.english.size() > 100);

    AppFixture app;
    QVERIFY(app.bStarted);
    td4::Design deep = examples::kStationsAndChainLift;
    deep.segments.insert(deep.segments.end() - 1, 8, {0x0b, 0x00});
    const std::string strDesign = app.Write("deep 2.td4", deep);
    app.WriteBytes("empty.td4", {});
    app.WriteBytes("garbage.td4", {0x01, 0x02, 0x03});
    // A row that cannot be read; a Windows program makes no link, and the file is simply gone.
    const bool bLinked = MakeSymlink(app.dir.File("gone"), app.dir.File("missing.td4"));
    QVERIFY(app.pApp->OpenDocumentFile(strDesign));
    app.Frame()->GetProfileDock()->toggleViewAction()->trigger();
    app.pApp->OpenFolder(app.dir.path().string());
    QTRY_VERIFY_WITH_TIMEOUT(!app.Frame()->GetCollectionDock()->GetPanel()->IsLoading(), 20000);
    QCOMPARE(app.Frame()->GetCollectionDock()->GetPanel()->GetModel().rowCount(), bLinked ? 4 : 3);
    app.Frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
    QApplication::processEvents();
    QStringList texts = ShownTexts(app.Frame());

    // The dialogs.
    RecordingMessageBox messages;
    CElevationDlg elevation(messages);
    CExportDlg exportDlg(QStringLiteral("deep 2"));
    CAboutDlg about;
    for (QWidget* pDialog : std::initializer_list<QWidget*>{&elevation, &exportDlg, &about})
        texts << ShownTexts(pDialog);
    WhenShown<QFileDialog>([&texts](QFileDialog* pDlg) {
        texts << ShownTexts(pDlg);
        pDlg->reject();
    });
    app.Frame()->GetProfileDock()->GetSavePictureAction()->trigger();
    WhenShown<QFileDialog>([&texts](QFileDialog* pDlg) {
        texts << ShownTexts(pDlg);
        pDlg->reject();
    });
    app.Action(ID_FILE_EXPORT_TABLE)->trigger();

    // The files that hold no design, opened alone, and every other message of the core.
    for (const char* pszName : {"garbage.td4", "missing.td4"})
        QVERIFY(!app.pApp->OpenDocumentFile(app.dir.File(pszName)));
    QCOMPARE(app.messages.shown.size(), 2u);
    std::vector<CMessage> shown;
    for (const RecordingMessageBox::Message& message : app.messages.shown)
        shown.push_back(message.message);
    for (const MESSAGE_FORM& entry : kMessageForms) {
        if (entry.id != MessageId::none && entry.id != MessageId::text)
            shown.push_back({entry.id, {"-20", "Loop 2.td4", "No such file"}});
    }
    CQtMessageBox box(app.Frame());
    for (const CMessage& message : shown) {
        WhenShown<QMessageBox>([&texts](QMessageBox* pBox) {
            texts << ShownTexts(pBox);
            pBox->accept();
        });
        box.ShowAboutFile(message.Id() == MessageId::checksumMismatch ? kChecksumCaption
                                                                      : kAppTitle,
                          message, MessageIcon::exclamation, app.dir.File("Loop 2.td4"), ENOENT);
    }
    const QStringList found = StillEnglish(texts, languageTexts);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(" | "))));
}

void TranslationTest::countsByEachLanguagesRule_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("nID");
    QTest::addColumn<int>("nCount");
    QTest::addColumn<QString>("expected"); // before its %1, %2 are filled
    // French counts 0 as one, German as many; English reads as it always has.
    QTest::newRow("fr 0") << "fr" << int(IDS_COLLECTION_COUNT) << 0 << "%1 tracé";
    QTest::newRow("fr 2") << "fr" << int(IDS_COLLECTION_COUNT) << 2 << "%1 tracés";
    QTest::newRow("de 0") << "de" << int(IDS_COLLECTION_COUNT) << 0 << "%1 Streckenentwürfe";
    QTest::newRow("de 1") << "de" << int(IDS_COLLECTION_COUNT) << 1 << "%1 Streckenentwurf";
    QTest::newRow("en 0") << "en" << int(IDS_COLLECTION_COUNT) << 0 << "%1 designs";
    QTest::newRow("fr filtered 1")
        << "fr" << int(IDS_COLLECTION_FILTERED) << 1 << "%1 tracé sur %2";
    QTest::newRow("de filtered 3")
        << "de" << int(IDS_COLLECTION_FILTERED) << 3 << "%1 Streckenentwürfe von %2";
    QTest::newRow("en filtered 1")
        << "en" << int(IDS_COLLECTION_FILTERED) << 1 << "%1 of %2 designs";
    QTest::newRow("fr stopped 0") << "fr" << int(IDS_COLLECTION_CANCELLED) << 0
                                  << "Arrêté\u00a0: %1 tracé lu sur %2.";
    QTest::newRow("de stopped 1") << "de" << int(IDS_COLLECTION_CANCELLED) << 1
                                  << "Angehalten: %1 Streckenentwurf von %2 gelesen.";
    QTest::newRow("fr progress of 1")
        << "fr" << int(IDS_COLLECTION_PROGRESS) << 1 << "%v sur %m tracé";
    QTest::newRow("de progress of 1")
        << "de" << int(IDS_COLLECTION_PROGRESS) << 1 << "%v von %m Streckenentwurf";
    QTest::newRow("en progress of 1")
        << "en" << int(IDS_COLLECTION_PROGRESS) << 1 << "%v of %m designs";
    QTest::newRow("de run of 2") << "de" << int(IDS_SPOKEN_RUN) << 2 << "%1 Segmente";
    QTest::newRow("en run of 2") << "en" << int(IDS_SPOKEN_RUN) << 2 << "%1 segments";
}

void TranslationTest::countsByEachLanguagesRule() {
    QFETCH(QString, language);
    QFETCH(int, nID);
    QFETCH(int, nCount);
    QFETCH(QString, expected);
    InstallTranslators(language);
    const auto english = qScopeGuard([] { InstallTranslators(QStringLiteral("en")); });
    QCOMPARE(LoadString(nID, nCount), expected);
}

// The collection of a folder without designs, as it says so.
void TranslationTest::anEmptyFolderCountsByTheLanguagesRule() {
    InstallTranslators(QStringLiteral("fr"));
    const auto english = qScopeGuard([] { InstallTranslators(QStringLiteral("en")); });
    TempDir dir;
    CCollectionPanel panel;
    panel.ShowFolder(dir.path().string(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.IsLoading(), 20000);
    QCOMPARE(panel.findChild<QLabel*>("IDC_COLLECTION_STATUS")->text(), QStringLiteral("0 tracé"));
}

KORVANE_QT_TEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
