/*
 * Dialog that asks for the starting note of a sequential note run over the selected matrix rows.
 * The note-name list and the MIDI-number list mirror each other's index, so either one picks the
 * same note. Each button closes the dialog and leaves its own caption in buttonpressed. The matrix
 * reads that caption (empty or "Cancel" writes nothing, a caption starting with "Reset" gives
 * every row the same note), then notePU's index and the NOTE checkbox.
 */
#include "matrix/noteWND.h"

#include "matrix/MatrixEntry.h"
#include "mainwindow/LayoutHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Creates a child widget owned by parent, with its object name, font and fixed geometry set in one
// call.
template <typename W>
W* make(QWidget* parent, const char* name, int left, int top, int width, int height, const QFont& font)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setFont(font);
    w->setGeometry(left, top, width, height);
    return w;
}
} // namespace

noteWND::noteWND(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("noteWND"));
    setWindowTitle(QStringLiteral("Sequential Note Add"));
    setFixedSize(428, 149);
    QFont buttons(QStringLiteral("Arial"));
    buttons.setPixelSize(12);
    const QFont text = layout::textFont(12);
    const QFont popups = layout::textFont(11);

    okBTN = make<QPushButton>(this, "okBTN", 308, 109, 80, 20, buttons);
    okBTN->setText(QStringLiteral("OK"));
    // Return presses OK; the other buttons turn off auto-default so focus on them never takes
    // Return away from OK.
    okBTN->setDefault(true);
    cancelBTN = make<QPushButton>(this, "cancelBTN", 308, 69, 80, 20, buttons);
    cancelBTN->setText(QStringLiteral("Cancel"));
    cancelBTN->setAutoDefault(false);
    StaticText1[0] = make<QLabel>(this, "StaticText1(0)", 13, 14, 87, 20, text);
    StaticText1[0]->setText(QStringLiteral("Starting Note:"));
    StaticText1[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    notePU = make<QComboBox>(this, "notePU", 106, 14, 109, 20, popups);
    // The mirroring syncs by index alone, so entry i of these names must be MIDI note i, matching
    // midiNumberPU's 0-127 list.
    notePU->addItems(MatrixEntry::sequentialNoteNames());
    midiNumberPU = make<QComboBox>(this, "midiNumberPU", 153, 60, 62, 20, popups);
    midiNumberPU->addItems(layout::numberItems(0, 127));
    StaticText1[1] = make<QLabel>(this, "StaticText1(1)", 13, 60, 134, 20, text);
    StaticText1[1]->setText(QStringLiteral("Starting Midi Number:"));
    StaticText1[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resetBTN = make<QPushButton>(this, "resetBTN", 288, 28, 120, 20, buttons);
    resetBTN->setText(QStringLiteral("Reset Selected"));
    resetBTN->setAutoDefault(false);
    StaticText1[2] = make<QLabel>(this, "StaticText1(2)", 54, 38, 30, 20, text);
    StaticText1[2]->setText(QStringLiteral("OR"));
    StaticText1[2]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noteENCB = make<QCheckBox>(this, "noteENCB", 115, 101, 100, 20, text);
    noteENCB->setText(QStringLiteral("Enable NOTE"));

    connect(okBTN, &QPushButton::clicked, this, &noteWND::okBTN_Action);
    connect(cancelBTN, &QPushButton::clicked, this, &noteWND::cancelBTN_Action);
    connect(resetBTN, &QPushButton::clicked, this, &noteWND::resetBTN_Action);
    connect(notePU, &QComboBox::currentIndexChanged, this, &noteWND::notePU_Change);
    connect(midiNumberPU, &QComboBox::currentIndexChanged, this, &noteWND::midiNumberPU_Change);
}

void noteWND::closeWith(QPushButton* button)
{
    // The caller tells the buttons apart by this caption, so renaming a button changes what the
    // run does.
    buttonpressed = button->text();
    if (button == cancelBTN)
        reject();
    else
        accept();
}

void noteWND::okBTN_Action() { closeWith(okBTN); }
void noteWND::cancelBTN_Action() { closeWith(cancelBTN); }
void noteWND::resetBTN_Action() { closeWith(resetBTN); }

void noteWND::notePU_Change()
{
    // Each handler sets the other list only when the two differ, so one change is echoed once and
    // then stops.
    if (midiNumberPU->currentIndex() != notePU->currentIndex())
        midiNumberPU->setCurrentIndex(notePU->currentIndex());
}

void noteWND::midiNumberPU_Change()
{
    if (notePU->currentIndex() != midiNumberPU->currentIndex())
        notePU->setCurrentIndex(midiNumberPU->currentIndex());
}
