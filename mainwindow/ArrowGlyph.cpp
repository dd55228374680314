/*
 * Fills a left-pointing triangle in the palette's text colour, with no outline, and lets mouse
 * events pass to the widgets beneath it.
 */
#include "mainwindow/ArrowGlyph.h"

#include <QPainter>
#include <QPolygonF>

ArrowGlyph::ArrowGlyph(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ArrowGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    const qreal w = width();
    const qreal h = height();
    // For a 10 x 10 glyph the corners are (9,1), (9,9) and (1,5).
    painter.drawPolygon(QPolygonF({QPointF(w - 1, 1), QPointF(w - 1, h - 1), QPointF(1, h / 2)}));
}
