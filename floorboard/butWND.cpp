/*
 * Builds the mini floor board and forwards all of its input to the main window. Foot-button
 * presses and releases go to the main window's foot-button handlers, bank arrows to its bank
 * steps, and pedal moves to expressSlider_Moved. After a press or a bank step, setupSliders copies
 * range and reading from the main window's pedals, with byPassUpdate set so the copy sends
 * nothing. The constructor ends in setupSliders, so the main window's expressSlider pair must
 * already exist when it runs.
 */
#include "floorboard/butWND.h"

#include "floorboard/invertSlider.h"
#include "mainwindow/mainWND.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>

namespace {

// A 16 x 16 foot button: the bevel, the lit mark (its icon) when set, and the caption over it.
class MiniFootButton : public QPushButton {
public:
    MiniFootButton(const QString& caption, QWidget* parent)
        : QPushButton(caption, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Text and icon are removed from the style option so the bevel is drawn bare. The mark and
        // caption are then painted by hand, the caption last so it lies over the mark.
        option.text.clear();
        option.icon = QIcon();
        p.drawControl(QStyle::CE_PushButtonBevel, option);
        if (!icon().isNull()) {
            const QPixmap mark = icon().pixmap(QSize(12, 12));
            // For a 12-pixel mark on a 16-pixel button, both offsets are (16 - 12) / 2 = 2.
            p.drawPixmap((width() - mark.width()) / 2, (height() - mark.height()) / 2, mark);
            p.setPen(Qt::white); // the caption stays readable on the lit mark
        }
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

struct Spot {
    int left;
    int top;
};
// Index n is foot button n + 1: 1-5 in the lower row, 6-10 in the upper row.
constexpr std::array<Spot, 10> kButtons{{{12, 34}, {36, 34}, {61, 34}, {85, 34}, {110, 34},
                                         {27, 9}, {50, 9}, {74, 9}, {97, 9}, {121, 9}}};

} // namespace

butWND::butWND(mainWND* main)
    : QWidget(main, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , main_(main)
{
    setObjectName(QStringLiteral("butWND"));
    setWindowTitle(QStringLiteral("FCB1010 Mini"));
    setFixedSize(226, 64);

    for (int i = 0; i < 10; ++i) {
        // The tenth button is captioned "0": for i = 9, (9 + 1) % 10 = 0.
        auto* b = new MiniFootButton(QString::number((i + 1) % 10), this);
        b->setObjectName(QStringLiteral("butMB%1").arg(i));
        b->setGeometry(kButtons[static_cast<std::size_t>(i)].left, kButtons[static_cast<std::size_t>(i)].top, 16, 16);
        b->setFocusPolicy(Qt::NoFocus);
        b->setContextMenuPolicy(Qt::NoContextMenu);
        // Press and release are wired separately: the main window sends on the press and sends the
        // pending note-off on the release.
        connect(b, &QPushButton::pressed, this, [this, i] { butMB_MouseDown(i); });
        connect(b, &QPushButton::released, this, [this, i] { butMB_MouseUp(i); });
        butMB[static_cast<std::size_t>(i)] = b;
    }

    bankSEL = new QWidget(this);
    bankSEL->setObjectName(QStringLiteral("bankSEL"));
    bankSEL->setGeometry(149, 31, 13, 23);
    const std::array<Qt::ArrowType, 2> arrows{Qt::UpArrow, Qt::DownArrow};
    for (int i = 0; i < 2; ++i) {
        auto* a = new QToolButton(bankSEL);
        a->setArrowType(arrows[static_cast<std::size_t>(i)]);
        // The up arrow covers rows 0-11 and the down arrow rows 12-22, together the 23-pixel
        // height of bankSEL.
        a->setGeometry(0, i * 12, 13, i == 0 ? 12 : 11);
        a->setFocusPolicy(Qt::NoFocus);
        bankArrow[static_cast<std::size_t>(i)] = a;
    }
    connect(bankArrow[0], &QToolButton::clicked, this, &butWND::bankSEL_Up);
    connect(bankArrow[1], &QToolButton::clicked, this, &butWND::bankSEL_Down);

    Rectangle1 = new QFrame(this);
    Rectangle1->setGeometry(143, 6, 26, 20);
    Rectangle1->setStyleSheet(QStringLiteral("QFrame { background: white; border: 1px solid black; }"));
    // Created after Rectangle1 so it lies on top of the white box. setupMINIBut replaces "00" with
    // the two-digit bank.
    STbankNumber = new QLabel(QStringLiteral("00"), this);
    STbankNumber->setObjectName(QStringLiteral("STbankNumber"));
    STbankNumber->setGeometry(143, 6, 22, 20);
    STbankNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    STbankNumber->setStyleSheet(QStringLiteral("color: black;"));
    STbankNumber->setTextInteractionFlags(Qt::NoTextInteraction);

    constexpr std::array<int, 2> pedalLeft{176, 201};
    for (int i = 0; i < 2; ++i) {
        auto* s = new invertSlider(this);
        s->setObjectName(QStringLiteral("expression%1").arg(i));
        s->setGeometry(pedalLeft[static_cast<std::size_t>(i)], 5, 19, 54);
        s->setRangeQuietly(0, 127);
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setTracking(true);
        s->setTickPosition(QSlider::NoTicks);
        s->setFocusPolicy(Qt::NoFocus);
        // This number comes back in pedalMoved, telling the main window which pedal moved.
        s->midiCtrlID = i;
        // A press starts a new movement, so the main window may show one send-failure message
        // again.
        connect(s, &QSlider::sliderPressed, main, &mainWND::pedalMovementStarts);
        // The slider itself is passed along so the main window can tell a drag from a single step.
        connect(s, &invertSlider::pedalMoved, main, [main, s](int pedal, int reading) {
            main->expressSlider_Moved(s, pedal, reading);
        });
        expression[static_cast<std::size_t>(i)] = s;
    }
    setupSliders();
}

void butWND::butMB_MouseDown(int index)
{
    // As a press on the floor board in Sim mode, which is on while this window exists.
    main_->footButton_MouseDown(index);
    // The pedals are copied afresh after the press, so they follow whatever the press left on the
    // floor board.
    setupSliders();
}

void butWND::butMB_MouseUp(int index) { main_->footButton_MouseUp(index); }

void butWND::bankSEL_Up()
{
    main_->footButtonUP_Action();
    afterBankStep();
}

void butWND::bankSEL_Down()
{
    main_->footButtonDown_Action();
    afterBankStep();
}

void butWND::afterBankStep() { setupSliders(); }

void butWND::setupSliders()
{
    for (std::size_t i = 0; i < 2; ++i) {
        invertSlider* mini = expression[i];
        const invertSlider* board = main_->expressSlider[i];
        // Set before the range changes, since narrowing the range can move the value and report
        // it.
        mini->byPassUpdate = true;
        mini->midiCtrlID = static_cast<int>(i);
        // The range comes first because setVal places the thumb at minimum + reading. With a board
        // range of 20-100 and a reading of 30, the value becomes 50, which reads back as 30.
        mini->setRange(board->minimum(), board->maximum());
        mini->setVal(board->getVal());
        mini->byPassUpdate = false;
    }
}
