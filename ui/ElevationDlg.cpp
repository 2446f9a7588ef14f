#include "ui/ElevationDlg.h"

#include "listing/StartElevation.h"
#include "listing/TrackListing.h"
#include "ui/DialogMetrics.h"
#include "ui/QtMessageBox.h"
#include "ui/StringTable.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// The edit box takes typed or pasted digits only.
class CDigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Empty text is acceptable too, so the box can be cleared while typing. Whether the number is
    // in range is checked in accept().
    State validate(QString& input, int&) const override {
        for (const QChar c : input) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        }
        return Acceptable;
    }
};

} // namespace

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* pParent) : QWidget(pParent) {
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    const struct {
        const char* pszName;
        Qt::ArrowType arrow;
        int nDelta;
        int nNameID;
    } arrows[] = {{"up", Qt::UpArrow, 1, IDS_ELEVATION_UP},
                  {"down", Qt::DownArrow, -1, IDS_ELEVATION_DOWN}};
    for (const auto& arrow : arrows) {
        auto* pButton = new QToolButton(this);
        pButton->setObjectName(arrow.pszName);
        pButton->setArrowType(arrow.arrow);
        pButton->setAccessibleName(LoadString(arrow.nNameID));
        pButton->setAutoRepeat(true);
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        const int nDelta = arrow.nDelta;
        connect(pButton, &QToolButton::clicked, this, [this, nDelta] { Step(nDelta); });
        pLayout->addWidget(pButton);
    }
}

// Null detaches the control. The filter is taken off the old box first, so that a single box is
// watched at a time.
void CSpinButtonCtrl::SetBuddy(QLineEdit* pBuddy) {
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = pBuddy;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
}

// Needs nLower <= nUpper, as std::clamp is undefined otherwise. The position is not adjusted here,
// so SetPos belongs after this call.
void CSpinButtonCtrl::SetRange(int nLower, int nUpper) {
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CSpinButtonCtrl::SetPos(int nPos) {
    m_nPos = std::clamp(nPos, m_nLower, m_nUpper);
}

// Steps from the number in the buddy when it holds one, and stops at the ends of the
// range: up at the top, or down at the bottom, leaves the value.
void CSpinButtonCtrl::Step(int nDelta) {
    if (m_pBuddy) {
        // Clamped while still 64 bits wide, so a huge number cannot be cut to a wrong int. In a
        // range of 1 to 61, a box holding 75 counts as 61: up leaves 61, down gives 60. If the
        // text is not a number, the step starts from the last position.
        if (const std::optional<std::int64_t> nValue =
                ParseDecimalInteger(m_pBuddy->text().toStdString()))
            SetPos(static_cast<int>(std::clamp<std::int64_t>(*nValue, m_nLower, m_nUpper)));
    }
    const long long nNext = static_cast<long long>(m_nPos) + nDelta;
    SetPos(static_cast<int>(std::clamp<long long>(nNext, m_nLower, m_nUpper)));
    if (m_pBuddy) {
        m_pBuddy->setText(QString::number(m_nPos));
        m_pBuddy->selectAll();
    }
}

// Up and Down in the box become steps and go no further; other keys reach the box as usual.
bool CSpinButtonCtrl::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pBuddy && pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_Up || pKey->key() == Qt::Key_Down) {
            Step(pKey->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

CElevationDlg::CElevationDlg(CMessageBox& messages, QWidget* pParent)
    : QDialog(pParent), m_ctlSpin(new CSpinButtonCtrl(this)), m_messages(messages),
      m_pEdit(new QLineEdit(this)), m_pOk(new QPushButton(LoadString(IDS_OK), this)),
      m_pCancel(new QPushButton(LoadString(IDS_CANCEL), this)) {
    setObjectName("IDD_SETELEVATION");
    setWindowTitle(LoadString(IDS_ELEVATION_CAPTION));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* pPrompt = new QLabel(LoadString(IDS_ELEVATION_PROMPT), this);
    m_pEdit->setObjectName("IDC_ELEVATION");
    m_pEdit->setAccessibleName(LoadString(IDS_ELEVATION_NAME));
    m_pEdit->setAccessibleDescription(LoadString(IDS_ELEVATION_PROMPT));
    pPrompt->setBuddy(m_pEdit);
    m_pEdit->setValidator(new CDigitsValidator(m_pEdit));
    m_ctlSpin->setObjectName("IDC_ELEVATION_SPIN");
    m_ctlSpin->setAccessibleName(LoadString(IDS_ELEVATION_NAME));
    m_ctlSpin->SetBuddy(m_pEdit);
    m_pCancel->setObjectName("IDCANCEL");
    m_pOk->setObjectName("IDOK");
    m_pOk->setDefault(true);
    m_pCancel->setAutoDefault(false);

    // The tab order: the edit box, Cancel, OK.
    setTabOrder(m_pEdit, m_pCancel);
    setTabOrder(m_pCancel, m_pOk);

    const CDialogMetrics du(font());
    // The places are in dialog units of a narrow font. Where this platform's font sets the
    // prompt wider, the dialog widens with it and OK keeps its margin at the right.
    QRect rcPrompt = du.Rect(7, 7, 172, 8);
    const int cxMore =
        std::max(0, pPrompt->fontMetrics().horizontalAdvance(pPrompt->text()) - rcPrompt.width());
    rcPrompt.setWidth(rcPrompt.width() + cxMore);
    pPrompt->setGeometry(rcPrompt);
    // The up-down control sits on the edit box's right edge; the box narrows by its width.
    const QRect rcEdit = du.Rect(62, 26, 40, 14);
    const int cxSpin = du.X(10);
    m_pEdit->setGeometry(rcEdit.adjusted(0, 0, -cxSpin, 0));
    m_ctlSpin->setGeometry(rcEdit.right() + 1 - cxSpin, rcEdit.top(), cxSpin, rcEdit.height());
    m_pCancel->setGeometry(du.Rect(7, 49, 50, 14));
    m_pOk->setGeometry(du.Rect(129, 49, 50, 14).translated(cxMore, 0));
    setFixedSize(du.Size(186, 70) + QSize(cxMore, 0));

    connect(m_pOk, &QPushButton::clicked, this, &CElevationDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CElevationDlg::reject);
}

void CElevationDlg::OnInitDialog() {
    // The range has to come first, since SetPos clamps to it. The box shows m_nElevation as it is,
    // even outside the range.
    m_ctlSpin->SetRange(kLowestElevation, kHighestElevation);
    m_ctlSpin->SetPos(m_nElevation);
    m_pEdit->setText(QString::number(m_nElevation));
    m_pEdit->selectAll();
    m_pEdit->setFocus();
}

int CElevationDlg::DoModal() {
    OnInitDialog();
    return exec();
}

// Runs for OK in place of the base method. On invalid input it returns without calling
// QDialog::accept(), so the dialog stays open with the text selected for retyping and m_nElevation
// unchanged.
void CElevationDlg::accept() {
    int nValue = 0;
    const ElevationInput input = CheckStartElevation(m_pEdit->text().toStdString(), nValue);
    if (input != ElevationInput::valid) {
        ShowOwnedMessage(m_messages, this, kAppTitle, ElevationInputMessage(input),
                         MessageIcon::exclamation);
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    m_nElevation = nValue;
    QDialog::accept();
}
