/*
 * Computes the page origin from the style's tab-contents rectangle, which needs no prior layout or
 * showing.
 */
#include "mainwindow/TabPanel.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

TabPanel::TabPanel(QWidget* parent)
    : QTabWidget(parent)
{
}

QPoint TabPanel::pageOrigin() const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
}
