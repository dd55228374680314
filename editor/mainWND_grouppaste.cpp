// mainWND's group copy and paste: the contextual menu of the editor's four group boxes,
// a one-record clipboard, and pastes of a whole group or one element of it.

#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "editor/GroupClipboard.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QCursor>
#include <QMouseEvent>

bool mainWND::footBoardGB_MouseDown(int index, QMouseEvent* event)
{
    // The contextual click; the boxes from "Switch" on have no menu.
    if (!event || event->button() != Qt::RightButton || index < 0 || index >= GroupClipboard::kGroups)
        return false;
    buildFloorBoardGBCMM(index);
    return true;
}

void mainWND::buildFloorBoardGBCMM(int group)
{
    const QStringList items = GroupClipboard::menuItems(group, copyOffSet, copyLength);
    copyFromTo = group;
    const QString choice = UI::instance().popupMenu(this, items, QCursor::pos());
    if (!choice.isEmpty())
        CMFloorBoardAction(choice);
}

void mainWND::CMFloorBoardAction(const QString& choice)
{
    // After bank up or down no preset is current: there is no record to copy or paste into.
    if (!hasCurrentPreset())
        return;
    const auto record = PresetRecord::record(presetNumber);
    GroupClipboard::Clipboard clipboard{copyBuffer, copyOffSet, copyLength};
    if (choice == QLatin1String("Copy")) {
        GroupClipboard::copy(clipboard, copyFromTo, record);
        copyBuffer = clipboard.buffer;
        copyOffSet = clipboard.offset;
        copyLength = clipboard.length;
        return;
    }
    if (!GroupClipboard::paste(clipboard, copyFromTo, choice, record))
        return;
    // A paste changes the preset like any edit, so Save and the question at closing know it.
    GLOBAL_VARS::gSetWindowModified(this, true);
    showPresetData();
}
