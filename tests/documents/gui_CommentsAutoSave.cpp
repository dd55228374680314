// The comments' automatic save waits two seconds after the last change: every key typed into a
// comment starts the count again, whatever the key, and so does a change made without a key.
// Whatever empties or replaces the comments first writes such a change, or asks about it.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "documents/FcbBits.h"
#include "documents/importWND.h"
#include "tests/support/VornHarness.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QProperty>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(CommentsAutoSave, EveryKeyStartsTheTwoSecondsAgain)
{
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {
        {"a letter", Qt::Key_B, Qt::NoModifier},
        {"a capital", Qt::Key_C, Qt::ShiftModifier},
        {"a digit", Qt::Key_7, Qt::NoModifier},
        {"a blank", Qt::Key_Space, Qt::NoModifier},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Return, which moves to the next comment", Qt::Key_Return, Qt::NoModifier},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString file = DataFolders::folder(DataFolders::kComments) + QStringLiteral("/Live");
        QDir().mkpath(QFileInfo(file).path());
        h.ui.fileAnswers.push_back(file);
        ASSERT_TRUE(w->notesSaveAsMenu());
        w->notesLB_CellClick(3, 1, nullptr);
        auto* editor = qobject_cast<QLineEdit*>(w->notesLB->indexWidget(w->notesLB->model()->index(3, 1)));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A);
        ASSERT_TRUE(w->timerNOTEkeys->isActive());
        ASSERT_EQ(w->timerNOTEkeys->interval(), 2000);

        // A start of a running timer stops and starts it: both show on its active property,
        // where a timer left running shows nothing.
        int starts = 0;
        const QPropertyNotifier counted = w->timerNOTEkeys->bindableActive().addNotifier([&] {
            if (w->timerNOTEkeys->isActive())
                ++starts;
        });
        QTest::keyClick(editor, k.key, k.mods);
        EXPECT_GE(starts, 1) << "the count starts again";
        EXPECT_TRUE(w->timerNOTEkeys->isActive());
        EXPECT_EQ(w->timerNOTEkeys->interval(), 2000);
        EXPECT_EQ(readFile(file), QByteArray(99, '\n')) << "nothing saved while typing goes on";
    }
}

namespace {
constexpr int kRow = 5;

QString commentsFolder()
{
    const QString folder = DataFolders::folder(DataFolders::kComments);
    QDir().mkpath(folder);
    return folder;
}

QLineEdit* openComment(mainWND* w, int row)
{
    w->notesLB_CellClick(row, 1, nullptr);
    return qobject_cast<QLineEdit*>(w->notesLB->indexWidget(w->notesLB->model()->index(row, 1)));
}

// Chooses an item of the field's own context menu, as a right click and a click on it would.
void fromContextMenu(QLineEdit* field, const char* item)
{
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    const QList<QAction*> items = menu->actions();
    const auto found = std::find_if(items.begin(), items.end(), [item](QAction* a) {
        return a->text().remove(QLatin1Char('&')).startsWith(QLatin1String(item));
    });
    ASSERT_NE(found, items.end()) << item;
    QAction* action = *found;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
}

// One way of changing the comment of kRow; it leaves the comment it made unsaved.
struct Way {
    const char* what;
    QString comment;
    std::function<void(mainWND*, QLineEdit*)> change;
};

const Way kWays[] = {
    {"typed", QStringLiteral("Zq"), [](mainWND*, QLineEdit* field) { QTest::keyClicks(field, QStringLiteral("Zq")); }},
    {"pasted from the field's menu", QStringLiteral("Zq"),
     [](mainWND*, QLineEdit* field) {
         QGuiApplication::clipboard()->setText(QStringLiteral("Zq"));
         fromContextMenu(field, "Paste");
     }},
    // The middle button pastes the selection through the field's insert().
    {"pasted with the middle button", QStringLiteral("Zq"),
     [](mainWND*, QLineEdit* field) { field->insert(QStringLiteral("Zq")); }},
    {"dropped", QStringLiteral("Zq"),
     [](mainWND*, QLineEdit* field) {
         QMimeData text;
         text.setText(QStringLiteral("Zq"));
         QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(field, &enter);
         QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(field, &drop);
     }},
    // "Zq" saved, then "x" typed and saved: the undo brings back "Zq", which is not saved.
    {"an undo from the field's menu", QStringLiteral("Zq"),
     [](mainWND* w, QLineEdit* field) {
         QTest::keyClicks(field, QStringLiteral("Zq"));
         w->timerNOTEkeys_Action();
         // Moving the cursor ends the first edit, so the undo takes back only the second.
         QTest::keyClick(field, Qt::Key_Left);
         QTest::keyClick(field, Qt::Key_End);
         QTest::keyClick(field, Qt::Key_X);
         w->timerNOTEkeys_Action();
         ASSERT_EQ(w->noteComment(kRow), QStringLiteral("Zqx"));
         fromContextMenu(field, "Undo");
     }},
};

void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// Drags the matrix row of preset `from` by its label onto the row of preset `to`.
void dragMatrixRow(mainWND* w, int from, int to)
{
    QWidget* v = w->matrixLB->viewport();
    const auto at = [w](int row) { return w->matrixLB->visualRect(w->matrixLB->model()->index(row, 0)).center(); };
    mouse(v, QEvent::MouseButtonPress, at(from), Qt::LeftButton);
    mouse(v, QEvent::MouseMove, at(from) + QPoint(QApplication::startDragDistance() + 1, 0), Qt::LeftButton);
    mouse(v, QEvent::MouseMove, at(to), Qt::LeftButton);
    mouse(v, QEvent::MouseButtonRelease, at(to), Qt::NoButton);
}

// A path that empties or replaces the comments (or their name). With named comments the file
// "Live" holds them; the path may need files to pick.
struct Path {
    const char* what;
    bool withFcb;
    std::function<void(VornHarness&, mainWND*, bool named)> run;
    // The comment of kRow as the file should hold it after the path.
    std::function<QString(const QString&)> inFile = [](const QString& c) { return c; };
};

QString otherComments() { return commentsFolder() + QStringLiteral("/Other"); }

QString dataFile(VornHarness& h)
{
    QByteArray bytes(1610, '\0');
    for (int i = 0; i < 1600; i += 16)
        bytes.replace(i, 16, QByteArray(reinterpret_cast<const char*>(PresetRecord::kAllOff.data()), 16));
    const QString path = h.home() + QStringLiteral("/plain.fcb");
    writeFile(path, bytes);
    return path;
}

QString fcbBitsFile(VornHarness& h)
{
    FcbBits::Bits bits;
    bits.description = QStringLiteral("One preset");
    bits.records = {PresetRecord::kAllOff};
    const QString path = h.home() + QStringLiteral("/one.fpp");
    writeFile(path, FcbBits::write(bits));
    return path;
}

const Path kPaths[] = {
    {"Comments > New", false, [](VornHarness&, mainWND* w, bool) { w->_SMnotenew_Action(); }},
    {"Comments > Open", false,
     [](VornHarness& h, mainWND* w, bool named) {
         // Unnamed comments ask for a file first; that dialog is cancelled.
         if (named)
             h.ui.fileAnswers = {otherComments()};
         w->_SMnoteopen_Action();
     }},
    {"Comments > Merge", false,
     [](VornHarness& h, mainWND* w, bool) {
         h.ui.fileAnswers = {otherComments()};
         w->_SMnotemerge_Action();
     },
     [](const QString& c) { return c + QLatin1Char(' '); }},
    {"Comments > Link", false, [](VornHarness&, mainWND* w, bool) { w->_SMnotelink_Action(); }},
    {"Comments > Unlink", false, [](VornHarness&, mainWND* w, bool) { w->_SMnoteunlink_Action(); }},
    {"File > New", false, [](VornHarness&, mainWND* w, bool) { w->_FileNew_Action(); }},
    {"File > Open", false,
     [](VornHarness& h, mainWND* w, bool) {
         h.ui.fileAnswers = {dataFile(h)};
         w->_FileOpen_Action();
     }},
    {"Receive", true, [](VornHarness&, mainWND* w, bool) { w->butReceive_Action(); }},
    {"a dump that arrives", true,
     [](VornHarness& h, mainWND*, bool) {
         h.fcb->pushDump();
         h.deliver();
     }},
    {"Import FCB-Bits", false,
     [](VornHarness& h, mainWND* w, bool) {
         h.ui.fileAnswers = {fcbBitsFile(h)};
         h.ui.dialogAnswers.push_back([](QDialog* d) {
             if (auto* dialog = dynamic_cast<importWND*>(d))
                 dialog->BTNSave->click();
             return 0;
         });
         w->_FileImportFCBBits_Action();
         EXPECT_TRUE(GLOBAL_VARS::gMadeChanges) << "imported";
     }},
    {"the matrix moving rows", false,
     [](VornHarness&, mainWND* w, bool) {
         w->PagePanel1->setCurrentIndex(1);
         dragMatrixRow(w, 0, 2);
         EXPECT_EQ(w->matrixRowPreset(2), 0) << "moved";
         ASSERT_TRUE(w->matrixReorderTimer->isActive());
         w->matrixReorderTimer_Action();
     }},
    {"Quit", false, [](VornHarness&, mainWND* w, bool) { w->close(); }},
};

// The comment of a preset as a comments file holds it (after the mark Vorn writes).
QString lineOf(const QByteArray& file, int preset)
{
    QByteArray text = file;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    return QString::fromUtf8(text.split('\n').value(preset));
}
} // namespace

TEST(CommentsAutoSave, EveryChangeReachesTheFileOrIsAskedAboutBeforeTheCommentsGo)
{
    for (const Path& path : kPaths) {
        for (const Way& way : kWays) {
            for (bool named : {true, false}) {
                // Unnamed comments are asked about the same whatever way they changed.
                if (!named && &way != &kWays[0])
                    continue;
                SCOPED_TRACE(std::string(path.what) + ", " + way.what + (named ? ", named" : ", unnamed"));
                VornHarness h(VornHarness::Options{.withFcb = path.withFcb, .prepare = {}});
                auto* w = h.open();
                if (path.withFcb) {
                    h.tick();
                    h.deliver();
                }
                writeFile(otherComments(), "other\n");
                const QString live = commentsFolder() + QStringLiteral("/Live");
                if (named) {
                    h.ui.fileAnswers = {live};
                    ASSERT_TRUE(w->notesSaveAsMenu());
                }
                QLineEdit* field = openComment(w, kRow);
                ASSERT_NE(field, nullptr);
                way.change(w, field);
                ASSERT_EQ(w->noteComment(kRow), way.comment);
                ASSERT_TRUE(w->timerNOTEkeys->isActive()) << "the change waits for its save";
                if (named) {
                    ASSERT_NE(lineOf(readFile(live), kRow), way.comment);
                }
                GLOBAL_VARS::gSetWindowModified(w, false);
                h.ui.boxes.clear();
                h.ui.fileDialogs.clear();

                path.run(h, w, named);

                if (named) {
                    EXPECT_EQ(lineOf(readFile(live), kRow), path.inFile(way.comment)) << "the change is in the file";
                    continue;
                }
                // Unnamed comments are asked about (a comments question or a comments save
                // dialog), or still shown and counted as unsaved.
                const bool asked =
                    std::any_of(h.ui.boxes.begin(), h.ui.boxes.end(),
                                [](const auto& b) { return b.text.contains(QLatin1String("your Comments")); }) ||
                    std::any_of(h.ui.fileDialogs.begin(), h.ui.fileDialogs.end(),
                                [](const auto& d) { return d.save && d.caption.contains(QLatin1String("Comments Name")); });
                const bool kept = GLOBAL_VARS::gMadeNoteChanges && w->noteComment(kRow).startsWith(way.comment);
                EXPECT_TRUE(asked || kept) << qPrintable(h.ui.boxTexts().join(QLatin1Char('|')));
            }
        }
    }
}
