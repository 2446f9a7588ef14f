/*
 * Turns dialog units into pixels for one font. The constructor measures the font once into two
 * base values, and X and Y scale by them through MulDiv; Rect and Size are built on X and Y. Both
 * bases are at least 1, so a font without metrics does not collapse a layout to nothing.
 */
#include "ui/DialogMetrics.h"

#include <QFontMetrics>

namespace {

// n * nNumerator / nDenominator, rounded to the nearest integer.
int MulDiv(int n, int nNumerator, int nDenominator) {
    const long long nProduct = static_cast<long long>(n) * nNumerator;
    // Division truncates toward zero, so the half is added away from zero: -7 / 4 becomes -9 / 4 =
    // -2.
    const long long nHalf = nDenominator / 2;
    return static_cast<int>(nProduct >= 0 ? (nProduct + nHalf) / nDenominator
                                          : (nProduct - nHalf) / nDenominator);
}

} // namespace

CDialogMetrics::CDialogMetrics(const QFont& font) {
    const QFontMetrics fm(font);
    // An advance of 364 pixels gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
    const int nLetters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounded as the system rounds its dialog base unit.
    m_nBaseX = (nLetters / 26 + 1) / 2;
    m_nBaseY = fm.height();
    if (m_nBaseX < 1)
        m_nBaseX = 1;
    if (m_nBaseY < 1)
        m_nBaseY = 1;
}

int CDialogMetrics::X(int nUnits) const {
    return MulDiv(nUnits, m_nBaseX, 4);
}

int CDialogMetrics::Y(int nUnits) const {
    return MulDiv(nUnits, m_nBaseY, 8);
}

QRect CDialogMetrics::Rect(int x, int y, int cx, int cy) const {
    return QRect(X(x), Y(y), X(cx), Y(cy));
}

QSize CDialogMetrics::Size(int cx, int cy) const {
    return QSize(X(cx), Y(cy));
}
