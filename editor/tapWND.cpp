// The "Set Tap Tempo" dialog and mainWND.handleTapWindow, which fills it from the editor and,
// on "Apply", writes the preset through the editor's own controls, so every change takes the
// path of a change made by hand.

#include "editor/tapWND.h"

#include "app/GLOBAL_VARS.h"
#include "app/WindowHelpers.h"
#include "editor/ValueFields.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
template <typename W>
W* place(W* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

QFont dialogFont() { return layout::textFont(11); }

QPushButton* button(QWidget* parent, const QString& caption, int left, int top)
{
    auto* b = place(new QPushButton(caption, parent), left, top, 80, 20);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
} // namespace

taptempoWND::taptempoWND(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Set Tap Tempo"));
    setFixedSize(262, 137);
    setFont(dialogFont());
    auto* delayLabel = place(new QLabel(QStringLiteral("Delay (ms)"), this), 12, 38, 76, 20);
    delayLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    delayPOP = place(new QComboBox(this), 28, 60, 60, 20);
    delayPOP->setEditable(true);
    delayPOP->setInsertPolicy(QComboBox::NoInsert);
    for (int k = 0; k < 127; ++k)
        delayPOP->addItem(QString::number((k + 1) * 10));
    delayPOP->setCurrentIndex(0);

    auto* group = place(new QGroupBox(QStringLiteral("Control Change #1"), this), 111, 23, 131, 64);
    place(new QLabel(QStringLiteral("CC"), group), 132 - 111, 38 - 23, 37, 20);
    place(new QLabel(QStringLiteral("Value"), group), 187 - 111, 38 - 23, 40, 20);
    ccChange = place(new QComboBox(group), 120 - 111, 60 - 23, 60, 20);
    // Numbered as the editor numbers controllers (the Preferences' base); item k is controller k.
    ccChange->addItems(layout::numberItems(GLOBAL_VARS::gPortNumberCC, GLOBAL_VARS::gPortNumberCC + 127));
    ccChange->setCurrentIndex(0);
    ccVal = place(new QLineEdit(QStringLiteral("0"), group), 187 - 111, 60 - 23, 40, 22);
    ccVal->setMaxLength(3);
    ccVal->setValidator(new QIntValidator(0, 999, ccVal));
    ccVal->setAlignment(Qt::AlignRight);

    okBTN = button(this, QStringLiteral("Apply"), 155, 97);
    cancelBTN = button(this, QStringLiteral("Cancel"), 20, 97);
    connect(okBTN, &QPushButton::clicked, this, [this] { okBTN_Action(); });
    connect(cancelBTN, &QPushButton::clicked, this, [this] { cancelBTN_Action(); });
}

int taptempoWND::noteForDelay(const QString& delayText)
{
    // The delay field reads as the editor's value fields do: its leading digits.
    return std::clamp((ValueFields::number(delayText.trimmed()) + 5) / 10, 0, 127);
}

void taptempoWND::okBTN_Action()
{
    btnPressed = okBTN->text();
    done(Accepted);
}

void taptempoWND::cancelBTN_Action()
{
    btnPressed = cancelBTN->text();
    done(Rejected);
}

void taptempoWND::closeEvent(QCloseEvent* event)
{
    // Escape comes through reject(), which does nothing here; a close request (the close button, a
    // quit) cancels, so that it is never refused.
    if (isVisible())
        cancelBTN_Action();
    QDialog::closeEvent(event);
}

void mainWND::handleTapWindow()
{
    // The dialog sets up the current preset: without one there is nothing to set.
    if (!hasCurrentPreset())
        return;
    taptempoWND dialog(this);
    GLOBAL_VARS::gCenterAllWindow(&dialog, this, false);
    const int note = notePU->currentIndex();
    if (note > 0)
        dialog.delayPOP->setCurrentIndex(note - 1);
    dialog.ccChange->setCurrentIndex(std::max(0, ccPU[0]->currentIndex()));
    dialog.ccVal->setText(ccValueEF[0]->text());
    UI::instance().execDialog(&dialog);
    if (dialog.btnPressed != QLatin1String("Apply"))
        return;

    notePU->setCurrentIndex(taptempoWND::noteForDelay(dialog.delayPOP->currentText()));
    noteCCCB->setChecked(true);
    ccCB[0]->setChecked(false);
    ccPU[0]->setCurrentIndex(dialog.ccChange->currentIndex());
    // The value is stored at once (above 127 it becomes 127), so the field shows what the preset holds.
    ccValueEF[0]->setText(dialog.ccVal->text().isEmpty() ? QStringLiteral("0") : dialog.ccVal->text());
    ccEditFieldChange = true;
    handleCCValueEF(0);
}
