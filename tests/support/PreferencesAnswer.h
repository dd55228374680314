#pragma once
// Answers the next Preferences dialog: `change` touches the dialog (or the world), then OK.

#include "app/prefsWND.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <functional>
#include <gtest/gtest.h>

inline void preferencesOk(VornHarness& h, std::function<void(prefsWND&)> change)
{
    h.ui.dialogAnswers.push_back(answerAs<prefsWND>([change = std::move(change)](prefsWND* p) {
        change(*p);
        p->buttonPressed = QStringLiteral("OK");
        return 1;
    }));
    h.w->_FilePreferences_Action();
}

inline void nextDeviceNumber(prefsWND& p) { p.midiCHPU->setCurrentIndex((p.midiCHPU->currentIndex() + 1) % 16); }
