#pragma once
// Helpers the main window's layout code shares. Places are given in window content
// coordinates, one frame for the whole window whatever the parent, and converted here to the parent's own
// coordinates; containers whose origin Qt knows only after showing carry it explicitly.
// Every factory sets the object name, the font (when a size is given) and the place, in
// that order, before the caller sets the rest and binds the events.

#include <QFont>
#include <QPoint>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace layout {

// Marks a container's top-left corner in window content coordinates (the content widget
// itself, and tab pages, which Qt places only when first shown).
void setWindowOrigin(QWidget* container, QPoint origin);
// A widget's top-left corner in window content coordinates.
QPoint windowOrigin(const QWidget* widget);

// Sets the geometry of a widget from window content coordinates; its parent must be set.
void place(QWidget* widget, int left, int top, int width, int height);

// The window's text font at a size in pixels: "Lucida Grande", else "Arial", else what
// fontconfig offers.
QFont textFont(int pixelSize, bool bold = false);
// Size 0 keeps the system font at its default size.
void setTextSize(QWidget* widget, int pixelSize, bool bold = false);

// "first" to "last" as decimal texts.
QStringList numberItems(int first, int last);
// Object name of a control-array member: "pcPU(2)".
QString memberName(const char* array, int index);

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

QGroupBox* makeGroupBox(QWidget* parent, int index, const QString& caption, Rect r);
// A popup with its items and the first one selected (none when it has no items).
QComboBox* makePopup(QWidget* parent, const QString& name, Rect r, const QStringList& items, int pixelSize = 11);
QCheckBox* makeCheckBox(QWidget* parent, const QString& name, Rect r, const QString& caption, int pixelSize = 11);
QLabel* makeLabel(QWidget* parent, const QString& name, Rect r, const QString& text, Qt::Alignment align,
                  int pixelSize = 11, bool bold = false);
// Bordered, right-aligned, black on white, no mask or length limit; Tab moves on.
QLineEdit* makeValueField(QWidget* parent, const QString& name, Rect r);
// A push-style button that takes no keyboard focus.
QPushButton* makeBevelButton(QWidget* parent, const QString& name, Rect r, const QString& caption,
                             int pixelSize = 11);
// A list with a heading row whose headings take no clicks: no sorting, no resizing by
// the user, rows 16 pixels high, no row numbers, cells edited only when code opens them.
QTableWidget* makeList(QWidget* parent, const QString& name, Rect r, const QStringList& headings);

// Routes the widget's events through a filter; the filter returns true to take an event.
// The filter object is a child of the widget and dies with it.
void hookEvents(QWidget* widget, std::function<bool(QEvent*)> filter);
// Ends every hook below root. A window whose hooks call its own members ends them in its
// destructor: its child widgets still get events (paint, hide, focus-out) while they are
// deleted, after the window's own part is gone.
void unhookEvents(QObject* root);

// Drag-and-drop events of a drop target, for handlers that accept or refuse them themselves.
struct DropHandlers {
    std::function<bool(QDragEnterEvent*)> enter; // true when it took the event
    std::function<void()> exit;
    std::function<void(QDropEvent*)> drop;
};
void hookDrops(QWidget* widget, DropHandlers handlers);

// Focus and key events of a value field.
struct FieldHandlers {
    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
    std::function<bool(QKeyEvent*)> keyDown; // true when it took the key
};
void hookField(QWidget* widget, FieldHandlers handlers);

} // namespace layout
