// The action and cancel button pair: captions and roles applied when it opens, its events,
// Return and Esc.

#include "update/OKCancelControl.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

TEST(OKCancelControl, OpensWithTheHostsCaptionsAndAnEnabledActionButton)
{
    struct Case {
        const char* what;
        std::function<void(OKCancelControl&)> open; // the host's handler of Open
        const char* action;
    } cases[] = {
        {"a host without a handler", nullptr, "OK"},
        {"a host that names the action", [](OKCancelControl& p) { p.ActionButtonText = QStringLiteral("Download"); },
         "Download"},
        {"a host that disables the action", [](OKCancelControl& p) { p.setActionButtonEnabled(false); }, "OK"},
    };
    for (const Case& c : cases) {
        OKCancelControl pair;
        pair.setActionButtonEnabled(false); // as a host's layout may give it
        EXPECT_EQ(pair.LeftButton->text(), QStringLiteral("&OK")) << c.what;
        EXPECT_EQ(pair.RightButton->text(), QStringLiteral("&Cancel")) << c.what;
        if (c.open)
            QObject::connect(&pair, &OKCancelControl::Open, &pair, [&] { c.open(pair); });
        pair.Event_Open();
        EXPECT_EQ(pair.LeftButton->text(), QStringLiteral("Cancel")) << c.what;
        EXPECT_EQ(pair.RightButton->text(), QLatin1String(c.action)) << c.what;
        EXPECT_TRUE(pair.ActionButtonEnabled()) << c.what;
        EXPECT_TRUE(pair.RightButton->isDefault()) << c.what;
        EXPECT_FALSE(pair.LeftButton->isDefault()) << c.what;
        // Captions are taken only when the pair opens, and it opens once.
        pair.ActionButtonText = QStringLiteral("Later");
        pair.CancelButtonText = QStringLiteral("Never");
        pair.Event_Open();
        EXPECT_EQ(pair.RightButton->text(), QLatin1String(c.action)) << c.what;
        EXPECT_EQ(pair.LeftButton->text(), QStringLiteral("Cancel")) << c.what;
    }
}

TEST(OKCancelControl, ButtonsAndKeysRaiseTheirEvents)
{
    QDialog host;
    host.resize(240, 80);
    auto* pair = new OKCancelControl(&host);
    QSignalSpy ok(pair, &OKCancelControl::OKAction);
    QSignalSpy cancel(pair, &OKCancelControl::CancelAction);
    // Nobody handles the events yet: pressing does nothing else.
    pair->Event_Open();
    pair->RightButton->click();
    pair->LeftButton->click();
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(cancel.count(), 1);

    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QTest::keyClick(&host, Qt::Key_Return);
    EXPECT_EQ(ok.count(), 2);
    QTest::keyClick(&host, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(ok.count(), 3);
    pair->setActionButtonEnabled(false);
    QTest::keyClick(&host, Qt::Key_Return);
    pair->RightButton->click();
    EXPECT_EQ(ok.count(), 3) << "a disabled action button takes no press";
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 2);
    // Esc is the pair's: the host decides in its handler whether to close.
    EXPECT_TRUE(host.isVisible());
}
