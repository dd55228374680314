// mainWND's floor board: foot buttons, bank digits, on-screen pedals.

#include "app/Pictures.h"
#include "mainwindow/mainWND.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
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

void mainWND::FCBcanvas_Paint(QPainter* g)
{
    // The bank as two LED digits, and the lamp of each pedal that is on.
    g->drawPixmap(573, 6, Pictures::D(bankNumber / 10 % 10));
    g->drawPixmap(596, 6, Pictures::D(bankNumber % 10));
    if (epCC[0]->isChecked())
        g->drawPixmap(711, 11, Pictures::butPEDAL());
    if (epCC[1]->isChecked())
        g->drawPixmap(853, 11, Pictures::butPEDAL());
}

void mainWND::footButton_MouseDown(int index)
{
    setFootButton(index);
    showPresetData();
}

void mainWND::footButton_MouseUp(int) {}

void mainWND::footButtonUP_Action() { stepBank(+1); }
void mainWND::footButtonDown_Action() { stepBank(-1); }

void mainWND::stepBank(int delta)
{
    bankNumber = (bankNumber + delta + 10) % 10;
    // No preset is current until a foot button or a matrix row chooses one, so that no
    // edit can reach a preset of another bank meanwhile.
    masterBypass = true;
    clearPresetDisplayData();
    masterBypass = false;
    setFootButton(10);
    showFCBLEDNumber();
}

void mainWND::BUTSymMode_Action()
{
    simMode = BUTSymMode->isChecked();
    if (simMode) {
        BUTSymMode->setText(QString());
        BUTSymMode->setIcon(QIcon(Pictures::SIMGreenON()));
        return;
    }
    BUTSymMode->setIcon(QIcon());
    BUTSymMode->setText(QStringLiteral("Sim"));
    if (powerLamp != PowerLamp::Red)
        startRequestTimer();
}

void mainWND::BtnView_Action()
{
    const bool toMatrix = PagePanel1->currentIndex() == 0;
    PagePanel1->setCurrentIndex(toMatrix ? 1 : 0);
    BtnView->setIcon(QIcon(toMatrix ? Pictures::fullview() : Pictures::spreadSheeticon()));
}

void mainWND::selectFirstPreset()
{
    presetNumber = 0;
    bankNumber = 0;
    showFCBLEDNumber();
    masterBypass = true;
    clearPresetDisplayData();
    masterBypass = false;
    setFootButton(0);
    showPresetData();
}
