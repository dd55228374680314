#pragma once
// A pair of push buttons for a dialog's foot: a cancel button at the left and an action
// button at the right. The host sets the captions before the pair opens (in its handler of
// Open) and handles CancelAction and OKAction. Once open, the action button answers Return
// while it is enabled and the cancel button answers Esc; only the action button's enabled
// state changes after that. Event-loop thread only.

#include <QString>
#include <QWidget>

class QPushButton;

class OKCancelControl : public QWidget {
    Q_OBJECT
public:
    explicit OKCancelControl(QWidget* parent = nullptr);

    // Captions given to the buttons when the pair opens; later changes show nowhere.
    QString ActionButtonText = QStringLiteral("OK");
    QString CancelButtonText = QStringLiteral("Cancel");

    bool ActionButtonEnabled() const;
    void setActionButtonEnabled(bool enabled);

    // Opens the pair: raises Open, applies the captions and roles, enables the action
    // button. Runs once; showing the pair opens it if its host has not done so.
    void Event_Open();
    bool isOpen() const { return opened_; }

    QPushButton* LeftButton = nullptr;  // the cancel button once open
    QPushButton* RightButton = nullptr; // the action button once open

signals:
    void CancelAction();
    void OKAction();
    void Open();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LeftButton_Action();
    void RightButton_Action();
    bool opened_ = false;
};
