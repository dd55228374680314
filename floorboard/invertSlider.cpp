/*
 * Reports every value change as pedalMoved, except while byPassUpdate is set. The quiet setters
 * set that flag and then restore its earlier state, so they can run inside other quiet code.
 */
#include "floorboard/invertSlider.h"

invertSlider::invertSlider(QWidget* parent)
    : QSlider(Qt::Vertical, parent)
{
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!byPassUpdate)
            emit pedalMoved(midiCtrlID, getVal());
    });
    setValQuietly(0);
}

void invertSlider::setValQuietly(int reading)
{
    const bool was = byPassUpdate;
    byPassUpdate = true;
    setVal(reading);
    byPassUpdate = was;
}

void invertSlider::setRangeQuietly(int minimum, int maximum)
{
    const bool was = byPassUpdate;
    byPassUpdate = true;
    setRange(minimum, maximum);
    byPassUpdate = was;
}
