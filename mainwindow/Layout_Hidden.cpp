// Controls that only hold settings and values for other code: they lie below the window's
// fixed 535-pixel height, so they exist, keep their values and raise their change events,
// but are never seen, at either width. Out of sight, they never take the keyboard focus either:
// a key pressed there would change a setting unseen.

#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

void mainWND::buildHiddenSettingControls()
{
    QWidget* w = windowContent;
    constexpr int kSystemFont = 0;

    midiInPortPU = layout::makePopup(w, QStringLiteral("midiInPortPU"), {961, 570, 271, 20}, {}, kSystemFont);
    connect(midiInPortPU, &QComboBox::currentIndexChanged, this, &mainWND::midiInPortPU_Change);
    StaticText2[2] = layout::makeLabel(w, layout::memberName("StaticText2", 2), {904, 572, 52, 20},
                                       QStringLiteral("In Port:"), Qt::AlignRight);
    // Never shown, moved or clicked.
    connectBTN = layout::makeBevelButton(w, QStringLiteral("connectBTN"), {961, 638, 60, 22}, QStringLiteral("Connect"));
    connectBTN->hide();
    connect(connectBTN, &QPushButton::clicked, this, &mainWND::connectBTN_Action);
    midiCHPU = layout::makePopup(w, QStringLiteral("midiCHPU"), {1163, 636, 69, 20}, layout::numberItems(1, 16),
                                 kSystemFont);
    connect(midiCHPU, &QComboBox::currentIndexChanged, this, &mainWND::midiCHPU_Change);
    StaticText2[4] = layout::makeLabel(w, layout::memberName("StaticText2", 4), {1112, 638, 46, 20},
                                       QStringLiteral("Channel:"), Qt::AlignRight, 10);
    StaticText2[3] = layout::makeLabel(w, layout::memberName("StaticText2", 3), {897, 604, 59, 20},
                                       QStringLiteral("Out Port:"), Qt::AlignRight);
    midiOutPortPU = layout::makePopup(w, QStringLiteral("midiOutPortPU"), {961, 604, 271, 20}, {}, kSystemFont);
    connect(midiOutPortPU, &QComboBox::currentIndexChanged, this, &mainWND::midiOutPortPU_Change);
    StaticText2[0] = layout::makeLabel(w, layout::memberName("StaticText2", 0), {968, 724, 66, 20},
                                       QStringLiteral("Buffer Size:"), Qt::AlignRight);
    // The largest SysEx packet seen so far, as decimal text.
    StaticText2[1] = layout::makeLabel(w, layout::memberName("StaticText2", 1), {1036, 724, 66, 20},
                                       QStringLiteral("0"), Qt::AlignLeft);
    // The automatic update check setting; no handler of its own.
    autoUPDCB = layout::makeCheckBox(w, QStringLiteral("autoUPDCB"), {961, 670, 211, 20},
                                     QStringLiteral("Auto Version Check"), kSystemFont);
    for (QWidget* unseen : std::initializer_list<QWidget*>{midiInPortPU, connectBTN, midiCHPU, midiOutPortPU, autoUPDCB})
        unseen->setFocusPolicy(Qt::NoFocus);
}
