// What the menus call of subsystems that are still to come: the reference-list builders.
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

// ---------------------------------------------------------------- reference lists

void mainWND::buildPresetListVAMP() { notAvailable(this, QStringLiteral("Creating a V-AMP preset list")); }

void mainWND::buildPresetListPODxt() { notAvailable(this, QStringLiteral("Creating a PODxt preset list")); }
