// The editor panel through the real main window: showing a preset, every control writing
// its own bits of the current record, the value fields' rules, and no writes while no
// preset is current.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Presets lie end to end as 16-byte records in gFCB, so preset 57 byte 6 is index 918. The
// returned reference writes straight into the document, without going through the editor.
std::uint8_t& byteOf(int preset, int k) { return GLOBAL_VARS::gFCB[static_cast<std::size_t>(preset * 16 + k)]; }

// Focus changes sent straight to the field, as the window system would on a click elsewhere.
void focusIn(QWidget* field)
{
    // sendEvent delivers the event at once, so the field's focus handling has run before this
    // returns, whether or not the window really has focus.
    QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(field, &e);
}
void focusOut(QWidget* field)
{
    QFocusEvent e(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(field, &e);
}

// Types into a field as a user would: focus in (which selects the text), keys, then Return.
void typeInto(QLineEdit* field, const QString& keys, bool thenReturn = true)
{
    // selectAll makes sure the typed keys replace the old text even if the focus handling did not
    // select it. Without Return the text is applied only when the field loses focus.
    focusIn(field);
    field->selectAll();
    QTest::keyClicks(field, keys);
    if (thenReturn)
        QTest::keyClick(field, Qt::Key_Return);
}

// A known record: PC1 off 5, PC2 on 0, PC3 on 127, PC4 off 1, PC5 on 64; CC1 on 7 value 64
// switch on; CC2 off 10 value 1; pedal A on 11 range 0x85..120; pedal B off 12 range 3..100;
// note on 60.
constexpr std::array<std::uint8_t, 16> kKnown = {0x85, 0x00, 0x7F, 0x81, 0x40, 0x07, 0xC0, 0x8A,
                                                 0x01, 0x0B, 0x85, 0x78, 0x8C, 0x03, 0x64, 0x3C};

// gtest builds a new fixture for every test, so each test opens its own harness and main window.
// The harness is created without FCB data.
struct Editor : testing::Test {
    VornHarness h{{.withFcb = false, .prepare = {}}};
    mainWND* w = h.open();

    void show(int preset) { h.showPreset(preset); }
};

} // namespace

TEST_F(Editor, ShowingAPresetSetsEveryControl)
{
    // kKnown decodes as shown in the comment above it. Switch 1 has its latch flag on and switch 2
    // has it off, so only latchArrow[0] should be visible.
    setPresetRecord(23, kKnown);
    GLOBAL_VARS::gSw1Latch = true;
    GLOBAL_VARS::gSw2Latch = false;
    show(23);
    const std::array<bool, 5> pcOn{false, true, true, false, true};
    const std::array<int, 5> pcRow{5, 0, 127, 1, 64};
    // An element is on when bit 7 of its byte is clear. pcRow holds the stored program number,
    // which is also the popup index.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(w->pcCB[i]->isChecked(), pcOn[i]) << i;
        EXPECT_EQ(w->pcPU[i]->currentIndex(), pcRow[i]) << i;
        EXPECT_EQ(w->pcPU[i]->isEnabled(), pcOn[i]) << i;
    }
    EXPECT_EQ(w->pcPU[0]->currentText(), QStringLiteral("6")) << "programs shown from 1";
    EXPECT_TRUE(w->ccCB[0]->isChecked());
    EXPECT_FALSE(w->ccCB[1]->isChecked());
    EXPECT_EQ(w->ccPU[0]->currentIndex(), 7);
    EXPECT_EQ(w->ccPU[1]->currentIndex(), 10);
    EXPECT_EQ(w->ccValueEF[0]->text(), QStringLiteral("64"));
    EXPECT_EQ(w->ccValueEF[1]->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->relayCB[0]->isChecked());
    EXPECT_FALSE(w->relayCB[1]->isChecked());
    EXPECT_TRUE(w->relayCB[1]->isEnabled()) << "a switch box stays usable";
    EXPECT_FALSE(w->latchArrow[0]->isHidden());
    EXPECT_TRUE(w->latchArrow[1]->isHidden());
    EXPECT_TRUE(w->epCC[0]->isChecked());
    EXPECT_FALSE(w->epCC[1]->isChecked());
    EXPECT_EQ(w->epPU[0]->currentIndex(), 11);
    EXPECT_EQ(w->epPU[1]->currentIndex(), 12);
    // Byte 10 (0x85) is shown whole as 133, not masked to 5, while the other limits are plain 120,
    // 3 and 100.
    const std::array<const char*, 4> limits{"133", "120", "3", "100"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(w->epValueEF[i]->text(), QString::fromLatin1(limits[i])) << i;
    // Pedal B's slider takes B's limits 3..100 even though B is off.
    EXPECT_EQ(w->expressSlider[1]->minimum(), 3);
    EXPECT_EQ(w->expressSlider[1]->maximum(), 100);
    EXPECT_TRUE(w->noteCCCB->isChecked());
    EXPECT_EQ(w->notePU->currentText(), QStringLiteral("C3"));
    EXPECT_EQ(w->midiNumberPU->currentText(), QStringLiteral("60"));
    // Only the enabled value field keeps the white base. CC2 is off, so its field and the pedal B
    // minimum are disabled and use the grey B3B3B3 base.
    EXPECT_TRUE(w->ccValueEF[0]->isEnabled());
    EXPECT_FALSE(w->ccValueEF[1]->isEnabled());
    EXPECT_EQ(w->ccValueEF[1]->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xB3, 0xB3, 0xB3));
    EXPECT_EQ(w->ccValueEF[0]->palette().color(QPalette::Active, QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_FALSE(w->epValueEF[2]->isEnabled());
    // The matrix row is marked and selected; nothing was written.
    EXPECT_EQ(cellAt(w->matrixLB, 23, 0)->text(), QStringLiteral("\u202202-4"));
    EXPECT_TRUE(w->matrixLB->selectionModel()->isRowSelected(23, {}));
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    const auto before = GLOBAL_VARS::gFCB;
    // A second fill from the same record must not write anything back through the control
    // handlers.
    w->showPresetData();
    EXPECT_EQ(GLOBAL_VARS::gFCB, before) << "showing twice changes nothing";
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}

TEST_F(Editor, GreyFieldsShowGreyInTheFusionStyle)
{
    setPresetRecord(4, kKnown);
    show(4);
    // CC2 is off: its value field is disabled and must look grey, CC1's white.
    QImage off = w->ccValueEF[1]->grab().toImage();
    QImage on = w->ccValueEF[0]->grab().toImage();
    ASSERT_FALSE(off.isNull());
    ASSERT_FALSE(on.isNull());
    EXPECT_EQ(QColor(off.pixel(4, off.height() / 2)), QColor(0xB3, 0xB3, 0xB3));
    EXPECT_EQ(QColor(on.pixel(4, on.height() / 2)), QColor(0xFF, 0xFF, 0xFF));
}

TEST_F(Editor, EachControlWritesOnlyItsBits)
{
    struct Case {
        const char* what;
        std::function<void(mainWND*)> act;
        int byte;
        std::uint8_t before, after;
    };
    // Worked cases: 0x85 with index 10 gives 0x8A, because bit 7 stays and the low bits become 10.
    // 99 is 0x63, so the CC popup gives 0xE3. "300" is clamped to 127 and keeps switch 2's bit,
    // giving 0xFF. Pedal limits are written as whole bytes, so 20 and 90 are stored plainly.
    const std::vector<Case> cases = {
        {"pc popup keeps the off flag", [](mainWND* w) { w->pcPU[2]->setCurrentIndex(10); }, 2, 0x85, 0x8A},
        {"pc box on", [](mainWND* w) { w->pcCB[0]->setChecked(true); }, 0, 0x85, 0x05},
        {"pc box off", [](mainWND* w) { w->pcCB[4]->setChecked(false); }, 4, 0x05, 0x85},
        {"cc box off", [](mainWND* w) { w->ccCB[1]->setChecked(false); }, 7, 0x0A, 0x8A},
        {"cc popup", [](mainWND* w) { w->ccPU[0]->setCurrentIndex(99); }, 5, 0x87, 0xE3},
        {"switch 1 on keeps the value", [](mainWND* w) { w->relayCB[0]->setChecked(true); }, 6, 0x40, 0xC0},
        {"switch 2 off keeps the value", [](mainWND* w) { w->relayCB[1]->setChecked(false); }, 8, 0xFF, 0x7F},
        {"cc value keeps the switch", [](mainWND* w) { typeInto(w->ccValueEF[0], QStringLiteral("5")); }, 6, 0xC0, 0x85},
        {"cc value above 127", [](mainWND* w) { typeInto(w->ccValueEF[1], QStringLiteral("300")); }, 8, 0x81, 0xFF},
        {"pedal box on", [](mainWND* w) { w->epCC[1]->setChecked(true); }, 12, 0x8C, 0x0C},
        {"pedal popup", [](mainWND* w) { w->epPU[0]->setCurrentIndex(1); }, 9, 0x8B, 0x81},
        {"pedal minimum", [](mainWND* w) { typeInto(w->epValueEF[0], QStringLiteral("20")); }, 10, 0x00, 20},
        {"pedal maximum", [](mainWND* w) { typeInto(w->epValueEF[3], QStringLiteral("90")); }, 14, 0x7F, 90},
        {"note box off keeps the note", [](mainWND* w) { w->noteCCCB->setChecked(false); }, 15, 0x3C, 0xBC},
        {"note name keeps the off flag", [](mainWND* w) { w->notePU->setCurrentIndex(61); }, 15, 0xBC, 0xBD},
        {"note number", [](mainWND* w) { w->midiNumberPU->setCurrentIndex(0); }, 15, 0x3C, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Control changes and pedals on, so their fields take typing.
        setPresetRecord(57, {0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x7F, 0x80});
        byteOf(57, c.byte) = c.before;
        const auto untouched = GLOBAL_VARS::gFCB;
        show(57);
        c.act(w);
        EXPECT_EQ(int(byteOf(57, c.byte)), int(c.after));
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
        // All 1600 bytes (100 presets of 16) are compared, so a control that touched any other
        // byte, in this preset or another, fails here.
        for (int k = 0; k < 1600; ++k) {
            if (k != 57 * 16 + c.byte) {
                ASSERT_EQ(GLOBAL_VARS::gFCB[std::size_t(k)], untouched[std::size_t(k)]) << "byte " << k;
            }
        }
        // The matrix row shows the change at once.
        ASSERT_NE(w->matrixLB->item(57, 18), nullptr);
        // The UserRole flag of matrix columns 18 and 1 must match the note and PC1 on-states after
        // each change, showing the row is redrawn at once.
        EXPECT_EQ(cellAt(w->matrixLB, 57, 18)->data(Qt::UserRole).toBool(), !(byteOf(57, 15) & 0x80));
        EXPECT_EQ(cellAt(w->matrixLB, 57, 1)->data(Qt::UserRole).toBool(), !(byteOf(57, 0) & 0x80));
    }
    // The note popups stand on the same row after either was chosen.
    EXPECT_EQ(w->notePU->currentIndex(), w->midiNumberPU->currentIndex());
}

TEST_F(Editor, FillingWritesNothing)
{
    setPresetRecord(8, kKnown);
    show(8);
    const auto before = GLOBAL_VARS::gFCB;
    // With masterBypass set, changes made from code, including a direct call to the value handler,
    // must leave gFCB and gMadeChanges as they were.
    w->masterBypass = true;
    w->pcPU[2]->setCurrentIndex(10);
    w->pcCB[0]->setChecked(true);
    w->ccValueEF[0]->setText(QStringLiteral("3"));
    w->handleCCValueEF(0);
    w->masterBypass = false;
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}

TEST_F(Editor, PedalLimitsKeepTheirOrder)
{
    struct {
        int field;
        const char* typed;
        std::array<std::uint8_t, 4> before; // A min, A max, B min, B max
        std::array<std::uint8_t, 4> after;
        const char* shown;
    } cases[] = {
        {0, "100", {0, 100, 0, 127}, {0, 100, 0, 127}, "0"},      // equal is refused
        {1, "200", {0, 100, 0, 127}, {0, 127, 0, 127}, "127"},
        {0, "200", {0, 127, 0, 127}, {0, 127, 0, 127}, "0"},
        {3, "20", {0, 127, 50, 127}, {0, 127, 50, 127}, "127"},   // refused: byte 14 keeps its value
        // Above 127 reads 127; refused, the field goes back to what the preset holds.
        {0, "200", {50, 127, 0, 127}, {50, 127, 0, 127}, "50"},
        {1, "200", {127, 100, 0, 127}, {127, 100, 0, 127}, "100"},
        {2, "200", {0, 127, 50, 60}, {0, 127, 50, 60}, "50"},
        {2, "49", {0, 127, 50, 60}, {0, 127, 49, 60}, "49"},
    };
    // The rules in these cases: the minimum must stay strictly below the maximum, and typed values
    // above 127 read as 127. A refused entry leaves the byte as it was and puts the stored value
    // back in the field. For example, 200 for A minimum becomes 127, which equals the maximum, so
    // it is refused and the field shows 0 again.
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " typed " << c.typed);
        for (int k = 0; k < 4; ++k)
            byteOf(31, PresetRecord::pedalLimitByte(k)) = c.before[std::size_t(k)];
        // Bit 7 clear in bytes 9 and 12 turns both pedals on with controller 1, so their limit
        // fields accept typing.
        byteOf(31, 9) = 0x01;
        byteOf(31, 12) = 0x01;
        show(31);
        typeInto(w->epValueEF[std::size_t(c.field)], QString::fromLatin1(c.typed));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(byteOf(31, PresetRecord::pedalLimitByte(k)), c.after[std::size_t(k)]) << k;
        EXPECT_EQ(w->epValueEF[std::size_t(c.field)]->text(), QString::fromLatin1(c.shown));
        // Refused cases are expected to mark the document as well as accepted ones.
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges) << "every apply marks the document";
    }
    // The last case leaves pedal B at 49..60, and its slider follows that range.
    EXPECT_EQ(w->expressSlider[1]->minimum(), 49);
    EXPECT_EQ(w->expressSlider[1]->maximum(), 60);
}

TEST_F(Editor, FieldKeysAndFocusWithoutTyping)
{
    setPresetRecord(12, kKnown);
    show(12);
    QLineEdit* field = w->ccValueEF[0];
    focusIn(field);
    EXPECT_EQ(field->selectedText(), QStringLiteral("64"));
    field->setCursorPosition(2);
    // None of these keys changes the text: letters, signs and the period are filtered, and Escape
    // and Space leave the value as it is.
    for (auto key : {Qt::Key_A, Qt::Key_Minus, Qt::Key_Period, Qt::Key_Plus, Qt::Key_Escape, Qt::Key_Space})
        QTest::keyClick(field, key);
    EXPECT_EQ(field->text(), QStringLiteral("64")) << "only digits are typed into a value field";
    focusOut(field);
    QLineEdit* pedal = w->epValueEF[0];
    focusIn(pedal);
    focusOut(pedal);
    EXPECT_EQ(GLOBAL_VARS::gMadeChanges, false) << "focus in and out without typing stores nothing";
    // Return with untouched text stores nothing, so byte 6 keeps switch 1 and value 64 (0xC0).
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(byteOf(12, 6), 0xC0);

    // Typed digits are applied when the field loses the focus.
    typeInto(field, QStringLiteral("12"), false);
    EXPECT_EQ(byteOf(12, 6), 0xC0);
    focusOut(field);
    EXPECT_EQ(byteOf(12, 6), 0x80 | 12);
}

TEST_F(Editor, EditingKeysWorkInTheValueFields)
{
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const Qt::KeyboardModifiers none;
    struct {
        const char* what;
        bool pedal; // control-change value 1 ("64", byte 6) or pedal B maximum ("100", byte 14)
        Keys keys;  // after the focus has selected the whole text
        const char* text;
    } cases[] = {
        {"Backspace over the selection", false, {{Qt::Key_Backspace, none}}, ""},
        {"End, Backspace", false, {{Qt::Key_End, none}, {Qt::Key_Backspace, none}}, "6"},
        {"Home, Delete", false, {{Qt::Key_Home, none}, {Qt::Key_Delete, none}}, "4"},
        {"End, Left, Backspace", false, {{Qt::Key_End, none}, {Qt::Key_Left, none}, {Qt::Key_Backspace, none}}, "4"},
        {"Home, Right, Delete", false, {{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}, "6"},
        {"Shift-Right selects", false, {{Qt::Key_Home, none}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_9, none}},
         "94"},
        {"Shift-Home selects", false, {{Qt::Key_End, none}, {Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_7, none}}, "7"},
        {"Ctrl-A selects all", false, {{Qt::Key_End, none}, {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_5, none}}, "5"},
        {"pedal field, End, Backspace", true, {{Qt::Key_End, none}, {Qt::Key_Backspace, none}}, "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setPresetRecord(12, kKnown);
        // Clearing bit 7 turns pedal B on, so its maximum field, which holds 100, accepts keys.
        byteOf(12, 12) = 0x0C; // pedal B on, so its fields take keys
        show(12);
        // The flag is cleared before each case so that the check below sees only this case's
        // apply.
        GLOBAL_VARS::gMadeChanges = false;
        QLineEdit* field = c.pedal ? w->epValueEF[3] : w->ccValueEF[0];
        focusIn(field);
        field->selectAll();
        for (const auto& [key, held] : c.keys)
            QTest::keyClick(field, key, held);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.text));
        // The edited text is applied as typed digits are.
        QTest::keyClick(field, Qt::Key_Return);
        const int value = QString::fromLatin1(c.text).toInt();
        // The CC value keeps switch 1's bit, so "6" is stored as 0x86. An empty field converts to
        // 0 and is stored as 0x80. The pedal B maximum "10" is stored as the plain byte 10, still
        // above the minimum of 3.
        EXPECT_EQ(int(byteOf(12, c.pedal ? 14 : 6)), c.pedal ? value : 0x80 | value);
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
        focusOut(field);
    }
}

TEST_F(Editor, PastedNegativeOrFractionalValuesStayInRange)
{
    struct {
        int field; // 0-1 control-change value, 2-5 pedal fields 0-3
        const char* text;
        int byte;
        std::uint8_t expected;
    } cases[] = {{0, "-5", 6, 0x80}, {1, "12.9", 8, 0x0C}, {0, "-200", 6, 0x80}, {3, "-1", 11, 0x7F},
                 {2, "7.5", 10, 7}, {5, "-3", 14, 100}};
    // setText skips the digit filter, so the handlers see signs and fractions. Negative values
    // read as 0 and fractions are cut, not rounded: "12.9" gives 12 and "7.5" gives 7. "-1" for A
    // maximum becomes 0, equal to the minimum, so it is refused and 0x7F stays. "-3" for B maximum
    // falls below 3, so 100 stays.
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        setPresetRecord(40, kKnown);
        // Switch 1 is on and switch 2 is off, and pedal A's range is 0..127. This makes the switch
        // bit and the limit comparisons above predictable.
        byteOf(40, 6) = 0xC0;
        byteOf(40, 8) = 0x01;
        byteOf(40, 10) = 0;
        byteOf(40, 11) = 0x7F;
        show(40);
        // As a paste or a drop does: the text set from code, then applied.
        if (c.field < 2) {
            w->ccValueEF[std::size_t(c.field)]->setText(QString::fromLatin1(c.text));
            w->handleCCValueEF(c.field);
        } else {
            w->epValueEF[std::size_t(c.field - 2)]->setText(QString::fromLatin1(c.text));
            w->handleEPValueEF(c.field - 2);
        }
        EXPECT_EQ(int(byteOf(40, c.byte)), int(c.expected));
    }
}

TEST_F(Editor, NoCurrentPresetWritesNothing)
{
    setPresetRecord(10, kKnown);
    setPresetRecord(20, kKnown);
    show(5);
    // Moving to another bank leaves no preset current, so every change below has no record to go
    // to.
    w->footButtonUP_Action(); // bank 1, no preset current
    ASSERT_FALSE(w->hasCurrentPreset());
    const auto before = GLOBAL_VARS::gFCB;
    GLOBAL_VARS::gMadeChanges = false;
    w->pcPU[1]->setCurrentIndex(9);
    w->pcCB[1]->setChecked(true);
    w->ccCB[0]->setChecked(true);
    w->ccPU[1]->setCurrentIndex(3);
    w->relayCB[1]->setChecked(true);
    w->epCC[0]->setChecked(true);
    w->epPU[1]->setCurrentIndex(4);
    w->noteCCCB->setChecked(true);
    w->notePU->setCurrentIndex(70);
    w->midiNumberPU->setCurrentIndex(71);
    typeInto(w->ccValueEF[0], QStringLiteral("9"));
    typeInto(w->epValueEF[1], QStringLiteral("9"));
    // Filling again with no current preset puts every control back to its cleared state, undoing
    // what was set from code above.
    w->showPresetData();
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    // The editor stays cleared and no matrix row carries the mark.
    EXPECT_FALSE(w->pcCB[1]->isChecked());
    EXPECT_EQ(w->pcPU[1]->currentIndex(), 0);
    EXPECT_EQ(w->notePU->currentIndex(), 0);
    EXPECT_EQ(w->midiNumberPU->currentIndex(), 0);
    EXPECT_TRUE(w->ccValueEF[0]->text().isEmpty());
    // No row may carry the bullet that marks the current preset.
    for (int r = 0; r < w->matrixLB->rowCount(); ++r)
        ASSERT_FALSE(cellAt(w->matrixLB, r, 0)->text().startsWith(QChar(0x2022))) << r;
}

TEST_F(Editor, BankKeysClearEveryControl)
{
    // Every element on, both switches on, every value and limit other than the cleared one.
    const RecordBytes allOn = {0x05, 0x06, 0x07, 0x08, 0x09, 0x07, 0xC0, 0x0A,
                               0x81, 0x0B, 0x05, 0x78, 0x0C, 0x03, 0x64, 0x3C};
    // A cleared control: box unticked, popup on its first row and greyed with its box,
    // value field empty and greyed with its box; the switch boxes stay usable.
    auto box = [](QCheckBox* b) { return !b->isChecked(); };
    auto popup = [](QComboBox* p) { return p->currentIndex() == 0 && !p->isEnabled(); };
    auto field = [](QLineEdit* f) { return f->text().isEmpty() && !f->isEnabled(); };
    const struct {
        const char* what;
        std::function<bool(mainWND*)> cleared;
    } controls[] = {
        {"PC1 box", [&](mainWND* m) { return box(m->pcCB[0]); }},
        {"PC1 popup", [&](mainWND* m) { return popup(m->pcPU[0]); }},
        {"PC5 box", [&](mainWND* m) { return box(m->pcCB[4]); }},
        {"PC5 popup", [&](mainWND* m) { return popup(m->pcPU[4]); }},
        {"CC1 box", [&](mainWND* m) { return box(m->ccCB[0]); }},
        {"CC1 popup", [&](mainWND* m) { return popup(m->ccPU[0]); }},
        {"CC1 value", [&](mainWND* m) { return field(m->ccValueEF[0]); }},
        {"CC2 box", [&](mainWND* m) { return box(m->ccCB[1]); }},
        {"CC2 popup", [&](mainWND* m) { return popup(m->ccPU[1]); }},
        {"CC2 value", [&](mainWND* m) { return field(m->ccValueEF[1]); }},
        {"SW 1 box", [&](mainWND* m) { return box(m->relayCB[0]) && m->relayCB[0]->isEnabled(); }},
        {"SW 2 box", [&](mainWND* m) { return box(m->relayCB[1]) && m->relayCB[1]->isEnabled(); }},
        {"pedal A box", [&](mainWND* m) { return box(m->epCC[0]); }},
        {"pedal A controller popup", [&](mainWND* m) { return popup(m->epPU[0]); }},
        {"pedal A Min", [&](mainWND* m) { return field(m->epValueEF[0]); }},
        {"pedal A Max", [&](mainWND* m) { return field(m->epValueEF[1]); }},
        {"pedal B box", [&](mainWND* m) { return box(m->epCC[1]); }},
        {"pedal B controller popup", [&](mainWND* m) { return popup(m->epPU[1]); }},
        {"pedal B Min", [&](mainWND* m) { return field(m->epValueEF[2]); }},
        {"pedal B Max", [&](mainWND* m) { return field(m->epValueEF[3]); }},
        {"note box", [&](mainWND* m) { return box(m->noteCCCB); }},
        {"note popup", [&](mainWND* m) { return popup(m->notePU); }},
        {"note number popup", [&](mainWND* m) { return popup(m->midiNumberPU); }},
    };
    // Both bank directions must end in the same cleared state.
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "bank up" : "bank down");
        setPresetRecord(45, allOn);
        show(45);
        // These checks confirm the controls were really filled and enabled before the bank key, so
        // the clearing is what the test observes.
        ASSERT_TRUE(w->pcPU[0]->isEnabled());
        ASSERT_TRUE(w->epValueEF[3]->isEnabled());
        if (up)
            w->footButtonUP_Action();
        else
            w->footButtonDown_Action();
        ASSERT_FALSE(w->hasCurrentPreset());
        for (const auto& c : controls)
            EXPECT_TRUE(c.cleared(w)) << c.what;
        // Clearing the controls must not reach the record: preset 45 still holds allOn byte for
        // byte.
        EXPECT_EQ(presetRecord(45), allOn) << "clearing writes nothing";
    }
}

TEST_F(Editor, ValueControlsGreyWithTheirOwnBoxOnly)
{
    // Each element alone switched on: exactly its own value controls are usable.
    enum Owner { PC1, PC2, PC3, PC4, PC5, CC1, CC2, PedalA, PedalB, Note };
    const struct {
        const char* what;
        Owner owner;
        std::function<QWidget*(mainWND*)> control;
    } controls[] = {
        {"PC1 popup", PC1, [](mainWND* m) { return m->pcPU[0]; }},
        {"PC2 popup", PC2, [](mainWND* m) { return m->pcPU[1]; }},
        {"PC3 popup", PC3, [](mainWND* m) { return m->pcPU[2]; }},
        {"PC4 popup", PC4, [](mainWND* m) { return m->pcPU[3]; }},
        {"PC5 popup", PC5, [](mainWND* m) { return m->pcPU[4]; }},
        {"CC1 popup", CC1, [](mainWND* m) { return m->ccPU[0]; }},
        {"CC1 value", CC1, [](mainWND* m) { return m->ccValueEF[0]; }},
        {"CC2 popup", CC2, [](mainWND* m) { return m->ccPU[1]; }},
        {"CC2 value", CC2, [](mainWND* m) { return m->ccValueEF[1]; }},
        {"pedal A popup", PedalA, [](mainWND* m) { return m->epPU[0]; }},
        {"pedal A Min", PedalA, [](mainWND* m) { return m->epValueEF[0]; }},
        {"pedal A Max", PedalA, [](mainWND* m) { return m->epValueEF[1]; }},
        {"pedal B popup", PedalB, [](mainWND* m) { return m->epPU[1]; }},
        {"pedal B Min", PedalB, [](mainWND* m) { return m->epValueEF[2]; }},
        {"pedal B Max", PedalB, [](mainWND* m) { return m->epValueEF[3]; }},
        {"note popup", Note, [](mainWND* m) { return m->notePU; }},
        {"note number popup", Note, [](mainWND* m) { return m->midiNumberPU; }},
    };
    // The byte whose bit 7 switches each element off.
    const int flagByte[] = {0, 1, 2, 3, 4, PresetRecord::CC1Controller, PresetRecord::CC2Controller,
                            PresetRecord::PedalAController, PresetRecord::PedalBController, PresetRecord::Note};
    // Owner values run in the same order as flagByte, so flagByte[on] is the flag of the element
    // under test.
    for (int on = PC1; on <= Note; ++on) {
        SCOPED_TRACE(testing::Message() << "element " << on << " on");
        RecordBytes r = PresetRecord::kAllOff;
        // Only this one element is switched on, by clearing bit 7 of its flag byte. Every other
        // flag keeps the off bit it has in kAllOff.
        r[std::size_t(flagByte[on])] &= 0x7F;
        setPresetRecord(52, r);
        show(52);
        for (const auto& c : controls) {
            QWidget* control = c.control(w);
            EXPECT_EQ(control->isEnabled(), c.owner == on) << c.what;
            if (auto* f = qobject_cast<QLineEdit*>(control)) {
                // The owner's field keeps a white base even in the palette's Disabled group, so
                // its colours are set per field and do not simply follow the enabled state.
                EXPECT_EQ(f->palette().color(QPalette::Disabled, QPalette::Base),
                          c.owner == on ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xB3, 0xB3, 0xB3))
                    << c.what;
            }
        }
    }
}

TEST_F(Editor, NumberBasesChangeTextsOnly)
{
    struct {
        const char* kind;
        int* base;
        std::function<QComboBox*(mainWND*)> popup;
        std::function<void(mainWND*)> rebuild;
        int byte;
        int matrixColumn;
    } cases[] = {
        {"program", &GLOBAL_VARS::gPortNumberPC, [](mainWND* w) { return w->pcPU[3]; },
         [](mainWND* w) { for (int i = 0; i < 5; ++i) w->buildRangePC(i); }, 3, 4},
        {"controller", &GLOBAL_VARS::gPortNumberCC, [](mainWND* w) { return w->ccPU[1]; },
         [](mainWND* w) { w->buildRangeCC(0); w->buildRangeCC(1); }, 7, 9},
        {"pedal controller", &GLOBAL_VARS::gPortNumberEXP, [](mainWND* w) { return w->epPU[0]; },
         [](mainWND* w) { w->buildRangeEXP(0); w->buildRangeEXP(1); }, 9, 12},
    };
    // By default programs are shown from 1 while controllers and pedal controllers are shown from
    // 0.
    EXPECT_EQ(w->pcPU[0]->itemText(0), QStringLiteral("1")) << "programs from 1 by default";
    EXPECT_EQ(w->ccPU[0]->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(w->epPU[0]->itemText(0), QStringLiteral("0"));
    for (auto& c : cases) {
        for (int base : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.kind << " base " << base);
            *c.base = base;
            c.rebuild(w);
            QComboBox* popup = c.popup(w);
            // Each popup has 128 rows, and row i is shown as i plus the base.
            ASSERT_EQ(popup->count(), 128);
            EXPECT_EQ(popup->itemText(0), QString::number(base));
            EXPECT_EQ(popup->itemText(127), QString::number(127 + base));
            show(66);
            popup->setCurrentIndex(40); // shown as 40 + base
            EXPECT_EQ(popup->currentText(), QString::number(40 + base));
            // The byte keeps the row index, not the text shown, so the base never changes what is
            // stored.
            EXPECT_EQ(byteOf(66, c.byte) & 0x7F, 40);
            EXPECT_EQ(cellAt(w->matrixLB, 66, c.matrixColumn)->text(), QString::number(40 + base));
            // Changing the base again moves no byte and no row.
            const auto before = GLOBAL_VARS::gFCB;
            GLOBAL_VARS::gMadeChanges = false;
            *c.base = 1 - base;
            c.rebuild(w);
            // Rebuilding presets 0 to 99 of the matrix must keep row 66's selection and show the
            // new base: 40 plus the new base, which is 41 - base.
            w->buildDefaultMatrixList(0, 99, false);
            EXPECT_EQ(popup->currentIndex(), 40);
            EXPECT_EQ(GLOBAL_VARS::gFCB, before);
            EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
            EXPECT_EQ(cellAt(w->matrixLB, 66, c.matrixColumn)->text(), QString::number(41 - base));
            EXPECT_TRUE(w->matrixLB->selectionModel()->isRowSelected(66, {}));
        }
    }
}

TEST_F(Editor, NoteNamingChangeKeepsTheNote)
{
    byteOf(70, 15) = 60;
    show(70);
    EXPECT_EQ(w->notePU->currentText(), QStringLiteral("C3"));
    // Note range 1 names each note one octave higher, so 60 changes from C3 to C4 while byte 15
    // stays 60.
    GLOBAL_VARS::gMIDINoteRange = 1;
    w->buildRangeNotes();
    EXPECT_EQ(w->notePU->currentText(), QStringLiteral("C4"));
    EXPECT_EQ(w->midiNumberPU->currentIndex(), 60) << "refilling the names does not move the number popup";
    EXPECT_EQ(byteOf(70, 15), 60);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    // Refilling the names writes nothing past entry 127 of gMIDInotes.
    EXPECT_TRUE(GLOBAL_VARS::gMIDInotes[128].isEmpty());
}

TEST_F(Editor, ChannelPopupsWriteTheChannelBlock)
{
    GLOBAL_VARS::gMadeChanges = false;
    // Row 15 of channel popup 9 is stored as 15 in gFCBGlobal[9].
    w->fcbMIDIChannel[9]->setCurrentIndex(15);
    EXPECT_EQ(GLOBAL_VARS::gFCBGlobal[9], 15);
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges) << "a channel chosen by the user is a change to keep";
    GLOBAL_VARS::gMadeChanges = false;
    w->masterBypass = true;
    w->fcbMIDIChannel[3]->setCurrentIndex(4);
    w->masterBypass = false;
    // With masterBypass set, gFCBGlobal[3] keeps its earlier value of 0 instead of taking the 4
    // chosen.
    EXPECT_EQ(GLOBAL_VARS::gFCBGlobal[3], 0) << "filling from a loaded block writes nothing back";
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}

TEST_F(Editor, DragHighlightFramesThePopup)
{
    // Rows of our own reference lists: a program list and a note list.
    for (const auto& [folder, text] : {std::pair{DataFolders::kPresetReference, QByteArray("1,One\n")},
                                       std::pair{DataFolders::kControlSurfaceReference, QByteArray("60,C\n")}}) {
        // Two one-row lists are written to our reference folders. The first entry of refFilePU is
        // then taken as the program list and the last entry as the note list.
        QDir().mkpath(DataFolders::folder(folder));
        writeFile(DataFolders::folder(folder) + QStringLiteral("/List"), text);
    }
    w->buildRefFilePU();
    w->refFilePU->setCurrentIndex(0);
    w->handleRefFileChange();
    QDrag programDrag(w->referenceLB);
    // The drag's data comes from row 0 of the program list. pcPU_DragEnter accepts it and frames
    // PC1's popup with the canvas.
    ASSERT_TRUE(w->referenceLB_DragRow(&programDrag, 0));
    QDragEnterEvent over(QPoint(5, 5), Qt::CopyAction, programDrag.mimeData(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(w->pcPU_DragEnter(0, &over));
    EXPECT_EQ(w->dragCanvas->pos(), QPoint(51, 345));
    // Leaving the popup hides the frame by moving the canvas to y -100.
    w->pcPU_DragExit(0);
    EXPECT_EQ(w->dragCanvas->y(), -100);

    // The same type from another program carries no mark of ours.
    QMimeData foreign;
    // The format name alone is not enough: data without our mark must be refused and must not show
    // the frame.
    foreign.setData(QStringLiteral("BWPC"), "1");
    QDragEnterEvent stranger(QPoint(5, 5), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(w->pcPU_DragEnter(0, &stranger));
    EXPECT_EQ(w->dragCanvas->y(), -100);

    w->refFilePU->setCurrentIndex(w->refFilePU->count() - 1);
    QDrag noteDrag(w->referenceLB);
    ASSERT_TRUE(w->referenceLB_DragRow(&noteDrag, 0));
    QDragEnterEvent wrong(QPoint(5, 5), Qt::CopyAction, noteDrag.mimeData(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(w->ccPU_DragEnter(0, &wrong)) << "control-change popups take control-change rows only";
    EXPECT_EQ(w->dragCanvas->y(), -100);
    // A note row is refused by the control-change popup but accepted by the note number popup,
    // which moves the frame to that popup.
    EXPECT_TRUE(w->midiNumberPU_DragEnter(&wrong));
    EXPECT_EQ(w->dragCanvas->pos(), QPoint(288, 452));
}
