#include "ui/TabStopDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <limits>

CTabStopDelegate::CTabStopDelegate(qreal dTabStop, QObject* pParent)
    : QStyledItemDelegate(pParent), m_dTabStop(dTabStop) {}

void CTabStopDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    QString strText;
    // This must come before drawControl: opt still holding its text would make the style draw the
    // line too, under the one drawn below.
    const QRect rcText = TextRect(opt, index, strText);
    const QWidget* pWidget = opt.widget;
    QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
    // Background, selection and focus frame as the style draws them; the text is ours.
    pStyle->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, pWidget);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    const QPalette::ColorRole role =
        (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;

    pPainter->save();
    pPainter->setFont(opt.font);
    pPainter->setPen(opt.palette.color(group, role));
    // The text never wraps, so a long line would otherwise run on past its rectangle.
    pPainter->setClipRect(rcText);
    pPainter->drawText(QRectF(rcText), strText, TextOption());
    pPainter->restore();
}

// A tab moves on to the next multiple of m_dTabStop: with stops 100 pixels apart, text after a
// 30-pixel word and a tab starts at 100, and after a 120-pixel word at 200.
QTextOption CTabStopDelegate::TextOption() const {
    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTabStopDistance(m_dTabStop);
    return textOption;
}

QRect CTabStopDelegate::TextRect(QStyleOptionViewItem& opt, const QModelIndex& index,
                                 QString& strText) const {
    initStyleOption(&opt, index);
    strText = opt.text;
    opt.text.clear();
    const QWidget* pWidget = opt.widget;
    const QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
    return pStyle->subElementRect(QStyle::SE_ItemViewItemText, &opt, pWidget);
}

bool CTabStopDelegate::helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (pEvent->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(pEvent, pView, option, index);
    QStyleOptionViewItem opt = option;
    QString strText;
    const QRect rcText = TextRect(opt, index, strText);
    // Cut where the list's edge is, whichever way the list is scrolled.
    const QRect rcShown = rcText.intersected(pView->viewport()->rect());
    const bool bWhole = rcText.left() >= rcShown.left() &&
                        rcText.left() + TextWidth(strText, opt.font) <= rcShown.right() + 1;
    if (bWhole)
        QToolTip::hideText();
    else
        QToolTip::showText(pEvent->globalPos(), ToolTipText(strText), pView->viewport(),
                           option.rect);
    return true;
}

QString CTabStopDelegate::ToolTipText(const QString& strLine) {
    QString strTip = strLine;
    static const QRegularExpression tabs(QStringLiteral("\\t+"));
    strTip.replace(tabs, QStringLiteral("   "));
    return strTip;
}

QSize CTabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The style's margins around an item's text, on both sides.
    const QWidget* pWidget = option.widget;
    const QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
    const int cxMargins =
        2 * (pStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pWidget) + 1) + 2;
    return QSize(m_cxLines > 0 ? m_cxLines + cxMargins : 1, QFontMetrics(option.font).height());
}

qreal CTabStopDelegate::TextWidth(const QString& strLine, const QFont& font) const {
    QTextLayout layout(strLine, font);
    layout.setTextOption(TextOption());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 2);
    layout.endLayout();
    return line.naturalTextWidth();
}
