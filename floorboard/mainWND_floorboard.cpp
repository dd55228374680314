// mainWND's floor board: foot buttons, bank digits, on-screen pedals.

#include "app/Pictures.h"
#include "mainwindow/mainWND.h"

#include <QComboBox>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

void mainWND::setFootButton(int button)
{
    for (int i = 0; i < 10; ++i) {
        const QPixmap& picture = i == button ? Pictures::butLEDON(i + 1) : Pictures::butLEDOFF(i + 1);
        footButton[static_cast<std::size_t>(i)]->setIcon(QIcon(picture));
    }
    if (button >= 0 && button <= 9) {
        litFootButton = button;
        presetNumber = bankNumber * 10 + button;
    } else {
        // After bank up or down no preset is current until one is chosen.
        litFootButton = -1;
        presetNumber = PresetRecord::kNoPreset;
    }
    update();
}

void mainWND::showFCBLEDNumber() { FCBcanvas->update(); }

void mainWND::setupSliders()
{
    for (QSlider* slider : expressSlider) {
        const QSignalBlocker quiet(slider);
        slider->setValue(0);
    }
}

void mainWND::parseCtrlChange(const MidiPacket& packet)
{
    if (packet.data.size() < 3)
        return;
    const int controller = packet.data[1];
    const int value = packet.data[2];
    // The popups' rows are the stored controller numbers (the base only changes the text),
    // so the comparison holds whichever number base is shown.
    for (std::size_t pedal = 0; pedal < 2; ++pedal) {
        if (epPU[pedal]->currentIndex() == controller) {
            const QSignalBlocker quiet(expressSlider[pedal]);
            expressSlider[pedal]->setValue(value);
            return;
        }
    }
}
