#include "editor/ValueFields.h"

namespace ValueFields {

int number(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = std::min(value * 10 + (c.unicode() - '0'), 99999);
    }
    return value;
}

bool isDigitKey(const QString& keyText)
{
    return keyText.size() == 1 && keyText[0] >= QLatin1Char('0') && keyText[0] <= QLatin1Char('9');
}

CcApply applyCcValue(const QString& text)
{
    const int v = number(text);
    if (v > 127)
        return {127, QStringLiteral("127")};
    return {v, std::nullopt};
}

PedalApply applyPedalValue(int index, const QString& ownText, const QString& partnerText)
{
    PedalApply result;
    const int typed = number(ownText);
    int own = typed;
    if (typed > 127) {
        own = 127;
        result.fieldText = QStringLiteral("127");
    }
    const int partner = number(partnerText);
    const bool isMinimum = index % 2 == 0;
    const bool passes = isMinimum ? own < partner : partner < own;
    if (passes) {
        result.store = own;
        return result;
    }
    own = isMinimum ? 0 : 127;
    result.fieldText = QString::number(own);
    // A value above the range was replaced by a limit the user did not type; it is stored so
    // the field and the record agree.
    if (typed > 127)
        result.store = own;
    return result;
}

} // namespace ValueFields
