/*
 * Turns window-content places into parent geometry and builds the window's controls with shared
 * fonts and settings. windowOrigin climbs from a widget through its parents, adding each position
 * until it meets a container marked by setWindowOrigin or reaches the window; place subtracts that
 * origin from the requested rectangle. Every factory goes through make, which creates the widget
 * under its parent, names it, sizes its font and places it. Event hooks are child objects carrying
 * one shared object name and installed as event filters, so unhookEvents can find and delete all
 * of them under any root.
 */
#include "mainwindow/LayoutHelpers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTableWidget>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace layout {
namespace {

// Dynamic property holding a container's origin in window content coordinates; windowOrigin stops
// climbing at the first widget that carries it.
constexpr const char* kOriginProperty = "vornWindowOrigin";
// Every EventHook carries this object name; unhookEvents finds hooks by it alone.
constexpr const char* kHookName = "vornEventHook";
// Used as both the minimum and the default row height, so fixed-size rows stay at exactly this
// height.
constexpr int kRowHeight = 16;

// Forwards a widget's events to a function; lives as the widget's child.
class EventHook : public QObject {
public:
    EventHook(QObject* owner, std::function<bool(QEvent*)> filter)
        : QObject(owner)
        , filter_(std::move(filter))
    {
        setObjectName(QString::fromLatin1(kHookName));
    }

protected:
    // The filter's result decides: true swallows the event, false lets the widget handle it. Each
    // hook watches only the widget it was installed on, so the watched object is not needed.
    bool eventFilter(QObject*, QEvent* event) override { return filter_(event); }

private:
    std::function<bool(QEvent*)> filter_;
};

// A popup whose list is made when it is first needed. Qt's popup makes its list window at its
// first font change and lays out every item in it, for each of the window's two dozen popups
// before the window can show, though most are never opened. The list window takes the popup's
// font when it is made and follows it from then on, so until then a font change is only the
// popup's own.
class Popup : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void changeEvent(QEvent* event) override
    {
        // A list view child exists only once the list window is made; from then on QComboBox
        // handles font changes as usual.
        if (event->type() == QEvent::FontChange && !findChild<QAbstractItemView*>())
            QWidget::changeEvent(event);
        else
            QComboBox::changeEvent(event);
    }
};

template <class W>
W* make(QWidget* parent, const QString& name, Rect r, int pixelSize, bool bold = false)
{
    // The parent takes ownership through Qt's object tree, and place below relies on that parent
    // already being set.
    auto* w = new W(parent);
    w->setObjectName(name);
    setTextSize(w, pixelSize, bold);
    place(w, r.left, r.top, r.width, r.height);
    return w;
}

} // namespace

void setWindowOrigin(QWidget* container, QPoint origin)
{
    container->setProperty(kOriginProperty, origin);
}

QPoint windowOrigin(const QWidget* widget)
{
    QPoint offset;
    // Example: a label at pos (10,5) inside a tab page marked (600,340) gives (610,345). If no
    // mark is found, the result is the sum of positions up to, but not including, the window
    // itself.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant marked = w->property(kOriginProperty);
        if (marked.isValid())
            return offset + marked.toPoint();
        if (w->isWindow())
            break;
        offset += w->pos();
    }
    return offset;
}

void place(QWidget* widget, int left, int top, int width, int height)
{
    // Example: left 610, top 345 in a page whose origin is (600,340) sets the geometry to (10,5).
    // A widget without a parent takes the values unchanged.
    const QPoint origin = widget->parentWidget() ? windowOrigin(widget->parentWidget()) : QPoint();
    widget->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

QFont textFont(int pixelSize, bool bold)
{
    QFont font;
    // Where neither is installed, a face of Arial's width keeps the texts inside their
    // fixed places; the common default face is too wide for them and clips.
    font.setFamilies({QStringLiteral("Lucida Grande"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void setTextSize(QWidget* widget, int pixelSize, bool bold)
{
    // Zero or a negative size leaves the widget's font untouched.
    if (pixelSize > 0)
        widget->setFont(textFont(pixelSize, bold));
}

QStringList numberItems(int first, int last)
{
    QStringList items;
    items.reserve(last - first + 1);
    // If last is below first, the loop never runs and the list is empty; numberItems(1,16) gives
    // "1" through "16".
    for (int n = first; n <= last; ++n)
        items << QString::number(n);
    return items;
}

QString memberName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

QGroupBox* makeGroupBox(QWidget* parent, int index, const QString& caption, Rect r)
{
    // Every group box is named footBoardGB(index) and uses an 11-pixel font, whatever its caption.
    auto* g = make<QGroupBox>(parent, memberName("footBoardGB", index), r, 11);
    g->setTitle(caption);
    return g;
}

QComboBox* makePopup(QWidget* parent, const QString& name, Rect r, const QStringList& items, int pixelSize)
{
    auto* p = make<Popup>(parent, name, r, pixelSize);
    p->addItems(items);
    return p;
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, Rect r, const QString& caption, int pixelSize)
{
    auto* c = make<QCheckBox>(parent, name, r, pixelSize);
    c->setText(caption);
    return c;
}

QLabel* makeLabel(QWidget* parent, const QString& name, Rect r, const QString& text, Qt::Alignment align,
                  int pixelSize, bool bold)
{
    auto* l = make<QLabel>(parent, name, r, pixelSize, bold);
    l->setText(text);
    // Vertical centring is always added to the caller's horizontal alignment.
    l->setAlignment(align | Qt::AlignVCenter);
    // Plain text keeps captions from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(false);
    return l;
}

QLineEdit* makeValueField(QWidget* parent, const QString& name, Rect r)
{
    auto* f = make<QLineEdit>(parent, name, r, 11);
    f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setFrame(true);
    // Base and text colours are fixed, so the field stays black on white under any palette or
    // theme.
    QPalette palette = f->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    f->setPalette(palette);
    return f;
}

QPushButton* makeBevelButton(QWidget* parent, const QString& name, Rect r, const QString& caption, int pixelSize)
{
    auto* b = make<QPushButton>(parent, name, r, pixelSize);
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QTableWidget* makeList(QWidget* parent, const QString& name, Rect r, const QStringList& headings)
{
    auto* list = make<QTableWidget>(parent, name, r, 11);
    // The column count follows the number of headings.
    list->setColumnCount(int(headings.size()));
    list->setHorizontalHeaderLabels(headings);
    list->setSortingEnabled(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setWordWrap(false);
    list->setCornerButtonEnabled(false);
    list->verticalHeader()->hide();
    list->verticalHeader()->setMinimumSectionSize(kRowHeight);
    list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = list->horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    // The heading row is as high as the canvases laid over it to take its clicks.
    header->setFixedHeight(17);
    return list;
}

void hookEvents(QWidget* widget, std::function<bool(QEvent*)> filter)
{
    // The hook is parented to the widget, so it is deleted with the widget unless unhookEvents
    // removes it first.
    widget->installEventFilter(new EventHook(widget, std::move(filter)));
}

void unhookEvents(QObject* root)
{
    // Deleting a filter object also removes it from its widget's filter list, so no event reaches
    // a deleted hook.
    qDeleteAll(root->findChildren<QObject*>(QString::fromLatin1(kHookName)));
}

void hookDrops(QWidget* widget, DropHandlers handlers)
{
    hookEvents(widget, [h = std::move(handlers)](QEvent* e) {
        switch (e->type()) {
        case QEvent::DragEnter:
            // Whether the drag is taken depends entirely on the enter handler's result.
            return h.enter(static_cast<QDragEnterEvent*>(e));
        case QEvent::DragLeave:
            h.exit();
            // The widget still sees the leave after the handler runs.
            return false;
        case QEvent::Drop:
            h.drop(static_cast<QDropEvent*>(e));
            // A drop is always taken, so the widget's own drop handling never runs.
            return true;
        default:
            return false;
        }
    });
}

void hookField(QWidget* widget, FieldHandlers handlers)
{
    hookEvents(widget, [h = std::move(handlers)](QEvent* e) {
        switch (e->type()) {
        case QEvent::FocusIn:
            h.gotFocus();
            // Focus changes still reach the field after the handler runs; a key press is taken
            // only when keyDown returns true.
            return false;
        case QEvent::FocusOut:
            h.lostFocus();
            return false;
        case QEvent::KeyPress:
            return h.keyDown(static_cast<QKeyEvent*>(e));
        default:
            return false;
        }
    });
}

} // namespace layout
