// What the menus call of subsystems that are still to come: FCB-Bits, the reference-list
// builders and tap tempo.
// Each tells the user that the feature is not available yet rather than pretend; when a
// subsystem arrives, its file takes over the definition from here.

#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

namespace {
void notAvailable(QWidget* parent, const QString& feature)
{
    UI::message(parent, feature + QStringLiteral(" is not available in this version of Vorn yet."));
}
} // namespace

void mainWND::fcbBitImport() { notAvailable(this, QStringLiteral("Importing FCB-Bits")); }

void mainWND::fcbBitExport() { notAvailable(this, QStringLiteral("Exporting FCB-Bits")); }

// ---------------------------------------------------------------- reference lists, tap tempo

void mainWND::buildPresetListVAMP() { notAvailable(this, QStringLiteral("Creating a V-AMP preset list")); }

void mainWND::buildPresetListPODxt() { notAvailable(this, QStringLiteral("Creating a PODxt preset list")); }

void mainWND::handleTapWindow() { notAvailable(this, QStringLiteral("Setting a tap tempo")); }
