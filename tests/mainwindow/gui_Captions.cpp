// Every caption of the main window, the Preferences and the About box reads whole with the
// fonts the install step installs: the text fits the room its control gives it.

#include "app/prefsWND.h"
#include "app/splashWND.h"
#include "tests/support/VornHarness.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Tight {
    QString control;
    QString text;
    int needed;
    int room;
};

// The widest line of a text in the control's own font.
int textWidth(const QWidget* w, const QString& text)
{
    const QFontMetrics fm(w->font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Room for the text: a label's contents, a check or radio box less its indicator, a push
// button less the style's margins, a group box's frame less its title margins.
std::vector<Tight> clipped(QWidget* top)
{
    std::vector<Tight> found;
    auto check = [&found](QWidget* w, const QString& text, int room) {
        if (text.isEmpty())
            return;
        const int needed = textWidth(w, text);
        if (needed > room)
            found.push_back({w->objectName(), text, needed, room});
    };
    for (auto* l : top->findChildren<QLabel*>()) {
        if (l->wordWrap() || !l->pixmap().isNull())
            continue;
        check(l, l->text(), l->contentsRect().width() - 2 * l->margin() - l->indent());
    }
    for (auto* b : top->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty())
            continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        int room = b->width();
        if (auto* push = qobject_cast<QPushButton*>(b)) {
            QStyleOptionButton pushOpt;
            pushOpt.initFrom(push);
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &pushOpt, push).width();
        }
        int indicator = 0;
        if (qobject_cast<QCheckBox*>(b))
            indicator = b->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b)
                        + b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
        else if (qobject_cast<QRadioButton*>(b))
            indicator = b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, b)
                        + b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, b);
        check(b, b->text(), room - indicator);
    }
    for (auto* g : top->findChildren<QGroupBox*>())
        check(g, g->title(), g->width() - 12);
    return found;
}

std::string describe(const std::vector<Tight>& found)
{
    std::string out;
    for (const Tight& t : found)
        out += t.control.toStdString() + " \"" + t.text.toStdString() + "\" needs " + std::to_string(t.needed)
               + " px, has " + std::to_string(t.room) + "\n";
    return out;
}

} // namespace

TEST(Captions, ReadWholeInTheMainWindowThePreferencesAndTheAboutBox)
{
    VornHarness h;
    auto* w = h.open();
    // Longest texts the window shows while working.
    w->PagePanel2->setCurrentIndex(1);
    const auto main = clipped(w);
    EXPECT_TRUE(main.empty()) << describe(main);

    prefsWND prefs(w);
    const auto preferences = clipped(&prefs);
    EXPECT_TRUE(preferences.empty()) << describe(preferences);

    splashWND about(w);
    const auto box = clipped(&about);
    EXPECT_TRUE(box.empty()) << describe(box);
}

TEST(Captions, TheTightestOnesFit)
{
    // The captions that clipped on a machine with only the default face.
    VornHarness h;
    auto* w = h.open();
    struct Case {
        const char* control;
        const char* text;
    } cases[] = {
        {"StaticText1(20)", "SYSEX Block Send:"},
        {"StaticText1(21)", "SYSEX Single Byte:"},
        {"noteBTN", "Note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto* control = w->findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(control, nullptr);
        int room = control->contentsRect().width();
        if (auto* push = qobject_cast<QPushButton*>(control)) {
            QStyleOptionButton opt;
            opt.initFrom(push);
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push).width();
        }
        EXPECT_LE(textWidth(control, QLatin1String(c.text)), room);
    }
}
