#include "ui/TabStopDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

CTabStopDelegate::CTabStopDelegate(qreal dTabStop, QObject* pParent)
    : QStyledItemDelegate(pParent), m_dTabStop(dTabStop) {}

void CTabStopDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString strText = opt.text;
    opt.text.clear();
    const QWidget* pWidget = opt.widget;
    QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
    // Background, selection and focus frame as the style draws them; the text is ours.
    pStyle->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, pWidget);

    const QRect rcText = pStyle->subElementRect(QStyle::SE_ItemViewItemText, &opt, pWidget);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    const QPalette::ColorRole role =
        (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;

    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTabStopDistance(m_dTabStop);

    pPainter->save();
    pPainter->setFont(opt.font);
    pPainter->setPen(opt.palette.color(group, role));
    pPainter->setClipRect(rcText);
    pPainter->drawText(QRectF(rcText), strText, textOption);
    pPainter->restore();
}

QSize CTabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(1, QFontMetrics(option.font).height());
}
