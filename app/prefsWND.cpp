#include "app/prefsWND.h"

#include "app/GLOBAL_VARS.h"
#include "app/WindowHelpers.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

prefsWND::prefsWND(mainWND* main)
    : QDialog(main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , main_(main)
{
    setObjectName(QStringLiteral("prefsWND"));
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(401, 376);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    GroupBox1 = new QGroupBox(QStringLiteral("MIDI Setup"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    place(GroupBox1, 20, 23, 361, 146);
    makeLabel(GroupBox1, 2, 27, 51, 63, QStringLiteral("In Port:"));
    midiInPortPU = new QComboBox(GroupBox1);
    midiInPortPU->setObjectName(QStringLiteral("midiInPortPU"));
    place(midiInPortPU, 92, 51, 271, 20);
    makeLabel(GroupBox1, 4, 31, 78, 59, QStringLiteral("Out Port:"));
    midiOutPortPU = new QComboBox(GroupBox1);
    midiOutPortPU->setObjectName(QStringLiteral("midiOutPortPU"));
    place(midiOutPortPU, 92, 79, 271, 20);
    makeLabel(GroupBox1, 1, 221, 107, 67, QStringLiteral("Channel:"));
    midiCHPU = new QComboBox(GroupBox1);
    midiCHPU->setObjectName(QStringLiteral("midiCHPU"));
    place(midiCHPU, 294, 107, 69, 20);
    for (int n = 1; n <= 16; ++n)
        midiCHPU->addItem(QString::number(n));
    midiCHPU->setCurrentIndex(0);
    makeLabel(GroupBox1, 8, 20, 139, 75, QStringLiteral("Send Style:"));
    RBSendStyle[0] = makeRadio(GroupBox1, QStringLiteral("RBSendStyle(0)"), 97, 139, 50, QStringLiteral("Fast"));
    RBSendStyle[1] = makeRadio(GroupBox1, QStringLiteral("RBSendStyle(1)"), 152, 139, 72, QStringLiteral("Block-L"));
    RBSendStyle[3] = makeRadio(GroupBox1, QStringLiteral("RBSendStyle(3)"), 228, 139, 74, QStringLiteral("Block-S"));
    RBSendStyle[2] = makeRadio(GroupBox1, QStringLiteral("RBSendStyle(2)"), 306, 139, 65, QStringLiteral("Single"));

    GroupBox2 = new QGroupBox(QStringLiteral("MIDI Numbering"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    place(GroupBox2, 20, 181, 361, 130);
    auto makeCanvas = [this](const char* name, int top) {
        auto* canvas = new QWidget(GroupBox2);
        canvas->setObjectName(QString::fromLatin1(name));
        place(canvas, 166, top, 205, 22);
        return canvas;
    };
    makeLabel(GroupBox2, 3, 41, 212, 123, QStringLiteral("Program Change:"));
    Canvas1 = makeCanvas("Canvas1", 211);
    pcStart[0] = makeRadio(Canvas1, QStringLiteral("pcStart(0)"), 194, 212, 67, QStringLiteral("0-127"));
    pcStart[1] = makeRadio(Canvas1, QStringLiteral("pcStart(1)"), 288, 212, 72, QStringLiteral("1-128"));
    makeLabel(GroupBox2, 5, 41, 236, 123, QStringLiteral("Control Change:"));
    Canvas2 = makeCanvas("Canvas2", 235);
    ccStart[0] = makeRadio(Canvas2, QStringLiteral("ccStart(0)"), 193, 236, 67, QStringLiteral("0-127"));
    ccStart[1] = makeRadio(Canvas2, QStringLiteral("ccStart(1)"), 287, 236, 72, QStringLiteral("1-128"));
    makeLabel(GroupBox2, 6, 41, 259, 123, QStringLiteral("Expression Pedals:"));
    Canvas3 = makeCanvas("Canvas3", 258);
    expStart[0] = makeRadio(Canvas3, QStringLiteral("expStart(0)"), 193, 259, 67, QStringLiteral("0-127"));
    expStart[1] = makeRadio(Canvas3, QStringLiteral("expStart(1)"), 288, 259, 72, QStringLiteral("1-128"));
    makeLabel(GroupBox2, 7, 41, 279, 123, QStringLiteral("Note Range:"));
    Canvas4 = makeCanvas("Canvas4", 279);
    noteST[0] = makeRadio(Canvas4, QStringLiteral("noteST(0)"), 193, 280, 67, QStringLiteral("C-2"));
    noteST[1] = makeRadio(Canvas4, QStringLiteral("noteST(1)"), 288, 280, 72, QStringLiteral("C-1"));

    autoUPDCB = new QCheckBox(QStringLiteral("Auto check for updates"), this);
    autoUPDCB->setObjectName(QStringLiteral("autoUPDCB"));
    autoUPDCB->setFont(layout::textFont(11));
    place(autoUPDCB, 128, 320, 145, 27);
    cancelBTN = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBTN->setObjectName(QStringLiteral("cancelBTN"));
    cancelBTN->setAutoDefault(false);
    place(cancelBTN, 27, 334, 80, 20);
    okBTN = new QPushButton(QStringLiteral("OK"), this);
    okBTN->setObjectName(QStringLiteral("okBTN"));
    okBTN->setDefault(true);
    place(okBTN, 291, 334, 80, 20);

    // The dialog opens on the current settings; the selection handlers are bound only
    // afterwards, so opening refills nothing.
    for (int v = 0; v < 4; ++v)
        RBSendStyle_Open(v);
    for (int v = 0; v < 2; ++v) {
        pcStart_Open(v);
        ccStart_Open(v);
        expStart_Open(v);
        noteST_Open(v);
    }
    auto bind = [this](auto& group, void (prefsWND::*handler)(int)) {
        for (int v = 0; v < static_cast<int>(group.size()); ++v)
            connect(group[static_cast<std::size_t>(v)], &QRadioButton::toggled, this, [this, handler, v](bool on) {
                if (on)
                    (this->*handler)(v);
            });
    };
    bind(RBSendStyle, &prefsWND::RBSendStyle_Action);
    bind(pcStart, &prefsWND::pcStart_Action);
    bind(ccStart, &prefsWND::ccStart_Action);
    bind(expStart, &prefsWND::expStart_Action);
    bind(noteST, &prefsWND::noteST_Action);
    connect(okBTN, &QPushButton::clicked, this, &prefsWND::okBTN_Action);
    connect(cancelBTN, &QPushButton::clicked, this, &prefsWND::cancelBTN_Action);
}

void prefsWND::place(QWidget* control, int left, int top, int width, int height)
{
    // The table gives window coordinates; Qt wants them in the parent's.
    const QPoint origin = control->parentWidget() == this ? QPoint() : control->parentWidget()->mapTo(this, QPoint());
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

QLabel* prefsWND::makeLabel(QWidget* parent, int element, int left, int top, int width, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("StaticText1(%1)").arg(element));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(label, left, top, width, 20);
    StaticText1[static_cast<std::size_t>(element)] = label;
    return label;
}

QRadioButton* prefsWND::makeRadio(QWidget* parent, const QString& name, int left, int top, int width,
                                  const QString& text)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    place(button, left, top, width, 20);
    return button;
}

void prefsWND::RBSendStyle_Open(int v)
{
    RBSendStyle[static_cast<std::size_t>(v)]->setChecked(v == GLOBAL_VARS::gSYSEXSendStyle);
}
void prefsWND::pcStart_Open(int v) { pcStart[static_cast<std::size_t>(v)]->setChecked(v == GLOBAL_VARS::gPortNumberPC); }
void prefsWND::ccStart_Open(int v) { ccStart[static_cast<std::size_t>(v)]->setChecked(v == GLOBAL_VARS::gPortNumberCC); }
void prefsWND::expStart_Open(int v)
{
    expStart[static_cast<std::size_t>(v)]->setChecked(v == GLOBAL_VARS::gPortNumberEXP);
}
void prefsWND::noteST_Open(int v) { noteST[static_cast<std::size_t>(v)]->setChecked(v == GLOBAL_VARS::gMIDINoteRange); }

void prefsWND::RBSendStyle_Action(int v)
{
    // Read at the next send; nothing shows it.
    GLOBAL_VARS::gSYSEXSendStyle = v;
}

void prefsWND::pcStart_Action(int v)
{
    GLOBAL_VARS::gPortNumberPC = v;
    for (int i = 0; i < 5; ++i)
        main_->buildRangePC(i);
    refillMatrix();
}

void prefsWND::ccStart_Action(int v)
{
    GLOBAL_VARS::gPortNumberCC = v;
    main_->buildRangeCC(0);
    main_->buildRangeCC(1);
    refillMatrix();
}

void prefsWND::expStart_Action(int v)
{
    GLOBAL_VARS::gPortNumberEXP = v;
    main_->buildRangeEXP(0);
    main_->buildRangeEXP(1);
    refillMatrix();
}

void prefsWND::noteST_Action(int v)
{
    GLOBAL_VARS::gMIDINoteRange = v;
    main_->buildRangeNotes();
    // The value dialog finds typed note names in this table, so it follows the naming too.
    main_->buildMIDINoteTable();
    refillMatrix();
}

void prefsWND::refillMatrix()
{
    main_->masterBypass = true;
    main_->buildDefaultMatrixList(0, 99, false);
    main_->masterBypass = false;
}

void prefsWND::okBTN_Action()
{
    buttonPressed = okBTN->text();
    accept();
}

void prefsWND::cancelBTN_Action()
{
    buttonPressed = cancelBTN->text();
    QDialog::reject();
}

void prefsWND::reject() { cancelBTN_Action(); }

// ---------------------------------------------------------------- mainWND

namespace {
// The dialog lists the ports present when it opens. A chosen port that is missing selects no
// row and is named in the empty field, so OK without a change keeps it chosen.
void copyRows(const QComboBox* from, QComboBox* to, const PortChoice& choice)
{
    for (int row = 0; row < from->count(); ++row)
        to->addItem(from->itemText(row));
    if (choice.missing()) {
        to->setPlaceholderText(choice.chosen() + QStringLiteral(" (not connected)"));
        to->setCurrentIndex(-1);
    } else {
        to->setCurrentIndex(from->currentIndex());
    }
}

// The row text the dialog shows selected; empty when none.
QString shownRow(const QComboBox* popup) { return popup->currentIndex() < 0 ? QString() : popup->currentText(); }
} // namespace

void mainWND::handlePrefsWND()
{
    prefsWND dialog(this);
    GLOBAL_VARS::gCenterAllWindow(&dialog, this, false);
    dialog.autoUPDCB->setChecked(autoUPDCB->isChecked());
    copyRows(midiInPortPU, dialog.midiInPortPU, inChoice);
    copyRows(midiOutPortPU, dialog.midiOutPortPU, outChoice);
    dialog.midiCHPU->setCurrentIndex(midiCHPU->currentIndex());
    const QString inBefore = shownRow(dialog.midiInPortPU);
    const QString outBefore = shownRow(dialog.midiOutPortPU);
    const bool inHadPorts = !midiSources.empty();
    const bool outHadPorts = !midiDestinations.empty();
    // A send keeps the port it started on, also a test that outlived its window.
    dialog.midiInPortPU->setEnabled(linkShown().portsChangeable);
    dialog.midiOutPortPU->setEnabled(linkShown().portsChangeable);
    UI::instance().execDialog(&dialog);
    bool changed = false;
    if (dialog.buttonPressed == QLatin1String("OK")) {
        // Ports are compared by what names them (the row text, which carries a second port's
        // order), not by row number: the lists may have been built again while the dialog was
        // open. A port picked is found again in the lists as they are now.
        auto takePort = [&](const QComboBox* chosen, const QString& before, bool hadPorts, bool input) {
            const QString now = shownRow(chosen);
            // Without ports the one row is "No sources found": never a choice. A send that began
            // meanwhile keeps its port too.
            if (!hadPorts || now.isEmpty() || now == before || !chosen->isEnabled() || !linkShown().portsChangeable)
                return;
            choosePort(input, now);
            changed = true;
        };
        takePort(dialog.midiInPortPU, inBefore, inHadPorts, true);
        takePort(dialog.midiOutPortPU, outBefore, outHadPorts, false);
        if (dialog.midiCHPU->currentIndex() != midiCHPU->currentIndex()) {
            midiCHPU->setCurrentIndex(dialog.midiCHPU->currentIndex());
            changed = true;
        }
        autoUPDCB->setChecked(dialog.autoUPDCB->isChecked());
    }
    dialog.close();
    if (!changed)
        return;
    // A port chosen or found again ends a "gone" strip; one that is missing starts it.
    showLinkState();
    // While the chosen interface is away nothing is searched: the strip says it is gone.
    if (!midiClient || interfaceGone())
        return;
    if (linkShown().talks) {
        unitSaid.words = LinkStatus::kPolling;
        unitSaid.lamp = PowerLamp::None;
        showLinkState();
    }
    // Without a service or an output the link only says why.
    link->startPolling(DeviceLink::PollingStart::Preferences);
}
