// Draws the program's 49 pictures and writes them, under the file names of Pictures::kTable,
// into the given folder (the committed copies live in Resources/).
// It also draws the application icon for the desktop at each of Paths::kIconSizes, into the
// folder's icons/ (see Paths::iconFile).
// Usage: vorn_make_pictures <folder>
//
// Everything is drawn here with QPainter. Sizes follow the controls that show the pictures:
// the floor-board canvas is 931 x 299 and its buttons 56 x 111 at the places the main window
// puts them; the bank digits sit at (573, 6) and (596, 6), the pedal lamps at (711, 11) and
// (853, 11). Those places are drawn into the board so the pieces line up.
// The eight pictures whose white turns transparent are drawn on pure white; all others are
// opaque (no alpha channel). The drawing is deterministic: the same build gives the same files.

#include "app/Pictures.h"
#include "platform/Paths.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

// Where the main window puts things on the board canvas.
constexpr int kBoardW = 931;
constexpr int kBoardH = 299;
constexpr int kButtonW = 56;
constexpr int kButtonH = 111;
// The window gives the buttons' places in window coordinates; the board canvas starts 16
// pixels down, so on the board picture they stand 16 pixels higher.
constexpr int kBoardTop = 16;
// Turns a window place into a board-picture place by moving it up kBoardTop, e.g. the window's
// (22, 198) becomes (22, 182) on the board.
constexpr QPoint onBoard(int left, int top) { return {left, top - kBoardTop}; }
// Board places of the ten foot-switch wells: the first five entries share window row 198 (board
// row 182), the last five row 71 (board row 55); board() draws one well round each.
constexpr QPoint kFootButtons[10] = {onBoard(22, 198),  onBoard(119, 198), onBoard(216, 198), onBoard(313, 198),
                                     onBoard(411, 198), onBoard(67, 71),   onBoard(165, 71),  onBoard(264, 71),
                                     onBoard(362, 71),  onBoard(460, 71)};
// The bank buttons share column 559, at board rows 55 and 182, level with the two rows of foot
// switches.
constexpr QPoint kBankUp = onBoard(559, 71);
constexpr QPoint kBankDown = onBoard(559, 198);
// A digit cell is 20 x 34; drawDigit's segments span x 4 to 16 and y 3.5 to 30.5, so the lean of
// about one pixel each way stays inside the cell.
constexpr int kDigitW = 20;
constexpr int kDigitH = 34;
// These are already board coordinates, so they skip onBoard; the cells stand 23 apart, leaving 3
// pixels between the 20-wide digits.
constexpr QPoint kDigitTens{573, 6};
constexpr QPoint kDigitUnits{596, 6};
constexpr int kLampSize = 20;
// Each lamp is a kLampSize square; board() draws the unlit LED at its centre (+10, +10), the same
// place pedalLamp draws its LED.
constexpr QPoint kPedalLamps[2] = {{711, 11}, {853, 11}};
// Left edge of each pedal's slider slot; the treadle is drawn 37 pixels to its right.
constexpr int kSliderX[2] = {658, 801};

// Colours shared by pieces that must join without a seam.
const QColor kGlass(0x16, 0x04, 0x04);      // display window behind the bank digits
// kGlass is both the digit pictures' ground and the board's display window, and kPlate both the
// pedal lamp's ground and the board's lamp strip, so a picture laid over the board meets it
// without an edge.
const QColor kPlate(0x2a, 0x2c, 0x2f);      // strip behind the pedal lamps
const QColor kRed(0xff, 0x3a, 0x22);        // lit LED
const QColor kGreen(0x3c, 0xf0, 0x50);      // lit pedal lamp and Sim

// Every picture's text goes through here; bold unless asked otherwise, sized in pixels so text
// keeps its size whatever the screen's resolution.
QFont font(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// RGB32 has no alpha, so antialiased edges blend into fill rather than into transparency; fill is
// normally the colour the picture's edges meet.
QImage opaque(int w, int h, const QColor& fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// Turns on smoothing for shapes, text and scaled images; drawers switch Antialiasing off
// themselves where they want hard pixel lines.
void begin(QPainter& p, QImage& img)
{
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A round LED in a black bezel; lit, it glows in its colour around the bezel.
void drawLed(QPainter& p, QPointF c, qreal r, const QColor& hue, bool lit)
{
    // save/restore keep the caller's pen and brush as they were, since drawLed sets both several
    // times.
    p.save();
    p.setPen(Qt::NoPen);
    if (lit) {
        // The glow reaches 3.4 radii: for the foot button's r = 5 at (28, 13) that is 17 pixels,
        // so it runs past the top of the 111-high picture and is cut off there.
        const qreal reach = r * 3.4;
        QRadialGradient glow(c, reach);
        QColor g = hue;
        // Alpha falls 235, 130, 45, 0 at 0, 0.4, 0.7 and 1 of the reach, so the glow fades out
        // before the edge of its disc.
        g.setAlpha(235);
        glow.setColorAt(0.0, g);
        g.setAlpha(130);
        glow.setColorAt(0.4, g);
        g.setAlpha(45);
        glow.setColorAt(0.7, g);
        g.setAlpha(0);
        glow.setColorAt(1.0, g);
        p.setBrush(glow);
        p.drawEllipse(c, reach, reach);
    }
    // The bezel is 1.4 wider than the lens and drawn first, so a dark ring shows round the core.
    p.setBrush(QColor(0x0c, 0x0c, 0x0d));
    p.setPen(QPen(QColor(0x5a, 0x5d, 0x62), 1.0));
    p.drawEllipse(c, r + 1.4, r + 1.4);
    p.setPen(Qt::NoPen);
    QRadialGradient core(c, r);
    if (lit) {
        core.setColorAt(0.0, QColor(255, 246, 230));
        core.setColorAt(0.35, hue.lighter(115));
        core.setColorAt(1.0, hue.darker(150));
    } else {
        // Unlit, the lens is the hue darkened: darker(420) divides its value by 4.2 and
        // darker(800) by 8, so kRed's 255 drops to about 61 in the middle and 32 at the rim.
        core.setColorAt(0.0, hue.darker(420));
        core.setColorAt(1.0, hue.darker(800));
    }
    p.setBrush(core);
    p.drawEllipse(c, r, r);
    // Specular spot: makes the dome read as a lens, lit or not.
    p.setBrush(QColor(255, 255, 255, lit ? 150 : 70));
    // The spot sits up and left of centre, about a third of the radius off, and is flatter than it
    // is wide.
    p.drawEllipse(QPointF(c.x() - r * 0.35, c.y() - r * 0.38), r * 0.32, r * 0.24);
    p.restore();
}

// The metal footswitch with its rubber insert, filling rect.
void drawSwitchPad(QPainter& p, const QRectF& rect)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Drop shadow: the same rounded rect 2.5 pixels lower in translucent black, then the metal
    // drawn over it.
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(rect.translated(0, 2.5), 4, 4);
    QLinearGradient metal(rect.topLeft(), rect.bottomLeft());
    metal.setColorAt(0.0, QColor(0xb4, 0xb8, 0xbd));
    metal.setColorAt(0.45, QColor(0x80, 0x84, 0x8a));
    metal.setColorAt(1.0, QColor(0x4a, 0x4d, 0x52));
    p.setBrush(metal);
    p.setPen(QPen(QColor(0x14, 0x14, 0x15), 1.0));
    p.drawRoundedRect(rect, 4, 4);
    // The rubber insert is inset 10% of the width and 9% of the height on each side: for the 42 x
    // 54 pad that is 4.2 and 4.86, leaving about 33.6 x 44.3.
    const QRectF rubber = rect.adjusted(rect.width() * 0.1, rect.height() * 0.09, -rect.width() * 0.1,
                                        -rect.height() * 0.09);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x23, 0x26));
    p.drawRoundedRect(rubber, 2.5, 2.5);
    // Ribs are spaced a eleventh of the pad height apart (54 / 11 is about 4.9) and stop short of
    // the insert's bottom; each is a dark line with a light one a pixel below, which reads as a
    // groove.
    const qreal step = rect.height() / 11.0;
    for (qreal y = rubber.top() + step * 0.8; y < rubber.bottom() - step * 0.4; y += step) {
        p.setPen(QPen(QColor(0x10, 0x10, 0x11), 1.0));
        p.drawLine(QPointF(rubber.left() + 2, y), QPointF(rubber.right() - 2, y));
        p.setPen(QPen(QColor(0x3e, 0x40, 0x44), 1.0));
        p.drawLine(QPointF(rubber.left() + 2, y + 1), QPointF(rubber.right() - 2, y + 1));
    }
    p.restore();
}

// The face of a switch module: dark rounded plate, lit edge at the top.
void drawModuleFace(QPainter& p, const QRectF& r)
{
    p.save();
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0.0, QColor(0x33, 0x35, 0x39));
    face.setColorAt(1.0, QColor(0x1b, 0x1c, 0x1e));
    p.setBrush(face);
    p.setPen(QPen(QColor(0x0a, 0x0a, 0x0b), 1.0));
    // Moving in half a pixel puts the 1-pixel outline on pixel centres, so it stays sharp and
    // inside r.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setPen(QPen(QColor(0x55, 0x58, 0x5e), 1.0));
    p.drawLine(QPointF(r.left() + 5, r.top() + 1.5), QPointF(r.right() - 5, r.top() + 1.5));
    p.restore();
}

// A foot button as the board shows it: LED on top, its number, then the switch.
void drawFootButton(QPainter& p, int number, bool lit)
{
    // Draws at the painter's origin in the 56 x 111 button space; aboutBackdrop and splash
    // translate and scale the painter before calling it.
    drawModuleFace(p, QRectF(0, 0, kButtonW, kButtonH));
    drawLed(p, QPointF(28, 13), 5.0, kRed, lit);
    p.setFont(font(14));
    p.setPen(QColor(0xec, 0xec, 0xec));
    // The number sits in the band y 23 to 40, between the LED and the switch pad, which runs from
    // x 7 to 49 and y 44 to 98.
    p.drawText(QRectF(0, 23, kButtonW, 17), Qt::AlignCenter, QString::number(number));
    drawSwitchPad(p, QRectF(7, 44, 42, 54));
}

QImage footButton(int number, bool lit)
{
    // The ground matches the bottom of drawModuleFace's gradient, so the face's rounded corners
    // blend into it.
    QImage img = opaque(kButtonW, kButtonH, QColor(0x1b, 0x1c, 0x1e));
    QPainter p;
    begin(p, img);
    drawFootButton(p, number, lit);
    return img;
}

QImage bankButton(bool up)
{
    QImage img = opaque(kButtonW, kButtonH, QColor(0x1b, 0x1c, 0x1e));
    QPainter p;
    begin(p, img);
    drawModuleFace(p, QRectF(0, 0, kButtonW, kButtonH));
    QPainterPath arrow;
    // Up is a triangle with its point at the top (y 6), down one with its point at the bottom (y
    // 19); both are 14 wide, centred on x 28.
    if (up) {
        arrow.moveTo(28, 6);
        arrow.lineTo(35, 17);
        arrow.lineTo(21, 17);
    } else {
        arrow.moveTo(21, 8);
        arrow.lineTo(35, 8);
        arrow.lineTo(28, 19);
    }
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0xe0, 0xe0));
    p.drawPath(arrow);
    p.setFont(font(11));
    p.setPen(QColor(0xec, 0xec, 0xec));
    p.drawText(QRectF(0, 23, kButtonW, 17), Qt::AlignCenter, up ? QStringLiteral("UP") : QStringLiteral("DOWN"));
    drawSwitchPad(p, QRectF(7, 44, 42, 54));
    return img;
}

// Seven-segment digit, segments a-g, drawn into a kDigitW x kDigitH cell at the painter's origin.
void drawDigit(QPainter& p, int value, bool ghostOnly = false)
{
    // Bit i of the entry for value switches segment segs[i]; value indexes the table directly, so
    // it must lie in 0 to 9.
    static constexpr unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // L and R are the left and right columns, T, M and B the top, middle and bottom rows, t the
    // segment thickness and gap the shortening at each end.
    const qreal L = 4.0, R = 16.0, T = 3.5, M = 17.0, B = 30.5, t = 3.2, gap = 0.9;
    const QLineF segs[7] = {
        {L, T, R, T}, {R, T, R, M}, {R, M, R, B}, {L, B, R, B}, {L, M, L, B}, {L, T, L, M}, {L, M, R, M},
    };
    // Makes a six-sided segment pointed at both ends: the ends are pulled in by gap so neighbours
    // don't touch, e.g. the top segment runs from x 4.9 to 15.1 and is 3.2 thick at y 3.5.
    auto shape = [&](const QLineF& s) {
        QLineF l = s;
        const qreal len = l.length();
        const QPointF dir = (l.p2() - l.p1()) / len;
        const QPointF n(-dir.y(), dir.x());
        const QPointF a = l.p1() + dir * gap, b = l.p2() - dir * gap;
        QPolygonF poly;
        poly << a << a + dir * (t / 2) + n * (t / 2) << b - dir * (t / 2) + n * (t / 2) << b
             << b - dir * (t / 2) - n * (t / 2) << a + dir * (t / 2) - n * (t / 2);
        return poly;
    };
    p.save();
    // A slight forward lean, as LED displays have.
    p.setTransform(QTransform(1, 0, -0.07, 1, 0.07 * M, 0), true);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // With ghostOnly every segment is drawn dim, as the board does under its two digit places.
        const bool on = !ghostOnly && (kSegments[value] >> i & 1);
        const QPolygonF poly = shape(segs[i]);
        if (on) {
            QColor glow = kRed;
            glow.setAlpha(80);
            // A lit segment is first drawn with a 3-pixel translucent outline for a halo, then
            // filled solid red on top.
            p.setPen(QPen(glow, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(glow);
            p.drawPolygon(poly);
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawPolygon(poly);
        } else {
            p.setBrush(QColor(0x3a, 0x0d, 0x0b));
            p.drawPolygon(poly);
        }
    }
    p.restore();
}

QImage digit(int value)
{
    // The ground is kGlass, the same colour as the board's display window, so the digit picture
    // fits that window without a border.
    QImage img = opaque(kDigitW, kDigitH, kGlass);
    QPainter p;
    begin(p, img);
    drawDigit(p, value);
    return img;
}

QImage pedalLamp(bool lit)
{
    QImage img = opaque(kLampSize, kLampSize, kPlate);
    QPainter p;
    begin(p, img);
    // Centre (10, 10) and radius 4.6 match the unlit LED board() draws at each pedal lamp, so only
    // the glow changes when this picture is laid on.
    drawLed(p, QPointF(10, 10), 4.6, kGreen, lit);
    return img;
}

// Draws a pedal filling r; for the board's r (y 48 to 287) the grip runs y 64 to 247, the letter y
// 249 to 269 and the hinge y 273 to 281.
void drawTreadle(QPainter& p, const QRectF& r, const QString& letter)
{
    p.save();
    // Base the treadle rocks on.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0d, 0x0d, 0x0e));
    // The base reaches 5 past each side, 4 above and 6 below the treadle.
    p.drawRoundedRect(r.adjusted(-5, -4, 5, 6), 12, 12);
    // Treadle with a slight shadow below it.
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawRoundedRect(r.translated(0, 3), 10, 10);
    QLinearGradient body(r.topLeft(), r.topRight());
    body.setColorAt(0.0, QColor(0x2c, 0x2e, 0x31));
    body.setColorAt(0.5, QColor(0x44, 0x47, 0x4b));
    body.setColorAt(1.0, QColor(0x26, 0x27, 0x2a));
    p.setBrush(body);
    p.setPen(QPen(QColor(0x09, 0x09, 0x0a), 1.2));
    p.drawRoundedRect(r, 10, 10);
    // Rubber grip.
    const QRectF grip = r.adjusted(9, 16, -9, -40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1a, 0x1b, 0x1d));
    p.drawRoundedRect(grip, 5, 5);
    // Grip ribs every 7 pixels, each a 2-pixel dark line with a thin light line under it.
    for (qreal y = grip.top() + 6; y < grip.bottom() - 3; y += 7) {
        p.setPen(QPen(QColor(0x0b, 0x0b, 0x0c), 2.0));
        p.drawLine(QPointF(grip.left() + 4, y), QPointF(grip.right() - 4, y));
        p.setPen(QPen(QColor(0x36, 0x38, 0x3b), 1.0));
        p.drawLine(QPointF(grip.left() + 4, y + 1.5), QPointF(grip.right() - 4, y + 1.5));
    }
    // Hinge bar at the heel and the letter of the pedal.
    const QRectF hinge(r.left() + 6, r.bottom() - 14, r.width() - 12, 8);
    QLinearGradient chrome(hinge.topLeft(), hinge.bottomLeft());
    chrome.setColorAt(0.0, QColor(0xd0, 0xd3, 0xd8));
    chrome.setColorAt(1.0, QColor(0x5a, 0x5d, 0x62));
    p.setBrush(chrome);
    p.setPen(QPen(QColor(0x12, 0x12, 0x13), 1.0));
    p.drawRoundedRect(hinge, 3, 3);
    p.setFont(font(16));
    p.setPen(QColor(0x8c, 0x90, 0x96));
    p.drawText(QRectF(r.left(), grip.bottom() + 2, r.width(), 20), Qt::AlignCenter, letter);
    p.restore();
}

QImage board()
{
    // The fill is covered at once by the gradient; it only sets the ground for the RGB32 image.
    QImage img = opaque(kBoardW, kBoardH, QColor(0x22, 0x23, 0x26));
    QPainter p;
    begin(p, img);

    // Brushed dark metal.
    QLinearGradient metal(0, 0, 0, kBoardH);
    metal.setColorAt(0.0, QColor(0x36, 0x38, 0x3c));
    metal.setColorAt(0.25, QColor(0x28, 0x2a, 0x2d));
    metal.setColorAt(1.0, QColor(0x1a, 0x1b, 0x1d));
    p.fillRect(img.rect(), metal);
    // The fixed seed makes the brushed streaks the same on every run, which the file relies on for
    // identical output.
    QRandomGenerator rng(1010);
    // Without antialiasing each 1-pixel streak and edge line lands on a whole row or column
    // instead of smearing over two.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y = 0; y < kBoardH; ++y) {
        // One streak per row: either light (alpha 4 to 10) or dark (alpha 8 to 19), starting at x
        // 0 to 299 and 300 to 930 long, so some run past the right edge and are cut there.
        const int shade = static_cast<int>(rng.bounded(2));
        p.setPen(shade ? QColor(255, 255, 255, static_cast<int>(rng.bounded(4, 11)))
                       : QColor(0, 0, 0, static_cast<int>(rng.bounded(8, 20))));
        const int x0 = static_cast<int>(rng.bounded(0, 300));
        p.drawLine(x0, y, x0 + static_cast<int>(rng.bounded(300, kBoardW)), y);
    }
    // Bevelled edge all round.
    p.setPen(QColor(0x5c, 0x5f, 0x64));
    // Light top and left edges, dark right and bottom ones, so the board looks lit from the upper
    // left.
    p.drawLine(0, 0, kBoardW - 1, 0);
    p.drawLine(0, 0, 0, kBoardH - 1);
    p.setPen(QColor(0x08, 0x08, 0x09));
    p.drawLine(kBoardW - 1, 0, kBoardW - 1, kBoardH - 1);
    p.drawLine(0, kBoardH - 1, kBoardW - 1, kBoardH - 1);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Switch field and pedal field, split by a groove.
    p.setPen(QPen(QColor(0x0a, 0x0a, 0x0b), 2.0));
    // The groove at x 633 lies right of the bank buttons' wells, which end at 618, and left of the
    // lamp strip, which starts at 642.5.
    p.drawLine(QPointF(633, 8), QPointF(633, kBoardH - 8));
    p.setPen(QPen(QColor(0x4a, 0x4d, 0x52), 1.0));
    p.drawLine(QPointF(635, 8), QPointF(635, kBoardH - 8));

    // Name plate, above the top row of switches: its red rule must end clear of their wells.
    p.setPen(QColor(0xe4, 0xe4, 0xe4));
    p.setFont(font(28));
    p.drawText(QRectF(24, 3, 260, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FCB1010"));
    p.setFont(font(10));
    p.setPen(QColor(0x9c, 0x9f, 0xa4));
    p.drawText(QRectF(26, 32, 260, 12), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("M I D I   F O O T   C O N T R O L L E R"));
    p.setPen(QPen(kRed.darker(130), 2.0));
    // The rule at y 47 stays above the top row of wells, which begin at board y 52.
    p.drawLine(QPointF(26, 47), QPointF(250, 47));

    // Recessed wells the twelve switches stand in.
    auto well = [&](QPoint at) {
        // Each well is 3 pixels larger than its button on every side, with a light line along its
        // bottom and right edges.
        const QRectF r(at.x() - 3, at.y() - 3, kButtonW + 6, kButtonH + 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0e, 0x0f, 0x10));
        p.drawRoundedRect(r, 7, 7);
        p.setPen(QPen(QColor(0x46, 0x49, 0x4e), 1.0));
        p.drawLine(QPointF(r.left() + 6, r.bottom() + 0.5), QPointF(r.right() - 6, r.bottom() + 0.5));
        p.drawLine(QPointF(r.right() + 0.5, r.top() + 6), QPointF(r.right() + 0.5, r.bottom() - 6));
    };
    for (const QPoint& at : kFootButtons)
        well(at);
    well(kBankUp);
    well(kBankDown);

    // Bank display: a dark red glass window the two digits sit in, unlit segments showing.
    const QRectF bezel(kDigitTens.x() - 9, 1, (kDigitUnits.x() + kDigitW) - kDigitTens.x() + 18, 46);
    p.setPen(QPen(QColor(0x50, 0x53, 0x58), 1.0));
    p.setBrush(QColor(0x08, 0x08, 0x09));
    p.drawRoundedRect(bezel, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlass);
    p.drawRect(bezel.adjusted(4, 4, -4, -4));
    // A ghost 8 shows all seven segments unlit, so the board looks right before any digit picture
    // is laid over it.
    for (const QPoint& at : {kDigitTens, kDigitUnits}) {
        p.save();
        p.translate(at);
        drawDigit(p, 8, true);
        p.restore();
    }
    p.setFont(font(10));
    p.setPen(QColor(0xb4, 0xb7, 0xbc));
    // Beside the display, not under it: the UP button stands right below the display.
    p.drawText(QRectF(bezel.left() - 48, bezel.top() + 16, 42, 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("BANK"));

    // Pedal field: lamp strip, slider slot and treadle for A and B.
    p.setPen(QPen(QColor(0x0a, 0x0a, 0x0b), 1.0));
    p.setBrush(kPlate);
    // The lamp strip runs from x 642.5 to 923.5 and y 6.5 to 38.5, so both 20-pixel lamps at y 11
    // fit inside it.
    p.drawRect(QRectF(642.5, 6.5, kBoardW - 650, 32));
    for (int i = 0; i < 2; ++i) {
        const QPoint lamp = kPedalLamps[i];
        // The board carries only unlit lamps; the lit look is the separate pedalLamp(true)
        // picture.
        drawLed(p, QPointF(lamp.x() + 10, lamp.y() + 10), 4.6, kGreen, false);
        p.setFont(font(10));
        p.setPen(QColor(0xc4, 0xc7, 0xcc));
        p.drawText(QRectF(lamp.x() + 23, lamp.y(), 48, kLampSize), Qt::AlignLeft | Qt::AlignVCenter,
                   i == 0 ? QStringLiteral("EXP A") : QStringLiteral("EXP B"));
        const int sx = kSliderX[i];
        p.setPen(QPen(QColor(0x3e, 0x41, 0x45), 1.0));
        p.setBrush(QColor(0x0b, 0x0b, 0x0c));
        // Slot and treadle for each pedal: for A the slot starts at 654.5 and the treadle spans x
        // 695 to 775, for B the treadle spans 838 to 918, inside the 931-wide board.
        p.drawRoundedRect(QRectF(sx - 3.5, 44.5, 33, kBoardH - 50), 6, 6);
        drawTreadle(p, QRectF(sx + 37, 48, 80, kBoardH - 60), i == 0 ? QStringLiteral("A") : QStringLiteral("B"));
    }
    return img;
}

QImage powerLamp(const QColor& hue)
{
    // The lamp is a disc of radius 6.5 at the centre; the ground round it is left pure white.
    QImage img = opaque(16, 16, Qt::white);
    QPainter p;
    begin(p, img);
    // The gradient's centre sits up and left of the disc's, so the light side faces the upper
    // left.
    QRadialGradient g(QPointF(6.5, 6.0), 8.0);
    g.setColorAt(0.0, hue.lighter(170));
    g.setColorAt(0.5, hue);
    g.setColorAt(1.0, hue.darker(200));
    p.setBrush(g);
    p.setPen(QPen(hue.darker(300), 1.0));
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(6.0, 5.3), 2.2, 1.5);
    return img;
}

QImage simOn()
{
    // Light grey ground, so the green button's rounded corners show grey.
    QImage img = opaque(45, 16, QColor(0xe6, 0xe6, 0xe6));
    QPainter p;
    begin(p, img);
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0.0, QColor(0x8a, 0xff, 0x96));
    g.setColorAt(0.5, kGreen);
    g.setColorAt(1.0, QColor(0x12, 0x9a, 0x28));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x0c, 0x5a, 0x18), 1.0));
    p.drawRoundedRect(QRectF(0.5, 0.5, 44, 15), 3, 3);
    p.setFont(font(11));
    // The word is drawn twice: dark green one pixel lower, then white on top, giving a shadow
    // under it.
    p.setPen(QColor(0x0a, 0x4a, 0x14));
    p.drawText(QRectF(0, 1, 45, 16), Qt::AlignCenter, QStringLiteral("SIM"));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 45, 16), Qt::AlignCenter, QStringLiteral("SIM"));
    return img;
}

QImage miniButton()
{
    // The glow (3.4 times 3.2, about 10.9) reaches past the 12-pixel picture and is cut at its
    // edge.
    QImage img = opaque(12, 12, QColor(0x1b, 0x1c, 0x1e));
    QPainter p;
    begin(p, img);
    drawLed(p, QPointF(6, 6), 3.2, kRed, true);
    return img;
}

QImage spreadsheetIcon()
{
    QImage img = opaque(18, 18, Qt::white);
    QPainter p;
    begin(p, img);
    // Antialiasing off keeps the grid lines one pixel wide on the 18 x 18 icon.
    p.setRenderHint(QPainter::Antialiasing, false);
    // A blue header row (y 1 to 4) and a pale left column (x 1 to 5) make the sheet.
    p.fillRect(QRect(1, 1, 16, 4), QColor(0x3d, 0x7c, 0xf0));
    p.fillRect(QRect(1, 5, 5, 12), QColor(0xdc, 0xe8, 0xfc));
    p.setPen(QColor(0x9a, 0xaa, 0xc0));
    for (int y : {9, 13})
        p.drawLine(1, y, 16, y);
    for (int x : {6, 11})
        p.drawLine(x, 1, x, 16);
    p.setPen(QColor(0x40, 0x50, 0x64));
    // With a 1-pixel pen and no antialiasing, drawRect(0, 0, 17, 17) outlines the outermost pixels
    // of the 18 x 18 image.
    p.drawRect(0, 0, 17, 17);
    return img;
}

QImage fullviewIcon()
{
    QImage img = opaque(18, 18, QColor(0x2a, 0x2c, 0x2f));
    QPainter p;
    begin(p, img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Four pairs of grey bars at x 2, 5, 8 and 11, one bar above the other.
    for (int i = 0; i < 4; ++i) {
        p.fillRect(QRect(2 + i * 3, 3, 2, 5), QColor(0xa8, 0xac, 0xb2));
        p.fillRect(QRect(2 + i * 3, 10, 2, 5), QColor(0xa8, 0xac, 0xb2));
    }
    p.fillRect(QRect(2, 1, 2, 1), kRed);
    p.fillRect(QRect(14, 3, 3, 12), QColor(0x5a, 0x5d, 0x62));
    p.setPen(QColor(0x0c, 0x0c, 0x0d));
    p.drawRect(0, 0, 17, 17);
    return img;
}

QImage notesIcon()
{
    QImage img = opaque(18, 18, QColor(0xff, 0xe9, 0x8a));
    QPainter p;
    begin(p, img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0xc4, 0xa4, 0x3c));
    for (int y : {6, 9, 12, 15})
        p.drawLine(3, y, 14, y);
    p.setPen(QColor(0xd8, 0x50, 0x40));
    p.drawLine(5, 2, 5, 16);
    // Folded corner.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xc8, 0x50));
    // The folded corner is the one antialiased shape; antialiasing goes off again for the outline.
    p.drawPolygon(QPolygonF{QPointF(13, 0), QPointF(18, 5), QPointF(13, 5)});
    p.setRenderHint(QPainter::Antialiasing, false);
    // No brush, so the outline leaves the paper and lines inside it untouched.
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(0x9a, 0x80, 0x2c));
    p.drawRect(0, 0, 17, 17);
    return img;
}

QImage noteGlyph()
{
    QImage img = opaque(10, 16, Qt::white);
    QPainter p;
    begin(p, img);
    const QColor ink(0x1a, 0x1a, 0x1a);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.save();
    // The note head is an ellipse turned 22 degrees about its centre at (3.6, 12.8); save/restore
    // confine the turn to the head.
    p.translate(3.6, 12.8);
    p.rotate(-22);
    p.drawEllipse(QPointF(0, 0), 3.2, 2.2);
    p.restore();
    p.setPen(QPen(ink, 1.3));
    p.drawLine(QPointF(6.3, 12.2), QPointF(6.3, 1.2));
    QPainterPath flag;
    flag.moveTo(6.3, 1.2);
    // One curve from the top of the stem makes the flag, drawn with round caps.
    flag.cubicTo(6.8, 4.0, 9.6, 4.6, 8.8, 8.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(flag);
    return img;
}

QImage selectionRect()
{
    QImage img = opaque(66, 24, Qt::white);
    QPainter p;
    begin(p, img);
    p.setBrush(Qt::NoBrush);
    // A 2.6-wide pen on a rect inset 1.5 keeps the whole stroke inside the 66 x 24 image.
    p.setPen(QPen(QColor(0x2f, 0x6f, 0xe0), 2.6));
    p.drawRoundedRect(QRectF(1.5, 1.5, 63, 21), 4, 4);
    return img;
}

QImage checkMark()
{
    QImage img = opaque(72, 72, Qt::white);
    QPainter p;
    begin(p, img);
    QPainterPath tick;
    tick.moveTo(14, 38);
    tick.lineTo(29, 54);
    tick.lineTo(58, 17);
    p.setBrush(Qt::NoBrush);
    // Each mark is stroked twice on the same path: 13 wide in a dark shade, then 9 wide in a
    // bright one, leaving a 2-pixel dark rim on each side.
    p.setPen(QPen(QColor(0x12, 0x62, 0x28), 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(0x2c, 0xb8, 0x48), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return img;
}

QImage crossMark()
{
    QImage img = opaque(72, 72, Qt::white);
    QPainter p;
    begin(p, img);
    QPainterPath x;
    x.moveTo(17, 17);
    x.lineTo(55, 55);
    x.moveTo(55, 17);
    // Two separate subpaths make the two strokes of the cross, so no line joins their ends.
    x.lineTo(17, 55);
    p.setPen(QPen(QColor(0x86, 0x12, 0x0c), 13, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(x);
    p.setPen(QPen(QColor(0xe0, 0x30, 0x24), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(x);
    return img;
}

// The word mark, for the logo and the splash.
void drawWordMark(QPainter& p, const QPointF& baseline, int pixels, const QColor& ink)
{
    p.save();
    p.setFont(font(pixels));
    p.setPen(ink);
    // drawText at a point puts the word's baseline there, not its top.
    p.drawText(baseline, QStringLiteral("Vorn"));
    // A red LED line under the word.
    const QFontMetricsF fm(p.font());
    const qreal width = fm.horizontalAdvance(QStringLiteral("Vorn"));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    // The red line is the word's advance less 4, starting 2 in, a tenth of the size below the
    // baseline and 0.07 of it thick: at 46 pixels that is 4.6 below and about 3.2 thick.
    p.drawRoundedRect(QRectF(baseline.x() + 2, baseline.y() + pixels * 0.1, width - 4, pixels * 0.07), 1.5, 1.5);
    p.restore();
}

QImage splashLogo()
{
    QImage img = opaque(207, 63, Qt::white);
    QPainter p;
    begin(p, img);
    drawWordMark(p, QPointF(4, 48), 46, QColor(0x1e, 0x1f, 0x21));
    p.setFont(font(15));
    p.setPen(QColor(0xb0, 0x22, 0x16));
    // The side text stands right of the word mark, in a column from x 128 to the picture's right
    // edge at 207.
    p.drawText(QRectF(128, 14, 79, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FCB1010"));
    p.setFont(font(10, false));
    p.setPen(QColor(0x4a, 0x4a, 0x4a));
    p.drawText(QRectF(128, 33, 79, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("editor and"));
    p.drawText(QRectF(128, 45, 79, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("librarian"));
    return img;
}

QImage aboutBackdrop()
{
    const int w = 443, h = 290;
    QImage img = opaque(w, h, Qt::white);
    QPainter p;
    begin(p, img);
    auto band = [&](const QRectF& r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0.0, QColor(0x3a, 0x3c, 0x40));
        g.setColorAt(1.0, QColor(0x1c, 0x1d, 0x1f));
        p.fillRect(r, g);
    };
    // Dark bands across the top (y 0 to 42) and bottom (y 250 to 290), each with a red line on its
    // inner side.
    band(QRectF(0, 0, w, 42));
    band(QRectF(0, 250, w, 40));
    p.fillRect(QRectF(0, 42, w, 3), kRed);
    p.fillRect(QRectF(0, 247, w, 3), kRed.darker(140));
    p.setFont(font(11));
    p.setPen(QColor(0xd8, 0xd8, 0xd8));
    p.drawText(QRectF(0, 0, w, 42), Qt::AlignCenter, QStringLiteral("M I D I   F O O T   C O N T R O L L E R"));
    p.setFont(font(10, false));
    p.setPen(QColor(0xa8, 0xa8, 0xa8));
    p.drawText(QRectF(16, 250, 380, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Editor and librarian for the FCB1010"));
    // A lit foot switch at the left, larger than life.
    p.save();
    // At 1.5 times the button is 84 x 166.5, so placed at (34, 62) it ends at y 228.5, above the
    // bottom band's red line at 247.
    p.translate(34, 62);
    p.scale(1.5, 1.5);
    drawFootButton(p, 1, true);
    p.restore();
    p.setPen(QPen(QColor(0x2a, 0x2a, 0x2a), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1-pixel border inside the image.
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return img;
}

QImage splash()
{
    const int w = 487, h = 228;
    QImage img = opaque(w, h, QColor(0x18, 0x19, 0x1b));
    QPainter p;
    begin(p, img);
    // The lighter centre sits up and left at (170, 68); the radius of 0.8 times the width leaves
    // the far corners near the darkest colour.
    QRadialGradient bg(QPointF(w * 0.35, h * 0.3), w * 0.8);
    bg.setColorAt(0.0, QColor(0x3a, 0x3c, 0x41));
    bg.setColorAt(1.0, QColor(0x12, 0x13, 0x14));
    p.fillRect(img.rect(), bg);
    drawWordMark(p, QPointF(26, 78), 62, QColor(0xf2, 0xf2, 0xf2));
    p.setFont(font(13, false));
    p.setPen(QColor(0xc0, 0xc0, 0xc0));
    p.drawText(QPointF(30, 104), QStringLiteral("Editor and librarian for the"));
    p.drawText(QPointF(30, 122), QStringLiteral("FCB1010 MIDI foot controller"));
    // Five switches of the bottom row, the first one lit.
    for (int i = 0; i < 5; ++i) {
        p.save();
        // At 0.72 times a button is about 40 x 80, so a 46-pixel step leaves about 6 between
        // buttons and the row ends near y 220, inside the 228-high splash.
        p.translate(28 + i * 46, 140);
        p.scale(0.72, 0.72);
        drawFootButton(p, i + 1, i == 0);
        p.restore();
    }
    // Bank display reading 00 and a pedal.
    const QRectF glass(372, 24, 76, 58);
    p.setPen(QPen(QColor(0x50, 0x53, 0x58), 1.0));
    p.setBrush(QColor(0x08, 0x08, 0x09));
    p.drawRoundedRect(glass, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlass);
    p.drawRect(glass.adjusted(5, 5, -5, -5));
    for (int i = 0; i < 2; ++i) {
        p.save();
        // Each digit is scaled 1.5, to 30 x 51, and placed 31 apart from x 380; its segments then
        // fall between y about 32 and 73, inside the glass at y 29 to 77.
        p.translate(glass.left() + 8 + i * 31, glass.top() + 3);
        p.scale(1.5, 1.5);
        drawDigit(p, 0);
        p.restore();
    }
    // An empty letter gives a bare pedal.
    drawTreadle(p, QRectF(382, 104, 56, 114), QString());
    return img;
}

QImage appIcon()
{
    QImage img = opaque(128, 128, QColor(0x1a, 0x1b, 0x1d));
    QPainter p;
    begin(p, img);
    QLinearGradient g(0, 0, 0, 128);
    g.setColorAt(0.0, QColor(0x40, 0x43, 0x48));
    g.setColorAt(1.0, QColor(0x1c, 0x1d, 0x1f));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x5e, 0x61, 0x66), 2.0));
    p.drawRoundedRect(QRectF(5, 5, 118, 118), 22, 22);
    drawLed(p, QPointF(64, 30), 10, kRed, true);
    drawSwitchPad(p, QRectF(28, 56, 72, 58));
    p.setFont(font(30));
    p.setPen(QColor(0xf0, 0xf0, 0xf0, 220));
    // The V is centred in the same rect as the switch pad, so it sits on the pad.
    p.drawText(QRectF(28, 56, 72, 58), Qt::AlignCenter, QStringLiteral("V"));
    return img;
}

// The desktop's icon: a tile after that of Vorn_icon128, on a transparent ground so the tile's
// rounded corners show the panel or menu behind it. Drawn on a 128-unit grid and scaled; at 32
// pixels and below the switch's ribs would blur into a smudge, so those sizes show a plain switch
// with a bolder letter.
QImage desktopIcon(int size)
{
    // Unlike opaque(), this image has an alpha channel and starts fully transparent, so everything
    // outside the tile stays see-through.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p;
    begin(p, img);
    // All drawing below is in 128 units; e.g. size 64 halves every length.
    p.scale(size / 128.0, size / 128.0);
    // Sizes up to 32 use a bigger tile, LED and letter and a plain switch without ribs.
    const bool small = size <= 32;
    const QRectF tileRect = small ? QRectF(4, 4, 120, 120) : QRectF(8, 8, 112, 112);
    QPainterPath tile;
    tile.addRoundedRect(tileRect, 24, 24);
    QLinearGradient g(0, tileRect.top(), 0, tileRect.bottom());
    g.setColorAt(0.0, QColor(0x46, 0x49, 0x4e));
    g.setColorAt(1.0, QColor(0x1a, 0x1b, 0x1d));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(tile);
    // The LED's glow stays on the tile.
    p.save();
    // Clipping to the tile keeps the glow off the transparent corners: the small LED's glow
    // reaches 51 units, past the tile's top at 4.
    p.setClipPath(tile);
    if (small)
        drawLed(p, QPointF(64, 30), 15, kRed, true);
    else
        drawLed(p, QPointF(64, 31), 10, kRed, true);
    p.restore();
    const QRectF pad = small ? QRectF(22, 56, 84, 60) : QRectF(28, 56, 72, 56);
    if (small) {
        QLinearGradient metal(pad.topLeft(), pad.bottomLeft());
        metal.setColorAt(0.0, QColor(0xb4, 0xb8, 0xbd));
        metal.setColorAt(1.0, QColor(0x5a, 0x5d, 0x62));
        p.setBrush(metal);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(pad, 8, 8);
        p.setFont(font(56));
        p.setPen(QColor(0x16, 0x17, 0x19));
    } else {
        drawSwitchPad(p, pad);
        p.setFont(font(30));
        p.setPen(QColor(0xf0, 0xf0, 0xf0, 230));
    }
    p.drawText(pad, Qt::AlignCenter, QStringLiteral("V"));
    p.setBrush(Qt::NoBrush);
    // The outline is in 128 units too: 5 units at size 32 comes to 1.25 pixels.
    p.setPen(QPen(QColor(0x6a, 0x6d, 0x72), small ? 5.0 : 2.0));
    p.drawPath(tile);
    return img;
}

using Drawer = std::function<QImage()>;

// Maps each picture name to the function that draws it; main looks up each name of
// Pictures::kTable here. The map has 49 entries, and an entry whose name is not in the table is
// never drawn.
std::map<std::string, Drawer> drawers()
{
    std::map<std::string, Drawer> d;
    d["FCBLANK"] = board;
    for (int n = 1; n <= 10; ++n) {
        // n is captured by value, so each of the twenty lambdas keeps its own button number after
        // the loop moves on.
        d["but" + std::to_string(n) + "LEDOFF"] = [n] { return footButton(n, false); };
        d["but" + std::to_string(n) + "LEDON"] = [n] { return footButton(n, true); };
    }
    d["butUP"] = [] { return bankButton(true); };
    d["butDOWN"] = [] { return bankButton(false); };
    for (int k = 0; k <= 9; ++k)
        d["D" + std::to_string(k)] = [k] { return digit(k); };
    // Only the lit pedal lamp is a picture of its own; the unlit one is part of the board.
    d["butPEDAL"] = [] { return pedalLamp(true); };
    d["greenpower"] = [] { return powerLamp(QColor(0x22, 0xc0, 0x3a)); };
    d["redpower"] = [] { return powerLamp(QColor(0xe0, 0x26, 0x1a)); };
    d["SIMGreenON"] = simOn;
    d["miniBUTON"] = miniButton;
    d["spreadSheeticon"] = spreadsheetIcon;
    d["fullview"] = fullviewIcon;
    d["NotesIcon"] = notesIcon;
    d["Note"] = noteGlyph;
    d["SelectionRect"] = selectionRect;
    d["Check_Mark"] = checkMark;
    d["X_Mark"] = crossMark;
    d["VornV2128"] = aboutBackdrop;
    d["Vorn_Splash_logo"] = splashLogo;
    d["VornSplash"] = splash;
    d["Vorn_icon128"] = appIcon;
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    // Unless the caller chose a platform, use the offscreen one so the tool runs without a
    // display; this must happen before QGuiApplication is built, which picks the platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is made before the argument check because QGuiApplication takes out
    // the Qt options it knows from argc and argv, and painting text needs it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath makes any missing parent folders as well.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    const auto draw = drawers();
    int failures = 0;
    // A failure is counted and the loop goes on, so one run reports every name that is missing,
    // has the wrong size or cannot be written.
    for (const Pictures::Info& info : Pictures::kTable) {
        const auto it = draw.find(info.name);
        if (it == draw.end()) {
            std::fprintf(stderr, "no drawing for %s\n", info.name);
            ++failures;
            continue;
        }
        // Drawing happens only now, one picture at a time, for names the table asks for.
        const QImage img = it->second();
        // The table's size is what `vorn --check-data` holds the installed file to.
        if (img.size() != QSize(info.width, info.height)) {
            std::fprintf(stderr, "%s is drawn %d x %d, the table says %d x %d\n", info.name, img.width(),
                         img.height(), info.width, info.height);
            ++failures;
            // A picture of the wrong size is not written.
            continue;
        }
        const QString path = out.filePath(QString::fromUtf8(info.file));
        // The format follows the file name: .jpg gets JPEG at quality 92, anything else PNG at
        // Qt's default setting.
        const bool jpeg = path.endsWith(QLatin1String(".jpg"));
        if (!img.save(path, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    // Unlike a failed picture, a failure to make icons/ stops the run at once.
    if (!out.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out.filePath(QStringLiteral("icons"))));
        return 1;
    }
    for (const int size : Paths::kIconSizes) {
        // Each desktop icon is drawn at its own pixel size, not scaled from another picture.
        const QString path = out.filePath(Paths::iconFile(size));
        if (!desktopIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    // Exit 1 if anything failed, even though the other files were still written.
    return failures == 0 ? 0 : 1;
}
