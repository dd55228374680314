// mainWND's floor board: foot buttons, bank keys and digits, pedal lamps, the view button,
// simulation mode with its pedals and the mini window.

#include "app/GLOBAL_VARS.h"
#include "app/Pictures.h"
#include "app/WindowHelpers.h"
#include "device/ChannelMessages.h"
#include "device/PresetRecord.h"
#include "floorboard/butWND.h"
#include "floorboard/invertSlider.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

bool isPreset(int preset) { return preset >= 0 && preset < GLOBAL_VARS::kPresetCount; }

std::span<const std::uint8_t, 16> recordOf(int preset) { return PresetRecord::record(preset); }

} // namespace

// ---- Foot buttons and bank keys

void mainWND::setFootButton(int button)
{
    const bool lights = button >= 0 && button <= 9;
    litFootButton = lights ? button : -1;
    // After bank up or down no preset is current until one is chosen.
    presetNumber = lights ? bankNumber * 10 + button : PresetRecord::kNoPreset;
    for (int i = 0; i < 10; ++i) {
        const QPixmap& picture = i == litFootButton ? Pictures::butLEDON(i + 1) : Pictures::butLEDOFF(i + 1);
        footButton[static_cast<std::size_t>(i)]->setIcon(QIcon(picture));
    }
    update();
    FCBcanvas->update();
    if (GLOBAL_VARS::gShowingMINIButWND && miniWindow)
        setupMINIBut();
}

void mainWND::setCurrentPreset(int preset)
{
    if (!isPreset(preset))
        return;
    bankNumber = preset / 10;
    setFootButton(preset % 10);
    showFCBLEDNumber();
}

void mainWND::footButton_MouseDown(int index)
{
    setFootButton(index);
    showPresetData();
    if (simMode)
        handleSymSend();
}

// Which button is released plays no part: the note-off is for the pending note, whichever
// press or matrix click sent it.
void mainWND::footButton_MouseUp(int) { sendPendingNoteOff(); }

void mainWND::sendPendingNoteOff()
{
    // During a dump send the note-off waits: the end of the send sends it.
    if (!inSendStatus || link->sending())
        return;
    // Nor can it go out while the interface is away: it goes when the interface is back, so the
    // note does not hang on the instrument behind it.
    if (!linkShown().talks)
        return;
    // Cleared first: a failure box runs a nested event loop, where another release may arrive.
    inSendStatus = false;
    sendMIDINote(ChannelMessages::kNoteOff, inSendChannel, InSendNote, 0);
}

void mainWND::footButtonUP_Action() { stepBank(+1); }
void mainWND::footButtonDown_Action() { stepBank(-1); }

void mainWND::stepBank(int delta)
{
    bankNumber = ((bankNumber + delta) % 10 + 10) % 10;
    showFCBLEDNumber();
    // No preset is current until a foot button or a matrix row chooses one, so that no
    // edit or simulation send can reach a preset of another bank meanwhile.
    masterBypass = true;
    clearPresetDisplayData();
    masterBypass = false;
    setFootButton(10);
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

void mainWND::handleTapTimeMouse(int) {}

// ---- Floor-board picture and page view

void mainWND::showFCBLEDNumber() { FCBcanvas->update(); }

void mainWND::FCBcanvas_Paint(QPainter* g)
{
    // The bank as two LED digits, and the lamp of each pedal that is on in the editor.
    g->drawPixmap(573, 6, Pictures::D(bankNumber / 10 % 10));
    g->drawPixmap(596, 6, Pictures::D(bankNumber % 10));
    constexpr std::array<int, 2> lampLeft{711, 853};
    for (std::size_t k = 0; k < 2; ++k)
        if (epCC[k]->isChecked())
            g->drawPixmap(lampLeft[k], 11, Pictures::butPEDAL());
}

void mainWND::BtnView_Action()
{
    const bool toMatrix = PagePanel1->currentIndex() == 0;
    PagePanel1->setCurrentIndex(toMatrix ? 1 : 0);
    BtnView->setIcon(QIcon(toMatrix ? Pictures::fullview() : Pictures::spreadSheeticon()));
    if (!toMatrix) {
        matrixLB->clearSelection();
        return;
    }
    // The current preset's row joins whatever is selected; with no preset current, none.
    if (isPreset(presetNumber) && presetNumber < matrixLB->rowCount())
        matrixLB->selectionModel()->select(matrixLB->model()->index(presetNumber, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ---- Simulation mode

void mainWND::BUTSymMode_Action()
{
    simMode = BUTSymMode->isChecked();
    if (simMode) {
        BUTSymMode->setText(QString());
        const QPixmap& on = Pictures::SIMGreenON();
        BUTSymMode->setIconSize(on.size()); // its own size, not the style's icon size
        BUTSymMode->setIcon(QIcon(on));
        if (!miniWindow) {
            miniWindow = new butWND(this);
            // Its first place: centred over the main window.
            GLOBAL_VARS::gCenterAllWindow(miniWindow, this, false);
        }
        miniWindow->hide();
        if (butWNDLeft == 0 || butWNDTop == 0) {
            butWNDLeft = miniWindow->x();
            butWNDTop = miniWindow->y();
        } else {
            miniWindow->move(butWNDLeft, butWNDTop);
        }
        setupMINIBut();
        miniWindow->show();
        GLOBAL_VARS::gShowingMINIButWND = true;
        alternation.reset();
        return;
    }
    BUTSymMode->setIcon(QIcon());
    BUTSymMode->setText(QStringLiteral("Sim"));
    if (powerLamp != PowerLamp::Red)
        link->startRequestTimer();
    if (miniWindow) {
        rememberMiniPosition();
        miniWindow->hide();
        miniWindow->deleteLater();
        miniWindow = nullptr;
    }
    GLOBAL_VARS::gShowingMINIButWND = false;
    alternation.reset();
    // A note whose note-off is due stays pending for the next release.
}

void mainWND::rememberMiniPosition()
{
    if (!miniWindow)
        return;
    butWNDLeft = miniWindow->x();
    butWNDTop = miniWindow->y();
}

void mainWND::handleSymSend()
{
    // While a dump goes out Sim plays nothing: half a preset would be worse than none.
    if (!isPreset(presetNumber) || link->sending())
        return;
    const auto messages = SimPlayer::presetMessages(recordOf(presetNumber), GLOBAL_VARS::gFCBGlobal, presetNumber,
                                                    alternation);
    using K = SimPlayer::Message::Kind;
    for (const SimPlayer::Message& m : messages) {
        switch (m.kind) {
        case K::ProgramChange:
            sendProgramChange(m.channel, m.data1);
            break;
        case K::ControlChange:
            sendCtrlChange(m.channel, m.data1, m.data2);
            break;
        case K::NoteOn:
            // One note is remembered: a note still sounding gets its note-off first, so the
            // receiving synth is never left with a hanging note.
            sendPendingNoteOff();
            inSendStatus = true;
            inSendChannel = m.channel;
            InSendNote = m.data1;
            sendMIDINote(ChannelMessages::kNoteOn, m.channel, m.data1, m.data2);
            break;
        }
    }
}

void mainWND::handleSymSlider(int pedal, int reading)
{
    if ((pedal != 0 && pedal != 1) || !isPreset(presetNumber) || link->sending())
        return;
    const auto r = recordOf(presetNumber);
    const std::uint8_t controller = r[static_cast<std::size_t>(PresetRecord::pedalControllerByte(pedal))];
    if (controller & 0x80)
        return;
    // The pedal's minimum as the editor shows it; an empty field reads 0.
    const int minimum = epValueEF[static_cast<std::size_t>(pedal * 2)]->text().toInt();
    const int channel = GLOBAL_VARS::gFCBGlobal[static_cast<std::size_t>(7 + pedal)];
    pedalSending = true;
    sendCtrlChange(channel, controller & 0x7F, SimPlayer::pedalValue(minimum, reading));
    pedalSending = false;
}

void mainWND::pedalMovementStarts() { pedalFailureShown = false; }

void mainWND::expressSlider_Moved(invertSlider* slider, int pedal, int reading)
{
    if (!simMode)
        return;
    // A step by key, wheel or click is a movement of its own; a drag is one from press to release.
    if (!slider->isSliderDown())
        pedalFailureShown = false;
    handleSymSlider(pedal, reading);
}

void mainWND::reportChannelFailure(const QString& text)
{
    if (pedalSending) {
        if (pedalFailureShown)
            return;
        pedalFailureShown = true;
    }
    UI::message(this, text);
}

void mainWND::setupSliders()
{
    for (std::size_t k = 0; k < 2; ++k) {
        invertSlider* s = expressSlider[k];
        s->byPassUpdate = true;
        s->midiCtrlID = static_cast<int>(k);
        s->setVal(0);
        s->byPassUpdate = false;
    }
}

void mainWND::parseCtrlChange(const MidiPacket& packet)
{
    if (packet.data.size() < 3)
        return;
    const int controller = packet.data[1] & 0x7F;
    const int value = packet.data[2] & 0x7F;
    // The popups' rows are the stored controller numbers (the base only changes the text),
    // so the comparison holds whichever number base is shown. The thumb goes where a move
    // by hand would send the same value.
    for (std::size_t pedal = 0; pedal < 2; ++pedal) {
        if (epPU[pedal]->currentIndex() == controller) {
            invertSlider* s = expressSlider[pedal];
            s->byPassUpdate = true;
            s->setValue(value);
            s->byPassUpdate = false;
            return;
        }
    }
}

// ---- Mini window

void mainWND::setupMINIBut()
{
    if (!miniWindow)
        return;
    for (int i = 0; i < 10; ++i) {
        QPushButton* b = miniWindow->butMB[static_cast<std::size_t>(i)];
        b->setIcon(i == litFootButton ? QIcon(Pictures::miniBUTON()) : QIcon());
    }
    miniWindow->STbankNumber->setText(QStringLiteral("%1").arg(bankNumber, 2, 10, QLatin1Char('0')));
}
