/*
 * Tests the pure helpers behind numeric value fields: reading text as a number, deciding which
 * keys reach a field, and turning typed control-change and pedal text into what gets stored. Both
 * apply helpers read text as number does, then cap at 127.
 */
#include "editor/ValueFields.h"

#include <gtest/gtest.h>

// number reads only leading digits: a leading blank, minus or letter gives 0, "12.7" stops at the
// dot, and leading zeros drop out. Nothing caps it at 127, and the eleven-digit text gives 99999.
TEST(ValueFields, TextReadsAsItsLeadingDigits)
{
    struct {
        const char* text;
        int expected;
    } cases[] = {{"", 0},      {"0", 0},     {"127", 127}, {"300", 300},   {"12.7", 12}, {"-5", 0},
                 {"-127", 0},  {"7x", 7},    {"x7", 0},    {" 5", 0},      {"0064", 64},
                 {"99999999999", 99999}};
    for (auto c : cases)
        EXPECT_EQ(ValueFields::number(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Only a single digit character counts; "12", control characters and a blank are refused.
TEST(ValueFields, OnlyDigitKeysReachAField)
{
    for (const char* key : {"0", "5", "9"})
        EXPECT_TRUE(ValueFields::isDigitKey(QString::fromLatin1(key))) << key;
    for (const char* key : {"", "a", "-", ".", "\b", "\x1b", "12", " "})
        EXPECT_FALSE(ValueFields::isDigitKey(QString::fromLatin1(key))) << key;
}

// applyCcValue sets fieldText only when capping changed what the field shows. For example, "300"
// stores 127 and rewrites the field to "127", while "-3" stores 0 and keeps its text.
TEST(ValueFields, ControlChangeValueAbove127Becomes127)
{
    struct {
        const char* text;
        int value;
        const char* shown; // nullptr: the field keeps its text
    } cases[] = {{"0", 0, nullptr}, {"127", 127, nullptr}, {"128", 127, "127"}, {"300", 127, "127"},
                 {"-3", 0, nullptr}, {"", 0, nullptr}, {"64.9", 64, nullptr}};
    for (auto c : cases) {
        const auto apply = ValueFields::applyCcValue(QString::fromLatin1(c.text));
        EXPECT_EQ(apply.value, c.value) << c.text;
        EXPECT_EQ(apply.fieldText.has_value(), c.shown != nullptr) << c.text;
        if (c.shown && apply.fieldText) {
            EXPECT_EQ(*apply.fieldText, QString::fromLatin1(c.shown)) << c.text;
        }
    }
}

// Even indexes are minimums and odd ones maximums, checked strictly against the partner after the
// cap. Index 1 with "200" against "0" caps to 127, which is above 0, so it is stored. Index 0 with
// "200" against "100" caps to 127, which is not below 100, so it is refused.
TEST(ValueFields, PedalMinimumStaysBelowItsMaximum)
{
    struct {
        int index;
        const char* own;
        const char* partner;
        int store; // -1: refused, nothing stored (the field shows the record again)
    } cases[] = {
        // minimum fields (0, 2) against their maximum
        {0, "10", "100", 10},
        {0, "99", "100", 99},
        {0, "100", "100", -1},   // equal fails
        {0, "120", "100", -1},
        {0, "200", "100", -1},   // above the range reads 127, which fails
        {2, "200", "127", -1},
        {2, "-20", "50", 0},     // a pasted minus reads 0
        // maximum fields (1, 3) against their minimum
        {1, "100", "0", 100},
        {1, "50", "50", -1},
        {3, "20", "50", -1},
        {1, "200", "0", 127},    // above the range: 127 passes and is stored
        {3, "200", "127", -1},   // 127 fails against 127
        {3, "12.5", "3", 12},
    };
    for (auto c : cases) {
        const auto store = ValueFields::applyPedalValue(c.index, QString::fromLatin1(c.own),
                                                        QString::fromLatin1(c.partner));
        SCOPED_TRACE(testing::Message() << c.index << " " << c.own << " vs " << c.partner);
        EXPECT_EQ(store.value_or(-1), c.store);
        if (store) { // never a status byte
            EXPECT_LE(*store, 127);
        }
    }
}

// Deletion keys, the four arrows, Home and End pass; Insert and Page Up do not.
TEST(ValueFields, EditingKeysReachAField)
{
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                        Qt::Key_Home, Qt::Key_End})
        EXPECT_TRUE(ValueFields::isEditingKey(key)) << key;
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Minus, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Insert, Qt::Key_PageUp})
        EXPECT_FALSE(ValueFields::isEditingKey(key)) << key;
}
