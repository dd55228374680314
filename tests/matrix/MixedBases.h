#pragma once
// Number bases for a matrix test that checks one column: the column's own kind (programs,
// controller numbers or pedal controllers) gets the base under test and the other two kinds
// get the other base, so a column shown or read with another kind's base fails. Columns
// without a base of their own see every kind at the base under test.

struct MixedBases {
    int pc;
    int cc;
    int exp;
};

inline MixedBases mixedBases(int column, int base)
{
    const int other = 1 - base;
    if (column >= 1 && column <= 5)
        return {base, other, other};
    if (column == 6 || column == 9)
        return {other, base, other};
    if (column == 12 || column == 15)
        return {other, other, base};
    return {base, base, base};
}
