/*
 * Draws the kept backdrop, if any, then emits painting so connected code draws over it with the
 * same painter.
 */
#include "mainwindow/Canvas.h"

#include <QPainter>

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const QPixmap& picture)
{
    backdrop_ = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!backdrop_.isNull())
        painter.drawPixmap(0, 0, backdrop_);
    emit painting(&painter);
}
