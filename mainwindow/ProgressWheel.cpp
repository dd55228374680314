/*
 * Drives a repeating 80 ms timer from show, hide and enable changes; each tick advances step_ and
 * repaints a ring of spokes faded by their distance behind it.
 */
#include "mainwindow/ProgressWheel.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

ProgressWheel::ProgressWheel(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    turn_.setInterval(80);
    connect(&turn_, &QTimer::timeout, this, [this] {
        // Wraps at kSpokes, so a full turn takes 12 ticks, or 960 ms.
        step_ = (step_ + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::followState()
{
    if (isVisible() && isEnabled())
        turn_.start();
    else
        turn_.stop();
}

void ProgressWheel::showEvent(QShowEvent*) { followState(); }
void ProgressWheel::hideEvent(QHideEvent*) { followState(); }

void ProgressWheel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        followState();
    QWidget::changeEvent(event);
}

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side keeps the ring inside a non-square widget.
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    // The pen width scales with size but never goes below 1.5 pixels.
    QPen pen(ink, std::max<qreal>(1.5, side / 10.0), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The newest spoke is darkest; the others fade behind it as the wheel turns.
        const int age = (step_ - i + kSpokes) % kSpokes;
        ink.setAlphaF(1.0 - age / qreal(kSpokes));
        pen.setColor(ink);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.45));
        painter.restore();
    }
}
