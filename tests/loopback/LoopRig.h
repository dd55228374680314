#pragma once
// The real main window on the virtual network with a loopback cable as its only port.

#include "app/MenuBar1.h"
#include "loopback/loopbackWND.h"
#include "tests/support/VornHarness.h"

#include <QAction>
#include <functional>
#include <gtest/gtest.h>

struct LoopRig {
    VirtualLoopback* cable = nullptr;
    VornHarness h{VornHarness::Options{false, [this](VirtualMidiService& net) {
                                           cable = &net.addLoopback(QStringLiteral("Loop"),
                                                                    QStringLiteral("Interface"));
                                       }}};
    mainWND* w = h.open();

    // Plays a message into the window's input, as the interface would.
    void arrives(const std::vector<std::uint8_t>& message) { h.net->deliver(cable->source(), {{0, message}}); }

    // Opens the window from the menu, runs `use` on it while it is open, then closes it.
    void withWindow(const std::function<void(loopbackWND&)>& use)
    {
        h.ui.dialogAnswers.push_back([use](QDialog* d) {
            auto* lw = qobject_cast<loopbackWND*>(d);
            EXPECT_NE(lw, nullptr);
            if (lw)
                use(*lw);
            return 0;
        });
        w->Event_EnableMenuItems();
        QAction* item = w->menuBar1->item(QStringLiteral("HelpLoopBackTest"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_TRUE(h.ui.dialogAnswers.empty()) << "the window was shown";
    }
};
