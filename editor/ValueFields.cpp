/*
 * Implements the header's value-field rules: parsing digit text into a capped number, the key
 * filters, and the CC and pedal apply checks, which both read their text through number.
 */
#include "editor/ValueFields.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

namespace ValueFields {

int number(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // The cap keeps value * 10 within int: after "99999", another digit gives min(999999,
        // 99999), which stays 99999.
        value = std::min(value * 10 + (c.unicode() - '0'), 99999);
    }
    return value;
}

bool isDigitKey(const QString& keyText)
{
    return keyText.size() == 1 && keyText[0] >= QLatin1Char('0') && keyText[0] <= QLatin1Char('9');
}

bool isEditingKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

CcApply applyCcValue(const QString& text)
{
    const int v = number(text);
    if (v > 127)
        return {127, QStringLiteral("127")};
    return {v, std::nullopt};
}

std::optional<int> applyPedalValue(int index, const QString& ownText, const QString& partnerText)
{
    const int own = std::min(number(ownText), 127);
    const int partner = number(partnerText);
    // An even index is a minimum and must be below its partner; an odd one is a maximum and must
    // be above. For example, index 0 with "50" against "50" is refused.
    const bool passes = index % 2 == 0 ? own < partner : partner < own;
    if (!passes)
        return std::nullopt;
    return own;
}

} // namespace ValueFields
