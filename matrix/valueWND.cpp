/*
 * Builds the fixed-size "Value" dialog from absolutely placed widgets and checks its entry when OK
 * is pressed. The note prompt, the note field and the sequential check box start hidden, and the
 * check box also starts disabled. The prompt's visibility alone puts okBTN_Action into note mode,
 * where a typed name is turned into its number and written into valueEF. Otherwise the leading
 * number of valueEF must lie within min..max. A failed check beeps and leaves the dialog open, and
 * both ways of closing record the caption of the button used.
 */
#include "matrix/valueWND.h"

#include "app/GLOBAL_VARS.h"
#include "matrix/MatrixEntry.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
QFont dialogFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    return f;
}

// Each widget is parented to the dialog, so Qt deletes it with the dialog, and gets its name, the
// dialog font and a fixed geometry.
template <typename W>
W* make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setFont(dialogFont());
    w->setGeometry(left, top, width, height);
    return w;
}

// The note number a typed name stands for, looked up in the note-name table; a table entry
// with "/" holds two spellings.
int noteFromName(const QString& typed)
{
    // Case and surrounding spaces are ignored, because both sides are compared upper-cased.
    const QString wanted = typed.trimmed().toUpper();
    // The search covers note numbers 0 to 127 and returns the lowest number with a matching
    // spelling.
    for (int n = 0; n < 128; ++n) {
        const QString& entry = GLOBAL_VARS::gMIDInotes[static_cast<std::size_t>(n)];
        if (entry.isEmpty())
            continue;
        const QStringList spellings = entry.split(QLatin1Char('/'));
        for (const QString& s : spellings)
            if (s.toUpper() == wanted)
                return n;
    }
    return -1;
}
} // namespace

// With CustomizeWindowHint and only WindowTitleHint, the title bar gets no buttons, so the dialog
// closes through its own buttons or Escape.
valueWND::valueWND(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("valueWND"));
    setWindowTitle(QStringLiteral("Value"));
    setFixedSize(300, 150);

    okBTN = make<QPushButton>(this, "okBTN", 206, 110, 80, 20);
    okBTN->setText(QStringLiteral("OK"));
    // Enter in either line edit presses OK, and Cancel never takes Enter even while it has focus.
    okBTN->setDefault(true);
    okBTN->setAutoDefault(true);
    cancelBTN = make<QPushButton>(this, "cancelBTN", 20, 110, 80, 20);
    cancelBTN->setText(QStringLiteral("Cancel"));
    cancelBTN->setAutoDefault(false);
    StaticText1 = make<QLabel>(this, "StaticText1", 56, 20, 100, 20);
    StaticText1->setText(QStringLiteral("Value (0-127):"));
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueEF = make<QLineEdit>(this, "valueEF", 160, 20, 34, 22);
    valueEF->setAlignment(Qt::AlignCenter);
    // At most three digits.
    valueEF->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), valueEF));
    StaticText2 = make<QLabel>(this, "StaticText2", 46, 49, 110, 20);
    StaticText2->setText(QStringLiteral("Note C-2 to G8:"));
    StaticText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Its visibility, not the note field's, is what okBTN_Action tests to choose note mode.
    StaticText2->hide();
    noteField = make<QLineEdit>(this, "noteField", 160, 49, 34, 22);
    noteField->setAlignment(Qt::AlignCenter);
    noteField->hide();
    seqNUMBCB = make<QCheckBox>(this, "seqNUMBCB", 81, 80, 177, 20);
    seqNUMBCB->setText(QStringLiteral("Seqential CC#'s"));
    seqNUMBCB->setEnabled(false);
    seqNUMBCB->hide();

    connect(okBTN, &QPushButton::clicked, this, &valueWND::okBTN_Action);
    connect(cancelBTN, &QPushButton::clicked, this, &valueWND::cancelBTN_Action);
}

void valueWND::okBTN_Action()
{
    // A typed value takes precedence over a note name, and note mode skips the min..max check.
    if (!StaticText2->isHidden() && valueEF->text().isEmpty()) {
        if (noteField->text().isEmpty()) {
            UI::instance().beep();
            return;
        }
        const int note = noteFromName(noteField->text());
        if (note < 0) {
            UI::instance().beep();
            return;
        }
        valueEF->setText(QString::number(note));
    } else {
        const int value = MatrixEntry::leadingNumber(valueEF->text());
        // The range is inclusive, and since min and max both start at 0, only 0 passes unless the
        // creator sets them.
        if (value < min || value > max) {
            UI::instance().beep();
            return;
        }
    }
    buttonPressed = okBTN->text();
    accept();
}

void valueWND::cancelBTN_Action()
{
    buttonPressed = cancelBTN->text();
    QDialog::reject();
}

// Escape ends up in cancelBTN_Action too, so buttonPressed reads "Cancel" after it.
void valueWND::reject() { cancelBTN_Action(); }
