#pragma once
// A tab panel that can tell, before it is first shown, where its pages will lie.
// The window places the controls of a tab in window coordinates, so it needs the page
// origin while it builds them; QTabWidget lays its pages out only when shown.

#include <QPoint>
#include <QTabWidget>

class TabPanel : public QTabWidget {
    Q_OBJECT
public:
    explicit TabPanel(QWidget* parent = nullptr);

    // Top-left corner of the pages in this panel's own coordinates, as the style lays them out.
    QPoint pageOrigin() const;
};
