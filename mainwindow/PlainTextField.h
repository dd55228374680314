#pragma once
// An editable plain-text box that takes a paste or a drop only when it brings text. Qt 6.4's
// text control crashes when it is handed mime data with no format at all, which is what X11
// hands over for an empty clipboard or primary selection (Ctrl+V, the middle button). A source
// that is missing or holds no text is turned away here, so that pasting nothing does nothing.
// Read-only boxes need none of this: Qt inserts nothing into them and looks at nothing they are
// handed.

#include <QPlainTextEdit>

class PlainTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextField(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
