#pragma once
// The "Connecting…" window shown while a polling run looks for the FCB1010.
// One shared instance, made when asked for and gone when closed, so every opening
// starts as freshly built. Closing it arms or disarms the automatic update check.

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class mainWND;

class introWND : public QDialog {
    Q_OBJECT
public:
    static introWND* shared(mainWND* main);
    static introWND* existing();
    static void closeShared();

    // Centres the window over the main window and shows it without waiting.
    void showOver(QWidget* main);

    QLabel* Canvas1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QProgressBar* progress = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {} // no close box: only the program closes it

private:
    explicit introWND(mainWND* main);
    void Event_CancelClose();
    mainWND* m_main;
    static QPointer<introWND> s_instance;
};
