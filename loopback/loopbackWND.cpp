#include "loopback/loopbackWND.h"

#include "app/GLOBAL_VARS.h"
#include "app/Pictures.h"
#include "device/DeviceLink.h"
#include "loopback/LoopbackMessage.h"
#include "mainwindow/Canvas.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"
#include "platform/MidiService.h"
#include "platform/UserInteraction.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace {

QFont helvetica(int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
} // namespace

loopbackWND::loopbackWND(mainWND* main)
    : QDialog(main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("loopbackWND"));
    setWindowTitle(QStringLiteral("MIDI Loopback Test"));
    setFixedSize(520, 299);
    buildControls();
    Event_Open();
}

loopbackWND::~loopbackWND() { Event_Close(); }

void loopbackWND::buildControls()
{
    using layout::place;
    auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        place(b, left, 260, 60, 22);
        return b;
    };
    closeBTN = button("closeBTN", QStringLiteral("Close"), 371);
    sendBTN = button("sendBTN", QStringLiteral("Test"), 65);
    auto timer = [this](const char* name, int periodMs, void (loopbackWND::*handler)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(periodMs);
        connect(t, &QTimer::timeout, this, handler);
        return t;
    };
    recvTimer = timer("recvTimer", 1000, &loopbackWND::recvTimer_Action);
    verifyTimer = timer("verifyTimer", 500, &loopbackWND::verifyTimer_Action);
    SYSEXTIMEOUT = timer("SYSEXTIMEOUT", 5000, &loopbackWND::SYSEXTIMEOUT_Action);

    resultsGB = new QGroupBox(QStringLiteral("Test Results"), this);
    resultsGB->setObjectName(QStringLiteral("resultsGB"));
    place(resultsGB, 10, 118, 500, 125);
    auto canvas = [this](int n, int left) {
        auto* c = new Canvas(resultsGB);
        c->setObjectName(layout::memberName("progressCanvas", n));
        place(c, left, 146, 72, 72);
        progressCanvas[static_cast<std::size_t>(n)] = c;
    };
    const int canvasLeft[6] = {20, 101, 183, 264, 346, 428};
    for (int n = 1; n < 6; ++n)
        canvas(n, canvasLeft[n]);
    const int labelPlace[6][2] = {{35, 217}, {116, 218}, {198, 217}, {279, 217}, {359, 217}, {443, 217}};
    for (int n = 0; n < 6; ++n) {
        auto* l = new QLabel(QString::fromLatin1(LoopbackMessage::kParts[static_cast<std::size_t>(n)].label), resultsGB);
        l->setObjectName(layout::memberName("partST", n));
        l->setAlignment(Qt::AlignCenter);
        place(l, labelPlace[n][0], labelPlace[n][1], 42, 20);
        partST[static_cast<std::size_t>(n)] = l;
    }
    canvas(0, canvasLeft[0]);
    timeoutST = new QLabel(QStringLiteral("SYSEX TIME OUT!"), resultsGB);
    timeoutST->setObjectName(QStringLiteral("timeoutST"));
    timeoutST->setAlignment(Qt::AlignCenter);
    timeoutST->setFont(helvetica(16, true));
    QPalette red = timeoutST->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    timeoutST->setPalette(red);
    place(timeoutST, 170, 170, 180, 24);
    timeoutST->setVisible(false);

    interfaceGB = new QGroupBox(QStringLiteral("Midi Interface"), this);
    interfaceGB->setObjectName(QStringLiteral("interfaceGB"));
    place(interfaceGB, 10, 8, 500, 98);
    auto label = [this](const QString& name, int left, int top, int width, int height, const QString& text,
                        Qt::Alignment align, bool caption) {
        auto* l = new QLabel(text, interfaceGB);
        l->setObjectName(name);
        l->setAlignment(align | Qt::AlignVCenter);
        if (caption)
            l->setFont(helvetica(12));
        place(l, left, top, width, height);
        return l;
    };
    captionST[0] = label(layout::memberName("captionST", 0), 71, 37, 106, 24, QStringLiteral("Sending Data to:"),
                         Qt::AlignRight, true);
    captionST[1] = label(layout::memberName("captionST", 1), 50, 58, 127, 24,
                         QStringLiteral("Receiving Data from:"), Qt::AlignRight, true);
    sendingST = label(QStringLiteral("sendingST"), 180, 37, 282, 20, QStringLiteral("Untitled"), Qt::AlignLeft, false);
    receiveST = label(QStringLiteral("receiveST"), 180, 58, 282, 20, QStringLiteral("Untitled"), Qt::AlignLeft, false);
    captionST[2] = label(layout::memberName("captionST", 2), 49, 80, 127, 24, QStringLiteral("SYSEX Send Style:"),
                         Qt::AlignRight, true);
    sendStyle = label(QStringLiteral("sendStyle"), 180, 78, 127, 24, QStringLiteral("Unknown"), Qt::AlignLeft, false);

    connect(closeBTN, &QPushButton::clicked, this, &loopbackWND::closeBTN_Action);
    connect(sendBTN, &QPushButton::clicked, this, &loopbackWND::sendBTN_Action);
}

// ---------------------------------------------------------------- opening and closing

void loopbackWND::Event_Open()
{
    recvTimer->stop();
    verifyTimer->stop();
    SYSEXTIMEOUT->stop();
    setup();
    sendingST->setText(m_main->midiOutPortPU->currentText());
    receiveST->setText(m_main->midiInPortPU->currentText());
    sendStyle->setText(LoopbackMessage::styleLabel(GLOBAL_VARS::gSYSEXSendStyle));
}

void loopbackWND::setup()
{
    m_main->link->setLoopbackReceiver(this, [this](const std::uint8_t* data, int length) {
        SYSEXTIMEOUT->stop();
        gotLoopSysexBack(data, length);
    });
    // The marked copy is ours alone: the main window's dump buffer stays a proper FCB1010 dump.
    m_main->buildSysex();
    sentSYSEX = LoopbackMessage::make(m_main->sysexFCB);
    receiveSYSEX.clear();
}

void loopbackWND::Event_Close()
{
    if (m_closed)
        return;
    m_closed = true;
    recvTimer->stop();
    verifyTimer->stop();
    SYSEXTIMEOUT->stop();
    m_main->link->clearLoopbackReceiver(this);
}

void loopbackWND::closeBTN_Action() { close(); }

void loopbackWND::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QDialog::closeEvent(event);
}

void loopbackWND::done(int r)
{
    Event_Close();
    QDialog::done(r);
}

// ---------------------------------------------------------------- sending

void loopbackWND::sendLoopSysex()
{
    switch (GLOBAL_VARS::gSYSEXSendStyle) {
    case 0: SendLoopFast(); break;
    case 1: SendLoopBlock(); break;
    case 2: SendLoopSingle(); break;
    default: SendLoopSmallBlock(); break;
    }
}

void loopbackWND::SendLoopFast() { sendPieces(0, OnRefusal::IdentifyBoxAndStop); }

// A refused block or byte leaves a hole no echo can fill: say so once and send no more
// (byte by byte, going on would stack one box per refused byte, up to 2352).
void loopbackWND::SendLoopBlock() { sendPieces(1, OnRefusal::SendBoxAndStop); }

void loopbackWND::SendLoopSingle() { sendPieces(2, OnRefusal::SendBoxAndStop); }

void loopbackWND::SendLoopSmallBlock() { sendPieces(3, OnRefusal::SendBoxAndStop); }

void loopbackWND::sendPieces(int style, OnRefusal onRefusal)
{
    // The link sends the blocks one after the other, from its timers; the wait for the echo
    // counts from the end of the send.
    std::vector<DeviceLink::Block> blocks;
    for (const auto& cut : LoopbackMessage::pieces(style, LoopbackMessage::kSize))
        blocks.push_back({cut.offset, cut.length, cut.pauseAfter});
    const QString refusal = onRefusal == OnRefusal::IdentifyBoxAndStop ? QStringLiteral("Unable to identify midi device")
                                                                       : QStringLiteral("Unable to send SYSEX");
    const QByteArray message(reinterpret_cast<const char*>(sentSYSEX.data()), static_cast<qsizetype>(sentSYSEX.size()));
    QPointer<loopbackWND> self(this);
    QPointer<mainWND> main(m_main);
    // A refusal is told over this window, not the main window behind it: no refusal text for the link.
    const bool started = m_main->link->sendBlocks(
        message, std::move(blocks), static_cast<int>(LoopbackMessage::kBlockPause * 1000), QString(),
        [self, main, refusal](const DeviceLink::SendOutcome& sent) {
            // The send may outlive this window; the main window's commands wait for its end.
            if (main)
                main->showLinkState();
            if (!self || self->m_closed)
                return;
            if (sent.unplugged)
                UI::message(self.data(),
                            DeviceLink::unpluggedText(QStringLiteral("test"), sent.bytesOut, LoopbackMessage::kSize,
                                                      sent.countExact));
            else if (sent.result != MidiError::NoError)
                UI::message(self.data(), MidiError::message(refusal, sent.result));
            self->timeoutST->setVisible(false);
            self->SYSEXTIMEOUT->start();
        });
    // The test of a window closed and opened again may find its earlier send still running.
    if (!started)
        sendBTN->setEnabled(true);
    // While it runs the wire is the test's: Receive, Send and Sync wait.
    m_main->showLinkState();
}

// ---------------------------------------------------------------- the test and its verification

void loopbackWND::sendBTN_Action()
{
    // The interface may have gone since the window opened: nothing goes to another port.
    if (m_main->refuseWhileInterfaceGone(this) || !m_main->linkShown().talks)
        return;
    for (int n = 0; n < 6; ++n)
        setResult(n, Result::None);
    // Off before the send: its pauses let the window take clicks, and a second Test would
    // start a send inside this one.
    sendBTN->setEnabled(false);
    sendLoopSysex();
}

void loopbackWND::gotLoopSysexBack(const std::uint8_t* data, int length)
{
    // Only the bytes that came back are kept; whatever the receive buffer held beyond them
    // belongs to earlier messages and must not pass for this echo.
    const int kept = data != nullptr ? std::clamp(length, 0, LoopbackMessage::kSize) : 0;
    receiveSYSEX.assign(data, data + kept);
    // An echo that comes back after the last part starts the verification again: Test waits
    // for its end, so a new send cannot meet marks of this one.
    sendBTN->setEnabled(false);
    recvTimer->start();
}

void loopbackWND::recvTimer_Action()
{
    recvTimer->stop();
    verifyStep = 0;
    verifyTimer->start();
}

void loopbackWND::verifyTimer_Action()
{
    verifyTimer->stop();
    doSysexVerify();
}

void loopbackWND::doSysexVerify()
{
    const int s = verifyStep;
    if (s >= 0 && s < static_cast<int>(LoopbackMessage::kParts.size())) {
        const bool same = LoopbackMessage::partMatches(s, sentSYSEX, receiveSYSEX);
        if (!same)
            setResult(s, Result::Different);
        // A cross under DATA stays until Test is pressed again, even when a later echo is whole.
        else if (s != LoopbackMessage::kDataPart || result(s) != Result::Different)
            setResult(s, Result::Same);
    }
    verifyStep = s + 1;
    if (verifyStep < 6)
        verifyTimer->start();
    else if (!recvTimer->isActive()) // a newer echo waits for its own verification
        sendBTN->setEnabled(true);
}

void loopbackWND::SYSEXTIMEOUT_Action()
{
    SYSEXTIMEOUT->stop();
    timeoutST->setVisible(true);
}

void loopbackWND::setResult(int part, Result r)
{
    m_results[static_cast<std::size_t>(part)] = r;
    Canvas* c = progressCanvas[static_cast<std::size_t>(part)];
    switch (r) {
    case Result::None: c->setBackdrop(QPixmap()); break;
    case Result::Same: c->setBackdrop(Pictures::Check_Mark()); break;
    case Result::Different: c->setBackdrop(Pictures::X_Mark()); break;
    }
}
