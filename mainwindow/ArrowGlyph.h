#pragma once
// A small filled triangle pointing left, at the switch box it marks: the latch mark
// beside a switch. No text, no events.

#include <QWidget>

class ArrowGlyph : public QWidget {
    Q_OBJECT
public:
    explicit ArrowGlyph(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
