#pragma once
// A plain drawing surface of the main window: shows an optional backdrop picture at its
// top-left corner and lets the window draw over it. It takes no keyboard focus. Mouse
// events are bound by the layout where a handler wants them; otherwise they pass to the parent.

#include <QPixmap>
#include <QWidget>

class QPainter;

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    // The backdrop is kept as given, so code can ask which picture is behind the canvas
    // (the power lamp is red when its backdrop is the redpower picture).
    void setBackdrop(const QPixmap& picture);
    const QPixmap& backdrop() const { return backdrop_; }

signals:
    // Emitted after the backdrop is drawn, with a painter on this canvas.
    void painting(QPainter* painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap backdrop_;
};
