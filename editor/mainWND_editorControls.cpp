// mainWND's editor controls: every popup, box and value field writes the current preset
// through the record setters, then the editor, the preset's matrix row and the floor board
// follow. These handlers are the one path from a control to the memory: code that sets a
// control (a drop, a paste) relies on them, so they run for changes from code as well and
// only masterBypass (filling the controls from data) keeps them from writing.

#include "app/GLOBAL_VARS.h"
#include "editor/ValueFields.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
std::size_t at(int index) { return static_cast<std::size_t>(index); }
} // namespace

bool mainWND::editorMayWrite()
{
    if (masterBypass)
        return false;
    if (hasCurrentPreset())
        return true;
    // No preset is current (after bank up or down): the change reaches no record and the
    // editor goes back to its cleared state.
    masterBypass = true;
    clearPresetDisplayData();
    masterBypass = false;
    return false;
}

// ---- Popups

void mainWND::pcPU_Open(int index)
{
    QComboBox* popup = pcPU[at(index)];
    popup->setFont(layout::textFont(11));
    popup->setAcceptDrops(true);
    buildRangePC(index);
}

void mainWND::ccPU_Open(int index)
{
    QComboBox* popup = ccPU[at(index)];
    popup->setFont(layout::textFont(11));
    popup->setAcceptDrops(true);
    buildRangeCC(index);
}

void mainWND::epPU_Open(int index)
{
    QComboBox* popup = epPU[at(index)];
    popup->setFont(layout::textFont(11));
    popup->setAcceptDrops(true);
    buildRangeEXP(index);
}

void mainWND::midiNumberPU_Open()
{
    midiNumberPU->setFont(layout::textFont(11));
    midiNumberPU->setAcceptDrops(true);
}

void mainWND::notePU_Open() { notePU->setFont(layout::textFont(11)); }

void mainWND::pcPU_Change(int index)
{
    const int row = pcPU[at(index)]->currentIndex();
    if (row < 0 || !editorMayWrite())
        return;
    togPCValue(index, row);
    showPresetData();
}

void mainWND::ccPU_Change(int index)
{
    const int row = ccPU[at(index)]->currentIndex();
    if (row < 0 || !editorMayWrite())
        return;
    togCCValue(index, row);
    showPresetData();
}

void mainWND::epPU_Change(int index)
{
    const int row = epPU[at(index)]->currentIndex();
    if (row < 0 || !editorMayWrite())
        return;
    togEPValue(index, row);
    showPresetData();
}

void mainWND::notePU_Change()
{
    const int row = notePU->currentIndex();
    if (row >= 0 && editorMayWrite()) {
        togNoteValue(row);
        showPresetData();
    }
    // The number popup stands on the same note, also while the editor is being filled.
    const int shown = notePU->currentIndex();
    if (shown >= 0 && midiNumberPU->currentIndex() != shown)
        midiNumberPU->setCurrentIndex(shown);
}

void mainWND::midiNumberPU_Change()
{
    // Choosing a number chooses the note by name, whose handler writes it.
    const int row = midiNumberPU->currentIndex();
    if (row >= 0 && row < notePU->count() && notePU->currentIndex() != row)
        notePU->setCurrentIndex(row);
}

// ---- Boxes

void mainWND::pcCB_Action(int index)
{
    if (!editorMayWrite())
        return;
    toggleProgramChange(index, !pcCB[at(index)]->isChecked());
    buildDefaultMatrixList(presetNumber, presetNumber, false);
}

void mainWND::ccCB_Action(int index)
{
    if (!editorMayWrite())
        return;
    toggleControlChange(index, !ccCB[at(index)]->isChecked());
    buildDefaultMatrixList(presetNumber, presetNumber, false);
}

void mainWND::relayCB_Action(int index)
{
    if (!editorMayWrite())
        return;
    toggleRelayState(index, relayCB[at(index)]->isChecked());
    buildDefaultMatrixList(presetNumber, presetNumber, false);
}

void mainWND::epCC_Action(int index)
{
    if (!editorMayWrite())
        return;
    toggleExpressionPedal(index, !epCC[at(index)]->isChecked());
    buildDefaultMatrixList(presetNumber, presetNumber, false);
    // The pedal lamps on the floor board follow the box.
    update();
    FCBcanvas->update();
}

void mainWND::noteCCCB_Action()
{
    if (!editorMayWrite())
        return;
    togNoteOnOFF(!noteCCCB->isChecked());
    buildDefaultMatrixList(presetNumber, presetNumber, false);
}

// ---- Value fields

void mainWND::ccValueEF_GotFocus(int index)
{
    ccEditFieldChange = false;
    ccValueEF[at(index)]->selectAll();
}

void mainWND::epValueEF_GotFocus(int index)
{
    epEditFieldChange = false;
    epValueEF[at(index)]->selectAll();
}

void mainWND::ccValueEF_TextChange(int)
{
    if (!masterBypass)
        ccEditFieldChange = true;
}

void mainWND::epValueEF_TextChange(int)
{
    if (!masterBypass)
        epEditFieldChange = true;
}

namespace {
// Enter and Return apply; Tab and Shift-Tab move on; the editing keys and select-all work as in
// any field; the only characters typed into the text are digits.
enum class FieldKey { Apply, PassOn, Swallow };
FieldKey classify(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return: return FieldKey::Apply;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return FieldKey::PassOn;
    default: break;
    }
    if (ValueFields::isEditingKey(event->key()) || event->matches(QKeySequence::SelectAll))
        return FieldKey::PassOn;
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return plain && ValueFields::isDigitKey(event->text()) ? FieldKey::PassOn : FieldKey::Swallow;
}
} // namespace

bool mainWND::ccValueEF_KeyDown(int index, QKeyEvent* event)
{
    switch (classify(event)) {
    case FieldKey::Apply:
        handleCCValueEF(index);
        ccValueEF[at(index)]->selectAll();
        return false;
    case FieldKey::PassOn: return false;
    case FieldKey::Swallow: return true;
    }
    return true;
}

bool mainWND::epValueEF_KeyDown(int index, QKeyEvent* event)
{
    switch (classify(event)) {
    case FieldKey::Apply:
        handleEPValueEF(index);
        epValueEF[at(index)]->selectAll();
        return false;
    case FieldKey::PassOn: return false;
    case FieldKey::Swallow: return true;
    }
    return true;
}

void mainWND::ccValueEF_LostFocus(int index) { handleCCValueEF(index); }
void mainWND::epValueEF_LostFocus(int index) { handleEPValueEF(index); }

void mainWND::handleCCValueEF(int index)
{
    if (ccEditFieldChange && editorMayWrite()) {
        QLineEdit* field = ccValueEF[at(index)];
        const ValueFields::CcApply apply = ValueFields::applyCcValue(field->text());
        if (apply.fieldText)
            field->setText(*apply.fieldText);
        togControlChangeValue(index, apply.value);
        showPresetData();
    }
    ccEditFieldChange = false;
}

void mainWND::handleEPValueEF(int index)
{
    if (epEditFieldChange && editorMayWrite() && index >= 0 && index < 4) {
        QLineEdit* field = epValueEF[at(index)];
        QLineEdit* partner = epValueEF[at(index % 2 == 0 ? index + 1 : index - 1)];
        // Every apply that gets here marks the document, whether or not the value is taken.
        GLOBAL_VARS::gSetWindowModified(this, true);
        if (const auto store = ValueFields::applyPedalValue(index, field->text(), partner->text()))
            togExpressPedalChange(index, *store);
        // The fields show the record again: a value above 127 shows as the 127 stored, and a
        // refused one gives way to what the preset holds.
        showPresetData();
    }
    epEditFieldChange = false;
}

// ---- Drag highlight

void mainWND::showDragHighlight(QWidget* popup)
{
    // The 66 x 24 frame surrounds the 62 x 20 popup: 2 pixels left and right, 3 above, 1 below.
    const QPoint at = layout::windowOrigin(popup);
    dragCanvas->move(at.x() - 2, at.y() - 3);
    dragCanvas->raise();
}

void mainWND::parkDragHighlight() { dragCanvas->move(dragCanvas->x(), -100); }

bool mainWND::pcPU_DragEnter(int index, QDragEnterEvent* event)
{
    if (!referenceDragAccepted(event->mimeData(), QStringLiteral("BWPC")))
        return false;
    showDragHighlight(pcPU[at(index)]);
    event->acceptProposedAction();
    return true;
}

bool mainWND::ccPU_DragEnter(int index, QDragEnterEvent* event)
{
    if (!referenceDragAccepted(event->mimeData(), QStringLiteral("BWCC")))
        return false;
    showDragHighlight(ccPU[at(index)]);
    event->acceptProposedAction();
    return true;
}

bool mainWND::epPU_DragEnter(int index, QDragEnterEvent* event)
{
    if (!referenceDragAccepted(event->mimeData(), QStringLiteral("BWCC")))
        return false;
    showDragHighlight(epPU[at(index)]);
    event->acceptProposedAction();
    return true;
}

bool mainWND::midiNumberPU_DragEnter(QDragEnterEvent* event)
{
    if (!referenceDragAccepted(event->mimeData(), QStringLiteral("BWNT")))
        return false;
    showDragHighlight(midiNumberPU);
    event->acceptProposedAction();
    return true;
}

void mainWND::pcPU_DragExit(int) { parkDragHighlight(); }
void mainWND::ccPU_DragExit(int) { parkDragHighlight(); }
void mainWND::epPU_DragExit(int) { parkDragHighlight(); }
void mainWND::midiNumberPU_DragExit() { parkDragHighlight(); }
