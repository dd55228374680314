#pragma once
// The rules of the editor's typed values: how a field's text becomes a number, which keys a
// value field takes, and how a pedal minimum or maximum is checked against its partner.
// Plain logic, so the rules are tested without a window.

#include <QString>
#include <optional>

namespace ValueFields {

// The number a field's text stands for: the integer part of its leading digits. Text that
// does not begin with a digit (empty, a minus sign, a letter) reads 0, so a negative or a
// fractional value pasted or dropped into a field never reaches a record byte as such.
// Very long digit runs stop growing at 99999, which every rule treats as "above 127".
int number(const QString& text);

// True for the only characters a value field takes from the keyboard: "0" to "9".
bool isDigitKey(const QString& keyText);

// True for the keys that edit a field's text without typing a character into it: Backspace,
// Delete, the arrows, Home and End (with Shift they select).
bool isEditingKey(int key);

// Applying a control-change value field: the value to store (0-127) and the text the field
// then shows when it changes ("127" for anything above 127).
struct CcApply {
    int value;
    std::optional<QString> fieldText;
};
CcApply applyCcValue(const QString& text);

// Applying pedal field index (0 A minimum, 1 A maximum, 2 B minimum, 3 B maximum) with the
// texts of the field and of its partner in the same row (the maximum for a minimum, the
// minimum for a maximum): the whole byte to write, or nothing when the value is refused. A
// value above 127 counts as 127; a minimum must stay below its maximum, equal fails.
std::optional<int> applyPedalValue(int index, const QString& ownText, const QString& partnerText);

} // namespace ValueFields
