#pragma once
// The indeterminate progress indicator of the main window: a ring of spokes that turns
// while the wheel is shown and enabled. Its turning timer runs only then, so a hidden
// wheel costs nothing.

#include <QTimer>
#include <QWidget>

class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);

    bool isSpinning() const { return turn_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followState();

    static constexpr int kSpokes = 12;
    QTimer turn_;
    int step_ = 0;
};
