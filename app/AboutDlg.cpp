#include "app/AboutDlg.h"

#include "KorvaneVersion.h"

#include "ui/DialogMetrics.h"
#include "ui/StringTable.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

CAboutDlg::CAboutDlg(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("IDD_ABOUTBOX"));
    setWindowTitle(LoadString(IDS_ABOUT_CAPTION));
    setModal(true);
    const CDialogMetrics du(font());

    auto* pIcon = new QLabel(this);
    pIcon->setObjectName(QStringLiteral("IDR_MAINFRAME"));
    const QRect rcIcon = du.Rect(11, 17, 20, 20);
    pIcon->setGeometry(QRect(rcIcon.topLeft(), QSize(32, 32)));
    pIcon->setPixmap(QIcon(QStringLiteral(":/res/korvane-32.png")).pixmap(32, 32));

    auto* pVersion =
        new QLabel(LoadString(IDS_ABOUT_VERSION).arg(QStringLiteral(KORVANE_VERSION_TEXT)), this);
    pVersion->setObjectName(QStringLiteral("IDC_VERSION"));
    pVersion->setTextFormat(Qt::PlainText);
    pVersion->setGeometry(du.Rect(40, 10, 119, 8));

    auto* pNotice = new QLabel(LoadString(IDS_ABOUT_COPYRIGHT), this);
    pNotice->setObjectName(QStringLiteral("IDC_NOTICE"));
    pNotice->setTextFormat(Qt::PlainText);
    pNotice->setGeometry(du.Rect(40, 25, 146, 8));

    auto* pLicence = new QLabel(LoadString(IDS_ABOUT_LICENCE), this);
    pLicence->setObjectName(QStringLiteral("IDC_LICENCE"));
    pLicence->setTextFormat(Qt::PlainText);
    pLicence->setGeometry(du.Rect(40, 37, 146, 8));

    auto* pOk = new QPushButton(LoadString(IDS_OK), this);
    pOk->setObjectName(QStringLiteral("IDOK"));
    pOk->setDefault(true);
    pOk->setGeometry(du.Rect(178, 7, 50, 14));
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);

    // The places above are in dialog units of a narrow font; where this platform's font sets
    // a label wider, the label takes the room it needs.
    pVersion->resize(pVersion->sizeHint().expandedTo(QSize(du.X(119), du.Y(8))));
    pNotice->resize(pNotice->sizeHint().expandedTo(QSize(du.X(146), du.Y(8))));
    pLicence->resize(pLicence->sizeHint().expandedTo(QSize(du.X(146), du.Y(8))));
    int nRight = du.X(235);
    const int nTextRight = std::max(
        {pVersion->geometry().right(), pNotice->geometry().right(), pLicence->geometry().right()});
    if (nTextRight + du.X(6) > pOk->x()) {
        pOk->move(nTextRight + du.X(6), pOk->y());
        nRight = pOk->geometry().right() + du.X(7);
    }
    setFixedSize(nRight, du.Y(55));
}

CAboutDlg::~CAboutDlg() = default;
