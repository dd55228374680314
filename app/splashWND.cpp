/*
 * Shows the About box as a frameless, fixed-size dialog. A backdrop canvas fills the dialog, and
 * the logo canvas and most labels sit on top of it; one label sits in the bottom band, directly on
 * the dialog. The constructor builds the controls and then fills the version and buffer-size
 * labels through StaticText1_Open. Presses and releases reach Canvas1_MouseDown and
 * Canvas1_MouseUp in two ways: through the event filter on the backdrop, or through the dialog's
 * own mouse handlers. The release closes the dialog by accepting it.
 */
#include "app/splashWND.h"

#include "VornVersion.h"
#include "app/Pictures.h"
#include "mainwindow/Canvas.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
// The backdrop's light middle and its dark bottom band; each label takes the ink that reads there.
const QColor kInkOnLight(0x1e, 0x1f, 0x21);
const QColor kInkOnBand(0xc4, 0xc7, 0xcc);

// Builds one label with its object name, geometry, alignment and font pixel size; the ink defaults
// to the colour that reads on the light middle.
QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& place, Qt::Alignment align, int pixelSize,
                  const QColor& ink = kInkOnLight)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(align);
    label->setFont(layout::textFont(pixelSize));
    // The labels lie on the picture: no box of their own around the text. Not selectable;
    // presses pass to the backdrop.
    label->setAutoFillBackground(false);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ink);
    label->setPalette(colours);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}
} // namespace

splashWND::splashWND(mainWND* main)
    : QDialog(main, Qt::Dialog | Qt::FramelessWindowHint)
    , main_(main)
{
    setObjectName(QStringLiteral("splashWND"));
    setWindowTitle(QStringLiteral("About Vorn"));
    setFixedSize(443, 290);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(0, 0, 443, 290);
    Canvas1->setBackdrop(Pictures::VornV2128());
    // Filtering the backdrop lets the dialog take its presses and releases before the canvas
    // itself handles them.
    Canvas1->installEventFilter(this);

    StaticText1[1] = makeLabel(Canvas1, QStringLiteral("StaticText1(1)"), {256, 107, 98, 20}, Qt::AlignCenter, 11);
    StaticText2[0] = makeLabel(Canvas1, QStringLiteral("StaticText2(0)"), {179, 146, 63, 20},
                               Qt::AlignRight | Qt::AlignVCenter, 10);
    StaticText2[0]->setText(QStringLiteral("Beta testers:"));
    StaticText2[1] = makeLabel(Canvas1, QStringLiteral("StaticText2(1)"), {246, 150, 160, 65},
                               Qt::AlignLeft | Qt::AlignTop, 10);
    StaticText2[1]->setText(QStringLiteral("The Vorn test group\n"
                                           "Friends of the FCB1010\n"
                                           "Stage and studio players\n"
                                           "Linux audio users\n"
                                           "Everyone who reported a fault"));

    Canvas2 = new Canvas(Canvas1);
    Canvas2->setObjectName(QStringLiteral("Canvas2"));
    Canvas2->setGeometry(147, 53, 207, 63);
    Canvas2->setBackdrop(Pictures::Vorn_Splash_logo());

    // In the bottom band, right-aligned to the box's inner margin so that long values stay whole.
    StaticText1[6] = makeLabel(this, QStringLiteral("StaticText1(6)"), {383, 260, 44, 20},
                               Qt::AlignRight | Qt::AlignVCenter, 9, kInkOnBand);
    // Stays "0" when the main window or its label is missing, because StaticText1_Open then leaves
    // it untouched.
    StaticText1[6]->setText(QStringLiteral("0"));

    StaticText1_Open(1);
    StaticText1_Open(6);
}

void splashWND::StaticText1_Open(int index)
{
    // Any index other than 1 or 6 changes nothing.
    if (index == 1)
        StaticText1[1]->setText(QStringLiteral("Version " VORN_VERSION));
    else if (index == 6 && main_ && main_->StaticText2[1])
        StaticText1[6]->setText(main_->StaticText2[1]->text());
}

bool splashWND::Canvas1_MouseDown(int, int)
{
    // Taking the press makes its release come here too.
    return true;
}

// accept() closes the modal dialog with an accepted result.
void splashWND::Canvas1_MouseUp(int, int) { accept(); }

bool splashWND::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Canvas1) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const bool took = Canvas1_MouseDown(at.x(), at.y());
            // Returning true stops the press here, so the canvas itself never handles it.
            event->setAccepted(took);
            return took;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            Canvas1_MouseUp(at.x(), at.y());
            event->accept();
            return true;
        }
    }
    // Other events, and events of any other watched object, go on as usual.
    return QDialog::eventFilter(watched, event);
}

void splashWND::mousePressEvent(QMouseEvent* event)
{
    // Maps dialog coordinates to backdrop coordinates; the backdrop sits at 0,0, so the numbers
    // stay the same, and the handlers ignore them anyway.
    const QPoint at = Canvas1->mapFrom(this, event->position().toPoint());
    event->setAccepted(Canvas1_MouseDown(at.x(), at.y()));
}

void splashWND::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = Canvas1->mapFrom(this, event->position().toPoint());
    Canvas1_MouseUp(at.x(), at.y());
    event->accept();
}
